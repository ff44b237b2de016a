// Frame to Z-buffer conversion: the source and destination records of a frame for the MPEG layer's
// picture converter, with the Z table made current first; and the small picture functions of the
// frame-conversion library (plane origins and cuts, vertical flip, composition-mode classes, the
// build-information text).
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Turns a decoded frame's planes into source and destination records for a Z-buffer converter, and
// adjusts frame descriptors in place. The entries for depths 16, 24 and 32 store the depth in the
// handle's Z information record; func_0029BA88 then checks that record and goes by the
// descriptor's type to the one-plane or the three-plane routine. That routine builds both records
// on the guest stack, runs func_0029A0F0 and only then reads the handle's table0 for the
// converter. The plane functions work on the caller's descriptor alone, and the last pair composes
// a text in the caller's buffer.
GUEST_DECLARE_EU(func_0029BA88);
GUEST_DECLARE_EU(func_0029BBB8);
GUEST_DECLARE_EU(func_0029BD48);
GUEST_DECLARE_EU(func_0029BE58);
GUEST_DECLARE_EU(func_0029AD38);
GUEST_DECLARE_EU(func_0029ADC0);
GUEST_DECLARE_EU(func_0029ACE8);
GUEST_DECLARE_EU(func_0029BFE8);
GUEST_DECLARE2(func_00269F20, 0x00269F20, 0x0026CE70);
GUEST_DECLARE2(func_00269F28, 0x00269F28, 0x0026CE78);
GUEST_DECLARE2(func_00269F38, 0x00269F38, 0x0026CE88);

inline constexpr u32 fx_msg_no_range = 0x004B1EE8, fx_msg_bad_type = 0x004B1F18, fx_msg_bad_depth = 0x004B1F50;
inline constexpr u32 fx_msg_bad_compo = 0x004B1970;

// ---- Z-buffer conversion ---------------------------------------------------------------------------------
KV_INLINE void fx_convert_entry(GuestContext* ctx, u32 self, s32 bits) {
    u32 h = arg<0>(ctx), desc = arg<1>(ctx), out = arg<2>(ctx);
    // The depth is stored before the conversion starts, so func_0029BA88 checks the Z information
    // record with the new depth already in it.
    call(ctx, func_0029BEB8, self, h, bits);
    call(ctx, func_0029BA88, self, h, desc, bits, out);
}
GUEST_FUNCTION_EU(0x0029B998, 0x50, func_0029B998) { fx_convert_entry(ctx, self, 16); }
GUEST_FUNCTION_EU(0x0029B9E8, 0x50, func_0029B9E8) { fx_convert_entry(ctx, self, 24); }
GUEST_FUNCTION_EU(0x0029BA38, 0x50, func_0029BA38) { fx_convert_entry(ctx, self, 32); }

GUEST_FUNCTION_EU(0x0029BA88, 0x130, func_0029BA88) {
    u32 h = arg<0>(ctx), desc = arg<1>(ctx), bits = arg<2>(ctx), out = arg<3>(ctx);
    // Handle set-up leaves the mode 0, which counts as not chosen. The first conversion replaces
    // it with the default from func_0029A570, 17, and the handle keeps that value afterwards.
    if (FxHandle::mode.get(ctx, h) == 0) FxHandle::mode.set(ctx, h, (s32)call(ctx, func_0029A570, self));
    // A zero answer ends the conversion here: the error is reported and neither record is built.
    if (call(ctx, func_0029B948, self, FxHandle::zinfo.get(ctx, h)) == 0) return fx_error(ctx, self, fx_msg_no_range);
    s32 type = FxCnvFrmDesc::type.get(ctx, desc);
    // Type 2 is a frame in one plane and type 3 a frame in three; a descriptor of another type is
    // reported and nothing is converted.
    if (type == 2) return (void)call(ctx, func_0029BD48, self, h, desc, bits, out);
    if (type == 3) return (void)call(ctx, func_0029BBB8, self, h, desc, bits, out);
    fx_error(ctx, self, fx_msg_bad_type);
}

