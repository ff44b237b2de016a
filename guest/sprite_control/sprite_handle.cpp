// Sprite handles: a colour quad and an optional message panel driven together as one bar, with
// its geometry, colours, opacity and depth handed to both parts.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

// Builds a bar from a quad and an optional panel and keeps both in step with a handle record in
// guest memory. The handle holds the master copy of position, size, base colours, opacity and
// depth; each setter stores its value there first, then writes the quad's vertex and colour arrays
// or calls into the panel. The constructor must run first, then the quad's creation, because the
// geometry, colour and opacity setters follow the quad pointer without testing it. The panel may
// be absent for most calls. Destruction gives up both parts and clears their pointers.
GUEST_DECLARE(func_001004B0);     // release a heap block
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // a draw entry's readiness
GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);  // a panel's message
GUEST_DECLARE_EU(func_00145EF0);
GUEST_DECLARE2(func_0014B840, 0x0014B840, 0x0014BA40);  // an element's vertex storage
GUEST_DECLARE2(func_0014BAD0, 0x0014BAD0, 0x0014BCD0);  // quad element constructor
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // ColourRGBA alpha
GUEST_DECLARE_EU(func_0016DE00);  // move a frame's rectangles
GUEST_DECLARE_EU(func_00174660);  // MessagePanel constructor
GUEST_DECLARE_EU(func_00310900);  // the opacity

namespace {

// Byte offsets inside the panel: its vtable pointer sits at 768, and an embedded frame object with
// its own vtable pointer at offset 0 begins at 812. Panel fields 816 to 832 used below therefore
// lie inside that frame.
constexpr u32 handle_panel_vt = 768, handle_frame = 812;

bool g_handle_count_logged = false;

// The quad's vertex count, bounded by the handle's four colour records.
u32 handle_vertex_count(GuestContext* ctx, u32 quad) {
    // The count is a 16-bit field of the quad. The limit keeps the colour loops inside the
    // handle's four records: a count of 6 yields 4, and the log line appears only the first time.
    u32 n = ld<u16>(ctx, quad + 168);
    if (n <= 4) return n;
    if (!g_handle_count_logged) {
        g_handle_count_logged = true;
        log_line("guest", "sprite handle: a quad of %u vertices; the colours of the first 4 are set", n);
    }
    return 4;
}

u32 handle_panel_vcall(GuestContext* ctx, u32 panel, u32 slot, u32 self) {
    return vcall(ctx, panel, handle_panel_vt, slot, self);
}

// The quad's vertices from the handle's geometry; vertex 0 only when asked.
void handle_vertices(GuestContext* ctx, u32 h, bool first) {
    u32 quad = SpriteHandle::quad.get(ctx, h);
    u32 pos = ld<u32>(ctx, quad + 160);
    f32 x = SpriteHandle::x.get(ctx, h), y = SpriteHandle::y.get(ctx, h);
    f32 bottom = fadd(y, SpriteHandle::height.get(ctx, h)), right = SpriteHandle::width.get(ctx, h);
    if (first) {
        st_f(ctx, pos, x);
        st_f(ctx, pos + 4, y);
    }
    // Vertices are x, y pairs of 8 bytes, in the order top left, bottom left, top right, bottom
    // right. Vertex 0 depends on x and y alone, so a change of size can leave it as it is.
    st_f(ctx, pos + 8, x);
    st_f(ctx, pos + 12, bottom);
    st_f(ctx, pos + 16, right);
    st_f(ctx, pos + 20, y);
    st_f(ctx, pos + 24, right);
    st_f(ctx, pos + 28, bottom);
}

}  // namespace

GUEST_FUNCTION2(0x00311150, 0x1E0, 0x00315F90, 0x1E0, func_00311150) {
    u32 h = arg<0>(ctx);
    SpriteHandle::panel.set(ctx, h, 0);
    SpriteHandle::quad.set(ctx, h, 0);
    // The end of the colour array is taken from the offset of x, so x must stay directly behind
    // the four 16-byte records. Each starts as 0, 0, 0 with alpha 1.
    for (u32 c = h + SpriteHandle::colours; c < h + SpriteHandle::x.offset; c += 16) {  // no poll: four records
        st_f(ctx, c, 0.0f);
        st_f(ctx, c + 4, 0.0f);
        st_f(ctx, c + 8, 0.0f);
        st_f(ctx, c + 12, 1.0f);
    }
    for (u32 at = 80; at <= 100; at += 4) {  // no poll: six fields
        st<u32>(ctx, h + at, 0);
    }
    SpriteHandle::target.set(ctx, h, 0);
    SpriteHandle::opacity.set(ctx, h, 1.0f);
    ret(ctx, h);
}

