// The button-configuration screen's tests' fixture: image elements, labels and rows whose class
// tables are recording fakes, and a whole screen built from them.
#pragma once
#include "guest/menu_screens/menu_screens.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace fe_test {

// Class tables: elements (slots at 0x32000 + offset), their RootObjects (0x32100) and labels (0x32200).
inline constexpr u32 k_el_vt = 0x00006800, k_root_vt = 0x00006900, k_label_vt = 0x00006A00;
inline constexpr u32 k_el_slot = 0x00032000, k_root_slot = 0x00032100, k_label_slot = 0x00032200;
inline constexpr u32 k_place = 0x0014E770, k_alpha = 0x00162CD0, k_sound = 0x001B5FF0, k_label_text = 0x00144A60,
                     k_label_show = 0x00143100, k_label_width = 0x00144A50, k_curve_step = 0x001F1AB0;

class ConfigScreenFixture : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        table(k_el_vt, k_el_slot);
        table(k_root_vt, k_root_slot);
        table(k_label_vt, k_label_slot);
        sys = mem(48);
        st<u32>(ctx(), sys + 16, 0x00777000);  // the sound bank
        fake({0x00139590, k_place, k_alpha, k_sound, k_label_text, k_label_show, k_label_width, k_curve_step, 0x001F1A80,
              0x001F1A30, 0x001022C0, 0x00100430, 0x0014E900});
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
    // Calls to an element slot (or any fake) whose $a0 is the object.
    size_t calls_on(u32 address, u32 object) {
        size_t n = 0;
        for (const Call& c : g_calls) n += c.address == address && c.a[0] == object;
        return n;
    }
    u32 sys = 0;
};

}  // namespace fe_test
