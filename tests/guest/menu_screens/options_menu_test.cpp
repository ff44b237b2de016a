// The options menu task: construction, the page switch with its backup of the options record,
// the member set-up and release, and the destructor.
#include "guest/menu_screens/menu_screens.h"
#include "tests/guest/menu_screens/options_menu_fixture.h"

namespace fe_test {
namespace {

constexpr u32 R = OptionsRecord::address;
using OptionsMenuTest = OptionsMenuFixture;

TEST_F(OptionsMenuTest, ConstructClearsItsFieldsOnly) {
    u32 m = mem(OptionsMenuTask::size_of);
    // The 0xCD fill makes an unwritten word read 0xCDCDCDCD, so the checks below can tell a field
    // the constructor clears to 0 from one it never touches.
    memset(g_ram + m, 0xCD, OptionsMenuTask::size_of);
    EXPECT_EQ(run(ctx(), func_002C5080, m), m);
    ASSERT_EQ(calls_to(k_task_ctor).size(), 1u);
    EXPECT_EQ(calls_to(k_task_ctor)[0].a[1], 1536u);
    EXPECT_EQ(ld<u32>(ctx(), m + 56), 0x004DC380u);
    EXPECT_EQ(ld<u32>(ctx(), m + 20), 0x004DC388u);
    EXPECT_EQ(ld<u32>(ctx(), m + 36), 0x004DC394u);
    for (u32 off : {76u, 80u, 88u, 92u, 96u, 100u, 104u, 108u, 112u, 116u, 120u, 68u}) EXPECT_EQ(ld<u32>(ctx(), m + off), 0u) << off;
    EXPECT_EQ(ld<u8>(ctx(), m + 60), 0u);
    EXPECT_EQ(ld<u8>(ctx(), m + 228), 0u);
    EXPECT_EQ(ld<u16>(ctx(), m + 84), 0xFF01u);
    EXPECT_EQ(ld<u32>(ctx(), m + 64), 0xCDCDCDCDu);   // left as the allocator left it
    EXPECT_EQ(ld<u32>(ctx(), m + 128), 0xCDCDCDCDu);  // the backup too
}

// Each case opens a page over page 1 with the record filled with 0x22 and the backup with 0x11.
// Whichever side wins is copied over the other, so both end as 0x22 when keep is 1 and as 0x11
// when it is 0.
TEST_F(OptionsMenuTest, PageSwitchKeepsOrRestoresTheRecord) {
    struct Case {
        u32 kind, keep;
        u32 finished;
    } cases[] = {{0, 1, 1}, {2, 0, 1}, {4, 1, 1}, {3, 0, 0}};
    for (const Case& c : cases) {
        // The call and free logs run on across cases, and the checks below compare absolute
        // counts, so both must be emptied first.
        g_calls.clear();
        g_freed.clear();
        u32 widget = mem(256);
        u32 m = menu_with_page(1, widget);
        u32 old_page = ld<u32>(ctx(), m + 96);
        st<u16>(ctx(), m + 124, 5);
        memset(g_ram + m + 128, 0x11, 100);  // the backup taken when the page opened
        fill_record(0x22);                   // the page changed the record since
        on(0x00030000 + OptionsPage::slot_finished, [&](GuestContext*) { return c.finished; });
        // The page being opened is given a widget by its slot +16.
        on(0x00030000 + OptionsPage::slot_open, [widget](GuestContext* g) {
            st<u32>(g, arg<0>(g) + 4, widget);
            return 0u;
        });
        run(ctx(), func_002C4500, m, c.kind, c.keep);
        // While the old page is not finished the switch must change nothing: the page stays,
        // record and backup keep their different fills, and no delete is called. The checks
        // further down need a new page, hence the continue.
        if (c.finished == 0) {
            EXPECT_EQ(ld<u32>(ctx(), m + 96), old_page);
            EXPECT_EQ(ld<u8>(ctx(), R), 0x22u);
            EXPECT_EQ(ld<u8>(ctx(), m + 128), 0x11u);
            EXPECT_TRUE(calls_to(0x00030008).empty());
            continue;
        }
        EXPECT_EQ(calls_to(0x00030000 + OptionsPage::slot_accept).size(), c.keep ? 1u : 0u) << c.kind;
        for (u32 i = 0; i < 100; ++i) {
            u8 want = c.keep ? 0x22 : 0x11;
            ASSERT_EQ(ld<u8>(ctx(), R + i), want) << c.kind << " record byte " << i;
            ASSERT_EQ(ld<u8>(ctx(), m + 128 + i), want) << c.kind << " backup byte " << i;
        }
        ASSERT_EQ(calls_to(0x00030008).size(), 1u);  // old page deleted
        EXPECT_EQ(calls_to(0x00030008)[0].a[0], old_page);
        u32 page = ld<u32>(ctx(), m + 96);
        ASSERT_NE(page, old_page);
        EXPECT_EQ(ld<s32>(ctx(), page), (s32)c.kind);
        EXPECT_EQ(ld<u32>(ctx(), page + 12), m);
        // Indexed by the page kind: the cases that reach this point, 0, 2 and 4, expect
        // 0x004DC4E0, 0x004DC4B0 and 0x004DC420.
        const u32 vt[5] = {0x004DC4E0, 0x004DC480, 0x004DC4B0, 0x004DC450, 0x004DC420};
        EXPECT_EQ(ld<u32>(ctx(), page + 16), vt[c.kind]);
        EXPECT_EQ(ld<u32>(ctx(), page + 8), 0u);
        if (c.kind == 4) {
            for (u32 off : {20u, 24u, 28u, 44u, 48u, 52u, 56u, 64u, 76u}) EXPECT_EQ(ld<u32>(ctx(), page + off), 0u) << off;
            EXPECT_EQ(ld<u8>(ctx(), page + 68), 0u);
            EXPECT_EQ(ld<u32>(ctx(), page + 32), 0xCDCDCDCDu);  // not a field of its own
        }
        auto moves = calls_to(k_cursor_move);
        // Only kind 0 gets a cursor move, to row 5, the value stored at +124 of the menu before
        // the switch.
        ASSERT_EQ(moves.size(), c.kind == 0 ? 1u : 0u);
        if (c.kind == 0) { EXPECT_EQ(moves[0].a[1], 5u); }
    }
}

TEST_F(OptionsMenuTest, SetupBuildsTheMembersAndTakesTheBackup) {
    u32 widget = wire_setup();
    u32 view = ld<u32>(ctx(), sys + 8);
    // Set to 1 beforehand so that the 0 expected after the set-up proves the byte was cleared and
    // was not 0 already.
    st<u8>(ctx(), widget + 167, 1);
    // The 100 bytes get the distinct values 1 to 100, so a backup copied short or from a shifted
    // address shows up at the byte where it goes wrong.
    for (u32 i = 0; i < 100; ++i) st<u8>(ctx(), R + i, (u8)(i + 1));
    u32 m = mem(OptionsMenuTask::size_of);
    st<u32>(ctx(), m + 108, 0x00E00000);
    run(ctx(), func_002C48A0, m);

    u32 pic = ld<u32>(ctx(), m + 76), textures = ld<u32>(ctx(), m + 80);
    auto tex = calls_to(k_texture);
    ASSERT_EQ(tex.size(), 32u);
    // Textures lie 64 bytes apart and their data 0x100 apart: texture 3 is built at textures + 192
    // from 0x00D00300 and is given the number 3.
    for (u32 i = 0; i < 32; ++i) {
        EXPECT_EQ(tex[i].a[0], textures + 64 * i);
        EXPECT_EQ(tex[i].a[1], 0x00D00000u + 0x100 * i);  // entry i of the table's entry 0
        EXPECT_EQ(tex[i].a[2], pic);
        EXPECT_EQ(tex[i].a[3], i);
    }
    // Two loads are needed: the menu's word +88 holds the holder's address, and the holder's word
    // is the package.
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), m + 88)), 0x00D00001u);
    auto build = calls_to(k_box_build);
    ASSERT_EQ(build.size(), 1u);
    EXPECT_EQ(build[0].a[5], 0x00D00001u + 0x300);  // the variant's entry of the layout package
    EXPECT_EQ(ld_f(ctx(), build[0].a[1] + 4), 312.0f);
    EXPECT_EQ(ld_f(ctx(), build[0].a[2]), 512.0f);
    EXPECT_EQ(calls_to(k_style)[0].a[0], 0x00001234u);
    u32 box = ld<u32>(ctx(), m + 92);
    EXPECT_EQ(ld_f(ctx(), box + 452), 1.6f);
    u32 pair = ld<u32>(ctx(), box + 940);  // the floats go into the pair, not over its address
    ASSERT_NE(pair, 0u);
    EXPECT_EQ(ld_f(ctx(), pair), 48.0f);
    EXPECT_EQ(ld_f(ctx(), pair + 4), 16.0f);
    ASSERT_EQ(calls_to(0x00031000 + 372).size(), 1u);
    EXPECT_EQ(calls_to(0x00031000 + 372)[0].a[1], view + 672);
    EXPECT_EQ(ld_f(ctx(), 0x00500234), 312.0f);
    EXPECT_EQ(ld<u16>(ctx(), m + 84), 38u);
    u32 page = ld<u32>(ctx(), m + 96);
    EXPECT_EQ(ld<s32>(ctx(), page), 0);
    EXPECT_EQ(ld<u32>(ctx(), page + 12), m);
    EXPECT_EQ(ld<u8>(ctx(), widget + 167), 0u);
    u32 title = ld<u32>(ctx(), m + 116);
    EXPECT_EQ(ld<u32>(ctx(), title + 160), textures);  // set up from the first picture
    EXPECT_EQ(ld_f(ctx(), title + 32), 206.0f);
    EXPECT_EQ(ld_f(ctx(), title + 36), 16.0f);
    EXPECT_EQ(ld<u8>(ctx(), m + 228), 0u);
    // Byte 0 of the backup must read 1 and byte 27 must read 28; the next loop carries the same
    // check on to byte 99.
    for (u32 i = 0; i < 28; ++i) ASSERT_EQ(ld<u8>(ctx(), m + 128 + i), i + 1) << i;
    for (u32 i = 28; i < 100; ++i) ASSERT_EQ(ld<u8>(ctx(), m + 128 + i), i + 1) << i;
}

