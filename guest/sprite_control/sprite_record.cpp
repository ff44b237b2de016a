// Sprite records: the cut of a picture a record shows (its frame, texture coordinates and size),
// its setters and mirror bits, the release of its storage and its destructor.
#include "guest/root_object/root_object.h"
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00100430);     // release an array block
GUEST_DECLARE(func_001004B0);     // release a heap block
GUEST_DECLARE2(func_0014C350, 0x0014C350, 0x0014C560);  // the textured element's release
GUEST_DECLARE2(func_0014C530, 0x0014C530, 0x0014C740);  // the textured element's destructor
GUEST_DECLARE_EU(func_0030F2D0);  // the record's release, below

namespace {

f32 sprite_record_u16f(GuestContext* ctx, u32 frame, u32 offset) { return cvt_s_w((s32)ld<u16>(ctx, frame + offset)); }

void sprite_record_float(GuestContext* ctx, u32 record, u32 slot, u32 self, f32 v) {
    vcall(ctx, record, SpriteRecord::vtable.offset, slot, self, v);
}

}  // namespace

// The rectangle set-up: the frame and cut record `index` shows, inset a quarter texel at the
// left and top and half a texel at the right and bottom; on request the size as well.
GUEST_FUNCTION2(0x0030F550, 0x360, 0x00314440, 0x360, func_0030F550) {
    u32 owner = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    u32 index = arg<2>(ctx), resize = arg<3>(ctx);
    u32 record = SpriteOwner::record(ctx, owner, index);
    u32 cells = SpriteOwner::cells.get(ctx, owner);
    u32 frame;
    f32 l = 0.25f, t = 0.25f, r, b, width, height;
    if (cells == 0) {
        frame = SpriteOwner::frames.get(ctx, owner) + TextureImage::size * (u32)n;
        width = sprite_record_u16f(ctx, frame, TextureImage::width.offset);
        height = sprite_record_u16f(ctx, frame, TextureImage::height.offset);
        r = fsub(width, 0.5f);
        b = fsub(height, 0.5f);
    } else {
        u32 cell = cells + SpriteCell::size * (u32)n;
        frame = SpriteOwner::frames.get(ctx, owner) + TextureImage::size * (u32)SpriteCell::frame.get(ctx, cell);
        s32 cw = SpriteCell::width.get(ctx, cell), ch = SpriteCell::height.get(ctx, cell);
        if (cw >= 1) {
            s32 cx = SpriteCell::x.get(ctx, cell);
            l = fadd(cvt_s_w(cx), 0.25f);
            r = fsub(cvt_s_w(cx + cw), 0.5f);
            width = cvt_s_w(cw);
        } else {
            width = sprite_record_u16f(ctx, frame, TextureImage::width.offset);
            r = fsub(width, 0.5f);
        }
        if (ch >= 1) {
            s32 cy = SpriteCell::y.get(ctx, cell);
            t = fadd(cvt_s_w(cy), 0.25f);
            b = fsub(cvt_s_w(cy + ch), 0.5f);
            height = cvt_s_w(ch);
        } else {
            height = sprite_record_u16f(ctx, frame, TextureImage::height.offset);
            b = fsub(height, 0.5f);
        }
    }
    SpriteRecord::frame.set(ctx, record, frame);
    u32 uv = SpriteRecord::uv.get(ctx, record);
    const f32 values[8] = {l, t, l, b, r, t, r, b};
    for (u32 i = 0; i < 8; ++i) {  // no poll: eight floats
        st_f(ctx, uv + 4 * i, values[i]);
    }
    if (resize != 0) {
        sprite_record_float(ctx, record, SpriteRecord::slot_width, self, width);
        sprite_record_float(ctx, record, SpriteRecord::slot_height, self, height);
    }
}

