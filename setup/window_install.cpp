// The window's install: the copy runs on a detached worker thread, which reaches the window only
// through queued calls; the rest of the install completes on the GUI thread.
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <thread>

#include "setup/font_download.h"
#include "setup/install.h"
#include "setup/leftovers.h"
#include "setup/settings.h"
#include "setup/state.h"
#include "setup/window.h"

namespace setup {
namespace {

QString copying_text() { return pick_text("Copying the image\u2026", "Copiando a imagem\u2026"); }

struct InstallJob {
    Window* window;
    QString image_path;
    ImageCheck check;
    Options options;
};

// GUI thread: one call per chunk.
void progress_slot(Window* window, int per_mille) {
    window->progress_bar->setValue(per_mille);
    window->note_label->setText(copying_text() + "  " + QString::number(per_mille / 10) + "%");
}

// Worker thread: touches no widget, only posts.
void install_progress(Window* window, qint64 done, qint64 total) {
    qint64 scaled = done * 1000;
    if (total != 0) scaled /= total;
    const int per_mille = (int)scaled;
    QMetaObject::invokeMethod(window->progress_bar, [window, per_mille] { progress_slot(window, per_mille); },
                              Qt::QueuedConnection);
}

void install_thread_body(InstallJob job) {
    Window* window = job.window;
    const ProgressCallback progress = [window](qint64 done, qint64 total) { install_progress(window, done, total); };
    QByteArray digest;
    const QString error = install_image(job.image_path, job.check, &digest, progress);
    const Options options = job.options;
    // Queued after every progress call of this install, so it runs after them.
    QMetaObject::invokeMethod(window, [window, error, digest, options] { window->install_finished(error, digest, options); },
                              Qt::QueuedConnection);
}

}  // namespace

void Window::run() {
    if (!check.ok) return;
    Options options;
    options.font = font_box->isChecked();
    options.shortcut = shortcut_box->isChecked();
    options.widescreen = widescreen_box->isChecked();

    // Another install (another window, or the command line) holds the folder: this one does not
    // start, and nothing of the other's is touched.
    const QString busy = begin_install(&install_locks, image_path, &removed_leftovers);
    if (!busy.isEmpty()) {
        set_status(QString::fromUtf8("\u2715  ") + busy, false);
        return;
    }
    set_descendants_enabled(false, true);
    install_running = true;
    note_label->setText(copying_text());
    progress_bar->setValue(0);
    progress_bar->show();

    std::thread(install_thread_body, InstallJob{this, image_path, check, options}).detach();
}

void Window::install_finished(const QString& error, const QByteArray& digest, const Options& options) {
    QStringList notes = removed_leftovers;
    if (!error.isEmpty()) {
        note_label->setText(notes.join(' '));
        set_status(QString::fromUtf8("\u2715  ") + error, false);
    } else {
        const QString verdict = redump_verdict(digest, check.european);
        if (!verdict.isEmpty()) notes << verdict;
        if (options.font) {
            note_label->setText(pick_text("Downloading the font\u2026", "Baixando a fonte\u2026"));
            const QString font_error = download_font();
            if (!font_error.isEmpty()) notes << font_error;
        }
        // The install stands; what could not be written is named among the notes.
        notes << write_widescreen(options);
        if (options.shortcut) {
            QStringList kept;
            notes << make_shortcuts(&kept);
            notes << kept;
        }
        notes.removeAll(QString());
        progress_bar->setValue(1000);
        note_label->setText(notes.join(' '));
        set_status(pick_text("\u2713  Installed: press Play.", "\u2713  Instalado: aperte Jogar."), true);
    }
    end_install(&install_locks);
    install_running = false;
    set_descendants_enabled(true, false);
    install_button->setEnabled(check.ok);
    if (!error.isEmpty())
        play_button->setEnabled(is_installed() && QFileInfo::exists(game_executable_path()));
    else
        refresh_play();
    if (play_button->isEnabled()) play_button->setFocus(Qt::OtherFocusReason);
}

}  // namespace setup
