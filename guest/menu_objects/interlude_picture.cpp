// The interlude's displays: the base's element loops, layout, idle query and scene attachment,
// and the interlude picture, which loads one of eight pictures, fades it in once loaded and fades
// it out on request.
#include "guest/frame_core/frame_core.h"
#include "guest/menu_objects/menu_objects.h"

namespace guest {

namespace {

// Drives a display of textured elements through loading, fade-in, fade-out and removal from the
// scene. func_002E06B0 allocates the resource table, textures and elements and requests three
// files; func_002E0370 is then called repeatedly and acts on the state word, which goes from 0
// (waiting for files) to 1 (shown), then 10 (fading) and 100 (done). func_002E0690 sets 10 from
// outside, and func_002E08E0 destroys what the set-up built. The shared loops ask the display for
// its element count through its own table, so they also serve displays with another count. The
// render-packet record is borrowed and is not freed here.
constexpr u32 interlude_layout = 0x004B2DE0;
constexpr u32 interlude_fade_in_low = 0x004FFE04, interlude_fade_in_high = 0x004FFE08,
              interlude_fade_out_low = 0x004FFE0C, interlude_fade_out_high = 0x004FFE10;
constexpr u32 interlude_el_prepare = 20, interlude_el_apply = 36, interlude_el_detach = 44, interlude_el_attach = 112;

u32 interlude_count(GuestContext* ctx, u32 d, u32 self) {
    return vcall(ctx, d, InterludeDisplay::vptr.offset, InterludeDisplay::slot_count, self);
}
u32 interlude_element(GuestContext* ctx, u32 d, u32 i) {
    return InterludeDisplay::elements.get(ctx, d) + InterludeDisplay::element_size * i;
}
// Slots are byte offsets into the table whose address the element keeps at +8, unlike the display,
// whose table address is at +20.
u32 interlude_el_call(GuestContext* ctx, u32 e, u32 slot, u32 self) { return vcall(ctx, e, 8, slot, self); }
void interlude_el_call(GuestContext* ctx, u32 e, u32 slot, u32 a1, u32 self) { vcall(ctx, e, 8, slot, self, a1); }

f32 interlude_clamp(f32 v, f32 low, f32 high) { return v < low ? low : v > high ? high : v; }

}  // namespace

// Places the elements from consecutive 22-byte records, one per element in index order, so the
// table must hold at least as many records as the display's count. A non-zero third argument
// selects the second x, y pair at +4 and +6.
GUEST_FUNCTION_EU(0x002E16B0, 0x1E0, func_002E16B0) {
    u32 d = arg<0>(ctx), table = arg<1>(ctx), alternate = arg<2>(ctx);
    for (u32 i = 0; (u16)i < interlude_count(ctx, d, self); i = (u16)(i + 1)) {
        poll(ctx);
        u32 r = table + InterludeLayoutRecord::size * i, e = interlude_element(ctx, d, i);
        f32 x = cvt_s_w(ld<s16>(ctx, r + (alternate ? 4 : 0))), y = cvt_s_w(ld<s16>(ctx, r + (alternate ? 6 : 2)));
        s32 u = ld<s16>(ctx, r + 12), v = ld<s16>(ctx, r + 14), tw = ld<s16>(ctx, r + 16), th = ld<s16>(ctx, r + 18);
        st_f(ctx, e + 172, cvt_s_w(u));
        st_f(ctx, e + 176, cvt_s_w(v));
        // The element takes texture edges rather than sizes: u 16 with texture width 100 gives
        // left 16 and right 116.
        st_f(ctx, e + 180, cvt_s_w(tw + u));
        st_f(ctx, e + 184, cvt_s_w(th + v));
        s32 w = ld<s16>(ctx, r + 8), h = ld<s16>(ctx, r + 10);
        // A width or height of 0 in the record means the texture's own size, decided separately
        // for each axis.
        f32 width = cvt_s_w(w != 0 ? w : tw), height = cvt_s_w(h != 0 ? h : th);
        st_f(ctx, e + 164, width);
        st_f(ctx, e + 168, height);
        // Anchor 1 treats x, y as the centre. With x 320, width 0 and texture width 100, the width
        // becomes 100 and x becomes 270. This must follow the size fallback, or a zero width would
        // leave x unshifted.
        if (ld<s16>(ctx, r + 20) == 1) {
            x = fsub(x, fdiv(width, 2.0f));
            y = fsub(y, fdiv(height, 2.0f));
        }
        st_f(ctx, e + 32, x);
        st_f(ctx, e + 36, y);
    }
}

// Answers 1 when the root part of every element reports non-zero and the resource table is missing
// or no longer busy. The first element reporting 0 decides the answer, and the table is then not
// asked.
GUEST_FUNCTION_EU(0x002E1920, 0xD0, func_002E1920) {
    u32 d = arg<0>(ctx);
    for (u32 i = 0; (u16)i < interlude_count(ctx, d, self); i = (u16)(i + 1)) {
        poll(ctx);
        u32 root = ld<u32>(ctx, interlude_element(ctx, d, i) + 12);
        if ((u8)vcall(ctx, root, 16, 24, self) == 0) {
            ret(ctx, 0);
            return;
        }
    }
    u32 table = InterludeDisplay::table.get(ctx, d);
    ret(ctx, table == 0 || (u8)call(ctx, func_002DC7D0, self, table, 0xFFFFFFFFu) == 0 ? 1 : 0);
}

// Hands the same scene part to each element. The update passes the scene's address plus 672, or 0
// when there is no scene.
GUEST_FUNCTION_EU(0x002E1A80, 0xA0, func_002E1A80) {
    u32 d = arg<0>(ctx), part = arg<1>(ctx);
    for (u32 i = 0; (u16)i < interlude_count(ctx, d, self); i = (u16)(i + 1)) {
        poll(ctx);
        interlude_el_call(ctx, interlude_element(ctx, d, i), interlude_el_attach, part, self);
    }
}

GUEST_FUNCTION_EU(0x002E19F0, 0x90, func_002E19F0) {
    u32 d = arg<0>(ctx);
    for (u32 i = 0; (u16)i < interlude_count(ctx, d, self); i = (u16)(i + 1)) {
        poll(ctx);
        interlude_el_call(ctx, interlude_element(ctx, d, i), interlude_el_detach, self);
    }
}

// A display without a table answers 0, the same as one whose loading has finished.
GUEST_FUNCTION_EU(0x002E1890, 0x30, func_002E1890) {
    u32 table = InterludeDisplay::table.get(ctx, arg<0>(ctx));
    ret(ctx, table != 0 ? call(ctx, func_002DC7D0, self, table, 0xFFFFFFFFu) : 0u);
}

// The index is cut to 16 bits and the address is computed from it alone, so the caller has to keep
// it below the element count.
GUEST_FUNCTION_EU(0x002E18C0, 0x60, func_002E18C0) {
    u32 d = arg<0>(ctx), i = arg<1>(ctx) & 0xFFFF;
    interlude_count(ctx, d, self);
    ret(ctx, interlude_element(ctx, d, i));
}

GUEST_FUNCTION_EU(0x002E1B20, 0x50, func_002E1B20) {
    u32 d = arg<0>(ctx), flags = arg<1>(ctx);
    if (d != 0) {
        InterludeDisplay::vptr.set(ctx, d, InterludeDisplay::vt_base);
        // The low 16 bits of the flags, read as signed, decide whether the memory is freed: 1
        // frees it, while 0 and 0xFFFF (-1) leave it to the caller.
        if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, d);
    }
    ret(ctx, d);
}

