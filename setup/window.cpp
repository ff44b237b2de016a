/*
 * Builds the window and keeps its buttons and messages in step with the files on disk. An image
 * from the file dialog or the drop zone goes through set_image, which stores the path and the
 * verdict that run() later installs from, and offers Install only when the image is accepted. A
 * timer calls refresh_play, so that Play follows the game's executable and the install as they
 * come and go. While install_running is set, the timer does nothing and the window refuses to
 * close, because the worker thread holds a pointer to it.
 */
#include "setup/window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "setup/banner.h"
#include "setup/drop_zone.h"
#include "setup/install.h"
#include "setup/state.h"
#include "setup/style.h"

namespace setup {
namespace {

const char kTitle[] = "Astreon: The Nocthar \u2014 PC Port";
// UTF-8 like the title, so these marks must be read with QString::fromUtf8 before a message is
// joined to them.
const char kAccepted[] = "\u2713  ";
const char kRefused[] = "\u2715  ";

QString installed_at_start() {
    return pick_text("\u2713  Installed: press Play. To use another image, drop it above and install again.",
                     "\u2713  Instalado: aperte Jogar. Para usar outra imagem, solte-a acima e instale de novo.");
}

QString installed() { return pick_text("\u2713  Installed: press Play.", "\u2713  Instalado: aperte Jogar."); }

// The file name is filled in after the language is picked, so both texts need their %1.
QString game_missing_text() {
    return pick_text(
               "\u2715  The game itself (%1) is missing from this folder, so it can't start. An antivirus may "
               "have removed it (Windows Security > Protection history: restore it and allow it), or the zip "
               "wasn't fully extracted: extract it all again into a folder of your own.",
               "\u2715  O próprio jogo (%1) não está nesta pasta, então ele não pode abrir. Um antivírus pode "
               "tê-lo removido (Segurança do Windows > Histórico de proteção: restaure e permita), ou o zip não "
               "foi extraído inteiro: extraia tudo de novo numa pasta sua.")
        .arg(QString::fromLatin1(game_executable_name));
}

// Ticked from the start, in line with the defaults in Options.
QCheckBox* ticked_box(const QString& text) {
    auto* box = new QCheckBox(text);
    box->setChecked(true);
    return box;
}

}  // namespace

QString window_title() { return QString::fromUtf8(kTitle); }

// Builds the widgets from top to bottom, connects them, sets the first state from what is on disk,
// and only then measures the height and starts the timer. The widgets are made without a parent;
// the layouts hand them to this window, which deletes them with itself.
Window::Window() {
    // The style sheet paints the window's background through this name.
    setObjectName("root");
    setWindowTitle(window_title());
    setWindowIcon(window_icon());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto* banner = new Banner;
    banner->setFixedHeight(150);
    root->addWidget(banner);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 20, 24, 20);
    body->setSpacing(14);
    root->addLayout(body, 1);

    QVBoxLayout* disc_card = nullptr;
    // make_card fills disc_card, so the content layout is ready for the drop zone on the next
    // lines.
    body->addWidget(make_card("1", pick_text("Your disc", "Seu disco"), &disc_card));
    drop_zone = new DropZone;
    disc_card->addWidget(drop_zone);
    status_label = new QLabel;
    status_label->setObjectName("status");
    // It shows names out of the image and paths the user chose: text, never markup.
    status_label->setTextFormat(Qt::PlainText);
    status_label->setWordWrap(true);
    disc_card->addWidget(status_label);

    QVBoxLayout* options_card = nullptr;
    body->addWidget(make_card("2", pick_text("Options", "Opções"), &options_card));
    font_box = ticked_box(pick_text("HD font for the texts (M PLUS Rounded 1c, free license, ~3.5 MB download)",
                                    "Fonte HD nos textos (M PLUS Rounded 1c, licença livre, download de ~3,5 MB)"));
    widescreen_box = ticked_box(pick_text("Widescreen 16:9 (F2 switches in the game)", "Widescreen 16:9 (F2 troca no jogo)"));
    shortcut_box = ticked_box(pick_text("Shortcut to the game", "Atalho para o jogo"));
    options_card->addWidget(font_box);
    options_card->addWidget(widescreen_box);
    options_card->addWidget(shortcut_box);

    progress_bar = new QProgressBar;
    // In thousandths of the copy, the unit the worker's progress comes in.
    progress_bar->setRange(0, 1000);
    progress_bar->setValue(0);
    progress_bar->setTextVisible(false);
    QSizePolicy keep = progress_bar->sizePolicy();
    // The hidden bar keeps its place: the window's height is fixed, and showing the bar must not
    // push the lines below it.
    keep.setRetainSizeWhenHidden(true);
    progress_bar->setSizePolicy(keep);
    progress_bar->hide();
    body->addWidget(progress_bar);

    note_label = new QLabel;
    note_label->setObjectName("muted");
    note_label->setWordWrap(true);
    body->addWidget(note_label);
    body->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* close_button = new QPushButton(pick_text("Close", "Fechar"));
    install_button = new QPushButton(pick_text("Install", "Instalar"));
    play_button = new QPushButton(pick_text("Play", "Jogar"));
    install_button->setObjectName("outline");
    play_button->setObjectName("primary");
    play_button->setDefault(true);
    for (QPushButton* b : {close_button, install_button, play_button}) b->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(close_button);
    buttons->addStretch(1);
    buttons->addWidget(install_button);
    buttons->addWidget(play_button);
    body->addLayout(buttons, 0);

