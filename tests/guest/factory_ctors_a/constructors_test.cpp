// The FactoryObject root, the CommonPart and CommonPartExt constructors and the small factory
// classes, store for store over memory filled with 0xFF, with the return addresses the
// descriptions give.
#include "guest/factory_ctors_a/factory_ctors_a.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/runtime.h"
#include "tests/guest/factory_dtors_a/factory_fixture.h"

namespace guest {
// Where a line gives two addresses, the second is 0x6330 above the first, here 0x00395880 -
// 0x0038F550. A new pair can be checked against that distance. GUEST_DECLARE_EU takes only the
// name.
GUEST_DECLARE2(func_0038F550, 0x0038F550, 0x00395880);
GUEST_DECLARE2(func_0038AF30, 0x0038AF30, 0x00391260);
GUEST_DECLARE2(func_0038AFB0, 0x0038AFB0, 0x003912E0);
GUEST_DECLARE2(func_0038B5D0, 0x0038B5D0, 0x00391900);
GUEST_DECLARE2(func_0038C1D0, 0x0038C1D0, 0x00392500);
GUEST_DECLARE2(func_003901E0, 0x003901E0, 0x00396510);
GUEST_DECLARE2(func_00393900, 0x00393900, 0x00399C30);
GUEST_DECLARE2(func_003939A0, 0x003939A0, 0x00399CD0);
GUEST_DECLARE2(func_00394D60, 0x00394D60, 0x0039B090);
GUEST_DECLARE_EU(func_0038A9D0);
GUEST_DECLARE2(func_0038AA40, 0x0038AA40, 0x00390D70);
GUEST_DECLARE2(func_00394970, 0x00394970, 0x0039ACA0);
GUEST_DECLARE_EU(func_0038A680);
GUEST_DECLARE2(func_0038D6D0, 0x0038D6D0, 0x00393A00);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

// Addresses of callees as they show up in Call::fn. The tests compare the recorded order of these
// values, so the enum is fixed to u32 to fit the std::vector<u32> lists.
enum : u32 {
    NODE_CTOR = 0x00240AE0, ROOT_CTOR = 0x00141AA0, RSO_CTOR = 0x001B3F50, ELEMENT_CTOR = 0x00152580,
    ANIMATION_CTOR = 0x00155990, CURSOR_CTOR = 0x001B3F30, TRACK_CTOR = 0x001B3EF0, BASE_CTOR = 0x001B3AD0,
    FOUR_FLOATS = 0x0013E630, IDENTITY = 0x00183610, POINT = 0x00149480, ARRAY_CTOR = 0x001023D0, RESET = 0x001B4EB0,
};

u32 g_polls = 0;
// Raising a new tick inside the hook makes the next poll find work as well. Without it only the
// first poll after the test's own tick would run the hook, and the count would not tell three
// polls from one.
void count_poll(GuestContext*) {
    ++g_polls;
    vblank_tick();  // the interrupt stays pending throughout
}

class Constructors : public FactoryTest {};

// The hook must be installed and the counter zeroed before the first tick is raised, and the
// constructor must run with that tick pending. The registers are seeded last, so that nothing in
// the set-up can disturb the values compared after the call.
TEST_F(Constructors, TheFactoryObjectRootStoreForStoreWithThreePolls) {
    const u32 o = object(400);
    runtime_connect();
    ee_kernel_reset();
    add_vblank_hook(VBLANK_AFTER_HANDLERS, count_poll);
    g_polls = 0;
    vblank_tick();
    const u32 sp = reg(ctx(), SP);
    // A marker in a callee-saved register: the constructor needs $s0 for itself and has to hand
    // 0x5050 back.
    set_reg64(ctx(), S0, 0x5050);
    EXPECT_EQ(call(ctx(), func_0038ABA0, 0x00100008u, o), o);
    // Copied before the clean-up below, because a further run of the hook inside kernel_poll would
    // raise g_polls again.
    const u32 polls = g_polls;
    __atomic_store_n(&g_interrupt_pending, 0, __ATOMIC_SEQ_CST);
    kernel_poll();  // take the tick the last poll raised
    EXPECT_EQ(polls, 3u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fn, (u32)NODE_CTOR);
    EXPECT_EQ(calls[0].a0, o);
    // The return address is eight bytes past the call instruction, since MIPS runs a delay slot
    // first. 0x0038ABB4 is entry + 0x14, so the call stands at entry + 0x0C.
    EXPECT_EQ(calls[0].ra, 0x0038ABB4u);
    // Each row names an offset, the width of the store and the value expected there. The second
    // table pointer, at +172, is the first plus 0x18: 0x004CD7D0 + 0x18 = 0x004CD7E8. The word
    // 0x3F800000 is 1.0f. Rows expecting all ones guard against a store that is too wide or one
    // too many.
    const struct {
        u32 at, width, value;
    } fields[] = {{144, 4, 0x004CD7D0}, {160, 4, 0}, {164, 4, 0}, {168, 4, 0}, {172, 4, 0x004CD7E8}, {176, 4, 0},
                  {180, 4, 0x3F800000}, {184, 4, 0}, {188, 4, 0}, {192, 1, 0}, {196, 4, 0}, {200, 4, 0},
                  {332, 4, 0}, {336, 4, 0}, {340, 4, 0}, {344, 2, 0}, {346, 2, 0}, {348, 2, 0},
                  // Not written: the words +148 to +156, the bytes +193 to +195, the halfword +350, +352 on.
                  {148, 4, 0xFFFFFFFF}, {152, 4, 0xFFFFFFFF}, {156, 4, 0xFFFFFFFF}, {193, 1, 0xFF}, {194, 2, 0xFFFF},
                  {350, 2, 0xFFFF}, {352, 4, 0xFFFFFFFF}};
    for (const auto& f : fields) {
        const u32 v = f.width == 4 ? ld<u32>(ctx(), o + f.at) : f.width == 2 ? ld<u16>(ctx(), o + f.at) : ld<u8>(ctx(), o + f.at);
        EXPECT_EQ(v, f.value) << f.at;
    }
    // Thirty-two cleared words run from +204 to +328 and end right where the table's entry for
    // +332 takes over.
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(ld<u32>(ctx(), o + 204 + 4 * i), 0u) << i;
    EXPECT_EQ(reg(ctx(), SP), sp);
    EXPECT_EQ(reg64(ctx(), S0), 0x5050u);
    EXPECT_EQ(reg(ctx(), RA), 0x00100008u);
    // The next three registers are leftovers of the constructor's last instructions, not results.
    // They are compared because the translated function has to leave the same register state
    // behind as well as the same memory.
    EXPECT_EQ(reg(ctx(), A0), 0x3F800000u);
    EXPECT_EQ(reg(ctx(), A1), o + 128);
    EXPECT_EQ(reg(ctx(), V1), 0x004CD7D0u);
}

TEST_F(Constructors, TheCommonPartIsBuiltInChargeLevelByLevel) {
    const u32 p = object(1408);
    // The arguments after the object are the in-charge flag, 1 here, and a number that is passed
    // on to the ANIMATION_CTOR call, where it shows up again as a1 = 8.
    EXPECT_EQ(call(ctx(), func_0038C3F0, 0x00100008u, p, 1u, 8u), p);
    EXPECT_EQ(fns(), (std::vector<u32>{ROOT_CTOR, RSO_CTOR, ELEMENT_CTOR, ANIMATION_CTOR, CURSOR_CTOR, TRACK_CTOR, FOUR_FLOATS}));
    // The root object lies behind the part's own fields at +1340, yet it is built first, because
    // the part is in charge of it.
    EXPECT_EQ(calls[0].a0, p + 1340);
    EXPECT_EQ(calls[2].a0, p + 192);
    EXPECT_EQ(calls[2].a1, 0u);
    EXPECT_EQ(calls[3].a0, p + 1104);
    EXPECT_EQ(calls[3].a1, 8u);
    EXPECT_EQ(calls[6].a0, p + 1296);
    EXPECT_EQ(calls[6].f12, 1.0f);
    EXPECT_EQ(calls[6].f13, 1.0f);
    // Offsets are relative to the part. The entry for +448 is the one value that is itself an
    // offset: the part keeps a pointer to its root there, so the loop adds p and expects p + 1340.
    // The tables at the other offsets are those of the last level to write them.
    const struct {
        u32 at, value;
    } words[] = {{448, 1340},        {8, 0x004D0E50},    {104, 0x004D0E64},  {160, 0x004D0E78},   {468, 0x004D0EB8},
                 {1340 + 16, 0x004D0FB8}, {624, 0x004D0F00}, {952, 0x004D0F20}, {1148, 0x004D0F50}, {1212, 0x004D0F5C},
                 {1288, 0x004D0F70}, {1340 + 20, 0},     {1336, 0xFFFFFFFF}, {1312, 0},           {1328, 0}};
    for (const auto& w : words) EXPECT_EQ(ld<u32>(ctx(), p + w.at), w.at == 448 ? p + w.value : w.value) << w.at;
    EXPECT_EQ(ld<u8>(ctx(), p + 1332), 0u);
    EXPECT_EQ(ld<u8>(ctx(), p + 1333), 1u);
    // Only the low halfword of the flag counts: 0x10000 is not in charge.
    calls.clear();
    // When the part is not in charge, its caller has already built the root and set the pointer at
    // +448. The test plays that caller, and puts 0x77 in the root's word at +20 so that the
    // clearing of that word on this path can be seen.
    const u32 q = object(1408);
    st<u32>(ctx(), q + 448, q + 1340);
    st<u32>(ctx(), q + 1340 + 20, 0x77);
    call(ctx(), func_0038C3F0, 0x00100008u, q, 0x10000u, 2u);
    // With no root call in front, every later call moves up one place: calls[2] is now
    // ANIMATION_CTOR, which was calls[3] above, and its a1 is the 2 passed in.
    EXPECT_EQ(fns()[0], (u32)RSO_CTOR);
    EXPECT_EQ(calls[2].a1, 2u);
    EXPECT_EQ(ld<u32>(ctx(), q + 1340 + 20), 0u);
}

// This part is 1600 bytes long, against 1408 for the CommonPart, so its root sits at +1516 instead
// of +1340. Code that looks for the root has to go through the pointer at +448 and not through a
// fixed offset.
TEST_F(Constructors, TheCommonPartExtOverTheCommonObjectBase) {
    const u32 p = object(1600);
    EXPECT_EQ(call(ctx(), func_0038F2C0, 0x00100008u, p, 1u, 8u), p);
    EXPECT_EQ(fns(), (std::vector<u32>{ROOT_CTOR, BASE_CTOR, IDENTITY, IDENTITY, POINT, POINT}));
    // The base gets 0 for its flag because calls[0] has already built the root. With a 1 here the
    // root would be built a second time, at the base's own idea of its place.
    EXPECT_EQ(calls[1].a1, 0u);
    EXPECT_EQ(calls[1].a2, 8u);
    EXPECT_EQ(calls[3].a0, p + 1408);
    EXPECT_EQ(calls[5].a0, p + 1488);
    EXPECT_EQ(ld<u32>(ctx(), p + 448), p + 1516);
    EXPECT_EQ(ld<u32>(ctx(), p + 1516 + 16), 0x004D0E2Cu);
    EXPECT_EQ(ld<u32>(ctx(), p + 1516 + 20), 0u);
    EXPECT_EQ(ld<u32>(ctx(), p + 1512), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), p + 1508), 0u);
    EXPECT_EQ(ld<u8>(ctx(), p + 1504), 0u);
    EXPECT_EQ(ld<u32>(ctx(), p + 1288), 0x004D0DE0u);
    EXPECT_EQ(ld<u32>(ctx(), p + 1336), 0xFFFFFFFFu);  // the CommonPart's word is none of this part's
}

