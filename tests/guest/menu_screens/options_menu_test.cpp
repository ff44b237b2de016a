// The options menu task: construction, the page switch with its backup of the options record,
// the member set-up and release, and the destructor.
#include "guest/menu_screens/menu_screens.h"
#include "tests/guest/front_end/fe_fixture.h"
#include "tests/guest/menu_screens/ms_functions.h"

namespace fe_test {
namespace {

constexpr u32 R = OptionsRecord::address;
constexpr u32 k_task_ctor = 0x0013A040, k_task_dtor = 0x00139F30, k_cursor_move = 0x0013BA20;
// Class tables of the pages (slots are fakes at 0x30000 + offset) and of the members (0x31000).
constexpr u32 k_page_table = 0x00006000, k_member_table = 0x00006400;

class OptionsMenuTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_task_ctor, k_task_dtor, k_cursor_move});
        table(k_page_table, 0x00030000);
        table(k_member_table, 0x00031000);
        // The kinds' own class tables: only their open slot is called on a new page.
        for (u32 vt : {0x004DC4E0u, 0x004DC480u, 0x004DC4B0u, 0x004DC450u, 0x004DC420u})
            st<u32>(ctx(), vt + OptionsPage::slot_open, 0x00030000 + OptionsPage::slot_open);
    }
    // A menu with a current page of the given kind, whose widget is at `widget`.
    u32 menu_with_page(s32 kind, u32 widget) {
        u32 m = mem(OptionsMenuTask::size_of);
        u32 page = mem(80);
        st<s32>(ctx(), page, kind);
        st<u32>(ctx(), page + 4, widget);
        st<u32>(ctx(), page + 16, k_page_table);
        st<u32>(ctx(), m + 96, page);
        return m;
    }
    void fill_record(u8 v) { memset(g_ram + R, v, OptionsRecord::size_of); }
};

TEST_F(OptionsMenuTest, ConstructClearsItsFieldsOnly) {
    u32 m = mem(OptionsMenuTask::size_of);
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

TEST_F(OptionsMenuTest, PageSwitchKeepsOrRestoresTheRecord) {
    struct Case {
        u32 kind, keep;
        u32 finished;
    } cases[] = {{0, 1, 1}, {2, 0, 1}, {4, 1, 1}, {3, 0, 0}};
    for (const Case& c : cases) {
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
        const u32 vt[5] = {0x004DC4E0, 0x004DC480, 0x004DC4B0, 0x004DC450, 0x004DC420};
        EXPECT_EQ(ld<u32>(ctx(), page + 16), vt[c.kind]);
        EXPECT_EQ(ld<u32>(ctx(), page + 8), 0u);
        if (c.kind == 4) {
            for (u32 off : {20u, 24u, 28u, 44u, 48u, 52u, 56u, 64u, 76u}) EXPECT_EQ(ld<u32>(ctx(), page + off), 0u) << off;
            EXPECT_EQ(ld<u8>(ctx(), page + 68), 0u);
            EXPECT_EQ(ld<u32>(ctx(), page + 32), 0xCDCDCDCDu);  // not a field of its own
        }
        auto moves = calls_to(k_cursor_move);
        ASSERT_EQ(moves.size(), c.kind == 0 ? 1u : 0u);
        if (c.kind == 0) EXPECT_EQ(moves[0].a[1], 5u);
    }
}

TEST_F(OptionsMenuTest, SetupBuildsTheMembersAndTakesTheBackup) {
    constexpr u32 k_array_alloc = 0x00100530, k_array_ctor = 0x00102580, k_attach = 0x001569F0, k_entry = 0x002DC6A0,
                  k_texture = 0x0014F2D0, k_box_ctor = 0x002BB8B0, k_box_build = 0x002BB420, k_style = 0x0022ACB0,
                  k_title_ctor = 0x0014E400, k_title_setup = 0x002C9580, k_width = 0x002BF950;
    fake({0x00139590, 0x0014FE60, 0x0014FCE0, k_array_alloc, k_array_ctor, 0x00157630, k_attach, k_entry, k_texture, 0x00156AD0,
          0x001575C0, k_box_ctor, k_box_build, k_style, 0x002BAF40, k_width, 0x00162CD0, k_title_setup, k_title_ctor,
          0x00031000 + 372});
    st<u32>(ctx(), k_member_table + 372, 0x00031000 + 372);
    u32 sys = mem(48), view = mem(16), widget = mem(256), inner = mem(32);
    st<u32>(ctx(), sys + 0, 0x00001234);
    st<u32>(ctx(), sys + 8, view);
    st<u32>(ctx(), inner + 16, k_member_table);
    st<u16>(ctx(), 0x005000E4, 3);  // the variant's text entry
    st_f(ctx(), 0x0041A4C8, 2.0f);
    u32 offsets = mem(256);
    for (u32 i = 0; i < 64; ++i) st<u32>(ctx(), offsets + 4 * i, 0x100 * i);
    on(0x00139590, [sys](GuestContext*) { return sys; });
    on(k_array_alloc, [](GuestContext* g) { return fe_heap_take(arg<0>(g)); });
    on(k_array_ctor, [](GuestContext* g) { return arg<0>(g) + 16; });
    on(k_entry, [](GuestContext* g) { return 0x00D00000u + arg<1>(g); });
    on(k_attach, [offsets](GuestContext* g) {  // every package has the same entries, from its data
        st<u32>(g, arg<0>(g) + 0x14, offsets);
        st<u32>(g, arg<0>(g) + 0x18, arg<1>(g));
        return 0u;
    });
    on(k_box_ctor, [](GuestContext* g) {
        st<u32>(g, arg<0>(g) + 768, k_member_table);
        return arg<0>(g);
    });
    on(k_title_ctor, [inner](GuestContext* g) {
        st<u32>(g, arg<0>(g) + 8, k_member_table);
        st<u32>(g, arg<0>(g) + 12, inner);
        st_f(g, arg<0>(g) + 164, 100.0f);
        return arg<0>(g);
    });
    on(k_width, [](GuestContext* g) {
        ret_f(g, 512.0f);
        return 0u;
    });
    on(0x00030000 + OptionsPage::slot_open, [widget](GuestContext* g) {
        st<u32>(g, arg<0>(g) + 4, widget);
        return 0u;
    });
    st<u8>(ctx(), widget + 167, 1);
    for (u32 i = 0; i < 100; ++i) st<u8>(ctx(), R + i, (u8)(i + 1));
    u32 m = mem(OptionsMenuTask::size_of);
    st<u32>(ctx(), m + 108, 0x00E00000);
    run(ctx(), func_002C48A0, m);

    u32 pic = ld<u32>(ctx(), m + 76), textures = ld<u32>(ctx(), m + 80);
    auto tex = calls_to(k_texture);
    ASSERT_EQ(tex.size(), 32u);
    for (u32 i = 0; i < 32; ++i) {
        EXPECT_EQ(tex[i].a[0], textures + 64 * i);
        EXPECT_EQ(tex[i].a[1], 0x00D00000u + 0x100 * i);  // entry i of the table's entry 0
        EXPECT_EQ(tex[i].a[2], pic);
        EXPECT_EQ(tex[i].a[3], i);
    }
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), m + 88)), 0x00D00001u);
    auto build = calls_to(k_box_build);
    ASSERT_EQ(build.size(), 1u);
    EXPECT_EQ(build[0].a[5], 0x00D00001u + 0x300);  // the variant's entry of the layout package
    EXPECT_EQ(ld_f(ctx(), build[0].a[1] + 4), 312.0f);
    EXPECT_EQ(ld_f(ctx(), build[0].a[2]), 512.0f);
    EXPECT_EQ(calls_to(k_style)[0].a[0], 0x00001234u);
    u32 box = ld<u32>(ctx(), m + 92);
    EXPECT_EQ(ld_f(ctx(), box + 452), 1.6f);
    EXPECT_EQ(ld_f(ctx(), box + 940), 48.0f);
    ASSERT_EQ(calls_to(0x00031000 + 372).size(), 1u);
    EXPECT_EQ(calls_to(0x00031000 + 372)[0].a[1], view + 672);
    EXPECT_EQ(ld_f(ctx(), 0x00500234), 312.0f);
    EXPECT_EQ(ld<u16>(ctx(), m + 84), 38u);
    u32 page = ld<u32>(ctx(), m + 96);
    EXPECT_EQ(ld<s32>(ctx(), page), 0);
    EXPECT_EQ(ld<u32>(ctx(), page + 12), m);
    EXPECT_EQ(ld<u8>(ctx(), widget + 167), 0u);
    u32 title = ld<u32>(ctx(), m + 116);
    EXPECT_EQ(calls_to(k_title_setup)[0].a[1], textures);
    EXPECT_EQ(ld_f(ctx(), title + 32), 206.0f);
    EXPECT_EQ(ld_f(ctx(), title + 36), 16.0f);
    EXPECT_EQ(ld<u8>(ctx(), m + 228), 0u);
    for (u32 i = 0; i < 28; ++i) ASSERT_EQ(ld<u8>(ctx(), m + 128 + i), i + 1) << i;
    for (u32 i = 28; i < 100; ++i) ASSERT_EQ(ld<u8>(ctx(), m + 128 + i), i + 1) << i;
}

