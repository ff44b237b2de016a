// IconSprite: a 2D element that shows an animated 24 x 24 cell of the icon sheet; the sprites set
// up without a texture record of their own share one.
#include "guest/root_object/root_object.h"

namespace guest {

// Runs a 2D element through a looping four-cell animation, from construction to teardown. The
// constructor builds the element base, a texture image inside the object at +356 and, on request,
// a root at +448. Set-up then chooses the texture record, and each update advances the time at
// +424 and rewrites the cell rectangle. Sprites given no record share one through two guest
// globals, a pointer and a user count, so set-up must run once before the destructor, which gives
// the count back. The small entries at the end turn calls made on the root or an inner part into
// calls on the whole object.
GUEST_DECLARE2(func_0014E1C0, 0x0014E1C0, 0x0014E3D0);  // element reset
GUEST_DECLARE2(func_0014E7D0, 0x0014E7D0, 0x0014E9E0);  // element word +144 cleared
GUEST_DECLARE2(func_0014F8D0, 0x0014F8D0, 0x00150410);  // TextureImage destructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // texture record packets
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // texture record constructor
GUEST_DECLARE_EU(func_001452C0);
GUEST_DECLARE_EU(func_00145310);
GUEST_DECLARE_EU(func_00145330);
GUEST_DECLARE_EU(func_00145680);

namespace {
constexpr u32 icon_sheet_texture = 0x005000B4;
constexpr u32 icon_sheet_users = 0x005000B8;
constexpr u32 icon_cell_uv_table = 0x0041A700;

void icon_vtables(GuestContext* ctx, u32 o) {
    st<u32>(ctx, o + 8, 0x004C8C70);
    u32 root = ld<u32>(ctx, o + 12);
    RootObject::vtable.set(ctx, root, 0x004C8D00);
    st<u32>(ctx, o + 216, 0x004C8CA0);
    st<u32>(ctx, o + 220, 0x004C8CB4);
    st<u32>(ctx, o + 416, 0x004C8CE4);
    // Distance that icon_root_entry adds back to find the sprite: 0 for the sprite's own root at
    // +448, -152 for a root at o + 600.
    RootObject::adjust.set(ctx, root, (s32)(o + 448 - root));
}

// The cell of the animation time, a 24 x 24 rectangle of the sheet.
void icon_cell(GuestContext* ctx, u32 o) {
    // The time stays in 0 to 1, so the index is 0 to 3: 0.6 gives 2.4, cut to 2, the pair at table
    // + 16.
    u32 index = (u32)cvt_w_s(fmul(ld_f(ctx, o + 424), 4.0f)) & 0xFFFF;
    f32 u = ld_f(ctx, icon_cell_uv_table + 8 * index), v = ld_f(ctx, icon_cell_uv_table + 4 + 8 * index);
    st_f(ctx, o + 172, u);
    st_f(ctx, o + 176, v);
    st_f(ctx, o + 180, fadd(ld_f(ctx, o + 172), 24.0f));
    st_f(ctx, o + 184, fadd(ld_f(ctx, o + 176), 24.0f));
    st_f(ctx, o + 164, 24.0f);
    st_f(ctx, o + 168, 24.0f);
}
}  // namespace

GUEST_FUNCTION_EU(0x001457B0, 0xD0, func_001457B0) {
    u32 o = arg<0>(ctx);
    // With a zero flag no root is built here, so +12 must already point to one: icon_vtables
    // writes through it.
    if (arg<1>(ctx) != 0) {
        st<u32>(ctx, o + 12, o + 448);
        call(ctx, func_00141AA0, self, o + 448);
    }
    call(ctx, func_0014E400, self, o, 0u);
    call(ctx, func_0014F940, self, o + 356);
    icon_vtables(ctx, o);
    st<u32>(ctx, o + 420, 0);
    st_vec(ctx, o + 432, {{0, 0, 0, 1.0f}});
    ret(ctx, o);
}

// Set-up: without a record of its own the sprite uses the shared one; a shared record the heap
// had no room for gets no packets, and the sprite has none.
GUEST_FUNCTION_EU(0x001454D0, 0x1B0, func_001454D0) {
    u32 o = arg<0>(ctx), picture = arg<1>(ctx), pos = arg<2>(ctx), record = arg<3>(ctx);
    st_vec(ctx, o + 432, ld_vec(ctx, pos));
    if (record == 0) {
        if (ld<s32>(ctx, icon_sheet_users) == 0) {
            u32 r = call(ctx, func_00100670, self, 32u);
            if (r != 0) r = call(ctx, func_0014FE60, self, r);
            st<u32>(ctx, icon_sheet_texture, r);
            if (r != 0) {
                call(ctx, func_0014FCE0, self, r, 128u, 256u, 0u, 1u);
            } else {
                log_line("text", "icon sprite %08X: no memory for the shared texture record", o);
            }
        }
        // Counted even when the allocation failed, which keeps the destructor's decrement
        // balanced; later sprites do not try again until the count is back to zero.
        st<s32>(ctx, icon_sheet_users, ld<s32>(ctx, icon_sheet_users) + 1);
    } else {
        st<u32>(ctx, o + 420, record);
    }
    u32 use = ld<u32>(ctx, o + 420) != 0 ? ld<u32>(ctx, o + 420) : ld<u32>(ctx, icon_sheet_texture);
    call(ctx, func_0014F0A0, self, o + 356, picture, use, picture, 0u);
    st_f(ctx, o + 424, 0.0f);
    call(ctx, func_0014E1C0, self, o);
    st<u32>(ctx, o + 160, o + 356);
    RootObject::hidden.set(ctx, ld<u32>(ctx, o + 12), 1);
    call(ctx, func_0014E770, self, o, o + 432);
    icon_cell(ctx, o);
    vcall(ctx, o, 8, 36, self);
}

GUEST_FUNCTION_EU(0x00145680, 0x130, func_00145680) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    icon_vtables(ctx, o);
    // A zero at +420 marks a user of the shared record; a sprite with its own record leaves the
    // count alone.
    if (ld<u32>(ctx, o + 420) == 0) {
        s32 users = ld<s32>(ctx, icon_sheet_users) - 1;
        st<s32>(ctx, icon_sheet_users, users);
        if (users == 0) {
            u32 r = ld<u32>(ctx, icon_sheet_texture);
            if (r != 0) vcall(ctx, r, 28, 8, self, 1u);
            st<u32>(ctx, icon_sheet_texture, 0);
        }
    } else {
        st<u32>(ctx, o + 420, 0);
    }
    call(ctx, func_0014F8D0, self, o + 356, 0u);
    call(ctx, func_0014E280, self, o, 0u);
    // The same flag that made the constructor build the root at +448 has it torn down here, after
    // the element.
    if (flag != 0) {
        RootObject::vtable.set(ctx, o + 448, RootObject::vt_root);
        vcall(ctx, o + 448, 16, 12, self);
    }
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00145350, 0x130, func_00145350) {
    u32 o = arg<0>(ctx);
    // The factor is about 1/30, so steps of 1.0 run the cycle in about 30 calls, 7 or 8 to a cell.
    f32 t = fmadd(fadd(ld_f(ctx, o + 424), 0.0f), u2f(0x3D088889u), arg_f<0>(ctx));
    st_f(ctx, o + 424, t);
    if (!(t < 1.0f)) st_f(ctx, o + 424, 0.0f);
    call(ctx, func_0014E770, self, o, o + 432);
    icon_cell(ctx, o);
    vcall(ctx, o, 8, 36, self);
}

