#include "setup/shortcuts.h"

#include <QDir>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <string>
#include <vector>
#endif

#include "setup/files.h"
#include "setup/state.h"

namespace setup {
namespace {

// What stands where a shortcut goes.
enum class Standing {
    none,        // nothing
    right,       // the shortcut as it would be written
    ours,        // a shortcut to the same program, written by this tool for another working folder
    other,       // the user's own shortcut, a link, a folder or another file that is not ours
    unreadable,  // a file that cannot be read: whose it is cannot be told
};

#ifdef _WIN32
// COM for the calls of one shortcut: the window's thread has it already; the command line's has not.
struct ComScope {
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~ComScope() {
        if (SUCCEEDED(result)) CoUninitialize();
    }
};

QString com_reason(HRESULT result) {
    QString reason = qt_error_string((int)result);
    while (reason.endsWith('.')) reason.chop(1);
    return reason;
}

bool same_windows_path(const QString& a, const QString& b) {
    return QDir::fromNativeSeparators(a).compare(QDir::fromNativeSeparators(b), Qt::CaseInsensitive) == 0;
}

// The program, arguments and working folder of the shell link at `path`; false, with the
// reason, when it cannot be loaded.
bool read_shell_link(const QString& path, QString* program, QString* arguments, QString* folder, QString* reason) {
    const std::wstring link_file = QDir::toNativeSeparators(path).toStdWString();
    const ComScope com;
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    // Longer than a shell link holds, so that a long path is never cut to look like another.
    std::vector<wchar_t> buffer(32768);
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(&link));
    if (SUCCEEDED(result)) result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(result)) result = file->Load(link_file.c_str(), STGM_READ);
    if (SUCCEEDED(result)) result = link->GetPath(buffer.data(), (int)buffer.size(), nullptr, 0);
    if (SUCCEEDED(result)) *program = QString::fromWCharArray(buffer.data());
    buffer[0] = 0;
    if (SUCCEEDED(result)) result = link->GetArguments(buffer.data(), (int)buffer.size());
    if (SUCCEEDED(result)) *arguments = QString::fromWCharArray(buffer.data());
    buffer[0] = 0;
    if (SUCCEEDED(result)) result = link->GetWorkingDirectory(buffer.data(), (int)buffer.size());
    if (SUCCEEDED(result)) *folder = QString::fromWCharArray(buffer.data());
    if (file) file->Release();
    if (link) link->Release();
    if (SUCCEEDED(result)) return true;
    *reason = com_reason(result);
    return false;
}

// The bytes of a shell link to `target`, started in `working_folder` (Qt's own link starts the
// target in the target's folder), as the shell saves one to a file: written like every other file
// of the tool, beside the old one and renamed over it. False, with the reason, when the shell
// cannot make one.
bool shell_link_bytes(const QString& target, const QString& working_folder, QByteArray* bytes, QString* reason) {
    const std::wstring program = QDir::toNativeSeparators(target).toStdWString();
    const std::wstring folder = QDir::toNativeSeparators(working_folder).toStdWString();
    const ComScope com;
    IShellLinkW* link = nullptr;
    IPersistStream* persist = nullptr;
    IStream* stream = nullptr;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                      reinterpret_cast<void**>(&link));
    if (SUCCEEDED(result)) result = link->SetPath(program.c_str());
    if (SUCCEEDED(result)) result = link->SetWorkingDirectory(folder.c_str());
    if (SUCCEEDED(result)) result = link->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist));
    if (SUCCEEDED(result)) result = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (SUCCEEDED(result)) result = persist->Save(stream, TRUE);
    // The stream's memory may be larger than what was saved: its position is the size.
    ULARGE_INTEGER size{};
    const LARGE_INTEGER none{};
    if (SUCCEEDED(result)) result = stream->Seek(none, STREAM_SEEK_CUR, &size);
    HGLOBAL memory = nullptr;
    if (SUCCEEDED(result)) result = GetHGlobalFromStream(stream, &memory);
    if (SUCCEEDED(result)) {
        const void* data = GlobalLock(memory);
        if (data) {
            *bytes = QByteArray(static_cast<const char*>(data), (qsizetype)size.QuadPart);
            GlobalUnlock(memory);
        } else {
            result = HRESULT_FROM_WIN32(GetLastError());
        }
    }
    if (stream) stream->Release();
    if (persist) persist->Release();
    if (link) link->Release();
    if (SUCCEEDED(result)) return true;
    *reason = com_reason(result);
    return false;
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

