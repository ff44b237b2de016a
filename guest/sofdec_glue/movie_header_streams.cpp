// The stream entries of a movie header: 26 entries of 64 bytes keyed by the MPEG stream id, the
// class of a stream id, and the readers of the entries' audio and video fields.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Finds a stream's entry in the header block by its id and reads fixed-offset fields from it. Most
// readers go through sfd_streams_entry, which stores a fallback, looks the entry up through the
// version gate of func_00298770, then checks the id's class and, for extended fields, the entry's
// flag. The entry stays in the block and nothing is cached, so each read repeats the lookup. A
// return of 0 means no field was read, and 1 means out holds a result, which may itself be a
// substitute for an unusable value.
GUEST_DECLARE_EU(func_00298770);
GUEST_DECLARE_EU(func_00298A10);
GUEST_DECLARE_EU(func_00299398);
GUEST_DECLARE_EU(func_00299BA0);
GUEST_DECLARE_EU(func_00299C10);
GUEST_DECLARE_EU(func_00299C50);
GUEST_DECLARE_EU(func_00299C90);

inline constexpr u32 sfd_frame_rate_cases = 0x004B1950;  // eight case entries of func_00299BA0

// The first of the 26 entries whose stream id is the one asked.
GUEST_FUNCTION_EU(0x00298A10, 0x48, func_00298A10) {
    // Returns the entry's address, or 0 when no entry has the id. Where an id occurs twice the
    // lower entry wins, and the later one cannot be reached by id.
    u32 block = arg<0>(ctx);
    u8 id = (u8)arg<1>(ctx);
    for (u32 i = 0; i < SfdHeaderBlock::stream_count; ++i) {
        poll(ctx);
        u32 e = block + SfdHeaderBlock::streams + SfdHeaderBlock::stream_size * i;
        if (ld<u8>(ctx, e + 24) == id) return ret(ctx, e);
    }
    ret(ctx, 0);
}

// Gives 0 both for an unsupported record and for an id without an entry; func_002988D0 is the one
// to use when the two must be told apart.
GUEST_FUNCTION_EU(0x00299398, 0x58, func_00299398) {
    u32 r = arg<0>(ctx), id = arg<1>(ctx) & 0xFF;
    if (call(ctx, func_00298770, self, r) == 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_00298A10, self, SfdHeaderReader::block.get(ctx, r), id));
}

// Returns 1 once the record is supported, even when the stream is absent; presence itself is the 0
// or 1 stored through out.
GUEST_FUNCTION_EU(0x002988D0, 0x70, func_002988D0) {
    u32 r = arg<0>(ctx), id = arg<1>(ctx) & 0xFF, out = arg<2>(ctx);
    st<u32>(ctx, out, 0);
    if (call(ctx, func_00298770, self, r) == 0) return ret(ctx, 0);
    st<u32>(ctx, out, call(ctx, func_00298A10, self, SfdHeaderReader::block.get(ctx, r), id) != 0 ? 1 : 0);
    ret(ctx, 1);
}

// Maps an id to the first id of its class: 0xC0 to 0xDF, MPEG audio, give 192, and 0xE0 to 0xEF,
// video, give 224. The private streams 0xBD and 0xBF share 189. Other ids, such as the padding
// stream 0xBE, give 0.
GUEST_FUNCTION_EU(0x00299C90, 0x48, func_00299C90) {
    u32 id = arg<0>(ctx) & 0xFF;
    if (id >= 0xC0 && id <= 0xDF) return ret(ctx, 192);
    if (id >= 0xE0 && id <= 0xEF) return ret(ctx, 224);
    if (id == 0xBD || id == 0xBF) return ret(ctx, 189);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00299C10, 0x40, func_00299C10) {
    // This is the address of a stream entry, as func_00298940 passes it, not of the header block.
    // The flag at +32 counts as set only when it is exactly 1.
    u32 header = arg<1>(ctx);  // taken before the call
    ret(ctx, call(ctx, func_00299C90, self, arg<0>(ctx)) == 192 && ld<u8>(ctx, header + 32) == 1 ? 1 : 0);
}
GUEST_FUNCTION_EU(0x00299C50, 0x40, func_00299C50) {
    u32 header = arg<1>(ctx);
    ret(ctx, call(ctx, func_00299C90, self, arg<0>(ctx)) == 224 && ld<u8>(ctx, header + 32) == 1 ? 1 : 0);
}

