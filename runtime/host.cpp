/*
 * Works out the folders and file paths the program uses, reads and replaces whole files in them,
 * and wraps a few platform calls for time, threads and memory. data_file_path builds on
 * data_folder, and find_disc_file on both exe_folder and data_folder; data_folder and
 * data_file_path fail with an empty buffer rather than hand out a cut path. Repeated complaints
 * from data_folder and write_data_file pass through first_told, whose table is shared between
 * threads under a lock.
 */
#include "runtime/host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/platform.h"
#include "runtime/log.h"

// This value stands until calibrate_tsc measures a better one; 0.25 ns a tick means a 4 GHz
// counter.
double g_tsc_scale = 0.25;

// Cuts the program's path at its last slash: "/opt/game/run" gives "/opt/game". On -1 the buffer
// is left untouched.
int exe_folder(char* buffer, size_t size) {
    char path[1024];
    if (platform::executable_path(path, sizeof path) != 0 || !path[0]) return -1;
    char* slash = strrchr(path, '/');
    if (!slash) return -1;
    *slash = 0;
    snprintf(buffer, size, "%s", path);
    return 0;
}

namespace {

// A refusal is told once for each place and reason it is about, not at every file of the data
// folder nor at every write of a file (the display and the game's thread both ask).
bool first_told(const char* place, const char* reason = "") {
    static std::mutex lock;
    static u64 told[32];
    static u32 count;
    // FNV-1a over both strings, so the table keeps 64-bit hashes and no copies of the text.
    u64 h = 0xCBF29CE484222325ull;
    for (const char* p = place; *p; ++p) h = (h ^ (u8)*p) * 0x100000001B3ull;
    // A separator between the strings: without it "ab" with "c" would hash the same as "a" with
    // "bc".
    h = (h ^ 0xFF) * 0x100000001B3ull;
    for (const char* p = reason; *p; ++p) h = (h ^ (u8)*p) * 0x100000001B3ull;
    std::lock_guard<std::mutex> hold(lock);
    // count runs on past 32, so the second test keeps the scan inside the table.
    for (u32 i = 0; i < count && i < 32; ++i)
        if (told[i] == h) return false;
    // The table is a ring: the 33rd distinct entry overwrites the first, which may then be told
    // once more.
    told[count++ % 32] = h;
    return true;
}

}  // namespace

int data_folder(char* buffer, size_t size) {
    if (size) buffer[0] = 0;
    char base[platform::PATH_CAPACITY];
    int found = platform::application_data_folder(base, sizeof base);
    if (found == -2) {
#ifdef _WIN32
        const char* place = getenv("APPDATA");
#else
        const char* xdg = getenv("XDG_DATA_HOME");
        // Used only for the log line. A relative XDG_DATA_HOME is passed over in favour of HOME.
        const char* place = xdg && xdg[0] == '/' ? xdg : getenv("HOME");
#endif
        if (!place) place = "";
        if (first_told(place))
            log_line("main", "no data folder: its place is %zu characters long, more than a path can hold (%zu): %.60s...",
                     strlen(place), platform::PATH_CAPACITY - 1, place);
        return -1;
    }
    // Failures other than -2 fall back to the current folder, giving "./kvoran".
    if (found != 0 || !base[0]) snprintf(base, sizeof base, ".");
    int n = snprintf(buffer, size, "%s/kvoran", base);
    // snprintf returns the length it wanted, without the terminator: "./kvoran" is 8 characters
    // and needs a size of at least 9.
    if (n < 0 || (size_t)n >= size) {
        if (size) buffer[0] = 0;
        if (first_told(base))
            log_line("main", "no data folder: %s/kvoran is longer than %zu characters", base, size ? size - 1 : 0);
        return -1;
    }
    // The parent comes first, as the second folder lies inside it.
    platform::make_folder(base);
    platform::make_folder(buffer);
    return 0;
}

int cache_folder(char* buffer, size_t size) {
    const char* xdg = getenv("XDG_CACHE_HOME");
    if (xdg && *xdg) {
        snprintf(buffer, size, "%s", xdg);
        return 0;
    }
    const char* home = getenv("HOME");
    snprintf(buffer, size, "%s/.cache", home ? home : "/tmp");
    return 0;
}

int data_file_path(char* buffer, size_t size, const char* name) {
    if (size) buffer[0] = 0;
    char folder[platform::PATH_CAPACITY];
    if (data_folder(folder, sizeof folder) != 0) return -1;
    int n = snprintf(buffer, size, "%s/%s", folder, name);
    if (n > 0 && (size_t)n < size) return 0;
    // Never a cut path: a folder made from one would land beside the data folder.
    if (size) buffer[0] = 0;
    log_line("main", "%s in the data folder is not used: its path is longer than %zu characters", name, size ? size - 1 : 0);
    return -1;
}

