#include "platform/platform.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
#include <immintrin.h>
#include <xmmintrin.h>
#endif

#ifdef _WIN32
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <malloc.h>
#include <process.h>
#include <signal.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define KV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_ASAN 1
#endif
#endif
#if defined(KV_ASAN) && !defined(_WIN32)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform {

static void to_forward_slashes(char* s) {
    for (; *s; ++s)
        if (*s == '\\') *s = '/';
}

int executable_path(char* buffer, size_t size) {
    if (size == 0) return -1;
#ifdef _WIN32
    DWORD n = GetModuleFileNameA(nullptr, buffer, (DWORD)size);
    if (n == 0 || n >= size) return -1;
    buffer[n] = 0;
#else
    ssize_t n = readlink("/proc/self/exe", buffer, size - 1);
    if (n <= 0 || (size_t)n >= size - 1) return -1;
    buffer[n] = 0;
#endif
    to_forward_slashes(buffer);
    return 0;
}

int application_data_folder(char* buffer, size_t size) {
    if (size == 0) return -1;
    buffer[0] = 0;
#ifdef _WIN32
    const char* appdata = getenv("APPDATA");
    if (!appdata || !*appdata) return -1;
    if (strlen(appdata) >= size) return -2;
    memcpy(buffer, appdata, strlen(appdata) + 1);
#else
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        if (strlen(xdg) >= size) return -2;
        memcpy(buffer, xdg, strlen(xdg) + 1);
    } else {
        const char* home = getenv("HOME");
        if (!home || !*home) return -1;
        int n = snprintf(buffer, size, "%s/.local/share", home);
        if (n < 0 || (size_t)n >= size) {
            buffer[0] = 0;
            return -2;
        }
        // ~/.local may not exist yet on a fresh account.
        buffer[n - 6] = 0;
        make_folder(buffer);
        buffer[n - 6] = '/';
    }
#endif
    to_forward_slashes(buffer);
    return 0;
}

int make_folder(const char* path) {
#ifdef _WIN32
    if (_mkdir(path) == 0 || errno == EEXIST) return 0;
#else
    if (mkdir(path, 0755) == 0 || errno == EEXIST) return 0;
#endif
    return -1;
}

int file_readable(const char* path) {
#ifdef _WIN32
    return _access(path, 4) == 0 ? 1 : 0;
#else
    return access(path, R_OK) == 0 ? 1 : 0;
#endif
}

#ifndef _WIN32
// A file opened with O_NONBLOCK is kept only when it is a regular one, then made blocking again;
// anything else is closed and -1 comes back.
static int keep_if_regular(int fd, bool* not_regular) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (not_regular) *not_regular = true;
        close(fd);
        return -1;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}
#endif

FILE* open_regular_file(const char* path, bool* not_regular) {
    if (not_regular) *not_regular = false;
#ifdef _WIN32
    FILE* f = fopen(path, "rb");
    if (f && GetFileType((HANDLE)_get_osfhandle(_fileno(f))) != FILE_TYPE_DISK) {
        fclose(f);
        if (not_regular) *not_regular = true;
        return nullptr;
    }
    return f;
#else
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || (fd = keep_if_regular(fd, not_regular)) < 0) return nullptr;
    FILE* f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
#endif
}

int may_replace(const char* path, int* mode, char* why, size_t why_size) {
    if (why_size) why[0] = 0;
    *mode = -1;
#ifdef _WIN32
    DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return -2;
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            snprintf(why, why_size, "the file is read-only");
            return -1;
        }
    }
#else
    // A link or nothing is replaced; a regular file only when it may be written, so that a file
    // made read-only keeps what it holds, as it did when it was opened for writing. A file that
    // nobody may write is read-only for root too, whose override would write it, as the read-only
    // attribute is for an administrator on Windows: the user made it so to keep it.
    struct stat st;
    if (lstat(path, &st) != 0 || S_ISLNK(st.st_mode)) return 0;
    if (!S_ISREG(st.st_mode)) return -2;
    if (faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0) {
        snprintf(why, why_size, "%s", strerror(errno));
        return -1;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        snprintf(why, why_size, "the file is read-only");
        return -1;
    }
    *mode = (int)(st.st_mode & 07777);
