#include "setup/shortcuts.h"

#include <QFile>
#include <QFileInfo>

#include "setup/files.h"
#include "setup/state.h"

namespace setup {
namespace {

bool has_control_character(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

// A string value of a desktop entry: backslashes are its escape character.
QString entry_string(const QString& text) {
    QString out = text;
    out.replace('\\', "\\\\");
    return out;
}

// One quoted argument of the Exec key: inside the quotes ", `, $ and \ take a backslash, and %
// is doubled so that it is no field code; then the whole is a string value.
QString exec_argument(const QString& path) {
    QString quoted;
    for (QChar c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return entry_string("\"" + quoted + "\"");
}

}  // namespace

QString desktop_entry(const QString& name, const QString& target, const QString& working_folder) {
    if (has_control_character(name) || has_control_character(target) || has_control_character(working_folder))
        return QString();
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=" + entry_string(name) + "\n"
           "Exec=" + exec_argument(target) + "\n"
           "Path=" + entry_string(working_folder) + "\n"
           "Terminal=false\n"
           "Categories=Game;\n";
}

QString make_shortcut(const QString& folder, const QString& name, const QString& target,
                      const QString& working_folder, QString* failure) {
#ifdef _WIN32
    // Qt makes a shell link from a ".lnk" name; it starts the target in the target's folder.
    (void)working_folder;
    const QString path = folder + "/" + name + ".lnk";
    if (QFileInfo::exists(path)) return path;
    QFile link(target);
    if (link.link(path)) return path;
    if (failure) *failure = cannot_write_text(path, link.errorString());
    return QString();
#else
    const QString text = desktop_entry(name, target, working_folder);
    if (text.isEmpty()) return QString();
    const QString path = folder + "/" + name + ".desktop";
    // An existing shortcut stays as it is.
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) return path;
    // Executable: file managers launch a desktop entry on the desktop only when it is.
    const QString error = write_whole_file(path, text.toUtf8(), true);
    if (error.isEmpty()) return path;
    if (failure) *failure = error;
    return QString();
#endif
}

}  // namespace setup
