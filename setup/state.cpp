#include "setup/state.h"

#include <QCoreApplication>
#include <QLocale>

namespace setup {

bool portuguese = false;
QString tool_dir;
QString install_dir;

#ifdef _WIN32
const char* const game_executable_name = "kvoran.exe";
#else
const char* const game_executable_name = "kvoran";
#endif

QString pick_text(const char* english, const char* portuguese_text) {
    const char* text = portuguese ? portuguese_text : english;
    if (!text || !*text) return QString();
    return QString::fromUtf8(text);
}

bool system_language_is_portuguese() { return QLocale::system().language() == QLocale::Portuguese; }

void set_folders() {
    tool_dir = QCoreApplication::applicationDirPath();
    // An empty value counts as unset: it would put the install at the root of the drive.
    install_dir = qEnvironmentVariableIsEmpty("KVORAN_INSTALL_DIR") ? tool_dir : qEnvironmentVariable("KVORAN_INSTALL_DIR");
}

QString game_executable_path() { return tool_dir + "/" + QString::fromLatin1(game_executable_name); }

}  // namespace setup
