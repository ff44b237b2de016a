// The button-configuration screen's tests' fixture: image elements, labels and rows whose class
// tables are recording fakes, and a whole screen built from them.
#pragma once
#include "guest/menu_screens/menu_screens.h"
#include "guest/root_object/clock_tree.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace fe_test {

// Class tables: elements (slots at 0x32000 + offset), their RootObjects (0x32100) and labels (0x32200).
inline constexpr u32 k_el_vt = 0x00006800, k_root_vt = 0x00006900, k_label_vt = 0x00006A00;
inline constexpr u32 k_el_slot = 0x00032000, k_root_slot = 0x00032100, k_label_slot = 0x00032200;
// The screen's own table (slots at 0x32600) and the player-menu widget's (0x32700). A labelled
// window uses the label table up to slot +376.
inline constexpr u32 k_page_vt = 0x00006E00, k_widget_vt = 0x00006F00, k_page_slot = 0x00032600, k_widget_slot = 0x00032700;
inline constexpr u32 k_place = 0x0014E770, k_alpha = 0x00162CD0, k_sound = 0x001B5FF0, k_label_text = 0x00144A60,
                     k_label_show = 0x00143100, k_label_width = 0x00144A50, k_curve_step = 0x001F1AB0;

class ConfigScreenFixture : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        table(k_el_vt, k_el_slot);
        table(k_root_vt, k_root_slot);
        table(k_label_vt, k_label_slot);
        for (u32 off : {364u, 372u, 376u}) st<u32>(ctx(), k_label_vt + off, k_label_slot + off);
        sys = mem(48);
        st<u32>(ctx(), sys + 16, 0x00777000);  // the sound bank
        fake({0x00139590, k_place, k_alpha, k_sound, k_label_text, k_label_show, k_label_width, k_curve_step, 0x001F1A80,
              0x001F1A30, 0x001022C0, 0x00100430, 0x0014E900, k_label_slot + 364, k_label_slot + 372, k_label_slot + 376});
        on(0x00139590, [this](GuestContext*) { return sys; });
        on(k_place, [](GuestContext* g) {  // the element keeps its position at +32
            for (u32 i = 0; i < 16; i += 4) st<u32>(g, arg<0>(g) + 32 + i, ld<u32>(g, arg<1>(g) + i));
            return 0u;
        });
        on(k_alpha, [](GuestContext* g) {  // the colour record keeps its alpha at +12
            st_f(g, arg<0>(g) + 12, g->fpr[12]);
            return 0u;
        });
    }
    // An image element at (x, y, z) of the given size, with its RootObject.
    u32 element(f32 x, f32 y, f32 z, f32 w, f32 h) {
        u32 e = mem(384);
        init_element(e, x, y, z, w, h);
        return e;
    }
    void init_element(u32 e, f32 x, f32 y, f32 z, f32 w, f32 h) {
        u32 root = mem(32);
        st<u32>(ctx(), root + 16, k_root_vt);
        st<u32>(ctx(), e + 8, k_el_vt);
        st<u32>(ctx(), e + 12, root);
        st_f(ctx(), e + 32, x);
        st_f(ctx(), e + 36, y);
        st_f(ctx(), e + 40, z);
        st_f(ctx(), e + 164, w);
        st_f(ctx(), e + 168, h);
    }
    // An array of n image elements, each 384 bytes, as the array construction returns it.
    u32 elements(u32 n, f32 w = 16.0f, f32 h = 8.0f) {
        u32 a = mem(384 * n);
        for (u32 i = 0; i < n; ++i) init_element(a + 384 * i, 0.0f, 0.0f, 0.0f, w, h);
        return a;
    }
    u32 label() {
        u32 l = mem(848);
        st<u32>(ctx(), l + 768, k_label_vt);
        st<u32>(ctx(), l + 24, k_el_vt);
        return l;
    }
    // A row with a frame, a selection, a label and texts 100 + choice; marker and arrows on request.
    u32 row(u32 at, s16 count, bool wrap, bool marker, bool arrows) {
        st<s16>(ctx(), at + 0, count);
        st<s16>(ctx(), at + 2, 1);
        st<u8>(ctx(), at + 8, wrap ? 1 : 0);
        st<u32>(ctx(), at + 12, element(40.0f, 60.0f, 2.0f, 200.0f, 24.0f));
        if (marker) st<u32>(ctx(), at + 16, element(0.0f, 0.0f, 0.0f, 32.0f, 16.0f));
        st<u32>(ctx(), at + 20, element(0.0f, 0.0f, 0.0f, 180.0f, 20.0f));
        if (arrows) st<u32>(ctx(), at + 24, elements(2, 12.0f, 10.0f));
        st<u32>(ctx(), at + 28, label());
        u32 texts = mem(2 * (u32)count + 2);
        for (s16 i = 0; i < count; ++i) st<u16>(ctx(), texts + 2 * (u32)i, (u16)(100 + i));
        st<u32>(ctx(), at + 32, texts);
        return at;
    }
    // The first call to an address (a failure, and an empty call, when there is none).
    Call first_call(u32 address) {
        auto v = calls_to(address);
        if (v.empty()) {
            ADD_FAILURE() << "no call to " << std::hex << address;
            return Call{};
        }
        return v[0];
    }
    // Calls to an element slot (or any fake) whose $a0 is the object.
    size_t calls_on(u32 address, u32 object) {
        size_t n = 0;
        for (const Call& c : g_calls) n += c.address == address && c.a[0] == object;
        return n;
    }
    // A whole screen: 11 rows (8 button rows of 7 choices with arrows, the vibration row of 2,
    // the defaults and exit rows), the pad picture, the title panel, an owner options menu with
    // its caption window, and a player-menu widget. Choice c of a button row is action 6 - c.
    u32 screen() {
        if (!tables_) {
            table(k_page_vt, k_page_slot);
            table(k_widget_vt, k_widget_slot);
            // The player menu that the screen builds gets its own class table: the same fakes.
            for (u32 off = 0; off < 0x100; off += 4) st<u32>(ctx(), 0x004D8A90 + off, k_widget_slot + off);
            fake({0x0013BA20, 0x00224F00, 0x00224FA0});
            tables_ = true;
        }
        for (u32 c = 0; c < 7; ++c) st<u16>(ctx(), 0x004B2810 + 2 * c, (u16)(6 - c));
        const u16 required[6] = {1, 2, 3, 4, 5, 6};
        for (u32 n = 0; n < 6; ++n) st<u16>(ctx(), 0x00411158 + 2 * n, required[n]);
        u32 s = mem(80);
        st<s32>(ctx(), s, 4);
        st<u32>(ctx(), s + 16, k_page_vt);
        u32 rows = mem(144 * 11);
        for (u32 k = 0; k < 11; ++k) row(rows + 144 * k, k < 8 ? 7 : k == 8 ? 2 : 1, true, false, k <= 8);
        st<u32>(ctx(), s + 20, rows);
        u32 pad = mem(16);
        st<u32>(ctx(), pad, element(0, 0, 0, 256, 128));
        st<u32>(ctx(), pad + 4, elements(4));
        st<u32>(ctx(), pad + 8, elements(4));
        st<u32>(ctx(), s + 24, pad);
        u32 title = mem(8);
        st<u32>(ctx(), title, element(192, 16, 0, 128, 48));
        st<u32>(ctx(), title + 4, label());
        st<u32>(ctx(), s + 28, title);
        st<s16>(ctx(), s + 32, 11);
        st<s16>(ctx(), s + 34, 1);
        st<u8>(ctx(), s + 40, 1);
        // The holder of the menu texts' package (the options menu's holder, whose word the package).
        const u32 texts_holder = mem(4);
        st<u32>(ctx(), texts_holder, 0x00123400);
        st<u32>(ctx(), s + 44, texts_holder);
        owner = mem(232);
        st<u32>(ctx(), owner + 92, label());  // the options menu's caption window
        st<u32>(ctx(), owner + 108, 0x00E00000);
        st<u32>(ctx(), s + 12, owner);
        widget = mem(196);
        st<u32>(ctx(), widget + 56, k_widget_vt);
        st<u32>(ctx(), s + 4, widget);
        st<s32>(ctx(), s + 52, 1);
        on(0x0013BA20, [](GuestContext* g) {  // the cursor goes straight to the target
            st<s16>(g, arg<0>(g) + 4, (s16)arg<1>(g));
            return arg<1>(g);
        });
        on(0x00224F00, [](GuestContext* g) {
            st<s16>(g, arg<0>(g) + 4, (s16)(ld<s16>(g, arg<0>(g) + 4) - 1));
            return 1u;
        });
        on(0x00224FA0, [](GuestContext* g) {
            st<s16>(g, arg<0>(g) + 4, (s16)(ld<s16>(g, arg<0>(g) + 4) + 1));
            return 1u;
        });
        return s;
    }
    u32 row_of(u32 s, u32 k) { return ld<u32>(ctx(), s + 20) + 144 * k; }
    u32 highlight(u32 s, u32 k) { return ld<u32>(ctx(), ld<u32>(ctx(), s + 24) + (k < 4 ? 4 : 8)) + 384 * (k & 3); }
    // Hide-switch calls (slot +28 of the RootObject) on an element, with their argument.
    std::vector<u32> hide_calls(u32 element) {
        std::vector<u32> out;
        for (const Call& c : calls_to(k_root_slot + 28))
            if (c.a[0] == ld<u32>(ctx(), element + 12)) out.push_back(c.a[1]);
        return out;
    }
    u32 sys = 0, owner = 0, widget = 0;

private:
    bool tables_ = false;
};

}  // namespace fe_test
