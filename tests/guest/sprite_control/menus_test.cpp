// The battle menu task through its states, the item-table builders and the direct-choice menu's
// pick, refusal, blinking and close.
#include "guest/frame_core/frame_core.h"
#include "tests/guest/sprite_control/sc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_003107E0);
GUEST_DECLARE_EU(func_00310770);
GUEST_DECLARE_EU(func_003104D0);
GUEST_DECLARE_EU(func_00311810);
GUEST_DECLARE_EU(func_00311680);
GUEST_DECLARE2(func_00311D30, 0x00311D30, 0x00316B70);
GUEST_DECLARE_EU(func_003113D0);
}  // namespace guest

namespace sctest {
namespace {

constexpr u32 k_pad_block = 0x00138DE0, k_system = 0x00139590, k_task_end = 0x00139AB0, k_task_ctor = 0x0013A040,
              k_cursor = 0x0013BA20, k_pressed = 0x0013E020, k_archive = 0x00157630, k_play = 0x001B5FF0,
              k_items = 0x00224050, k_list = 0x00224180, k_update = 0x00224300, k_widget_ctor = 0x002265B0,
              k_text_id = 0x00227240, k_hide = 0x002284B0, k_show = 0x002284F0, k_part = 0x00228570,
              k_resid = 0x0035C810, k_open_index = 0x00157510;
constexpr u32 k_task = 0x00C00000, k_file = 0x00C10000, k_menu = 0x00C20000, k_sys = 0x00C30000;

// Installs release 0 with fakes for the task, widget, input and sound functions the menus call.
// The system object is a block at k_sys whose sound bank, 0x00C31000, is later expected as the
// first argument of the play call.
class MenusTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_pad_block, k_system, k_task_end, k_task_ctor, k_cursor, k_pressed, k_archive,
                                   k_play, k_items, k_list, k_update, k_widget_ctor, k_text_id, k_hide, k_show,
                                   k_part, k_resid, 0x00100430, k_open_index});
        install(0, fakes);
        answers[k_system] = k_sys;
        SystemObject::sound_bank.set(ctx(), k_sys, 0x00C31000);
        // The mode-menu widget's table names the owner fakes.
        for (u32 slot = 0; slot < k_table_slots; slot += 4) st<u32>(ctx(), 0x004D8A90 + slot, k_owner_fn + slot);
    }
};

