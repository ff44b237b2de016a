/*
 * Answers the guest calls that the sound and movie tests fake, and records them. SetUp zeroes
 * guest memory, then installs the folder's own functions and one shared handler, dispatch, at the
 * faked addresses. A call to such an address makes dispatch append the arguments to g_calls, look
 * the address up in g_behaviour and return what the behaviour gives. Functions known only by
 * symbol forward to pseudo addresses and so pass through the same handler. Records, behaviours and
 * heap position are globals, so a derived SetUp must run this one before it adds anything.
 */
#include <cstring>
#include <map>

#include "tests/guest/game_sound/gs_test.h"

extern const GuestTableSet g_gsound_guest_tables;

namespace gs_test {

using namespace guest;

std::vector<Call> g_calls;

namespace {
std::map<u32, Behaviour> g_behaviour;
u32 g_heap_next;
u32 g_fail_bytes;

// The record is stored before the behaviour runs, so a behaviour that changes registers or calls
// further fakes cannot alter it, and nested calls follow their caller in g_calls.
void dispatch(GuestContext* ctx, u32 address) {
    Call c{address, {}, arg_f<0>(ctx)};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
    auto it = g_behaviour.find(address);
    ret(ctx, it != g_behaviour.end() && it->second ? it->second(ctx) : 0);
}

u32 heap_take(GuestContext* ctx) {
    u32 bytes = arg<0>(ctx);
    // The failure matches the exact size asked for, before rounding, and 0 switches it off. A
    // failed request leaves the heap position alone.
    if (g_fail_bytes != 0 && bytes == g_fail_bytes) return 0;
    u32 block = g_heap_next;
    u32 span = (bytes + 31) & ~31u;
    // A request of 20 bytes advances 32 and one of 33 advances 64. A request of 0 still advances
    // 32, so two blocks never share an address.
    g_heap_next += span ? span : 32;
    memset(g_ram + block, 0xCD, span);
    return block;
}

// Every address of another area that these classes call.
const u32 k_faked[] = {
    0x00100670, 0x00100530, 0x00100320, 0x001004B0, 0x00100430, 0x00111888, 0x001285D8, 0x0010F660, 0x0010F670,
    0x0010F680, 0x0010F6A0, 0x0010F8E0, 0x0010FF58, 0x001186A0, 0x001186F8, 0x0010F460, 0x0010F470, 0x0010F480,
    0x0010F4B0, 0x0010F550, 0x0010F580, 0x0010F590, 0x00110510, 0x00112858, 0x00112C20, 0x00112A28, 0x00112C60,
    0x00112CF8, 0x00112DC8, 0x00113110, 0x001177B8, 0x00102580, 0x001022C0, 0x002AB430, 0x002AB360, 0x002AB3D0,
    0x002AB310, 0x002A8700, 0x002A86B0, 0x002AA590, 0x002AA530, 0x002AA3D0, 0x002A9030, 0x002A9A30, 0x002A99F0,
    0x002A9C30, 0x002AA9E0, 0x002AA8F0, 0x002AAC90, 0x002AABF0, 0x002AAB80, 0x002AAA70, 0x002AC240, 0x002AD4B0,
    0x002AD460, 0x002AD5C0, 0x002AD6E0, 0x002AD690, 0x002B0BC0, 0x002B0B60, 0x002B09B0, 0x00139590, 0x00139AB0,
    0x00139F30, 0x00157630, 0x00157340, 0x0015C970, 0x002C5110, 0x002C5250, 0x002C51F0, 0x002C5190, 0x0024C350,
    0x0024C480, 0x0024C598, 0x0024C678, 0x0024C958, 0x0024C9D0, 0x0024D7E0, 0x0024D7C8, 0x0024BEC0, 0x0024E100,
    0x0024E118, 0x00249570, 0x00249E30, 0x0024A4D8, 0x0024A840, 0x0024A998, 0x0024AF48, 0x0024AFE0, 0x0024B358,
    0x0024B530, 0x0024B6F0, 0x0024B758, 0x002556F8, 0x00254B58, 0x00254FE0, 0x00255608, 0x00256410, 0x002564C0,
    0x00257278, 0x002573E8, 0x00254700, 0x00257D38, 0x0027BBE8, 0x0027C258, 0x0027FFB8,
};
}  // namespace

std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

void GameSoundTest::SetUp() {
    g_calls.clear();
    g_behaviour.clear();
    g_heap_next = k_heap_base;
    g_fail_bytes = 0;
    g_release_index = 0;
    memset(g_ram, 0, 0x01000000);
    const GuestTableSet& t = g_gsound_guest_tables;
    std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
    for (u32 a : k_faked) records.push_back({a, 4, dispatch, "fake"});
    // The steps of 4 also cover offset 24, which no Symbol names.
    for (u32 a = k_sym_base; a <= k_free; a += 4) records.push_back({a, 4, dispatch, "fake symbol"});
    h.install(std::move(records));
    h.reset_context();
    for (u32 a : {0x00100670u, 0x00100530u, 0x00100320u}) on(a, heap_take);
    // The interrupt pair answers that interrupts were on; the engine lock passes.
    on(0x001186A0, [](GuestContext*) { return 1u; });
}

// This only stores the answer. The address must already have a fake installed, otherwise the
// behaviour is not reached.
void GameSoundTest::on(u32 address, Behaviour b) { g_behaviour[address] = std::move(b); }

void GameSoundTest::fake(u32 address, Behaviour b) {
    h.add(address, dispatch, "test fake");
    on(address, std::move(b));
}

u32 GameSoundTest::mem(u32 bytes) {
    // Blocks start on 64-byte boundaries from 0x00C00000. The position is a fixture member, so it
    // starts afresh with each test.
    u32 at = mem_next_;
    mem_next_ += (bytes + 63) & ~63u;
    memset(g_ram + at, 0, bytes);
    return at;
}

void GameSoundTest::put_string(u32 address, const std::string& text) {
    // The loop runs one past the text to write the terminating 0.
    for (size_t i = 0; i <= text.size(); ++i) st<u8>(ctx(), address + (u32)i, i < text.size() ? (u8)text[i] : 0);
}

std::string GameSoundTest::get_string(u32 address) {
    std::string s;
    for (u8 c; (c = ld<u8>(ctx(), address + (u32)s.size())) != 0;) s.push_back((char)c);
    return s;
}

void GameSoundTest::fail_alloc(u32 bytes) { g_fail_bytes = bytes; }

// The table has 0x40 zeroed bytes, so the last word slot is 0x3C and slots not listed hold 0.
u32 GameSoundTest::table(std::vector<std::pair<u32, u32>> slots) {
    u32 t = mem(0x40);
    for (auto [offset, target] : slots) st<u32>(ctx(), t + offset, target);
    return t;
}

}  // namespace gs_test

