#include "setup/program.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QMessageBox>
#include <QPixmap>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include "setup/files.h"
#include "setup/font_download.h"
#include "setup/image_check.h"
#include "setup/leftovers.h"
#include "setup/settings.h"
#include "setup/state.h"
#include "setup/style.h"
#include "setup/window.h"

namespace setup {

void print_line(const QString& text) {
    std::printf("%s\n", output_bytes(text).constData());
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

// How the installed game is started, for the last line: the port beside the tool, and, for an
// install folder of its own, in that folder, as the shortcuts and Play start it (the port finds
// disc/ beside itself or in its working folder). One line, whatever the folders' names hold.
QString how_to_start() {
    const QString game = shown_file_name(game_executable_path());
    if (installed_beside_game()) return game;
    return pick_text("%1 with %2 as the working folder", "%1 com %2 como pasta de trabalho")
        .arg(game, shown_file_name(game_working_folder()));
}

int install_cli(const QString& image_path, const Options& options) {
    const ImageCheck check = check_image(image_path);
    print_line(check.message);
    if (!check.ok) return 2;

    // From here to the end the install holds its folders: a second one is refused and touches
    // nothing of this one's.
    InstallLocks locks;
    struct Release {
        InstallLocks* locks;
        ~Release() { end_install(locks); }
    } release{&locks};
    QStringList removed;
    const QString busy = begin_install(&locks, image_path, &removed);
    if (!busy.isEmpty()) {
        print_line(busy);
        return 3;
    }
    for (const QString& line : removed) print_line(line);

    int last = -1;
    QByteArray digest;
    const QString error = install_image(image_path, check, &digest, make_cli_progress(&last));
    if (!error.isEmpty()) {
        print_line(error);
        return 3;
    }
    const QString verdict = redump_verdict(digest, check.european);
    if (!verdict.isEmpty()) print_line(verdict);

    // The install stands from here on; a file it could not write is named, and the exit code
    // says that something is missing.
    bool complete = true;
    if (options.font) {
        bool not_written = false;
        const QString font_error = download_font(&not_written);
        print_line(font_error.isEmpty() ? pick_text("Font ready.", "Fonte pronta.") : font_error);
        complete = !not_written;
    }
    QStringList not_written, kept;
    not_written << write_widescreen(options);
    if (options.shortcut) not_written << make_shortcuts(&kept);
    for (const QString& line : not_written) {
        if (line.isEmpty()) continue;
        print_line(line);
        complete = false;
    }
    // A shortcut of the user's left in place is said, but nothing of the install is missing.
    for (const QString& line : kept) print_line(line);
    if (!complete) {
        print_line(pick_text("Installed, but what is named above is missing: run %1",
                             "Instalado, mas falta o que foi dito acima: rode %1")
                       .arg(how_to_start()));
        return 3;
    }
    print_line(pick_text("Ready: run %1", "Pronto: rode %1").arg(how_to_start()));
    return 0;
}

// The command-line usage, printed without any application object: it needs no display.
void print_help(const char* program) {
    print_line(pick_text("usage: %1 [--install <image.iso> [--no-font] [--no-shortcut] [--4-3]]\n"
                         "Checks your disc image of the game and installs it where kvoran finds it. Without "
                         "--install the window opens.\n"
                         "\n"
                         "  --install <image.iso>   check and install the image on the command line\n"
                         "  --no-font               without the HD font download\n"
                         "  --no-shortcut           without the shortcuts to the game\n"
                         "  --4-3                   the game in 4:3 instead of widescreen 16:9\n"
                         "  --screenshot <picture> [--iso <image.iso>]\n"
                         "                          save a picture of the window (with that image checked) "
                         "and leave\n"
                         "  -h, --help              this text\n"
                         "\n"
                         "The install goes into the folder KVORAN_INSTALL_DIR, else the tool's own folder; "
                         "the shortcuts and the window's Play start kvoran in that folder.\n"
                         "Exit codes of --install: 0 installed, 1 a mistake in the arguments, 2 the image is "
                         "refused, 3 a file could not be written or another install is running.",
                         "uso: %1 [--install <imagem.iso> [--no-font] [--no-shortcut] [--4-3]]\n"
                         "Verifica a imagem do seu disco do jogo e a instala onde o kvoran a encontra. Sem "
                         "--install a janela se abre.\n"
                         "\n"
                         "  --install <imagem.iso>  verifica e instala a imagem pela linha de comando\n"
                         "  --no-font               sem baixar a fonte HD\n"
                         "  --no-shortcut           sem os atalhos para o jogo\n"
                         "  --4-3                   o jogo em 4:3 em vez de widescreen 16:9\n"
                         "  --screenshot <imagem> [--iso <imagem.iso>]\n"
                         "                          salva uma imagem da janela (com aquela imagem verificada) "
                         "e sai\n"
                         "  -h, --help              este texto\n"
                         "\n"
                         "A instalação vai para a pasta KVORAN_INSTALL_DIR, senão para a própria pasta da "
                         "ferramenta; os atalhos e o Jogar da janela abrem o kvoran nessa pasta.\n"
                         "Códigos de saída de --install: 0 instalado, 1 um erro nos argumentos, 2 a imagem foi "
                         "recusada, 3 um arquivo não pôde ser gravado ou outra instalação está em andamento.")
                   .arg(QString::fromLocal8Bit(program)));
}

// An argument the tool does not take, as kvoran says it: an option it does not know, --install
// twice, or in the command line a second path. Empty when there is none. The path after
// --install is the caller's to check.
QString argument_mistake(const QStringList& args, const char* program) {
    const QString help = pick_text(" (%1 --help lists the options)", " (%1 --help lista as opções)")
                             .arg(QString::fromLocal8Bit(program));
    static const char* const flags[] = {"--no-font", "--no-shortcut", "--4-3", "--help", "-h"};
    const bool command_line = args.contains("--install");
    bool install_seen = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--install") {
            if (install_seen) return pick_text("--install is given twice", "--install dado duas vezes") + help;
            install_seen = true;
            if (i + 1 < args.size() && !args[i + 1].startsWith('-')) ++i;
            continue;
        }
        if (a == "--screenshot" || a == "--iso") {
            // Without its value the window would open and wait, or show no image.
            if (i + 1 >= args.size())
                return (a == "--iso" ? pick_text("--iso takes the path of a disc image after it",
                                                 "--iso recebe depois dele o caminho de uma imagem de disco")
                                     : pick_text("--screenshot takes the path of the picture to save after it",
                                                 "--screenshot recebe depois dele o caminho da imagem a salvar")) +
                       help;
            ++i;  // its value; in the command line both are ignored
            continue;
        }
        bool flag = false;
        for (const char* f : flags) flag = flag || a == f;
        if (flag) continue;
        if (a.size() > 1 && a.startsWith('-'))
            return pick_text("unknown option %1", "opção desconhecida %1").arg(a) + help;
        // The window takes no path: one given to it (a file dropped on its icon) changes nothing.
        if (command_line) return pick_text("unexpected argument %1", "argumento inesperado %1").arg(a) + help;
    }
    return QString();
}