GUEST_FUNCTION_EU(0x00145480, 0x50, func_00145480) {
    u32 o = arg<0>(ctx);
    u32 root = ld<u32>(ctx, o + 12);
    if (arg<1>(ctx) == 0) {
        if (RootObject::hidden.get(ctx, root) == 0) RootObject::hidden.set(ctx, root, 1);
    } else if (RootObject::hidden.get(ctx, root) != 0) {
        // Only a change from hidden to shown restarts the animation; showing a visible sprite
        // again leaves its time running.
        st<u32>(ctx, o + 424, 0);
        RootObject::hidden.set(ctx, root, 0);
    }
}

GUEST_FUNCTION_EU(0x001452C0, 0x50, func_001452C0) {
    // True for idle or retired; the query itself may first move a drawn root to retired.
    u32 s = call(ctx, func_001419B0, self, ld<u32>(ctx, arg<0>(ctx) + 12));
    ret(ctx, s == 3 || s == 0 ? 1 : 0);
}
GUEST_FUNCTION_EU(0x00145290, 0x30, func_00145290) {
    ret(ctx, call(ctx, func_001419B0, self, ld<u32>(ctx, arg<0>(ctx) + 12)) == 1 ? 1 : 0);
}
GUEST_FUNCTION_EU(0x00145310, 0x20, func_00145310) { jump(ctx, func_0014DAD0); }
GUEST_FUNCTION_EU(0x00145330, 0x20, func_00145330) { jump(ctx, func_0014E7D0); }
GUEST_FUNCTION_EU(0x00145270, 0x20, func_00145270) { jump(ctx, func_0014DB90); }

namespace {
// The root's adjust word leads back to the sprite wherever the root lies; the other arguments pass
// through untouched.
void icon_root_entry(GuestContext* ctx, GuestFunction fn) {
    u32 a = arg<0>(ctx);
    set_reg(ctx, A0, a + (u32)ld<s32>(ctx, a + 20) - 448);
    jump(ctx, fn);
}
void icon_fixed_entry(GuestContext* ctx, u32 less, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) - less);
    jump(ctx, fn);
}
}  // namespace

GUEST_FUNCTION_EU(0x001474C0, 0x10, func_001474C0) { icon_root_entry(ctx, func_001452C0); }
GUEST_FUNCTION_EU(0x001474D0, 0x10, func_001474D0) { icon_root_entry(ctx, func_00145310); }
GUEST_FUNCTION_EU(0x001474E0, 0x10, func_001474E0) { icon_root_entry(ctx, func_0014DB30); }
GUEST_FUNCTION_EU(0x001474F0, 0x10, func_001474F0) { icon_root_entry(ctx, func_00145330); }
GUEST_FUNCTION_EU(0x00147500, 0x10, func_00147500) { icon_root_entry(ctx, func_00145680); }
// Parts at fixed offsets need no adjust word: +208 and the texture image at +356 both reach the
// one destructor.
GUEST_FUNCTION_EU(0x00147510, 0x10, func_00147510) { icon_fixed_entry(ctx, 208, func_00145680); }
GUEST_FUNCTION_EU(0x00147520, 0x10, func_00147520) { icon_fixed_entry(ctx, 356, func_00145680); }

}  // namespace guest