GUEST_FUNCTION_EU(0x002E0690, 0x10, func_002E0690) { InterludeDisplay::state.set(ctx, arg<0>(ctx), InterludeDisplay::fading); }
// Must agree with the three resource slots and the 64-byte textures built in func_002E06B0, and
// with the fixed loops of three in func_002E0370.
GUEST_FUNCTION_EU(0x002E06A0, 0x10, func_002E06A0) { ret(ctx, 3); }

// Expects a display whose first five words are zero, as it_display leaves them, since the state is
// not set here and has to start at 0. Loading is only requested; the textures are filled later by
// func_002E0370.
GUEST_FUNCTION_EU(0x002E06B0, 0x230, func_002E06B0) {
    u32 d = arg<0>(ctx), record = arg<1>(ctx), index = arg<2>(ctx) & 0xFFFF;
    f32 depth = arg_f<0>(ctx);
    u32 table = menu_objects_alloc(ctx, func_00100670, ResourceTable::size, "interlude resource table", self);
    call(ctx, func_002DCC30, self, table);
    InterludeDisplay::table.set(ctx, d, table);
    call(ctx, func_002DCAB0, self, table, 3u);
    Frame f(ctx, 0x20);
    u32 flags = f.at(0x10);
    st<u8>(ctx, flags, 0);
    u32 twice = (u16)(2 * index);
    // Each picture has two consecutive files and shares the third: index 3 loads 2210 and 2211,
    // index 7 loads 2218 and 2219, and 2221 goes into slot 2 for every index.
    call(ctx, func_002DC950, self, table, 2204 + twice, flags, 0u);
    call(ctx, func_002DC950, self, table, 2205 + twice, flags, 1u);
    call(ctx, func_002DC950, self, table, 2221u, flags, 2u);
    InterludeDisplay::record.set(ctx, d, record);
    // 208 bytes are three 64-byte textures plus 16 extra bytes for the array construction; the
    // element block below adds the same 16, so three elements take 3 * 384 + 16 = 1168.
    u32 block = menu_objects_alloc(ctx, func_00100530, 208, "interlude textures", self);
    InterludeDisplay::textures.set(ctx, d, call(ctx, func_00102580, self, block, 0x0014F940u, 0x0014F8D0u, 64u, 3u));
    u32 n = interlude_count(ctx, d, self);
    u32 bytes = n * InterludeDisplay::element_size + 16;
    u32 elements = menu_objects_alloc(ctx, func_00100530, bytes, "interlude elements", self);
    InterludeDisplay::elements.set(ctx, d, call(ctx, func_00102580, self, elements, 0x0014E400u, 0x0014E280u,
                                                InterludeDisplay::element_size, n));
    for (u32 i = 0; (u16)i < interlude_count(ctx, d, self); i = (u16)(i + 1)) {
        poll(ctx);
        u32 e = interlude_element(ctx, d, i);
        interlude_el_call(ctx, e, interlude_el_prepare, self);
        // Elements get successive depths from the given one, so a picture at depth 10 occupies 10,
        // 11 and 12. The run step's gauge is placed after this range.
        call(ctx, func_0014E7A0, self, e, fadd(cvt_s_w((s32)i), depth));
        // The colour record starts at +192 and its alpha lies at +204. Starting at 0 keeps the
        // elements transparent until the fade-in raises it.
        call(ctx, func_00162CD0, self, e + 192, 0.0f);
        call(ctx, func_0014E900, self, e);
        interlude_el_call(ctx, e, interlude_el_apply, self);
    }
}

