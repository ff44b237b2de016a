#include "fuzz/fuzz_support.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr char k_scratch[] = "kvoran-fuzz-";

// Never destroyed: the exit handler reads it after the static destructors may have run.
std::vector<std::string>& scratch_paths() {
    static auto* paths = new std::vector<std::string>;
    return *paths;
}

// The process a scratch name belongs to: "kvoran-fuzz-", an optional lower-case word and '-',
// decimal digits, then nothing or ".bin"; 0 for any other name.
pid_t scratch_owner(const char* name) {
    if (strncmp(name, k_scratch, sizeof k_scratch - 1) != 0) return 0;
    const char* p = name + sizeof k_scratch - 1;
    const char* word = p;
    while (*p >= 'a' && *p <= 'z') ++p;
    if (p != word) {
        if (*p != '-') return 0;
        ++p;
    }
    long long pid = 0;
    const char* digits = p;
    while (*p >= '0' && *p <= '9' && p - digits < 10) pid = pid * 10 + (*p++ - '0');
    if (p == digits || pid <= 0 || pid > 0x7FFFFFFF) return 0;
    if (*p && strcmp(p, ".bin") != 0) return 0;
    return (pid_t)pid;
}

// Only this process's: a forked child inherits its parent's list, and the parent's files are
// the parent's to take away.
void remove_scratch() {
    std::error_code error;
    for (const std::string& p : scratch_paths())
        if (scratch_owner(std::filesystem::path(p).filename().c_str()) == getpid()) std::filesystem::remove_all(p, error);
}

}  // namespace

std::string fuzz_temp_path(const char* name) {
    const char* folder = getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/" + name;
}

int fuzz_remove_leftovers() {
    const std::string folder = fuzz_temp_path("");
    std::error_code error;
    int removed = 0;
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        pid_t owner = scratch_owner(name.c_str());
        // Another user's process answers EPERM: it runs.
        if (owner == 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code gone;
        if (std::filesystem::remove_all(it->path(), gone) > 0 && !gone) ++removed;
    }
    return removed;
}

std::string fuzz_scratch_path(const char* kind, const char* suffix) {
    static bool swept = [] {
        fuzz_remove_leftovers();
        atexit(remove_scratch);
        return true;
    }();
    (void)swept;
    std::string path = fuzz_temp_path((k_scratch + std::string(kind) + std::to_string(getpid()) + suffix).c_str());
    scratch_paths().push_back(path);
    return path;
}

const char* fuzz_input_file(const uint8_t* data, size_t size) {
    // Named after the process, so that runs side by side keep apart; a forked child names its own.
    static std::string path;
    static pid_t named_for;
    if (named_for != getpid()) {
        path = fuzz_scratch_path("", ".bin");
        named_for = getpid();
    }
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return nullptr;
    fwrite(data, 1, size, f);
    fclose(f);
    return path.c_str();
}
