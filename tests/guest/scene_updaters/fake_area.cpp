/*
 * Supplies the fake surroundings of a guest test. SetUp clears guest memory, joins the tested
 * area's own functions with recording fakes and installs both in the harness. A call into a fake
 * goes through dispatch, which logs it and then answers with the behaviour set for that address,
 * or 0. SetUp also empties the log and the behaviours, so on, table and mem belong after it.
 */
#include <cstring>
#include <map>

#include "tests/guest/scene_updaters/fake_area.h"

namespace fake_area {

std::vector<Call> g_calls;

namespace {
std::map<u32, Behaviour> g_behaviour;
u32 g_heap_next;
FakeAreaTest* g_test;

void dispatch(GuestContext* ctx, u32 address) {
    Call c{address, {}, {ctx->fpr[12], ctx->fpr[13], ctx->fpr[14], ctx->fpr[15]}};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
    // A behaviour set to nullptr counts as none, and the call returns 0.
    auto it = g_behaviour.find(address);
    ret(ctx, it != g_behaviour.end() && it->second ? it->second(ctx) : 0);
}

u32 heap_take(GuestContext* ctx) {
    u32 bytes = arg<0>(ctx);
    if (g_test->fail_bytes_ != 0 && bytes == g_test->fail_bytes_) return 0;
    u32 block = g_heap_next;
    // Rounds up to 32 bytes, so 33 takes 64; a request for 0 still takes 32, which keeps block
    // addresses distinct.
    u32 span = (bytes + 31) & ~31u;
    g_heap_next += span ? span : 32;
    memset(g_ram + block, 0, span);
    return block;
}
}  // namespace

void FakeAreaTest::SetUp() {
    g_test = this;
    g_calls.clear();
    g_behaviour.clear();
    g_heap_next = k_heap_base;
    g_release_index = 0;
    memset(g_ram, 0, 0x02000000);
    const GuestTableSet& t = tables();
    std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
    for (u32 a : faked()) records.push_back({a, 4, dispatch, "fake"});
    for (u32 k = 0; k < 32; ++k)
        for (u32 s = 0; s < 0x200; s += 4) records.push_back({slot(k, s), 4, dispatch, "fake slot"});
    h.install(std::move(records));
    h.reset_context();
    on(0x00100670, heap_take);
    on(0x00100530, heap_take);
}

void FakeAreaTest::on(u32 address, Behaviour b) { g_behaviour[address] = std::move(b); }

u32 FakeAreaTest::table(u32 k) {
    // Built on first use and then reused, so objects given the same k share one table.
    if (tables_[k] == 0) {
        tables_[k] = mem(0x200);
        for (u32 s = 0; s < 0x200; s += 4) st<u32>(ctx(), tables_[k] + s, slot(k, s));
    }
    return tables_[k];
}

u32 FakeAreaTest::mem(u32 bytes) {
    u32 at = mem_next_;
    mem_next_ += (bytes + 63) & ~63u;
    memset(g_ram + at, 0, bytes);
    return at;
}

std::vector<Call> FakeAreaTest::calls_to(u32 address) const {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

int FakeAreaTest::first(u32 address) const {
    for (size_t i = 0; i < g_calls.size(); ++i)
        if (g_calls[i].address == address) return (int)i;
    return -1;
}

}  // namespace fake_area