    setFixedWidth(720);

    // A click and a drop both end in set_image, so both get the same checks. The captured window
    // outlives the drop zone, which is its child.
    drop_zone->on_click = [this] { choose_image(); };
    drop_zone->on_file = [this](const QString& path) { set_image(path); };

    refresh_timer = new QTimer(this);
    connect(install_button, &QPushButton::clicked, this, [this] { run(); });
    connect(play_button, &QPushButton::clicked, this, [this] { play(); });
    connect(close_button, &QPushButton::clicked, this, [this] { close(); });
    connect(refresh_timer, &QTimer::timeout, this, [this] { refresh_tick(); });

    // Install stays off until set_image accepts an image, even when a game is installed already.
    install_button->setEnabled(false);
    play_button->setEnabled(false);

    if (is_installed()) {
        drop_zone->show_path(install_dir + "/disc" + "/game.iso");
        set_status(installed_at_start(), true);
    } else {
        note_label->setText(pick_text("Choose your disc image to begin.", "Escolha a imagem do seu disco para começar."));
    }
    // Comes after the status above, so that a missing executable replaces the "Installed" line.
    refresh_play();

    // Fixed from here on; a game-missing message at this moment makes the window taller.
    setFixedHeight(sizeHint().height() + 48);
    // A change on disk, such as a restored executable, shows within about a second and a half.
    refresh_timer->start(1500);
}

// Qt does not match the style sheet again when a property changes; without the unpolish and polish
// the label would keep the colour of its previous state.
void Window::set_status(const QString& text, bool ok) {
    status_label->setText(text);
    status_label->setProperty("state", ok ? "ok" : "bad");
    status_label->style()->unpolish(status_label);
    status_label->style()->polish(status_label);
}

// Also runs for a refused image: the path and the failed check are stored, Install goes off, and
// run() returns at once on such a check.
void Window::set_image(const QString& path) {
    drop_zone->show_path(path);
    check = check_image(path);
    // Refused here as the install itself refuses it, before Install is offered.
    const QString unfinished = unfinished_copy_refusal(path);
    // Only an image that passed its own check gets this refusal, so the first reason found is the
    // one shown.
    if (check.ok && !unfinished.isEmpty()) {
        check.ok = false;
        check.message = unfinished;
    }
    image_path = path;
    set_status(QString::fromUtf8(check.ok ? kAccepted : kRefused) + check.message, check.ok);
    install_button->setEnabled(check.ok);
    const bool something_installed = is_installed();
    install_button->setText(something_installed ? pick_text("Install again", "Instalar de novo")
                                                : pick_text("Install", "Instalar"));
    if (check.ok && !something_installed) note_label->setText(pick_text("Ready to install.", "Pronto para instalar."));
    // The verdict has just overwritten the status line; with the executable missing, this puts
    // that message back, since it matters more than the image.
    if (!QFileInfo::exists(game_executable_path())) refresh_play();
}

// game_missing remembers that the missing message was shown. While the executable is absent each
// call writes the message again; the first call after its return writes one line of good news and
// clears the flag. Later calls touch only Play, so they leave the verdict on an image in place.
void Window::refresh_play() {
    if (!QFileInfo::exists(game_executable_path())) {
        play_button->setEnabled(false);
        game_missing = true;
        set_status(game_missing_text(), false);
        return;
    }
    const bool complete = is_installed();
    play_button->setEnabled(complete);
    if (game_missing) {
        game_missing = false;
        set_status(complete ? installed()
                            : pick_text("\u2713  The game is back: choose your disc image.",
                                        "\u2713  O jogo voltou: escolha a imagem do seu disco."),
                   true);
    }
}

void Window::refresh_tick() {
    // While the copy runs Play stays off: the game must not open an image being replaced.
    if (install_running) return;
    // With neither an accepted image nor an install there is nothing to play, and the tick leaves
    // the status and Play as they are.
    if (install_button->isEnabled() || is_installed()) refresh_play();
}

void Window::choose_image() {
    const QString path = QFileDialog::getOpenFileName(
        this, pick_text("Disc image", "Imagem do disco"), QDir::homePath(),
        pick_text("Disc images (*.iso);;All files (*)", "Imagens de disco (*.iso);;Todos os arquivos (*)"));
    // A cancelled dialog gives an empty path, and the earlier choice stands.
    if (!path.isEmpty()) set_image(path);
}

void Window::play() {
    // Detached, so the game lives on when this window closes. If the start fails the window stays
    // open, and the message names the path that was tried.
    if (QProcess::startDetached(game_executable_path(), {}, game_working_folder())) {
        close();
        return;
    }
    QMessageBox::warning(this, window_title(),
                         pick_text("The game could not be started (%1).", "O jogo não pôde ser aberto (%1).")
                             .arg(game_executable_path()));
}

void Window::closeEvent(QCloseEvent* event) {
    // The Close button and the title bar both arrive here, so this one test covers them.
    if (install_running) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Disables the descendants one by one, not the window itself, so that the progress bar and the
// note, which lie directly in the window, stay enabled during the copy. Enabling turns on Install
// and Play too, whatever their state was, so install_finished sets both again right afterwards.
void Window::set_descendants_enabled(bool enabled, bool keep_install_lines) {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (keep_install_lines && (w == progress_bar || w == note_label || w == status_label)) continue;
        w->setEnabled(enabled);
    }
}

}  // namespace setup
