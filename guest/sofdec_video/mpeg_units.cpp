// The MPEG layer's decoding units: creation, the check, destruction, and the sixteen parameter
// words of every unit with their defaults, which also reach the unit's video decoder.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_00277E90, 0x00277E90, 0x0027ADE0);
GUEST_DECLARE2(func_00277EE0, 0x00277EE0, 0x0027AE30);
GUEST_DECLARE2(func_00277C78, 0x00277C78, 0x0027ABC8);
GUEST_DECLARE2(func_00277D60, 0x00277D60, 0x0027ACB0);
GUEST_DECLARE2(func_002781E8, 0x002781E8, 0x0027B138);
GUEST_DECLARE2(func_00278108, 0x00278108, 0x0027B058);
GUEST_DECLARE2(func_00278270, 0x00278270, 0x0027B1C0);
GUEST_DECLARE2(func_00278288, 0x00278288, 0x0027B1D8);
GUEST_DECLARE2(func_002782A0, 0x002782A0, 0x0027B1F0);
GUEST_DECLARE2(func_00278028, 0x00278028, 0x0027AF78);
GUEST_DECLARE2(func_00278030, 0x00278030, 0x0027AF80);
GUEST_DECLARE2(func_00272140, 0x00272140, 0x00275090);
GUEST_DECLARE2(func_00275820, 0x00275820, 0x00278770);
GUEST_DECLARE2(func_00275928, 0x00275928, 0x00278878);
GUEST_DECLARE2(func_00275E88, 0x00275E88, 0x00278DD8);
GUEST_DECLARE2(func_00275EB0, 0x00275EB0, 0x00278E00);
GUEST_DECLARE2(func_0026BF50, 0x0026BF50, 0x0026EEA0);
GUEST_DECLARE2(func_0026C010, 0x0026C010, 0x0026EF60);
GUEST_DECLARE2(func_0026C040, 0x0026C040, 0x0026EF90);
GUEST_DECLARE2(func_0026C090, 0x0026C090, 0x0026EFE0);

// The guest address of an empty routine. Parameter 8 gets it in place of 0, so the stored word
// still names a routine.
constexpr u32 k_unit_default_callback = 0x00278038;

// Parameter indexes come from the SFD core's tables: one outside the sixteen words is logged
// once and its store skipped.
static bool mpeg_units_index_ok(u32 i) {
    if (i < 16) return true;
    static u32 told;
    // The counter is shared by all callers, so only the first bad index of the whole run is
    // logged, whichever unit or routine it came from.
    if (!told++) log_line("sofdec", "MPEG unit: parameter index %u beyond the sixteen words is ignored", i);
    return false;
}

// Finds a free unit, fills it with its starting values and then attaches a video decoder. Answers
// the unit, or 0 when no unit is free or no decoder could be had.
GUEST_FUNCTION2(0x00277E38, 88, 0x0027AD88, 88, func_00277E38) {
    u32 unit = call(ctx, func_00277E90, self);
    if (unit == 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_00278028, self, unit, 1016u);
    call(ctx, func_00277EE0, self, unit);
    u32 decoder = call(ctx, func_00278270, self);
    MpegUnit::decoder.set(ctx, unit, decoder);
    // A unit without its video decoder would hand a null record to every decoder entry that
    // stores through it: the unit is freed again and creation fails.
    if (decoder == 0) {
        // func_00277EE0 has already set state 2, so the unit must go back to 1 or it would stay
        // taken with no owner.
        MpegUnit::state.set(ctx, unit, 1);
        return ret(ctx, 0);
    }
    ret(ctx, unit);
}

// Answers the first unit in state 1 but does not claim it. The unit counts as taken only once
// func_00277EE0 sets state 2, so a second search before that would find the same one.
GUEST_FUNCTION2(0x00277E90, 80, 0x0027ADE0, 80, func_00277E90) {
    s32 n = ld<s32>(ctx, sfd_data(ctx, k_unit_count));
    u32 units = ld<u32>(ctx, sfd_data(ctx, k_units));
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 u = units + MpegUnit::size * (u32)i;
        if (MpegUnit::state.get(ctx, u) == 1) {
            ret(ctx, u);
            return;
        }
    }
    ret(ctx, 0);
}

