// The battle pause menu over a fake item list: waiting for the list, the cursor restored within
// the list's bounds, a cancel, the fighter's text list and the confirmation with its answers,
// and the destructor.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "guest/menu_objects/menu_objects.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace menu_objects_test {
namespace {

using namespace guest;

// Each fake appends one of these when it is called, and the tests then read the log through
// calls_to. The address is the key a test searches by. For plain functions it is the guest
// address. For table slots it is a tag, kListVt or kSlotFake plus the slot offset, and not the
// address the fake is registered at.
struct PCall {
    u32 address, a0, a1, a2, a3;
};
std::vector<PCall> p_log;
// These are the answers the fakes give. A test changes them between updates to move the menu
// along, and SetUp puts them back, since globals outlive each fixture.
u32 p_heap, p_busy, p_finished, p_result, p_done[2];

constexpr u32 kList = 0x00600000, kListVt = 0x00601000, kWidget = 0x00602000, kPkg = 0x00603000;
constexpr u32 kFakes = 0x00620000, kSystem = 0x00630000, kOwnTaskVt = 0x004DCE4C, kChildVt = 0x004DCCC0;
constexpr u32 kMsgVt = 0x00605000, kSlotFake = 0x00640000;

template <u32 Address>
void p_logged(GuestContext* ctx, u32) {
    p_log.push_back({Address, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)});
    ret(ctx, 0);
}
// A bump allocator that never reuses a block. The size plus 63, rounded down to a multiple of 32,
// leaves at least 32 bytes between blocks: a request for 100 moves the pointer by 160.
void p_alloc(GuestContext* ctx, u32) {
    ret(ctx, p_heap);
    p_heap += (arg<0>(ctx) + 63) & ~31u;
}
template <u32 Slot>
void p_list_slot(GuestContext* ctx, u32) {
    p_log.push_back({kListVt + Slot, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)});
    // Slot 44 tells whether the list is still loading, 28 whether a decision was made and 32 which
    // one. Slot 56 gives 3, which the confirmation test later expects as the question's index.
    // Slots without a case here answer 0.
    u32 r = Slot == 44 ? p_busy : Slot == 28 ? p_finished : Slot == 32 ? p_result : Slot == 36 ? kWidget
          : Slot == 48 ? kPkg : Slot == 56 ? 3u : 0u;
    ret(ctx, r);
}
void p_move(GuestContext* ctx, s16 by) {
    u32 rec = arg<0>(ctx);
    // Moves the 16-bit cursor with no bounds check, so keeping it within the list is left to the
    // menu under test. With list_shape's layout, rec + 4 is the cursor when rec is kWidget + 168.
    st<s16>(ctx, rec + 4, (s16)(ld<s16>(ctx, rec + 4) + by));
    ret(ctx, 1);
}
// The argument is the task part, which sits at m + 4 in the menu. The step therefore lands at m +
// 4 and the sub-step at m + 64, the two words the tests read directly. A new step starts at
// sub-step 0.
void p_set_step(GuestContext* ctx, u32) {
    st<u16>(ctx, arg<0>(ctx), (u16)arg<1>(ctx));
    st<u16>(ctx, arg<0>(ctx) + 60, 0);
}
void p_set_sub_step(GuestContext* ctx, u32) { st<u16>(ctx, arg<0>(ctx) + 60, (u16)arg<1>(ctx)); }
// The child tasks' and message's slots: logged; +120 and +364 answer whether they have closed.
template <u32 Slot>
void p_member_slot(GuestContext* ctx, u32) {
    p_log.push_back({kSlotFake + Slot, arg<0>(ctx), arg<1>(ctx), 0, 0});
    ret(ctx, Slot == 120 ? p_done[0] : Slot == 364 ? p_done[1] : 0u);
}

class BattlePauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        p_log.clear();
        p_heap = 0x00700000;
        p_busy = 0;
        p_finished = 0;
        p_result = 0;
        p_done[0] = p_done[1] = 1;
        // Guest memory is a global array, so the heap area and the widget are cleared to keep an
        // earlier test's values out of fields that nothing writes.
        std::memset(g_ram + 0x00700000, 0, 0x10000);
        std::memset(g_ram + kWidget, 0, 0x200);
        h.add(0x00100670, p_alloc, "alloc");
        h.add(0x00100530, p_alloc, "array alloc");
        h.add(0x001004B0, p_logged<0x001004B0>, "free");
        // The real item list is built by the factory and then swapped for the fake one.
        for (u32 i = 0; i < 9; ++i) st<u32>(ctx(), 0x00411FB0 + 4 * i, i == 3 || i == 8 ? 0xFFFF0000u : 0u);
        // Logged under its own address, so the first test can count that the factory's real list
        // was asked to load before make() swaps it out.
        st<u32>(ctx(), PauseMenuList::vt_list + 40, kFakes + 0x308);
        h.add(kFakes + 0x308, p_logged<kFakes + 0x308>, "list begins loading");
        for (u32 a : {0x0013A040u, 0x00139F30u, 0x0013A4F0u, 0x00139AB0u, 0x0013A470u, 0x002BB420u, 0x00224050u, 0x0013BA20u, 0x0022A4B0u, 0x002284F0u,
                      0x00157630u, 0x00156AD0u, 0x001575C0u})
            h.add(a, log_fn(a), "logged");
        h.add(0x002265B0, +[](GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 56, 0); }, "widget");
        h.add(0x002BB8B0, +[](GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 768, kMsgVt); }, "message");
        h.add(0x0013AA20, +[](GuestContext* ctx, u32) { ret(ctx, 0x00631000); }, "scheduler");
        // Answers its argument plus 100, so a later call that receives cw + 100 shows which object
        // was asked.
        h.add(0x00228570, +[](GuestContext* ctx, u32) { ret(ctx, arg<0>(ctx) + 100); }, "active part");
        h.add(0x0022ACB0, +[](GuestContext* ctx, u32) { ret(ctx, 0x00650000 + arg<1>(ctx)); }, "data entry");
        h.add(0x00139590, +[](GuestContext* ctx, u32) { ret(ctx, kSystem); }, "system object");
        st<u32>(ctx(), kSystem, 0x00632000);
        st<u32>(ctx(), kSystem + 8, 0x00633000);
        h.add(0x001569F0, +[](GuestContext* ctx, u32) {  // the package's entry table and base
            st<u32>(ctx, arg<0>(ctx) + 20, kPkg);
            st<u32>(ctx, arg<0>(ctx) + 24, kPkg + 0x100);
        }, "attach");
        st<u16>(ctx(), 0x005000E4, 1);
        // The offset is relative to the base that the attach fake stores, kPkg + 0x100, so the
        // block begins at kPkg + 0x140.
        st<u32>(ctx(), kPkg + 4, 0x40);  // entry 1: the string block at base + 0x40
        // The block's 16-bit offsets start at its second halfword and count halfwords. String 4
        // has offset 0x10 + 8 * 4 = 0x30, which is 0x60 bytes, and so lies at kPkg + 0x140 + 0x60.
        for (u32 i = 0; i < 8; ++i) st<u16>(ctx(), kPkg + 0x140 + 2 * (i + 1), (u16)(0x10 + 8 * i));
        h.add(0x00224F00, +[](GuestContext* ctx, u32) { p_move(ctx, -1); }, "up");
        h.add(0x00224FA0, +[](GuestContext* ctx, u32) { p_move(ctx, 1); }, "down");
        st<u32>(ctx(), kOwnTaskVt + 80, kFakes + 80);
        st<u32>(ctx(), kOwnTaskVt + 84, kFakes + 84);
        h.add(kFakes + 80, p_set_step, "set step");
        h.add(kFakes + 84, p_set_sub_step, "set sub-step");
        const std::pair<u32, GuestFunction> list[] = {
            {8, p_list_slot<8>},   {12, p_list_slot<12>}, {16, p_list_slot<16>}, {20, p_list_slot<20>},
            {28, p_list_slot<28>}, {32, p_list_slot<32>}, {36, p_list_slot<36>}, {44, p_list_slot<44>},
            {48, p_list_slot<48>}, {56, p_list_slot<56>}};
        for (const auto& [slot, fn] : list) {
            // The table word leads to the address where the fake is registered, while the fake
            // logs kListVt + slot. Tests must search for the latter.
            st<u32>(ctx(), kListVt + slot, kFakes + 0x100 + slot);
            h.add(kFakes + 0x100 + slot, fn, "list slot");
        }
        st<u32>(ctx(), kList, kListVt);
        const std::pair<u32, GuestFunction> member[] = {{44, p_member_slot<44>},   {120, p_member_slot<120>},
                                                        {128, p_member_slot<128>}, {156, p_member_slot<156>},
                                                        {180, p_member_slot<180>}, {364, p_member_slot<364>},
                                                        {372, p_member_slot<372>}, {376, p_member_slot<376>}};
        for (const auto& [slot, fn] : member) {
            // Three tables share one fake per slot, so the logged address cannot tell which kind
            // of object was called. Only a0 does.
            for (u32 vt : {kChildVt, kMsgVt, 0x004D8A90u}) st<u32>(ctx(), vt + slot, kFakes + 0x400 + slot);
            h.add(kFakes + 0x400 + slot, fn, "member slot");
        }
        // The base interface's release, reached by the destructors through the base table.
        st<u32>(ctx(), PauseMenuBase::vt_base + 16, kFakes + 0x300);
        h.add(kFakes + 0x300, p_logged<kFakes + 0x300>, "base release");
        // This slot leads to the real release function, so tests that end or destroy the menu run
        // its own clean-up of the members.
        st<u32>(ctx(), BattlePauseMenu::vt_menu + 16, kFakes + 0x304);
        h.add(kFakes + 0x304, func_002E2000, "menu release");
    }
    // p_logged takes its address as a template argument, which must be a compile-time constant, so
    // the loop's runtime value goes through a switch. An address added to the loop in SetUp needs
    // a case here too, or its calls are logged under 0.
    static GuestFunction log_fn(u32 a) {
        switch (a) {
#define P(x) \
    case x: return p_logged<x>;
            P(0x0013A040u) P(0x00139F30u) P(0x0013A4F0u) P(0x00139AB0u) P(0x0013A470u)
            P(0x002BB420u) P(0x00224050u) P(0x0013BA20u) P(0x0022A4B0u) P(0x002284F0u) P(0x00157630u)
            P(0x00156AD0u) P(0x001575C0u)
#undef P
        default: return p_logged<0>;
        }
    }
    GuestContext* ctx() { return &h.ctx; }
    std::vector<PCall> calls_to(u32 a) {
        std::vector<PCall> out;
        for (const auto& c : p_log)
            if (c.address == a) out.push_back(c);
        return out;
    }
    // Builds the menu with the real factory, notes the real list's count, and only then puts the
    // fake list in its place. The two calls after that hand over the values the tests expect to
    // see again: 1 and 0x00650002 in the list's slot 12, the address ending in + 672 in slot 20,
    // and the depth 12.5.
    u32 make(u32 kind = 1) {
        u32 m = call(ctx(), func_002E2260, 0u, kind);
        made_count = PauseMenuList::count.get(ctx(), BattlePauseMenu::list.get(ctx(), m));
        BattlePauseMenu::list.set(ctx(), m, kList);
        call(ctx(), func_002E1FE0, 0u, m, 1u, 0u, 0x00650002u);
        call(ctx(), func_002E2120, 0u, m, 0x00633000u + 672, 12.5f);
        return m;
    }
    u16 made_count = 0;
    u16 step(u32 m) { return ld<u16>(ctx(), m + 4); }
    void update(u32 m) { call(ctx(), func_002E2500, 0u, m); }
    void list_shape(s16 count, s16 rows, s16 cursor, s16 first, u8 wrap) {
        st<s16>(ctx(), kWidget + 168, count);
        st<s16>(ctx(), kWidget + 170, rows);
        st<s16>(ctx(), kWidget + 172, cursor);
        st<s16>(ctx(), kWidget + 174, first);
        st<u8>(ctx(), kWidget + 176, wrap);
    }
    s16 cursor() { return ld<s16>(ctx(), kWidget + 172); }
    s16 first_row() { return ld<s16>(ctx(), kWidget + 174); }
    // Takes a fresh menu through exactly two updates, from step 0 to 1 and from 1 to 2. p_busy
    // must be 0, or the first update stays at step 0.
    u32 running(u32 m) {  // started and past the load: waiting for a decision
        st<s32>(ctx(), m + 52, 3);
        list_shape(4, 4, 0, 0, 0);
        update(m);
        update(m);
        EXPECT_EQ(step(m), 2u);
        return m;
    }
    testing_support::GuestHarness h;
};

