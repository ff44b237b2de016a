// The engine library's and render-state classes' globals, over the fixture's fakes (the game
// heap faked too, so this executable does not link the run-time support).
#include "tests/guest/static_init/static_init_fixture.h"

namespace guest {
// Runs the static initialisers of the engine and render globals over recording fakes and compares
// what they leave behind. A table row pairs an initialiser with the calls it should make, the
// destructors it should register and the words it should store. The heap's answer is a shared
// global, set before each table is run: first an address, then 0. The last test runs two
// initialisers in order, because the second reads what the first writes.
GUEST_DECLARE2(func_004C2370, 0x004C2370, 0x004C8C70);
// Each pair holds the European address and then the Japanese one, 0x6900 higher: 0x004C3F60 +
// 0x6900 = 0x004CA860.
GUEST_DECLARE2(func_004C3F60, 0x004C3F60, 0x004CA860);
GUEST_DECLARE2(func_004C3FD0, 0x004C3FD0, 0x004CA8D0);
GUEST_DECLARE2(func_004C4040, 0x004C4040, 0x004CA940);
GUEST_DECLARE2(func_004C40C0, 0x004C40C0, 0x004CA9C0);
GUEST_DECLARE2(func_004C4130, 0x004C4130, 0x004CAA30);
GUEST_DECLARE2(func_004C4170, 0x004C4170, 0x004CAA70);
GUEST_DECLARE2(func_004C41B0, 0x004C41B0, 0x004CAAB0);
GUEST_DECLARE2(func_004C41F0, 0x004C41F0, 0x004CAAF0);
GUEST_DECLARE2(func_004C4200, 0x004C4200, 0x004CAB00);
GUEST_DECLARE2(func_004C42C0, 0x004C42C0, 0x004CABC0);
GUEST_DECLARE2(func_004C4330, 0x004C4330, 0x004CAC30);
GUEST_DECLARE2(func_004C4370, 0x004C4370, 0x004CAC70);
GUEST_DECLARE2(func_004C4380, 0x004C4380, 0x004CAC80);
GUEST_DECLARE2(func_004C43C0, 0x004C43C0, 0x004CACC0);
GUEST_DECLARE2(func_004C5550, 0x004C5550, 0x004CBE50);
}  // namespace guest

