// The MPEG layer's start and finish: the static data check, the work area with its units, the
// byte clamp table, and the registration and start of the picture decoder behind the table of
// decoder entries.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_00277A98, 0x00277A98, 0x0027A9E8);
GUEST_DECLARE2(func_00277B10, 0x00277B10, 0x0027AA60);
GUEST_DECLARE2(func_00277B38, 0x00277B38, 0x0027AA88);
GUEST_DECLARE2(func_00277CB8, 0x00277CB8, 0x0027AC08);
GUEST_DECLARE2(func_00277B58, 0x00277B58, 0x0027AAA8);
GUEST_DECLARE2(func_00277BA8, 0x00277BA8, 0x0027AAF8);
GUEST_DECLARE2(func_00277C30, 0x00277C30, 0x0027AB80);
GUEST_DECLARE2(func_00277CB0, 0x00277CB0, 0x0027AC00);
GUEST_DECLARE2(func_00278228, 0x00278228, 0x0027B178);
GUEST_DECLARE2(func_00278258, 0x00278258, 0x0027B1A8);
GUEST_DECLARE2(func_00278028, 0x00278028, 0x0027AF78);
GUEST_DECLARE2(func_00278030, 0x00278030, 0x0027AF80);
GUEST_DECLARE2(func_00272140, 0x00272140, 0x00275090);
GUEST_DECLARE2(func_00272320, 0x00272320, 0x00275270);
GUEST_DECLARE2(func_00275800, 0x00275800, 0x00278750);
GUEST_DECLARE2(func_00275928, 0x00275928, 0x00278878);
GUEST_DECLARE2(func_00275E80, 0x00275E80, 0x00278DD0);
GUEST_DECLARE2(func_00271748, 0x00271748, 0x00274698);
GUEST_DECLARE2(func_0026BFC0, 0x0026BFC0, 0x0026EF10);
GUEST_DECLARE2(func_0026BFE8, 0x0026BFE8, 0x0026EF38);

constexpr SfdDatum k_layer_id_pointer{0x00527C78, "Sofdec video: the MPEG layer's identification pointer"};
constexpr SfdDatum k_address_mode_a{0x00527CC0, "Sofdec video: the first address mode word"};
constexpr SfdDatum k_address_mode_b{0x00527CC4, "Sofdec video: the second address mode word"};
constexpr SfdDatum k_work_area_a{0x00527CCC, "Sofdec video: the MPEG layer's first work area"};
constexpr SfdDatum k_layer_guard{0x004AF050, "Sofdec video: the MPEG layer's guard word"};
constexpr SfdDatum k_layer_check_byte{0x004AF060, "Sofdec video: the MPEG layer's check byte"};
constexpr SfdDatum k_layer_default_params{0x004AF010, "Sofdec video: the MPEG layer's default parameters"};

// The order matters: func_00277CB8 sets the pointers and the unit count that the later steps read,
// so neither the load of k_work_area_b nor func_00277C30 may move ahead of it.
GUEST_FUNCTION2(0x002779C0, 216, 0x0027A910, 216, func_002779C0) {
    u32 n = arg<0>(ctx), area = arg<1>(ctx);
    st<u32>(ctx, sfd_data(ctx, k_layer_id_pointer), sfd_data(ctx, k_layer_id));
    // The layer's own start never returns after a failed check; with nothing left to run on this
    // thread that is the end of the program, not a wait.
    if (call(ctx, func_00277A98, self) != 0)
        fatal(ctx, "MPEG layer start: the static data check failed (guard word %08X)", ld<u32>(ctx, sfd_data(ctx, k_layer_guard)));
    call(ctx, func_00277B10, self);
    u32 adjusted = call(ctx, func_00277B38, self, area);
    call(ctx, func_00277CB8, self, n, adjusted);
    u32 b = ld<u32>(ctx, sfd_data(ctx, k_work_area_b));
    call(ctx, func_00275800, self);
    call(ctx, func_00275E80, self);
    // The clamp table takes 1024 bytes, so at offset 6112 it ends at 7136, exactly the end of the
    // second work area.
    call(ctx, func_00277B58, self, b + 6112);
    call(ctx, func_00277C30, self);
    call(ctx, func_00277CB0, self, b);
    call(ctx, func_00278228, self);
    ret(ctx, 0);
}

// Answers 0 when both checks pass. A wrong guard word returns what func_00275928 answers, and the
// caller takes anything but 0 as a failure. A wrong check byte never returns, because the loop
// below has no exit.
GUEST_FUNCTION2(0x00277A98, 116, 0x0027A9E8, 116, func_00277A98) {
    if (ld<u32>(ctx, sfd_data(ctx, k_layer_guard)) != 0x5A5A5A5A) {
        ret(ctx, call(ctx, func_00275928, self, 0u, 0xFF03FF02u));
        return;
    }
    if (ld<u8>(ctx, sfd_data(ctx, k_layer_check_byte)) != 4) {
        for (;;) {
            poll(ctx);
            call_ptr(ctx, 0xFFFFFFFFu, self);
        }
    }
    ret(ctx, 0);
}