// Brings a unit to its starting values. The state is set last, so the check in func_002781E8 and
// the sweep in func_00278108 pass over the unit until its fields are filled.
GUEST_FUNCTION2(0x00277EE0, 196, 0x0027AE30, 196, func_00277EE0) {
    u32 u = arg<0>(ctx);
    call(ctx, func_00277C78, self, u);
    MpegUnit::word396.set(ctx, u, 0);
    // Copies the sixteen defaults as they stand now, so a default changed through func_00278040
    // reaches units created later as well.
    call(ctx, func_00272140, self, u + MpegUnit::params, sfd_data(ctx, k_unit_defaults), 16u);
    call(ctx, func_00275820, self, u + MpegUnit::error_record);
    call(ctx, func_00277D60, self, u + MpegUnit::info);
    MpegUnit::skip_request.set(ctx, u, 0);
    MpegUnit::skip_count.set(ctx, u, 0);
    // Must follow the copy of the defaults, so that both fields start from the new unit's value
    // and not from that of an earlier use.
    MpegUnit::param7_copy.set(ctx, u, MpegUnit::param7.get(ctx, u));
    for (u32 k = 0; k < 4; ++k) st<u32>(ctx, u + 856 + 4 * k, 0);  // no poll: four words
    MpegUnit::tag_value.set(ctx, u, 0);
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        call(ctx, func_00275E88, self, u, k, 0u, 0u, 0u);
    }
    call(ctx, func_00275EB0, self, u, 0u, 0u);
    MpegUnit::state.set(ctx, u, 2);
    ret(ctx, u);
}

// These pointers lead into the second work area, which all units share. The layer's start must
// have set the area and built the clamp table before a unit is created.
GUEST_FUNCTION2(0x00277C78, 52, 0x0027ABC8, 52, func_00277C78) {
    u32 u = arg<0>(ctx), b = ld<u32>(ctx, sfd_data(ctx, k_work_area_b)), clamp = ld<u32>(ctx, sfd_data(ctx, k_clamp_pointer));
    MpegUnit::work_b_4384.set(ctx, u, b + 4384);
    MpegUnit::work_b_4352.set(ctx, u, b + 4352);
    MpegUnit::work_b_4448.set(ctx, u, b + 4448);
    MpegUnit::clamp_copy.set(ctx, u, clamp);
    MpegUnit::clamp.set(ctx, u, clamp);
}

// The stream information a unit starts with.
GUEST_FUNCTION2(0x00277D60, 172, 0x0027ACB0, 172, func_00277D60) {
    using namespace MpegStreamInfo;
    u32 b = arg<0>(ctx);
    for (u32 o = 0; o <= 52; o += 4) st<u32>(ctx, b + o, 0);  // no poll: fourteen words
    // In MPEG-2 terms these are a frame picture and 4:2:0 chroma. The MPEG-1 header readers write
    // neither field, so for such streams the values set here stand.
    picture_structure.set(ctx, b, 3);
    chroma_format.set(ctx, b, 1);
    word64.set(ctx, b, 1);
    word68.set(ctx, b, 1);
    bit_rate.set(ctx, b, 0);
    vbv_buffer_size.set(ctx, b, 0);
    display_horizontal_size.set(ctx, b, 0xFFFF);
    display_vertical_size.set(ctx, b, 0xFFFF);
    const u8 bytes[17] = {0, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF};
    for (u32 i = 0; i < 17; ++i) st<u8>(ctx, b + 84 + i, bytes[i]);  // no poll: seventeen bytes
}

// A unit that fails the check is not touched, and the error code goes through func_00275928.
// Otherwise the decoder is released before the state becomes 1, since from then on func_00277E90
// may hand the unit out again.
GUEST_FUNCTION2(0x00277FC0, 104, 0x0027AF10, 104, func_00277FC0) {
    u32 u = arg<0>(ctx);
    if (call(ctx, func_002781E8, self, u) != 0) {
        ret(ctx, call(ctx, func_00275928, self, 0u, 0xFF030201u));
        return;
    }
    call(ctx, func_00278288, self, u);
    call(ctx, func_00278030, self, u, 1016u);
    MpegUnit::state.set(ctx, u, 1);
    ret(ctx, 0);
}

// Answers 0 for a unit in use and -1 otherwise. The address is recorded even when the check fails,
// and a null unit is refused before its state is read.
GUEST_FUNCTION2(0x002781E8, 36, 0x0027B138, 36, func_002781E8) {
    u32 u = arg<0>(ctx);
    st<u32>(ctx, sfd_data(ctx, k_unit_checked), u);
    ret(ctx, u != 0 && MpegUnit::state.get(ctx, u) == 2 ? 0u : (u32)-1);
}