// The size update: from the cell of the record's layout entry, the frame it shows where the cell
// gives no size; the record's own natural size when the owner has no cell or layout table.
GUEST_FUNCTION2(0x0030F310, 0x190, 0x00314200, 0x190, func_0030F310) {
    u32 owner = arg<0>(ctx);
    u32 index = arg<1>(ctx);
    u32 record = SpriteOwner::record(ctx, owner, index);
    u32 cells = SpriteOwner::cells.get(ctx, owner), layout = SpriteOwner::layout.get(ctx, owner);
    if (cells == 0 || layout == 0) {
        vcall(ctx, record, SpriteRecord::vtable.offset, SpriteRecord::slot_natural_size, self);
        return;
    }
    u32 cell = cells + SpriteCell::size * (u32)SpriteLayoutEntry::cell.get(ctx, layout + SpriteLayoutEntry::size * index);
    s32 cw = SpriteCell::width.get(ctx, cell);
    f32 w = cw >= 1 ? cvt_s_w(cw) : sprite_record_u16f(ctx, SpriteRecord::frame.get(ctx, record), TextureImage::width.offset);
    sprite_record_float(ctx, record, SpriteRecord::slot_width, self, w);
    s32 ch = SpriteCell::height.get(ctx, cell);
    f32 h = ch >= 1 ? cvt_s_w(ch) : sprite_record_u16f(ctx, SpriteRecord::frame.get(ctx, record), TextureImage::height.offset);
    sprite_record_float(ctx, record, SpriteRecord::slot_height, self, h);
}

// The size of the picture shown.
GUEST_FUNCTION_EU(0x0030F150, 0xB0, func_0030F150) {
    u32 record = arg<0>(ctx);
    f32 w = sprite_record_u16f(ctx, SpriteRecord::frame.get(ctx, record), TextureImage::width.offset);
    sprite_record_float(ctx, record, SpriteRecord::slot_width, self, w);
    f32 h = sprite_record_u16f(ctx, SpriteRecord::frame.get(ctx, record), TextureImage::height.offset);
    sprite_record_float(ctx, record, SpriteRecord::slot_height, self, h);
}

GUEST_FUNCTION_EU(0x0030F200, 0xD0, func_0030F200) {
    u32 record = arg<0>(ctx);
    u32 flags = arg<1>(ctx);
    if (record == 0) return ret(ctx, 0);
    SpriteRecord::vtable.set(ctx, record, SpriteRecord::vt_record);
    u32 part = SpriteRecord::root.get(ctx, record);
    st<u32>(ctx, part + 16, SpriteRecord::vt_root);
    st<u32>(ctx, part + 20, record + SpriteRecord::own_root - part);
    vcall(ctx, record, SpriteRecord::vtable.offset, SpriteRecord::slot_detach, self);
    // The records go with their owner's array delete, and no level of the destruction gives back
    // the storage the record's set-up made (its packet, vertex arrays and block): release it here,
    // once the record has left its layer. The release clears what it frees, so a record released
    // before it goes loses nothing twice.
    call(ctx, func_0030F2D0, self, record);
    call(ctx, func_0014C530, self, record, 0u);
    if (flags != 0) {
        u32 own = record + SpriteRecord::own_root;
        st<u32>(ctx, own + 16, RootObject::vt_root);
        vcall(ctx, own, 16, SpriteRecord::root_slot_release, self);
    }
    if ((s16)flags > 0) call(ctx, func_001004B0, self, record);
    ret(ctx, record);
}

GUEST_FUNCTION_EU(0x0030F2D0, 0x40, func_0030F2D0) {
    u32 record = arg<0>(ctx);
    call(ctx, func_0014C350, self, record);
    u32 storage = SpriteRecord::storage.get(ctx, record);
    if (storage != 0) call(ctx, func_00100430, self, storage - 16);
    SpriteRecord::storage.set(ctx, record, 0);
}

// The mirror bits: every set bit of the argument goes in, after bits 0 and 1 are cleared.
GUEST_FUNCTION_EU(0x0030E560, 0x20, func_0030E560) {
    u32 record = arg<0>(ctx);
    u32 cleared = SpriteRecord::mirror.get(ctx, record) & ~3u;
    SpriteRecord::mirror.set(ctx, record, cleared);
    SpriteRecord::mirror.set(ctx, record, cleared | arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x0030EB10, 0x10, func_0030EB10) { SpriteRecord::x.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0030EB00, 0x10, func_0030EB00) { SpriteRecord::y.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0030EAF0, 0x10, func_0030EAF0) { SpriteRecord::depth.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0030DF20, 0x10, func_0030DF20) { SpriteRecord::float216.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0030DF10, 0x10, func_0030DF10) { SpriteRecord::float220.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0030DF00, 0x10, func_0030DF00) { SpriteRecord::float224.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x0030DFC0, 0x10, func_0030DFC0) { SpriteRecord::float228.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }

}  // namespace guest
