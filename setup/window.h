// The setup tool's only window: choose a disc image, see its check, set the install options,
// install on a worker thread, start the game.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

#include "setup/image_check.h"
#include "setup/leftovers.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace setup {

class DropZone;
struct Options;

// The window's title, the same in both languages.
QString window_title();

class Window : public QWidget {
public:
    Window();
    ~Window() override = default;

    // Checks a chosen image and shows the verdict.
    void set_image(const QString& path);
    // Play's enabled state and the game-missing message.
    void refresh_play();
    // Starts the game detached, in the install folder, and closes the window.
    void play();
    // The drop zone's click: the file dialog.
    void choose_image();
    // Install: freezes the window and copies the image on a worker thread.
    void run();
    // The worker's result, on the GUI thread.
    void install_finished(const QString& error, const QByteArray& digest, const Options& options);

    bool installing() const { return install_running; }

    DropZone* drop_zone = nullptr;
    QLabel* status_label = nullptr;
    QLabel* note_label = nullptr;
    QCheckBox* font_box = nullptr;
    QCheckBox* widescreen_box = nullptr;
    QCheckBox* shortcut_box = nullptr;
    QProgressBar* progress_bar = nullptr;
    QPushButton* install_button = nullptr;
    QPushButton* play_button = nullptr;
    ImageCheck check;
    QString image_path;
    bool game_missing = false;

protected:
    // Refused while the copy runs: the worker reports to this window.
    void closeEvent(QCloseEvent* event) override;

private:
    void set_status(const QString& text, bool ok);
    void refresh_tick();
    void set_descendants_enabled(bool enabled, bool keep_install_lines);

    QTimer* refresh_timer = nullptr;
    bool install_running = false;
    InstallLocks install_locks;     // held from Install to the install's result
    QStringList removed_leftovers;  // lines of the running install, shown with its result
};

}  // namespace setup
