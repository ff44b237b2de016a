#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <string>
#include <unistd.h>

const char* fuzz_input_file(const uint8_t* data, size_t size) {
    static std::string path = "/tmp/kvoran-fuzz-" + std::to_string(getpid()) + ".bin";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return nullptr;
    fwrite(data, 1, size, f);
    fclose(f);
    return path.c_str();
}
