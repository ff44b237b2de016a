#include "setup/program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPixmap>
#include <QStringList>
#include <cstdio>

#include "setup/font_download.h"
#include "setup/image_check.h"
#include "setup/settings.h"
#include "setup/state.h"
#include "setup/style.h"
#include "setup/window.h"

namespace setup {

void print_line(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

ProgressCallback make_cli_progress(int* last) {
    return [last](qint64 done, qint64 total) {
        qint64 scaled = done * 100;
        if (total != 0) scaled /= total;
        const int percent = (int)scaled;
        if (percent / 10 == *last / 10) return;
        *last = percent;
        print_line(pick_text("copying the image: %1%", "copiando a imagem: %1%").arg(percent));
    };
}

namespace {

int install_cli(const QString& image_path, const Options& options) {
    const ImageCheck check = check_image(image_path);
    print_line(check.message);
    if (!check.ok) return 2;

    int last = -1;
    QByteArray digest;
    const QString error = install_image(image_path, check, &digest, make_cli_progress(&last));
    if (!error.isEmpty()) {
        print_line(error);
        return 3;
    }
    const QString verdict = redump_verdict(digest, check.european);
    if (!verdict.isEmpty()) print_line(verdict);
    if (options.font) {
        const QString font_error = download_font();
        print_line(font_error.isEmpty() ? pick_text("Font ready.", "Fonte pronta.") : font_error);
    }
    write_widescreen(options);
    if (options.shortcut) make_shortcuts();
    print_line(pick_text("Ready: run %1", "Pronto: rode %1").arg(game_executable_path()));
    return 0;
}

int window_mode(int argc, char** argv, const QStringList& args) {
    QApplication application(argc, argv);
    apply_style(application);
    QApplication::setWindowIcon(window_icon());
    set_folders();
    int code = 0;
    {
        Window window;
        window.show();
        const qsizetype s = args.indexOf("--screenshot");
        if (s >= 0 && s + 1 < args.size()) {
            const qsizetype m = args.indexOf("--iso");
            if (m >= 0 && m + 1 < args.size()) window.set_image(args[m + 1]);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            window.grab().save(args[s + 1]);
        } else {
            code = QApplication::exec();
        }
    }
    return code;
}

}  // namespace

int setup_main(int argc, char** argv) {
    portuguese = system_language_is_portuguese();

    // Taken before Qt sees them, so that options Qt interprets stay in the list (and are ignored).
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    const qsizetype k = args.indexOf("--install");
    if (k < 0) return window_mode(argc, argv, args);

    QCoreApplication application(argc, argv);
    set_folders();
    if (k + 1 >= args.size()) {
        std::fprintf(stderr, "usage: %s --install <image.iso> [--no-font] [--no-shortcut] [--4-3]\n",
                     argc > 0 ? argv[0] : "Brinvale-setup");
        return 1;
    }
    Options options;
    options.font = !args.contains("--no-font");
    options.shortcut = !args.contains("--no-shortcut");
    options.widescreen = !args.contains("--4-3");
    return install_cli(args[k + 1], options);
}

}  // namespace setup