// The small classes: the root by its call, the intermediate tables, the members with their return
// addresses, the class's tables. The root is this folder's own: its Node call shows first.
TEST_F(Constructors, TheSmallClassesBuildTheirMembersInOrder) {
    // A member constructor the class is expected to call: its address, the member's offset in the
    // object, its arguments, and the return address counted from the start of the class's
    // constructor. An argument of k_any32 stands for one that is not compared.
    struct Member {
        u32 fn, offset, a1, a2, ra_offset;
    };
    // Members stand back to back, so each offset follows from the sizes before it. In the third
    // row 384 + 1408 = 1792 for the second member and 1792 + 1600 = 3392 for the third. Where a
    // row calls several such constructors, the return addresses are 0x10 apart, which is four
    // instructions for each call.
    const struct {
        GuestFunction fn;
        u32 self, base, own;
        std::vector<Member> members;
    } rows[] = {
        {func_0038F550, 0x0038F550, 0x004D8990, 0x004D36F0, {{0x0038C3F0, 384, 1, 8, 0x3C}, {0x0038F2C0, 1792, 1, 8, 0x4C}}},
        {func_00393900, 0x00393900, 0x004D6F90, 0x004D43F0,
         {{0x0038C3F0, 384, 1, 2, 0x3C}, {0x0038C3F0, 1792, 1, 2, 0x4C}, {0x0038C3F0, 3200, 1, 2, 0x5C}, {0x0038C3F0, 4608, 1, 2, 0x6C}}},
        {func_003939A0, 0x003939A0, 0x004D7010, 0x004D4470,
         {{0x0038C3F0, 384, 1, 2, 0x3C}, {0x0038F2C0, 1792, 1, 2, 0x4C}, {0x0038F2C0, 3392, 1, 2, 0x5C}}},
        {func_00394D60, 0x00394D60, 0x004D4B70, 0x004D4AF0, {{0x00394970, 352, k_any32, k_any32, 0x34}}},
        {func_0038A9D0, 0x0038A9D0, 0x004CDBE0, 0x004CDB60, {{0x0038AA40, 352, k_any32, k_any32, 0x34}, {0x0038A680, 1024, k_any32, k_any32, 0x3C}}},
    };
    for (const auto& r : rows) {
        calls.clear();
        // One size serves all rows. The furthest CommonPart starts at 4608 and ends at 6016, well
        // inside 7000.
        const u32 o = object(7000);
        EXPECT_EQ(call(ctx(), r.fn, 0x00100008u, o, 1u), o);
        EXPECT_EQ(calls[0].fn, (u32)NODE_CTOR);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), r.own) << std::hex << r.self;
        // The class's second table always lies 0x18 behind its first, so the rows need to give
        // only one of them.
        EXPECT_EQ(ld<u32>(ctx(), o + 172), r.own + 0x18) << std::hex << r.self;
        EXPECT_EQ(ld<u32>(ctx(), o + 180), 0x3F800000u);
        // Each member's first call comes from the row's return address.
        for (const Member& m : r.members) {
            bool found = false;
            for (const Call& c : calls) {
                // A member constructor that really runs leaves no record of its own, only the
                // calls it makes. The first of those may be on the member's root, so the root
                // offsets of the two part kinds, 1340 and 1516, count as a hit too.
                if (c.a0 != o + m.offset && c.a0 != o + m.offset + 1340 && c.a0 != o + m.offset + 1516) continue;
                found = true;
                break;
            }
            EXPECT_TRUE(found) << std::hex << r.self << " " << m.offset;
            // A member constructor of another folder is a recording fake: its return address shows.
            for (const Call& c : calls_to(m.fn)) {
                if (c.a0 != o + m.offset) continue;
                // For the first row and its first member this is 0x0038F550 + 0x3C = 0x0038F58C.
                EXPECT_EQ(c.ra, r.self + m.ra_offset) << std::hex << r.self;
                if (m.a1 != k_any32) { EXPECT_EQ(c.a1, m.a1); }
            }
        }
    }
}