void print_error(const QString& text) {
    std::fprintf(stderr, "%s\n", output_bytes(text).constData());
    std::fflush(stderr);
}

// Saves the window's picture in the format its name's suffix gives. Empty, or why it could not
// be saved; a missing folder is not made for it.
QString save_picture(const QPixmap& picture, const QString& name) {
    const QString given = QDir::fromNativeSeparators(name);
    const QString path = QDir::isRelativePath(given) ? QDir::currentPath() + "/" + given : given;
    std::error_code error;
    const qsizetype slash = path.lastIndexOf('/');
    const QString folder = slash <= 0 ? QString("/") : path.left(slash);
    const std::filesystem::file_status status = std::filesystem::status(native_path(folder), error);
    if (!std::filesystem::exists(status)) return cannot_write_text(path, ENOENT);
    if (!std::filesystem::is_directory(status)) return cannot_write_text(path, ENOTDIR);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const qsizetype dot = path.lastIndexOf('.');
    const QByteArray format = dot > slash ? path.mid(dot + 1).toLower().toLatin1() : QByteArray();
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture.toImage())) {
        if (writer.error() != QImageWriter::UnsupportedFormatError) return cannot_write_text(path, writer.errorString());
        return cannot_write_text(path, pick_text("its name ends in no picture format this tool writes (such as .png)",
                                                 "o nome dele não termina em um formato de imagem que esta ferramenta "
                                                 "grava (como .png)"));
    }
    return write_whole_file(path, bytes);
}

