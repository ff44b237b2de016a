// A guest machine for the C library's tests: guest memory with a reentrancy record and the
// three standard FILE pointers, host fakes at the system-interface entries the library calls
// (heap break, write, read, status, terminal, seek, process entries, final exit), and helpers
// to put strings and argument lists into guest memory.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guest/libc/libc.h"
#include "tests/support/guest_harness.h"

namespace libc_test {

// Guest layout used by the tests.
constexpr u32 REENT = 0x00300000;   // reentrancy record
constexpr u32 FILE_IN = 0x00300100;
constexpr u32 FILE_OUT = 0x00300200;
constexpr u32 FILE_ERR = 0x00300300;
constexpr u32 IMPURE_PTR = 0x003D9D68;
constexpr u32 MALLOC_SEMA = 0x003D6F10;
constexpr u32 SCRATCH = 0x00400000;  // strings and buffers
constexpr u32 HEAP_START = 0x00800000;
constexpr u32 HEAP_END = 0x00C00000;

struct Fakes {
    u32 brk = HEAP_START;
    u32 heap_start = HEAP_START;
    u32 heap_end = HEAP_END;
    int sbrk_calls = 0;
    std::string written[3];
    std::vector<u32> write_sizes;
    s32 write_result = 0;  // 0: the length; otherwise this value
    bool console = false;  // descriptors 1 and 2 go on to the console write
    s32 read_result = -1;
    std::vector<u32> read_fds;
    int isatty_calls = 0;
    int fstat_calls = 0;
    std::vector<std::pair<u32, u32>> kills;
    std::vector<u32> exits;
    std::vector<u32> array_frees;
    int lock_depth = 0;  // WaitSema minus SignalSema on the allocation lock
    int lock_waits = 0;
    int lock_max_depth = 0;
    bool lock_wrong_id = false;
};
extern Fakes g_fakes;

class LibcTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GuestContext* ctx() { return &h.ctx; }
    // Writes a NUL-terminated string into guest memory and returns its address.
    u32 put_string(u32 at, const std::string& text);
    std::string get_string(u32 at);
    std::string get_bytes(u32 at, u32 n);
    // Copies host bytes into guest memory.
    void put_bytes(u32 at, const void* bytes, u32 n);
    // Lays out 8-byte argument slots at `at` and returns `at`.
    u32 put_slots(u32 at, const std::vector<u64>& slots);

    testing_support::GuestHarness h;
};

KV_INLINE u64 dbits(double d) { return d2u(d); }

}  // namespace libc_test
