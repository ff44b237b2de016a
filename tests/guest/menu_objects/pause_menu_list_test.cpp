// The pause item list over a fake menu widget: the two kinds, the texts and header band of the
// set-up, the decision captured from the widget, the entries that find the list from its widget,
// and the destructor taking the widget down.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "guest/menu_objects/menu_objects.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace menu_objects_test {
namespace {

using namespace guest;

// One recorded guest call: its address, the first four integer arguments and the first float
// argument. l_logged fills every field whether or not the callee takes that many arguments, so a
// test should read only the ones that call really passes.
struct LCall {
    u32 address, a0, a1, a2, a3;
    f32 f12;
};
std::vector<LCall> l_log;
// The next address l_alloc hands out. Like l_log it is a global that outlives the fixture, so
// SetUp resets both.
u32 l_heap;

constexpr u32 kFakes = 0x00620000, kTable = 0x00610000, kSystem = 0x00630000, kPart = 0x00640000;
constexpr u32 kSpriteVt = 0x00641000, kTexVt = 0x00642000;

// The address is a template argument because a guest function is a plain function pointer and
// cannot capture it; each instantiation logs under its own address.
template <u32 Address>
void l_logged(GuestContext* ctx, u32) {
    l_log.push_back({Address, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg_f<0>(ctx)});
    ret(ctx, 0);
}
// Bump allocator that never reuses memory. A request is rounded up to 32 bytes and followed by 32
// more: 16 bytes advance the heap by (16 + 63) & ~31 = 64. Blocks therefore stay 32-byte aligned
// and apart.
void l_alloc(GuestContext* ctx, u32) {
    ret(ctx, l_heap);
    l_heap += (arg<0>(ctx) + 63) & ~31u;
}

class PauseMenuListTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        l_log.clear();
        l_heap = 0x00700000;
        // Guest memory is shared by the tests, so the heap area is zeroed to keep a new list from
        // inheriting fields written by an earlier test.
        std::memset(g_ram + 0x00700000, 0, 0x10000);
        std::memset(g_ram + kTable, 0, 0x20);
        // The pause item tables: values 1, 2, 5 and 1, 2, 4, 3, each closed by a marker pair.
        const u16 kind0[8] = {1, 0, 2, 0, 5, 0, 0, 0xFFFF}, kind1[10] = {1, 0, 2, 0, 4, 0, 3, 0, 0, 0xFFFF};
        // Each item is a pair of halfwords, four bytes in all, and the marker sits in the second
        // half of the closing pair. Kind 0 takes 16 bytes and so ends exactly where the kind-1
        // table starts.
        for (u32 i = 0; i < 8; ++i) st<u16>(ctx(), 0x00411FB0 + 2 * i, kind0[i]);
        for (u32 i = 0; i < 10; ++i) st<u16>(ctx(), 0x00411FC0 + 2 * i, kind1[i]);
        h.add(0x00100670, l_alloc, "alloc");
        h.add(0x00100530, l_alloc, "array alloc");
        h.add(0x001004B0, l_logged<0x001004B0>, "free");
        h.add(0x00100430, l_logged<0x00100430>, "array free");
        h.add(0x002265B0, l_logged<0x002265B0>, "widget constructor");
        h.add(0x002C6480, l_logged<0x002C6480>, "text block");
        h.add(0x002C6470, l_logged<0x002C6470>, "bind");
        // A distinct address per index, so text 3 is 0x00650030 and a swapped or repeated text
        // shows up.
        h.add(0x002C6450, +[](GuestContext* ctx, u32) { ret(ctx, 0x00650000 + 0x10 * arg<1>(ctx)); }, "text i");
        h.add(0x00225F70, l_logged<0x00225F70>, "items");
        h.add(0x00225060, l_logged<0x00225060>, "rows");
        h.add(0x00228570, +[](GuestContext* ctx, u32) { ret(ctx, kPart); }, "active part");
        h.add(0x00228540, +[](GuestContext* ctx, u32) { ret(ctx, kPart); }, "active part");
        h.add(0x0022A4B0, l_logged<0x0022A4B0>, "centre x");
        h.add(0x0022A3F0, l_logged<0x0022A3F0>, "centre y");
        // Fills in only the table pointer and the size; the header band and the centring expected
        // below follow from 64 x 48.
        h.add(0x0014F940, +[](GuestContext* ctx, u32) {  // a 64 x 48 picture
            st<u32>(ctx, arg<0>(ctx) + 60, kTexVt);
            st<u16>(ctx, arg<0>(ctx) + 52, 64);
            st<u16>(ctx, arg<0>(ctx) + 54, 48);
        }, "texture");
        h.add(0x00139590, +[](GuestContext* ctx, u32) { ret(ctx, kSystem); }, "system object");
        h.add(0x0022AC70, l_logged<0x0022AC70>, "picture");
        h.add(0x0014F0A0, l_logged<0x0014F0A0>, "texture from TIM2");
        h.add(0x0014E400, +[](GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 8, kSpriteVt); }, "sprite");
        h.add(0x00162CD0, l_logged<0x00162CD0>, "alpha");
        h.add(0x00224300, l_logged<0x00224300>, "item-list update");
        h.add(0x00228710, +[](GuestContext* ctx, u32) { ret(ctx, kPart + 0x40); }, "size");
        h.add(0x002287B0, +[](GuestContext* ctx, u32) { ret(ctx, kPart + 0x50); }, "position");
        h.add(0x002285A0, +[](GuestContext* ctx, u32) { ret_f(ctx, 0.75f); }, "part alpha");
        h.add(0x0014E770, l_logged<0x0014E770>, "sprite position");
        h.add(0x002253B0, l_logged<0x002253B0>, "place the part");
        h.add(0x002284F0, l_logged<0x002284F0>, "show");
        for (u32 a : {0x00226380u, 0x00228060u, 0x00228DA0u, 0x00228FC0u}) h.add(a, stage_fn(a), "widget stage");
        // Virtual calls load their target from guest memory, so each slot used must hold an
        // address that also has a function registered in the harness.
        for (u32 slot : {8u, 20u, 36u, 44u}) st<u32>(ctx(), kSpriteVt + slot, kFakes + slot);
        st<u32>(ctx(), kTexVt + 8, kFakes + 0x108);
        st<u32>(ctx(), ResourceTable::vt_table + 8, kFakes + 0x208);
        for (u32 slot : {8u, 20u, 36u, 44u}) h.add(kFakes + slot, sprite_fn(slot), "sprite slot");
        h.add(kFakes + 0x108, l_logged<kFakes + 0x108>, "texture delete");
        h.add(kFakes + 0x208, l_logged<kFakes + 0x208>, "table delete");
        // This slot leads to the real release, so the destructor test exercises it, while the base
        // release below is only logged.
        st<u32>(ctx(), PauseMenuList::vt_list + 16, kFakes + 0x300);  // the release, through the table
        h.add(kFakes + 0x300, func_002E31E0, "release");
        st<u32>(ctx(), PauseMenuBase::vt_base + 16, kFakes + 0x304);
        h.add(kFakes + 0x304, l_logged<kFakes + 0x304>, "base release");
        st<u32>(ctx(), PauseMenuList::vt_list + 24, kFakes + 0x308);
        h.add(kFakes + 0x308, l_logged<kFakes + 0x308>, "decision hook");
        st<u32>(ctx(), 0x004DCF44 + 144, kFakes + 0x310);  // the widget's own slots the set-up calls
        st<u32>(ctx(), 0x004DCF44 + 168, kFakes + 0x314);
        h.add(kFakes + 0x310, l_logged<kFakes + 0x310>, "widget +144");
        // Here f12 holds the float at a1 + 4, not a float register. It is read during the call,
        // while the argument's memory is sure to be valid.
        h.add(kFakes + 0x314, +[](GuestContext* ctx, u32) {
            l_log.push_back({kFakes + 0x314, arg<0>(ctx), arg<1>(ctx), 0, 0, ld_f(ctx, arg<1>(ctx) + 4)});
        }, "widget +168");
        st_f(ctx(), kPart + 0x40, 100.0f);  // the part's width
        st_f(ctx(), kPart + 0x50, 10.0f);
        st_f(ctx(), kPart + 0x54, 20.0f);
        st_f(ctx(), kPart + 0x58, 5.0f);
        // Added to the depth given when the list is shown: 30 + 2.5 gives the 32.5 expected in the
        // update test.
        st_f(ctx(), 0x004FFE1C, 30.0f);
    }
    // The address is a run-time value here, so it has to be mapped to an instantiation by hand.
    // Any address not named falls to the last one; a new stage needs its own branch.
    static GuestFunction stage_fn(u32 a) {
        return a == 0x00226380 ? l_logged<0x00226380> : a == 0x00228060 ? l_logged<0x00228060>
             : a == 0x00228DA0 ? l_logged<0x00228DA0> : l_logged<0x00228FC0>;
    }
    static GuestFunction sprite_fn(u32 slot) {
        return slot == 8 ? l_logged<kFakes + 8> : slot == 20 ? l_logged<kFakes + 20> : slot == 36 ? l_logged<kFakes + 36>
                                                                                     : l_logged<kFakes + 44>;
    }
    GuestContext* ctx() { return &h.ctx; }
    // Copies the matching calls in the order they were made, so the result stays valid after l_log
    // is cleared.
    std::vector<LCall> calls_to(u32 a) {
        std::vector<LCall> out;
        for (const auto& c : l_log)
            if (c.address == a) out.push_back(c);
        return out;
    }
    // Takes kind 0 or 1 only, since another kind yields address 0 and the fields would be written
    // there. The list is created without loading, so its table is attached by hand.
    u32 make(u32 kind) {
        u32 l = call(ctx(), func_002E2340, 0u, kind, 0u);
        PauseMenuList::table.set(ctx(), l, kTable);  // an empty table: nothing loading
        ResourceTable::vptr.set(ctx(), kTable, ResourceTable::vt_table);
        return l;
    }
    testing_support::GuestHarness h;
};

