// Pad history, button assignment, combination actions and move categories, over the frame
// core's pad state.
#include "tests/guest/battle_support/bs_functions.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;

// Runs the guest's pad routines on hand-written guest memory and compares the 16-bit button masks
// they leave behind. The options record at this address holds eight 4-byte action words for each
// port, the ports 36 bytes apart from byte 28 on. The assignment routine turns them into nine
// masks per port, and the combination step depends on those masks, so the assignment has to run
// again after the words change. The history ring and the move category look-up are tested on their
// own.
constexpr u32 OPTIONS = 0x00539D08;

// The options record's action word of a button slot.
void action_word(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 28 + 36 * arg<1>(ctx) + 4 * arg<2>(ctx))); }

// SetUp links system object, task table and pad block by hand, since the port records are reached
// through that chain of guest pointers. Both ports start with the default words.
class Pads : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        fake(0x002C52F0, action_word);
        g_result[0x002C5110] = OPTIONS;
        u32 system = mem(SystemObject::size), table = mem(SystemTaskTable::size);
        pad = mem(0x200);
        st<u32>(ctx(), system_object_ptr, system);
        SystemObject::task_table.set(ctx(), system, table);
        SystemTaskTable::pad_task.set(ctx(), table, pad);
        for (u32 p = 0; p < 2; ++p) defaults(p);
    }
    // Slots 5 and 7 both hold action 0, so their two buttons share one mask, 0x0300, while actions
    // 7 and 8 get no button.
    void defaults(u32 p) {
        const s32 words[8] = {1, 2, 3, 4, 5, 0, 6, 0};
        for (u32 s = 0; s < 8; ++s) st<s32>(ctx(), OPTIONS + 28 + 36 * p + 4 * s, words[s]);
    }
    u32 record(u32 p) { return pad + 60 + 228 * p; }
    // Nine 2-byte masks make 18 bytes per port, so port 1's action 7 lies at 18 + 14 = 32.
    u16 mask(u32 p, u32 a) { return ld<u16>(ctx(), button_assignment + 18 * p + 2 * a); }
    u32 pad = 0;
};

TEST_F(Pads, AssignmentOfTheDefaultsAndOfSharedOrMissingActions) {
    run(ctx(), func_0023C660);
    const u16 want[9] = {0x0300, 0x8000, 0x4000, 0x2000, 0x1000, 0x0800, 0x0400, 0, 0};
    for (u32 p = 0; p < 2; ++p)
        for (u32 a = 0; a < 9; ++a) EXPECT_EQ(mask(p, a), want[a]) << p << " " << a;

    // Port 1: SQUARE and CROSS on action 7, CIRCLE also on 7; action 1 and 2 have no button.
    st<s32>(ctx(), OPTIONS + 28 + 36 + 0, 7);
    st<s32>(ctx(), OPTIONS + 28 + 36 + 4, 7);
    run(ctx(), func_0023C660);
    // Buttons on the same action are joined by OR: 0x8000 | 0x4000 = 0xC000.
    EXPECT_EQ(mask(1, 7), 0xC000);
    // The first run left 0x8000 here, so a 0 shows that the table is cleared before it is filled
    // again.
    EXPECT_EQ(mask(1, 1), 0);
    EXPECT_EQ(mask(0, 1), 0x8000);
}

// The Japanese copy clears its own table (0x52BE30) first, then asks the options record for the
// action words, whose reader has no Japanese record.
TEST_F(Pads, TheJapaneseCopyClearsItsOwnTableUpToTheActionWords) {
    EXPECT_EQ(button_assignment.jp, 0x0052BE30u);
    // The statement runs in a child process, so the switch to the Japanese release and the extra
    // fake do not reach the parent test.
    EXPECT_EXIT(
        {
            use_japanese();
            fake(0x002C81A0, recording_fake);  // the options record at its Japanese address
            g_result[0x002C81A0] = OPTIONS;
            run(ctx(), func_0023C660);
        },
        ::testing::ExitedWithCode(1), "func_002C52F0.*return address 0023F590");
}

