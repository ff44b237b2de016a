/*
 * Runs one release's guest functions against recording fakes. install copies the chosen release's
 * function table, adds the heap fakes and the requested ones, and clears the call log. The fakes
 * share one handler, which logs the call and picks a result from the running test's settings.
 * Tables written by table_fakes send virtual calls to that same handler, and of and order read the
 * log back. Writes to the mapped register range are logged separately.
 */
#include "tests/guest/sprite_control/sc_fixture.h"

#include <cstring>

extern const GuestTableSet g_sctl_guest_tables;

namespace sctest {

namespace {

// The handlers are plain functions, so they find the current test through this pointer; SetUp sets
// it before installing them and TearDown clears it.
ScTest* g_test = nullptr;
constexpr u32 k_alloc = 0x00100670, k_alloc_array = 0x00100530, k_alloc_flag = 0x00100320;

void fake(GuestContext* ctx, u32 entry) {
    Call c{entry, {}, {}, reg(ctx, RA)};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    for (int i = 0; i < 4; ++i) c.f[i] = ctx->fpr[12 + i];
    g_test->calls.push_back(c);
    if (entry == k_alloc || entry == k_alloc_array || entry == k_alloc_flag) {
        u32 bytes = c.a[0];
        if (bytes == g_test->fail_bytes) return ret(ctx, 0);
        u32 block = g_test->next_block;
        // Rounds the step up to 4 KB, so a request for 64 bytes advances next_block by 0x1000.
        g_test->next_block += (bytes + 0xFFF) & ~0xFFFu;
        memset(g_ram + block, 0xCD, bytes);  // fresh heap memory is not zero
        return ret(ctx, block);
    }
    auto act = g_test->actions.find(entry);
    if (act != g_test->actions.end()) {
        set_reg(ctx, V0, 0);
        act->second(ctx);  // its $v0 stands unless an answer is set
        // An action alone decides $v0; with an answer or sequence set for the same entry, the
        // action's side effects stay and the lookups below supply the result.
        if (!g_test->answers.count(entry) && !g_test->sequences.count(entry)) return;
    }
    auto seq = g_test->sequences.find(entry);
    // Queued results are used up in order; once the queue is empty the fixed answer applies, or 0
    // when there is none.
    if (seq != g_test->sequences.end() && !seq->second.empty()) {
        u32 v = seq->second.front();
        seq->second.pop_front();
        return ret(ctx, v);
    }
    auto f = g_test->float_answers.find(entry);
    if (f != g_test->float_answers.end()) ret_f(ctx, f->second);
    auto a = g_test->answers.find(entry);
    ret(ctx, a == g_test->answers.end() ? 0 : a->second);
}

int gs_capture(u32 address, u32 size, u64 value) {
    (void)size;
    if (g_test != nullptr) g_test->gs.push_back({address, value});
    return 1;
}

}  // namespace

void ScTest::SetUp() {
    g_test = this;
    mmio_map(0x12000000, 0x2000, nullptr, gs_capture);
    install(0);
}

void ScTest::TearDown() {
    g_test = nullptr;
}

void ScTest::install(int release, const std::vector<u32>& fakes) {
    g_release_index = release;
    const GuestTableSet& t = g_sctl_guest_tables;
    std::vector<GuestFunctionRecord> records(t.table[release], t.table[release] + t.count[release]);
    for (u32 a : {k_alloc, k_alloc_array, k_alloc_flag}) records.push_back({a, 4, fake, "heap"});
    // A fake of another area stands in only where the release's program has the function: elsewhere
    // a call to it is the program's own call into nothing.
    for (u32 a : fakes)
        if (!testing_support::in_program_code(a) || testing_support::program_has(release, a))
            records.push_back({a, 4, fake, "fake"});
    h.install(records);
    calls.clear();
}

std::vector<u32> ScTest::table_fakes() {
    std::vector<u32> out;
    for (auto [table, fn] : {std::pair<u32, u32>{k_record_table, k_record_fn}, {k_root_table, k_root_fn},
                             {k_owner_table, k_owner_fn}}) {
        for (u32 s = 0; s < k_table_slots; s += 4) {
            st<u32>(ctx(), table + s, fn + s);
            out.push_back(fn + s);
        }
    }
    return out;
}

std::vector<Call> ScTest::of(u32 what) const {
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (c.what == what) out.push_back(c);
    }
    return out;
}

std::vector<u32> ScTest::order() const {
    std::vector<u32> out;
    for (const Call& c : calls) out.push_back(c.what);
    return out;
}

}  // namespace sctest
