#include "tests/guest/battle_fighters/fighter_test.h"

namespace fighter_test {

namespace {
// Every function outside the fighters that their routines call (the heap is the engine
// fixture's; the battle main update's own routines run as they are).
const u32 k_callees[] = {
    0x001023D0, 0x00102360, 0x00141AA0, 0x00177FB0, 0x0019AB60, 0x001A1F30, 0x001B6550, 0x001E6920, 0x001E7F50,
    0x001EEDE0, 0x002AC130, 0x002B30A0, 0x002B3100, 0x002FB3C0, 0x002FB3F0, 0x00318FE0, 0x00319250, 0x003192D0,
    0x003194A0, 0x00139F30,
    // The state machine's.
    0x00158340, 0x00159190, 0x001E76F0, 0x002FB330, 0x002FB370, 0x00317BC0, 0x00318260, 0x00318500, 0x0031EA70,
    0x00147BA0,
    // The hits', damage's and sounds'.
    0x00194460, 0x001E7600, 0x001E7680, 0x002E5AB0, 0x002E8440, 0x002EA600, 0x00307A30, 0x0031E4E0, 0x0031E4F0,
    0x0031A920, 0x0035D340, 0x0035D380, 0x0035D400, 0x0035D420, 0x0035D450, 0x00318000, 0x0031EBB0, 0x0031E5F0,
    0x00157E90, 0x00157F30, 0x0015BBD0, 0x001B5E90, 0x001B62D0, 0x001EE8D0, 0x001EE950, 0x001EEC00, 0x001EEED0,
    0x002F5CE0, 0x002F5D00, 0x0031E480, 0x0031EB60, 0x002ACE80,
    // The gauge display's.
    0x0031E460, 0x0016F380, 0x001E75D0, 0x002EA430, 0x001E51A0, 0x0031E8C0, 0x0031E8D0, 0x0031EAB0, 0x0031AF80,
    // The attached objects' and facing's.
    0x00147BE0, 0x00164B80, 0x001E5400, 0x001E71D0, 0x001E71F0, 0x001E7720, 0x001E8970, 0x0013AEA0, 0x0013ADA0,
    0x002ABB90, 0x00147BD0, 0x00158A30};
}  // namespace

void FighterTest::SetUp() {
    EngineTest::SetUp();
    for (u32 a : k_callees) recorder(a);
    GuestContext* c = ctx();
    for (u32 a = F0; a < F1 + 0x10000; a += 4) st<u32>(c, a, 0);
    const u32 tables[] = {Fighter::vt_fighter, Fighter::vt_part, 0x004C8AE0, RootObject::vt_root, 0x004D0780};
    for (u32 t : tables) table(t);
    // The force objects' tables: their acceleration and scale slots answer as recorders.
    table(Fighter::vt_air_force, 16);
    table(Fighter::vt_slide_force, 16);
}

void FighterTest::table(u32 address, u32 slots) {
    for (u32 s = 0; s < slots; s += 4) {
        st<u32>(ctx(), address + s, slot_fn(address, s));
        recorder(slot_fn(address, s));
    }
}

void FighterTest::build(u32 f, u32 in_charge) { call(ctx(), func_002EAF30, 0, f, in_charge); }

void FighterTest::sides() {
    GuestContext* c = ctx();
    for (u32 a = B; a < B + 0x800; a += 4) st<u32>(c, a, 0);
    st<u32>(c, battle_state_ptr, B);
    const u32 fighters[2] = {F0, F1};
    for (u32 i = 0; i < 2; ++i) {
        u32 s = B + BattleState::sides + BattleSide::size * i;
        BattleSide::index.set(c, s, (u16)i);
        BattleSide::slot.set(c, s, fighters[i]);
        FighterBase::side.set(c, fighters[i], s);
        st<u32>(c, B + 968 + 4 * i, fighters[i]);
    }
}

}  // namespace fighter_test