namespace {

using namespace guest;
using namespace static_init_test;

TEST_F(StaticInitTest, EngineAndRenderGlobalsAreBuiltAndRegistered) {
    // The memory manager row expects this address twice: as the first argument of its second
    // 0x2B04B0 call and as the word stored at 0x539BC4.
    g_heap_answer = 0x00560000;
    // In the two list rows the first and third words both point 12 bytes past the list's own
    // start: 0x539860 + 12 = 0x53986C.
    const CoreCase cases[] = {
        {"gs mode packets",
         func_004C3FD0,
         {{0x2B2050, {0x5395F0, 0}}, {0x2B2050, {0x539630, 1}}},
         {{0x5395E0, 0x2B1FF0, 0x5395F0}, {0x539620, 0x2B1FF0, 0x539630}},
         {}},
        {"default parent node",
         func_004C4040,
         {{0x2A36E0, {0x539670, 256, 256, 256}}, {0x2A59A0, {0x539770}}},
         {{0x539660, 0x2A3AD0, 0x539670}, {0x539760, 0x2A5950, 0x539770}},
         {{0x539700, 0x4DA760}}},
        {"device list",
         func_004C40C0,
         {{0x2AB2A0, {0x53986C, 2, 0}}},
         {{0x539850, 0x2A44C0, 0x539860}},
         {{0x539860, 0x53986C}, {0x539864, 0}, {0x539868, 0x53986C}}},
        {"registered object 0", func_004C4130, {{0x2A4F30, {0x4B26D0}}}, {{0x539888, 0x2A4EE0, 0x4B26D0}}, {}},
        {"registered object 1", func_004C4170, {{0x2A4F30, {0x4B26D8}}}, {{0x539898, 0x2A4EE0, 0x4B26D8}}, {}},
        {"registered object 2", func_004C41B0, {{0x2A4F30, {0x4B26E0}}}, {{0x5398A8, 0x2A4EE0, 0x4B26E0}}, {}},
        {"lock count", func_004C41F0, {}, {}, {{0x500208, 0}}},
        {"interrupt callback set",
         func_004C4200,
         {{0x2AC240, {0x5398E8}}, {0x2AC240, {0x5398F0}}},
         {{0x5398B8, 0x2AA710, 0x5398D0}},
         {{0x5398D0, 0x4DACD0}, {0x5398D4, 0x4DACDC}, {0x5398D8, 0x4DACE8}, {0x5398DC, 0x4DACF4}, {0x5398E0, 0},
          {0x5398E4, 0}, {0x5398E8, 0x4DAD20}, {0x5398EC, 0}, {0x5398F0, 0x4DAD20}, {0x5398F4, 0}}},
        {"thread list",
         func_004C42C0,
         {{0x2AB2A0, {0x53991C, 16, 0}}},
         {{0x5398F8, 0x2AAD50, 0x539910}},
         {{0x539910, 0x53991C}, {0x539914, 0}, {0x539918, 0x53991C}}},
        {"state packet 1", func_004C4330, {{0x2B1A50, {0x539948}}}, {{0x539938, 0x2B19F0, 0x539948}}, {}},
        {"screen offset", func_004C4370, {}, {}, {{0x500220, 2048}, {0x500224, 2048}}},
        {"state packet 2", func_004C4380, {{0x2B1A50, {0x539BA0}}}, {{0x539B90, 0x2B19F0, 0x539BA0}}, {}},
        {"gs memory manager",
         func_004C43C0,
         {{0x2B04B0, {0x539BC0, 0, 0xFFFFFFFF, 0}}, {0x100670, {20}}, {0x2B04B0, {0x560000, 0x100000, 0, 0}}},
         {{0x539BB0, 0x2B0790, 0x539BC0}},
         {{0x539BC0, 0x4DAF18}, {0x539BC4, 0x560000}}},
        {"save data", func_004C5550, {{0x2D9E30, {0x539C20}}}, {}, {}},
    };
    run(cases);

    // A failed allocation: no second region, the pointer 0, the destructor still registered.
    g_heap_answer = 0;
    const CoreCase failed[] = {{"gs memory manager, no memory",
                                func_004C43C0,
                                {{0x2B04B0, {0x539BC0, 0, 0xFFFFFFFF, 0}}, {0x100670, {20}}},
                                {{0x539BB0, 0x2B0790, 0x539BC0}},
                                {{0x539BC4, 0}}}};
    run(failed);
    EXPECT_EQ(ld<u8>(ctx(), 0x0050020C), 0u);
}

// The VU1 call blocks take their MSCAL codes from the program table that the VU1 tables'
// initialiser wrote before them, then the identity matrix is a tail call.
TEST_F(StaticInitTest, Vu1CallBlocksFollowTheProgramTable) {
    for (u32 a = 0x004B2600; a < 0x004B2650; a += 4) st<u32>(ctx(), a, 0x0C0C0C0C);
    // This run writes the program table that func_004C3F60 reads, so it has to come first. Its own
    // calls are then cleared to keep them out of the comparison below.
    call(ctx(), func_004C2370, 0);
    g_calls.clear();
    // A tail call leaves RA as the caller set it, so the identity routine must see this same
    // value. After an ordinary call it would see an address inside the initialiser.
    ctx()->gpr[RA].lo = 0x00123450;
    call(ctx(), func_004C3F60, 0x00123450);
    // A VIF MSCAL code has 0x14 in its top byte and the start address in its low 16 bits, so
    // 0x1400001E starts at 0x1E. The blocks lie 32 bytes apart.
    const std::pair<u32, u32> codes[] = {{0x4B2600, 0x14000002}, {0x4B2604, 0x14000000}, {0x4B2620, 0x1400001E},
                                         {0x4B2624, 0x14000000}, {0x4B2640, 0x14000056}, {0x4B2644, 0x14000000}};
    for (const auto& [at, v] : codes) EXPECT_EQ(ld<u32>(ctx(), at), v) << std::hex << at;
    // These neighbouring words must still hold the fill pattern, which shows that the initialiser
    // stores the codes without clearing the rest of a block.
    for (u32 at : {0x4B2608u, 0x4B260Cu, 0x4B2610u, 0x4B2628u, 0x4B2648u, 0x4B264Cu}) EXPECT_EQ(ld<u32>(ctx(), at), 0x0C0C0C0Cu);
    EXPECT_EQ(g_calls, (std::vector<Call>{{0x2AC130, {0x4B2650}}}));
    EXPECT_EQ(g_identity_ra, 0x00123450u);
}

}  // namespace