// One update of the state machine. The fade step is a tenth of the shared step value, so the fade
// speed follows that value rather than the number of calls.
GUEST_FUNCTION_EU(0x002E0370, 0x320, func_002E0370) {
    u32 d = arg<0>(ctx), index = arg<1>(ctx) & 0xFFFF;
    f32 step = fmul(0.1f, ld_f(ctx, vibration_node_step));
    u32 table = InterludeDisplay::table.get(ctx, d);
    switch (InterludeDisplay::state.get(ctx, d)) {
    case 0: {
        // Nothing is touched until the table has finished loading, because the fetches below need
        // the file data.
        if (call(ctx, func_002DC7D0, self, table, 0xFFFFFFFFu) != 0) return;
        for (u32 i = 0; i < 3; ++i) {
            poll(ctx);
            u32 data = call(ctx, func_002DC6A0, self, table, i);
            call(ctx, func_0014F2D0, self, InterludeDisplay::textures.get(ctx, d) + 64 * i, data,
                 InterludeDisplay::record.get(ctx, d), 0xFFFFFFFFu, 0u);
        }
        for (u32 i = 0; i < 3; ++i) {
            poll(ctx);
            // Offset 160 receives the address of the element's texture. The elements point into
            // the texture array, so that array has to stay in place while they are drawn.
            st<u32>(ctx, interlude_element(ctx, d, i) + 160, InterludeDisplay::textures.get(ctx, d) + 64 * i);
        }
        u32 scene = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
        vcall(ctx, d, InterludeDisplay::vptr.offset, InterludeDisplay::slot_attach, self, scene != 0 ? scene + 672 : 0u);
        InterludeDisplay::state.set(ctx, d, InterludeDisplay::shown);
        return;
    }
    case 1: {
        // Even picture indices use the alternate positions and odd ones the first pair. The layout
        // is applied again on every update in this state.
        call(ctx, func_002E16B0, self, d, interlude_layout, (index & 1) == 0 ? 1u : 0u);
        f32 low = ld_f(ctx, interlude_fade_in_low), high = ld_f(ctx, interlude_fade_in_high);
        for (u32 i = 0; (u16)i < interlude_count(ctx, d, self); i = (u16)(i + 1)) {
            poll(ctx);
            u32 e = interlude_element(ctx, d, i);
            call(ctx, func_00162CD0, self, e + 192, interlude_clamp(fadd(ld_f(ctx, e + 204), step), low, high));
            interlude_el_call(ctx, e, interlude_el_apply, self);
        }
        return;
    }
    case 10: {
        // Fading goes on while the idle query answers 0. Once it answers non-zero this state does
        // nothing further.
        if (vcall(ctx, d, InterludeDisplay::vptr.offset, InterludeDisplay::slot_idle, self) != 0) return;
        f32 low = ld_f(ctx, interlude_fade_out_low), high = ld_f(ctx, interlude_fade_out_high);
        bool complete = true;
        for (u32 i = 0; (u16)i < interlude_count(ctx, d, self); i = (u16)(i + 1)) {
            poll(ctx);
            u32 e = interlude_element(ctx, d, i);
            call(ctx, func_00162CD0, self, e + 192, interlude_clamp(fsub(ld_f(ctx, e + 204), step), low, high));
            interlude_el_call(ctx, e, interlude_el_apply, self);
            // The test is for exactly 0, which works because the clamp lands on its lower limit
            // instead of stepping past it. One element above 0 keeps the whole picture attached.
            if (ld_f(ctx, e + 204) != 0.0f) complete = false;
        }
        if (complete) {
            vcall(ctx, d, InterludeDisplay::vptr.offset, InterludeDisplay::slot_detach, self);
            InterludeDisplay::state.set(ctx, d, InterludeDisplay::done);
        }
        return;
    }
    default: return;
    }
}

