// Compositions of one sprite owner's records: a decimal counter, one record per digit, and a
// four-fold mirrored panel built from one quarter picture.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // rectangle set-up

namespace {

bool g_digit_panel_negative_logged = false;

void digit_panel_hide(GuestContext* ctx, u32 owner, u32 self, u32 flag, u32 index) {
    vcall(ctx, owner, SpriteOwner::vtable.offset, SpriteOwner::slot_hide, self, flag, index);
}

}  // namespace

// Shows value in records first onward, the ones digit first; returns the digits shown.
GUEST_FUNCTION2(0x0030E580, 0x120, 0x00313470, 0x120, func_0030E580) {
    u32 owner = arg<0>(ctx);
    s32 first = arg<1, s32>(ctx), slots = arg<2, s32>(ctx), value = arg<3, s32>(ctx);
    // A negative value would take cells below the digit 0: it shows as 0.
    if (value < 0) {
        if (!g_digit_panel_negative_logged) {
            g_digit_panel_negative_logged = true;
            log_line("guest", "digit display: the value %d is negative; shown as 0", value);
        }
        value = 0;
    }
    s32 k = 0;
    if (slots > 0) {
        do {
            poll(ctx);
            s32 i = first + k;
            digit_panel_hide(ctx, owner, self, 0, (u32)i);
            s32 d = rem32(value, 10), q = div32(value, 10);
            s32 zero = SpriteLayoutEntry::cell.get(ctx, SpriteOwner::layout.get(ctx, owner) + SpriteLayoutEntry::size * (u32)i);
            call(ctx, func_0030F550, self, owner, (u32)(zero + d), (u32)i, 0u);
            value = q;
            ++k;
        } while (value != 0 && k != slots);
    }
    s32 n = k;
    for (; k < slots; ++k) {
        poll(ctx);
        digit_panel_hide(ctx, owner, self, 1, (u32)(first + k));
    }
    ret(ctx, (u32)n);
}

// Four records show one cell as the quarters of a picture that meet at their common position.
GUEST_FUNCTION_EU(0x0030E420, 0x140, func_0030E420) {
    u32 owner = arg<0>(ctx);
    s32 first = arg<1, s32>(ctx);
    u32 cell = arg<2>(ctx), mirror = arg<3>(ctx);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        u32 index = (u32)first + i;
        call(ctx, func_0030F550, self, owner, cell, index, 1u);
        u32 r = SpriteOwner::record(ctx, owner, index);
        vcall(ctx, r, SpriteRecord::vtable.offset, 212, self, i ^ mirror);
        f32 dx = 0.0f, dy = 0.0f;
        if ((i & 1) == 0) {
            vcall(ctx, r, SpriteRecord::vtable.offset, 100, self);
            dx = fneg(ret_f_of(ctx));
        }
        vcall(ctx, r, SpriteRecord::vtable.offset, 124, self, dx);
        if ((i & 2) == 0) {
            vcall(ctx, r, SpriteRecord::vtable.offset, 104, self);
            dy = fneg(ret_f_of(ctx));
        }
        vcall(ctx, r, SpriteRecord::vtable.offset, 128, self, dy);
    }
}

}  // namespace guest
