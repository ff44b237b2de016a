// The text list window over a fake file and widget: the rows built from the text block, the
// empty list of a block without a complete row, the lent record, and the release when the list
// is closed.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "guest/menu_objects/menu_objects.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace menu_objects_test {
namespace {

using namespace guest;

// Steps a text list window through load, build and close with func_002DF390, while fakes stand in
// for its file loader, its widget and the stepping slots of its own class table. The fakes are
// steered by t_polls, which answers the loader's polls, and t_widget_done, which tells the window
// that the list was closed. What the window does is read from t_log, from t_items, which holds the
// item list given to the builder, and from the window's fields. SetUp resets all of this and is
// called again inside the loops, so each case starts with a zeroed window.
struct TlwCall {
    u32 address, a0, a1, a2;
};
std::vector<TlwCall> t_log;
// Answers for the loader's poll slot, taken from the front: nonzero means still reading. An empty
// queue answers 0, so a test that queues nothing sees the load finish at its first poll.
std::deque<u32> t_polls;
std::vector<u32> t_items;  // the item list as the builder saw it
u32 t_heap, t_widget_done;

// kWidgetVt and kOwnVt are fixed addresses that SetUp fills with fake slots, so virtual calls
// through those tables land in the harness. kLoaderVt is the test's own choice, planted by t_file.
constexpr u32 kWindow = 0x00600000, kLoaderVt = 0x00610000, kWidgetVt = 0x004D8A90, kOwnVt = 0x004DCCC0;
constexpr u32 kFakes = 0x00620000, kBlock = 0x00660000;

template <u32 Address>
void t_logged(GuestContext* ctx, u32) {
    t_log.push_back({Address, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx)});
    ret(ctx, 0);
}
// The advance leaves at least 32 bytes between blocks: a request of 32 moves the heap by 64.
void t_alloc(GuestContext* ctx, u32) {
    t_log.push_back({0x00100670, arg<0>(ctx), 0, 0});
    ret(ctx, t_heap);
    t_heap += (arg<0>(ctx) + 63) & ~31u;
}
// Plays the loader's constructor: the table stored at +16 routes the window's later virtual calls
// on the loader to the fakes registered under kFakes.
void t_file(GuestContext* ctx, u32) {
    t_log.push_back({0x00157630, arg<0>(ctx), 0, 0});
    st<u32>(ctx, arg<0>(ctx) + 16, kLoaderVt);
}
void t_poll(GuestContext* ctx, u32) {
    u32 r = t_polls.empty() ? 0 : t_polls.front();
    if (!t_polls.empty()) t_polls.pop_front();
    ret(ctx, r);
}
void t_size(GuestContext* ctx, u32) { ret(ctx, 2048); }
void t_attach(GuestContext* ctx, u32) {  // a package whose entry 1 is the text block
    u32 view = arg<0>(ctx);
    st<u32>(ctx, view + 24, 0);
    st<u32>(ctx, view + 20, 0x00661000);
    st<u32>(ctx, 0x00661004, kBlock);
}
void t_block(GuestContext* ctx, u32) { ret(ctx, kBlock); }
void t_bind(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx), arg<1>(ctx)); }
// A block is a halfword count followed by halfword offsets, counted in halfwords from the block's
// start. Offset 110 therefore gives kBlock + 220, the same sum as the fixture's text helper.
void t_text(GuestContext* ctx, u32) {
    u32 b = ld<u32>(ctx, arg<0>(ctx));
    ret(ctx, b + 2 * ld<u16>(ctx, b + 2 + 2 * arg<1>(ctx)));
}
// The list is copied while the call runs, so the check does not depend on how long the window
// keeps the array. The fourth argument is logged as a2, since the third is not compared.
void t_build_items(GuestContext* ctx, u32) {
    t_log.push_back({0x00224180, arg<0>(ctx), arg<1>(ctx), arg<3>(ctx)});
    t_items.clear();
    // Reading stops after the zero word, which is kept so that the test can check the end marker
    // too.
    for (u32 at = arg<1>(ctx);; at += 4) {
        t_items.push_back(ld<u32>(ctx, at));
        if (t_items.back() == 0) break;
    }
}
void t_widget_finished(GuestContext* ctx, u32) { ret(ctx, t_widget_done); }
// Changing the step also clears the state halfword at +60, so a new step begins in state 0;
// t_set_state changes the state alone.
void t_set_step(GuestContext* ctx, u32) {  // the stepped task's slots +80 and +84
    t_log.push_back({kFakes + 80, arg<0>(ctx), arg<1>(ctx), 0});
    st<u16>(ctx, arg<0>(ctx), (u16)arg<1>(ctx));
    st<u16>(ctx, arg<0>(ctx) + 60, 0);
}
void t_set_state(GuestContext* ctx, u32) { st<u16>(ctx, arg<0>(ctx) + 60, (u16)arg<1>(ctx)); }

class TextListWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        t_log.clear();
        t_polls.clear();
        t_items.clear();
        t_heap = 0x00700000;
        t_widget_done = 0;
        // The window lies at a fixed address instead of on the fake heap, so values from an
        // earlier case must be wiped here.
        std::memset(g_ram + kWindow, 0, 0x100);
        h.add(0x00100670, t_alloc, "alloc");
        h.add(0x00100530, t_alloc, "array alloc");
        h.add(0x001004B0, t_logged<0x001004B0>, "free");
        h.add(0x00100430, t_logged<0x00100430>, "array free");
        h.add(0x00157630, t_file, "archive file");
        h.add(0x001569F0, t_attach, "attach");
        h.add(0x00156AD0, t_logged<0x00156AD0>, "reset");
        h.add(0x001575C0, t_logged<0x001575C0>, "destroy view");
        h.add(0x002C6480, t_block, "text block");
        h.add(0x002C6470, t_bind, "bind");
        h.add(0x002C6450, t_text, "text");
        h.add(0x00224180, t_build_items, "item list");
        // These nine addresses share one fake that logs them all as 0x0013A040 and returns 0, so
        // the log cannot tell them apart.
        for (u32 a : {0x0013A040u, 0x002265B0u, 0x00227240u, 0x0022A4B0u, 0x0022A3F0u, 0x0013BA20u, 0x002284F0u,
                      0x00228570u, 0x00139F30u})
            h.add(a, t_logged<0x0013A040>, "quiet fake");
        h.add(0x00139AB0, t_logged<0x00139AB0>, "end task");
        h.add(0x00139590, +[](GuestContext* ctx, u32) { ret(ctx, 0x00640000); }, "system object");
        // Each pair is a table offset and its fake. The fake's address is kFakes plus the offset,
        // so a test names loader slot +12 as kFakes + 12.
        const std::pair<u32, GuestFunction> loader[] = {{8, t_logged<kFakes + 8>}, {12, t_logged<kFakes + 12>},
                                                        {20, t_logged<kFakes + 20>}, {24, t_poll}, {32, t_size}};
        for (const auto& [slot, fn] : loader) {
            st<u32>(ctx(), kLoaderVt + slot, kFakes + slot);
            h.add(kFakes + slot, fn, "loader");
        }
        // The widget's fakes start 0x100 higher, which keeps them apart from the loader's and the
        // window's own slots.
        const std::pair<u32, GuestFunction> widget[] = {{44, t_logged<kFakes + 0x100 + 44>}, {120, t_widget_finished},
                                                        {128, t_logged<kFakes + 0x100 + 128>}};
        for (const auto& [slot, fn] : widget) {
            st<u32>(ctx(), kWidgetVt + slot, kFakes + 0x100 + slot);
            h.add(kFakes + 0x100 + slot, fn, "widget");
        }
        st<u32>(ctx(), kOwnVt + 80, kFakes + 80);
        st<u32>(ctx(), kOwnVt + 84, kFakes + 84);
        h.add(kFakes + 80, t_set_step, "set step");
        h.add(kFakes + 84, t_set_state, "set state");
        st<u32>(ctx(), 0x004B2AB0 + 8, 4321);  // file entry 2
        st<u16>(ctx(), 0x005000E4, 1);
    }
    GuestContext* ctx() { return &h.ctx; }
    // Writes the count and offsets in the layout that t_text reads back.
    void block(std::vector<u16> offsets) {
        st<u16>(ctx(), kBlock, (u16)offsets.size());
        for (size_t i = 0; i < offsets.size(); ++i) st<u16>(ctx(), kBlock + 2 + 2 * (u32)i, offsets[i]);
    }
    u32 text(u16 offset) { return kBlock + 2 * offset; }
    // Constructs the window, then sets it up with file entry 2, builder argument 1 and the lent
    // record, where 0 means none.
    void open(u32 lent) {
        call(ctx(), func_002DF4B0, 0u, kWindow);
        call(ctx(), func_002DF480, 0u, kWindow, 2u, 1u, lent);
    }
    std::vector<TlwCall> calls_to(u32 a) {
        std::vector<TlwCall> out;
        for (const auto& c : t_log)
            if (c.address == a) out.push_back(c);
        return out;
    }
    testing_support::GuestHarness h;
};

