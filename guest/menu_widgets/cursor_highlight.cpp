// The cursor highlight of an item list: a band behind the cursor row whose opacity pulses, with
// a pool of 160 sprites; the object-tree calls it forwards to the band and the pool, the pool's
// and sprites' forwarders, and the pool and sprite constructor and destructors.
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

GUEST_DECLARE2(func_0014BAD0, 0x0014BAD0, 0x0014BCD0);   // band element constructor
GUEST_DECLARE2(func_0014B840, 0x0014B840, 0x0014BA40);   // element item storage
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // Element2D set_depth
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);   // sprite element constructor
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);   // sprite element destructor
GUEST_DECLARE(func_00102360);      // array destroy in place
GUEST_DECLARE_EU(func_00226FC0);   // pool set-up
GUEST_DECLARE_EU(func_00226D40);   // highlight release

namespace {
constexpr u32 hl_band_size = 224, hl_band_items = 4;
// The menu widgets' colours: the band's corners are entries 1 to 4, the pool's sprites entry 0.
constexpr DataAddr hl_band_colours{0x004A90A0, 0x004AF8C0}, hl_sprite_record{0x004A9090, 0x004AF8B0};
constexpr u32 hl_vt = 0x004D8D20, hl_pool_vt = 0x004D8D50, hl_sprite_vt = 0x004D8D70;
constexpr u32 hl_sprite_dtor = 0x00225EC0;

// Band element: vptr +8, root pointer +12 (the root's vptr at +16), corners +160, colours +164.
constexpr u32 hl_band_vptr = 8, hl_band_root_at = 12, hl_band_corners = 160, hl_band_colours_at = 164, hl_root_vptr = 16;

u32 hl_sprite(u32 pool, u32 i) { return pool + HighlightSprite::size_of * i; }

void hl_vec(GuestContext* ctx, u32 at) {
    st_f(ctx, at, 0.0f);
    st_f(ctx, at + 4, 0.0f);
    st_f(ctx, at + 8, 0.0f);
    st_f(ctx, at + 12, 1.0f);
}

void hl_clear_sprites(GuestContext* ctx, u32 pool) {
    for (u32 i = 0; i < HighlightSpritePool::sprites; ++i) {
        poll(ctx);
        st<u16>(ctx, hl_sprite(pool, i), 0);
    }
}

// Slot `slot` of every sprite's element (its vptr at sprite +24), in index order.
void hl_sprite_elements(GuestContext* ctx, u32 pool, u32 slot, u32 ra) {
    for (u32 i = 0; i < HighlightSpritePool::sprites; ++i) {
        poll(ctx);
        vcall(ctx, hl_sprite(pool, i) + HighlightSprite::element, hl_band_vptr, slot, ra);
    }
}

// Slot `slot` of every sprite's own table (+324), with the second argument passed on.
void hl_sprites(GuestContext* ctx, u32 pool, u32 slot, u32 arg1, u32 ra) {
    for (u32 i = 0; i < HighlightSpritePool::sprites; ++i) {
        poll(ctx);
        vcall(ctx, hl_sprite(pool, i), HighlightSprite::vptr.offset, slot, ra, arg1);
    }
}

u32 hl_band_root(GuestContext* ctx, u32 h) {
    u32 band = CursorHighlight::band.get(ctx, h);
    return band != 0 ? ld<u32>(ctx, band + hl_band_root_at) : 0;
}
}  // namespace

GUEST_FUNCTION_EU(0x00226C70, 0xD0, func_00226C70) {
    u32 h = arg<0>(ctx);
    u32 band = call(ctx, func_00100670, self, hl_band_size);
    if (band != 0) call(ctx, func_0014BAD0, self, band, 1u);
    CursorHighlight::band.set(ctx, h, band);
    if (band != 0)
        call(ctx, func_0014B840, self, band, hl_band_items);
    else
        log_line("guest", "cursor highlight %08X: no memory for the band; drawn without it", h);
    CursorHighlight::phase.set(ctx, h, 0.0f);
    u32 pool = h + CursorHighlight::pool;
    HighlightSpritePool::word_a.set(ctx, pool, 0);
    HighlightSpritePool::word_b.set(ctx, pool, 0);
    hl_clear_sprites(ctx, pool);
    call(ctx, func_00226FC0, self, pool);
}