TEST_F(Constructors, TheArrayClassesAndTheScheduledObject) {
    {
        const u32 o = object(2000);
        call(ctx(), func_0038AF30, 0x00100008u, o, 1u);
        // The array helper is faked, so the elements are never built here and only its arguments
        // can be checked: the first element, the element's constructor, a second function address
        // and the stride. The element constructor 0x0038AFB0 is run by itself in the next block.
        const std::vector<Call> arrays = calls_to(ARRAY_CTOR);
        ASSERT_EQ(arrays.size(), 1u);
        EXPECT_EQ(arrays[0].a0, o + 352);
        EXPECT_EQ(arrays[0].a1, 0x0038AFB0u);
        EXPECT_EQ(arrays[0].a2, 0x001B1080u);
        EXPECT_EQ(arrays[0].a3, 400u);
        EXPECT_EQ(arrays[0].ra, 0x0038AF30u + 0x4C);
        // The array starts at +352, and four strides of 400 bytes reach exactly +1952, the first
        // byte after it. The neighbour at +1953 must keep its fill, which shows that a single byte
        // is stored.
        EXPECT_EQ(ld<u8>(ctx(), o + 1952), 0u);
        EXPECT_EQ(ld<u8>(ctx(), o + 1953), 0xFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 1960), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D1F40u);
    }
    {
        calls.clear();
        const u32 o = object(400);
        call(ctx(), func_0038AFB0, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004CD740u);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004CD758u);
        EXPECT_EQ(ld<u16>(ctx(), o + 376), 0xFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 364), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 356), 0xFFFFFFFFu);  // the reset's, faked here
        const std::vector<Call> resets = calls_to(RESET);
        ASSERT_EQ(resets.size(), 1u);
        EXPECT_EQ(resets[0].ra, 0x0038AFB0u + 0x44);
        calls.clear();
        // This runs over the object the call above has just built, not over fresh fill, so only
        // the table it replaces at +144 is compared.
        call(ctx(), func_0038B5D0, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D1DA0u);
    }
    {  // The PartFactoryBase family keeps its constant at +1792.
        // Each class stores its own small constant k after the part, at 384 + 1408 = 1792. The
        // other offsets compared are the same for the whole family.
        const struct {
            GuestFunction fn;
            u32 k, own;
        } rows[] = {{func_0038C1D0, 10, 0x004E1FA0}, {func_003901E0, 4, 0x004E1C20}};
        for (const auto& r : rows) {
            const u32 o = object(1856);
            call(ctx(), r.fn, 0x00100008u, o, 1u);
            EXPECT_EQ(ld<u32>(ctx(), o + 1792), r.k);
            EXPECT_EQ(ld<u32>(ctx(), o + 144), r.own);
            EXPECT_EQ(ld<u32>(ctx(), o + 384 + 1336), 0xFFFFFFFFu);
            EXPECT_EQ(ld<u32>(ctx(), o + 1852), 0xFFFFFFFFu);
        }
    }
}