TEST_F(OptionsMenuTest, ReleaseDeletesEachMemberAndClearsIt) {
    u32 m = mem(OptionsMenuTask::size_of);
    run(ctx(), func_002C4D40, m);  // nothing to release: only the fields are cleared
    EXPECT_TRUE(g_calls.empty());

    // For each member: the menu field that holds it, where in the object its table's address lies,
    // and the table slot that deletes it. {92, 768, 156} means the object at menu +92, table
    // address at object +768, deleted through slot +156.
    struct Member {
        u32 field, vt, slot;
    } members[] = {{76, 28, 8}, {92, 768, 156}, {96, 16, 8}, {100, 56, 44}, {108, 8, 8}, {112, 176, 8}, {116, 8, 8}, {120, 4, 8}};
    u32 objects[8];
    for (int i = 0; i < 8; ++i) {
        // The blocks must reach past the largest table offset in the list, 768.
        objects[i] = mem(1024);
        st<u32>(ctx(), objects[i] + members[i].vt, k_member_table);
        st<u32>(ctx(), m + members[i].field, objects[i]);
    }
    u32 textures = mem(64), holder = mem(4), fade = mem(400);
    st<u32>(ctx(), m + 80, textures);
    st<u32>(ctx(), m + 88, holder);
    st<u32>(ctx(), m + 104, fade);
    st<u32>(ctx(), fade + 64 + 8, k_member_table);
    st<u8>(ctx(), fade + 384, 1);
    fake({0x001022C0, 0x0014CEA0});
    run(ctx(), func_002C5000, m, 0u);  // the destructor releases them all, without freeing the menu

    std::vector<u32> order;
    for (const Call& c : g_calls)
        if (c.address >= 0x00031000 && c.address < 0x00031100) order.push_back(c.a[0]);
    // The members go in the order of their menu fields. The object inside fade comes fifth because
    // fade's field, +104, lies between +100 and +108. The textures and the holder have no call in
    // this range: they show up in the array delete and the free log.
    std::vector<u32> want{objects[0], objects[1], objects[2], objects[3], fade + 64, objects[4], objects[5], objects[6], objects[7]};
    EXPECT_EQ(order, want);
    // Each member is deleted with flag 1. The object at fade + 64 is left out because it is part
    // of fade's block, which is freed as a whole.
    for (const Call& c : g_calls)
        if (c.address >= 0x00031000 && c.address < 0x00031100 && c.a[0] != fade + 64) { EXPECT_EQ(c.a[1], 1u); }
    ASSERT_EQ(calls_to(0x001022C0).size(), 1u);
    EXPECT_EQ(calls_to(0x001022C0)[0].a[1], 0x0014F8D0u);
    EXPECT_EQ(ld<u32>(ctx(), fade + 388), 0x004CA9B0u);
    EXPECT_EQ(ld<u8>(ctx(), fade + 384), 0u);
    EXPECT_EQ(calls_to(0x0014CEA0)[0].a[1], 0xFFFFFFFFu);
    // The members themselves are not in the free log, because their delete slots are fakes that
    // free nothing.
    EXPECT_EQ(g_freed, (std::vector<u32>{holder, fade}));
    for (u32 off = 76; off <= 120; off += 4) EXPECT_EQ(ld<u32>(ctx(), m + off), 0u) << off;
    ASSERT_EQ(calls_to(k_task_dtor).size(), 1u);
    EXPECT_EQ(calls_to(k_task_dtor)[0].a[1], 0u);
    // The test never stores the table address at +56 itself, so finding it here shows that the
    // destructor writes it.
    EXPECT_EQ(ld<u32>(ctx(), m + 56), 0x004DC380u);
}

}  // namespace
}  // namespace fe_test