GUEST_FUNCTION_EU(0x00226FC0, 0x130, func_00226FC0) {
    u32 pool = arg<0>(ctx);
    Frame f(ctx, 0x20);
    u32 v = f.at(0x10);
    for (u16 i = 0; i < HighlightSpritePool::sprites; ++i) {
        poll(ctx);
        u32 s = hl_sprite(pool, i), e = s + HighlightSprite::element;
        vcall(ctx, e, hl_band_vptr, 20, self);
        st_f(ctx, s + 256, 1.0f);
        st_f(ctx, s + 260, 1.0f);
        HighlightSprite::scale.set(ctx, s, 1.0f);
        st128(ctx, s + 272, ld128(ctx, hl_sprite_record));
        hl_vec(ctx, v);
        call(ctx, func_0014E770, self, e, v);
        st<u16>(ctx, s, 0);
    }
    using namespace HighlightSpritePool;
    hl_vec(ctx, pool + vector_a);
    scale.set(ctx, pool, 1.0f);
    word_a.set(ctx, pool, 0);
    word_b.set(ctx, pool, 0);
    st128(ctx, pool + vector_b, ld128(ctx, pool + vector_a));
    flag.set(ctx, pool, 0);
}

// The Japanese copy (the European size) places the band as this one does; the band's colour table
// has no known Japanese place, so it stops there.
GUEST_FUNCTION2(0x00226840, 0x280, 0x00228720, 0x280, func_00226840) {
    using namespace CursorHighlight;
    u32 h = arg<0>(ctx);
    f32 step = arg_f<0>(ctx), opacity = arg_f<1>(ctx);
    u32 b = band.get(ctx, h);
    if (b == 0) return;  // no band: the set-up logged it; there is nothing to place
    st_f(ctx, b + 32, x.get(ctx, h));
    st_f(ctx, b + 36, y.get(ctx, h));
    call(ctx, func_0014E7A0, self, b, fadd(depth.get(ctx, h), 1.0f));
    f32 w = width.get(ctx, h), hh = height.get(ctx, h);
    f32 k = fmul(0.35f, hh);
    f32 top = fadd(6.0f, fmul(fsub(hh, k), 0.5f));
    f32 bottom = fadd(k, top);
    u32 corners = ld<u32>(ctx, b + hl_band_corners);
    const f32 xy[8] = {0.0f, top, w, top, 0.0f, bottom, w, bottom};
    for (u32 i = 0; i < 8; ++i) st_f(ctx, corners + 4 * i, xy[i]);  // no poll: eight stores
    f32 p = phase.get(ctx, h);
    f32 a = p < 100.0f ? fadd(0.01f, fmul(0.75f, fsub(1.0f, fdiv(p, 200.0f))))
                       : fadd(0.01f, fmul(0.75f, fdiv(p, 200.0f)));
    f32 alpha = fmul(a, opacity);
    Frame f(ctx, 0x20);
    u32 colour = f.at(0x10);
    u32 colours = ld<u32>(ctx, b + hl_band_colours_at);
    const u32 table = hl_band_colours;
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st128(ctx, colour, ld128(ctx, table + 16 * i));
        call(ctx, func_00162CD0, self, colour, alpha);
        st128(ctx, colours + 16 * i, ld128(ctx, colour));
    }
    vcall(ctx, b, hl_band_vptr, 36, self);
    phase.set(ctx, h, fadd(phase.get(ctx, h), step));
    if (phase.get(ctx, h) < 0.0f) phase.set(ctx, h, 0.0f);
    while (phase.get(ctx, h) > 200.0f) {
        poll(ctx);
        phase.set(ctx, h, fsub(phase.get(ctx, h), 200.0f));
    }
}

GUEST_FUNCTION_EU(0x00226D40, 0x90, func_00226D40) {
    u32 h = arg<0>(ctx);
    u32 b = CursorHighlight::band.get(ctx, h);
    if (b != 0) vcall(ctx, b, hl_band_vptr, 8, self, 1u);
    CursorHighlight::band.set(ctx, h, 0);
    hl_sprite_elements(ctx, h + CursorHighlight::pool, 24, self);
}

GUEST_FUNCTION_EU(0x002264A0, 0x110, func_002264A0) {
    u32 h = arg<0>(ctx), flags = arg<1>(ctx);
    if (h != 0) {
        CursorHighlight::vptr.set(ctx, h, hl_vt);
        vcall(ctx, h, CursorHighlight::vptr.offset, 12, self);
        u32 pool = h + CursorHighlight::pool;
        HighlightSpritePool::vptr.set(ctx, pool, hl_pool_vt);
        hl_sprite_elements(ctx, pool, 24, self);
        call(ctx, func_00102360, self, pool, hl_sprite_dtor, HighlightSprite::size_of, HighlightSpritePool::sprites);
        CursorHighlight::vptr.set(ctx, h, RootObject::vt_root);
        vcall(ctx, h, CursorHighlight::vptr.offset, 12, self);
    }
    if (mw_frees(flags)) call(ctx, func_001004B0, self, h);
    ret(ctx, h);
}

// The highlight's forwarders to its band (or the band's root) and its pool.
GUEST_FUNCTION_EU(0x00226AC0, 0x70, func_00226AC0) {
    u32 h = arg<0>(ctx), a1 = arg<1>(ctx);
    u32 r = hl_band_root(ctx, h);
    if (r != 0) vcall(ctx, r, hl_root_vptr, 28, self, a1);
    vcall(ctx, h + CursorHighlight::pool, HighlightSpritePool::vptr.offset, 24, self, a1);
}