// Divides one block into n * 1024 bytes of units, 1056 bytes of first work area and 7136 bytes of
// second. The caller must supply n * 1024 + 8192 bytes, plus up to 63 that the alignment may skip.
GUEST_FUNCTION2(0x00277CB8, 164, 0x0027AC08, 164, func_00277CB8) {
    u32 n = arg<0>(ctx), area = arg<1>(ctx);
    // Rounds up to a multiple of 64: 0x1001 becomes 0x1040, while 0x1040 stays.
    u32 base = (area + 63) & ~63u;
    // The count is in words. For n = 8 it is 4096 words, or 16384 bytes: 8192 of units, then 1056
    // and 7136 of work areas.
    call(ctx, func_00272320, self, base, 0u, n * 256 + 2048);
    call(ctx, func_00278028, self, base + n * 1024 + 1056, 7136u);
    // Sixteen words, not bytes. This also drops defaults that func_00278040 changed before this
    // start.
    call(ctx, func_00272140, self, sfd_data(ctx, k_unit_defaults), sfd_data(ctx, k_layer_default_params), 16u);
    st<u32>(ctx, sfd_data(ctx, k_work_area_a), base + n * 1024);
    st<u32>(ctx, sfd_data(ctx, k_work_area_b), base + n * 1024 + 1056);
    st<u32>(ctx, sfd_data(ctx, k_unit_count), n);
    st<u32>(ctx, sfd_data(ctx, k_units), base);
}

// Builds the static table first, then copies its 256 words to dst and moves the shared pointer to
// the copy. With dst 0 the pointer stays on the static table.
GUEST_FUNCTION2(0x00277B58, 76, 0x0027AAA8, 76, func_00277B58) {
    u32 dst = arg<0>(ctx);
    call(ctx, func_00277BA8, self);
    if (dst == 0) return;
    call(ctx, func_00272140, self, dst, sfd_data(ctx, k_clamp_table), 256u);
    // The pointer goes to the entry for 0, not to the table's start, so that negative values can
    // index backwards from it.
    st<u32>(ctx, sfd_data(ctx, k_clamp_pointer), dst + 384);
}

// 384 zeros, the bytes 0..255, 384 times 255: the byte at pointer + x is x clamped to 0..255.
GUEST_FUNCTION2(0x00277BA8, 136, 0x0027AAF8, 136, func_00277BA8) {
    u32 table = sfd_data(ctx, k_clamp_table);
    for (u32 i = 0; i < 1024; ++i) {
        poll(ctx);
        // Seen from the pointer, x = -5 is i = 379 and gives 0, x = 200 is i = 584 and gives 200,
        // and x = 300 is i = 684 and gives 255.
        st<u8>(ctx, table + i, i < 384 ? 0 : i < 640 ? (u8)(i - 384) : 255);
    }
    st<u32>(ctx, sfd_data(ctx, k_clamp_pointer), table + 384);
    ret(ctx, table + 384);
}

// State 1 marks a unit as free, the value func_00277E90 searches for. Without this pass the zeroed
// units would never be handed out.
GUEST_FUNCTION2(0x00277C30, 68, 0x0027AB80, 68, func_00277C30) {
    s32 n = ld<s32>(ctx, sfd_data(ctx, k_unit_count));
    u32 units = ld<u32>(ctx, sfd_data(ctx, k_units));
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        MpegUnit::state.set(ctx, units + MpegUnit::size * (u32)i, 1);
    }
}

GUEST_FUNCTION2(0x00278228, 44, 0x0027B178, 44, func_00278228) {
    call(ctx, func_00271748, self);
    ret(ctx, call(ctx, func_0026BFC0, self, 8u, sfd_data(ctx, k_decoder_area), 14400u));
}

// The decoder side is finished through func_00278258 before the second work area is passed on.
GUEST_FUNCTION2(0x00277E10, 40, 0x0027AD60, 40, func_00277E10) {
    call(ctx, func_00278258, self);
    call(ctx, func_00278030, self, ld<u32>(ctx, sfd_data(ctx, k_work_area_b)), 7136u);
}

GUEST_FUNCTION2(0x00278258, 20, 0x0027B1A8, 20, func_00278258) { jump(ctx, func_0026BFE8); }

GUEST_FUNCTION2(0x00277B18, 32, 0x0027AA68, 32, func_00277B18) {
    ret(ctx, arg<0>(ctx) | (ld<u32>(ctx, sfd_data(ctx, k_address_mode_a)) != 0 ? 0x02000000u : 0u));
}
// Setting the bit with OR leaves an address that already has it unchanged. With the mode word set,
// 0x00100000 becomes 0x02100000. The layer's start passes its work area through here before
// dividing it.
GUEST_FUNCTION2(0x00277B38, 32, 0x0027AA88, 32, func_00277B38) {
    ret(ctx, arg<0>(ctx) | (ld<u32>(ctx, sfd_data(ctx, k_address_mode_b)) != 0 ? 0x02000000u : 0u));
}
// Answers the address of the identification itself, the same value the layer's start stores in
// k_layer_id_pointer.
GUEST_FUNCTION2(0x00277918, 12, 0x0027A868, 12, func_00277918) { ret(ctx, sfd_data(ctx, k_layer_id)); }
GUEST_FUNCTION2(0x00277B10, 8, 0x0027AA60, 8, func_00277B10) {}
GUEST_FUNCTION2(0x00277CB0, 8, 0x0027AC00, 8, func_00277CB0) {}
GUEST_FUNCTION2(0x00278028, 8, 0x0027AF78, 8, func_00278028) {}
GUEST_FUNCTION2(0x00278030, 8, 0x0027AF80, 8, func_00278030) {}
// Its address is the one k_unit_default_callback names, so it stands in for parameter 8 when that
// is set to 0.
GUEST_FUNCTION2(0x00278038, 8, 0x0027AF88, 8, func_00278038) {}

}  // namespace guest