#endif
    return 0;
}

static std::atomic<WriteFaultHook> write_fault_hook;

void set_write_fault_hook(WriteFaultHook hook) { write_fault_hook.store(hook); }

// The error a test makes `step` fail with, or 0.
static int injected_fault(WriteStep step, const char* path) {
    WriteFaultHook hook = write_fault_hook.load();
    return hook ? hook(step, path) : 0;
}

int write_replacement(FILE* file, const void* data, size_t size, const char* path) {
    if (int fault = injected_fault(WriteStep::write, path)) return fault;
    errno = 0;
    if (fwrite(data, 1, size, file) == size) return 0;
    return errno ? errno : EIO;
}

// Names a writer tries for the new file of one replacement before it gives up.
static constexpr int REPLACEMENT_NAMES = 16;

// A writer's mark on its new file: a lock on it, held through a handle of its own, so that it
// outlasts the file's close and lasts until the rename is done. The host drops a lock with its
// process however that ends, so a new file whose lock can be taken has no writer left. -1 when
// the lock is held already (by a remover that found the file in the moment after it was made).
#ifdef _WIN32
static intptr_t take_mark(const char* path) {
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    OVERLAPPED whole{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
        CloseHandle(h);
        return -1;
    }
    return (intptr_t)h;
}
#else
// On a file system that has no locks the file goes unmarked, and a remover, which cannot lock it
// either, leaves it.
static intptr_t take_mark(int fd, const char* path) {
    int mark = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (mark < 0) mark = fd;  // no handle to spare: the mark lasts until the file is closed
    bool taken = flock(mark, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    // A remover may have taken the file away before the lock was had: the name must still be this file's.
    struct stat held, named;
    if (!taken || fstat(mark, &held) != 0 || lstat(path, &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino) {
        if (mark != fd) close(mark);
        return -1;
    }
    return mark;
}
#endif

int begin_replacement(Replacement* r, const char* stem, const char* tail, int mode, bool text, char* why,
                      size_t why_size) {
    r->file = nullptr;
    r->mark = -1;
    r->temporary[0] = 0;
    snprintf(why, why_size, "every name for its new file is taken");
    for (int count = 0; count < REPLACEMENT_NAMES; ++count) {
        int n = snprintf(r->temporary, sizeof r->temporary, "%s%d-%d%s", stem, process_id(), count, tail);
        if (n < 0 || (size_t)n >= sizeof r->temporary) {
            snprintf(why, why_size, "the path of its new file would be longer than %zu characters",
                     sizeof r->temporary - 1);
            break;
        }
#ifdef _WIN32
        (void)mode;
        int fd = _open(r->temporary, _O_WRONLY | _O_CREAT | _O_EXCL | (text ? _O_TEXT : _O_BINARY) | _O_NOINHERIT,
                       _S_IREAD | _S_IWRITE);
#else
        int fd = open(r->temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode >= 0 ? mode : 0666);
#endif
        if (fd < 0) {
            if (errno == EEXIST) continue;  // a leftover, a link, another writer's: never touched
            snprintf(why, why_size, "%s", strerror(errno));
            break;
        }
#ifdef _WIN32
        r->mark = take_mark(r->temporary);
        if (r->mark < 0) {
            _close(fd);
            remove(r->temporary);
            continue;
        }
        r->file = _fdopen(fd, text ? "w" : "wb");
        int error = errno;
        if (!r->file) _close(fd);
#else
        // The new file keeps the old one's permissions, whatever the process's mask.
        if (mode >= 0) fchmod(fd, (mode_t)mode);
        r->mark = take_mark(fd, r->temporary);
        if (r->mark < 0) {
            close(fd);  // the remover that holds it takes it away
            continue;
        }
        r->file = fdopen(fd, text ? "w" : "wb");
        int error = errno;
        if (!r->file) close(fd);
        if (r->mark == fd) r->mark = -1;  // held through the file itself
#endif
        if (r->file) return 0;
        snprintf(why, why_size, "%s", strerror(error));
        remove(r->temporary);
        unlock_file(r->mark);
        r->mark = -1;
        break;
    }
    return -1;
}

int sync_folder_of(const char* path) {
#ifdef _WIN32
    (void)path;  // the host writes a folder's entries through
    return 0;
#else
    char folder[PATH_CAPACITY];
    const char* slash = strrchr(path, '/');
    if (!slash) snprintf(folder, sizeof folder, ".");
    else snprintf(folder, sizeof folder, "%.*s", slash == path ? 1 : (int)(slash - path), path);
    int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP ? 0 : errno;
    close(fd);
    return error;
#endif
}

int finish_replacement(Replacement* r, const char* path, bool written, char* why, size_t why_size) {
    FILE* file = r->file;
    int error = 0;
    if (written) {
        if (!(error = injected_fault(WriteStep::flush, path)) && fflush(file) != 0) error = errno;
    }
    if (written && !error) {
        if (!(error = injected_fault(WriteStep::sync, path))) {
#ifdef _WIN32
            if (_commit(_fileno(file)) != 0) error = errno;
#else
            if (fsync(fileno(file)) != 0) error = errno;
#endif
        }
    }
    // Closed in any case; only the first failure is told.
    int closed = fclose(file) == 0 ? 0 : errno;
    r->file = nullptr;
    if (written && !error) error = closed ? closed : injected_fault(WriteStep::close, path);
    bool renamed = false;
    if (written && !error) {
        error = injected_fault(WriteStep::rename, path);
#ifdef _WIN32
        if (!error && !MoveFileExA(r->temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            snprintf(why, why_size, "Windows error %lu", (unsigned long)GetLastError());
            written = false;
        }
#else
        if (!error && rename(r->temporary, path) != 0) error = errno;
#endif
        renamed = written && !error;
    }
    if (renamed && !(error = injected_fault(WriteStep::sync_folder, path))) error = sync_folder_of(path);
    if (error) {
        snprintf(why, why_size, "%s", strerror(error));
        written = false;
    }
    // Taken away before the mark goes, so that no remover ever finds it unmarked.
    if (!renamed) remove(r->temporary);
    unlock_file(r->mark);
    r->mark = -1;
    return written ? 0 : -1;
}

int replace_file(const char* path, const void* data, size_t size, char* why, size_t why_size) {
    if (why_size) why[0] = 0;
    int mode = -1;
    int replaceable = may_replace(path, &mode, why, why_size);
    if (replaceable != 0) return replaceable;
    char stem[PATH_CAPACITY];
    int length = snprintf(stem, sizeof stem, "%s.", path);
    if (length < 0 || (size_t)length >= sizeof stem) {
        snprintf(why, why_size, "its path is too long");
        return -1;
    }
    Replacement r;
    if (begin_replacement(&r, stem, ".new", mode, true, why, why_size) != 0) return -1;
    int error = write_replacement(r.file, data, size, path);
    if (error) snprintf(why, why_size, "%s", strerror(error));
    return finish_replacement(&r, path, error == 0, why, why_size);
}

bool is_replace_file_temporary(const char* name, const char* file) {
    size_t n = strlen(name), f = strlen(file);
    if (f == 0 || n < 4 || strcmp(name + n - 4, ".new") != 0) return false;
    size_t at = n - 4;
    auto digits = [&](size_t* i) {
        size_t end = *i;
        while (*i > 0 && name[*i - 1] >= '0' && name[*i - 1] <= '9') --*i;
        return *i < end;
    };
    if (!digits(&at) || at == 0 || name[--at] != '-') return false;
    if (!digits(&at) || at == 0 || name[--at] != '.') return false;
    return at == f && memcmp(name, file, f) == 0;  // the file's own name before it
}

// Takes the regular file at `path` away unless a live writer's mark is on it: true when it went.
static bool remove_unmarked(const char* path) {
#ifdef _WIN32
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED whole{};
    bool unmarked = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole);
    if (unmarked) UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(h);
    // A writer's file that is still open (one not marked yet) may not be deleted.
    return unmarked && DeleteFileA(path);
#else
    int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) fd = open(path, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // Taken away while the lock is held, and only while the name is still the file locked.
    struct stat held, named;
    bool gone = flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && lstat(path, &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino && unlink(path) == 0;
    close(fd);
    return gone;
#endif
}

int remove_stale_temporaries(const char* folder, bool nested, bool (*is_temporary)(const char* name)) {
    namespace fs = std::filesystem;
    int removed = 0;
    auto consider = [&](const fs::directory_entry& entry) {
        if (!is_temporary(entry.path().filename().string().c_str())) return;
        std::error_code status_error, remove_error;
        fs::file_status st = entry.symlink_status(status_error);
        // A folder of such a name is no writer's.
        if (status_error || fs::is_directory(st)) return;
        // What no writer makes (a link, a FIFO) is never opened, only taken away.
        bool gone = fs::is_regular_file(st) ? remove_unmarked(entry.path().string().c_str())
                                            : fs::remove(entry.path(), remove_error);
        if (gone) ++removed;
    };
    std::error_code ec;
    if (nested) {
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) consider(*it);
    } else {
        fs::directory_iterator it(folder, ec), end;
        for (; !ec && it != end; it.increment(ec)) consider(*it);
    }
    return removed;
}

FILE* create_new_file(const char* path, int mode) {
#ifdef _WIN32
    (void)mode;
    int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    FILE* f = _fdopen(fd, "wb");
    if (!f) _close(fd);
#else
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode >= 0 ? mode : 0666);
    if (fd < 0) return nullptr;
    if (mode >= 0) fchmod(fd, (mode_t)mode);
    FILE* f = fdopen(fd, "wb");
    if (!f) close(fd);
#endif
    return f;
}

int64_t file_size(FILE* file) {
#ifdef _WIN32
    struct _stat64 st;
    return _fstat64(_fileno(file), &st) == 0 ? (int64_t)st.st_size : -1;
#else
    struct stat st;
    return fstat(fileno(file), &st) == 0 ? (int64_t)st.st_size : -1;
#endif
}

LockResult lock_file(const char* path, intptr_t* handle, char* why, size_t why_size) {
    *handle = -1;
    if (why_size) why[0] = 0;
#ifdef _WIN32
    // Opened without sharing: a second open anywhere fails until this handle is closed.
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return LockResult::held_elsewhere;
        snprintf(why, why_size, "Windows error %lu", (unsigned long)error);
        return LockResult::failed;
    }
    *handle = (intptr_t)h;
    return LockResult::taken;
#else
    // Never through a link, never waiting on a FIFO; a folder that may not be written still
    // locks through a lock file that is there.
    int fd = open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // When that fails too (most often as no lock file is there), the folder's own reason is
        // the one to tell.
        int refused = errno;
        fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) errno = refused;
    }
    if (fd < 0) {
        snprintf(why, why_size, "%s", strerror(errno));
        return LockResult::failed;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        snprintf(why, why_size, "not a regular file");
        return LockResult::failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return LockResult::held_elsewhere;
        snprintf(why, why_size, "%s", strerror(error));
        return LockResult::failed;
    }
    *handle = fd;
    return LockResult::taken;