// The extension flag of an audio or video entry (version 1.10 and later).
GUEST_FUNCTION_EU(0x00298940, 0xD0, func_00298940) {
    // Unlike the readers below, this one stores no default: on each return of 0, out is left as it
    // was.
    u32 r = arg<0>(ctx), id = arg<1>(ctx) & 0xFF, out = arg<2>(ctx);
    if (SfdHeaderReader::version.get(ctx, r) < 110) return ret(ctx, 0);
    u32 cls = call(ctx, func_00299C90, self, id);
    if (cls != 192 && cls != 224) return ret(ctx, 0);
    u32 e = call(ctx, func_00299398, self, r, id);
    if (e == 0) return ret(ctx, 0);
    // The class is already known here, so the matching test yields the state of the flag byte
    // alone.
    st<u32>(ctx, out, call(ctx, cls == 192 ? func_00299C10 : func_00299C50, self, id, e));
    ret(ctx, 1);
}

// The frame rate of an MPEG frame_rate_code, in thousandths, through the program's case table.
GUEST_FUNCTION_EU(0x00299BA0, 0x70, func_00299BA0) {
    static const u32 rates[8] = {23976, 24000, 25000, 29970, 30000, 50000, 59940, 60000};
    // A nonzero entry means control arrived at one of the case addresses. They start at self +
    // 0x28 and stand 8 bytes apart, so 0x00299BD8 gives (0x38 - 0x28) / 8 = 2 and the rate 25000.
    if (entry != 0) {
        u32 j = (entry - self - 0x28) / 8;
        if (entry >= self + 0x28 && j < 8 && (entry - self - 0x28) % 8 == 0) return ret(ctx, rates[j]);
    }
    // Codes start at 1. Code 0 wraps to the largest unsigned value, so the one test below turns
    // away both 0 and codes above 8.
    u32 k = arg<0>(ctx) - 1;
    if (k >= 8) return ret(ctx, 0);
    u32 target = ld<u32>(ctx, sfd_frame_rate_cases + 4 * k);
    // The rate follows from the address the table holds, not from k itself. With the case
    // addresses in order, code 4 leads to index 3 and 29970; an address outside the eight is
    // jumped to instead.
    for (u32 j = 0; j < 8; ++j) {  // no poll: eight fixed case entries
        if (target == self + 0x28 + 8 * j) return ret(ctx, rates[j]);
    }
    jump_ptr(ctx, target);
}
GUEST_ENTRY_EU(0x00299BC8, func_00299BA0);
GUEST_ENTRY_EU(0x00299BD0, func_00299BA0);
GUEST_ENTRY_EU(0x00299BD8, func_00299BA0);
GUEST_ENTRY_EU(0x00299BE0, func_00299BA0);
GUEST_ENTRY_EU(0x00299BE8, func_00299BA0);
GUEST_ENTRY_EU(0x00299BF0, func_00299BA0);
GUEST_ENTRY_EU(0x00299BF8, func_00299BA0);
GUEST_ENTRY_EU(0x00299C00, func_00299BA0);

