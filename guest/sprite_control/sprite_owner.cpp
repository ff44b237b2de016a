// The sprite owner: one group of sprite records with its pictures, cell and layout tables and
// hide flags. Construction, set-up, the creation of the records and their visibility block, the
// rebuild and relayout from a layout table, and the release.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00100430);     // release an array block
GUEST_DECLARE(func_001004B0);     // release a heap block
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE2(func_0014E8A0, 0x0014E8A0, 0x0014EAB0);  // element blending, mode 3
GUEST_DECLARE2(func_0014E8D0, 0x0014E8D0, 0x0014EAE0);  // mode 2, reversed
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // mode 0, normal alpha
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);  // mode 1, additive
GUEST_DECLARE2(func_0014F8D0, 0x0014F8D0, 0x00150410);  // TextureImage destructor
GUEST_DECLARE_EU(func_0016DE70);  // the layout base's set-up of an owner
GUEST_DECLARE_EU(func_0030EC50);  // rebuild
GUEST_DECLARE_EU(func_0030F200);  // SpriteRecord destructor
GUEST_DECLARE_EU(func_0030F8B0);  // record creation
GUEST_DECLARE_EU(func_0030FAA0);  // SpriteRecord constructor
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // rectangle set-up

namespace {

constexpr DataAddr sprite_owner_vt_base = 0x004CA520, sprite_owner_vt_second = 0x004C8B20;
constexpr u32 sprite_owner_flag_pictures = 1, sprite_owner_flag_cells = 2, sprite_owner_flag_layout = 4;

bool g_sprite_owner_no_layout_logged = false;

// The entries of a layout table before its end entry (a negative frame index).
u32 sprite_owner_count_layout(GuestContext* ctx, u32 layout) {
    u32 n = 0;
    while (SpriteLayoutEntry::cell.get(ctx, layout + SpriteLayoutEntry::size * n) >= 0) {
        poll(ctx);
        ++n;
    }
    return n;
}

void sprite_owner_owner_float(GuestContext* ctx, u32 owner, u32 slot, u32 self, f32 v) {
    vcall(ctx, owner, SpriteOwner::vtable.offset, slot, self, v);
}
void sprite_owner_record_float(GuestContext* ctx, u32 record, u32 slot, u32 self, f32 v) {
    vcall(ctx, record, SpriteRecord::vtable.offset, slot, self, v);
}

// The visibility block's byte array and the block itself.
void sprite_owner_free_visibility(GuestContext* ctx, u32 owner, u32 self) {
    u32 vis = SpriteOwner::visibility.get(ctx, owner);
    if (vis != 0) {
        call(ctx, func_00100430, self, SpriteVisibility::flags.get(ctx, vis));
        SpriteVisibility::flags.set(ctx, vis, 0);
        call(ctx, func_001004B0, self, vis);
    }
    SpriteOwner::visibility.set(ctx, owner, 0);
}

}  // namespace

// The Japanese copy takes its European twin's size: no Japanese neighbour of it is placed. The base
// tables move with the vtable range; the owner's own class table has no Japanese address, so the
// Japanese construction ends at its store.
GUEST_FUNCTION2(0x0030FEE0, 0x80, 0x00314D20, 0x80, func_0030FEE0) {
    u32 o = arg<0>(ctx);
    SpriteOwner::vtable.set(ctx, o, sprite_owner_vt_base);
    st<u32>(ctx, o + 100, sprite_owner_vt_second);
    for (u32 at = 4; at <= 36; at += 4) {  // no poll: eight fields
        if (at != 20) st<u32>(ctx, o + at, 0);  // the depth keeps what the memory held
    }
    st<u8>(ctx, o + 40, 0);
    for (u32 at = 76; at <= 88; at += 4) {  // no poll: four words
        st<u32>(ctx, o + at, 0);
    }
    SpriteOwner::vtable.set(ctx, o, eu_data(ctx, SpriteOwner::vt_owner, "the sprite owner's class table"));
    SpriteOwner::records.set(ctx, o, 0);
    SpriteOwner::cells.set(ctx, o, 0);
    SpriteOwner::layout.set(ctx, o, 0);
    SpriteOwner::count.set(ctx, o, 0);
    SpriteOwner::flags.set(ctx, o, 0);
    ret(ctx, o);
}

