/*
 * Gives each engine test a fresh guest environment in which heap and interrupt calls land in host
 * fakes. The fakes are entered through the harness table by guest address; the heap fakes and
 * recorders log their arguments in g_calls, which calls_to() filters by address in call order. The
 * counters, the bump pointer and the stored results are globals shared by fakes and tests, so
 * SetUp() resets them before every test. A test then adds its own entries with fake() or
 * recorder().
 */
#include "tests/guest/engine/engine_test.h"

#include <map>

namespace engine_test {

std::vector<Call> g_calls;
u32 g_heap_next;
bool g_heap_fails;
u32 g_di_count, g_ei_count;

namespace {
std::map<u32, u32> g_results;

void fake_alloc(GuestContext* ctx, u32 address) {
    record(ctx, address);
    // The call is recorded before this check, so a refused request still shows up in g_calls.
    if (g_heap_fails) {
        guest::ret(ctx, 0);
        return;
    }
    u32 block = g_heap_next;
    // Rounds the size up to 32 bytes and adds 32 more, which keeps blocks aligned and leaves a gap
    // between neighbours: sizes 1 and 32 advance by 64, size 33 by 96.
    g_heap_next += (guest::arg<0>(ctx) + 63) & ~31u;
    guest::ret(ctx, block);
}
void fake_heap_alloc(GuestContext* ctx, u32) { fake_alloc(ctx, 0x00100670); }
void fake_array_alloc(GuestContext* ctx, u32) { fake_alloc(ctx, 0x00100530); }
void fake_heap_free(GuestContext* ctx, u32) { record(ctx, 0x001004B0); }
void fake_array_free(GuestContext* ctx, u32) { record(ctx, 0x00100430); }
void fake_di(GuestContext* ctx, u32) {
    ++g_di_count;
    // Read before the change, because the answer is the earlier state.
    bool was_on = guest::interrupts_enabled(ctx);
    ee_disable_interrupts(ctx);
    guest::ret(ctx, was_on ? 1 : 0);
}
void fake_ei(GuestContext* ctx, u32) {
    ++g_ei_count;
    bool was_on = guest::interrupts_enabled(ctx);
    ee_enable_interrupts(ctx);
    guest::ret(ctx, was_on ? 1 : 0);
}
void fake_recorder(GuestContext* ctx, u32 entry) {
    // Calls through the table (fallbacks and computed calls alike) enter at the address.
    record(ctx, entry);
    // An address without a stored result answers 0, since the map lookup creates a zero entry.
    guest::ret(ctx, g_results[entry]);
}
}  // namespace

std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

void record(GuestContext* ctx, u32 address) {
    g_calls.push_back({address, {guest::arg<0>(ctx), guest::arg<1>(ctx), guest::arg<2>(ctx), guest::arg<3>(ctx)}});
}

void EngineTest::SetUp() {
    g_calls.clear();
    g_results.clear();
    g_heap_next = 0x01000000;
    g_heap_fails = false;
    g_di_count = g_ei_count = 0;
    g_release_index = 0;
    h.install({{0x00100670, 4, fake_heap_alloc, "func_00100670"},
               {0x00100530, 4, fake_array_alloc, "func_00100530"},
               {0x001004B0, 4, fake_heap_free, "func_001004B0"},
               {0x00100430, 4, fake_array_free, "func_00100430"},
               {0x001186A0, 4, fake_di, "func_001186A0"},
               {0x001186F8, 4, fake_ei, "func_001186F8"}});
    ee_enable_interrupts(ctx());
}

void EngineTest::recorder(u32 address, u32 result) {
    g_results[address] = result;
    fake(address, fake_recorder, "recorder");
}

void EngineTest::put_vec(u32 a, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx(), a, x);
    st_f(ctx(), a + 4, y);
    st_f(ctx(), a + 8, z);
    st_f(ctx(), a + 12, w);
}

std::vector<f32> EngineTest::vec(u32 a) {
    return {ld_f(ctx(), a), ld_f(ctx(), a + 4), ld_f(ctx(), a + 8), ld_f(ctx(), a + 12)};
}

void EngineTest::put_matrix(u32 a, const f32 m[16]) {
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), a + 4 * i, m[i]);
}

std::vector<f32> EngineTest::matrix(u32 a) {
    std::vector<f32> m;
    for (u32 i = 0; i < 16; ++i) m.push_back(ld_f(ctx(), a + 4 * i));
    return m;
}

}  // namespace engine_test