// ---- Field readers -------------------------------------------------------------------------------------------
// The default first; then the entry of the id, its class and, for extended fields, its flag.
KV_INLINE u32 sfd_streams_entry(GuestContext* ctx, u32 self, u32 cls, bool extended, s32 fallback, u32* out_word) {
    // The arguments are taken before the first call, since calls pass their own arguments in the
    // same registers.
    u32 r = arg<0>(ctx), id = arg<1>(ctx) & 0xFF, out = arg<2>(ctx);
    *out_word = out;
    // Stored before the lookup so that each failing path below leaves the fallback in place.
    st<s32>(ctx, out, fallback);
    u32 e = call(ctx, func_00299398, self, r, id);
    if (e == 0) return 0;
    // A class of 0 would accept an entry of any class.
    if (cls != 0 && call(ctx, func_00299C90, self, id) != cls) return 0;
    // func_00299C50 also requires the video class, so extended fields can only be read with cls
    // 224.
    if (extended && call(ctx, func_00299C50, self, id, e) == 0) return 0;
    return e;
}
KV_INLINE void sfd_streams_byte(GuestContext* ctx, u32 self, u32 cls, bool extended, s32 fallback, u32 offset) {
    u32 out;
    u32 e = sfd_streams_entry(ctx, self, cls, extended, fallback, &out);
    if (e == 0) return ret(ctx, 0);
    st<s32>(ctx, out, ld<u8>(ctx, e + offset));
    ret(ctx, 1);
}
// Works for a stream of any class, as no class is tested. out needs 13 bytes: 12 of text and the
// NUL that the memset leaves behind them.
KV_INLINE void sfd_streams_text(GuestContext* ctx, u32 self, u32 offset) {
    u32 out = arg<2>(ctx);
    st<u8>(ctx, out, 0);
    u32 e = call(ctx, func_00299398, self, arg<0>(ctx), arg<1>(ctx) & 0xFF);
    if (e == 0) return ret(ctx, 0);
    call(ctx, memset, self, out, 0u, 13u);
    sfd_copy(ctx, out, e + offset, 12);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002992A8, 0x78, func_002992A8) { sfd_streams_text(ctx, self, 0); }
