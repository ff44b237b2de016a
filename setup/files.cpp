#include "setup/files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <system_error>

#include "setup/build_settings.h"
#include "setup/state.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace setup {

const char* const temporary_suffix = ".part";
const char* const lock_file_name = ".Brinvale-setup.lock";

namespace {

// ---- file names

#ifndef _WIN32
// The length of the valid UTF-8 sequence at p (at most `left` bytes), or 0.
int utf8_sequence(const unsigned char* p, qsizetype left, char32_t* code) {
    const unsigned char b = p[0];
    int length;
    char32_t c, minimum;
    if (b < 0x80) {
        *code = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        length = 2, c = b & 0x1F, minimum = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3, c = b & 0x0F, minimum = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4, c = b & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (left < length) return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        c = c << 6 | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are no valid UTF-8.
    if (c < minimum || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0;
    *code = c;
    return length;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xC0 | c >> 6);
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += (char)(0xE0 | c >> 12);
        out += (char)(0x80 | (c >> 6 & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    } else {
        out += (char)(0xF0 | c >> 18);
        out += (char)(0x80 | (c >> 12 & 0x3F));
        out += (char)(0x80 | (c >> 6 & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}

std::string encode_file_name(const QString& name) {
    std::string out;
    out.reserve((size_t)name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            append_utf8(out, QChar::surrogateToUcs4(u, name[i + 1].unicode()));
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out += (char)(u - 0xDC00);  // a byte that was no valid UTF-8
        } else if (QChar::isSurrogate(u)) {
            append_utf8(out, 0xFFFD);
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}
#endif

// ---- the test build's fault steps

int step_fault(const char* step, const QByteArray& name, qint64 offset) {
    const FileStepHook hook = file_step_hook();
    return hook ? hook(step, name.constData(), offset) : 0;
}

QByteArray base_name(const QString& path) { return path.mid(path.lastIndexOf('/') + 1).toUtf8(); }

// ---- the files an interrupt removes

#ifndef _WIN32
// The temporary files being written and the locks held, one slot each (an install writes two
// files at once and holds two locks). Each slot has two buffers taking turns, so that a handler
// running on another thread never reads a name being written.
constexpr int temporary_slots = 6;
char temporary_names[temporary_slots][2][4096];
int name_turn[temporary_slots];
std::atomic<bool> slot_taken[temporary_slots];
std::atomic<const char*> active_temporary[temporary_slots];

// Paths removed for the whole run: files, then the folders that held them.
constexpr int run_path_slots = 4;
char run_paths[run_path_slots][4096];
std::atomic<int> run_path_count{0};

// The slot now naming `temporary`, or -1 when none is free (the next run removes it then).
int set_active(const QString& temporary) {
    const std::string bytes = native_path(temporary).string();
    if (bytes.size() >= sizeof temporary_names[0][0]) return -1;
    for (int slot = 0; slot < temporary_slots; ++slot) {
        bool free_slot = false;
        if (!slot_taken[slot].compare_exchange_strong(free_slot, true)) continue;
        name_turn[slot] ^= 1;
        char* next = temporary_names[slot][name_turn[slot]];
        memcpy(next, bytes.c_str(), bytes.size() + 1);
        active_temporary[slot].store(next);
        return slot;
    }
    return -1;
}

void clear_active(int* slot) {
    if (*slot < 0) return;
    active_temporary[*slot].store(nullptr);
    slot_taken[*slot].store(false);
    *slot = -1;
}

extern "C" void on_interrupt(int signal_number) {
    for (std::atomic<const char*>& name : active_temporary)
        if (const char* path = name.load()) unlink(path);
    const int count = run_path_count.load();
    for (int i = 0; i < count && i < run_path_slots; ++i)
        if (unlink(run_paths[i]) != 0) rmdir(run_paths[i]);
    // The handler was reset to the default on entry: the signal raised again ends the process
    // as it would have without this handler, once the handler returns.
    raise(signal_number);
}
#else
int set_active(const QString&) { return -1; }
void clear_active(int* slot) { *slot = -1; }
#endif

// ---- system calls

#ifdef _WIN32
int win32_errno(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    default: return EIO;
    }
}
#endif

int remove_path(const QString& path) {
#ifdef _WIN32
    return _wunlink(native_path(path).c_str());
#else
    return unlink(native_path(path).c_str());
#endif
}

void close_fd(int fd) {
#ifdef _WIN32
    _close(fd);
#else
    close(fd);
#endif
}

// The file's size through its descriptor, or -1.
qint64 fd_size(int fd) {
#ifdef _WIN32
    struct _stat64 st;
    return _fstat64(fd, &st) == 0 ? (qint64)st.st_size : -1;
#else
    struct stat st;
    return fstat(fd, &st) == 0 ? (qint64)st.st_size : -1;
#endif
}

// A rename that finds no temporary file in a folder that is there: something removed the file
// while it was written.
int rename_error(const FileWrite* file, int error) {
    if (error != ENOENT) return error;
    std::error_code status_error;
    const std::filesystem::path folder = native_path(file->path.left(file->path.lastIndexOf('/')));
    const bool folder_there = std::filesystem::is_directory(std::filesystem::status(folder, status_error));
    const bool temporary_there =
        std::filesystem::exists(std::filesystem::symlink_status(native_path(file->temporary), status_error));
    return folder_there && !temporary_there ? temporary_vanished_error : error;
}

bool fail(FileWrite* file, int error) {
    file->error = error;
    abandon_write(file);
    return false;
}

}  // namespace

QString decode_file_name(const QByteArray& bytes) {
#ifdef _WIN32
    return QString::fromLocal8Bit(bytes);
#else
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        char32_t code;
        const int length = utf8_sequence(p + i, size - i, &code);
        if (length == 0) {
            out += QChar(char16_t(0xDC00 + p[i]));
            ++i;
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i += length;
    }
    return out;
#endif
}

QByteArray output_bytes(const QString& text) {
#ifdef _WIN32
    return text.toUtf8();
#else
    return QByteArray::fromStdString(encode_file_name(text));
#endif
}

QString shown_file_name(const QString& name) {
    QString out;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) out += QString::asprintf("\\x%02X", c.unicode());
        else out += c;
    }
    return out;
}

std::filesystem::path native_path(const QString& name) {
#ifdef _WIN32
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(encode_file_name(name));
#endif
}

int create_dirs(const QString& folder) {
#ifndef _WIN32
    // Refused whole: the system would make the folders of the first PATH_MAX bytes, then stop.
    if (native_path(folder).native().size() >= PATH_MAX) return ENAMETOOLONG;
#endif
    std::error_code error;
    std::filesystem::create_directories(native_path(folder), error);
    if (!error) return 0;
    // The system says "exists" for a link that leads nowhere, as for a folder in the way.
    if (!dangling_link_in(folder).isEmpty()) return dangling_link_error;
    return error.default_error_condition().value();
}

QString dangling_link_in(const QString& path) {
    std::error_code error;
    for (qsizetype end = path.indexOf('/', 1); ; end = path.indexOf('/', end + 1)) {
        const QString prefix = end < 0 ? path : path.left(end);
        const std::filesystem::path native = native_path(prefix);
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(native, error)) &&
            !std::filesystem::exists(std::filesystem::status(native, error)))
            return prefix;
        if (end < 0) return QString();
    }
}

QString error_reason(int error) {
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return pick_text("the disk is full", "o disco está cheio");
    case EROFS: return pick_text("the disk is read-only", "o disco é somente leitura");
    case EACCES:
    case EPERM: return pick_text("permission denied", "permissão negada");
    case EIO:
        return pick_text("an input/output error: the disk may be damaged",
                         "um erro de entrada/saída: o disco pode estar danificado");
    case EFBIG:
        return pick_text("the file is too large for this disk's file system",
                         "o arquivo é grande demais para o sistema de arquivos deste disco");
    case ENOENT: return pick_text("its folder is missing", "a pasta dele não existe");
    case ENAMETOOLONG:
        return pick_text("its path is longer than this system allows", "o caminho dele é mais longo do que este sistema permite");
    case ENOTDIR:
        return pick_text("a file stands where one of its folders should be",
                         "um arquivo está onde deveria estar uma das pastas dele");
    case dangling_link_error:
        return pick_text("one of its folders is a link that leads nowhere",
                         "uma das pastas dele é um link que não leva a lugar nenhum");
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY: return pick_text("a folder of that name is in the way", "uma pasta com esse nome está no caminho");
    default:
        return pick_text("system error %1 (%2)", "erro do sistema %1 (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(strerror(error)));
    }
}

QString open_error_reason(int error) {
    // For a file being read, a missing name is the file itself, not its folder.
    if (error == ENOENT) return pick_text("there is no file of that name", "não há arquivo com esse nome");
    return error_reason(error);
}

QString reason_sentence(const QString& reason) {
    if (reason.isEmpty()) return QString();
    return " " + reason.left(1).toUpper() + reason.mid(1) + ".";
}

QString cannot_write_text(const QString& path, const QString& reason) {
    return pick_text("Can't write %1: %2.", "Não foi possível gravar %1: %2.").arg(path, reason);
}

QString cannot_write_text(const QString& path, int error) {
    const QString temporary = path + temporary_suffix;
    if (error == temporary_vanished_error)
        return cannot_write_text(path, pick_text("%1, the unfinished copy it was being written to, was removed by "
                                                 "something else before it could be put in place",
                                                 "%1, a cópia inacabada em que ele era gravado, foi removida por "
                                                 "outro programa antes de ser posta no lugar")
                                           .arg(temporary));
    if (error == temporary_is_folder_error)
        return cannot_write_text(path, pick_text("a folder %1 is in the way of its unfinished copy",
                                                 "uma pasta %1 está no caminho da cópia inacabada dele")
                                           .arg(temporary));
    const QString link = error == dangling_link_error ? dangling_link_in(path) : QString();
    if (link.isEmpty()) return cannot_write_text(path, error_reason(error));
    std::error_code read_error;
    const QString target = decode_file_name(
        QByteArray::fromStdString(std::filesystem::read_symlink(native_path(link), read_error).string()));
    return cannot_write_text(path, pick_text("%1 is a link to %2, which does not exist",
                                             "%1 é um link para %2, que não existe")
                                       .arg(link, target));
}

bool same_file(const QString& a, const QString& b) {
    std::error_code error;
    return std::filesystem::equivalent(native_path(a), native_path(b), error) && !error;
}

OpenOutcome open_for_reading(ReadFile* file, const QString& path) {
    file->fd = -1;
    file->name = base_name(path);
    file->offset = 0;
    file->error = step_fault("open", file->name, 0);
    if (file->error) return OpenOutcome::failed;
    const std::filesystem::path native = native_path(path);
#ifdef _WIN32
    struct _stat64 st;
    if (_wstat64(native.c_str(), &st) == 0 && (st.st_mode & _S_IFMT) != _S_IFREG) return OpenOutcome::not_regular;
    const int fd = _wopen(native.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        file->error = errno;
        return OpenOutcome::failed;
    }
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        _close(fd);
        return OpenOutcome::not_regular;
    }
#else
    // Looked at before it is opened: opening a pipe would wait for a writer, a device may act.
    struct stat st;
    if (stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return OpenOutcome::not_regular;
    // Non-blocking, and checked again through the descriptor, for a file swapped in between.
    const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file->error = errno;
        return OpenOutcome::failed;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return OpenOutcome::not_regular;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
    file->fd = fd;
    return OpenOutcome::opened;
}

qint64 read_some(ReadFile* file, char* data, qint64 size) {
    file->error = step_fault("read", file->name, file->offset);
    if (file->error) return -1;
    for (;;) {
#ifdef _WIN32
        const qint64 got = _read(file->fd, data, (unsigned)qMin<qint64>(size, 1 << 30));
#else
        const qint64 got = read(file->fd, data, (size_t)qMin<qint64>(size, 1 << 30));
#endif
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            file->error = errno;
            return -1;
        }
        file->offset += got;
        return got;
    }
}