TEST_F(PauseMenuListTest, EachKindHasItsItemsFileAndQuestion) {
    struct Case {
        u32 kind, items, file, question;
        // The expected values end with the 0 from the marker pair, so there is one more of them
        // than there are items.
        std::vector<u16> values;
    } cases[] = {{0, 3, 28, 3, {1, 2, 5, 0}}, {1, 4, 29, 5, {1, 2, 4, 3, 0}}};
    for (const Case& c : cases) {
        u32 l = call(ctx(), func_002E2340, 0u, c.kind, 0u);
        ASSERT_NE(l, 0u);
        EXPECT_EQ(PauseMenuList::count.get(ctx(), l), c.items);
        EXPECT_EQ(PauseMenuList::file.get(ctx(), l), c.file);
        EXPECT_EQ(call(ctx(), func_002E3900, 0u, l), c.question);
        EXPECT_EQ(PauseMenuList::table.get(ctx(), l), 0u);  // not asked to begin loading
        u32 items = PauseMenuList::items.get(ctx(), l);
        for (u32 i = 0; i < c.values.size(); ++i) EXPECT_EQ(ld<u16>(ctx(), items + 4 * i), c.values[i]) << i;
        EXPECT_EQ(ld<u16>(ctx(), items + 4 * c.items + 2), 0xFFFFu);  // the marker copied too
        u32 vb = PauseMenuList::widget.get(ctx(), l);
        // The widget is embedded in the list at +40, which is why entries given a widget pointer
        // can find the list by subtraction.
        EXPECT_EQ(vb, l + 40);
        EXPECT_EQ(ld<u32>(ctx(), l), PauseMenuList::vt_list);
        EXPECT_EQ(ld<u32>(ctx(), vb + 56), 0x004DCF44u);
        EXPECT_EQ(ld<u32>(ctx(), vb + 72), 0x004DCF94u);
        EXPECT_EQ(ld<s32>(ctx(), vb + 196), 0);
        EXPECT_EQ(call(ctx(), func_002E38D0, 0u, l), vb);
    }
    EXPECT_EQ(call(ctx(), func_002E2340, 0u, 2u, 1u), 0u);  // another kind creates nothing
}