// Sets one parameter word. With unit 0 the value goes to every unit in use and to the defaults for
// later ones; otherwise it goes to the given unit alone. An index outside the table answers 0 with
// nothing stored and the decoder not told.
GUEST_FUNCTION2(0x00278040, 196, 0x0027AF90, 196, func_00278040) {
    u32 u = arg<0>(ctx), i = arg<1>(ctx), v = arg<2>(ctx);
    if (!mpeg_units_index_ok(i)) {
        ret(ctx, 0);
        return;
    }
    // Replaced before the branch, so the defaults, the units and the decoder all receive the same
    // routine address instead of 0.
    if (i == 8 && v == 0) v = cri_code(k_unit_default_callback);
    if (u == 0) {
        call(ctx, func_00278108, self, i, v);
        st<u32>(ctx, sfd_data(ctx, k_unit_defaults) + 4 * i, v);
    } else {
        if (call(ctx, func_002781E8, self, u) != 0) {
            ret(ctx, call(ctx, func_00275928, self, 0u, 0xFF030202u));
            return;
        }
        st<u32>(ctx, u + MpegUnit::params + 4 * i, v);
    }
    // Reached for unit 0 too, in which case func_002782A0 passes decoder 0 along with the index
    // and value.
    call(ctx, func_002782A0, self, u, i, v);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00278108, 76, 0x0027B058, 76, func_00278108) {
    u32 i = arg<0>(ctx), v = arg<1>(ctx);
    s32 n = ld<s32>(ctx, sfd_data(ctx, k_unit_count));
    u32 units = ld<u32>(ctx, sfd_data(ctx, k_units));
    for (s32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 u = units + MpegUnit::size * (u32)k;
        // Free units are passed over. They take the defaults when they are created, and
        // func_00278040 updates those right after this sweep.
        if (MpegUnit::state.get(ctx, u) == 2 && mpeg_units_index_ok(i)) st<u32>(ctx, u + MpegUnit::params + 4 * i, v);
    }
}

// Reads a parameter word into p, from the defaults when the unit is 0. A bad index stores 0 and
// still answers 0, while a unit that fails the check leaves p unwritten.
GUEST_FUNCTION2(0x00278158, 144, 0x0027B0A8, 144, func_00278158) {
    u32 u = arg<0>(ctx), i = arg<1>(ctx), p = arg<2>(ctx);
    u32 v;
    if (u == 0) {
        v = mpeg_units_index_ok(i) ? ld<u32>(ctx, sfd_data(ctx, k_unit_defaults) + 4 * i) : 0;
    } else {
        if (call(ctx, func_002781E8, self, u) != 0) {
            ret(ctx, call(ctx, func_00275928, self, 0u, 0xFF030210u));
            return;
        }
        v = mpeg_units_index_ok(i) ? ld<u32>(ctx, u + MpegUnit::params + 4 * i) : 0;
    }
    st<u32>(ctx, p, v);
    ret(ctx, 0);
}

// The decoder interface, through its dispatch stubs.
GUEST_FUNCTION2(0x00278210, 20, 0x0027B160, 20, func_00278210) { ret(ctx, call(ctx, func_0026BF50, self)); }
GUEST_FUNCTION2(0x00278270, 20, 0x0027B1C0, 20, func_00278270) { jump(ctx, func_0026C010); }
GUEST_FUNCTION2(0x00278288, 24, 0x0027B1D8, 24, func_00278288) {
    ret(ctx, call(ctx, func_0026C040, self, MpegUnit::decoder.get(ctx, arg<0>(ctx))));
}
GUEST_FUNCTION2(0x002782A0, 36, 0x0027B1F0, 36, func_002782A0) {
    u32 u = arg<0>(ctx);
    ret(ctx, call(ctx, func_0026C090, self, u != 0 ? MpegUnit::decoder.get(ctx, u) : 0u, arg<1>(ctx), arg<2>(ctx)));
}

// Copies the words at 144 and 148 of the first argument out to the two addresses. The picture
// decoding calls it with a unit once a frame is complete.
GUEST_FUNCTION2(0x00277FA8, 24, 0x0027AEF8, 24, func_00277FA8) {
    u32 r = arg<0>(ctx);
    st<u32>(ctx, arg<1>(ctx), ld<u32>(ctx, r + 144));
    st<u32>(ctx, arg<2>(ctx), ld<u32>(ctx, r + 148));
}

}  // namespace guest