void close_reading(ReadFile* file) {
    if (file->fd >= 0) close_fd(file->fd);
    file->fd = -1;
}

bool begin_write(FileWrite* file, const QString& path, bool executable) {
    file->path = path;
    file->temporary = path + temporary_suffix;
    file->fd = -1;
    file->written = 0;
    file->error = 0;
    file->renamed = false;
    const int folder_error = create_dirs(path.left(path.lastIndexOf('/')));
    file->slot = set_active(file->temporary);
    if (const int injected = step_fault("open", base_name(path), 0)) return fail(file, injected);
    const std::filesystem::path temporary = native_path(file->temporary);
    // A fresh file: a leftover of that name, or a link there, is never written through.
    remove_path(file->temporary);
#ifdef _WIN32
    (void)executable;
    file->fd = _wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                      _S_IREAD | _S_IWRITE);
#else
    file->fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
    if (file->fd < 0) {
        int error = errno;
        // The folder could not be made: its own reason says more (a read-only disk, say).
        if ((error == ENOENT || error == ENOTDIR) && folder_error) error = folder_error;
        // What stands there and could not be removed is a folder of the temporary name.
        std::error_code status_error;
        if (error == EEXIST && std::filesystem::is_directory(std::filesystem::symlink_status(temporary, status_error)))
            error = temporary_is_folder_error;
        return fail(file, error);
    }