TEST_F(PauseMenuListTest, AnItemTableWithoutItsMarkerIsNotReadPastItsEnd) {
    st<u16>(ctx(), 0x00411FB0 + 14, 0);  // kind 0's marker gone; the kind-1 table follows it
    u32 l = call(ctx(), func_002E2340, 0u, 0u, 0u);
    u32 items = PauseMenuList::items.get(ctx(), l);
    // The difference measures the item array only because it is the last block the constructor
    // allocates.
    EXPECT_EQ(l_heap - items, (4u * 4 + 63) & ~31u);  // four pairs copied, no more
    EXPECT_EQ(ld<u16>(ctx(), items + 12), 0u);
}

TEST_F(PauseMenuListTest, TheSetUpNamesTheItemsAndCutsTheHeaderBandByPlayer) {
    for (u32 player : {0u, 1u}) {
        // Both players run in one fixture without a new SetUp, so the log is cleared to make index
        // 0 mean this player's first call.
        l_log.clear();
        u32 l = make(1);
        call(ctx(), func_002E3270, 0u, l, player, 0x11u, 0x22u);
        ASSERT_EQ(calls_to(0x00225F70).size(), 1u);
        // The array has already been freed by now, but the fake free only logs, so its contents
        // can still be read.
        u32 texts = calls_to(0x00225F70)[0].a3;
        for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u32>(ctx(), texts + 4 * i), 0x00650000u + 0x10 * i);
        EXPECT_EQ(ld<u32>(ctx(), texts + 16), 0u);
        EXPECT_EQ(calls_to(0x00100430)[0].a0, texts);  // freed once handed over
        EXPECT_EQ(calls_to(0x00225060)[0].a1, 5u);      // a row more than the items
        EXPECT_EQ(calls_to(kFakes + 0x314)[0].f12, 32.0f);
        EXPECT_EQ(calls_to(0x0022AC70)[0].a1, 8u);
        u32 s = PauseMenuList::sprite.get(ctx(), l);
        // The 48-high picture holds two bands of 24: player 0 gets 0 to 24, player 1 gets 24 to
        // 48.
        EXPECT_EQ(ld_f(ctx(), s + 176), player ? 24.0f : 0.0f);
        EXPECT_EQ(ld_f(ctx(), s + 184), player ? 48.0f : 24.0f);
        EXPECT_EQ(ld_f(ctx(), s + 168), 24.0f);  // half the picture's height
        EXPECT_EQ(ld_f(ctx(), s + 164), 64.0f);
        EXPECT_EQ(ld<u32>(ctx(), s + 160), PauseMenuList::texture.get(ctx(), l));
        EXPECT_EQ(calls_to(0x00162CD0)[0].f12, 0.0f);  // transparent at first
    }
}

