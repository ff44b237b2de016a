/*
 * Routes guest calls made by a test to host handlers that log them in `calls`. SetUp installs the
 * guest table's records together with the fakes, and a handler finds its fixture through
 * `current_`, which is set from SetUp to TearDown. The recorder then answers from `acts_` or
 * `results_`, while two bump pointers supply heap blocks and test memory.
 */
#include "tests/guest/common_object_core/co_fixture.h"

#include <cstring>

extern const GuestTableSet CO_GUEST_TABLES;

namespace co_test {

using namespace guest;

CoTest* CoTest::current_ = nullptr;

void CoTest::recorder(GuestContext* ctx, u32 entry) {
    CoTest* t = current_;
    Call c{entry, {}, {}, 0, 0};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    for (int i = 0; i < 6; ++i) c.f[i] = ctx->fpr[12 + i];
    // Only a plausible pointer is read: smaller values count as plain numbers, and the upper bound
    // keeps both words below 0x02000000. Otherwise w8 and w16 stay 0.
    if (c.a[0] < 0x01FFFFE0 && c.a[0] >= 0x1000) {
        c.w8 = ld<u32>(ctx, c.a[0] + 8);
        c.w16 = ld<u32>(ctx, c.a[0] + 16);
    }
    t->calls.push_back(c);
    auto act = t->acts_.find(entry);
    // An act wins over a stored result and must set the return registers itself.
    if (act != t->acts_.end()) return act->second(ctx);
    auto r = t->results_.find(entry);
    u32 v = r != t->results_.end() ? r->second : 0;
    ret(ctx, v);
    ctx->fpr[0] = u2f(v);
}

void CoTest::heap_alloc(GuestContext* ctx, u32 entry) {
    CoTest* t = current_;
    u32 bytes = arg<0>(ctx);
    Call c{entry, {bytes}, {}, 0, 0};
    t->calls.push_back(c);
    // A failed request is already logged but takes no heap space; `fail_bytes` of 0 disables
    // failure.
    if (t->fail_bytes != 0 && bytes == t->fail_bytes) return ret(ctx, 0);
    u32 block = t->heap_next_;
    // Rounds up to 64 bytes, so 65 bytes advance the heap by 128.
    t->heap_next_ += (bytes + 63) & ~63u;
    memset(g_ram + block, 0xCD, bytes);  // fresh heap memory is not zero
    ret(ctx, block);
}

void CoTest::heap_free(GuestContext* ctx, u32 entry) {
    CoTest* t = current_;
    t->calls.push_back(Call{entry, {arg<0>(ctx)}, {}, 0, 0});
    // Only logged: the block keeps its contents and its address is not handed out again.
    t->freed.push_back(arg<0>(ctx));
}

void CoTest::SetUp() {
    current_ = this;
    g_release_index = 0;
    const GuestTableSet& t = CO_GUEST_TABLES;
    std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
    for (u32 a : preset_fakes) records.push_back({a, 4, recorder, "fake"});
    records.push_back({0x00100670, 4, heap_alloc, "alloc"});
    records.push_back({0x00100530, 4, heap_alloc, "alloc_array"});
    records.push_back({0x001004B0, 4, heap_free, "free"});
    h.install(records);
}

void CoTest::TearDown() {
    current_ = nullptr;
}

void CoTest::fake(u32 address, u32 result_value) {
    results_[address] = result_value;
    h.add(address, recorder, "fake");
}

void CoTest::fake_do(u32 address, std::function<void(GuestContext*)> act) {
    acts_[address] = std::move(act);
    h.add(address, recorder, "fake");
}

void CoTest::slot(u32 table, u32 offset, u32 target, u32 result_value) {
    st<u32>(ctx(), table + offset, target);
    fake(target, result_value);
}

u32 CoTest::mem(u32 bytes) {
    u32 at = mem_next_;
    // Rounding to 16 keeps the next block aligned: 20 bytes advance by 32.
    mem_next_ += (bytes + 15) & ~15u;
    memset(g_ram + at, 0, bytes);
    return at;
}

std::vector<Call> CoTest::calls_to(u32 address) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.address == address) out.push_back(c);
    return out;
}

std::vector<u32> CoTest::order() const {
    std::vector<u32> out;
    for (const Call& c : calls) out.push_back(c.address);
    return out;
}

// Repeated calls stay repeated, so tests can compare whole sequences.
std::vector<u32> CoTest::order_of(std::initializer_list<u32> of) const {
    std::vector<u32> out;
    for (const Call& c : calls)
        for (u32 a : of)
            if (c.address == a) out.push_back(a);
    return out;
}

}  // namespace co_test