GUEST_FUNCTION_EU(0x00226B30, 0x80, func_00226B30) {
    u32 h = arg<0>(ctx);
    u32 r = hl_band_root(ctx, h);
    if (r != 0 && (vcall(ctx, r, hl_root_vptr, 24, self) & 0xFF) == 0) return ret(ctx, 0);
    u32 pool = vcall(ctx, h + CursorHighlight::pool, HighlightSpritePool::vptr.offset, 20, self);
    ret(ctx, (pool & 0xFF) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00226BB0, 0x60, func_00226BB0) {
    u32 h = arg<0>(ctx);
    u32 b = CursorHighlight::band.get(ctx, h);
    if (b != 0) vcall(ctx, b, hl_band_vptr, 44, self);
    vcall(ctx, h + CursorHighlight::pool, HighlightSpritePool::vptr.offset, 16, self);
}

GUEST_FUNCTION_EU(0x00226C10, 0x60, func_00226C10) {
    u32 h = arg<0>(ctx), a1 = arg<1>(ctx);
    u32 b = CursorHighlight::band.get(ctx, h);
    if (b != 0) vcall(ctx, b, hl_band_vptr, 48, self, a1);
    vcall(ctx, h + CursorHighlight::pool, HighlightSpritePool::vptr.offset, 12, self, a1);
}

// The pool's forwarders to its 160 sprites.
GUEST_FUNCTION_EU(0x00226DD0, 0x80, func_00226DD0) { hl_sprites(ctx, arg<0>(ctx), 20, arg<1>(ctx), self); }

GUEST_FUNCTION_EU(0x00226E50, 0x80, func_00226E50) {
    u32 pool = arg<0>(ctx);
    for (u32 i = 0; i < HighlightSpritePool::sprites; ++i) {
        poll(ctx);
        if ((vcall(ctx, hl_sprite(pool, i), HighlightSprite::vptr.offset, 16, self) & 0xFF) == 0) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x00226ED0, 0x70, func_00226ED0) { hl_sprites(ctx, arg<0>(ctx), 12, 0, self); }

GUEST_FUNCTION_EU(0x00226F40, 0x80, func_00226F40) { hl_sprites(ctx, arg<0>(ctx), 8, arg<1>(ctx), self); }

// A sprite's forwarders to its element (vptr at sprite +24) or the element's root (pointer at +28).
GUEST_FUNCTION_EU(0x002270F0, 0x30, func_002270F0) {
    u32 s = arg<0>(ctx);
    vcall(ctx, ld<u32>(ctx, s + 28), hl_root_vptr, 28, self, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
}

GUEST_FUNCTION_EU(0x00227120, 0x30, func_00227120) {
    u32 s = arg<0>(ctx);
    ret(ctx, vcall(ctx, ld<u32>(ctx, s + 28), hl_root_vptr, 24, self, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)));
}

GUEST_FUNCTION_EU(0x00227150, 0x30, func_00227150) {
    vcall(ctx, arg<0>(ctx) + HighlightSprite::element, hl_band_vptr, 44, self);
}

GUEST_FUNCTION_EU(0x00227180, 0x30, func_00227180) {
    vcall(ctx, arg<0>(ctx) + HighlightSprite::element, hl_band_vptr, 112, self, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
}

// The pool's destructor: the sprites' elements detached, then the sprites destroyed in place.
GUEST_FUNCTION_EU(0x00225DF0, 0xD0, func_00225DF0) {
    u32 pool = arg<0>(ctx), flags = arg<1>(ctx);
    if (pool == 0) return ret(ctx, 0);
    HighlightSpritePool::vptr.set(ctx, pool, hl_pool_vt);
    hl_sprite_elements(ctx, pool, 24, self);
    call(ctx, func_00102360, self, pool, hl_sprite_dtor, HighlightSprite::size_of, HighlightSpritePool::sprites);
    if (mw_frees(flags)) call(ctx, func_001004B0, self, pool);
    ret(ctx, pool);
}

GUEST_FUNCTION_EU(0x00225EC0, 0x70, func_00225EC0) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s == 0) return ret(ctx, 0);
    HighlightSprite::vptr.set(ctx, s, hl_sprite_vt);
    call(ctx, func_0014CEA0, self, s + HighlightSprite::element, -1);
    if (mw_frees(flags)) call(ctx, func_001004B0, self, s);
    ret(ctx, s);
}

GUEST_FUNCTION_EU(0x00225F30, 0x40, func_00225F30) {
    u32 s = arg<0>(ctx);
    HighlightSprite::vptr.set(ctx, s, hl_sprite_vt);
    call(ctx, func_0014CFE0, self, s + HighlightSprite::element, 1u);
    ret(ctx, s);
}

}  // namespace guest
