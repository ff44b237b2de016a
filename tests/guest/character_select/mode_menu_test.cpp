// The mode menu over fake pads, a recording menu widget and backdrop: the texts and enabled items
// per connected port, the return addresses the training feature compares, choice and cancel, and the
// pick by connected ports.
#include <vector>

#include "guest/character_select/character_select.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
// Entry points the tests drive: 0017E130 picks a word by connected ports, 0017E1C0 runs one menu
// frame, 0017E560 builds the menu, and 0017E420 and 0017E8A0 destroy a widget.
GUEST_DECLARE_EU(func_0017E130);
GUEST_DECLARE_EU(func_0017E1C0);
GUEST_DECLARE_EU(func_0017E420);
// Declared with a second, Japanese address, which lets the last test run the builder after
// use_japanese().
GUEST_DECLARE2(func_0017E560, 0x0017E560, 0x0017F4A0);
GUEST_DECLARE_EU(func_0017E8A0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

u8 g_port_status[2];
// The upper 24 bits come back set, so the caller has to look at the low byte alone: status 0
// returns 0xFFFFFF00, which is non-zero as a full word.
void fake_port_status(GuestContext* ctx, u32) { ret(ctx, 0xFFFFFF00u | g_port_status[arg<1>(ctx) & 1]); }

u32 g_enabled;
// Gives the widget the array allocated in SetUp, so a test can read back the enabled bytes the
// builder writes.
void fake_widget_ctor(GuestContext* ctx, u32) { ItemListWidget::enabled.set(ctx, arg<0>(ctx), g_enabled); }

u32 g_backdrop_root;
// Class table 2 serves the backdrop itself. Its root object uses table 3, which is why the tests
// look for hide and fade calls under slot_fn(3, ...).
void fake_backdrop_ctor(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 8, class_table(2));
    st<u32>(ctx, arg<0>(ctx) + 12, g_backdrop_root);
}
std::vector<f32> g_alphas;
void fake_alpha(GuestContext* ctx, u32) {
    g_alphas.push_back(arg_f<0>(ctx));
    st_f(ctx, arg<0>(ctx) + 12, arg_f<0>(ctx));
}

constexpr u32 k_widget_table = 0x004D8A90;
const u32 k_result_slot8 = slot_fn(4, 8);
constexpr u32 k_modes = 0x003E74C0;

// Lays out a menu by hand in guest memory, with fakes behind the calls it makes. Tests that loop
// over cases call SetUp again for each one, because their call counts and frame counts must start
// from zero.
class ModeMenuTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x00138DE0u, 0x0013BA20u, 0x00139590u, 0x00139AB0u, 0x0014E7A0u, 0x00224180u, 0x00226380u,
                      0x00228060u, 0x002284F0u, 0x00228570u, 0x00228DA0u, 0x00228FC0u, 0x0022A4B0u})
            fake(a, recording_fake);
        fake(0x0013E120, fake_port_status);
        fake(0x002265B0, fake_widget_ctor);
        fake(0x0014CFE0, fake_backdrop_ctor);
        fake(0x00162CD0, fake_alpha);
        g_alphas.clear();
        class_slots(k_widget_table, 1);
        g_enabled = mem(8);
        // All items start enabled, so a 0 found later was written by the builder.
        for (u32 i = 0; i < 5; ++i) st<u8>(ctx(), g_enabled + i, 1);
        g_backdrop_root = object(32, 16, 3);
        st_f(ctx(), default_draw_step, 1.0f);
        // Text k at 16-bit offset 16 + 4k of the block.
        block = mem(128);
        // Offsets count halfwords, not bytes: text 1 has offset 20 and lies at block + 40, past
        // the offset table, which ends at block + 18.
        for (u32 k = 1; k <= 8; ++k) st<u16>(ctx(), block + 2 * k, (u16)(16 + 4 * k));
        menu = mem(ModeMenu::size);
        // Mode 1 is not among the table values set below (3, 13, 23, 33, 43), so a cancel that
        // keeps it can't be mistaken for a choice.
        ModeMenu::mode.set(ctx(), menu, 1);
        ModeMenu::texts.set(ctx(), menu, block);
        ModeMenu::packets.set(ctx(), menu, 0x00ABC000);
        st<u32>(ctx(), menu + ModeMenu::result + 4, class_table(4));
        for (u32 i = 0; i < 5; ++i) st<s32>(ctx(), k_modes + 4 * i, (s32)(10 * i + 3));
    }
    u32 text(u32 k) const { return block + 2 * (16 + 4 * k); }
    // Runs the per-frame method until the task ends; the number of frames it took.
    int run_to_end() {
        // The end is seen as the first recorded call to 0x00139AB0, so none may be on record
        // beforehand. The cap of 200 frames turns a menu that never ends into -1.
        for (int frame = 1; frame <= 200; ++frame) {
            run(ctx(), func_0017E1C0, menu);
            if (count_of(0x00139AB0) != 0) return frame;
        }
        return -1;
    }
    u32 block = 0, menu = 0;
};

