// The thin layer between kvoran and the host operating system. Everything above it is
// portable C++20; Windows code sits behind _WIN32 in platform.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace platform {

// The longest host path kept, its terminator included: the most the host's own file calls take.
// A longer path is refused, never cut.
inline constexpr size_t PATH_CAPACITY = 4096;

// Full path of the running executable with '/' separators; 0, or -1 when it cannot be had.
int executable_path(char* buffer, size_t size);

// The user's application-data folder: APPDATA on Windows, XDG_DATA_HOME elsewhere when it is an
// absolute path (a relative one is ignored, as the XDG convention says), else ~/.local/share;
// with '/' separators. 0; -1 when none can be had; -2 when it is longer than the buffer holds
// (the buffer is then left empty).
int application_data_folder(char* buffer, size_t size);

// Creates one folder; an existing folder is no error. 0 or -1.
int make_folder(const char* path);

// 1 when the file exists and may be read.
int file_readable(const char* path);

// Opens a regular file for reading as bytes, never blocking (a FIFO or a device is refused at
// once, with *not_regular set when given); nullptr when it cannot be had.
FILE* open_regular_file(const char* path, bool* not_regular = nullptr);
// Replaces the file at `path` with `size` bytes written as text (the host's line ends), whole or
// not at all: they go to a new file beside it, named "<path>.<process id>-<count>.new" (see
// begin_replacement), which is synced and then renamed over the name, and the folder is synced.
// A kill or a full disk never leaves part of a file (the old one stays; what a killed writer left
// beside it is for remove_stale_temporaries), a reader sees the old file or the new, a link of
// that name is replaced and never followed, and of two writers each leaves a whole file, the
// later rename's. An entry of that name that is no regular file nor link (a folder, a FIFO) is
// left as it is, and so is a regular file that may not be written (may_replace). 0; -1 with the
// reason in `why`; -2 when the name is not a regular file.
int replace_file(const char* path, const void* data, size_t size, char* why, size_t why_size);
// Whether a new file built beside `path` may be renamed over it, as every writer that replaces a
// file decides it: 0 when nothing is there, or a link (replaced, never followed), or a regular file
// that may be written; -1 for a regular file that may not be written, or that has no write
// permission for anybody (also where root's override could write it), which keeps what it holds
// as it would if it were opened for writing, with the reason in `why`; -2 for an entry that is no
// regular file nor link (a folder, a FIFO). On 0, *mode holds the permissions the new file takes
// (the old file's), or -1 for the defaults.
int may_replace(const char* path, int* mode, char* why, size_t why_size);
// The new file of a replacement, while its writer builds it. Its name is `stem`, this process's
// id, '-', a count from 0 on, and a tail: the first of these names that no entry has, so that a
// leftover of an earlier run under the same id, or a link of that name, only moves the writer on
// to the next count and is never written through nor taken away. It bears its writer's mark from
// the moment it is made until finish_replacement ends it, so that remove_stale_temporaries never
// takes it away while its writer lives, in this process or in another.
struct Replacement {
    FILE* file = nullptr;
    intptr_t mark = -1;
    char temporary[PATH_CAPACITY];
};
// Makes the file, for writing as bytes, or as text (the host's line ends) when `text` is set, with
// the permissions `mode` (exactly, as may_replace gives them), or the defaults for -1. 0; -1 with
// the reason in `why` when every name of the kind is taken or the file cannot be made.
int begin_replacement(Replacement* r, const char* stem, const char* tail, int mode, bool text, char* why,
                      size_t why_size);
// The steps that end a file written to replace another: its bytes written, flushed, synced,
// closed and renamed over the old one, and the folder synced so that the rename outlives a power
// cut, each checked, as a full or failing disk may show at any of them.
enum class WriteStep { write, flush, sync, close, rename, sync_folder };
// Writes `size` bytes to `file`, a new file made to replace `path`: 0, or the errno it failed with.
int write_replacement(FILE* file, const void* data, size_t size, const char* path);
// Ends the replacement `r` of `path`: its file flushed, synced, closed and renamed over `path`,
// then the folder that holds them synced. `written` says whether the steps before went; when they
// did not, `why` holds their reason already. The file is closed and its mark taken away whatever
// happens. A failure up to the rename removes the new file, and `path` keeps what it held; a
// failure of the folder's sync leaves the new file in its place, but not known to be on the disk.
// Either way `why` says why. 0 or -1.
int finish_replacement(Replacement* r, const char* path, bool written, char* why, size_t why_size);
// A test's stand-in for a failing disk: it answers the errno that `step` of a replacement of
// `path` fails with, or 0 to let the step run. The program sets none.
using WriteFaultHook = int (*)(WriteStep step, const char* path);
void set_write_fault_hook(WriteFaultHook hook);

// Removes from `folder`, and from every folder below it when `nested` is set, what writers that
// ended mid-write left of their replacements: each entry whose name `is_temporary` accepts, a
// folder aside, unless it bears the mark of a writer that is still at work. Answers how many went.
int remove_stale_temporaries(const char* folder, bool nested, bool (*is_temporary)(const char* name));
// Whether `name` is that of a new file replace_file makes to replace the file named `file` in the
// same folder: that name, '.', a process id, '-', a count and ".new".
bool is_replace_file_temporary(const char* name, const char* file);

