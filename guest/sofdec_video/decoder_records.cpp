// The software video decoder's side of the decoder interface: the registration that fills the
// table of entries, the record table with its initialisation, creation, destruction and
// parameters, the MPEG-2 detection, and the record check every entry runs.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Manages an array of decoder records in memory the caller supplies, with a state word in each: 1
// is free, 2 is in use. func_002719B0 must run first, as it stores the base and count that the
// search and parameter functions walk by. Creation takes the first free record, fills it from the
// defaults and marks it 2 as its last step. From then on func_00271E88 accepts it, until
// destruction sets it back to 1. Separately, func_00271748 fills the interface table through which
// the stubs reach these functions.
GUEST_DECLARE2(func_00274C00, 0x00274C00, 0x00277B50);
GUEST_DECLARE2(func_00274A68, 0x00274A68, 0x002779B8);
GUEST_DECLARE2(func_0026C2A0, 0x0026C2A0, 0x0026F1F0);
GUEST_DECLARE2(func_0026C778, 0x0026C778, 0x0026F6C8);
GUEST_DECLARE2(func_0026C7A8, 0x0026C7A8, 0x0026F6F8);
GUEST_DECLARE2(func_0026C3C8, 0x0026C3C8, 0x0026F318);
GUEST_DECLARE2(func_00271A88, 0x00271A88, 0x002749D8);
GUEST_DECLARE2(func_00271A40, 0x00271A40, 0x00274990);
GUEST_DECLARE2(func_00271C18, 0x00271C18, 0x00274B68);
GUEST_DECLARE2(func_00271C68, 0x00271C68, 0x00274BB8);
GUEST_DECLARE2(func_00271B28, 0x00271B28, 0x00274A78);
GUEST_DECLARE2(func_00271E30, 0x00271E30, 0x00274D80);
GUEST_DECLARE2(func_00271E88, 0x00271E88, 0x00274DD8);

constexpr SfdDatum k_decoder_check_byte{0x004AEF54, "Sofdec video: the video decoder's check byte"};
// Stands in for a zero value of parameter 8. Once the table is registered, word +32 holds entry 7,
// the empty func_00271D78, so this default does nothing.
constexpr u32 k_decoder_default_callback = 0x0026C068;  // the stub of word +32

// The entries in table order, words +4 to +80.
constexpr u32 k_decoder_entries[20] = {0x002718F0, 0x00271900, 0x002719B0, 0x00271BD8, 0x00271BE0,
                                       0x00271D28, 0x00271D80, 0x00271D78, 0x0026C2D8, 0x0026C348,
                                       0x0026C508, 0x0026C450, 0x0026C820, 0x0026C848, 0x0026C858,
                                       0x0026C880, 0x0026C510, 0x0026C610, 0x0026C670, 0x0026C700};

// Guards the writes at params + 4 * i: index 15 is the last word, at +60. Just the first refused
// index is logged.
static bool decoder_records_index_ok(u32 i) {
    if (i < 16) return true;
    static u32 told;
    if (!told++) log_line("sofdec", "video decoder: parameter index %u beyond the sixteen words is ignored", i);
    return false;
}

GUEST_FUNCTION2(0x00271748, 424, 0x00274698, 424, func_00271748) {
    u32 table = sfd_data(ctx, DecoderInterfaceTable::address);
    DecoderInterfaceTable::registered.set(ctx, table, 1);
    // Entry i lands at word 4 + 4 * i, after the registered flag: entry 8, func_0026C2D8, goes to
    // +36. The order of k_decoder_entries must therefore match the offsets in the dispatch stubs.
    for (u32 i = 0; i < 20; ++i) st<u32>(ctx, table + 4 + 4 * i, cri_code(k_decoder_entries[i]));  // no poll: unrolled in the guest
}

// Returns the guest address of the id, not its contents; func_002719B0 stores the same address in
// k_decoder_id_pointer.
GUEST_FUNCTION2(0x002718F0, 12, 0x00274840, 12, func_002718F0) { ret(ctx, sfd_data(ctx, k_decoder_id)); }