// The record comes from the memory card: a button whose word is no action takes its default one.
TEST_F(Pads, AButtonWhoseActionWordIsNoActionTakesItsDefault) {
    // An unchecked 9 on port 0 would index 2 * 9 = 18 bytes into the table, which is port 1's
    // action 0.
    st<s32>(ctx(), OPTIONS + 28 + 0, 9);              // SQUARE: its default 1
    st<s32>(ctx(), OPTIONS + 28 + 4, -1);             // CROSS: 2
    st<s32>(ctx(), OPTIONS + 28 + 8, 2);              // CIRCLE on 2 beside it
    st<s32>(ctx(), OPTIONS + 28 + 36 + 28, INT32_MIN);  // port 1's L2: its default 0, with R2
    st<s32>(ctx(), OPTIONS + 28 + 36 + 16, 0x7FC00000);  // port 1's R1 (a float's NaN as a word): 5
    st<u16>(ctx(), button_assignment + 36, 0xBEEF);  // the word after the two records
    run(ctx(), func_0023C660);
    EXPECT_EQ(mask(0, 1), 0x8000);
    // CROSS falls back to action 2 and meets CIRCLE there; CIRCLE's own action 3 is left without a
    // button.
    EXPECT_EQ(mask(0, 2), 0x4000 | 0x2000);
    EXPECT_EQ(mask(0, 3), 0);
    EXPECT_EQ(mask(1, 0), 0x0300);
    EXPECT_EQ(mask(1, 5), 0x0800);
    const u16 port1[6] = {0x8000, 0x4000, 0x2000, 0x1000, 0x0800, 0x0400};
    for (u32 a = 1; a <= 6; ++a) EXPECT_EQ(mask(1, a), port1[a - 1]) << a;
    EXPECT_EQ(ld<u16>(ctx(), button_assignment + 36), 0xBEEF);
    EXPECT_EQ(ld<s32>(ctx(), OPTIONS + 28 + 0), 9) << "the record keeps the word";
}

// Action 7 stands for the button pair 0xC000: while its button L2 (0x0100) is held, the step adds
// the pair to the port record and to the current history entry. The bits of L2 itself stay set.
TEST_F(Pads, CombinationActionsPressTheirPairs) {
    st<s32>(ctx(), OPTIONS + 28 + 4 * 7, 7);  // L2 on action 7
    run(ctx(), func_0023C660);
    u32 rec = record(0);
    u32 entries = mem(6 * 4);
    st<u32>(ctx(), rec + 20, entries);
    // The index of the current history entry: entries are 6 bytes, so the checks below read at 2 *
    // 6 = 12.
    st<u16>(ctx(), rec + 24, 2);
    struct Case {
        const char* what;
        u16 held, pressed;
        u16 want_held, want_pressed;
    };
    const Case cases[] = {
        {"held down", 0x0100, 0, 0x0100 | 0xC000, 0},
        {"the frame it went down", 0x0100, 0x0100, 0x0100 | 0xC000, 0x0100 | 0xC000},
        {"not pressed", 0x0020, 0x0020, 0x0020, 0x0020},
    };
    for (const Case& k : cases) {
        PadPortRecord::held.set(ctx(), rec, k.held);
        PadPortRecord::pressed.set(ctx(), rec, k.pressed);
        PadPortRecord::released.set(ctx(), rec, 0x0001);
        // Cleared for each case, because the step adds bits to the entry and those of the case
        // before would remain.
        for (u32 i = 0; i < 12; ++i) st<u16>(ctx(), entries + 2 * i, 0);
        run(ctx(), func_0023C830, 0u);
        EXPECT_EQ(PadPortRecord::held.get(ctx(), rec), k.want_held) << k.what;
        EXPECT_EQ(PadPortRecord::pressed.get(ctx(), rec), k.want_pressed) << k.what;
        EXPECT_EQ(PadPortRecord::released.get(ctx(), rec), 0x0001) << k.what;
        EXPECT_EQ(ld<u16>(ctx(), entries + 12 + 0), (u16)(k.want_held & 0xC000)) << k.what;
        EXPECT_EQ(ld<u16>(ctx(), entries + 12 + 2), (u16)(k.want_pressed & 0xC000)) << k.what;
    }
    // With the defaults the combination step changes nothing.
    defaults(0);
    run(ctx(), func_0023C660);
    // No button is on action 7 now, so even with every other bit held the pair must not be added
    // or removed.
    PadPortRecord::held.set(ctx(), rec, 0xFFFF & ~0x0300);
    PadPortRecord::pressed.set(ctx(), rec, 0x8000);
    run(ctx(), func_0023C830, 0u);
    EXPECT_EQ(PadPortRecord::held.get(ctx(), rec), 0xFFFF & ~0x0300);
    EXPECT_EQ(PadPortRecord::pressed.get(ctx(), rec), 0x8000);
}

