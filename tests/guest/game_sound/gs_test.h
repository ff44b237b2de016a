// Shared fixture of the game sound and movie tests: guest memory with the folder's own table and
// a fake at every address of another area these classes call; each fake records its call and
// answers through a behaviour the test may set (0 by default).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "guest/game_sound/game_sound.h"
#include "tests/guest/game_sound/gs_functions.h"
#include "tests/support/guest_harness.h"

namespace gs_test {

struct Call {
    u32 address;
    u32 a[8];
    f32 f12;
};
extern std::vector<Call> g_calls;
std::vector<Call> calls_to(u32 address);

using Behaviour = std::function<u32(GuestContext*)>;

// Pseudo addresses of the functions that have no address of their own (named by symbol).
enum Symbol : u32 {
    k_sym_base = 0x01E00000,
    k_file_is_busy = k_sym_base,
    k_setup_dvd_fs = k_sym_base + 4,
    k_init_sfd = k_sym_base + 8,
    k_calc_work = k_sym_base + 12,
    k_create_sofdec = k_sym_base + 16,
    k_entry_fname = k_sym_base + 20,
    k_start_seamless = k_sym_base + 28,
    k_release_seamless = k_sym_base + 32,
    k_set_loop = k_sym_base + 36,
    k_get_frame = k_sym_base + 40,
    k_release_frame = k_sym_base + 44,
    k_sprintf = k_sym_base + 48,
    k_malloc = k_sym_base + 52,
    k_free = k_sym_base + 56,
};

// mwPlyEntryAfs has an address of its own.
inline constexpr u32 k_entry_afs = 0x0027FFB8;

// Heap blocks come from here, 32-byte aligned, filled with 0xCD like used memory.
inline constexpr u32 k_heap_base = 0x00800000;

class GameSoundTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }

    // The behaviour of the fake at an address (a new one replaces the old).
    void on(u32 address, Behaviour b);
    // A new fake at an address of the test's own (a slot target, a call-back).
    void fake(u32 address, Behaviour b = nullptr);
    // A zeroed block of test memory (not from the heap).
    u32 mem(u32 bytes);
    void put_string(u32 address, const std::string& text);
    std::string get_string(u32 address);
    // The heap fails every allocation of this many bytes.
    void fail_alloc(u32 bytes);
    // A table of guest slots: slot offset -> target.
    u32 table(std::vector<std::pair<u32, u32>> slots);

    testing_support::GuestHarness h;

private:
    u32 mem_next_ = 0x00C00000;
};

// Calls a guest function with arguments (f32 ones in $f12 upward) and returns $v0.
template <class... A>
u32 run(GuestContext* ctx, GuestFunction fn, A... args) {
    return guest::call(ctx, fn, 0x00100008u, args...);
}
inline f32 f0(GuestContext* ctx) { return guest::ret_f_of(ctx); }
inline u32 bits(f32 v) { return __builtin_bit_cast(u32, v); }

}  // namespace gs_test
