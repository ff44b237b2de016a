// TIM2 images: identification, pictures, mipmap levels and CLUTs, CLUT colour writes (with the
// GS's swizzled entry order), the creation of an empty single-picture image, and the two 4-byte
// holders through which callers keep a file or a picture.
#include "guest/bringup/bringup.h"

namespace guest {

GUEST_DECLARE2(func_00237D90, 0x00237D90, 0x0023AC30);  // identify
GUEST_DECLARE_JP(func_003CD640);  // 1 for a TIM2 file of pre-arranged GS data

namespace {
constexpr u32 tim2_bad_signature_message = 0x004A92E0;
constexpr u32 tim2_bad_version_message = 0x004A9320;
constexpr u32 tim2_signature = 0x324D4954, clt2_signature = 0x32544C43;  // "TIM2", "CLT2"

u32 tim2_pixels(GuestContext* ctx, u32 p) { return p + Tim2Picture::header_size.get(ctx, p); }
void tim2_holder_destroy(GuestContext* ctx, u32 self) {
    u32 holder = arg<0>(ctx), flags = arg<1>(ctx);
    if (holder != 0) {
        st<u32>(ctx, holder, 0);
        ta_free_by_flags(ctx, holder, flags, self);
    }
    ret(ctx, holder);
}
void tim2_holder_set_checked(GuestContext* ctx, u32 self) {
    st<u32>(ctx, arg<0>(ctx), arg<1>(ctx));
    ret(ctx, call(ctx, func_00237D90, self, arg<1>(ctx)));
}
}  // namespace

// The signature check over a release's version rule: whether the version is accepted.
static void tim2_identify(GuestContext* ctx, bool (*accepted)(GuestContext*, u32, u32), u32 self) {
    u32 file = arg<0>(ctx);
    u32 signature = ld<u32>(ctx, file);
    u32 kind = signature == tim2_signature ? 1 : signature == clt2_signature ? 2 : 0;
    if (kind == 0) {
        call(ctx, printf, self, eu_data(ctx, tim2_bad_signature_message, "the TIM2 signature message"), (u32)ld<u8>(ctx, file),
             (u32)ld<u8>(ctx, file + 1), (u32)ld<u8>(ctx, file + 2), (u32)ld<u8>(ctx, file + 3));
        ret(ctx, 0);
        return;
    }
    if (!accepted(ctx, file, self)) {
        call(ctx, printf, self, eu_data(ctx, tim2_bad_version_message, "the TIM2 version message"));
        ret(ctx, 0);
        return;
    }
    ret(ctx, kind);
}

static bool tim2_version_ok(GuestContext* ctx, u32 file) {
    u8 version = ld<u8>(ctx, file + 4), alignment = ld<u8>(ctx, file + 5);
    return version == 3 || (version == 4 && alignment <= 1);
}

GUEST_FUNCTION_EU(0x00237D90, 0xF0, func_00237D90) {
    tim2_identify(ctx, [](GuestContext* c, u32 file, u32) { return tim2_version_ok(c, file); }, self);
}
// The Japanese check also takes a file of pre-arranged GS data. It takes its European twin's size:
// no Japanese neighbour of it is placed.
GUEST_FUNCTION_JP(0x0023AC30, 0xF0, func_00237D90) {
    tim2_identify(ctx, [](GuestContext* c, u32 file, u32 ra) {
        return ld<u8>(c, file + 4) == 3 || call(c, func_003CD640, ra, file) == 1 || tim2_version_ok(c, file);
    }, self);
}

GUEST_FUNCTION_EU(0x00237EA0, 0x20, func_00237EA0) { tim2_holder_set_checked(ctx, self); }
GUEST_FUNCTION_EU(0x00237E80, 0x20, func_00237E80) { tim2_holder_set_checked(ctx, self); }

GUEST_FUNCTION_EU(0x00237CB0, 0xE0, func_00237CB0) {
    u32 file = ld<u32>(ctx, arg<0>(ctx)), n = arg<1>(ctx);
    if (n >= ld<u16>(ctx, file + 6)) {
        ret(ctx, 0);
        return;
    }
    u32 p = file + (ld<u8>(ctx, file + 5) == 0 ? 16 : 128);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        p += Tim2Picture::total_size.get(ctx, p);
    }
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x00237B40, 0x100, func_00237B40) {
    u32 p = ld<u32>(ctx, arg<0>(ctx)), level = arg<1>(ctx);
    if (level >= Tim2Picture::mipmaps.get(ctx, p)) {
        ret(ctx, 0);
        return;
    }
    u32 at = tim2_pixels(ctx, p);
    for (u32 i = 0; i < level; ++i) {
        poll(ctx);
        at += ld<u32>(ctx, p + Tim2Picture::size_of + 16 + 4 * i);
    }
    ret(ctx, at);
}

GUEST_FUNCTION_EU(0x00237B10, 0x30, func_00237B10) {
    u32 p = ld<u32>(ctx, arg<0>(ctx));
    ret(ctx, Tim2Picture::colours.get(ctx, p) == 0 ? 0 : tim2_pixels(ctx, p) + Tim2Picture::image_size.get(ctx, p));
}