// The destination record: format, output, pitch and lines (the handle's, or the frame's).
KV_INLINE void fx_convert_destination(GuestContext* ctx, u32 self, u32 dst, u32 h, u32 bits, u32 out, s32 p, s32 l) {
    st<u32>(ctx, dst + 0, call(ctx, func_0029BE58, self, bits));
    st<u32>(ctx, dst + 4, out);
    s32 pitch = FxHandle::pitch.get(ctx, h), lines = FxHandle::height.get(ctx, h);
    // Pitch and lines fall back separately, each when the handle's value is 0. A 640 by 448 frame
    // with neither set gives 640 and 224; with a handle pitch of 1024 it gives 1024 and 224. The
    // last two words hold the frame's own 640 and 224 in either case.
    st<s32>(ctx, dst + 8, pitch != 0 ? pitch : p);
    st<s32>(ctx, dst + 12, lines != 0 ? lines : l / 2);
    st<s32>(ctx, dst + 16, p);
    st<s32>(ctx, dst + 20, l / 2);
}

// A three-plane frame.
GUEST_FUNCTION_EU(0x0029BBB8, 0x190, func_0029BBB8) {
    u32 h = arg<0>(ctx), desc = arg<1>(ctx), bits = arg<2>(ctx), out = arg<3>(ctx);
    namespace D = FxCnvFrmDesc;
    s32 p = FxPlane::width.get(ctx, desc + D::plane0), l = FxPlane::height.get(ctx, desc + D::plane0);
    s32 half = (s32)((u32)l * (u32)p) / 2;
    Frame f(ctx, 0x50);
    // The source record takes 28 bytes from 0x10 and the destination 24 from 0x30, so the source
    // can grow by one word before the two overlap.
    u32 src = f.at(0x10), dst = f.at(0x30);
    st<u32>(ctx, src + 0, FxPlane::address.get(ctx, desc + D::plane0) + (u32)half);
    st<u32>(ctx, src + 4, FxPlane::address.get(ctx, desc + D::plane1) + (u32)(half / 2));
    st<u32>(ctx, src + 8, FxPlane::address.get(ctx, desc + D::plane2) + (u32)(half / 2));
    st<s32>(ctx, src + 12, p);
    st<s32>(ctx, src + 16, FxPlane::width.get(ctx, desc + D::plane1));
    st<s32>(ctx, src + 20, FxPlane::width.get(ctx, desc + D::plane2));
    st<s32>(ctx, src + 24, 0);
    fx_convert_destination(ctx, self, dst, h, bits, out, p, l);
    if (bits == 16) {
        // func_0029A0F0 has to come before the converter call, whose arguments include table0 as
        // it stands at that moment. The depth picks both the number passed here, 11 for 16 bits
        // and 13 for 32, and the converter.
        call(ctx, func_0029A0F0, self, h, desc, 11u);
        call(ctx, func_00269F20, self, src, dst, FxHandle::table0.get(ctx, h));
    } else if (bits == 32) {
        call(ctx, func_0029A0F0, self, h, desc, 13u);
        call(ctx, func_00269F28, self, src, dst, FxHandle::table0.get(ctx, h));
    }
}

// A one-plane frame (32-bit Z only).
GUEST_FUNCTION_EU(0x0029BD48, 0x110, func_0029BD48) {
    u32 h = arg<0>(ctx), desc = arg<1>(ctx), bits = arg<2>(ctx), out = arg<3>(ctx);
    namespace D = FxCnvFrmDesc;
    s32 p = FxPlane::width.get(ctx, desc + D::plane0), l = FxPlane::height.get(ctx, desc + D::plane0);
    Frame f(ctx, 0x50);
    u32 src = f.at(0x10), dst = f.at(0x30);
    // Unlike the three-plane source, this one starts at the plane's own address and carries the
    // full height; the destination still gets half the height as its default lines.
    st<u32>(ctx, src + 0, FxPlane::address.get(ctx, desc + D::plane0));
    st<s32>(ctx, src + 4, p);
    st<s32>(ctx, src + 8, l);
    st<s32>(ctx, src + 12, 64);
    fx_convert_destination(ctx, self, dst, h, bits, out, p, l);
    if (bits == 32) {
        call(ctx, func_0029A0F0, self, h, desc, 13u);
        call(ctx, func_00269F38, self, src, dst, FxHandle::table0.get(ctx, h));
    }
}

