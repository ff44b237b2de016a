// Executables from outside: every malformed ELF is refused without touching memory outside
// the 32 MiB of guest memory.
#include "fuzz/fuzz_support.h"
#include "runtime/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = fuzz_input_file(data, size);
    u32 entry;
    if (path) load_elf(path, &entry);
    return 0;
}