#ifndef _WIN32
    // The new file keeps the old one's permissions.
    struct stat st;
    mode_t mode;
    if (stat(native_path(path).c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
    else if (fstat(file->fd, &st) == 0) mode = st.st_mode & 07777;
    else mode = 0644;
    if (executable) mode |= S_IXUSR;
    fchmod(file->fd, mode);
#endif
    return true;
}

bool write_bytes(FileWrite* file, const char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        if (const int injected = step_fault("write", base_name(file->path), file->written)) return fail(file, injected);
        const qint64 part = qMin<qint64>(size - done, 1 << 30);
#ifdef _WIN32
        const qint64 put = _write(file->fd, data + done, (unsigned)part);
#else
        const qint64 put = write(file->fd, data + done, (size_t)part);
#endif
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return fail(file, put < 0 ? errno : EIO);
        done += put;
        file->written += put;
    }
    return true;
}

bool complete_write(FileWrite* file) {
    const QByteArray name = base_name(file->path);
    if (const int injected = step_fault("sync", name, file->written)) return fail(file, injected);
#ifdef _WIN32
    if (_commit(file->fd) != 0) return fail(file, errno);
#else
    if (fsync(file->fd) != 0) return fail(file, errno);
#endif
    // What the disk now holds under the temporary name is what was written.
    if (fd_size(file->fd) != file->written) return fail(file, EIO);
    const int fd = file->fd;
    file->fd = -1;
#ifdef _WIN32
    if (_close(fd) != 0) return fail(file, errno);
#else
    // Some network file systems report a failed write only here.
    if (close(fd) != 0) return fail(file, errno);
#endif
    return true;
}