// A string value read back: \s, \n, \t, \r and \\ are its escapes; false for any other.
bool read_entry_string(const QString& value, QString* text) {
    text->clear();
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            *text += value[i];
            continue;
        }
        if (++i == value.size()) return false;
        switch (value[i].unicode()) {
        case 's': *text += ' '; break;
        case 'n': *text += '\n'; break;
        case 't': *text += '\t'; break;
        case 'r': *text += '\r'; break;
        case '\\': *text += '\\'; break;
        default: return false;
        }
    }
    return true;
}

// exec_argument read back: one quoted argument and nothing else; false for anything else
// (further arguments, a field code, an escape the quotes do not take).
bool read_exec_argument(const QString& exec, QString* path) {
    path->clear();
    if (exec.size() < 2 || !exec.startsWith('"') || !exec.endsWith('"')) return false;
    for (qsizetype i = 1; i + 1 < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == '"') return false;
        if (c == '\\') {
            if (i + 2 == exec.size()) return false;
            const QChar next = exec[++i];
            if (next != '"' && next != '`' && next != '$' && next != '\\') return false;
            *path += next;
        } else if (c == '%') {
            if (i + 2 == exec.size() || exec[i + 1] != '%') return false;
            *path += exec[++i];
        } else {
            *path += c;
        }
    }
    return true;
}

// Larger than any entry this tool writes (two paths of at most a few thousand characters).
constexpr qint64 largest_entry = 64 * 1024;

// The whole of a small regular file; `other` for something that is no such file, `unreadable`
// with the reason when it cannot be read.
Standing read_entry_file(const QString& path, QByteArray* bytes, QString* reason) {
    ReadFile file;
    const OpenOutcome opened = open_for_reading(&file, path);
    if (opened == OpenOutcome::not_regular) return Standing::other;
    if (opened == OpenOutcome::failed) {
        *reason = open_error_reason(file.error);
        return Standing::unreadable;
    }
    char chunk[4096];
    for (;;) {
        const qint64 got = read_some(&file, chunk, sizeof chunk);
        if (got < 0) {
            *reason = error_reason(file.error);
            close_reading(&file);
            return Standing::unreadable;
        }
        if (got == 0) break;
        bytes->append(chunk, got);
        if (bytes->size() > largest_entry) break;
    }
    close_reading(&file);
    return bytes->size() > largest_entry ? Standing::other : Standing::none;
}

// What stands at `path`, where the shortcut `wanted` (a desktop entry's bytes; a shell link is
// compared by what it starts) to `target` in `working_folder` goes. A link is never looked
// through: what it leads to is not this tool's to change.
Standing standing_shortcut(const QString& path, const QString& target, const QString& working_folder,
                           const QByteArray& wanted, QString* reason) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(native_path(path), error);
    // A place that cannot be looked at cannot be written either: the write says why.
    if (error || status.type() == std::filesystem::file_type::not_found) return Standing::none;
    if (status.type() != std::filesystem::file_type::regular) return Standing::other;
#ifdef _WIN32
    (void)wanted;
    QString program, arguments, folder;
    if (!read_shell_link(path, &program, &arguments, &folder, reason)) return Standing::unreadable;
    if (!same_windows_path(program, target) || !arguments.isEmpty()) return Standing::other;
    return same_windows_path(folder, working_folder) ? Standing::right : Standing::ours;
