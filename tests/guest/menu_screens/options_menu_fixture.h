// The options menu tests' fixture: class tables for pages and members, a system object, and the
// fakes the member set-up needs.
#pragma once
#include "guest/menu_screens/menu_screens.h"
#include "tests/guest/front_end/fe_fixture.h"
#include "tests/guest/menu_screens/ms_functions.h"

namespace fe_test {

inline constexpr u32 k_task_ctor = 0x0013A040, k_task_dtor = 0x00139F30, k_cursor_move = 0x0013BA20;
// Class tables of the pages (slots are fakes at 0x30000 + offset) and of the members (0x31000).
inline constexpr u32 k_page_table = 0x00006000, k_member_table = 0x00006400;
// What the member set-up calls.
inline constexpr u32 k_array_alloc = 0x00100530, k_array_ctor = 0x00102580, k_attach = 0x001569F0, k_entry = 0x002DC6A0,
                        k_texture = 0x0014F2D0, k_box_ctor = 0x002BB8B0, k_box_build = 0x002BB420, k_style = 0x0022ACB0,
                        k_title_ctor = 0x0014E400, k_width = 0x002BF950;

class OptionsMenuFixture : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({k_task_ctor, k_task_dtor, k_cursor_move});
        table(k_page_table, 0x00030000);
        table(k_member_table, 0x00031000);
        // The kinds' own class tables: only their open slot is called on a new page.
        for (u32 vt : {0x004DC4E0u, 0x004DC480u, 0x004DC4B0u, 0x004DC450u, 0x004DC420u})
            st<u32>(ctx(), vt + OptionsPage::slot_open, 0x00030000 + OptionsPage::slot_open);
        sys = mem(48);
        fake({0x00139590});
        on(0x00139590, [this](GuestContext*) { return sys; });
    }
    // Fakes and answers for everything the member set-up calls; returns the main page's widget.
    u32 wire_setup() {
        fake({0x00139590, 0x0014FE60, 0x0014FCE0, k_array_alloc, k_array_ctor, 0x00157630, k_attach, k_entry, k_texture, 0x00156AD0,
              0x001575C0, k_box_ctor, k_box_build, k_style, 0x002BAF40, k_width, 0x00162CD0, 0x0014E900, k_title_ctor,
              0x00031000 + 372});
        st<u32>(ctx(), k_member_table + 372, 0x00031000 + 372);
        u32 view = mem(16), widget = mem(256), inner = mem(32);
        st<u32>(ctx(), sys + 0, 0x00001234);
        st<u32>(ctx(), sys + 8, view);
        st<u32>(ctx(), inner + 16, k_member_table);
        st<u16>(ctx(), 0x005000E4, 3);  // the variant's text entry
        st_f(ctx(), 0x0041A4C8, 2.0f);
        u32 offsets = mem(256);
        for (u32 i = 0; i < 64; ++i) st<u32>(ctx(), offsets + 4 * i, 0x100 * i);
        on(k_array_alloc, [](GuestContext* g) { return fe_heap_take(arg<0>(g)); });
        on(0x002BAF40, fe_window_offset_pair);
        on(k_array_ctor, [](GuestContext* g) { return arg<0>(g) + 16; });
        on(k_entry, [](GuestContext* g) { return 0x00D00000u + arg<1>(g); });
        on(k_attach, [offsets](GuestContext* g) {  // every package has the same entries, from its data
            st<u32>(g, arg<0>(g) + 0x14, offsets);
            st<u32>(g, arg<0>(g) + 0x18, arg<1>(g));
            return 0u;
        });
        on(k_texture, [](GuestContext* g) {  // each picture is 100 x 40
            st<u16>(g, arg<0>(g) + 52, 100);
            st<u16>(g, arg<0>(g) + 54, 40);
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
        return widget;
    }
    u32 sys = 0;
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
    void fill_record(u8 v) { memset(g_ram + OptionsRecord::address, v, OptionsRecord::size_of); }
};

}  // namespace fe_test