bool commit_write(FileWrite* file) {
    const QByteArray name = base_name(file->path);
    if (const int injected = step_fault("rename", name, file->written)) return fail(file, injected);
#ifdef _WIN32
    if (!MoveFileExW(native_path(file->temporary).c_str(), native_path(file->path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(file, rename_error(file, win32_errno(GetLastError())));
    file->renamed = true;
    clear_active(&file->slot);
    step_fault("renamed", name, file->written);
#else
    if (rename(native_path(file->temporary).c_str(), native_path(file->path).c_str()) != 0)
        return fail(file, rename_error(file, errno));
    file->renamed = true;
    clear_active(&file->slot);
    step_fault("renamed", name, file->written);
    // The rename itself reaches the disk with the folder: until it has, a crash may bring the
    // old file back, so a folder that cannot be synced is a failed write. A file system that
    // cannot sync a folder at all says so with EINVAL and is taken at its word.
    const int folder = open(native_path(file->path.left(file->path.lastIndexOf('/'))).c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        int synced = fsync(folder) == 0 ? 0 : errno;
        if (const int injected = step_fault("sync-folder", name, file->written)) synced = injected;
        close(folder);
        if (synced && synced != EINVAL && synced != ENOTSUP) return fail(file, synced);
    }
#endif
    return true;
}

bool finish_write(FileWrite* file) { return complete_write(file) && commit_write(file); }

void abandon_write(FileWrite* file) {
    if (file->fd >= 0) close_fd(file->fd);
    file->fd = -1;
    if (!file->temporary.isEmpty() && !file->renamed) remove_path(file->temporary);
    clear_active(&file->slot);
}

QString write_whole_file(const QString& path, const QByteArray& bytes, bool executable) {
    FileWrite file;
    if (begin_write(&file, path, executable) && write_bytes(&file, bytes.constData(), bytes.size()) &&
        finish_write(&file))
        return QString();
    return cannot_write_text(path, file.error);
}

bool remove_leftover(const QString& path, const QString& keep) {
    const QString temporary = path + temporary_suffix;
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(native_path(temporary), error))) return false;
    if (!keep.isEmpty() && same_file(temporary, keep)) return false;
    return remove_path(temporary) == 0;
}

void remove_on_interrupt(const QString& path) {
#ifndef _WIN32
    // One registration at a time (the program's start-up); the handler reads only the slots
    // already counted.
    const int slot = run_path_count.load();
    const std::string bytes = native_path(path).string();
    if (slot >= run_path_slots || bytes.size() >= sizeof run_paths[0]) return;
    memcpy(run_paths[slot], bytes.c_str(), bytes.size() + 1);
    run_path_count.store(slot + 1);
#else
    (void)path;
#endif
}

void remove_temporary_on_interrupt() {
#ifndef _WIN32
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_interrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal ends the program as a kill does.
    sigaction(SIGHUP, &action, nullptr);
#endif
}

LockOutcome lock_folder(FolderLock* lock, const QString& folder) {
    lock->path = folder + "/" + QString::fromLatin1(lock_file_name);
    lock->fd = -1;
    lock->handle = nullptr;
    lock->slot = -1;
    create_dirs(folder);
    const std::filesystem::path native = native_path(lock->path);
#ifdef _WIN32
    // Opened for nobody else and removed with its last handle, so that a killed install leaves
    // nothing that holds the folder.
    HANDLE handle = CreateFileW(native.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION ? LockOutcome::busy : LockOutcome::unavailable;
    lock->handle = handle;
    return LockOutcome::held;
#else
    for (;;) {
        const int fd = open(native.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return LockOutcome::unavailable;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(fd);
            return error == EWOULDBLOCK ? LockOutcome::busy : LockOutcome::unavailable;
        }
        // The holder removes the file before it lets go: a lock taken on a file that is no
        // longer under that name holds nothing, and the name is tried again.
        struct stat held, named;
        if (fstat(fd, &held) == 0 && stat(native.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            lock->fd = fd;
            lock->slot = set_active(lock->path);
            return LockOutcome::held;
        }
        close(fd);
    }
#endif
}

void unlock_folder(FolderLock* lock) {
#ifdef _WIN32
    if (lock->handle) CloseHandle(lock->handle);
    lock->handle = nullptr;
#else
    if (lock->fd < 0) return;
    // Removed while still held, so that nobody takes a lock on it in between and then finds it
    // gone; no longer the interrupt's to remove first, since the name may then be another's.
    clear_active(&lock->slot);
    remove_path(lock->path);
    close(lock->fd);
    lock->fd = -1;
#endif
}

}  // namespace setup