GUEST_FUNCTION2(0x00311050, 0x70, 0x00315E90, 0x70, func_00311050) {
    u32 h = arg<0>(ctx);
    u32 quad = call(ctx, func_00100670, self, 224u);
    // If the allocation fails, the handle stores a null quad and still gets its default geometry.
    // The defaults go into the handle only; vertices are written by the later position and size
    // calls.
    if (quad != 0) {
        call(ctx, func_0014BAD0, self, quad, 1u);
        call(ctx, func_0014B840, self, quad, 4u);
    }
    SpriteHandle::quad.set(ctx, h, quad);
    SpriteHandle::x.set(ctx, h, 0.0f);
    SpriteHandle::y.set(ctx, h, 0.0f);
    SpriteHandle::width.set(ctx, h, 1.0f);
    SpriteHandle::height.set(ctx, h, 1.0f);
}

GUEST_FUNCTION2(0x00310D60, 0x150, 0x00315BA0, 0x150, func_00310D60) {
    u32 h = arg<0>(ctx), data = arg<1>(ctx), size = arg<2>(ctx);
    // Only the low byte counts, so an argument of 0x100 is the same as 0.
    u8 flush = (u8)arg<3>(ctx);
    u32 panel = call(ctx, func_00100670, self, 1008u);
    if (panel != 0) call(ctx, func_00174660, self, panel, 1u);
    SpriteHandle::panel.set(ctx, h, panel);
    // The size argument is an optional pointer to two floats, width then height; null selects 512
    // by 128.
    SpriteHandle::panel_width.set(ctx, h, size == 0 ? 512.0f : ld_f(ctx, size));
    SpriteHandle::panel_height.set(ctx, h, size == 0 ? 128.0f : ld_f(ctx, size + 4));
    if (panel != 0) {
        Frame f(ctx, 0x30);
        // The rectangle record lives in a temporary guest stack frame that ends with this block.
        // It holds left, top, width and height, with a left margin of 16 unless the bar is flush.
        u32 rec = f.at(0x10);
        st_f(ctx, rec, flush == 0 ? 16.0f : 0.0f);
        st_f(ctx, rec + 4, 8.0f);
        st_f(ctx, rec + 8, SpriteHandle::panel_width.get(ctx, h));
        st_f(ctx, rec + 12, SpriteHandle::panel_height.get(ctx, h));
        vcall(ctx, panel, handle_panel_vt, 348, self, rec, data);
        st_f(ctx, panel + 452, 24.0f);
        st<u32>(ctx, panel + 432, 0);
        call(ctx, func_00145EF0, self, panel + 16, 5u);
    }
    SpriteHandle::flush.set(ctx, h, flush);
    if (panel != 0) {
        // Bit 7 is set for a bar that is not flush and cleared for a flush one; the other seven
        // bits are kept.
        u8 b = ld<u8>(ctx, panel + 505);
        st<u8>(ctx, panel + 505, flush == 0 ? (u8)(b | 0x80) : (u8)(b & 0x7F));
    }
}

GUEST_FUNCTION_EU(0x003110C0, 0x90, func_003110C0) {
    u32 h = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    // A null handle is accepted and returns 0.
    if (h == 0) return ret(ctx, 0);
    u32 panel = SpriteHandle::panel.get(ctx, h);
    if (panel != 0) {
        vcall(ctx, panel, handle_panel_vt, 156, self, 1u);
        SpriteHandle::panel.set(ctx, h, 0);
    }
    u32 quad = SpriteHandle::quad.get(ctx, h);
    if (quad != 0) {
        vcall(ctx, quad, 8, 8, self, 1u);
        SpriteHandle::quad.set(ctx, h, 0);
    }
    // The flag is judged as a signed 16-bit value: 1 releases the handle's own block, while 0 or
    // 0xFFFF, which reads as -1, destroys the parts and leaves the block to its holder.
    if ((s16)flag > 0) call(ctx, func_001004B0, self, h);
    ret(ctx, h);
}