TEST_F(BattlePauseMenuTest, TheMenuWaitsForItsTaskAndListThenShowsTheList) {
    u32 m = make(1);
    EXPECT_EQ(made_count, 4u);  // the list of kind 1
    EXPECT_EQ(calls_to(kFakes + 0x308).size(), 1u);  // and it began loading
    EXPECT_EQ(BattlePauseMenu::list.get(ctx(), m), kList);
    EXPECT_EQ(ld<u32>(ctx(), m), BattlePauseMenu::vt_menu);
    EXPECT_EQ(ld<u32>(ctx(), m + 60), kOwnTaskVt);
    EXPECT_EQ(calls_to(0x0013A040)[0].a0, m + 4);
    EXPECT_EQ(calls_to(0x0013A4F0)[0].a1, m + 4);
    EXPECT_EQ(BattlePauseMenu::depth.get(ctx(), m), 12.5f);
    // Word m + 52 is still 0 here. The step is checked only after the next update, so that one
    // check covers both reasons for waiting.
    update(m);  // the task not started yet
    p_busy = 1;
    st<s32>(ctx(), m + 52, 2);
    update(m);  // the package still loading
    EXPECT_EQ(step(m), 0u);
    EXPECT_TRUE(calls_to(kListVt + 12).empty());
    p_busy = 0;
    update(m);
    ASSERT_EQ(calls_to(kListVt + 12).size(), 1u);
    EXPECT_EQ(calls_to(kListVt + 12)[0].a1, 1u);
    EXPECT_EQ(calls_to(kListVt + 12)[0].a3, 0x00650002u);
    EXPECT_EQ(step(m), 1u);
    // The list comes up on item 2 while the saved cursor is 0, so the menu has to call the "up"
    // fake twice.
    list_shape(4, 4, 2, 0, 0);
    update(m);
    EXPECT_EQ(step(m), 2u);
    EXPECT_EQ(cursor(), 0);  // walked back to the first item
    EXPECT_EQ(calls_to(kListVt + 20)[0].a1, 0x00633000u + 672);
}