// The part classes: the lowest level, then each level's words over it; unlisted words stay.
TEST_F(Constructors, PartClassesStoreEachLevelOverTheOneBelow) {
    {  // func_0038AA40: the DrawableBase in the body, then the emitter level.
        const u32 p = object(704);
        EXPECT_EQ(call(ctx(), func_0038AA40, 0x00100008u, p), p);
        // The DrawableBase level is written out in the body here, so its calls appear one by one.
        // In func_00394970 below the same level is a single call to 0x00303970.
        EXPECT_EQ(fns(), (std::vector<u32>{0x002B1080, 0x002B1430, ROOT_CTOR, 0x002B7B40, 0x002A2950, 0x002B2810}));
        EXPECT_EQ(calls[1].a0, p + 96);
        EXPECT_EQ(calls[3].a1, 1u);
        EXPECT_EQ(calls[4].a0, p + 496);
        EXPECT_EQ(calls[5].a0, p + 544);
        // Only the tables of the last level remain visible. The table at +496 lies 0x88 behind the
        // one at +8, 0x004CDA20 + 0x88 = 0x004CDAA8, and the other emitter parts in these tests
        // keep the same distance.
        const struct {
            u32 at, value;
        } words[] = {{8, 0x004CDA20}, {104, 0x004CDA34}, {160, 0x004CDA48}, {320, 0x004CDA88}, {496, 0x004CDAA8},
                     {608, 0}, {620, 0}, {632, 0}, {636, 0x3F800000}, {640, 0x3F800000}, {648, 0}};
        for (const auto& w : words) EXPECT_EQ(ld<u32>(ctx(), p + w.at), w.value) << w.at;
        EXPECT_EQ(ld<u16>(ctx(), p + 652), 0u);
        EXPECT_EQ(ld<u8>(ctx(), p + 656), 0u);
        EXPECT_EQ(ld<u8>(ctx(), p + 657), 0xFFu);
    }
    {  // func_00394970: over the DrawableBase constructor, the 0x4CEA30 level, then 0x4CE960.
        calls.clear();
        const u32 p = object(704);
        call(ctx(), func_00394970, 0x00100008u, p);
        EXPECT_EQ(fns(), (std::vector<u32>{0x00303970}));
        // The 0x4CEA30 level has stored its own tables at these two places first. Finding 0x4CE960
        // shows that the outer level's stores come after the inner level's; in the other order the
        // object would be left with the inner tables.
        EXPECT_EQ(ld<u32>(ctx(), p + 8), 0x004CE960u);
        EXPECT_EQ(ld<u32>(ctx(), p + 496), 0x004CE9E8u);
        EXPECT_EQ(ld<u16>(ctx(), p + 634), 0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 644), 0x3F800000u);
        EXPECT_EQ(ld<u32>(ctx(), p + 652), 0u);
        EXPECT_EQ(ld<u8>(ctx(), p + 637), 0xFFu);
    }
    {  // func_0038A680: the particle element at +688 between the two node levels; +1196 untouched.
        calls.clear();
        const u32 p = object(1220);
        call(ctx(), func_0038A680, 0x00100008u, p);
        EXPECT_EQ(fns(), (std::vector<u32>{0x00183640, IDENTITY, 0x001918C0}));
        EXPECT_EQ(calls[1].a0, p + 624);
        EXPECT_EQ(calls[2].a0, p + 688);
        // The part's tables stand at fixed distances from the one at +8: 0x80 for +336, 0xD0 for
        // +688 and 0xF8 for +752. With 0x004CF8A0 at +8 that gives 0x004CF920, 0x004CF970 and
        // 0x004CF998.
        EXPECT_EQ(ld<u32>(ctx(), p + 336), 0x004CF920u);
        EXPECT_EQ(ld<u32>(ctx(), p + 688), 0x004CF970u);
        EXPECT_EQ(ld<u32>(ctx(), p + 752), 0x004CF998u);
        // The bit pattern of 4.0f.
        EXPECT_EQ(ld<u32>(ctx(), p + 1188), 0x40800000u);
        EXPECT_EQ(ld<u32>(ctx(), p + 1196), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), p + 1212), 0x3F800000u);
    }
    {  // func_0038D6D0: the GS packet from the frame's zeros and 0x80 bytes, then the four packets.
        calls.clear();
        const u32 m = object(320);
        call(ctx(), func_0038D6D0, 0x00100008u, m);
        EXPECT_EQ(fns(), (std::vector<u32>{0x002A7760, 0x002B1430, 0x002B1080, 0x002B0E70, 0x002B0E70}));
        EXPECT_EQ(calls[0].at_a1[0], 0u);
        EXPECT_EQ(calls[0].at_a1[3], 0u);
        // The zeros above come from the record made at the time of the call, while this reads
        // guest memory after the function has returned. It works because nothing has written over
        // that stretch of stack since.
        EXPECT_EQ(ld<u32>(ctx(), calls[0].a2), 0x80808080u);
        EXPECT_EQ(calls[0].a3, 0u);
        // The last two packets are 48 bytes each: 224 + 48 = 272, and 272 + 48 = 320 is the end of
        // the object.
        EXPECT_EQ(calls[3].a0, m + 224);
        EXPECT_EQ(calls[4].a0, m + 272);
        EXPECT_EQ(ld<u32>(ctx(), m + 88), 0x004C98B0u);
        EXPECT_EQ(ld<u32>(ctx(), m + 136), 0x004C98D0u);
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_0038C0E0, 0x0038C0E0, 0x00392410);
GUEST_DECLARE2(func_0038C240, 0x0038C240, 0x00392570);
GUEST_DECLARE2(func_0038FFA0, 0x0038FFA0, 0x003962D0);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class SinglePart : public FactoryTest {};