#endif
}

void unlock_file(intptr_t handle) {
    if (handle < 0) return;
#ifdef _WIN32
    CloseHandle((HANDLE)handle);
#else
    close((int)handle);
#endif
}

int process_id() {
#ifdef _WIN32
    return _getpid();
#else
    return (int)getpid();
#endif
}

void kill_process() {
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), 1);
#else
    raise(SIGKILL);
#endif
    abort();  // never reached
}

int64_t monotonic_ns() {
#ifdef _WIN32
    static LARGE_INTEGER freq = [] { LARGE_INTEGER f; QueryPerformanceFrequency(&f); return f; }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (int64_t)((double)now.QuadPart * 1e9 / (double)freq.QuadPart);
#else
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
#endif
}

void yield_thread() {
#ifdef _WIN32
    SwitchToThread();
#else
    sched_yield();
#endif
}

void sleep_ns(int64_t ns) {
    if (ns <= 0) return;
#ifdef _WIN32
    Sleep((DWORD)((ns + 999999) / 1000000));
#else
    timespec ts{(time_t)(ns / 1000000000), (long)(ns % 1000000000)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
#endif
}

void sleep_until_ns(int64_t deadline_ns) {
#ifdef _WIN32
    // A high-resolution waitable timer, or an ordinary one when the system has none.
    static HANDLE timer = [] {
        HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, 0x00000002 /* HIGH_RESOLUTION */, TIMER_ALL_ACCESS);
        if (!t) t = CreateWaitableTimerW(nullptr, TRUE, nullptr);
        return t;
    }();
    for (;;) {
        int64_t remaining = deadline_ns - monotonic_ns();
        if (remaining <= 0) return;
        if (remaining > 1500000 && timer) {
            LARGE_INTEGER due;
            due.QuadPart = -(remaining - 1000000) / 100;
            SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
            WaitForSingleObject(timer, INFINITE);
        } else {
            SwitchToThread();
        }
    }
#else
    // The kernel's absolute monotonic sleep lands within tens of microseconds; the last
    // stretch yields so the tick does not wait for a late timer wake-up.
    for (;;) {
        int64_t remaining = deadline_ns - monotonic_ns();
        if (remaining <= 0) return;
        if (remaining > 1500000) {
            int64_t wake = deadline_ns - 1000000;
            timespec ts{(time_t)(wake / 1000000000), (long)(wake % 1000000000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
        } else if (remaining > 200000) {
            timespec ts{(time_t)(deadline_ns / 1000000000), (long)(deadline_ns % 1000000000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
        } else {
            sched_yield();
        }
    }
#endif
}

double process_cpu_seconds() {
#ifdef _WIN32
    FILETIME create, exit, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &create, &exit, &kernel, &user)) return 0;
    auto v = [](FILETIME f) { return ((uint64_t)f.dwHighDateTime << 32 | f.dwLowDateTime) * 1e-7; };
    return v(kernel) + v(user);
#else
    rusage ru;
    if (getrusage(RUSAGE_SELF, &ru) != 0) return 0;
    return (double)ru.ru_utime.tv_sec + ru.ru_utime.tv_usec * 1e-6 + (double)ru.ru_stime.tv_sec +
           ru.ru_stime.tv_usec * 1e-6;
#endif
}

void name_current_thread(const char* name) {
    char short_name[16];
    snprintf(short_name, sizeof short_name, "%s", name);
#ifdef _WIN32
    wchar_t wide[16];
    for (int i = 0; i < 16; ++i) wide[i] = (wchar_t)(unsigned char)short_name[i];
    SetThreadDescription(GetCurrentThread(), wide);
#elif defined(__APPLE__)
    pthread_setname_np(short_name);
#else
    pthread_setname_np(pthread_self(), short_name);
#endif
}

namespace {
struct ThreadStart {
    void (*body)(void*);
    void* argument;
    char name[16];
};

#ifdef _WIN32
unsigned __stdcall thread_trampoline(void* p) {
#else
void* thread_trampoline(void* p) {
#endif
    ThreadStart start = *(ThreadStart*)p;
    delete (ThreadStart*)p;
    if (start.name[0]) name_current_thread(start.name);
    start.body(start.argument);
    return 0;
}
}  // namespace

int start_thread(void (*body)(void*), void* argument, size_t stack_size, const char* name) {
    auto* start = new (std::nothrow) ThreadStart{body, argument, {}};
    if (!start) return -1;
    snprintf(start->name, sizeof start->name, "%s", name ? name : "");
#ifdef _WIN32
    uintptr_t h = _beginthreadex(nullptr, (unsigned)stack_size, thread_trampoline, start,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!h) {
        delete start;
        return -1;
    }
    CloseHandle((HANDLE)h);
    return 0;
#else
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    if (stack_size) pthread_attr_setstacksize(&attr, stack_size);
    pthread_t t;
    int r = pthread_create(&t, &attr, thread_trampoline, start);
    pthread_attr_destroy(&attr);
    if (r != 0) {
        delete start;
        return -1;
    }
    return 0;
#endif
}

// ---- Own stacks ------------------------------------------------------------------------------
// A fibre on the calling thread: the body runs on a stack of its own, and a leave switches back
// to the caller and gives that stack back, so the frames left on it are never resumed: they end
// with their storage, as a thread's would, with no jump across them.
namespace {
struct OwnStack {
    void (*body)(void*);
    void* argument;
#ifdef _WIN32
    void* caller;
    void* fibre;
#else
    ucontext_t caller;
    ucontext_t callee;
#endif
    OwnStack* outer;
#if defined(KV_ASAN) && !defined(_WIN32)
    // AddressSanitizer is told of every switch, so that it checks each stack against its own
    // bounds: the caller's stack, and the caller's own stack of fake frames kept meanwhile.
    const void* caller_bottom;
    size_t caller_size;
    void* caller_fake_stack;
#endif
};
thread_local OwnStack* t_own_stack;
int g_own_stacks;

#ifdef _WIN32
void WINAPI own_stack_start(void* p) {
    OwnStack* s = (OwnStack*)p;
    s->body(s->argument);
    SwitchToFiber(s->caller);  // a fibre's routine must not return
}
#else
// Before a switch back to the caller: the own stack ends there, so its fake frames go with it.
void own_stack_leaving(OwnStack* s) {
#if defined(KV_ASAN)
    __sanitizer_start_switch_fiber(nullptr, s->caller_bottom, s->caller_size);
#else
    (void)s;
#endif
}
void own_stack_start() {
    OwnStack* s = t_own_stack;
#if defined(KV_ASAN)
    __sanitizer_finish_switch_fiber(nullptr, &s->caller_bottom, &s->caller_size);
#endif
    s->body(s->argument);
    own_stack_leaving(s);  // returning resumes the caller through uc_link
}
#endif
}  // namespace

int run_on_own_stack(void (*body)(void*), void* argument, size_t stack_size) {
    OwnStack s{};
    s.body = body;
    s.argument = argument;
    s.outer = t_own_stack;
#ifdef _WIN32
    bool converted = false;
    if (!IsThreadAFiber()) {
        if (!ConvertThreadToFiber(nullptr)) return -1;
        converted = true;
    }
    s.caller = GetCurrentFiber();
    s.fibre = CreateFiberEx(0, stack_size, FIBER_FLAG_FLOAT_SWITCH, own_stack_start, &s);
    if (!s.fibre) {
        if (converted) ConvertFiberToThread();
        return -1;
    }
    __atomic_add_fetch(&g_own_stacks, 1, __ATOMIC_RELAXED);
    t_own_stack = &s;
    SwitchToFiber(s.fibre);
    t_own_stack = s.outer;
    DeleteFiber(s.fibre);
    if (converted) ConvertFiberToThread();
#else
    size_t page = (size_t)sysconf(_SC_PAGESIZE);
    size_t size = (stack_size + page - 1) / page * page;
    // One page below the stack stays inaccessible, so an overflow faults instead of writing on.
    void* block = mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                       -1, 0);
    if (block == MAP_FAILED) return -1;
    mprotect(block, page, PROT_NONE);
    if (getcontext(&s.callee) != 0) {
        munmap(block, size + page);
        return -1;
    }
    s.callee.uc_stack.ss_sp = (char*)block + page;
    s.callee.uc_stack.ss_size = size;
    s.callee.uc_link = &s.caller;
    makecontext(&s.callee, own_stack_start, 0);
    __atomic_add_fetch(&g_own_stacks, 1, __ATOMIC_RELAXED);
    t_own_stack = &s;
#if defined(KV_ASAN)
    __sanitizer_start_switch_fiber(&s.caller_fake_stack, s.callee.uc_stack.ss_sp, size);
#endif
    swapcontext(&s.caller, &s.callee);
#if defined(KV_ASAN)
    __sanitizer_finish_switch_fiber(s.caller_fake_stack, nullptr, nullptr);
    // A frame abandoned on the stack leaves its poisoned guard bytes behind; the next mapping
    // at these addresses starts clean.
    ASAN_UNPOISON_MEMORY_REGION(block, size + page);
#endif
    t_own_stack = s.outer;
    munmap(block, size + page);
#endif
    __atomic_sub_fetch(&g_own_stacks, 1, __ATOMIC_RELAXED);
    return 0;
}

void leave_own_stack() {
    OwnStack* s = t_own_stack;
    if (!s) abort();
#ifdef _WIN32
    SwitchToFiber(s->caller);
#else
    own_stack_leaving(s);
    setcontext(&s->caller);
#endif
    abort();  // neither returns
}

int own_stacks_in_use() { return __atomic_load_n(&g_own_stacks, __ATOMIC_RELAXED); }

// ---- The end of a run ----------------------------------------------------------------------

namespace {
std::atomic<int> g_end_signal{0};
int64_t g_end_grace_ns;
std::atomic<bool> g_end_watched;  // the watch runs
// The first ask to end the run, which the watch bounds: its status and what asked it (a
// signal's ask names its signal).
std::atomic<bool> g_end_armed;
std::atomic<int> g_end_status;
std::atomic<const char*> g_end_what;
#ifdef _WIN32
HANDLE g_end_asked;
#else
sem_t g_end_asked;
#endif

// The first ask only: a later one, or a signal after it, keeps the deadline running. Safe in a
// signal handler.
void arm_the_watch(int status, const char* what) {
    if (g_end_armed.exchange(true)) return;
    g_end_status.store(status);
    g_end_what.store(what);
    if (!g_end_watched.load()) return;
#ifdef _WIN32
    ReleaseSemaphore(g_end_asked, 1, nullptr);
#else
    sem_post(&g_end_asked);
#endif
}

void on_end_signal(int signal) {
    int none = 0;
    g_end_signal.compare_exchange_strong(none, signal, std::memory_order_relaxed);
    arm_the_watch(128 + signal, nullptr);
}

// Waits for the first ask, then for the run to end in order; one that does not (a thread that the
// end waits for is stuck, a handler that blocks) ends here.
void watch_the_end(void*) {
#ifdef _WIN32
    WaitForSingleObject(g_end_asked, INFINITE);
#else
    while (sem_wait(&g_end_asked) != 0) {
    }
#endif
    sleep_ns(g_end_grace_ns);
    const int status = g_end_status.load();
    const char* what = g_end_what.load();
    char line[240];
    int n = snprintf(line, sizeof line, "the run did not end within %.1f s of %s: it ends now\n", (double)g_end_grace_ns / 1e9,
                     what ? what : signal_name(status - 128));
    // Not through the streams: the stuck thread may hold one.
    if (n > 0) {
        if ((size_t)n >= sizeof line) n = (int)sizeof line - 1;
#ifdef _WIN32
        (void)!_write(2, line, (unsigned)n);
#else
        (void)!write(2, line, (size_t)n);
#endif
    }
    _exit(status);
}
}  // namespace

void bound_the_end(int status, const char* what) { arm_the_watch(status, what); }

void end_process(int status, const char* what) {
    arm_the_watch(status, what);
    fflush(nullptr);
    std::quick_exit(status);
}

#ifdef __GLIBC__
// glibc runs the exit handlers while exit holds no lock of its own, and a quick exit from one of
// them runs the quick-exit handlers and ends the process there.
static void exit_guard(int status, void*) { end_process(status, "an exit"); }
#endif

static std::atomic<bool> g_exit_guarded;

void guard_exit() {
#ifdef __GLIBC__
    if (on_exit(exit_guard, nullptr) == 0) g_exit_guarded.store(true);
#endif
}

void renew_exit_guard() {
    if (g_exit_guarded.load()) guard_exit();
}

void catch_end_signals(int64_t grace_ns) {
    static bool caught;
    if (caught) return;
    caught = true;
    g_end_grace_ns = grace_ns;
#ifdef _WIN32
    g_end_asked = CreateSemaphoreA(nullptr, 0, 1, nullptr);
    const bool watched = g_end_asked && start_thread(watch_the_end, nullptr, 256 * 1024, "end-watch") == 0;
    // The C runtime's handler is set back to the default before it runs: a second signal ends
    // the process.
    g_end_watched.store(watched);
    signal(SIGINT, on_end_signal);
    signal(SIGTERM, on_end_signal);
#else
    const bool watched = sem_init(&g_end_asked, 0, 0) == 0 && start_thread(watch_the_end, nullptr, 256 * 1024, "end-watch") == 0;
    g_end_watched.store(watched);
    struct sigaction action = {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
    if (!watched) fprintf(stderr, "no thread to watch the end of the run: a run stuck at its end stays\n");
}

int end_signal() { return g_end_signal.load(std::memory_order_relaxed); }

void ignore_broken_pipes() {
#ifndef _WIN32
    signal(SIGPIPE, SIG_IGN);
#endif
}

const char* signal_name(int signal) {
    if (signal == SIGINT) return "SIGINT";
    if (signal == SIGTERM) return "SIGTERM";
    thread_local char name[24];
    snprintf(name, sizeof name, "signal %d", signal);
    return name;
}

void* loaded_library_symbol(const char* library, const char* name) {
#ifdef _WIN32
    HMODULE module = GetModuleHandleA(library);
    return module ? (void*)GetProcAddress(module, name) : nullptr;
#else
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return nullptr;
    void* symbol = dlsym(handle, name);
    dlclose(handle);  // the reference this look-up took; whoever loaded it keeps it loaded
    return symbol;
#endif
}

void* aligned_alloc(size_t alignment, size_t size) {
#ifdef _WIN32
    return _aligned_malloc(size, alignment);
#else
    void* p = nullptr;
    if (posix_memalign(&p, alignment, size) != 0) return nullptr;
    return p;
#endif
}

void* alloc_zeroed_pages(size_t size) {
#ifdef _WIN32
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
#else
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    madvise(p, size, MADV_HUGEPAGE);  // advice only: small pages serve as well
#endif
    return p;
#endif
}

void aligned_free(void* block) {
#ifdef _WIN32
    _aligned_free(block);
#else
    free(block);
#endif
}

uint64_t read_tsc() {
#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
    return __rdtsc();
#else
    return (uint64_t)monotonic_ns();
#endif
}

void set_guest_float_mode() {
#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
    _mm_setcsr(_mm_getcsr() | 0x8040);  // FTZ (bit 15) and DAZ (bit 6)
#endif
}

}  // namespace platform