const char* find_disc_file(const char* name) {
    // The two buffers take turns, so a result survives one further call and is overwritten by the
    // second. The caller must not free it.
    static char buffers[2][platform::PATH_CAPACITY];
    static int which;
    char* out = buffers[which];
    which ^= 1;
    // This relative path is both the first candidate and the answer when nothing is found, so a
    // returned name may not exist.
    snprintf(out, platform::PATH_CAPACITY, "disc/%s", name);
    char exe[1024];
    if (exe_folder(exe, sizeof exe) != 0) return out;
    char data[platform::PATH_CAPACITY];
    bool have_data = data_folder(data, sizeof data) == 0;
    char candidate[platform::PATH_CAPACITY];
    // Tried in this order; a null folder marks the data folder as unavailable.
    const char* formats[3][2] = {{"%s/disc/%s", exe}, {"%s/../disc/%s", exe}, {"%s/disc/%s", have_data ? data : nullptr}};
    if (platform::file_readable(out)) return out;
    for (auto& f : formats) {
        if (!f[1]) continue;
        // A candidate that does not fit is none: a cut path could name another file.
        int n = snprintf(candidate, sizeof candidate, f[0], f[1], name);
        if (n < 0 || (size_t)n >= sizeof candidate) continue;
        if (platform::file_readable(candidate)) {
            memcpy(out, candidate, (size_t)n + 1);
            return out;
        }
    }
    return out;
}

void* host_aligned_alloc(size_t alignment, size_t size) { return platform::aligned_alloc(alignment, size); }
void host_aligned_free(void* block) { platform::aligned_free(block); }

int wildcard_match(const char* pattern, const char* text) {
    // Iterative match with one backtrack point: the last star seen.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text) {
        if (*pattern == '*') {
            while (*pattern == '*') ++pattern;
            if (!*pattern) return 1;
            star = pattern;
            // The star first stands for nothing; each later mismatch makes it take one more
            // character.
            resume = text;
        } else if (*pattern == '?' || *pattern == *text) {
            ++pattern;
            ++text;
        } else if (star) {
            // With "*ab" and "aab", the second "a" fails against "b", so matching restarts at the
            // second "a" and succeeds.
            pattern = star;
            text = ++resume;
        } else {
            return 0;
        }
    }
    while (*pattern == '*') ++pattern;
    // With the text used up, only trailing stars may be left over, since they can match nothing.
    return *pattern == 0;
}

double process_cpu_seconds() { return platform::process_cpu_seconds(); }
void name_thread(const char* name) { platform::name_current_thread(name); }

void sleep_forever() {
    for (;;) platform::sleep_ns(3600ll * 1000000000);
}

void calibrate_tsc() {
    s64 t0 = platform::monotonic_ns();
    u64 c0 = platform::read_tsc();
    platform::sleep_ns(20000000);
    // The real elapsed time is measured because a sleep can overrun: 21,000,000 ns over 63,000,000
    // ticks gives 0.333.
    s64 t1 = platform::monotonic_ns();
    u64 c1 = platform::read_tsc();
    // A counter that stood still or went back would divide by zero or wrap, so the earlier scale
    // is kept.
    if (c1 > c0) g_tsc_scale = (double)(t1 - t0) / (double)(c1 - c0);
}

void start_hook() {}
void end_of_run_hook() {}

FILE* open_data_file(const char* path, const char* category) {
    bool not_regular = false;
    FILE* f = platform::open_regular_file(path, &not_regular);
    if (not_regular) log_line(category, "%s is not a regular file: not read, the defaults hold", path);
    return f;
}

int write_data_file(const char* path, const char* category, const char* text, size_t length) {
    char why[256];
    int result = platform::replace_file(path, text, length, why, sizeof why);
    if (result == 0) return 0;
    // Result -2 is keyed by path alone; other failures are told again when their reason changes.
    if (first_told(path, result == -2 ? "" : why)) {
        if (result == -2) log_line(category, "%s is not a regular file: not written", path);
        else log_line(category, "%s cannot be written (%s): the setting holds until the program ends", path, why);
    }
    return -1;
}

// The settings files of the data folder: the window's, the widescreen setting's and the training
// overlay's, which the display and the port write.
static const char* const k_settings_files[] = {"window", "widescreen", "training"};

// A settings file missing from k_settings_files would not have its leftover temporaries recognised
// here.
bool is_settings_write(const char* name) {
    for (const char* file : k_settings_files)
        if (platform::is_replace_file_temporary(name, file)) return true;
    return false;
}

u8* read_whole_file(const char* path, u64* length, u64 limit) {
    FILE* f = platform::open_regular_file(path);
    if (!f) return nullptr;
    s64 size = platform::file_size(f);
    // The sign is tested before the cast, as -1 would become a huge value that passes the default
    // limit. An empty file still gets one byte, so null always means failure.
    u8* data = size >= 0 && (u64)size <= limit ? (u8*)malloc(size ? (size_t)size : 1) : nullptr;
    bool ok = data && fread(data, 1, (size_t)size, f) == (size_t)size;
    fclose(f);
    // A short read fails as a whole, and *length is then left unset.
    if (!ok) {
        free(data);
        return nullptr;
    }
    *length = (u64)size;
    return data;
}