// The set-up of both releases; the Japanese one gives records without a layout their rectangle
// from frame 0 as well.
namespace {
void sprite_owner_setup(GuestContext* ctx, u32 self, bool rectangles) {
    u32 o = arg<0>(ctx), pictures = arg<1>(ctx), cells = arg<2>(ctx), layout = arg<3>(ctx);
    s32 count = arg<4, s32>(ctx);
    f32 f = arg_f<0>(ctx);
    call(ctx, func_0016DE70, self, o);
    SpriteOwner::frames.set(ctx, o, pictures);
    SpriteOwner::cells.set(ctx, o, cells);
    SpriteOwner::layout.set(ctx, o, layout == 0xFFFFFFFFu ? 0 : layout);
    if (count < 0) {
        count = (s32)sprite_owner_count_layout(ctx, layout);
        if (count == 0) return;
    }
    call(ctx, func_0030F8B0, self, o, (u32)count);
    sprite_owner_owner_float(ctx, o, 116, self, 0.0f);
    sprite_owner_owner_float(ctx, o, 120, self, 0.0f);
    sprite_owner_owner_float(ctx, o, 124, self, f);
    SpriteOwner::opacity.set(ctx, o, 1.0f);
    if (layout != 0) {
        call(ctx, func_0030EC50, self, o, 0u);
        return;
    }
    if (SpriteOwner::records.get(ctx, o) != 0) {
        for (s32 i = 0; i < SpriteOwner::count.get(ctx, o); ++i) {
            poll(ctx);
            SpriteRecord::frame.set(ctx, SpriteOwner::record(ctx, o, (u32)i), SpriteOwner::frames.get(ctx, o));
            if (rectangles) call(ctx, func_0030F550, self, o, 0u, (u32)i, 1u);
        }
    }
    vcall(ctx, o, SpriteOwner::vtable.offset, SpriteOwner::slot_hide, self, 1u, (u32)-1);
}
}  // namespace

GUEST_FUNCTION_EU(0x0030FCB0, 0x230, func_0030FCB0) { sprite_owner_setup(ctx, self, false); }
// Its size is the distance to the Japanese copy of the constructor that follows it (0x314D20), as
// the constructor follows the set-up in the European program too.
GUEST_FUNCTION_JP(0x00314BA0, 0x180, func_0030FCB0) { sprite_owner_setup(ctx, self, true); }

// The records in an array block, each prepared, and a visibility block with every flag clear.
GUEST_FUNCTION_EU(0x0030F8B0, 0x130, func_0030F8B0) {
    u32 o = arg<0>(ctx);
    s32 count = arg<1, s32>(ctx);
    SpriteOwner::count.set(ctx, o, count);
    u32 block = call(ctx, func_00100530, self, (u32)count * SpriteRecord::size + 16);
    u32 array = 0;
    if (block != 0) {
        array = call(ctx, func_00102580, self, block, 0x0030FAA0u, 0x0030F200u, SpriteRecord::size, (u32)count);
    }
    SpriteOwner::records.set(ctx, o, array);
    for (s32 i = 0; array != 0 && i < count; ++i) {
        poll(ctx);
        vcall(ctx, SpriteOwner::record(ctx, o, (u32)i), SpriteRecord::vtable.offset, SpriteRecord::slot_prepare, self);
    }
    u32 vis = call(ctx, func_00100670, self, 12u);
    SpriteOwner::visibility.set(ctx, o, vis);
    if (vis == 0) return;
    st<s32>(ctx, vis + 8, count);
    u32 bytes = call(ctx, func_00100530, self, (u32)count);
    if (bytes == 0) fatal(ctx, "sprite owner: no memory for %u hide flags (func_0030F8B0)", (u32)count);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        st<u8>(ctx, bytes + (u32)i, 0);
    }
    SpriteVisibility::flags.set(ctx, vis, bytes);
    SpriteVisibility::group.set(ctx, vis, 0);
}