TEST_F(ModeMenuTest, BuilderPicksTextsAndEnabledItemsByConnectedPorts) {
    // Texts are numbers in the block, counted from 1. Item 0 needs both ports, item 1 port 0 and
    // item 2 port 1; a missing port swaps in text 6, 7 or 8 and clears the enabled byte. Items 3
    // and 4 don't depend on the ports, and status 2 counts as connected.
    struct Case {
        u8 p0, p1;
        u32 texts[5];
        u8 enabled[5];
    } cases[] = {
        {1, 1, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
        {0, 1, {6, 7, 3, 4, 5}, {0, 0, 1, 1, 1}},
        {1, 0, {6, 2, 8, 4, 5}, {0, 1, 0, 1, 1}},
        {0, 0, {6, 7, 8, 4, 5}, {0, 0, 0, 1, 1}},
        {2, 1, {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ports " << (int)c.p0 << "," << (int)c.p1);
        SetUp();
        g_port_status[0] = c.p0;
        g_port_status[1] = c.p1;
        run(ctx(), func_0017E560, menu, 7u);
        for (u32 i = 0; i < 5; ++i) {
            EXPECT_EQ(ld<u32>(ctx(), menu + ModeMenu::item_texts + 4 * i), text(c.texts[i])) << i;
            EXPECT_EQ(ld<u8>(ctx(), g_enabled + i), c.enabled[i]) << i;
        }
        u32 w = ModeMenu::widget.get(ctx(), menu);
        EXPECT_EQ(ld<u32>(ctx(), w + 56), k_widget_table);
        EXPECT_EQ(ld<u32>(ctx(), ModeMenu::text_holder.get(ctx(), menu)), block);
        auto items = calls_to(0x00224180);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].ra, 0x0017E710u);
        // The sixth argument equals the number of items, and the last is the packets word stored
        // in SetUp.
        const u32 item_args[7] = {w, menu + ModeMenu::item_texts, 2, 0xFFFFFFFFu, 1, 5, 0x00ABC000};
        for (u32 i = 0; i < 7; ++i) EXPECT_EQ(items[0].a[i], item_args[i]) << i;
        auto cursor = calls_to(0x0013BA20);
        ASSERT_EQ(cursor.size(), 1u);
        EXPECT_EQ(cursor[0].ra, 0x0017E720u);
        EXPECT_EQ(cursor[0].a[0], w + ItemListWidget::cursor_record);
        EXPECT_EQ(cursor[0].a[1], 4u);
        // The backdrop starts black, opaque and hidden.
        u32 e = ModeMenu::backdrop.get(ctx(), menu);
        EXPECT_EQ(ld_f(ctx(), e + 268), 1.0f);
        EXPECT_EQ(ld_f(ctx(), e + 240), 512.0f);
        auto hide = calls_to(slot_fn(3, 28));
        ASSERT_EQ(hide.size(), 1u);
        EXPECT_EQ(hide[0].a[1], 1u);
    }
}

TEST_F(ModeMenuTest, ChoiceSetsTheModeThroughTheResultSlotAndCancelKeepsIt) {
    // Item 2 maps to 10 * 2 + 3 = 23. A decision of -1 is the cancel: mode 1 stays and the result
    // slot is not called.
    struct Case {
        s16 chosen;
        s32 mode;
        size_t result_calls;
    } cases[] = {{2, 23, 1}, {0, 3, 1}, {-1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        SetUp();
        g_port_status[0] = g_port_status[1] = 1;
        run(ctx(), func_0017E560, menu, 0u);
        u32 w = ModeMenu::widget.get(ctx(), menu);
        // Must follow the builder, which creates the widget this writes to.
        ItemListWidget::decision.set(ctx(), w, c.chosen);
        g_result[slot_fn(1, 120)] = 1;  // the widget is done at once
        g_result[slot_fn(3, 24)] = 1;   // the backdrop has faded
        int frames = run_to_end();
        // Shown, one fade-in frame, show, choice, a pause, 23 fade-out frames, hide, end.
        EXPECT_EQ(frames, 30);
        EXPECT_EQ(ModeMenu::mode.get(ctx(), menu), c.mode);
        auto result = calls_to(k_result_slot8);
        ASSERT_EQ(result.size(), c.result_calls);
        if (!result.empty()) {
            EXPECT_EQ(result[0].ra, 0x0017E350u);
            EXPECT_EQ(result[0].a[0], menu + ModeMenu::result);
        }
        // One alpha for the fade-in frame and 23 for the fade-out.
        ASSERT_EQ(g_alphas.size(), 24u);
        EXPECT_EQ(g_alphas.front(), 0.75f);
        EXPECT_EQ(g_alphas.back(), 0.0f);
        EXPECT_EQ(calls_to(0x00139AB0).at(0).a[0], menu);
    }
}

TEST_F(ModeMenuTest, PadPickTreatsAnyPortStatusAsConnected) {
    // Port 0 adds 1 to the table index and port 1 adds 2, whatever their non-zero status: (2, 0)
    // gives 0x101 and (0xFF, 3) gives 0x103.
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), 0x003E74E0 + 4 * i, 0x100 + i);
    struct Case {
        u8 p0, p1;
        u32 word;
    } cases[] = {{0, 0, 0x100}, {1, 0, 0x101}, {0, 1, 0x102}, {1, 1, 0x103}, {2, 0, 0x101}, {0xFF, 3, 0x103}};
    for (const Case& c : cases) {
        g_port_status[0] = c.p0;
        g_port_status[1] = c.p1;
        EXPECT_EQ(run(ctx(), func_0017E130), c.word) << (int)c.p0 << "," << (int)c.p1;
    }
}