int window_mode(int argc, char** argv, const QStringList& args) {
    QApplication application(argc, argv);
    apply_style(application);
    QApplication::setWindowIcon(window_icon());
    const QString no_folder = set_folders();
    if (!no_folder.isEmpty()) {
        print_error(no_folder);
        if (!args.contains("--screenshot")) QMessageBox::critical(nullptr, window_title(), no_folder);
        return 3;
    }
    int code = 0;
    {
        Window window;
        window.show();
        const qsizetype s = args.indexOf("--screenshot");
        if (s >= 0 && s + 1 < args.size()) {
            const qsizetype m = args.indexOf("--iso");
            if (m >= 0 && m + 1 < args.size()) window.set_image(args[m + 1]);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const QString failure = save_picture(window.grab(), args[s + 1]);
            if (!failure.isEmpty()) {
                print_error(failure);
                code = 1;
            }
        } else {
            code = QApplication::exec();
        }
    }
    return code;
}

}  // namespace

// The arguments after the program's name. File names are kept as the system spells them.
QStringList program_arguments(int argc, char** argv) {
    QStringList args;
#ifdef _WIN32
    // The wide command line: the ANSI one loses every character outside the code page.
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) args << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
        return args;
    }
#endif
    for (int i = 1; i < argc; ++i) args << decode_file_name(QByteArray(argv[i] ? argv[i] : ""));
    return args;
}

int setup_main(int argc, char** argv) {
    portuguese = system_language_is_portuguese();
    remove_temporary_on_interrupt();

    // Taken before Qt sees them, so that options Qt interprets stay in the list (and are ignored).
    const QStringList args = program_arguments(argc, argv);

    const char* program = argc > 0 && argv[0] ? argv[0] : "Brinvale-setup";
    if (args.contains("--help") || args.contains("-h")) {
        print_help(program);
        return 0;
    }

    const qsizetype k = args.indexOf("--install");
    if (k < 0) {
        const QString mistake = argument_mistake(args, program);
        if (!mistake.isEmpty()) {
            print_error(mistake);
            return 1;
        }
        return window_mode(argc, argv, args);
    }

    QCoreApplication application(argc, argv);
    const QString no_folder = set_folders();
    // A path is expected after --install: an option there is a mistake, not a file name (a file
    // whose name starts with '-' is given as ./-name).
    const bool no_path = k + 1 >= args.size();
    if (no_path || args[k + 1].startsWith('-')) {
        if (!no_path)
            print_error(pick_text("--install takes the path of the disc image, not the option %1.",
                                  "--install recebe o caminho da imagem do disco, não a opção %1.")
                            .arg(args[k + 1]));
        std::fprintf(stderr, "usage: %s --install <image.iso> [--no-font] [--no-shortcut] [--4-3]\n", program);
        return 1;
    }
    const QString mistake = argument_mistake(args, program);
    if (!mistake.isEmpty()) {
        print_error(mistake);
        return 1;
    }
    if (!no_folder.isEmpty()) {
        print_line(no_folder);
        return 3;
    }
    Options options;
    options.font = !args.contains("--no-font");
    options.shortcut = !args.contains("--no-shortcut");
    options.widescreen = !args.contains("--4-3");
    return install_cli(args[k + 1], options);
}

}  // namespace setup