// Syncs the folder that holds `path`, so that an entry made, renamed or removed in it outlives a
// power cut: 0, or the errno. A file system that cannot sync a folder has nothing more to do.
int sync_folder_of(const char* path);

// The size of an open file in bytes, or -1.
int64_t file_size(FILE* file);
// Creates a file for writing as bytes where no entry of that name exists: a leftover file, or
// a link of that name (dangling or not), is never written through. nullptr when the name is
// taken or the file cannot be made. It has the permissions `mode` (exactly, as may_replace gives
// them for a file that takes another's place), or the defaults for -1.
FILE* create_new_file(const char* path, int mode = -1);

// An exclusive lock on a file (made when missing, never through a link), held until it is
// released or the process ends, whichever way it ends. Another process asking for the same file
// is told that it is held; a program the process starts does not inherit it.
enum class LockResult { taken, held_elsewhere, failed };
// On `failed` the reason is written into `why`.
LockResult lock_file(const char* path, intptr_t* handle, char* why, size_t why_size);
void unlock_file(intptr_t handle);

// The calling process's id.
int process_id();
// Ends the calling process at once, as a kill does: no handler, no exit code, nothing flushed
// or removed (a test's stand-in for a crash or a power cut).
[[noreturn]] void kill_process();

// Monotonic clock in nanoseconds.
int64_t monotonic_ns();

// Sleeps until an absolute monotonic deadline (nanoseconds), precisely: a host timer wakes
// about 1 ms early and the rest of the wait yields the processor.
void sleep_until_ns(int64_t deadline_ns);
void sleep_ns(int64_t ns);
void yield_thread();

// User plus kernel CPU time of the process in seconds (0 when the call fails).
double process_cpu_seconds();

// Names the calling host thread (at most 15 characters are kept).
void name_current_thread(const char* name);

// Starts a detached host thread with the given stack size; 0 or -1.
int start_thread(void (*body)(void*), void* argument, size_t stack_size, const char* name);

// Runs body(argument) on a stack of its own of stack_size bytes, on the calling thread, and
// returns when body returns or when code running on that stack calls leave_own_stack(): 0, or -1
// when the stack cannot be made. A leave abandons the frames on that stack as they are: none of
// them is resumed or unwound, and the stack is given back.
int run_on_own_stack(void (*body)(void*), void* argument, size_t stack_size);
// Leaves the calling thread's innermost run_on_own_stack; only code running on that stack calls it.
[[noreturn]] void leave_own_stack();
// Stacks of run_on_own_stack that exist now, over all threads.
int own_stacks_in_use();

// ---- The end of a run ----------------------------------------------------------------------
// A run's threads work until the process ends: an exit that ran the static destructors would
// destroy what they use while they use it (a condition variable with a waiter is never
// destroyed: the exit waits for ever).
//
// Ends the process at once with `status`: the standard streams and every other open stream
// flushed, the quick-exit handlers run (they complete what the run wrote), and no static
// destructor. It is bounded as bound_the_end says, `what` naming what ended the run.
[[noreturn]] void end_process(int status, const char* what);
// Starts the watch of the run's end, where catch_end_signals set it up: a process that still
// lives its grace after this ends then, with a line naming `what` ("the run did not end within
// 5.0 s of <what>: it ends now") and `status`, however the end is held up (a thread that holds a
// stream, a handler that blocks). Only the first ask counts, a signal's included: a later one
// leaves the deadline and the status as they are.
void bound_the_end(int status, const char* what);
// From now on an exit from anywhere (a library's, a handler's, main's return) ends the process as
// end_process does, with the exit's status. The guard runs ahead of what was registered to run
// at exit before it. On a host without glibc's on_exit it does nothing.
void guard_exit();
// Once guard_exit was called: places the guard again, ahead of what the libraries loaded since
// registered to run at exit; otherwise nothing.
void renew_exit_guard();
// SIGINT and SIGTERM (Ctrl-C, a kill, timeout's default) ask the run to end from now on, rather
// than end the process in the middle of what it does: end_signal() answers the first one asked
// (0 while none was), for the loops that end the run in order. The ask bounds the end as
// bound_the_end does, with the status 128 + the signal's number, `grace_ns` after it; a second
// signal of the same kind ends the process at once, as that signal does.
void catch_end_signals(int64_t grace_ns);
int end_signal();
// A write to a pipe or a socket whose reader has gone (an X server that ended) fails with EPIPE
// from now on, for its writer to answer, where SIGPIPE would end the process without a word.
void ignore_broken_pipes();
// "SIGINT", "SIGTERM", or "signal <n>".
const char* signal_name(int signal);

// A function or variable of a library that the process has loaded already (the host's name of
// the library: "libX11.so.6"), found without loading it nor making it a link dependency; nullptr
// when the library is not loaded or has no such name.
void* loaded_library_symbol(const char* library, const char* name);

void* aligned_alloc(size_t alignment, size_t size);
void aligned_free(void* block);
// A large zeroed block that is never given back, its pages made on first touch and huge where
// the system has them (a table read at scattered places misses the TLB less); nullptr when it
// cannot be had.
void* alloc_zeroed_pages(size_t size);

// The processor's time-stamp counter.
uint64_t read_tsc();

// Flush-to-zero and denormals-are-zero for the calling thread, as guest float code expects.
void set_guest_float_mode();

}  // namespace platform