TEST_F(PauseMenuListTest, TheUpdateCapturesTheDecisionOnlyWhileShown) {
    u32 l = make(1);
    call(ctx(), func_002E3270, 0u, l, 0u, 0u, 0u);
    u32 w = PauseMenuList::widget.get(ctx(), l), s = PauseMenuList::sprite.get(ctx(), l);
    // A decision counts only with state 2 and the decided byte set. The answer then indexes the
    // items: 2 picks value 4 from 1, 2, 4, 3, while -1 gives 0. The 99 stored beforehand shows
    // that the other cases leave the result alone.
    struct Case {
        u16 state;
        u8 decided;
        s16 answer;
        u32 hooks, result;
    } cases[] = {{2, 0, 1, 0, 99}, {1, 1, 1, 0, 99}, {4, 1, 1, 0, 99}, {2, 1, 2, 1, 4}, {2, 1, -1, 1, 0}};
    for (const Case& c : cases) {
        l_log.clear();
        PauseMenuList::result.set(ctx(), l, 99);
        st<u16>(ctx(), w + 104, c.state);
        st<u8>(ctx(), w + 180, c.decided);
        st<s16>(ctx(), w + 184, c.answer);
        call(ctx(), func_002E3960, 0u, w);  // through the widget's entry
        EXPECT_EQ(calls_to(kFakes + 0x308).size(), c.hooks) << c.state << " " << c.answer;
        EXPECT_EQ(call(ctx(), func_002E38C0, 0u, l), c.result) << c.state << " " << c.answer;
        // The header is repositioned in every case, including those where no decision is captured.
        ASSERT_EQ(calls_to(0x0014E770).size(), 1u);
        u32 at = calls_to(0x0014E770)[0].a1;
        // 10 + 100 / 2 - 64 / 2 = 28: the part's left edge plus half its width, less half the
        // picture's.
        EXPECT_EQ(ld_f(ctx(), at), 10.0f + 50.0f - 32.0f);  // centred on the part
        EXPECT_EQ(ld_f(ctx(), at + 4), 52.0f);
        EXPECT_EQ(ld_f(ctx(), at + 8), 7.0f);
        EXPECT_EQ(calls_to(0x00162CD0)[0].f12, 0.75f);
        EXPECT_EQ(calls_to(0x00162CD0)[0].a0, s + 192);
    }
    // The last case left the decided byte at 1, so reading 0 afterwards proves this call cleared
    // it.
    call(ctx(), func_002E3070, 0u, l, 0x00633000u, 2.5f);  // showing again clears the decision
    EXPECT_EQ(ld<u8>(ctx(), w + 180), 0u);
    u32 at = calls_to(0x002253B0)[0].a1;
    EXPECT_EQ(ld_f(ctx(), at), 10.0f);  // the part keeps its place and takes the depth
    EXPECT_EQ(ld_f(ctx(), at + 8), 32.5f);
    EXPECT_EQ(calls_to(0x002284F0)[0].a1, 0x00633000u);
}