TEST_F(TextListWindowTest, RowsOfTwoTextsAndASeparatorEndInAMarker) {
    // Text 0 is the separator and the rows are the pairs (1, 2), (3, 4) and so on. Five offsets
    // give two rows with the separator between them; with four, text 3 has no partner and is
    // dropped; with two, text 1 alone makes no row.
    const struct {
        std::vector<u16> offsets;
        std::vector<u16> shown;  // the texts of the list, by offset; 0 ends it
    } cases[] = {
        {{100, 110, 120, 130, 140}, {110, 120, 100, 130, 140}},
        {{100, 110, 120, 130}, {110, 120}},
        {{100, 110}, {}},  // mended: no complete row gives an empty list
    };
    for (const auto& c : cases) {
        SetUp();
        block(c.offsets);
        open(0);
        // The second call takes the 1 and keeps waiting, and the third takes the 0 and builds. The
        // queue is filled after SetUp, which empties it.
        t_polls = {1, 0};
        call(ctx(), func_002DF390, 0u, kWindow);  // state 0: the load starts
        ASSERT_EQ(calls_to(kFakes + 12).size(), 1u);
        EXPECT_EQ(calls_to(kFakes + 12)[0].a1, 4321u);
        call(ctx(), func_002DF390, 0u, kWindow);  // still reading
        EXPECT_TRUE(calls_to(0x00224180).empty());
        call(ctx(), func_002DF390, 0u, kWindow);  // built
        ASSERT_EQ(calls_to(0x00224180).size(), 1u);
        std::vector<u32> want;
        for (u16 o : c.shown) want.push_back(text(o));
        // The list ends in a zero word, so even the case without rows expects one element.
        want.push_back(0);
        EXPECT_EQ(t_items, want) << c.offsets.size();
        EXPECT_EQ(calls_to(0x00224180)[0].a2, 1u);  // the builder argument
        EXPECT_EQ(TextListWindow::step.get(ctx(), kWindow), 1u);
        u32 widget = TextListWindow::widget.get(ctx(), kWindow);
        EXPECT_EQ(ld<u16>(ctx(), widget + 178), 3u);
        EXPECT_EQ(ld<u32>(ctx(), widget + 56), 0x004D8A90u);
    }
}

TEST_F(TextListWindowTest, ClosingTheListReleasesAllButALentRecordAndEndsTheTask) {
    // Runs the same close once without and once with a lent record, since the window keeps a flag
    // for the latter.
    for (u32 lent : {0u, 0x00680000u}) {
        SetUp();
        block({100, 110, 120, 130, 140});
        open(lent);
        EXPECT_EQ(TextListWindow::lent.get(ctx(), kWindow), lent != 0 ? 1u : 0u);
        // No polls are queued, so three calls are enough for the list to be loaded and built.
        for (int i = 0; i < 3; ++i) call(ctx(), func_002DF390, 0u, kWindow);
        // Both addresses are noted before the close, so that the release calls can be matched to
        // their objects.
        u32 loader = TextListWindow::loader.get(ctx(), kWindow), widget = TextListWindow::widget.get(ctx(), kWindow);
        call(ctx(), func_002DF390, 0u, kWindow);  // the list is still open
        EXPECT_TRUE(calls_to(0x00139AB0).empty());
        // From here the widget's slot +120 reports the list as closed, and the next call must
        // release and end the task at once.
        t_widget_done = 1;
        t_log.clear();
        call(ctx(), func_002DF390, 0u, kWindow);
        ASSERT_EQ(calls_to(kFakes + 8).size(), 1u);
        EXPECT_EQ(calls_to(kFakes + 8)[0].a0, loader);
        EXPECT_EQ(calls_to(kFakes + 0x100 + 44)[0].a0, widget);
        EXPECT_EQ(calls_to(0x00139AB0).size(), 1u);
        // The record's field is cleared in both cases, whether or not the record was lent.
        EXPECT_EQ(TextListWindow::lent_record.get(ctx(), kWindow), 0u);
        for (u32 off : {76u, 80u, 84u, 88u}) EXPECT_EQ(ld<u32>(ctx(), kWindow + off), 0u) << off;
        // The destructor afterwards frees the window alone.
        t_log.clear();
        // The call takes an address 4 bytes into the window and returns the window's start. The
        // fake free leaves memory intact, so the table word at +56 can still be checked
        // afterwards.
        EXPECT_EQ(call(ctx(), func_002DF540, 0u, kWindow + 4, 1u), kWindow);
        EXPECT_EQ(calls_to(0x001004B0).back().a0, kWindow);
        EXPECT_EQ(ld<u32>(ctx(), kWindow + 56), 0x004D1CE0u);
    }
}

}  // namespace
}  // namespace menu_objects_test
