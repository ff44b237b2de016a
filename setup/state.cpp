#include "setup/state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "setup/files.h"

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

namespace {

QString folder_refusal(const QString& reason) {
    return pick_text("The setup tool's own folder can't be found (%1), so it can't install anything. Start it "
                     "from its folder again.",
                     "A pasta da própria ferramenta de instalação não pode ser encontrada (%1), então ela não pode "
                     "instalar nada. Abra-a de novo a partir da pasta dela.")
        .arg(reason);
}

QString no_place_given() { return pick_text("the system does not say where it is", "o sistema não diz onde ela está"); }

// The running executable's path as the system names it; empty with *reason when it cannot say.
QString running_executable(QString* reason) {
#if defined(__linux__)
    // The bytes of the link, whatever they are: Qt's own reading gives no folder at all for a
    // name that is no UTF-8.
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            *reason = error_reason(errno);
            return QString();
        }
        if ((size_t)n < buffer.size()) return decode_file_name(QByteArray(buffer.data(), (qsizetype)n));
        buffer.resize(buffer.size() * 2);
    }
#else
    const QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty()) *reason = no_place_given();
    return path;
#endif
}

// The folder of the executable at `executable` (the path the system gives for the running one),
// or empty with *reason set when there is none that exists.
QString executable_folder(const QString& executable, QString* reason) {
    const qsizetype slash = executable.lastIndexOf('/');
    if (executable.isEmpty() || slash < 0) {
        if (reason->isEmpty()) *reason = no_place_given();
        return QString();
    }
    const QString folder = slash == 0 ? QString("/") : executable.left(slash);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(native_path(folder), error);
    if (std::filesystem::is_directory(status)) return folder;
    // Removed while the tool runs (the link then ends in " (deleted)"), or moved away.
    *reason = pick_text("%1 is no longer there", "%1 não existe mais").arg(shown_file_name(folder));
    return QString();
}

// A folder named relative to the working folder, from there: a shortcut started elsewhere must
// name the same folder. The working folder as the system spells it; when it is gone the name
// stays as given, and the install's first write says why it fails.
QString from_working_folder(const QString& folder) {
#ifdef _WIN32
    const QFileInfo info(folder);
    return info.isRelative() ? info.absoluteFilePath() : folder;
#else
    if (folder.startsWith('/')) return folder;
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error) return folder;
    return decode_file_name(QByteArray::fromStdString(here.native())) + "/" + folder;
#endif
}

}  // namespace

QString set_folders() {
    QString reason;
    tool_dir = executable_folder(QDir::fromNativeSeparators(running_executable(&reason)), &reason);
    // The value as the system gives it, bytes that are no UTF-8 included; an empty value counts
    // as unset: it would put the install at the root of the drive.
#ifdef _WIN32
    const QString given = qEnvironmentVariable("KVORAN_INSTALL_DIR");
#else
    const QString given = decode_file_name(qgetenv("KVORAN_INSTALL_DIR"));
#endif
    install_dir = given.isEmpty() ? tool_dir : from_working_folder(given);
    if (tool_dir.isEmpty()) return folder_refusal(reason);
    return QString();
}

QString game_executable_path() { return tool_dir + "/" + QString::fromLatin1(game_executable_name); }

QString game_working_folder() { return install_dir; }

bool installed_beside_game() { return install_dir == tool_dir || same_file(install_dir, tool_dir); }

}  // namespace setup
