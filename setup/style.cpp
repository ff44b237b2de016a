/*
 * Gives the application its dark look and builds the widgets that share it. apply_style sets the
 * Fusion style and the palette, clears the picture folders of ended processes, draws a check mark
 * into this process's own temporary folder and puts its path into the style sheet, which takes the
 * tick as an image file. The sheet finds its widgets by object name and property, so a name set in
 * make_card or by the window must match a selector here, or the widget gets only the general
 * rules.
 */
#include "setup/style.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "setup/drop_zone.h"
#include "setup/files.h"

namespace setup {
namespace {

// Plain ASCII, since it is read as Latin-1. Selectors on `state` and `hot` are matched when a
// widget is polished, so code that changes such a property must have the widget polished again.
const char kStyleSheet[] =
    "\n"
    "QWidget#root { background: #0f0e24; }\n"
    "QLabel { color: #e4e1f5; background: transparent; }\n"
    "QLabel#muted { color: #8f8bbd; }\n"
    "QLabel#cardTitle { color: #d9b44a; font-weight: 600; }\n"
    "QLabel#status[state=\"ok\"] { color: #7ed492; }\n"
    "QLabel#status[state=\"bad\"] { color: #ff8a80; }\n"
    "QFrame#card { background: #17153a; border: 1px solid #2a2760; border-radius: 12px; }\n"
    "QFrame#drop { background: #121031; border: 2px dashed #3d3986; border-radius: 10px; }\n"
    "QFrame#drop:hover, QFrame#drop[hot=\"true\"] { border-color: #d9b44a; background: #1a1745; }\n"
    "QCheckBox { color: #e4e1f5; spacing: 10px; padding: 3px 0; background: transparent; }\n"
    "QCheckBox::indicator { width: 16px; height: 16px; border-radius: 4px; border: 1px solid #4a4596; "
    "background: #0f0e24; }\n"
    "QCheckBox::indicator:hover { border-color: #d9b44a; }\n"
    "QCheckBox::indicator:checked { background: #d9b44a; border-color: #d9b44a; image: url(%CHECK%); }\n"
    "QProgressBar { background: #0f0e24; border: 1px solid #2a2760; border-radius: 5px; max-height: 10px; "
    "min-height: 10px; }\n"
    "QProgressBar::chunk { border-radius: 4px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 "
    "#a8822a, stop:1 #f2d473); }\n"
    "QPushButton { color: #e4e1f5; background: #1f1c4a; border: 1px solid #34307a; border-radius: 9px; "
    "padding: 10px 24px; }\n"
    "QPushButton:hover { background: #29255f; }\n"
    "QPushButton:disabled { color: #5e5a8a; background: #151333; border-color: #221f4e; }\n"
    "QPushButton#primary { color: #1d1500; font-weight: 700; background: qlineargradient(x1:0, y1:0, x2:0, "
    "y2:1, stop:0 #f2d473, stop:1 #c4982c); border: none; padding: 10px 34px; }\n"
    "QPushButton#primary:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f7e08f, stop:1 "
    "#d4a83a); }\n"
    "QPushButton#primary:disabled { color: #6b6440; background: #2e2a1c; }\n"
    "QPushButton#outline { color: #d9b44a; background: transparent; border: 1px solid #d9b44a; }\n"
    "QPushButton#outline:hover { background: #2a2540; }\n"
    "QPushButton#outline:disabled { color: #5e5a8a; border-color: #34307a; }\n"
    "QToolTip { color: #e4e1f5; background: #17153a; border: 1px solid #2a2760; }\n";

struct PaletteEntry {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    const char* colour;
};

// Applied in order, and an entry for All writes the Disabled group too: the Disabled entries must
// come last, or the All ones would overwrite them.
const PaletteEntry kPalette[] = {
    {QPalette::All, QPalette::Window, "#0f0e24"},
    {QPalette::All, QPalette::WindowText, "#e4e1f5"},
    {QPalette::All, QPalette::Base, "#0f0e24"},
    {QPalette::All, QPalette::AlternateBase, "#17153a"},
    {QPalette::All, QPalette::Text, "#e4e1f5"},
    {QPalette::All, QPalette::Button, "#17153a"},
    {QPalette::All, QPalette::ButtonText, "#e4e1f5"},
    {QPalette::All, QPalette::Highlight, "#d9b44a"},
    {QPalette::All, QPalette::HighlightedText, "#0f0e24"},
    {QPalette::All, QPalette::ToolTipBase, "#17153a"},
    {QPalette::All, QPalette::ToolTipText, "#e4e1f5"},
    {QPalette::All, QPalette::PlaceholderText, "#8f8bbd"},
    {QPalette::Disabled, QPalette::Text, "#8f8bbd"},
    {QPalette::Disabled, QPalette::WindowText, "#8f8bbd"},
};

// Used both to make this process's folder and to find old ones, so the two cannot drift apart.
const char kPictureFolderPrefix[] = "Brinvale-setup-";

// Lives as long as the process; its destructor at exit removes the folder and the picture, and
// an interrupt, which runs no destructor, removes them too. Its name carries the process's id,
// so that a later window can tell the folder of one that was killed.
QTemporaryDir& picture_folder() {
    // Made at the first call. Qt replaces XXXXXX with six characters, which the clearing of old
    // folders counts on when it cuts the id out of a name.
    static QTemporaryDir folder(QDir::tempPath() + "/" + kPictureFolderPrefix +
                                QString::number(QCoreApplication::applicationPid()) + "-XXXXXX");
    return folder;
}

// In doubt the answer is yes, so that a live window keeps its folder. Signal 0 sends nothing and
// only asks whether the process exists. Ids of 0 and below are ruled out first because kill takes
// them for groups of processes, and ids above INT_MAX because the cast could turn them into
// another id.
bool process_is_running(qint64 pid) {
#ifdef _WIN32
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD)pid);
    // An id that no process has gives ERROR_INVALID_PARAMETER; after another error, such as a
    // denied access, the process counts as running.
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    // An ended process can still be opened while somebody holds a handle to it, so the exit code
    // decides.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
#else
    // A process of another user answers EPERM: it runs.
    return pid > 0 && pid <= INT_MAX && (kill((pid_t)pid, 0) == 0 || errno != ESRCH);
#endif
}