TEST_F(BattlePauseMenuTest, TheSavedCursorIsRestoredWithinTheListsBounds) {
    struct Case {
        s16 saved, count, rows, first;
        u8 wrap;
        s16 want_cursor, want_first;
    } cases[] = {
        {2, 4, 4, 0, 0, 2, 0},   // within the list
        {5, 4, 4, 0, 0, 3, 0},   // past the end: the last item
        {5, 4, 4, 0, 1, 1, 0},   // wrapping
        {3, 4, 2, 0, 0, 3, 1},   // below the window: it moves one row
        {6, 4, 2, 1, 0, 3, 2},   // clamped, the window on the last rows
        {1, 4, 2, 2, 0, 1, 1},   // above the window: it starts at the cursor
    };
    // Each case needs its own menu, because the update that restores the cursor also leaves step
    // 1.
    for (const Case& c : cases) {
        u32 m = make();
        BattlePauseMenu::cursor.set(ctx(), m, c.saved);
        // Writing the step directly skips the wait for the task and the load, so the next update
        // goes straight to restoring the cursor.
        st<u16>(ctx(), m + 4, 1);
        list_shape(c.count, c.rows, -1, c.first, c.wrap);  // below 0: walked down to the first item
        update(m);
        // The wrap flag is cast because a u8 would be printed as a character.
        EXPECT_EQ(cursor(), c.want_cursor) << c.saved << " " << (int)c.wrap;
        EXPECT_EQ(first_row(), c.want_first) << c.saved << " " << (int)c.wrap;
    }
}

