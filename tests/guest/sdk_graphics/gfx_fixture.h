// Shared fixture of the SDK graphics libraries' tests: guest memory, a test table with host fakes
// at the addresses of the SDK kernel library's functions they call (the interrupt pair, printf,
// the kernel call entries, the IOP file client), and what the fakes saw.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/sdk_graphics/sdk_graphics.h"
#include "tests/support/guest_harness.h"

namespace gfx_test {

struct Call {
    u32 address;
    u32 a[6];
    u32 ra;
};
extern std::vector<Call> g_calls;
extern bool g_interrupts_on;  // the state the fake interrupt pair keeps
extern u32 g_imr;             // the GS interrupt mask the fake kernel calls keep
extern std::string g_file;    // what the fake file client's reads give, byte by byte
extern s32 g_open_result;
std::vector<Call> calls_to(u32 address);

// Addresses of the fakes.
inline constexpr u32 k_di = 0x001186A0, k_ei = 0x001186F8, k_printf = 0x00111888;
inline constexpr u32 k_set_gs_crt = 0x0010F260, k_remove_intc = 0x0010F360, k_intc_off = 0x00110140;
inline constexpr u32 k_get_imr = 0x0010F980, k_put_imr = 0x0010F9A0, k_cache = 0x0010F8E0;
inline constexpr u32 k_open = 0x00113AB0, k_read = 0x001140F0, k_close = 0x00113D38;

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    void release(int index) { g_release_index = index; }
    void fake(u32 address, GuestFunction fn, const char* name, u32 size = 4) { h.add(address, fn, name, size); }
    void put_string(u32 address, const std::string& text);
    void put_floats(u32 address, std::initializer_list<f32> values);
    std::vector<f32> get_floats(u32 address, u32 n);
    // Runs fn with the interrupts on or off and checks the bracket restored that state.
    void expect_bracket(bool on, GuestFunction fn);
    testing_support::GuestHarness h;
};

}  // namespace gfx_test
