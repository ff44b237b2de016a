#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

std::string fuzz_temp_path(const char* name) {
    const char* folder = getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/" + name;
}

const char* fuzz_input_file(const uint8_t* data, size_t size) {
    // Named once, after the process, so that runs side by side keep apart.
    static std::string path = fuzz_temp_path(("kvoran-fuzz-" + std::to_string(getpid()) + ".bin").c_str());
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return nullptr;
    fwrite(data, 1, size, f);
    fclose(f);
    return path.c_str();
}