// Walks the task's u16 state at +0 from 0 (open the file) to 1 (reading) to 256 (menu shown), then
// to its end. Each call to func_003104D0 runs one step, so the faked answers must be set before
// it.
TEST_F(MenusTest, BattleMenuTask) {
    for (u32 i = 0; i < 104; i += 4) st<u32>(ctx(), k_task + i, 0xCDCDCDCD);
    call(ctx(), func_003107E0, 0u, k_task);
    EXPECT_EQ(of(k_task_ctor).at(0).a[1], 1536u);
    EXPECT_EQ(ld<u32>(ctx(), k_task + 56), 0x004DDBE0u);
    EXPECT_EQ(ld<u32>(ctx(), k_task + 64), 0u);
    st<u16>(ctx(), k_task, 0);
    st<u32>(ctx(), k_task + 76 + 16, k_record_table);  // the ArchiveFile's table
    // Both values come back later: 0x55 as a[6] of the list call, and 0x00C40000 plus 672 as a[1]
    // of the show call.
    call(ctx(), func_00310770, 0u, k_task, 0x55u, 0x00C40000u);
    answers[k_resid] = 3601;
    answers[k_record_fn + 32] = 64;
    calls.clear();
    call(ctx(), func_003104D0, 0u, k_task);
    EXPECT_EQ(of(k_resid).at(0).a[0], 3501u);
    EXPECT_TRUE(of(k_record_fn + 12).empty());  // +12 opens by name
    EXPECT_EQ(of(k_open_index).at(0).a[0], k_task + 76);
    EXPECT_EQ(of(k_open_index).at(0).a[1], 3601u);
    // 0x00100320 is one of the fixture's heap fakes, so the 64 answered by slot +32 becomes a
    // block of 64 bytes that the test can fill.
    EXPECT_EQ(of(0x00100320).at(0).a[0], 64u);
    u32 buffer = ld<u32>(ctx(), k_task + 72);
    EXPECT_EQ(of(k_record_fn + 20).at(0).a[1], buffer);
    EXPECT_EQ(ld<u16>(ctx(), k_task), 1u);
    // Still reading: nothing is built.
    answers[k_record_fn + 24] = 1;
    calls.clear();
    call(ctx(), func_003104D0, 0u, k_task);
    EXPECT_EQ(order(), (std::vector<u32>{k_record_fn + 24}));
    answers[k_record_fn + 24] = 0;
    // The file's offsets count 16-bit units from the buffer's start: 4 gives buffer + 8 and 12
    // gives buffer + 24. The word at texts + 12 is the zero that ends the three pointers.
    st<u16>(ctx(), buffer + 2, 4);
    st<u16>(ctx(), buffer + 4, 8);
    st<u16>(ctx(), buffer + 6, 12);
    // A fresh block holds 0xCD, so the constructor fake clears this byte; the 1 read later is then
    // the task's own store.
    actions[k_widget_ctor] = [](GuestContext* c) { st<u8>(c, arg<0>(c) + 182, 0); };
    calls.clear();
    call(ctx(), func_003104D0, 0u, k_task);
    u32 texts = ld<u32>(ctx(), k_task + 68), widget = ld<u32>(ctx(), k_task + 64);
    EXPECT_EQ(ld<u32>(ctx(), texts), buffer + 8);
    EXPECT_EQ(ld<u32>(ctx(), texts + 8), buffer + 24);
    EXPECT_EQ(ld<u32>(ctx(), texts + 12), 0u);
    EXPECT_EQ(ld<u32>(ctx(), widget + 56), 0x004D8A90u);
    auto list = of(k_list).at(0);
    EXPECT_EQ((std::vector<u32>{list.a[1], list.a[2], list.a[3], list.a[4], list.a[5], list.a[6]}),
              (std::vector<u32>{texts, 2, 0xFFFFFFFF, 1, 3, 0x55}));
    EXPECT_EQ(of(k_cursor).at(0).a[0], widget + 168);
    EXPECT_EQ(of(k_show).at(0).a[1], 0x00C40000u + 672);
    EXPECT_EQ(ld<u8>(ctx(), widget + 182), 1u);
    EXPECT_EQ(ld<u16>(ctx(), k_task), 256u);
    // The choice, read as signed; the members released and the task ended.
    st<u32>(ctx(), widget + 56, k_owner_table);
    // 0xFFFF has to be sign-extended to -1; read as unsigned it would give 65535 in the 32-bit
    // result at +60.
    st<u16>(ctx(), widget + 184, 0xFFFF);
    answers[k_owner_fn + 120] = 1;
    calls.clear();
    call(ctx(), func_003104D0, 0u, k_task);
    EXPECT_EQ(ld<s32>(ctx(), k_task + 60), -1);
    EXPECT_EQ(ld<u32>(ctx(), k_task + 64), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_task + 68), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_task + 72), 0u);
    EXPECT_EQ(of(k_owner_fn + 44).at(0).a[1], 1u);
    EXPECT_EQ(calls.back().what, k_task_end);
}