GUEST_FUNCTION_EU(0x0029BE58, 0x60, func_0029BE58) {
    // The format code for the first word of the destination record. An unknown depth is reported
    // and gives 0, and the caller stores that 0 like any other code.
    switch (arg<0>(ctx)) {
    case 16: return ret(ctx, 1);
    case 24: return ret(ctx, 2);
    case 32: return ret(ctx, 3);
    default: fx_error(ctx, self, fx_msg_bad_depth); return ret(ctx, 0);
    }
}

GUEST_FUNCTION_EU(0x0029A570, 0x8, func_0029A570) { ret(ctx, 17); }

// ---- Plane origins and cuts --------------------------------------------------------------------------------
KV_INLINE s32 fx_convert_even(s32 v) { return v / 2 * 2; }

GUEST_FUNCTION_EU(0x00299F58, 0x20, func_00299F58) {
    u32 desc = arg<0>(ctx);
    // The size is stored as given; only the origin passed on to func_0029AD38 is rounded to even
    // numbers.
    FxCnvFrmDesc::height.set(ctx, desc, arg<4, s32>(ctx));
    FxCnvFrmDesc::width.set(ctx, desc, arg<3, s32>(ctx));
    call(ctx, func_0029AD38, self, desc, arg<1>(ctx), arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x0029AD38, 0x88, func_0029AD38) {
    u32 desc = arg<0>(ctx);
    // Even coordinates halve exactly for the two smaller planes, which keeps all three on the same
    // picture point: x 7 and y 5 become 6 and 4, then 3 and 2. The division truncates toward zero,
    // so -3 becomes -2.
    s32 x = fx_convert_even(arg<1, s32>(ctx)), y = fx_convert_even(arg<2, s32>(ctx));
    call(ctx, func_0029ADC0, self, desc + FxCnvFrmDesc::plane0, y, x);
    call(ctx, func_0029ADC0, self, desc + FxCnvFrmDesc::plane1, y / 2, x / 2);
    call(ctx, func_0029ADC0, self, desc + FxCnvFrmDesc::plane2, y / 2, x / 2);
}

GUEST_FUNCTION_EU(0x0029ADC0, 0x28, func_0029ADC0) {
    u32 plane = arg<0>(ctx);
    s32 dy = arg<1, s32>(ctx), dx = arg<2, s32>(ctx);
    FxPlane::height.set(ctx, plane, FxPlane::height.get(ctx, plane) - dy);
    // The width serves as the step from line to line, so it stays as it is even when dx moves the
    // start. With width 320, dy 2 and dx 3 the address goes up by 643 and the height down by 2.
    FxPlane::address.set(ctx, plane, FxPlane::address.get(ctx, plane) + (u32)dy * (u32)FxPlane::width.get(ctx, plane) + (u32)dx);
}

GUEST_FUNCTION_EU(0x0029AC88, 0x60, func_0029AC88) {
    u32 desc = arg<0>(ctx);
    // Takes n lines off the top of the picture, rounded down to an even count for positive n so
    // that the half-height planes lose exactly half as many.
    s32 n = fx_convert_even(arg<1, s32>(ctx));
    call(ctx, func_0029ACE8, self, desc + FxCnvFrmDesc::plane0, n);
    call(ctx, func_0029ACE8, self, desc + FxCnvFrmDesc::plane1, n / 2);
    call(ctx, func_0029ACE8, self, desc + FxCnvFrmDesc::plane2, n / 2);
}

GUEST_FUNCTION_EU(0x0029ACE8, 0x28, func_0029ACE8) {
    u32 plane = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    FxPlane::height.set(ctx, plane, FxPlane::height.get(ctx, plane) - n);
    // The same step as func_0029ADC0 with no horizontal part: 8 lines of width 320 move the
    // address by 2560.
    FxPlane::address.set(ctx, plane, FxPlane::address.get(ctx, plane) + (u32)n * (u32)FxPlane::width.get(ctx, plane));
}

GUEST_FUNCTION_EU(0x0029AD10, 0x28, func_0029AD10) {
    u32 desc = arg<0>(ctx);
    s32 h = arg<1, s32>(ctx);
    // Rounding the first height keeps it twice the other two: 449 gives 448, 224 and 224.
    st<s32>(ctx, desc + 12, fx_convert_even(h));
    st<s32>(ctx, desc + 28, h / 2);
    st<s32>(ctx, desc + 44, h / 2);
}

// Vertical flip of a picture record {address, -, lines, pitch}.
KV_INLINE void fx_convert_flip(GuestContext* ctx) {
    u32 r = arg<0>(ctx);
    s32 pitch = ld<s32>(ctx, r + 12), lines = ld<s32>(ctx, r + 8);
    // The address moves to the last line and the negated pitch then walks upwards: pitch 640 and
    // 448 lines add 286080. A second flip restores the record, since the negative pitch takes the
    // same distance off again.
    st<u32>(ctx, r, ld<u32>(ctx, r) + (u32)pitch * (u32)(lines - 1));
    st<s32>(ctx, r + 12, -pitch);
}
GUEST_FUNCTION_EU(0x00299F78, 0x28, func_00299F78) { fx_convert_flip(ctx); }
GUEST_FUNCTION_EU(0x00299FA0, 0x28, func_00299FA0) { fx_convert_flip(ctx); }

// ---- Composition modes -------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00299FC8, 0xD8, func_00299FC8) {
    // Modes 33 and 257 form class 1 and the other listed modes class 0. An unlisted mode also
    // answers 0 but is reported first; that includes the 0 of a handle whose mode has not been
    // set.
    switch (FxHandle::mode.get(ctx, arg<0>(ctx))) {
    case 33:
    case 257: return ret(ctx, 1);
    case 17: case 49: case 65: case 81: case 97: case 113: case 241: case 273: case 4097: return ret(ctx, 0);
    default: fx_error(ctx, self, fx_msg_bad_compo); return ret(ctx, 0);
    }
}