TEST_F(SinglePart, LeafAndBaseDestructorsAndTheInnerEntries) {
    // Virtual calls are recorded by the function found in a table slot, so base and leaf need
    // separate entries to tell which table was in force when the release call was made.
    const u32 base_release = slot(0x004E1F20, 52), leaf_release = slot(0x004E1FA0, 52);
    const u32 root_release = slot(0x004CD7D0, 52), draw_hook = slot(0x004C8AE0, 20), part_body = slot(0x004D0E50, 76);
    {
        const u32 o = object(1856);
        // The final call to 0x001004B0 depends on the low halfword of the flags, taken as signed,
        // being above zero. 0x10001 leaves 1 and the call is made; 0x8000 in the next block leaves
        // -32768 and it is not.
        run(ctx(), func_0038C0E0, o, 0x10001);
        EXPECT_EQ(calls, (std::vector<Call>{vc(base_release, o), dc(0x001ED9E0, o + 384, k_minus_one), dc(0x00170C10, o, 0),
                                            vc(0x001004B0, o)}));
        // The word at +144 as it was during the call. The destructor puts the base's table in
        // place before the release call, so the call lands in the base's slot although the object
        // was a leaf.
        EXPECT_EQ(calls[0].w144, 0x004E1F20u);
        EXPECT_TRUE(calls_to(leaf_release).empty());
    }
    {  // The base destroys its part and root inline.
        calls.clear();
        const u32 o = object(1856);
        common_part(o + 384, 1340);
        run(ctx(), func_0038C240, o, 0x8000);
        // Teardown runs outside in: the release call, the part's body, the part's root at 384 +
        // 1340 = 1724, and only then the object's own root.
        EXPECT_EQ(calls, (std::vector<Call>{vc(base_release, o), vc(part_body, o + 384), dc(0x001849F0, o + 384, 0),
                                            dc(0x0013B950, o + 1724, 0), vc(root_release, o), vc(draw_hook, o + 160),
                                            dc(0x002409D0, o, 0)}));
        EXPECT_EQ(ld<u32>(ctx(), o + 1744), 0u);
    }
    // Builds the stack frame the function's own prologue would have made, since the cases enter
    // behind it: 48 bytes with the return address at +32 and the saved $s0 at +0. The object goes
    // in $s0 and the flags in $s1, where the code after the prologue expects them.
    const auto open_frame = [&](u32 o, u64 flags) {
        set_reg64(ctx(), SP, reg64(ctx(), SP) - 48);
        st<u64>(ctx(), reg(ctx(), SP) + 32, 0x00100008u);
        st<u64>(ctx(), reg(ctx(), SP) + 16, 0x1111);
        st<u64>(ctx(), reg(ctx(), SP) + 0, 0x2222);
        set_reg64(ctx(), S0, o);
        set_reg64(ctx(), S1, flags);
    };
    const u32 o = object(1856);
    // Each entry lies a little further into the function, so fewer steps are left to run. From
    // 0x00390018 the root call is skipped. At 0x0039001C the decision is read from $v0, already
    // shifted left by 48: 1 << 48 leads to the last call even with flags 0, and $v0 = 0 prevents
    // it even with flags 1.
    const struct {
        u32 entry;
        u64 flags, v0;
        std::vector<u32> fns;
        // Up to 0x0039002C the function still sets $v0 to the object. The last two entries lie
        // behind that step, so the value passed in comes out unchanged.
        u32 v0_after;
    } cases[] = {
        {0x00390008, 1, 0, {0x00170C10, 0x001004B0}, o},
        {0x00390018, 1, 0, {0x001004B0}, o},
        {0x0039001C, 0, 1ull << 48, {0x001004B0}, o},
        {0x0039001C, 1, 0, {}, o},
        {0x0039002C, 1, 0, {}, o},
        {0x00390034, 1, 0x77, {}, 0x77},
        {0x00390038, 1, 0x78, {}, 0x78},
    };
    for (const auto& c : cases) {
        calls.clear();
        open_frame(o, c.flags);
        // Taken after open_frame, so sp + 48 is the level from before the frame. Each case must
        // give its frame back, or the next would start lower on the stack.
        const u32 sp = reg(ctx(), SP);
        set_reg64(ctx(), V0, c.v0);
        call_at(ctx(), func_0038FFA0, c.entry, 0x00100010u);
        EXPECT_EQ(fns(), c.fns) << std::hex << c.entry;
        EXPECT_EQ(reg(ctx(), V0), c.v0_after) << std::hex << c.entry;
        EXPECT_EQ(reg(ctx(), SP), sp + 48);
        EXPECT_EQ(reg64(ctx(), S0), 0x2222u);
        // Two different return addresses tell which one was used. The last entry lies behind the
        // reload from the frame and keeps the 0x00100010 of the call itself; the earlier ones take
        // 0x00100008 from the frame.
        EXPECT_EQ(reg(ctx(), RA), c.entry == 0x00390038 ? 0x00100010u : 0x00100008u) << std::hex << c.entry;
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE_EU(func_0038A490);
GUEST_DECLARE_EU(func_0038A770);
GUEST_DECLARE_EU(func_0038A0C0);
GUEST_DECLARE2(func_00394800, 0x00394800, 0x0039AB30);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class DrawableClasses : public FactoryTest {};

TEST_F(DrawableClasses, PartsHoldTheirLastLevelAndKeepUnwrittenBytes) {
    {  // func_0038A490: the emitter at +352 over the DrawableBase, the 0x4CDF70 part at +1024.
        // The object has two parts, one at +352 and one at +1024, and p names the second.
        const u32 o = object(2288), p = o + 1024;
        EXPECT_EQ(call(ctx(), func_0038A490, 0x00100008u, o, 1u), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004CD9A0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004CD9B8u);
        EXPECT_EQ(ld<u32>(ctx(), o + 352 + 8), 0x004CDA20u);
        EXPECT_EQ(ld<u32>(ctx(), p + 8), 0x004CDF70u);
        EXPECT_EQ(ld<u32>(ctx(), p + 336), 0x004CDFF0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 688), 0x004CE040u);
        EXPECT_EQ(ld<u32>(ctx(), p + 752), 0x004CE068u);
        // Five words are cleared from +1232 to +1248. The words before them at +1220 and +1228
        // keep their fill, so the cleared stretch must not be widened downwards.
        for (u32 at : {1232u, 1236u, 1240u, 1244u, 1248u}) EXPECT_EQ(ld<u32>(ctx(), p + at), 0u) << at;
        EXPECT_EQ(ld<u32>(ctx(), p + 1196), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), p + 1220), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), p + 1228), 0xFFFFFFFFu);
        // The root's Node call first; the DrawableBase of the first part; the node part's own calls.
        EXPECT_EQ(fns()[0], 0x00240AE0u);
        EXPECT_EQ(fns()[1], 0x00303970u);
        EXPECT_EQ(calls[1].a0, o + 352);
    }
    {  // func_0038A770: over func_0038A7D0, two pairs of tables; the last stays.
        calls.clear();
        const u32 o = object(2256);
        call(ctx(), func_0038A770, 0x00100008u, o, 1u);
        // Two levels store tables at the same two places, and only the second pair may remain when
        // the constructor returns.
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004CDAE0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004CDAF8u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1024 + 8), 0x004CF8A0u);
        EXPECT_EQ(calls_to(0x001918C0).size(), 1u);
        EXPECT_EQ(calls_to(0x001918C0)[0].a0, o + 1024 + 688);
        EXPECT_EQ(calls_to(0x00149480)[0].a0, o + 1024 + 1200);
    }
    {  // func_0038A0C0: the seven halfwords of the 0x4CF9E0 part, one by one.
        calls.clear();
        const u32 o = object(2832), p = o + 352;
        call(ctx(), func_0038A0C0, 0x00100008u, o, 1u);
        // The halfwords fill +1220 to +1232, and the next at 1220 + 2 * 7 = 1234 must keep its
        // fill. Clearing them as whole words would overwrite it.
        for (u32 i = 0; i < 7; ++i) EXPECT_EQ(ld<u16>(ctx(), p + 1220 + 2 * i), 0u) << i;
        EXPECT_EQ(ld<u16>(ctx(), p + 1234), 0xFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), p + 688), 0x004CFAB0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1600 + 752), 0x004CF998u);
        EXPECT_EQ(ld<u32>(ctx(), p + 1188), 0x40800000u);
    }
    {  // func_00394800: the 0x4CE8A0 level over the 0x4CE960 part constructor.
        calls.clear();
        const u32 o = object(1056), p = o + 352;
        call(ctx(), func_00394800, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), p + 496), 0x004CE928u);
        // 60.0f here and 120.0f in the next word.
        EXPECT_EQ(ld<u32>(ctx(), p + 656), 0x42700000u);
        EXPECT_EQ(ld<u32>(ctx(), p + 660), 0x42F00000u);
        // Offsets within the part, in the order the calls were made. The two points are 16 bytes
        // each and fill the end of the 704-byte part: 672, 688, then 704.
        std::vector<u32> points;
        for (const Call& c : calls_to(0x00149480)) points.push_back(c.a0 - p);
        EXPECT_EQ(points, (std::vector<u32>{672, 688}));
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_00391310, 0x00391310, 0x00397640);
GUEST_DECLARE2(func_0038F900, 0x0038F900, 0x00395C30);
GUEST_DECLARE2(func_0038D510, 0x0038D510, 0x00393840);
GUEST_DECLARE2(func_00390DE0, 0x00390DE0, 0x00397110);
GUEST_DECLARE2(func_00391850, 0x00391850, 0x00397B80);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class MultiPart : public FactoryTest {};

