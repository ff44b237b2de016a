/*
 * Runs guest functions against a zeroed RAM image in which calls to other areas and to fake
 * class-table slots land in one recording dispatcher. SetUp copies the program's function table
 * for release 0, appends a record for each faked address and slot, and installs the result. During
 * a run the dispatcher logs the call in g_calls, then answers from g_behaviour, or with 0 when
 * nothing was registered there. Tests register answers with on(), build objects with mem() and
 * table(), and read the log back through calls_to() and first(). The log, the behaviours and the
 * heap position are globals, so SetUp must reset them before a test builds anything.
 */
#include <cstring>
#include <map>

#include "tests/guest/scene_updaters/scene_test.h"

extern const GuestTableSet g_scenes_guest_tables;

namespace scene_test {

std::vector<Call> g_calls;

namespace {
std::map<u32, Behaviour> g_behaviour;
u32 g_heap_next;
SceneTest* g_test;

// The arguments are copied before the behaviour runs, because a behaviour may overwrite the
// registers. Its return value goes out through ret, and an empty behaviour counts as none.
void dispatch(GuestContext* ctx, u32 address) {
    Call c{address, {}, {ctx->fpr[12], ctx->fpr[13], ctx->fpr[14], ctx->fpr[15]}};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
    auto it = g_behaviour.find(address);
    ret(ctx, it != g_behaviour.end() && it->second ? it->second(ctx) : 0);
}

// Every address of another area that these tasks call.
const u32 k_faked[] = {
    0x001004B0, 0x00100530, 0x00100670, 0x001022C0, 0x00102580, 0x00138B20, 0x00138DE0, 0x00139590, 0x00139AB0,
    0x00139F30, 0x0013A040, 0x0013A470, 0x0013C340, 0x0013E020, 0x0013E080, 0x00149480, 0x0014C3D0, 0x0014C530,
    0x0014CEA0, 0x0014E7A0, 0x0014E900, 0x0014FCE0, 0x0014FE60, 0x0015CEB0, 0x00161C20, 0x00161E80, 0x00161EA0,
    0x00162490, 0x001624B0, 0x00162560, 0x00162CD0, 0x0016B410, 0x00172D40, 0x00177920, 0x00178760, 0x00178800,
    0x00178910, 0x0019EFD0, 0x0019EFE0, 0x001B5E20, 0x001B6E10, 0x001B6E20, 0x001B72D0, 0x001B8300, 0x0022B8A0,
    0x0022BB60, 0x0022BC10, 0x0022BCD0, 0x0022BD20, 0x0022BDB0, 0x0022BE40, 0x0022BED0, 0x0022BF30, 0x0022C190,
    0x0022C3F0, 0x0022C610, 0x002A35D0, 0x002A36E0, 0x002A59A0, 0x002AB090, 0x002AB2A0, 0x0030CC50, 0x0030CCB0,
    0x0030D140, 0x0030D170, 0x0030D1B0, 0x0030D290, 0x0030E810, 0x0030E910, 0x0030F310, 0x0030F550, 0x0030FCB0,
    0x0030FEE0, 0x00310300, 0x003108B0, 0x00310900, 0x003109B0, 0x00310A20, 0x00310B20, 0x00310B90, 0x00310D10,
    0x00310D60, 0x00310EB0, 0x00310F10, 0x00310F90, 0x00310FD0, 0x00311050, 0x003110C0, 0x00311150, 0x003131C0,
    0x00313200, 0x00313460, 0x00313680, 0x003136A0, 0x003136C0, 0x00313770, 0x00313820, 0x003138F0, 0x00313930,
    0x00313AC0, 0x0031F080, 0x0031F140, 0x0031F200, 0x0031F2B0, 0x0031F2F0, 0x0031F380, 0x0031F3C0, 0x0031F3F0,
    0x0031F4B0, 0x0031F610, 0x0031F810, 0x00320CF0, 0x00321030, 0x00321210, 0x00321250, 0x00321630, 0x003217E0,
    0x00321A60, 0x00322270, 0x00322290, 0x00322300, 0x003225E0, 0x00322A80, 0x00322C40, 0x00322CD0, 0x00322E00,
    0x00323140, 0x0035C810, 0x003B78A0, 0x003B7900, 0x003B79C0, 0x003B7B50, 0x003B7C20,
};

// A bump allocator that frees nothing. Failure is matched on the exact byte count before rounding,
// so other sizes still succeed while one is refused.
u32 heap_take(GuestContext* ctx) {
    u32 bytes = arg<0>(ctx);
    if (g_test->fail_bytes_ != 0 && bytes == g_test->fail_bytes_) return 0;
    u32 block = g_heap_next;
    u32 span = (bytes + 31) & ~31u;
    // Sizes round up to 32: 432 bytes take 448. A request for 0 still advances by 32, so two empty
    // blocks get different addresses.
    g_heap_next += span ? span : 32;
    memset(g_ram + block, 0, span);
    return block;
}
}  // namespace

void SceneTest::SetUp() {
    g_test = this;
    g_calls.clear();
    g_behaviour.clear();
    g_heap_next = k_heap_base;
    g_release_index = 0;
    memset(g_ram, 0, 0x02000000);
    const GuestTableSet& t = g_scenes_guest_tables;
    std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
    for (u32 a : k_faked) records.push_back({a, 4, dispatch, "fake"});
    // 32 tables of 0x200 / 4 = 128 slots give 4096 records, which is why table() needs k below 32.
    for (u32 k = 0; k < 32; ++k)
        for (u32 s = 0; s < 0x200; s += 4) records.push_back({slot(k, s), 4, dispatch, "fake slot"});
    h.install(std::move(records));
    h.reset_context();
    on(0x00100670, heap_take);
    on(0x00100530, heap_take);
}

// The release index is global and a test may switch it, so it goes back to 0 for whatever runs
// next.
void SceneTest::TearDown() { g_release_index = 0; }

void SceneTest::on(u32 address, Behaviour b) { g_behaviour[address] = std::move(b); }

// The table is built on first use and cached, so objects given the same k share one table and log
// to the same slot addresses.
u32 SceneTest::table(u32 k) {
    if (tables_[k] == 0) {
        tables_[k] = mem(0x200);
        for (u32 s = 0; s < 0x200; s += 4) st<u32>(ctx(), tables_[k] + s, slot(k, s));
    }
    return tables_[k];
}

// Blocks are rounded to 64 bytes, so 432 takes 448. A request for 0 does not advance, and the next
// call returns the same address.
u32 SceneTest::mem(u32 bytes) {
    u32 at = mem_next_;
    mem_next_ += (bytes + 63) & ~63u;
    memset(g_ram + at, 0, bytes);
    return at;
}

// Returns copies, so a result stays valid after g_calls is cleared.
std::vector<Call> SceneTest::calls_to(u32 address) const {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

int SceneTest::first(u32 address) const {
    for (size_t i = 0; i < g_calls.size(); ++i)
        if (g_calls[i].address == address) return (int)i;
    return -1;
}

}  // namespace scene_test