// The history is a ring of 80 entries of held, pressed and released masks. Construction only
// clears the entry pointer, the set-up for port 1 allocates the ring, and each step copies the
// port record and moves the write index on.
TEST_F(Pads, HistoryKeepsTheLast80Frames) {
    u32 h = mem(PadHistory::size);
    st<u32>(ctx(), h + 8, 0xDEAD);
    EXPECT_EQ(run(ctx(), func_0023C210, h), h);
    EXPECT_EQ(ld<u32>(ctx(), h + 8), 0u);
    EXPECT_EQ(PadHistory::vtable.get(ctx(), h), 0x004DA188u);
    run(ctx(), func_0023C1E0, h, 1u);
    EXPECT_EQ(ld<u16>(ctx(), h + 4), 80);
    u32 entries = ld<u32>(ctx(), h + 8);
    ASSERT_NE(entries, 0u);
    u32 rec = record(1);
    // One step more than the ring holds, so that the last one overwrites entry 0.
    for (u32 f = 1; f <= 81; ++f) {
        PadPortRecord::held.set(ctx(), rec, (u16)f);
        PadPortRecord::pressed.set(ctx(), rec, (u16)(f + 1000));
        PadPortRecord::released.set(ctx(), rec, (u16)(f + 2000));
        run(ctx(), func_0023C140, h);
        u16 w = ld<u16>(ctx(), h + 12);
        EXPECT_EQ(w, f % 80);
        // The newest entry lies just behind the write index; adding 79 instead of taking 1 away
        // keeps the value from going below zero, so w = 0 gives entry 79.
        u32 newest = entries + 6 * ((w + 79) % 80);
        EXPECT_EQ(ld<u16>(ctx(), newest + 0), f);
        EXPECT_EQ(ld<u16>(ctx(), newest + 2), f + 1000);
        EXPECT_EQ(ld<u16>(ctx(), newest + 4), f + 2000);
        // The entry about to be written is kept at zero.
        for (u32 i = 0; i < 3; ++i) EXPECT_EQ(ld<u16>(ctx(), entries + 6 * w + 2 * i), 0);
    }
    run(ctx(), func_0023C1C0, h);
    EXPECT_EQ(ld<u32>(ctx(), h + 8), 0u);

    struct Case {
        u32 flags;
        size_t freed;
    };
    // The flags count as a signed 16-bit number: 0xFFFF is -1, and only a positive value frees the
    // object.
    for (Case k : {Case{0, 0}, Case{0xFFFF, 0}, Case{1, 1}}) {
        g_freed.clear();
        EXPECT_EQ(run(ctx(), func_0023C2B0, h, k.flags), h);
        size_t heap = 0;
        // Only frees of the object itself count.
        for (u32 b : g_freed) heap += b == h;
        EXPECT_EQ(heap, k.freed) << k.flags;
    }
    EXPECT_EQ(run(ctx(), func_0023C2B0, 0u, 1u), 0u);
}

TEST_F(Pads, MoveCategoriesComeThroughTheGameTable) {
    const u32 offsets[6] = {0x2C, 0x34, 0x3C, 0x44, 0x4C, 0x50};
    const u32 categories[6] = {2, 1, 3, 5, 4, 0};
    // The table holds addresses of branch bodies inside the function, so the test fills it with
    // the six bodies in turn.
    for (u32 code = 0; code < 35; ++code) st<u32>(ctx(), move_category_table + 4 * code, 0x0023C250 + offsets[code % 6]);
    struct Case {
        u32 code;
        u32 want;
    };
    // Only the low 16 bits of the code count, so 0x10004 acts as 4. Code 33 takes body 33 % 6 = 3,
    // category 5; 35 is the first code past the table and gives 0.
    for (Case k : {Case{0, 2}, Case{5, 0}, Case{0x10004, 4}, Case{33, 5}, Case{35, 0}, Case{0xFFFF, 0}})
        EXPECT_EQ(run(ctx(), func_0023C250, k.code), k.want) << k.code;
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(call_ptr(ctx(), 0x0023C250 + offsets[i], 0x00100008, 7u), categories[i]);
}

}  // namespace