// Each part: its RootObject first (pointer, constructor), its base with 0 and the class's
// argument, its words, its offset word, its last word.
TEST_F(MultiPart, PartsStandBackToBackWithTheirOwnStrides) {
    // The strides follow from the part kinds. In the first row parts with their root at 1516 take
    // 1600 bytes and those with it at 1340 take 1408: 384, 1984, 3584, 4992, and 4992 + 1408 =
    // 6400 is the size. In the second row the stride is 1472, and 1856 + 1472 = 3328.
    const struct {
        GuestFunction fn;
        u32 v, size;
        std::vector<std::pair<u32, u32>> parts;  // offset, RootObject offset in the part
        u32 base_fn, arg;
    } rows[] = {
        {func_00390DE0, 0x004D3B70, 6400, {{384, 1516}, {1984, 1516}, {3584, 1340}, {4992, 1340}}, 0, 8},
        {func_0038F900, 0x004D37F0, 3328, {{384, 1416}, {1856, 1416}}, 0x001B36C0, 8},
        {func_0038D510, 0x004D2FF0, 2112, {{384, 1664}}, 0, 8},
    };
    for (const auto& r : rows) {
        calls.clear();
        const u32 o = object(r.size);
        EXPECT_EQ(call(ctx(), r.fn, 0x00100008u, o, 1u), o);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), r.v);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), r.v + 0x18);
        for (const auto& [at, root] : r.parts) {
            // For the first part of the first row, the word at o + 832 has to hold o + 1900, the
            // address of that part's own root. A pointer into a neighbouring part would show a
            // wrong stride.
            EXPECT_EQ(ld<u32>(ctx(), o + at + 448), o + at + root) << at;
            EXPECT_EQ(ld<u32>(ctx(), o + at + root + 20), 0u) << at;
        }
        // Reads the word directly behind the requested size, so it depends on object() filling
        // memory past that point too.
        EXPECT_EQ(ld<u32>(ctx(), o + r.size), 0xFFFFFFFFu);  // nothing past the element
    }
    // The CommonPartMatrix: its base, its family, -1 at +1412; the second part at +1856.
    const u32 o = object(3328);
    calls.clear();
    call(ctx(), func_0038F900, 0x00100008u, o, 1u);
    ASSERT_EQ(calls_to(0x001B36C0).size(), 2u);
    EXPECT_EQ(calls_to(0x001B36C0)[1].a0, o + 1856);
    EXPECT_EQ(calls_to(0x001B36C0)[1].a1, 0u);
    EXPECT_EQ(calls_to(0x001B36C0)[1].a2, 8u);
    // The second part's word at +1412: 1856 + 1412 = 3268. Its root follows at 1856 + 1416 = 3272,
    // which the table check below uses.
    EXPECT_EQ(ld<u32>(ctx(), o + 3268), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), o + 1856 + 8), 0x004D0B30u);
    EXPECT_EQ(ld<u32>(ctx(), o + 3272 + 16), 0x004D0C9Cu);
    // The state group: its CommonPart by the folder's own constructor, then its family and member.
    calls.clear();
    const u32 g = object(2112);
    call(ctx(), func_0038D510, 0x00100008u, g, 1u);
    EXPECT_EQ(ld<u32>(ctx(), g + 384 + 8), 0x004CF2B0u);
    // The root of this part is at 384 + 1664 = 2048, and its table pointer is 16 bytes in.
    EXPECT_EQ(ld<u32>(ctx(), g + 2048 + 16), 0x004CF418u);
    EXPECT_EQ(ld<u32>(ctx(), g + 1720), 0xFFFFFFFFu);  // the CommonPart constructor's -1 word
    EXPECT_EQ(calls_to(0x002A7760).size(), 1u);      // the render-state group at +1728
    EXPECT_EQ(calls_to(0x002A7760)[0].a0, g + 1728);
}

TEST_F(MultiPart, TheClassesThatDepartFromThePattern) {
    {  // func_00391310: the effect node part between two CommonPartExt parts.
        const u32 o = object(4224), p = o + 1984;
        call(ctx(), func_00391310, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), p + 8), 0x004CED40u);
        EXPECT_EQ(ld<u32>(ctx(), p + 336), 0x004CEDC0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 2608), 0u);
        EXPECT_EQ(ld<u16>(ctx(), o + 2622), 0u);
        // The third part starts at 1984 + 640 = 2624. Its pointer is at 2624 + 448 = 3072 and its
        // root at 2624 + 1516 = 4140.
        EXPECT_EQ(ld<u32>(ctx(), o + 3072), o + 4140);
        EXPECT_EQ(ld<u32>(ctx(), o + 4136), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 1896), 0xFFFFFFFFu);
        // The first part's last word comes before the node part's constructor.
        u32 node = 0, second_root = 0;
        // Call positions stand in for time: the node part's 0x00183640 call has to come before the
        // root of the part that follows it, so members are built in the order they lie in memory.
        for (u32 i = 0; i < calls.size(); ++i) {
            if (calls[i].fn == 0x00183640) node = i;
            if (calls[i].fn == 0x00141AA0 && calls[i].a0 == o + 4140) second_root = i;
        }
        EXPECT_LT(node, second_root);
    }
    {  // func_00391850: five CommonParts and two cleared words after them.
        calls.clear();
        const u32 o = object(7488);
        call(ctx(), func_00391850, 0x00100008u, o, 1u);
        // Five parts of 1408 bytes from +384 end at 384 + 7040 = 7424, so these two words lie
        // directly behind the last part.
        EXPECT_EQ(ld<u32>(ctx(), o + 7424), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 7428), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 7432), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 7356 + 20), 0u);
        EXPECT_EQ(calls_to(0x001B3AD0).size(), 5u);
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_0038B110, 0x0038B110, 0x00391440);
GUEST_DECLARE2(func_00393260, 0x00393260, 0x00399590);
GUEST_DECLARE2(func_0038BF20, 0x0038BF20, 0x00392250);
GUEST_DECLARE2(func_00390050, 0x00390050, 0x00396380);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class VirtualBaseParts : public FactoryTest {};

