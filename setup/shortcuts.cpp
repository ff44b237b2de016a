#include "setup/shortcuts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <string>
#endif

#include "setup/files.h"
#include "setup/state.h"

namespace setup {
namespace {

#ifdef _WIN32
// Saves a shell link at `path` to `target`, started in `working_folder`: Qt's own link starts the
// target in the target's folder. Empty, or why it could not be saved.
QString save_shell_link(const QString& path, const QString& target, const QString& working_folder) {
    const std::wstring link_file = QDir::toNativeSeparators(path).toStdWString();
    const std::wstring program = QDir::toNativeSeparators(target).toStdWString();
    const std::wstring folder = QDir::toNativeSeparators(working_folder).toStdWString();
    // The window's thread has COM already; the command line's has not.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(&link));
    if (SUCCEEDED(result)) result = link->SetPath(program.c_str());
    if (SUCCEEDED(result)) result = link->SetWorkingDirectory(folder.c_str());
    if (SUCCEEDED(result)) result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(result)) result = file->Save(link_file.c_str(), TRUE);
    if (file) file->Release();
    if (link) link->Release();
    if (SUCCEEDED(com)) CoUninitialize();
    if (SUCCEEDED(result)) return QString();
    QString reason = qt_error_string((int)result);
    while (reason.endsWith('.')) reason.chop(1);
    return cannot_write_text(path, reason);
}
#endif

bool has_control_character(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

// A byte of a file name that is no UTF-8 (see decode_file_name): a desktop entry is UTF-8 text.
bool has_raw_byte(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) return true;
    return false;
}

// Why no desktop entry can start `target` in `working_folder` (the first of the two that it
// cannot name), or empty.
QString entry_refusal(const QString& target, const QString& working_folder) {
    for (const QString& path : {working_folder, target}) {
        if (has_control_character(path))
            return pick_text("No shortcut to the game was made: %1 has a line break or another control character in "
                             "its name, which a shortcut can't hold.",
                             "Nenhum atalho para o jogo foi criado: %1 tem uma quebra de linha ou outro caractere de "
                             "controle no nome, que um atalho não comporta.")
                .arg(shown_file_name(path));
        if (has_raw_byte(path))
            return pick_text("No shortcut to the game was made: the name %1 is not UTF-8 text, which a shortcut must "
                             "be.",
                             "Nenhum atalho para o jogo foi criado: o nome %1 não é texto UTF-8, como um atalho "
                             "precisa ser.")
                .arg(path);
    }
    return QString();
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
    if (has_control_character(name) || has_raw_byte(name) || !entry_refusal(target, working_folder).isEmpty())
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
    const QString path = folder + "/" + name + ".lnk";
    if (QFileInfo::exists(path)) return path;
    const QString error = save_shell_link(path, target, working_folder);
    if (error.isEmpty()) return path;
    if (failure) *failure = error;
    return QString();
#else
    const QString text = desktop_entry(name, target, working_folder);
    if (text.isEmpty()) {
        if (failure) *failure = entry_refusal(target, working_folder);
        return QString();
    }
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