TEST_F(PauseMenuListTest, TheDestructorReleasesAndTakesTheWidgetDown) {
    u32 l = make(0);
    call(ctx(), func_002E3270, 0u, l, 0u, 0u, 0u);
    u32 items = PauseMenuList::items.get(ctx(), l);
    // The set-up freed its text array through the same function, so without this the first array
    // free would not be the items.
    l_log.clear();
    // The pointer passed is 60 into the widget, 100 into the list; the entry must step back to the
    // list, whose address is returned and later freed.
    EXPECT_EQ(call(ctx(), func_002E3950, 0u, l + 40 + 60, 1u), l);  // from the widget's +72 table
    EXPECT_EQ(calls_to(kFakes + 8).size(), 1u);
    EXPECT_EQ(calls_to(kFakes + 0x108).size(), 1u);
    EXPECT_EQ(calls_to(kFakes + 0x208)[0].a0, kTable);
    EXPECT_EQ(calls_to(0x00100430)[0].a0, items);
    EXPECT_EQ(calls_to(kFakes + 0x304).size(), 1u);
    for (u32 a : {0x00226380u, 0x00228060u, 0x00228DA0u, 0x00228FC0u}) EXPECT_EQ(calls_to(a).size(), 1u) << a;
    // The memory is still readable after the logged free, so the table pointer left by the
    // widget's teardown can be checked.
    EXPECT_EQ(ld<u32>(ctx(), l + 40 + 56), 0x004D8E50u);
    EXPECT_EQ(calls_to(0x001004B0)[0].a0, l);
    l_log.clear();
    EXPECT_EQ(call(ctx(), func_002E3610, 0u, l, 0u), l);  // flags 0: the widget stays, not freed
    EXPECT_TRUE(calls_to(0x00226380).empty());
    EXPECT_TRUE(calls_to(0x001004B0).empty());
}

}  // namespace
}  // namespace menu_objects_test
