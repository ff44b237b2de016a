#include "setup/settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "platform/platform.h"
#include "setup/install.h"
#include "setup/shortcuts.h"
#include "setup/state.h"

namespace setup {

const char* const shortcut_name = "Astreon - The Nocthar";

QString port_data_folder() {
    // The same rule as the port's reader, so that both sides meet in one file.
    char base[1024];
    if (platform::application_data_folder(base, sizeof base) != 0 || !base[0]) return "./kvoran";
    return QFile::decodeName(base) + "/kvoran";
}

void write_widescreen(const Options& options) {
    const QString folder = port_data_folder();
    create_dirs(folder);
    QFile file(folder + "/widescreen");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(options.widescreen ? "1\n" : "0\n");
}

void make_shortcuts() {
    const QString target = game_executable_path();
    const QString name = QString::fromLatin1(shortcut_name);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Only a desktop that is there: a home without one gets no new folder.
    if (!desktop.isEmpty() && QDir(desktop).exists()) make_shortcut(desktop, name, target, tool_dir);
    const QString menu = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
#ifndef _WIN32
    // The start menu's folder always exists on Windows; a fresh account elsewhere may lack the
    // applications folder of its menu.
    if (!menu.isEmpty()) create_dirs(menu);
#endif
    if (!menu.isEmpty()) make_shortcut(menu, name, target, tool_dir);
}

}  // namespace setup