// The rebuild: a new layout table (records made anew when its length differs), then every
// record's rectangle, size, scale, position, offsets, mirror bits, depth, order, blending,
// opacity and hide flag from its entry.
GUEST_FUNCTION_EU(0x0030EC50, 0x500, func_0030EC50) {
    u32 o = arg<0>(ctx);
    u32 layout = arg<1>(ctx);
    if (layout != 0) {
        u32 n = sprite_owner_count_layout(ctx, layout);
        if ((s32)n != SpriteOwner::count.get(ctx, o)) {
            call(ctx, func_001022C0, self, SpriteOwner::records.get(ctx, o), 0x0030F200u);
            SpriteOwner::records.set(ctx, o, 0);
            sprite_owner_free_visibility(ctx, o, self);
            call(ctx, func_0030F8B0, self, o, n);
        }
        u32 flags = SpriteOwner::flags.get(ctx, o);
        if ((flags & sprite_owner_flag_layout) != 0) {
            call(ctx, func_00100430, self, SpriteOwner::layout.get(ctx, o));
            SpriteOwner::layout.set(ctx, o, 0);
        }
        SpriteOwner::flags.set(ctx, o, SpriteOwner::flags.get(ctx, o) & ~sprite_owner_flag_layout);
        SpriteOwner::layout.set(ctx, o, layout);
    }
    // Without a layout table (a set-up given -1) there are no entries to apply.
    if (SpriteOwner::layout.get(ctx, o) == 0) {
        if (SpriteOwner::count.get(ctx, o) > 0 && !g_sprite_owner_no_layout_logged) {
            g_sprite_owner_no_layout_logged = true;
            log_line("guest", "sprite owner: rebuilt without a layout table; its %d records keep their properties",
                     SpriteOwner::count.get(ctx, o));
        }
        return;
    }
    if (SpriteOwner::records.get(ctx, o) == 0) return;
    f32 z = 0.0f;
    for (s32 i = 0; i < SpriteOwner::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 e = SpriteOwner::layout.get(ctx, o) + SpriteLayoutEntry::size * (u32)i;
        u32 r = SpriteOwner::record(ctx, o, (u32)i);
        call(ctx, func_0030F550, self, o, (u32)SpriteLayoutEntry::cell.get(ctx, e), (u32)i, 0u);
        u32 cells = SpriteOwner::cells.get(ctx, o);
        if (cells == 0 || SpriteOwner::layout.get(ctx, o) == 0) {
            vcall(ctx, r, SpriteRecord::vtable.offset, SpriteRecord::slot_natural_size, self);
        } else {
            u32 c = cells + SpriteCell::size * (u32)SpriteLayoutEntry::cell.get(ctx, e);
            s32 cw = SpriteCell::width.get(ctx, c);
            sprite_owner_record_float(ctx, r, SpriteRecord::slot_width, self,
                                      cw >= 1 ? cvt_s_w(cw) : cvt_s_w(TextureImage::width.get(ctx, SpriteRecord::frame.get(ctx, r))));
            s32 ch = SpriteCell::height.get(ctx, c);
            sprite_owner_record_float(ctx, r, SpriteRecord::slot_height, self,
                                      ch >= 1 ? cvt_s_w(ch) : cvt_s_w(TextureImage::height.get(ctx, SpriteRecord::frame.get(ctx, r))));
        }
        vcall(ctx, r, SpriteRecord::vtable.offset, SpriteRecord::slot_scale, self, 1.0f, 1.0f);
        sprite_owner_record_float(ctx, r, SpriteRecord::slot_x, self, SpriteOwner::x.get(ctx, o));
        sprite_owner_record_float(ctx, r, SpriteRecord::slot_y, self, SpriteOwner::y.get(ctx, o));
        sprite_owner_record_float(ctx, r, 124, self, cvt_s_w(ld<s32>(ctx, e + 4)));
        sprite_owner_record_float(ctx, r, 128, self, cvt_s_w(ld<s32>(ctx, e + 8)));
        vcall(ctx, r, SpriteRecord::vtable.offset, 212, self, (u32)(ld<u8>(ctx, e + 12) & 3));
        sprite_owner_record_float(ctx, r, SpriteRecord::slot_depth, self, SpriteOwner::depth.get(ctx, o));
        sprite_owner_record_float(ctx, r, 132, self, fneg(z));
        switch (ld<u8>(ctx, e + 13)) {
        case 0: call(ctx, func_0014E900, self, r); break;
        case 1: call(ctx, func_0014E930, self, r); break;
        case 2: call(ctx, func_0014E8D0, self, r); break;
        case 3: call(ctx, func_0014E8A0, self, r); break;
        default: break;
        }
        sprite_owner_record_float(ctx, r, SpriteRecord::slot_opacity, self, SpriteOwner::opacity.get(ctx, o));
        sprite_owner_record_float(ctx, r, 148, self, 1.0f);
        vcall(ctx, r, SpriteRecord::vtable.offset, SpriteRecord::slot_relayout, self);
        u32 hide = ld<u8>(ctx, e + 14) == 1 ? 1 : 0;
        vcall(ctx, o, SpriteOwner::vtable.offset, SpriteOwner::slot_hide, self, hide, (u32)i);
        z = fadd(z, 0.01f);
    }
}