TEST_F(OptionsMenuTest, ReleaseDeletesEachMemberAndClearsIt) {
    u32 m = mem(OptionsMenuTask::size_of);
    run(ctx(), func_002C4D40, m);  // nothing to release: only the fields are cleared
    EXPECT_TRUE(g_calls.empty());

    struct Member {
        u32 field, vt, slot;
    } members[] = {{76, 28, 8}, {92, 768, 156}, {96, 16, 8}, {100, 56, 44}, {108, 8, 8}, {112, 176, 8}, {116, 8, 8}, {120, 4, 8}};
    u32 objects[8];
    for (int i = 0; i < 8; ++i) {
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
    std::vector<u32> want{objects[0], objects[1], objects[2], objects[3], fade + 64, objects[4], objects[5], objects[6], objects[7]};
    EXPECT_EQ(order, want);
    for (const Call& c : g_calls)
        if (c.address >= 0x00031000 && c.address < 0x00031100 && c.a[0] != fade + 64) EXPECT_EQ(c.a[1], 1u);
    ASSERT_EQ(calls_to(0x001022C0).size(), 1u);
    EXPECT_EQ(calls_to(0x001022C0)[0].a[1], 0x0014F8D0u);
    EXPECT_EQ(ld<u32>(ctx(), fade + 388), 0x004CA9B0u);
    EXPECT_EQ(ld<u8>(ctx(), fade + 384), 0u);
    EXPECT_EQ(calls_to(0x0014CEA0)[0].a[1], 0xFFFFFFFFu);
    EXPECT_EQ(g_freed, (std::vector<u32>{holder, fade}));
    for (u32 off = 76; off <= 120; off += 4) EXPECT_EQ(ld<u32>(ctx(), m + off), 0u) << off;
    ASSERT_EQ(calls_to(k_task_dtor).size(), 1u);
    EXPECT_EQ(calls_to(k_task_dtor)[0].a[1], 0u);
    EXPECT_EQ(ld<u32>(ctx(), m + 56), 0x004DC380u);
}

}  // namespace
}  // namespace fe_test
