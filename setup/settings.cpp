#include "setup/settings.h"

#include <QDir>
#include <QStandardPaths>

#include "setup/files.h"
#include "setup/shortcuts.h"
#include "setup/state.h"

namespace setup {

const char* const shortcut_name = "Astreon - The Nocthar";

namespace {

QString shortcut_file_name() {
#ifdef _WIN32
    return QString::fromLatin1(shortcut_name) + ".lnk";
#else
    return QString::fromLatin1(shortcut_name) + ".desktop";
#endif
}

QString desktop_folder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }
QString menu_folder() { return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation); }

}  // namespace

QString port_data_folder() {
    // The same rule as the port's reader, so that both sides meet in one file: APPDATA, else an
    // absolute XDG_DATA_HOME (a relative one is ignored, as the convention says), else
    // ~/.local/share; "." when there is none. Whole and as the system names it: a path too long
    // for the system is refused by the write that meets it, with that reason, never cut.
#ifdef _WIN32
    const QString base = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
#else
    QString base = decode_file_name(qgetenv("XDG_DATA_HOME"));
    if (!base.startsWith('/')) {
        const QString home = decode_file_name(qgetenv("HOME"));
        base = home.isEmpty() ? QString() : home + "/.local/share";
    }
#endif
    return (base.isEmpty() ? QString(".") : base) + "/kvoran";
}

QString widescreen_path() { return port_data_folder() + "/widescreen"; }

QString write_widescreen(const Options& options) {
    return write_whole_file(widescreen_path(), options.widescreen ? "1\n" : "0\n");
}

QStringList shortcut_paths() {
    QStringList paths;
    for (const QString& folder : {desktop_folder(), menu_folder()})
        if (!folder.isEmpty()) paths << folder + "/" + shortcut_file_name();
    return paths;
}

QStringList make_shortcuts(QStringList* kept) {
    const QString target = game_executable_path();
    const QString folder = game_working_folder();
    const QString name = QString::fromLatin1(shortcut_name);
    QStringList failures;
    const auto make = [&](const QString& place) {
        QString text;
        const ShortcutOutcome outcome = make_shortcut(place, name, target, folder, &text);
        if (outcome == ShortcutOutcome::failed && !text.isEmpty()) failures << text;
        if (outcome == ShortcutOutcome::kept) *kept << text;
    };
    // Only a desktop that is there: a home without one gets no new folder.
    const QString desktop = desktop_folder();
    if (!desktop.isEmpty() && QDir(desktop).exists()) make(desktop);
    // The start menu's folder always exists on Windows; a fresh account elsewhere may lack the
    // applications folder of its menu, which writing the shortcut makes.
    const QString menu = menu_folder();
    if (!menu.isEmpty()) make(menu);
    // A folder no shortcut can name is said once, for both.
    failures.removeDuplicates();
    return failures;
}

}  // namespace setup
