// The readers under test take file paths: each input is written to one scratch file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

const char* fuzz_input_file(const uint8_t* data, size_t size);
// A scratch file or folder of that name in the temporary folder: TMPDIR, else /tmp.
std::string fuzz_temp_path(const char* name);

// Reads a fuzz input as a stream of values; past its end every value is 0.
struct FuzzInput {
    const uint8_t* data;
    size_t size;
    uint32_t u8_() {
        if (!size) return 0;
        --size;
        return *data++;
    }
    uint32_t u32_() { return u8_() | u8_() << 8 | u8_() << 16 | u8_() << 24; }
};