// Follows the menu's state word at +216: 1 while choosing, 2 once a button is accepted, 3 while
// blinking, and -1 when closed.
TEST_F(MenusTest, DirectChoiceMenu) {
    // The fake runs no real constructor, so this action zeroes the menu's 228 bytes, then gives it
    // four items of 528 bytes through +140 and +148 and an array of flag bytes at +188.
    actions[k_widget_ctor] = [](GuestContext* c) {
        u32 m = arg<0>(c);
        for (u32 i = 0; i < 228; i += 4) st<u32>(c, m + i, 0);
        st<u32>(c, m + 140, 0x00C50000);
        st<u16>(c, m + 148, 4);
        st<u32>(c, m + 188, 0x00C51000);
    };
    call(ctx(), func_00311810, 0u, k_menu);
    EXPECT_EQ(ld<u32>(ctx(), k_menu + 56), 0x004DDC30u);
    EXPECT_EQ(ld<u32>(ctx(), k_menu + 72), 0x004DDC80u);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), 0x00C50000 + 528 * i + 8, k_record_table);
    // Records: item 1 unavailable.
    u32 recs = 0x00C60000;
    // Records are 12 bytes, availability first and text second. The flag bytes all start at 1, so
    // the 0 found for item 1 shows the menu clearing it.
    for (u32 i = 0; i < 4; ++i) {
        st<u32>(ctx(), recs + 12 * i, i == 1 ? 0 : 1);
        st<u32>(ctx(), recs + 12 * i + 4, 0x700 + i);
        st<u8>(ctx(), 0x00C51000 + i, 1);
    }
    calls.clear();
    call(ctx(), func_00311680, 0u, k_menu, recs, 4u, 11u, 12u, 13u, 0x10000u, 15u);
    u32 table = ld<u32>(ctx(), k_menu + 196);
    EXPECT_EQ(ld<u32>(ctx(), table + 4), 0x701u);
    EXPECT_EQ(ld<u32>(ctx(), table + 16), 0u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00C51000 + 1), 0u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00C51000 + 2), 1u);
    EXPECT_EQ(of(k_text_id).at(0).a[1], 50u);
    EXPECT_EQ(of(k_items).at(0).a[2], 11u);
    // 0x10000 has no bits in its low half, so the limit used by the button checks becomes 0.
    EXPECT_EQ(ld<u32>(ctx(), k_menu + 224), 0u);  // p6 as u16
    EXPECT_EQ(ld<s32>(ctx(), k_menu + 212), 4);
    EXPECT_EQ(of(k_record_fn + 36).size(), 4u);

    // Limit 0 refuses buttons 1 to 3 with sound 4; two buttons at once: the lower wins.
    for (u32 j = 0; j < 4; ++j) st<u32>(ctx(), 0x004122C0 + 4 * j, 1u << j);
    st<u16>(ctx(), k_menu + 104, 3);
    st<s32>(ctx(), k_menu + 216, 1);
    // 0xE presses buttons 1, 2 and 3 under the masks 1 << j. All lie above the limit of 0, which
    // gives three refusals in one call and leaves the state at 1.
    answers[k_pressed] = 0xE;
    calls.clear();
    call(ctx(), func_003113D0, 0u, k_menu);
    EXPECT_EQ(of(k_play).size(), 3u);
    EXPECT_EQ(of(k_play).at(0).a[1], 4u);
    EXPECT_EQ(of(k_play).at(0).a[0], 0x00C31000u);
    EXPECT_EQ(ld<s32>(ctx(), k_menu + 216), 1);
    // A limit of 3 admits both buttons held in 0x6, so no refusal sounds and the choice stored at
    // +184 is 1.
    st<u32>(ctx(), k_menu + 224, 3);
    answers[k_pressed] = 0x6;
    calls.clear();
    call(ctx(), func_003113D0, 0u, k_menu);
    EXPECT_EQ(ld<s16>(ctx(), k_menu + 184), 1);
    EXPECT_EQ(ld<s32>(ctx(), k_menu + 216), 2);
    EXPECT_TRUE(of(k_play).empty());
    // Confirmed: sound 9, then blinking every 4 frames until the counter passes 60.
    calls.clear();
    call(ctx(), func_003113D0, 0u, k_menu);
    EXPECT_EQ(of(k_play).at(0).a[1], 9u);
    EXPECT_EQ(ld<s32>(ctx(), k_menu + 216), 3);
    u32 lit = ld<u32>(ctx(), k_menu + 208);
    int frames = 0;
    while (ld<s32>(ctx(), k_menu + 216) == 3) {
        call(ctx(), func_003113D0, 0u, k_menu);
        ++frames;
        if (ld<s32>(ctx(), k_menu + 220) == 4) { EXPECT_EQ(ld<u8>(ctx(), lit + 1), 1u); }
        if (ld<s32>(ctx(), k_menu + 220) == 8) { EXPECT_EQ(ld<u8>(ctx(), lit + 1), 0u); }
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(ld<s32>(ctx(), k_menu + 220), 61);
    EXPECT_EQ(of(k_hide).size(), 1u);
    st<u16>(ctx(), k_menu + 104, 1);
    call(ctx(), func_003113D0, 0u, k_menu);
    EXPECT_EQ(ld<s32>(ctx(), k_menu + 216), -1);

    // A text file's table: the ninth argument from the caller's stack.
    st<u16>(ctx(), k_file + 2 + 2 * 5, 0x20);
    st<u16>(ctx(), k_file + 2 + 2 * 6, 0x30);
    // The callee finds its ninth argument at the caller's stack pointer, the first eight being in
    // registers. The test lowers $sp by 0x20 to make room and restores it after the call.
    u32 sp = reg(ctx(), SP) - 0x20;
    set_reg(ctx(), SP, sp);
    st<u32>(ctx(), sp, 0x99);
    calls.clear();
    call(ctx(), func_00311D30, 0u, k_menu, k_file, 5u, 2u, 4u, 5u, 6u, 7u);
    set_reg(ctx(), SP, sp + 0x20);
    table = ld<u32>(ctx(), k_menu + 196);
    // Entry 5 holds 0x20 units of two bytes, hence k_file + 0x40; entry 6 holds 0x30, hence k_file
    // + 0x60.
    EXPECT_EQ(ld<u32>(ctx(), table), k_file + 0x40);
    EXPECT_EQ(ld<u32>(ctx(), table + 4), k_file + 0x60);
    EXPECT_EQ(of(k_items).at(0).a[6], 0x99u);
    EXPECT_EQ(of(k_items).at(0).a[2], 4u);
}

}  // namespace
}  // namespace sctest