GUEST_FUNCTION2(0x00310B90, 0x180, 0x003159D0, 0x180, func_00310B90) {
    u32 h = arg<0>(ctx);
    f32 x = arg_f<0>(ctx), y = arg_f<1>(ctx);
    SpriteHandle::x.set(ctx, h, x);
    SpriteHandle::y.set(ctx, h, y);
    handle_vertices(ctx, h, true);
    u32 panel = SpriteHandle::panel.get(ctx, h);
    if (panel == 0) return;
    // With x 100, y 200 and the default panel size, a bar that is not flush puts the panel at left
    // 116, top 196, right 628, bottom 324; a flush one starts at left 100.
    f32 left = SpriteHandle::flush.get(ctx, h) == 0 ? fadd(x, 16.0f) : x;
    f32 top = fsub(y, 4.0f);
    f32 right = fadd(left, SpriteHandle::panel_width.get(ctx, h));
    f32 bottom = fadd(top, SpriteHandle::panel_height.get(ctx, h));
    u32 frame = panel + handle_frame;
    call(ctx, func_0016DE00, self, frame, left, top);
    // The far edges are rebuilt from the near edges at 816 and 820, so this must follow the call
    // that moves the frame. Each edge is stored before the frame's matching virtual call.
    st_f(ctx, panel + 824, fadd(ld_f(ctx, panel + 816), fsub(right, left)));
    vcall(ctx, frame, 0, 108, self);
    st_f(ctx, panel + 828, fadd(ld_f(ctx, panel + 820), fsub(bottom, top)));
    vcall(ctx, frame, 0, 112, self);
    st_f(ctx, panel + 184, fsub(bottom, top));
}

GUEST_FUNCTION2(0x00310B20, 0x70, 0x00315960, 0x70, func_00310B20) {
    u32 h = arg<0>(ctx);
    SpriteHandle::width.set(ctx, h, arg_f<0>(ctx));
    SpriteHandle::height.set(ctx, h, arg_f<1>(ctx));
    handle_vertices(ctx, h, false);
}

GUEST_FUNCTION2(0x00310A20, 0x100, 0x00315860, 0x100, func_00310A20) {
    u32 h = arg<0>(ctx);
    u32 source = arg<1>(ctx);
    u32 quad = SpriteHandle::quad.get(ctx, h);
    u32 n = handle_vertex_count(ctx, quad);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u128 c = ld128(ctx, source + 16 * i);
        st128(ctx, h + SpriteHandle::colours + 16 * i, c);
        st128(ctx, ld<u32>(ctx, quad + 164) + 16 * i, c);
    }
    // The copied colours carry their unscaled alpha into the quad, so the current opacity has to
    // be applied again. Without this call a faded bar would jump back to its base alpha.
    call(ctx, func_00310900, self, h, SpriteHandle::opacity.get(ctx, h));
}

GUEST_FUNCTION_EU(0x00310900, 0xB0, func_00310900) {
    u32 h = arg<0>(ctx);
    f32 a = arg_f<0>(ctx);
    SpriteHandle::opacity.set(ctx, h, a);
    u32 quad = SpriteHandle::quad.get(ctx, h);
    u32 n = handle_vertex_count(ctx, quad);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        // The base alpha comes from the handle, not from the quad, so repeated calls do not
        // compound. A base of 0.8 gives 0.4 at opacity 0.5 and returns to 0.8 at opacity 1.
        f32 base = ld_f(ctx, h + SpriteHandle::colours + 16 * i + 12);
        call(ctx, func_00162CD0, self, ld<u32>(ctx, quad + 164) + 16 * i, fmul(a, base));
    }
    u32 panel = SpriteHandle::panel.get(ctx, h);
    if (panel != 0) call(ctx, func_00162CD0, self, panel + 208, a);
}

GUEST_FUNCTION2(0x003109B0, 0x70, 0x003157F0, 0x70, func_003109B0) {
    u32 h = arg<0>(ctx);
    f32 d = arg_f<0>(ctx);
    SpriteHandle::depth.set(ctx, h, d);
    u32 panel = SpriteHandle::panel.get(ctx, h);
    if (panel != 0) {
        // The panel's depth is kept 0.1 above the quad's: a depth of 2 gives the panel 2.1.
        st_f(ctx, panel + 832, fadd(d, 0.1f));
        vcall(ctx, panel + handle_frame, 0, 104, self);
    }
    call(ctx, func_0014E7A0, self, SpriteHandle::quad.get(ctx, h), d);
}