TEST_F(ModeMenuTest, WidgetDestructorsWalkTheClassChainAndFreeByTheFlags) {
    // Flag 1 frees the object, while 0x10000 does not, so a non-zero flags word is not enough.
    struct Case {
        GuestFunction fn;
        u32 flags;
        bool freed;
    } cases[] = {{func_0017E420, 1, true}, {func_0017E420, 0x10000, false}, {func_0017E8A0, 1, true}, {func_0017E8A0, 0, false}};
    for (const Case& c : cases) {
        SetUp();
        u32 w = mem(ModeMenuWidget::size);
        EXPECT_EQ(run(ctx(), c.fn, w, c.flags), w);
        EXPECT_EQ(order_of({0x00226380, 0x00228060, 0x00228DA0, 0x00228FC0}), (std::vector<u32>{0, 1, 2, 3}));
        EXPECT_EQ(ld<u32>(ctx(), w + 72), 0x004D8EA0u);
        EXPECT_EQ(count_of(0x001004B0), c.freed ? 1u : 0u);
        // A null object returns 0 and runs no destructor, so the count below stays at the one call
        // from the run above.
        EXPECT_EQ(run(ctx(), c.fn, 0u, 1u), 0u);
        EXPECT_EQ(count_of(0x00226380), 1u);
    }
}

// The Japanese builder (0x17F4A0) first asks the pads for their ports, whose status query has no
// Japanese address.
TEST_F(ModeMenuTest, TheJapaneseBuilderStopsAtThePortStatus) {
    use_japanese();
    fake(0x00138DE0, recording_fake);  // the pad task, at the same address in both programs
    // A blank menu is enough, since the run dies at the port query. The pad task fake is set after
    // the switch so that the builder gets that far.
    u32 m = mem(ModeMenu::size);
    EXPECT_DEATH(run(ctx(), func_0017E560, m), "call to func_0013E120, which is not built for the Japanese release");
}

}  // namespace