// One CLUT colour (R in bits 0-7 up to A in bits 24-31) at entry palette x size + index, in the
// GS's swizzled order for the CLUT types that use it; returns the entry's previous colour.
GUEST_FUNCTION_EU(0x002378A0, 0x270, func_002378A0) {
    u32 p = ld<u32>(ctx, arg<0>(ctx)), palette = arg<1>(ctx), index = arg<2>(ctx), colour = arg<3>(ctx);
    ret(ctx, 0);
    u32 count = Tim2Picture::colours.get(ctx, p);
    if (count == 0) return;
    u8 image_type = Tim2Picture::image_type.get(ctx, p), clut_type = Tim2Picture::clut_type.get(ctx, p);
    u32 size = image_type == 5 ? 256 : image_type == 4 ? 16 : 0;
    if (size == 0) return;
    u32 e = palette * size + index;
    if (e >= count) return;
    u32 order = (u32)clut_type << 8 | image_type;
    if (order == 0x0105 || order == 0x0205 || order == 0x0305 || order == 0x4104 || order == 0x4204 || order == 0x4304) {
        u32 position = e & 31;
        if (position >= 8 && position < 16) e += 8;
        else if (position >= 16 && position < 24) e -= 8;
    }
    u32 clut = tim2_pixels(ctx, p) + Tim2Picture::image_size.get(ctx, p);
    u8 r = (u8)colour, g = (u8)(colour >> 8), b = (u8)(colour >> 16), a = (u8)(colour >> 24);
    switch (clut_type & 0x3F) {
    case 3:
        ret(ctx, ld<u32>(ctx, clut + 4 * e));
        st<u32>(ctx, clut + 4 * e, colour);
        break;
    case 2:
        ret(ctx, ld<u8>(ctx, clut + 3 * e) | ld<u8>(ctx, clut + 3 * e + 1) << 8 | ld<u8>(ctx, clut + 3 * e + 2) << 16);
        st<u8>(ctx, clut + 3 * e, r);
        st<u8>(ctx, clut + 3 * e + 1, g);
        st<u8>(ctx, clut + 3 * e + 2, b);
        break;
    case 1:
        ret(ctx, ld<u16>(ctx, clut + 2 * e));
        st<u16>(ctx, clut + 2 * e, (u16)((r >> 3) | (g >> 3) << 5 | (b >> 3) << 10 | (a >> 7) << 15));
        break;
    default:
        break;
    }
}

// An empty single-picture TIM2 image. The pixel data starts on a 128-byte boundary, so the block
// holds up to 127 bytes of padding beyond the two headers: the image and CLUT always fit.
GUEST_FUNCTION_EU(0x002376C0, 0x1E0, func_002376C0) {
    u32 width = arg<0>(ctx), height = arg<1>(ctx), kind = arg<2>(ctx), clut_kind = arg<3>(ctx);
    u32 type = 4, bytes = 1;
    if (kind == 3) type = 3, bytes = 4;
    else if (kind == 2) type = 2, bytes = 3;
    else if (kind == 1) type = 1, bytes = 2;
    else if (kind == 5) type = 5, bytes = 1;
    u32 image = width * height * bytes;
    if (type == 4) image >>= 1;
    u32 colours = 0, clut_type = 0, clut = 0;
    if (clut_kind != 0) {
        colours = type == 5 ? 256 : 16;
        clut_type = clut_kind == 1 ? 1 : 3;
        clut = colours * (clut_kind == 1 ? 2 : 4);
    }
    u32 file = ta_alloc(ctx, func_00100530, image + clut + 16 + Tim2Picture::size_of + 128, self, "func_002376C0");
    st<u32>(ctx, file, tim2_signature);
    st<u8>(ctx, file + 4, 4);
    st<u8>(ctx, file + 5, 0);
    st<u16>(ctx, file + 6, 1);
    st<u64>(ctx, file + 8, 0);
    u32 p = file + 16;
    Tim2Picture::image_size.set(ctx, p, image);
    Tim2Picture::clut_size.set(ctx, p, clut);
    u32 header = Tim2Picture::size_of;
    if ((file + 64) % 128 != 0) header += 128 - (file + 64) % 128;
    Tim2Picture::header_size.set(ctx, p, (u16)header);
    Tim2Picture::total_size.set(ctx, p, clut + image + header);
    Tim2Picture::colours.set(ctx, p, (u16)colours);
    Tim2Picture::format.set(ctx, p, 0);
    Tim2Picture::mipmaps.set(ctx, p, 1);
    Tim2Picture::clut_type.set(ctx, p, (u8)clut_type);
    Tim2Picture::image_type.set(ctx, p, (u8)type);
    Tim2Picture::width.set(ctx, p, (u16)width);
    Tim2Picture::height.set(ctx, p, (u16)height);
    Tim2Picture::tex0.set(ctx, p, 0);
    Tim2Picture::tex1.set(ctx, p, 0);
    Tim2Picture::gs_flags.set(ctx, p, 0);
    Tim2Picture::texclut.set(ctx, p, 0);
    ret(ctx, file);
}

GUEST_FUNCTION_EU(0x00237CA0, 0x10, func_00237CA0) {
    st<u32>(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}
GUEST_FUNCTION_EU(0x00237F10, 0x10, func_00237F10) {
    st<u32>(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}
GUEST_FUNCTION_EU(0x00237C40, 0x10, func_00237C40) { st<u32>(ctx, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00237C50, 0x50, func_00237C50) { tim2_holder_destroy(ctx, self); }
GUEST_FUNCTION_EU(0x00237EC0, 0x50, func_00237EC0) { tim2_holder_destroy(ctx, self); }

}  // namespace guest
