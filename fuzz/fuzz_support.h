// The readers under test take file paths: each input is written to one scratch file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

const char* fuzz_input_file(const uint8_t* data, size_t size);
// A scratch file or folder of that name in the temporary folder: TMPDIR, else /tmp.
std::string fuzz_temp_path(const char* name);
// This process's scratch file or folder "kvoran-fuzz-<kind><pid><suffix>" in the temporary
// folder (kind "" or a word and '-', suffix "" or ".bin"), removed with all it holds when the
// process exits. A run that ended without its exit handlers (a crash the fuzzer found) leaves
// its scratch behind: the first call removes every one whose process no longer runs.
std::string fuzz_scratch_path(const char* kind, const char* suffix);
// Removes the scratch of the processes that no longer run; the number of entries removed.
int fuzz_remove_leftovers();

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