TEST_F(VirtualBaseParts, EachPartPlacesItsBasesAndZeroesTheirDisplacements) {
    const u32 o = object(4144);
    call(ctx(), func_0038B110, 0x00100008u, o, 1u);
    EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D1EB0u);
    // Three equal parts, 1264 bytes apart; 2880 + 1264 = 4144 is the end of the object.
    for (u32 at : {352u, 1616u, 2880u}) {
        const u32 p = o + at;
        // A part reaches its bases only through stored pointers: two at +176 and +180 for the
        // bases at +544 and +832. The base at +544 holds a pointer of its own to the one at +520.
        // All of them must be set before any base constructor runs, since those constructors may
        // follow them.
        EXPECT_EQ(ld<u32>(ctx(), p + 176), p + 544);
        EXPECT_EQ(ld<u32>(ctx(), p + 180), p + 832);
        EXPECT_EQ(ld<u32>(ctx(), p + 544 + 256), p + 520);
        EXPECT_EQ(ld<u32>(ctx(), p + 544 + 276), 0x004D10ECu);
        EXPECT_EQ(ld<u32>(ctx(), p + 520 + 16), 0x004D10C8u);
        EXPECT_EQ(ld<u32>(ctx(), p + 832 + 144), 0x004D1134u);
        EXPECT_EQ(ld<u32>(ctx(), p + 520 + 20), 0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 544 + 280), 0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 832 + 416), 0u);
        EXPECT_EQ(ld<u32>(ctx(), p + 236), 0x004D1074u);
        EXPECT_EQ(ld<u8>(ctx(), p + 512), 0u);
    }
    // The pointers are in place before the first base is built; the bases before the part.
    const std::vector<u32> first = {0x00141AA0, 0x001538E0, 0x002A25B0, 0x001B3D00};
    std::vector<u32> seen;
    // Keeps the calls whose object lies inside the first part, from +352 up to +1616, and leaves
    // out the identity and point helpers. What remains is the order of the bases, followed by the
    // part.
    for (const Call& c : calls)
        if (c.a0 >= o + 352 && c.a0 < o + 1616 && c.fn != 0x00183610 && c.fn != 0x00149480) seen.push_back(c.fn);
    EXPECT_EQ(seen, first);
    EXPECT_EQ(calls_to(0x001538E0)[0].a1, 0u);
    EXPECT_EQ(calls_to(0x002A25B0)[0].a1, 1u);
    // The compact class builds its non-virtual part in the body.
    calls.clear();
    const u32 q = object(1520), p = q + 352;
    call(ctx(), func_00393260, 0x00100008u, q, 1u);
    // There is no call for the non-virtual part here, because its stores are made inline. Its
    // first trace is the 0x00150D60 call on p + 176. The bases also sit closer, at +416 and +448.
    EXPECT_TRUE(calls_to(0x001B3D00).empty());
    EXPECT_EQ(calls_to(0x00150D60)[0].a0, p + 176);
    EXPECT_EQ(ld<u32>(ctx(), p + 448 + 276), 0x004D126Cu);
    EXPECT_EQ(ld<u32>(ctx(), p + 400), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), p + 416 + 20), 0u);
}

TEST_F(VirtualBaseParts, TheInnerEntriesOfTheTwoConstructors) {
    {  // func_0038BF20 + 0xE0: $v0 at +172 of $s1, the part from $s0.
        const u32 o = object(1792);
        // The entry lies behind the prologue, so the test supplies the 64-byte frame itself with
        // the return address at +48, where the epilogue will look for it.
        set_reg64(ctx(), SP, reg64(ctx(), SP) - 64);
        const u32 sp = reg(ctx(), SP);
        st<u64>(ctx(), sp + 48, 0x00100020);
        set_reg(ctx(), S1, o);
        set_reg(ctx(), S0, o + 384);
        set_reg(ctx(), V0, 0x12345678);
        call_at(ctx(), func_0038BF20, 0x0038C000, 0x00100008u);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x12345678u);
        EXPECT_EQ(ld<u32>(ctx(), o + 832), o + 1724);
        EXPECT_EQ(ld<u32>(ctx(), o + 1720), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 1744), 0u);
        // The store to +144 comes before this entry point, so the word still holds its fill. This
        // shows that the call really began in the middle of the function.
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0xFFFFFFFFu);
        EXPECT_EQ(reg(ctx(), V0), o);
        EXPECT_EQ(reg(ctx(), SP), sp + 64);
        EXPECT_EQ(reg(ctx(), RA), 0x00100020u);
        EXPECT_EQ(calls_to(0x001B3AD0)[0].a2, 8u);
    }
    {  // func_00390050 + 0x24: $v1 and $v0 stored first, the class's own tables last.
        calls.clear();
        const u32 o = object(1856);
        set_reg64(ctx(), SP, reg64(ctx(), SP) - 32);
        const u32 sp = reg(ctx(), SP);
        st<u64>(ctx(), sp + 16, 0x00100030);
        set_reg(ctx(), S0, o);
        set_reg(ctx(), V1, 0x1111);
        set_reg(ctx(), V0, 0x2222);
        // The first store to +144 is overwritten before the function returns, so the final memory
        // cannot show it. This handler takes the place of the root's constructor and copies the
        // word out at that moment. Its argument is the root's address, o + 384 + 1340, so it
        // subtracts both to get back to o.
        h.add(0x00141AA0, [](GuestContext* c, u32) { st<u32>(c, 0x300, ld<u32>(c, arg<0>(c) - 1340 - 384 + 144)); }, "probe");
        call_at(ctx(), func_00390050, 0x00390074, 0x00100008u);
        EXPECT_EQ(ld<u32>(ctx(), 0x300), 0x1111u);  // in place while the part is built
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004E1CA0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1792), 6u);
        EXPECT_EQ(reg(ctx(), SP), sp + 32);
        EXPECT_EQ(reg(ctx(), RA), 0x00100030u);
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_003970B0, 0x003970B0, 0x0039D3E0);
GUEST_DECLARE2(func_00395060, 0x00395060, 0x0039B390);
GUEST_DECLARE2(func_00395260, 0x00395260, 0x0039B590);
GUEST_DECLARE2(func_003951B0, 0x003951B0, 0x0039B4E0);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class InlineAndLeafClasses : public FactoryTest {};

