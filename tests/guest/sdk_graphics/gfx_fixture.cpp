/*
 * Replaces kernel and file calls with host functions that log their arguments and answer from a
 * few globals, so a test can steer guest code and then inspect what it called. SetUp must run
 * first: it connects the hardware registers, resets the shared state and installs the fakes. That
 * state outlives each test, so whatever SetUp leaves out carries over.
 */
#include "tests/guest/sdk_graphics/gfx_fixture.h"

#include <cstdlib>

#include "app/app.h"
#include "gs/dmac.h"

namespace gfx_test {

std::vector<Call> g_calls;
bool g_interrupts_on;
u32 g_imr;
std::string g_file;
s32 g_open_result;
// Rewound by the open fake, even when the open is set to fail, and not by SetUp.
static size_t g_file_at;

std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

// The return address is kept so that a test can recognise a tail call, which shows the outer
// caller's address.
static void record(GuestContext* ctx, u32 address) {
    using namespace guest;
    g_calls.push_back({address, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx)},
                       reg(ctx, RA)});
}

// Returns the state from before the call, so guest code can tell whether to enable interrupts
// again.
static void fake_di(GuestContext* ctx, u32) {
    record(ctx, k_di);
    guest::ret(ctx, g_interrupts_on ? 1 : 0);
    g_interrupts_on = false;
}
static void fake_ei(GuestContext* ctx, u32) {
    record(ctx, k_ei);
    guest::ret(ctx, g_interrupts_on ? 1 : 0);
    g_interrupts_on = true;
}
static void fake_printf(GuestContext* ctx, u32) {
    record(ctx, k_printf);
    guest::ret(ctx, 0);
}
static void fake_get_imr(GuestContext* ctx, u32) {
    record(ctx, k_get_imr);
    guest::ret(ctx, g_imr);
}
static void fake_put_imr(GuestContext* ctx, u32) {
    record(ctx, k_put_imr);
    u32 old = g_imr;
    g_imr = guest::arg<0>(ctx);
    guest::ret(ctx, old);
}
static void fake_open(GuestContext* ctx, u32) {
    record(ctx, k_open);
    g_file_at = 0;
    guest::ret(ctx, (u32)g_open_result);
}
static void fake_read(GuestContext* ctx, u32) {
    record(ctx, k_read);
    // One byte per call whatever length was asked. Past the end the buffer stays untouched yet 1
    // is still returned, so g_file needs its own terminator.
    if (g_file_at < g_file.size()) st<u8>(ctx, guest::arg<1>(ctx), (u8)g_file[g_file_at++]);
    guest::ret(ctx, 1);
}
// A plain function pointer carries no state, so the address to log is a template argument.
template <u32 A>
static void fake_plain(GuestContext* ctx, u32) {
    record(ctx, A);
    guest::ret(ctx, 0);
}

void GfxTest::SetUp() {
    setenv("KVORAN_GSTHREAD", "0", 1);  // transfers run at once, on the test's thread
    connect_units();                    // the registers the libraries drive, as start-up wires them
    for (DmaChannel& c : g_dma_channels) c = DmaChannel{};
    g_calls.clear();
    g_interrupts_on = true;
    g_imr = 0;
    g_file.clear();
    g_open_result = 3;
    g_release_index = 0;
    h.install({{k_di, 4, fake_di, "func_001186A0"},
               {k_ei, 4, fake_ei, "func_001186F8"},
               {k_printf, 4, fake_printf, "func_00111888"},
               {k_get_imr, 4, fake_get_imr, "func_0010F980"},
               {k_put_imr, 4, fake_put_imr, "func_0010F9A0"},
               {k_set_gs_crt, 4, fake_plain<k_set_gs_crt>, "func_0010F260"},
               {k_remove_intc, 4, fake_plain<k_remove_intc>, "func_0010F360"},
               {k_intc_off, 4, fake_plain<k_intc_off>, "func_00110140"},
               {k_cache, 4, fake_plain<k_cache>, "func_0010F8E0"},
               {k_open, 4, fake_open, "func_00113AB0"},
               {k_read, 4, fake_read, "func_001140F0"},
               {k_close, 4, fake_plain<k_close>, "func_00113D38"}});
}

void GfxTest::put_string(u32 address, const std::string& text) {
    // The bound includes size() to write the terminating zero: "ab" stores three bytes.
    for (size_t i = 0; i <= text.size(); ++i) st<u8>(ctx(), address + (u32)i, i < text.size() ? (u8)text[i] : 0);
}

void GfxTest::put_floats(u32 address, std::initializer_list<f32> values) {
    u32 a = address;
    for (f32 v : values) {
        st_f(ctx(), a, v);
        a += 4;
    }
}

std::vector<f32> GfxTest::get_floats(u32 address, u32 n) {
    std::vector<f32> out;
    for (u32 i = 0; i < n; ++i) out.push_back(ld_f(ctx(), address + 4 * i));
    return out;
}

void GfxTest::expect_bracket(bool on, GuestFunction fn) {
    g_interrupts_on = on;
    // Counting from here ignores enables logged earlier. With interrupts off, even one enable call
    // fails the check.
    size_t before = calls_to(k_ei).size();
    fn(ctx(), 0);
    EXPECT_EQ(g_interrupts_on, on);
    EXPECT_EQ(calls_to(k_ei).size() - before, on ? 1u : 0u);
}

}  // namespace gfx_test