GUEST_FUNCTION_EU(0x0030F4A0, 0xB0, func_0030F4A0) {
    u32 o = arg<0>(ctx);
    u32 layout = arg<1>(ctx);
    if (layout != 0) SpriteOwner::layout.set(ctx, o, layout);
    for (s32 i = 0; i < SpriteOwner::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 e = SpriteOwner::layout.get(ctx, o) + SpriteLayoutEntry::size * (u32)i;
        call(ctx, func_0030F550, self, o, (u32)SpriteLayoutEntry::cell.get(ctx, e), (u32)i, 0u);
    }
}

GUEST_FUNCTION_EU(0x0030FB30, 0xB0, func_0030FB30) {
    u32 o = arg<0>(ctx);
    vcall(ctx, o, SpriteOwner::vtable.offset, 144, self);
    if (SpriteOwner::records.get(ctx, o) != 0) {
        for (s32 i = 0; i < SpriteOwner::count.get(ctx, o); ++i) {
            poll(ctx);
            u32 r = SpriteOwner::record(ctx, o, (u32)i);
            sprite_owner_record_float(ctx, r, SpriteRecord::slot_x, self, SpriteOwner::x.get(ctx, o));
            sprite_owner_record_float(ctx, r, SpriteRecord::slot_y, self, SpriteOwner::y.get(ctx, o));
        }
    }
    vcall(ctx, o, SpriteOwner::vtable.offset, SpriteOwner::slot_after_move, self);
}

GUEST_FUNCTION_EU(0x0030FBE0, 0xD0, func_0030FBE0) {
    u32 o = arg<0>(ctx);
    u32 flags = SpriteOwner::flags.get(ctx, o);
    if ((flags & sprite_owner_flag_pictures) != 0) {
        call(ctx, func_001022C0, self, SpriteOwner::frames.get(ctx, o), 0x0014F8D0u);
        SpriteOwner::frames.set(ctx, o, 0);
    }
    if ((flags & sprite_owner_flag_cells) != 0) {
        call(ctx, func_00100430, self, SpriteOwner::cells.get(ctx, o));
        SpriteOwner::cells.set(ctx, o, 0);
    }
    if ((flags & sprite_owner_flag_layout) != 0) {
        call(ctx, func_00100430, self, SpriteOwner::layout.get(ctx, o));
        SpriteOwner::layout.set(ctx, o, 0);
    }
    SpriteOwner::flags.set(ctx, o, SpriteOwner::flags.get(ctx, o) & ~sprite_owner_flag_layout);
    call(ctx, func_001022C0, self, SpriteOwner::records.get(ctx, o), 0x0030F200u);
    SpriteOwner::records.set(ctx, o, 0);
    sprite_owner_free_visibility(ctx, o, self);
}

}  // namespace guest