TEST_F(BattlePauseMenuTest, ACancelEndsTheMenuWithResultZero) {
    u32 m = running(make());
    update(m);  // no decision yet
    EXPECT_EQ(step(m), 2u);
    p_finished = 1;
    p_result = 0;
    // The list's cursor is moved before the decision is handled, to show that the menu saves the
    // position even on a cancel.
    st<s16>(ctx(), kWidget + 172, 2);
    update(m);
    EXPECT_EQ(BattlePauseMenu::result.get(ctx(), m), 0);
    EXPECT_EQ(BattlePauseMenu::cursor.get(ctx(), m), 2);
    EXPECT_EQ(calls_to(kListVt + 8)[0].a1, 1u);  // the list deleted by the release
    // The field is cleared along with the deletion, so a later release finds no list to delete a
    // second time.
    EXPECT_EQ(BattlePauseMenu::list.get(ctx(), m), 0u);
    EXPECT_EQ(calls_to(0x00139AB0)[0].a0, m + 4);
    // The task part starts at m + 4, so this is its word + 48, the same one the next test sets to
    // 4 in the child. The first query then answers 1 for ended, and the second gives the result.
    st<s32>(ctx(), m + 52, 4);
    EXPECT_EQ(call(ctx(), func_002E2170, 0u, m), 1u);
    EXPECT_EQ(call(ctx(), func_002E2180, 0u, m), 0u);
}

TEST_F(BattlePauseMenuTest, TheTextListRunsAsAChildAndTheListReturnsOnTheChosenItem) {
    u32 m = make();
    // Little-endian fields: the word 0x12345678, the halfword 7, and the halfword 0xFFFE, which
    // reads as -2 when signed. The checks below find them in the child's lent record, file entry
    // and builder argument.
    const u8 record[8] = {0x78, 0x56, 0x34, 0x12, 7, 0, 0xFE, 0xFF};
    std::memcpy(g_ram + 0x00610000, record, 8);
    call(ctx(), func_002E2200, 0u, m, 0x00610000u);
    running(m);
    p_finished = 1;
    p_result = 2;
    st<s16>(ctx(), kWidget + 172, 1);
    update(m);
    EXPECT_EQ(step(m), 3u);
    u32 sub = BattlePauseMenu::sub_screen.get(ctx(), m);
    ASSERT_NE(sub, 0u);
    EXPECT_EQ(TextListWindow::file_entry.get(ctx(), sub), 7u);
    EXPECT_EQ(TextListWindow::builder_arg.get(ctx(), sub), -2);
    EXPECT_EQ(TextListWindow::lent_record.get(ctx(), sub), 0x12345678u);
    EXPECT_EQ(calls_to(0x0013A470)[0].a1, sub);
    update(m);  // still running
    EXPECT_EQ(step(m), 3u);
    // Marks the child as ended. The next update deletes it through slot 44, clears the field and
    // goes back to step 1 rather than 0, since the list is already loaded.
    st<s32>(ctx(), sub + 48, 4);
    update(m);
    EXPECT_EQ(step(m), 1u);
    EXPECT_EQ(calls_to(kSlotFake + 44)[0].a0, sub);
    EXPECT_EQ(BattlePauseMenu::sub_screen.get(ctx(), m), 0u);
    list_shape(4, 4, 0, 0, 0);
    update(m);
    EXPECT_EQ(cursor(), 1);  // back on the item chosen
}