// The functions named by symbol: their stand-ins route to the pseudo addresses.
namespace guest {
GUEST_UNLISTED(File_IsBusy) { guest_call(ctx, gs_test::k_file_is_busy); }
GUEST_UNLISTED(ADXPS2_SetupDvdFs) { guest_call(ctx, gs_test::k_setup_dvd_fs); }
GUEST_UNLISTED(mwPlyInitSfdFx) { guest_call(ctx, gs_test::k_init_sfd); }
GUEST_UNLISTED(mwPlyCalcWorkCprmSfd) { guest_call(ctx, gs_test::k_calc_work); }
GUEST_UNLISTED_EU(mwPlyCreateSofdec) { guest_call(ctx, gs_test::k_create_sofdec); }
GUEST_UNLISTED_EU(mwPlyEntryFname) { guest_call(ctx, gs_test::k_entry_fname); }
GUEST_UNLISTED_EU(mwPlyStartSeamless) { guest_call(ctx, gs_test::k_start_seamless); }
GUEST_UNLISTED_EU(mwPlyReleaseSeamless) { guest_call(ctx, gs_test::k_release_seamless); }
GUEST_UNLISTED_EU(mwPlySetLpFlg) { guest_call(ctx, gs_test::k_set_loop); }
GUEST_UNLISTED_EU(mwPlyGetCurFrm) { guest_call(ctx, gs_test::k_get_frame); }
GUEST_UNLISTED(mwPlyRelCurFrm) { guest_call(ctx, gs_test::k_release_frame); }
GUEST_UNLISTED(sprintf) { guest_call(ctx, gs_test::k_sprintf); }
GUEST_UNLISTED(malloc) { guest_call(ctx, gs_test::k_malloc); }
GUEST_UNLISTED(free) { guest_call(ctx, gs_test::k_free); }
}  // namespace guest
