// The animated icon: a 24 x 24 textured element that shows the next of four cells of a built-in
// table each time its clock lands on a multiple of 8.
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE2(func_0014DAD0, 0x0014DAD0, 0x0014DCE0);  // element draw request
GUEST_DECLARE2(func_0014DB30, 0x0014DB30, 0x0014DD40);  // attach to the current scene
GUEST_DECLARE2(func_0014DDB0, 0x0014DDB0, 0x0014DFC0);  // element draw update
GUEST_DECLARE2(func_0014E1C0, 0x0014E1C0, 0x0014E3D0);  // element reset
GUEST_DECLARE2(func_0014E7D0, 0x0014E7D0, 0x0014E9E0);
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // TextureImage from a picture file
GUEST_DECLARE_EU(func_001A1720);  // the icon class's destructor
GUEST_DECLARE_EU(func_0022AC70);  // a data block by id
GUEST_DECLARE_EU(func_003119D0);

namespace {

constexpr u32 icon_cells = 0x00412280;
constexpr u32 icon_texture = 356, icon_root = 424;

// The texture rectangle from cell n, inset half a texel.
void icon_cell(GuestContext* ctx, u32 icon, u32 offset) {
    u32 cell = icon_cells + offset;
    s32 x = ld<s32>(ctx, cell), y = ld<s32>(ctx, cell + 4), w = ld<s32>(ctx, cell + 8), h = ld<s32>(ctx, cell + 12);
    st_f(ctx, icon + 172, fadd(cvt_s_w(x), 0.5f));
    st_f(ctx, icon + 176, fadd(cvt_s_w(y), 0.5f));
    st_f(ctx, icon + 180, fsub(cvt_s_w(x + w), 0.5f));
    st_f(ctx, icon + 184, fsub(cvt_s_w(y + h), 0.5f));
}

// this = a0 + the RootObject's adjustment - its place.
void icon_adjust(GuestContext* ctx) {
    u32 base = arg<0>(ctx);
    set_reg(ctx, A0, base + ld<u32>(ctx, base + 20) - icon_root);
}

}  // namespace

GUEST_FUNCTION_EU(0x00311A10, 0x100, func_00311A10) {
    u32 icon = arg<0>(ctx), picture = arg<1>(ctx);
    u32 data = call(ctx, func_0022AC70, self, ld<u32>(ctx, call(ctx, func_00139590, self)), 4u);
    call(ctx, func_0014F0A0, self, icon + icon_texture, data, picture, (u32)-1, 0u);
    call(ctx, func_0014E1C0, self, icon);
    st<u32>(ctx, icon + 160, icon + icon_texture);
    st_f(ctx, icon + 164, 24.0f);
    st_f(ctx, icon + 168, 24.0f);
    icon_cell(ctx, icon, 0);
    call(ctx, func_0014DDB0, self, icon);
}

GUEST_FUNCTION_EU(0x003118E0, 0xF0, func_003118E0) {
    u32 icon = arg<0>(ctx);
    f32 clock = fadd(ld_f(ctx, icon + 420), arg_f<0>(ctx));
    st_f(ctx, icon + 420, clock);
    s32 n = cvt_w_s(clock);
    if ((n & 7) != 0) return;
    icon_cell(ctx, icon, ((u32)n * 2) & 0x30);
    call(ctx, func_0014DDB0, self, icon);
}

GUEST_FUNCTION_EU(0x003119D0, 0x40, func_003119D0) {
    u32 icon = arg<0>(ctx);
    call(ctx, func_0014E7D0, self, icon);
    vcall(ctx, icon + icon_texture, TextureImage::vtable.offset, 12, self);
}

GUEST_FUNCTION_EU(0x00311FF0, 0x10, func_00311FF0) {
    icon_adjust(ctx);
    jump(ctx, func_0014DAD0);
}
GUEST_FUNCTION_EU(0x00312000, 0x10, func_00312000) {
    icon_adjust(ctx);
    jump(ctx, func_0014DB30);
}
GUEST_FUNCTION_EU(0x00312010, 0x10, func_00312010) {
    icon_adjust(ctx);
    jump(ctx, func_003119D0);
}
GUEST_FUNCTION_EU(0x00312020, 0x10, func_00312020) {
    icon_adjust(ctx);
    jump(ctx, func_001A1720);
}
GUEST_FUNCTION_EU(0x00312030, 0x10, func_00312030) {
    set_reg(ctx, A0, arg<0>(ctx) - 208);
    jump(ctx, func_001A1720);
}

}  // namespace guest