GUEST_FUNCTION_EU(0x00299320, 0x78, func_00299320) { sfd_streams_text(ctx, self, 12); }
GUEST_FUNCTION_EU(0x002993F0, 0x70, func_002993F0) { sfd_streams_byte(ctx, self, 192, false, -1, 25); }
GUEST_FUNCTION_EU(0x00299460, 0x80, func_00299460) {
    u32 out;
    u32 e = sfd_streams_entry(ctx, self, 192, false, 0, &out);
    // Byte +26 is reported only while byte +25 is 1; otherwise out keeps the 0 stored by
    // sfd_streams_entry.
    if (e == 0 || ld<u8>(ctx, e + 25) != 1) return ret(ctx, 0);
    st<s32>(ctx, out, ld<u8>(ctx, e + 26));
    ret(ctx, 1);
}
GUEST_FUNCTION_EU(0x002994E0, 0x70, func_002994E0) { sfd_streams_byte(ctx, self, 192, false, 0, 27); }
GUEST_FUNCTION_EU(0x00299550, 0x70, func_00299550) {
    u32 out;
    u32 e = sfd_streams_entry(ctx, self, 192, false, 0, &out);
    if (e == 0) return ret(ctx, 0);
    st<u32>(ctx, out, ld<u32>(ctx, e + 28));
    ret(ctx, 1);
}
GUEST_FUNCTION_EU(0x002995C0, 0x70, func_002995C0) { sfd_streams_byte(ctx, self, 224, false, -1, 25); }
GUEST_FUNCTION_EU(0x00299630, 0x78, func_00299630) {
    u32 out;
    u32 e = sfd_streams_entry(ctx, self, 224, false, 0, &out);
    if (e == 0) return ret(ctx, 0);
    // Low byte first: 0xD0 and 0x02 give 0x02D0, or 720. The value 0xFFFF is reported as 0, still
    // with a return of 1.
    u32 v = ld<u8>(ctx, e + 26) | (u32)ld<u8>(ctx, e + 27) << 8;
    st<u32>(ctx, out, v == 0xFFFF ? 0 : v);
    ret(ctx, 1);
}
// The picture size, 12 bits each, packed in bytes +28 to +30.
GUEST_FUNCTION_EU(0x002996A8, 0xB0, func_002996A8) {
    u32 height_out = arg<3>(ctx);
    // sfd_streams_entry presets only the width, so the height needs its own default before the
    // lookup can fail.
    st<s32>(ctx, height_out, 0);
    u32 out;
    u32 e = sfd_streams_entry(ctx, self, 224, false, 0, &out);
    if (e == 0) return ret(ctx, 0);
    u32 b28 = ld<u8>(ctx, e + 28), b29 = ld<u8>(ctx, e + 29), b30 = ld<u8>(ctx, e + 30);
    // Byte +29 is shared, its high half ending the width and its low half starting the height.
    // Bytes 0x2C, 0x01, 0xE0 give 0x2C0 = 704 and 0x1E0 = 480.
    st<u32>(ctx, out, b28 << 4 | b29 >> 4);
    st<u32>(ctx, height_out, (b29 & 0x0F) << 8 | b30);
    ret(ctx, 1);
}
GUEST_FUNCTION_EU(0x00299758, 0x70, func_00299758) {
    u32 out;
    u32 e = sfd_streams_entry(ctx, self, 224, false, 0, &out);
    if (e == 0) return ret(ctx, 0);
    // The whole byte is taken as the code; one outside 1 to 8 stores 0 while the call still
    // returns 1.
    st<u32>(ctx, out, call(ctx, func_00299BA0, self, (u32)ld<u8>(ctx, e + 31)));
    ret(ctx, 1);
}
GUEST_FUNCTION_EU(0x002997C8, 0x70, func_002997C8) { sfd_streams_byte(ctx, self, 224, true, -1, 33); }
GUEST_FUNCTION_EU(0x00299838, 0x70, func_00299838) { sfd_streams_byte(ctx, self, 224, true, -1, 34); }
GUEST_FUNCTION_EU(0x002998A8, 0x70, func_002998A8) {
    u32 out;
    u32 e = sfd_streams_entry(ctx, self, 224, true, 0, &out);
    if (e == 0) return ret(ctx, 0);
    st<u32>(ctx, out, ld<u8>(ctx, e + 35) & 1);
    ret(ctx, 1);
}
GUEST_FUNCTION_EU(0x00299918, 0x78, func_00299918) {
    u32 out;
    u32 e = sfd_streams_entry(ctx, self, 224, true, 0, &out);
    if (e == 0) return ret(ctx, 0);
    st<u32>(ctx, out, (ld<u8>(ctx, e + 35) & 0x10) != 0 ? 1 : 0);
    ret(ctx, 1);
}
GUEST_FUNCTION_EU(0x00299990, 0x70, func_00299990) { sfd_streams_byte(ctx, self, 224, true, 0, 36); }
KV_INLINE void sfd_streams_below64(GuestContext* ctx, u32 self, u32 offset) {
    u32 out;
    u32 e = sfd_streams_entry(ctx, self, 224, true, -1, &out);
    if (e == 0) return ret(ctx, 0);
    u32 v = ld<u8>(ctx, e + offset);
    // Values from 64 up become -1 with a return of 1, so -1 in out does not by itself mean the
    // entry was missing.
    st<s32>(ctx, out, v < 64 ? (s32)v : -1);
    ret(ctx, 1);
}
GUEST_FUNCTION_EU(0x00299A00, 0x88, func_00299A00) { sfd_streams_below64(ctx, self, 37); }
GUEST_FUNCTION_EU(0x00299A88, 0x88, func_00299A88) { sfd_streams_below64(ctx, self, 38); }
GUEST_FUNCTION_EU(0x00299B10, 0x90, func_00299B10) {
    u32 r = arg<0>(ctx), out;
    u32 e = sfd_streams_entry(ctx, self, 224, true, -1, &out);
    // An entry in a header older than 2.10 counts as lacking this byte, and out keeps -1.
    if (e == 0 || SfdHeaderReader::version.get(ctx, r) < 210) return ret(ctx, 0);
    st<s32>(ctx, out, ld<u8>(ctx, e + 39));
    ret(ctx, 1);
}

}  // namespace guest