#else
    (void)working_folder;
    QByteArray bytes;
    const Standing read = read_entry_file(path, &bytes, reason);
    if (read != Standing::none) return read;
    // Executable too: file managers launch a desktop entry on the desktop only when it is.
    const bool executable =
        (status.permissions() & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
    if (bytes == wanted && executable) return Standing::right;
    return desktop_entry_program(bytes) == target ? Standing::ours : Standing::other;
#endif
}

QString kept_text(const QString& path, Standing standing, const QString& reason) {
    if (standing == Standing::unreadable)
        return pick_text("The shortcut %1 can't be read (%2) and stays as it is: it may not start the game just "
                         "installed.",
                         "O atalho %1 não pode ser lido (%2) e fica como está: ele pode não abrir o jogo "
                         "recém-instalado.")
            .arg(shown_file_name(path), reason);
    return pick_text("The shortcut %1 is not one this tool made and stays as it is: it may not start the game just "
                     "installed.",
                     "O atalho %1 não foi criado por esta ferramenta e fica como está: ele pode não abrir o jogo "
                     "recém-instalado.")
        .arg(shown_file_name(path));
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

QString desktop_entry_program(const QByteArray& entry) {
    // UTF-8 text, as every entry is; anything else is no entry of ours.
    const QString text = QString::fromUtf8(entry);
    if (text.toUtf8() != entry) return QString();
    // The keys of the entry's first group, which must be [Desktop Entry]; a key given twice makes
    // the entry invalid, and so not ours.
    bool in_entry = false;
    bool found = false;
    QString exec;
    for (const QString& line : text.split('\n')) {
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            if (in_entry) break;
            if (line != "[Desktop Entry]") return QString();
            in_entry = true;
            continue;
        }
        if (!in_entry) return QString();
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.left(equals).trimmed() != "Exec") continue;
        if (found) return QString();
        found = true;
        qsizetype start = equals + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        exec = line.mid(start);
    }
    QString value, program;
    if (!found || !read_entry_string(exec, &value) || !read_exec_argument(value, &program)) return QString();
    return program;
}

ShortcutOutcome make_shortcut(const QString& folder, const QString& name, const QString& target,
                              const QString& working_folder, QString* text) {
    QString reason;
#ifdef _WIN32
    const QString path = folder + "/" + name + ".lnk";
    QByteArray bytes;
    const bool executable = false;
#else
    const QString entry = desktop_entry(name, target, working_folder);
    if (entry.isEmpty()) {
        if (text) *text = entry_refusal(target, working_folder);
        return ShortcutOutcome::failed;
    }
    const QString path = folder + "/" + name + ".desktop";
    QByteArray bytes = entry.toUtf8();
    // File managers launch a desktop entry on the desktop only when it is executable.
    const bool executable = true;
#endif
    // A shortcut of an earlier install (of another install folder, or of an earlier tool that
    // started the game in its own folder) is replaced: left, it would start the game where its
    // disc may no longer be. Anything else is the user's and stays.
    const Standing standing = standing_shortcut(path, target, working_folder, bytes, &reason);
    if (standing == Standing::right) return ShortcutOutcome::unchanged;
    if (standing == Standing::other || standing == Standing::unreadable) {
        if (text) *text = kept_text(path, standing, reason);
        return ShortcutOutcome::kept;
    }
#ifdef _WIN32
    if (!shell_link_bytes(target, working_folder, &bytes, &reason)) {
        if (text) *text = cannot_write_text(path, reason);
        return ShortcutOutcome::failed;
    }
#endif
    const QString error = write_whole_file(path, bytes, executable);
    if (!error.isEmpty()) {
        if (text) *text = error;
        return ShortcutOutcome::failed;
    }
    return standing == Standing::none ? ShortcutOutcome::made : ShortcutOutcome::replaced;
}

}  // namespace setup
