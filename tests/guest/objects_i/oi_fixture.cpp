// The fakes and the fixture of oi_fixture.h.
#include "tests/guest/objects_i/oi_fixture.h"

#include <cstring>
#include <map>

#include "runtime/release.h"

// The generated table of the executable's guest functions: each executable names its own.
#ifndef OI_GUEST_TABLES
#define OI_GUEST_TABLES g_objects_i_guest_tables
#endif
// Puts each test on zeroed guest memory with the executable's own function table, plus fakes for
// the allocator, the task functions and a class table's slots. The fakes log their calls in
// g_calls, which calls_to filters by address in call order. SetUp resets this shared state, so a
// test sets g_result or g_fail_bytes only after it has run.
extern const GuestTableSet OI_GUEST_TABLES;

namespace oi_test {

using namespace guest;

std::vector<Call> g_calls;
std::vector<u32> g_freed;
u32 g_fail_bytes;
std::map<u32, u32> g_result;

namespace {
u32 g_heap_next;

void record(GuestContext* ctx, u32 entry) { g_calls.push_back({entry, arg<0>(ctx), arg<1>(ctx)}); }
void fake_record(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    auto r = g_result.find(entry);
    // An entry in g_result wins, even one of 0, over the built-in answer for 0x0013AA20.
    ret(ctx, r != g_result.end() ? r->second : entry == 0x0013AA20 ? 0x00DD0000u : 0u);  // the scheduler's list
}
void fake_alloc(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 bytes = arg<0>(ctx);
    // Only an exact match in size fails, so a test can pick out one allocation among several; the
    // failed call is still in g_calls.
    if (g_fail_bytes != 0 && bytes == g_fail_bytes) return ret(ctx, 0);
    u32 at = g_heap_next;
    // Keeps blocks 16-byte aligned with at least 16 unused bytes between them: 144 bytes advance
    // the heap by 160.
    g_heap_next += (bytes + 31) & ~15u;
    memset(g_ram + at, 0xCD, bytes);  // fresh heap memory is not zero
    ret(ctx, at);
}
void fake_free(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // A free of 0 is logged as a call but not as a freed block, so g_freed counts real blocks
    // only.
    if (arg<0>(ctx) != 0) g_freed.push_back(arg<0>(ctx));
}
}  // namespace

void recording_fake(GuestContext* ctx, u32 entry) { fake_record(ctx, entry); }

std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

void ObjectsITest::SetUp() {
    memset(g_ram, 0, GUEST_RAM_SIZE);
    g_calls.clear();
    g_freed.clear();
    g_fail_bytes = 0;
    g_result.clear();
    g_heap_next = 0x01000000;
    g_release_index = 0;
    g_release_addresses = g_release_address_rows[0];
    h.reset_context();
    const GuestTableSet& t = OI_GUEST_TABLES;
    // A copy, because the fakes are appended to the folder's own records before the install.
    std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
    records.push_back({0x00100670, 4, fake_alloc, "alloc"});
    records.push_back({0x00100530, 4, fake_alloc, "alloc_array"});
    records.push_back({0x00100320, 4, fake_alloc, "alloc_flagged"});
    records.push_back({0x001004B0, 4, fake_free, "free"});
    records.push_back({0x00100430, 4, fake_free, "free_array"});
    for (u32 a : {0x0013A040u, 0x00139F30u, 0x0013AA20u, 0x0013A4F0u, 0x0013A470u})
        records.push_back({a, 4, fake_record, "task fake"});
    for (u32 off = 0; off < 0x100; off += 4) records.push_back({k_slot_fns + off, 4, fake_record, "slot fake"});
    h.install(records);
    recording_slots(k_class_table);
}

void ObjectsITest::recording_slots(u32 table) {
    for (u32 off = 0; off < 0x100; off += 4) st<u32>(ctx(), table + off, k_slot_fns + off);
}

u32 ObjectsITest::mem(u32 bytes) {
    u32 at = mem_next_;
    mem_next_ += (bytes + 15) & ~15u;
    memset(g_ram + at, 0, bytes);
    return at;
}

u32 ObjectsITest::text(const char* s) {
    u32 n = (u32)strlen(s) + 1, at = mem(n);
    memcpy(g_ram + at, s, n);
    return at;
}

}  // namespace oi_test