GUEST_FUNCTION_EU(0x0029A0A0, 0x50, func_0029A0A0) {
    u32 mode = arg<1>(ctx);
    if (mode == 81) return ret(ctx, 4);
    if (mode == 97) return ret(ctx, 5);
    // A mode other than 81 and 97 leaves the choice to the handle's frame mode, where 81 gives 4
    // and anything else 5. A new handle has frame mode 17 and so gives 5.
    ret(ctx, call(ctx, func_0029A9E0, self, arg<0>(ctx)) == 81 ? 4 : 5);
}

// ---- Build information -------------------------------------------------------------------------------------
inline constexpr u32 fx_build_name = 0x004B1FB8, fx_build_number_format = 0x004B1FC8, fx_build_prefix = 0x004B1FD0;
inline constexpr u32 fx_build_suffix = 0x004B1FD8;
// Each address is a table of two string pointers, 8 bytes in all.
inline constexpr u32 fx_build_options[3] = {0x004B1FF0, 0x004B2008, 0x004B2020};

GUEST_FUNCTION_EU(0x0029BF58, 0x90, func_0029BF58) {
    u32 buffer = arg<0>(ctx), indexes = arg<2>(ctx);
    Frame f(ctx, 0x30);
    u32 number = f.at(0x10);
    call(ctx, strncpy, self, buffer, fx_build_name, 8u);
    call(ctx, sprintf, self, number, fx_build_number_format, 19u);
    call(ctx, strcat, self, buffer, number);
    // The second text starts 16 bytes into the buffer, so the name and number before it have to
    // fit in 16 bytes with their terminator. Its prefix fills two characters, the option letters
    // the next three, and the suffix is appended at the first zero byte after them.
    call(ctx, strncpy, self, buffer + 16, fx_build_prefix, 2u);
    call(ctx, func_0029BFE8, self, buffer + 16, indexes);
    call(ctx, strcat, self, buffer + 16, fx_build_suffix);
}

// One option letter from each of the three two-entry tables, by the three index words.
GUEST_FUNCTION_EU(0x0029BFE8, 0xE0, func_0029BFE8) {
    u32 text = arg<0>(ctx), indexes = arg<1>(ctx);
    Frame f(ctx, 0x30);
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        sfd_copy(ctx, f.at(0x10 + 8 * k), fx_build_options[k], 8);
    }
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        u32 index = ld<u32>(ctx, indexes + 4 * k);
        // The index is unsigned, so a negative word is skipped as well. A skipped position keeps
        // the byte the buffer already had.
        if (index > 1) continue;  // selects no entry
        // Indexes 1, 0, 1 take the second string of table 0, the first of table 1 and the second
        // of table 2, and put their first characters at text + 2, + 3 and + 4.
        call(ctx, strncpy, self, text + 2 + k, ld<u32>(ctx, f.at(0x10 + 8 * k) + 4 * index), 1u);
    }
}

}  // namespace guest
