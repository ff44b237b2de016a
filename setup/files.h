// How the setup tool reads and writes files. A source must be a regular file and is opened
// without waiting on a pipe or a device. Every file the tool writes goes to a temporary name
// beside its final one, is synced and checked, and then replaces the old file by one atomic
// rename: a failure or a kill at any moment leaves the old file or the new one, never part of
// one, and never neither.
#pragma once
#include <QByteArray>
#include <QString>
#include <filesystem>

namespace setup {

// Appended to a file's name while it is written; one found later is an interrupted write.
extern const char* const temporary_suffix;

// File names as the system spells them. On POSIX systems a name is bytes: bytes that are no
// valid UTF-8 travel in the text as U+DC80 to U+DCFF and come back unchanged in native_path.
QString decode_file_name(const QByteArray& bytes);
std::filesystem::path native_path(const QString& name);
// A text for the standard streams: UTF-8, with the bytes of a file name that are no UTF-8 given
// back as the system spells them, so that a path printed can be used as it is.
QByteArray output_bytes(const QString& text);
// A name for a line of text: its control characters (a line break, say) as \xNN.
QString shown_file_name(const QString& name);

// Makes the folder and its missing parents. 0, or the system's error number (an existing
// folder is no error), or dangling_link_error.
int create_dirs(const QString& folder);

// No system error number: the folder, or one above it, is a link to something that does not
// exist. cannot_write_text names the link and its target.
constexpr int dangling_link_error = -1;
// Nor these: the temporary file a write went to was removed by something else before it could
// be put in place; a folder stands under the temporary name. cannot_write_text names it.
constexpr int temporary_vanished_error = -2;
constexpr int temporary_is_folder_error = -3;
// The first of `path` and the folders above it that is a link leading nowhere, or empty.
QString dangling_link_in(const QString& path);

// Why a file could not be read or written, for the user, from the system's error number.
QString error_reason(int error);
// Why a file could not be opened for reading, for the user, from the system's error number.
QString open_error_reason(int error);
// A reason as a sentence of its own, after a text that stands as it is.
QString reason_sentence(const QString& reason);
// "Can't write <path>: <reason>."
QString cannot_write_text(const QString& path, int error);
QString cannot_write_text(const QString& path, const QString& reason);

// Whether two paths name the same file (through links too); false when either is missing.
bool same_file(const QString& a, const QString& b);

// A source file being read. `name` is what the test build's fault steps match.
struct ReadFile {
    int fd = -1;
    QByteArray name;
    qint64 offset = 0;  // bytes read so far
    int error = 0;      // the system's error number of a failed open or read
};

enum class OpenOutcome { opened, not_regular, failed };
// Opens a regular file for reading; a pipe, device or folder is refused without being waited on.
OpenOutcome open_for_reading(ReadFile* file, const QString& path);
// Up to `size` bytes: the count read, 0 at the end, -1 on a read error.
qint64 read_some(ReadFile* file, char* data, qint64 size);
void close_reading(ReadFile* file);

// A file being written under its temporary name.
struct FileWrite {
    QString path;       // the final name
    QString temporary;  // path + temporary_suffix, in the same folder
    int fd = -1;
    qint64 written = 0;
    int error = 0;      // the system's error number of the step that failed
    bool renamed = false;  // the file stands under its final name
    int slot = -1;         // its place among the files an interrupt removes
};

// Each returns false on failure, with `error` set and the temporary file already removed; the
// old file at `path` is then untouched. begin_write makes the missing folders; `executable`
// adds the owner's execute permission.
bool begin_write(FileWrite* file, const QString& path, bool executable = false);
bool write_bytes(FileWrite* file, const char* data, qint64 size);
// Syncs, checks the size and closes: the file is whole under its temporary name.
bool complete_write(FileWrite* file);
// Renames a completed file over the old one and syncs the folder; `renamed` tells whether a
// failure came after the rename.
bool commit_write(FileWrite* file);
// complete_write, then commit_write.
bool finish_write(FileWrite* file);
// Closes and removes the temporary file (a failure elsewhere, such as a read error of the source);
// a file already renamed stays.
void abandon_write(FileWrite* file);

// The whole file in one go: empty on success, else the can't-write text.
QString write_whole_file(const QString& path, const QByteArray& bytes, bool executable = false);

// Removes the temporary file an interrupted write of `path` left, unless it is the file `keep`
// (a source the user chose); whether one was removed.
bool remove_leftover(const QString& path, const QString& keep);

// From here on SIGINT, SIGTERM and SIGHUP remove the temporary files being written, the locks
// held, and the paths given to remove_on_interrupt, before the process ends as the signal says.
void remove_temporary_on_interrupt();
// A file, or an empty folder, of the whole run that an interrupt removes too; a folder after the
// files in it.
void remove_on_interrupt(const QString& path);

// One install of a folder at a time: a lock file in the folder, held while the install runs and
// removed when it ends (also when a signal ends it; one left by a kill is taken over).
extern const char* const lock_file_name;
struct FolderLock {
    QString path;  // the lock file
    int fd = -1;
    void* handle = nullptr;  // Windows: the lock file, opened for nobody else
    int slot = -1;
};
enum class LockOutcome {
    held,         // this process holds the folder
    busy,         // another process holds it
    unavailable,  // no lock file can be made there: nothing can be written there either
};
// Takes the lock of `folder`, made when missing, without waiting.
LockOutcome lock_folder(FolderLock* lock, const QString& folder);
// Gives it back and removes the lock file; nothing when it is not held.
void unlock_folder(FolderLock* lock);

}  // namespace setup