TEST_F(InlineAndLeafClasses, InlinePartsLeafConstantsAndTheFrames) {
    {
        const u32 o = object(6400);
        const u32 sp = reg(ctx(), SP);
        call(ctx(), func_003970B0, 0x00100008u, o, 1u);
        // These are the last words of the four parts: 384 + 1512, 1984 + 1512, 3584 + 1336 and
        // 4992 + 1336. The four pointer checks below use the same part offsets plus 448.
        for (u32 at : {1896u, 3496u, 4920u, 6328u}) EXPECT_EQ(ld<u32>(ctx(), o + at), 0xFFFFFFFFu) << at;
        EXPECT_EQ(ld<u32>(ctx(), o + 832), o + 1900);
        EXPECT_EQ(ld<u32>(ctx(), o + 2432), o + 3500);
        EXPECT_EQ(ld<u32>(ctx(), o + 4032), o + 4924);
        EXPECT_EQ(ld<u32>(ctx(), o + 5440), o + 6332);
        EXPECT_EQ(calls_to(0x001B38B0).size(), 2u);
        EXPECT_EQ(calls_to(0x001B3AD0).size(), 2u);
        EXPECT_EQ(calls_to(0x001B3AD0)[0].a1, 0u);
        EXPECT_EQ(calls_to(0x001B3AD0)[0].a2, 8u);
        EXPECT_EQ(reg(ctx(), SP), sp);
        // Four saved registers: an 80-byte frame, $ra at +64.
        EXPECT_EQ(ld<u64>(ctx(), sp - 80 + 64), 0x00100008u);
    }
    {
        calls.clear();
        const u32 o = object(992);
        call(ctx(), func_00395060, 0x00100008u, o, 1u);
        // The part lies at +352, so +360 and +848 are its +8 and +496, with the same 0x88 between
        // the two tables.
        EXPECT_EQ(ld<u32>(ctx(), o + 360), 0x004CEA30u);
        EXPECT_EQ(ld<u32>(ctx(), o + 848), 0x004CEAB8u);
        EXPECT_EQ(ld<u32>(ctx(), o + 976), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 980), 0u);
        EXPECT_EQ(calls_to(0x00303970)[0].a0, o + 352);
    }
    {  // The leaf: constant 9 at +1792; its destructor through the base's release call.
        calls.clear();
        const u32 o = object(1856);
        call(ctx(), func_00395260, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 1792), 9u);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004E1BA0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 384 + 8), 0x004D0E50u);
        // The constructor's calls have to go first, as the destructor's list is compared as a
        // whole.
        calls.clear();
        const u32 base_release = slot(0x004E1F20, 52);
        run(ctx(), func_003951B0, o, 1);
        EXPECT_EQ(calls, (std::vector<Call>{vc(base_release, o), dc(0x001ED9E0, o + 384, k_minus_one), dc(0x00170C10, o, 0),
                                            vc(0x001004B0, o)}));
        calls.clear();
        // The object has already been destroyed once, so only the last step matters: a flag of -1
        // is not above zero and 0x001004B0 must not be called.
        run(ctx(), func_003951B0, o, k_minus_one);
        EXPECT_TRUE(calls_to(0x001004B0).empty());
    }
}

}  // namespace

namespace guest {
GUEST_DECLARE2(func_003963D0, 0x003963D0, 0x0039C700);
GUEST_DECLARE2(func_00396E20, 0x00396E20, 0x0039D150);
GUEST_DECLARE2(func_00396F70, 0x00396F70, 0x0039D2A0);
}  // namespace guest

namespace {

using namespace guest;
using namespace factory_test;

class CompositeClasses : public FactoryTest {};

TEST_F(CompositeClasses, CalledFormsAndTheirMembers) {
    {  // func_003963D0: six CommonParts, the member at +8832 over the 0x4CF120 level.
        // Six CommonParts of 1408 bytes from +384 reach 384 + 8448 = 8832, where the member x
        // begins. It is 704 bytes long and ends the object at 9536.
        const u32 o = object(9536), x = o + 8832;
        call(ctx(), func_003963D0, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 144), 0x004D5070u);
        EXPECT_EQ(ld<u32>(ctx(), o + 7424 + 1336), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), x + 8), 0x004CF060u);
        EXPECT_EQ(ld<u32>(ctx(), x + 496), 0x004CF0E8u);
        EXPECT_EQ(ld<u32>(ctx(), x + 636), 0x3F800000u);
        EXPECT_EQ(ld<u32>(ctx(), x + 684), 0x3F800000u);
        EXPECT_EQ(ld<u32>(ctx(), x + 644), 0xFFFFFFFFu);  // not written
        EXPECT_EQ(ld<u32>(ctx(), x + 656), 0xFFFFFFFFu);
        EXPECT_EQ(calls_to(0x00303970)[0].a0, x);
        EXPECT_EQ(calls_to(0x00240AE0)[0].ra, 0x0038ABB4u);  // the root by its constructor
    }
    {  // func_00396E20: the 0x4CEFA0 member at +1792 clears +656 to +664 as well.
        calls.clear();
        // The member follows a single CommonPart, at 384 + 1408 = 1792. In the class above the
        // same word at +656 keeps its fill, so the two members cannot share one list of stores.
        const u32 o = object(2496), x = o + 1792;
        call(ctx(), func_00396E20, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), x + 8), 0x004CEFA0u);
        EXPECT_EQ(ld<u32>(ctx(), x + 656), 0u);
        EXPECT_EQ(ld<u32>(ctx(), x + 664), 0u);
        EXPECT_EQ(ld<u32>(ctx(), x + 668), 0xFFFFFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), o + 172), 0x004D5298u);
    }
    {  // func_00396F70: the word +352 cleared before its parts.
        calls.clear();
        const u32 o = object(7424);
        call(ctx(), func_00396F70, 0x00100008u, o, 1u);
        EXPECT_EQ(ld<u32>(ctx(), o + 352), 0u);
        // The fifth and last part starts at 384 + 4 * 1408 = 6016. The count of five root calls
        // below matches the 7424 bytes, since 384 + 5 * 1408 = 7424.
        EXPECT_EQ(ld<u32>(ctx(), o + 6016 + 448), o + 6016 + 1340);
        EXPECT_EQ(calls_to(0x00141AA0).size(), 5u);
    }
}

}  // namespace