// Destroys the textures, the elements and the table, clearing each pointer afterwards. The record
// is only forgotten, since the interlude task or its lender owns it. The table address goes back
// to the base's before the optional free, in the usual order of derived and then base destruction.
GUEST_FUNCTION_EU(0x002E08E0, 0xC0, func_002E08E0) {
    u32 d = arg<0>(ctx), flags = arg<1>(ctx);
    if (d == 0) {
        ret(ctx, 0);
        return;
    }
    InterludeDisplay::vptr.set(ctx, d, InterludeDisplay::vt_picture);
    call(ctx, func_001022C0, self, InterludeDisplay::textures.get(ctx, d), 0x0014F8D0u);
    InterludeDisplay::textures.set(ctx, d, 0);
    call(ctx, func_001022C0, self, InterludeDisplay::elements.get(ctx, d), 0x0014E280u);
    InterludeDisplay::elements.set(ctx, d, 0);
    if (u32 table = InterludeDisplay::table.get(ctx, d)) vcall(ctx, table, ResourceTable::vptr.offset, 8, self, 1u);
    InterludeDisplay::table.set(ctx, d, 0);
    InterludeDisplay::record.set(ctx, d, 0);
    InterludeDisplay::vptr.set(ctx, d, InterludeDisplay::vt_base);
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, d);
    ret(ctx, d);
}

}  // namespace guest