TEST_F(BattlePauseMenuTest, TheConfirmationsFirstAnswerEndsTheMenuAndTheOtherReturnsToTheList) {
    // The log is cleared for each answer because the checks count calls and read the first one.
    // p_finished is still 1 from the previous pass, yet running() stops at step 2, because its two
    // updates end before a decision is read.
    for (s16 answer : {0, 1, -1}) {
        p_log.clear();
        u32 m = running(make());
        p_finished = 1;
        p_result = 4;
        update(m);
        EXPECT_EQ(step(m), 4u);
        u32 cw = BattlePauseMenu::answers.get(ctx(), m), msg = BattlePauseMenu::message.get(ctx(), m);
        ASSERT_NE(cw, 0u);
        ASSERT_NE(msg, 0u);
        EXPECT_EQ(ld<u32>(ctx(), cw + 56), 0x004D8A90u);
        EXPECT_EQ(ld<u32>(ctx(), cw + 72), 0x004D8AE0u);
        EXPECT_EQ(calls_to(kSlotFake + 180)[0].a1, 3u);  // the question's index from the list
        ASSERT_EQ(calls_to(0x00224050).size(), 1u);
        u32 words = calls_to(0x00224050)[0].a1, text = kPkg + 0x140;
        EXPECT_EQ(ld<u32>(ctx(), words), text + 2 * (0x10 + 8 * 4));  // strings 4 and 5: the answers
        EXPECT_EQ(ld<u32>(ctx(), words + 4), text + 2 * (0x10 + 8 * 5));
        EXPECT_EQ(calls_to(0x0013BA20)[0].a1, 1u);  // on the second answer
        EXPECT_EQ(calls_to(0x0022A4B0)[0].a0, cw + 100);
        update(m);  // no answer yet
        EXPECT_EQ(ld<u16>(ctx(), m + 64), 0u);
        // Byte + 180 says that an answer was given and halfword + 184 says which. Only 0 confirms;
        // both 1 and -1 lead back to the list.
        st<u8>(ctx(), cw + 180, 1);
        st<s16>(ctx(), cw + 184, answer);
        // Slot 120 now reports that it has not closed, which holds the menu at sub-step 1.
        // p_done[1] stays 1, so slot 364 never causes the wait.
        p_done[0] = 0;
        update(m);
        EXPECT_EQ(ld<u16>(ctx(), m + 64), 1u);
        update(m);  // the answers still closing
        EXPECT_EQ(step(m), 4u);
        p_done[0] = 1;
        update(m);
        if (answer == 0) {
            EXPECT_EQ(calls_to(0x00139AB0).size(), 1u) << answer;
            EXPECT_EQ(BattlePauseMenu::result.get(ctx(), m), 4);
        } else {
            EXPECT_TRUE(calls_to(0x00139AB0).empty()) << answer;
            EXPECT_EQ(step(m), 1u);
            EXPECT_EQ(calls_to(kSlotFake + 156)[0].a0, msg);
            EXPECT_EQ(BattlePauseMenu::answers.get(ctx(), m), 0u);
            EXPECT_EQ(BattlePauseMenu::message.get(ctx(), m), 0u);
        }
    }
}

TEST_F(BattlePauseMenuTest, TheDestructorReleasesTheMembersAndTheBaseFreesWhenAsked) {
    u32 m = make();
    // The message is only an address with a table at + 768, which is enough for the destructor to
    // reach its delete slot.
    BattlePauseMenu::message.set(ctx(), m, 0x00611000);
    st<u32>(ctx(), 0x00611000 + 768, kMsgVt);
    // Called with the address of the task part, m + 4, it must step back to the whole object: it
    // returns m, and m is what gets freed.
    EXPECT_EQ(call(ctx(), func_002E3A20, 0u, m + 4, 1u), m);
    EXPECT_EQ(calls_to(kListVt + 8).size(), 1u);
    EXPECT_EQ(calls_to(kSlotFake + 156).size(), 1u);
    EXPECT_EQ(calls_to(0x00139F30)[0].a0, m + 4);
    EXPECT_EQ(ld<u32>(ctx(), m), PauseMenuBase::vt_base);
    EXPECT_EQ(ld<u32>(ctx(), m + 60), 0x004D1CE0u);
    EXPECT_EQ(calls_to(kFakes + 0x300).size(), 1u);
    EXPECT_EQ(calls_to(0x001004B0)[0].a0, m);
    p_log.clear();
    // Runs on the object already destroyed above. The log was cleared, so the one release call
    // counted here belongs to this run.
    EXPECT_EQ(call(ctx(), func_002E20A0, 0u, m, 0u), m);  // flags 0: released, not freed
    EXPECT_EQ(calls_to(kFakes + 0x300).size(), 1u);
    EXPECT_TRUE(calls_to(0x001004B0).empty());
    EXPECT_EQ(call(ctx(), func_002E20A0, 0u, 0u, 1u), 0u);
}

}  // namespace
}  // namespace menu_objects_test