// MPEG-2 when the first start code after the first sequence header is a sequence extension.
GUEST_FUNCTION2(0x00271900, 176, 0x00274850, 176, func_00271900) {
    u32 d = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    u32 p = call(ctx, func_00274C00, self, d, n, (u32)KIND_SEQUENCE);
    if (p == 0) return ret(ctx, 0);
    u32 q = p + 4;
    // Bytes left after the four of the start code. With d = 1000, n = 100 and the sequence header
    // at 1000, q is 1004 and m is 96; an extension at 1012 then gives q2 = 1016 and m2 = 84.
    s32 m = n - (s32)(q - d);
    if (m <= 0) return ret(ctx, 0);
    // All mask bits are set so that any kind of start code is found; if a GOP or picture comes
    // first, the kind test below answers 0.
    u32 p2 = call(ctx, func_00274C00, self, q, m, 0xFFFFFFFFu);
    if (p2 == 0) return ret(ctx, 0);
    if (call(ctx, func_00274A68, self, p2) != KIND_EXTENSION) return ret(ctx, 0);
    u32 q2 = p2 + 4;
    s32 m2 = m - (s32)(q2 - q);
    if (m2 <= 0) return ret(ctx, 0);
    // The top four bits of the byte after an extension start code are its identifier, 1 for a
    // sequence extension: 0x14 gives 1, 0x24 gives 0.
    ret(ctx, (ld<u8>(ctx, q2) >> 4) == 1 ? 1u : 0u);
}

GUEST_FUNCTION2(0x002719B0, 144, 0x00274900, 144, func_002719B0) {
    u32 n = arg<0>(ctx), area = arg<1>(ctx), size = arg<2>(ctx);
    // With any value other than 4 the set-up below is not reached, as the loop has no exit of its
    // own.
    if (ld<u8>(ctx, sfd_data(ctx, k_decoder_check_byte)) != 4) {
        for (;;) {
            poll(ctx);
            call_ptr(ctx, 0xFFFFFFFFu, self);
        }
    }
    st<u32>(ctx, sfd_data(ctx, k_decoder_id_pointer), sfd_data(ctx, k_decoder_id));
    call(ctx, func_0026C2A0, self);
    call(ctx, func_0026C778, self);
    // Must come before func_00271A40, which reads the base and count stored here to mark the
    // records free.
    call(ctx, func_00271A88, self, n, area, size);
    call(ctx, func_00271A40, self);
}

// As many records as the area holds, each 1792 bytes of it, from the area aligned to 64.
GUEST_FUNCTION2(0x00271A88, 160, 0x002749D8, 160, func_00271A88) {
    s32 n = arg<0, s32>(ctx);
    u32 area = arg<1>(ctx), size = arg<2>(ctx);
    // The extra 64 bytes cover the alignment. For n = 4 and size = 4000 the need falls from 7232
    // to 5440 to 3648, which leaves two records.
    u32 needed = (u32)n * 1792 + 64;
    // An area below 64 bytes holds no record (the count would otherwise run on below 0).
    while (n > 0 && size < needed) {
        poll(ctx);
        needed -= 1792;
        --n;
    }
    // A negative request skips the loop above; without this it would become a huge length in the
    // clear below.
    if (n < 0) n = 0;
    u32 aligned = (area + 63) & ~63u;
    // Cleared records have state 0, neither free nor in use, until func_00271A40 sets them to 1.
    call(ctx, memset, self, aligned, 0u, (u32)n * 1792);
    st<u32>(ctx, sfd_data(ctx, k_decoder_records), aligned);
    st<s32>(ctx, sfd_data(ctx, k_decoder_count), n);
}

GUEST_FUNCTION2(0x00271A40, 68, 0x00274990, 68, func_00271A40) {
    s32 n = ld<s32>(ctx, sfd_data(ctx, k_decoder_count));
    u32 records = ld<u32>(ctx, sfd_data(ctx, k_decoder_records));
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        MpegVideoDecoder::state.set(ctx, records + MpegVideoDecoder::size * (u32)i, 1);
    }
}

// Entry 3 of the table, at word +16.
GUEST_FUNCTION2(0x00271BD8, 8, 0x00274B28, 8, func_00271BD8) {}

GUEST_FUNCTION2(0x00271BE0, 52, 0x00274B30, 52, func_00271BE0) {
    // The search does not claim the record; func_00271C68 does, by setting its state. A zero
    // result means that no record is free.
    u32 r = call(ctx, func_00271C18, self);
    if (r == 0) return ret(ctx, 0);
    call(ctx, func_00271C68, self, r);
    ret(ctx, r);
}

GUEST_FUNCTION2(0x00271C18, 80, 0x00274B68, 80, func_00271C18) {
    s32 n = ld<s32>(ctx, sfd_data(ctx, k_decoder_count));
    u32 records = ld<u32>(ctx, sfd_data(ctx, k_decoder_records));
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 r = records + MpegVideoDecoder::size * (u32)i;
        // The lowest free index wins, so a destroyed record near the start is reused first.
        if (MpegVideoDecoder::state.get(ctx, r) == 1) return ret(ctx, r);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00271C68, 192, 0x00274BB8, 192, func_00271C68) {
    u32 r = arg<0>(ctx);
    // Defaults are copied at creation, so a default changed through func_00271D80 also reaches
    // records created later.
    for (u32 i = 0; i < 64; i += 4) st<u32>(ctx, r + MpegVideoDecoder::params + i, ld<u32>(ctx, sfd_data(ctx, k_decoder_defaults) + i));  // no poll: sixteen words
    call(ctx, func_0026C7A8, self, r);
    call(ctx, func_00271B28, self, r + MpegVideoDecoder::stream_info);
    // Set last, so that func_00271E88 refuses the record until its contents are complete.
    MpegVideoDecoder::state.set(ctx, r, 2);
    ret(ctx, r);
}