// The picture folders of windows that ended without removing theirs (a kill, a crash): the
// picture and the folder go, and only when the folder is this user's and holds nothing else.
void remove_stale_picture_folders() {
    const QDir temporary(QDir::tempPath());
    const QString prefix = QString::fromLatin1(kPictureFolderPrefix);
    for (const QString& name : temporary.entryList({prefix + "*-??????"}, QDir::Dirs | QDir::Hidden)) {
        bool number = false;
        // The 7 is the dash and the six characters at the end. "Brinvale-setup-4321-aB3xYz" has 26
        // characters, 15 of them the prefix, which leaves 26 - 15 - 7 = 4 for the id, "4321". A
        // name with no number there is passed over.
        const qint64 pid = name.mid(prefix.size(), name.size() - prefix.size() - 7).toLongLong(&number);
        if (!number || pid == QCoreApplication::applicationPid() || process_is_running(pid)) continue;
        const QString folder = temporary.filePath(name);
#ifndef _WIN32
        // lstat does not follow links, so a link of this name in a shared temporary folder fails
        // the directory test instead of leading the removal elsewhere.
        struct stat st;
        if (lstat(native_path(folder).c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
#endif
        // With an error code to fill, remove does not throw: a folder that cannot be removed
        // stays, and the loop goes on.
        std::error_code error;
        std::filesystem::remove(native_path(folder + "/check.png"), error);
        std::filesystem::remove(native_path(folder), error);  // only when empty
    }
}

void draw_check_mark(const QString& path) {
    // 32 pixels at a ratio of 2 make a drawing area of 16 by 16, the indicator's size in the style
    // sheet; the points and the pen width below are in those units.
    QPixmap picture(32, 32);
    picture.setDevicePixelRatio(2.0);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor("#0f0e24"), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF points[3] = {{3.5, 8.5}, {6.5, 11.5}, {12.5, 4.5}};
    painter.drawPolyline(points, 3);
    painter.end();
    picture.save(path);
}

}  // namespace

QString style_sheet_template() { return QString::fromLatin1(kStyleSheet); }

void apply_style(QApplication& application) {
    application.setStyle(QStyleFactory::create("Fusion"));
    QPalette palette;
    for (const PaletteEntry& e : kPalette) palette.setBrush(e.group, e.role, QColor(e.colour));
    QApplication::setPalette(palette);
    remove_stale_picture_folders();
    const QString picture = picture_folder().path() + "/check.png";
    if (picture_folder().isValid()) {
        // Registered before the picture is drawn, so that an interrupt just after the drawing
        // already finds both paths known.
        remove_on_interrupt(picture);
        remove_on_interrupt(picture_folder().path());
    }
    draw_check_mark(picture);
    application.setStyleSheet(style_sheet_template().replace("%CHECK%", picture));
}

// The caller adds the card to a layout, which gives it its parent; `layout` must not be null.
QFrame* make_card(const QString& number, const QString& title, QVBoxLayout** layout) {
    auto* card = new QFrame;
    card->setObjectName("card");
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(20, 16, 20, 18);
    inner->setSpacing(10);
    auto* heading = new QLabel(number + "   " + title.toUpper());
    heading->setObjectName("cardTitle");
    QFont font = heading->font();
    // 100 would leave the spacing as the font has it; 110 adds a tenth of a character's width
    // after it.
    font.setLetterSpacing(QFont::PercentageSpacing, 110);
    heading->setFont(font);
    inner->addWidget(heading);
    *layout = inner;
    return card;
}

QIcon window_icon() {
    QIcon icon(":/icon.png");
    // The build registers no icon resource: the drop zone's disc stands in for one.
    if (icon.availableSizes().isEmpty()) {
        icon = QIcon();
        // Several sizes let the desktop take a near one instead of scaling a single picture.
        for (int size : {16, 32, 48, 64}) icon.addPixmap(disc_picture(size));
    }
    return icon;
}

}  // namespace setup