GUEST_FUNCTION2(0x00310D10, 0x50, 0x00315B50, 0x50, func_00310D10) {
    u32 h = arg<0>(ctx);
    u32 panel = SpriteHandle::panel.get(ctx, h);
    // A panel must exist here, as its fields are written without a test. The message number is cut
    // to 16 bits.
    call(ctx, func_00144A60, self, panel, arg<1>(ctx) & 0xFFFF, 1u);
    // The panel takes the target as it stands now. A target set later reaches the panel only with
    // the next message, so set the target first.
    st<u32>(ctx, panel + 952, SpriteHandle::target.get(ctx, h));
    st<u16>(ctx, panel + 940, 10);
    st<u8>(ctx, panel + 976, (u8)(ld<u8>(ctx, panel + 976) | 1));
}

GUEST_FUNCTION2(0x00310F10, 0x80, 0x00315D50, 0x80, func_00310F10) {
    u32 h = arg<0>(ctx);
    u32 scene = arg<1>(ctx);
    // A null scene gives a null target rather than the bare offset 672.
    u32 target = scene != 0 ? scene + 672 : 0;
    SpriteHandle::target.set(ctx, h, target);
    u32 quad = SpriteHandle::quad.get(ctx, h);
    if (quad == 0) return;
    // The quad is handed the target only while the readiness call on its draw entry, held at quad
    // + 12, returns something other than 1. The handle keeps the target either way.
    if (call(ctx, func_001419B0, self, ld<u32>(ctx, quad + 12)) != 1) vcall(ctx, quad, 8, 48, self, target);
}

GUEST_FUNCTION2(0x00310850, 0x60, 0x00315690, 0x60, func_00310850) {
    u32 h = arg<0>(ctx);
    u32 word = arg<1>(ctx);
    // Both parts must exist: the word goes to the quad's draw entry and to the panel with no null
    // test on either.
    vcall(ctx, ld<u32>(ctx, SpriteHandle::quad.get(ctx, h) + 12), 16, 28, self, word);
    vcall(ctx, SpriteHandle::panel.get(ctx, h), handle_panel_vt, 164, self, word);
}

// The word its callers hand on to the panel is not given for any of them: they pass 0.
GUEST_FUNCTION2(0x003108B0, 0x50, 0x003156F0, 0x50, func_003108B0) {
    u32 h = arg<0>(ctx);
    u32 panel = SpriteHandle::panel.get(ctx, h);
    if (panel != 0) vcall(ctx, panel, handle_panel_vt, 388, self, arg<1>(ctx));
    vcall(ctx, SpriteHandle::quad.get(ctx, h), 8, 36, self);
}

// As above: the word for the panel is not given; its callers pass 0.
GUEST_FUNCTION2(0x00310EB0, 0x60, 0x00315CF0, 0x60, func_00310EB0) {
    u32 h = arg<0>(ctx);
    u32 word = arg<1>(ctx);
    u32 panel = SpriteHandle::panel.get(ctx, h);
    if (panel != 0) vcall(ctx, panel, handle_panel_vt, 176, self, word);
    u32 quad = SpriteHandle::quad.get(ctx, h);
    // The word stops at the panel; the quad's call takes no argument.
    if (quad != 0) vcall(ctx, quad, 8, 44, self);
}

GUEST_FUNCTION2(0x00310F90, 0x40, 0x00315DD0, 0x40, func_00310F90) {
    u32 panel = SpriteHandle::panel.get(ctx, arg<0>(ctx));
    if (panel != 0) vcall(ctx, panel, handle_panel_vt, 392, self, 1.0f);
}

GUEST_FUNCTION2(0x00310FD0, 0x80, 0x00315E10, 0x80, func_00310FD0) {
    u32 h = arg<0>(ctx);
    u32 panel = SpriteHandle::panel.get(ctx, h);
    // A missing part counts as ready, so a handle with neither returns 1. A panel that answers 0
    // settles the result before the quad's draw entry is asked.
    if (panel != 0 && handle_panel_vcall(ctx, panel, 404, self) == 0) return ret(ctx, 0);
    u32 quad = SpriteHandle::quad.get(ctx, h);
    if (quad != 0 && vcall(ctx, ld<u32>(ctx, quad + 12), 16, 24, self) == 0) return ret(ctx, 0);
    ret(ctx, 1);
}

}  // namespace guest