// The stream information a new decoder record starts with.
GUEST_FUNCTION2(0x00271B28, 172, 0x00274A78, 172, func_00271B28) {
    using namespace MpegStreamInfo;
    u32 b = arg<0>(ctx);
    for (u32 o = 0; o <= 52; o += 4) st<u32>(ctx, b + o, 0);  // no poll: fourteen words
    // In MPEG-2 terms 3 is a frame picture, and chroma format 1 is 4:2:0.
    picture_structure.set(ctx, b, 3);
    chroma_format.set(ctx, b, 1);
    word64.set(ctx, b, 0);
    word68.set(ctx, b, 1);
    bit_rate.set(ctx, b, 0);
    vbv_buffer_size.set(ctx, b, 0);
    display_horizontal_size.set(ctx, b, 0xFFFF);
    display_vertical_size.set(ctx, b, 0xFFFF);
    const u8 bytes[17] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF};
    // The first of these bytes, at +84, is the one func_0028CB60 later reads as the field count,
    // so it starts at 0.
    for (u32 i = 0; i < 17; ++i) st<u8>(ctx, b + 84 + i, bytes[i]);  // no poll: seventeen bytes
}

GUEST_FUNCTION2(0x00271D28, 80, 0x00274C78, 80, func_00271D28) {
    u32 r = arg<0>(ctx);
    // Destruction changes just the state; the contents stay until the record is created again. A
    // second destruction finds state 1 and is reported as an error.
    if (call(ctx, func_00271E88, self, r) == 0) MpegVideoDecoder::state.set(ctx, r, 1);
    else call(ctx, func_0026C3C8, self, 0u, 0xFF030201u);
}

GUEST_FUNCTION2(0x00271D80, 176, 0x00274CD0, 176, func_00271D80) {
    u32 r = arg<0>(ctx), i = arg<1>(ctx), v = arg<2>(ctx);
    if (!decoder_records_index_ok(i)) return;
    // Done before the paths divide, so neither the defaults nor a record receives 0 for this
    // parameter.
    if (i == 8 && v == 0) v = cri_code(k_decoder_default_callback);
    // No record means all of them: those in use are updated at once, and the defaults carry the
    // value to later ones.
    if (r == 0) {
        call(ctx, func_00271E30, self, i, v);
        st<u32>(ctx, sfd_data(ctx, k_decoder_defaults) + 4 * i, v);
        return;
    }
    if (call(ctx, func_00271E88, self, r) != 0) {
        // Reported with no record, since a refused address may not hold one with an error record
        // to write to.
        call(ctx, func_0026C3C8, self, 0u, 0xFF030202u);
        return;
    }
    st<u32>(ctx, r + MpegVideoDecoder::params + 4 * i, v);
}

GUEST_FUNCTION2(0x00271E30, 84, 0x00274D80, 84, func_00271E30) {
    u32 i = arg<0>(ctx), v = arg<1>(ctx);
    s32 n = ld<s32>(ctx, sfd_data(ctx, k_decoder_count));
    u32 records = ld<u32>(ctx, sfd_data(ctx, k_decoder_records));
    for (s32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 r = records + MpegVideoDecoder::size * (u32)k;
        // Free records are passed over, as they take the defaults when they are created.
        if (MpegVideoDecoder::state.get(ctx, r) == 2 && decoder_records_index_ok(i))
            st<u32>(ctx, r + MpegVideoDecoder::params + 4 * i, v);
    }
}

GUEST_FUNCTION2(0x00271D78, 8, 0x00274CC8, 8, func_00271D78) {}

GUEST_FUNCTION2(0x00271E88, 36, 0x00274DD8, 36, func_00271E88) {
    u32 r = arg<0>(ctx);
    // The address is noted even when the check then refuses it.
    st<u32>(ctx, sfd_data(ctx, k_decoder_checked), r);
    // The zero test comes first, so no state is read through a null record. The answer is 0 for a
    // record in use and -1 otherwise.
    ret(ctx, r != 0 && MpegVideoDecoder::state.get(ctx, r) == 2 ? 0u : (u32)-1);
}

}  // namespace guest
