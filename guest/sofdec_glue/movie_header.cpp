// Movie header records: a pool of records each bound to a 2048-byte header block, checked for the
// identification text and given its format version; and the readers of the block's file-level
// fields, each of which refuses to read unless the record was checked and its version supported.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Hands out records from one shared pool whose array the caller supplies, and tracks each record
// by a state word: 0 free, 1 bound to a block, 2 identified, -1 rejected. func_002984F0 must set
// the pool up before func_002985C8 can open a record. func_002987E0 then inspects the block and
// stores its version as major times 100 plus minor, and the field readers depend on that number.
// They go back to the block on each call, so the block must stay in place while its record is in
// use. func_00298690 returns a record and func_00298580 detaches the pool.
GUEST_DECLARE_EU(func_002986F8);
GUEST_DECLARE_EU(func_00298710);
GUEST_DECLARE_EU(func_002986D0);
GUEST_DECLARE_EU(func_002986C0);
GUEST_DECLARE_EU(func_00298760);
GUEST_DECLARE_EU(func_002987B8);
GUEST_DECLARE_EU(func_00298770);
GUEST_DECLARE_EU(func_00298B38);
GUEST_DECLARE_EU(func_00298BD0);
GUEST_DECLARE_EU(func_00298EB8);
GUEST_DECLARE_EU(func_00298F18);
GUEST_DECLARE(IVec4_SetZero);

inline constexpr u32 sfd_header_pool = 0x00539410;  // SfdHeaderPool
inline constexpr u32 sfd_header_pool_count = 0x0053941C;
inline constexpr u32 sfd_header_text_word = 0x00539408;
inline constexpr u32 sfd_header_text = 0x004B18F0;
inline constexpr u32 sfd_header_ident = 0x004B1928;    // 24 bytes
inline constexpr u32 sfd_header_marker = 0x004B1948;  // the version marker, 4 characters

namespace SfdHeaderPool {
// Three words starting at sfd_header_pool. The open count sfd_header_pool_count lies directly
// behind them at +12, so the helpers that rewrite the pool leave it alone.
constexpr Field<s32, 0> capacity;
constexpr Field<s32, 4> used;
constexpr Field<u32, 8> array;
}  // namespace SfdHeaderPool

// ---- The pool and its records ------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002984F0, 0x90, func_002984F0) {
    // Set-up runs only while the open count is zero or less; otherwise the call returns with the
    // existing pool and its records untouched. The pool keeps just the address of the array, so
    // that memory must hold n records and outlive the pool.
    s32 n = arg<0, s32>(ctx);
    u32 array = arg<1>(ctx);
    s32 count = ld<s32>(ctx, sfd_header_pool_count);
    if (count > 0) return;
    st<s32>(ctx, sfd_header_pool_count, count + 1);
    st<u32>(ctx, sfd_header_text_word, sfd_header_text);
    // Zeroing gives each record the free state that func_002985C8 looks for; stale memory could
    // pass for records in use.
    call(ctx, func_00298710, self, n, array);
    call(ctx, func_002986D0, self, sfd_header_pool, n, array);
}

GUEST_FUNCTION_EU(0x00298580, 0x48, func_00298580) {
    s32 count = ld<s32>(ctx, sfd_header_pool_count) - 1;
    st<s32>(ctx, sfd_header_pool_count, count);
    // With the capacity back at 0, func_002985C8 sees used >= capacity and hands out nothing until
    // the next set-up.
    if (count <= 0) call(ctx, func_002986C0, self, sfd_header_pool);
}

// Opens the first free record on the block; 0 when all are in use.
GUEST_FUNCTION_EU(0x002985C8, 0xC8, func_002985C8) {
    namespace P = SfdHeaderPool;
    u32 block = arg<0>(ctx), size = arg<1>(ctx);
    s32 capacity = P::capacity.get(ctx, sfd_header_pool), used = P::used.get(ctx, sfd_header_pool);
    u32 array = P::array.get(ctx, sfd_header_pool);
    if (used >= capacity) return ret(ctx, 0);
    for (s32 i = 0; i < capacity; ++i) {
        poll(ctx);
        u32 r = array + SfdHeaderReader::size_of * (u32)i;
        if (call(ctx, func_00298760, self, r) == 0) continue;
        call(ctx, func_002986F8, self, r, block, size);
        // The used count moves together with the record's state: func_00298690 takes one off again
        // when the record is cleared.
        P::used.set(ctx, sfd_header_pool, used + 1);
        return ret(ctx, r);
    }
    ret(ctx, 0);
}

// Gives a record back by zeroing it with the same helper the set-up uses, and returns the new used
// count. Call it once for each successful open, since the count drops whatever record is passed.
GUEST_FUNCTION_EU(0x00298690, 0x30, func_00298690) {
    call(ctx, IVec4_SetZero, self, arg<0>(ctx));
    s32 used = SfdHeaderPool::used.get(ctx, sfd_header_pool) - 1;
    SfdHeaderPool::used.set(ctx, sfd_header_pool, used);
    ret(ctx, (u32)used);
}

GUEST_FUNCTION_EU(0x002986F8, 0x18, func_002986F8) {
    u32 r = arg<0>(ctx);
    SfdHeaderReader::size.set(ctx, r, arg<2>(ctx));
    // State 1 is neither free nor identified: the pool will not hand the record out again, and
    // func_00298770 refuses it until func_002987E0 has moved it on to 2.
    SfdHeaderReader::state.set(ctx, r, 1);
    SfdHeaderReader::block.set(ctx, r, arg<1>(ctx));
}

GUEST_UNLISTED(IVec4_SetZero) {
    u32 a = arg<0>(ctx);
    st<u32>(ctx, a + 12, 0);
    st<u32>(ctx, a + 0, 0);
    st<u32>(ctx, a + 4, 0);
    st<u32>(ctx, a + 8, 0);
}

GUEST_FUNCTION_EU(0x00298710, 0x50, func_00298710) {
    s32 n = arg<0, s32>(ctx);
    u32 array = arg<1>(ctx);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        call(ctx, IVec4_SetZero, self, array + SfdHeaderReader::size_of * (u32)i);
    }
}

GUEST_FUNCTION_EU(0x002986D0, 0x28, func_002986D0) {
    u32 d = arg<0>(ctx);
    SfdHeaderPool::array.set(ctx, d, arg<2>(ctx));
    SfdHeaderPool::capacity.set(ctx, d, arg<1, s32>(ctx));
    SfdHeaderPool::used.set(ctx, d, 0);
}

GUEST_FUNCTION_EU(0x002986C0, 0x10, func_002986C0) {
    u32 d = arg<0>(ctx);
    SfdHeaderPool::array.set(ctx, d, 0);
    SfdHeaderPool::capacity.set(ctx, d, 0);
    SfdHeaderPool::used.set(ctx, d, 0);
}

GUEST_FUNCTION_EU(0x002984D0, 0x10, func_002984D0) { ret(ctx, sfd_header_text); }
GUEST_FUNCTION_EU(0x002984E0, 0x10, func_002984E0) { ret(ctx, arg<0>(ctx) == 2 ? 1 : 0); }

GUEST_FUNCTION_EU(0x00298760, 0x10, func_00298760) { ret(ctx, SfdHeaderReader::state.get(ctx, arg<0>(ctx)) == 0 ? 1 : 0); }

// Tells an identified record from the rest: -1, 0 and 1 give 0, while 2 and above, or anything
// below -1, give 1.
GUEST_FUNCTION_EU(0x002987B8, 0x28, func_002987B8) {
    s32 s = SfdHeaderReader::state.get(ctx, arg<0>(ctx));
    ret(ctx, s >= 2 || s < -1 ? 1 : 0);
}

// Supported: identified, and version 1.07 or 1.10 and later.
GUEST_FUNCTION_EU(0x00298770, 0x48, func_00298770) {
    u32 r = arg<0>(ctx);
    if (call(ctx, func_002987B8, self, r) == 0) return ret(ctx, 0);
    s32 v = SfdHeaderReader::version.get(ctx, r);
    // 107 is the one accepted value below 110, so 108 and 109 are refused just as 106 is.
    ret(ctx, v == 107 || v >= 110 ? 1 : 0);
}

// ---- The check ---------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x002987E0, 0xF0, func_002987E0) {
    namespace R = SfdHeaderReader;
    // Returns 1 and stores 1 through out only when the block is identified and its version could
    // be read; on the other paths both are 0.
    u32 r = arg<0>(ctx), out = arg<1>(ctx);
    st<u32>(ctx, out, 0);
    if (call(ctx, func_00298760, self, r) != 0) return ret(ctx, 0);
    // The size is tested before the block is touched, because the compare below and the later
    // readers use fixed offsets within a full block. A rejected record gets -1, not 0, so it stays
    // taken until func_00298690 releases it.
    if (R::size.get(ctx, r) < SfdHeaderBlock::size_of) {
        R::state.set(ctx, r, -1);
        return ret(ctx, 0);
    }
    if (call(ctx, memcmp, self, R::block.get(ctx, r) + SfdHeaderBlock::ident, sfd_header_ident, 24u) != 0) {
        R::state.set(ctx, r, -1);
        return ret(ctx, 0);
    }
    // This must come before func_00298BD0: its helper func_00298B38 copies the text only from a
    // record that func_002987B8 reports as identified.
    R::state.set(ctx, r, 2);
    Frame f(ctx, 16);
    // When no version can be read, the record stays at state 2 but its version word is not
    // written, which is why func_00298770 tests the two separately.
    if (call(ctx, func_00298BD0, self, r, f.at(0), f.at(4)) == 0) return ret(ctx, 0);
    // Major 1 and minor 7 become 107, and 2 and 25 become 225; the version limits in the readers
    // are written in this form.
    R::version.set(ctx, r, add32(mul32(100, ld<s32>(ctx, f.at(0))), ld<s32>(ctx, f.at(4))));
    st<u32>(ctx, out, 1);
    ret(ctx, 1);
}

// The version: the larger of the version bytes and the version in the text at +96.
GUEST_FUNCTION_EU(0x00298BD0, 0xD0, func_00298BD0) {
    u32 r = arg<0>(ctx), pmajor = arg<1>(ctx), pminor = arg<2>(ctx);
    st<s32>(ctx, pmajor, 0);
    st<s32>(ctx, pminor, 0);
    Frame f(ctx, 0x40);
    // The frame holds the two parsed numbers at +0 and +4 and the text from +0x10, which leaves 48
    // bytes for the 33 it needs.
    u32 text = f.at(0x10);
    if (call(ctx, func_00298B38, self, r, text) == 0) return ret(ctx, 0);
    u32 block = SfdHeaderReader::block.get(ctx, r);
    s32 byte_major = ld<u8>(ctx, block + SfdHeaderBlock::version_major);
    s32 byte_minor = ld<u8>(ctx, block + SfdHeaderBlock::version_minor);
    s32 text_major = 0, text_minor = 0;
    if (call(ctx, func_00298EB8, self, text, f.at(0), f.at(4)) == 0) return ret(ctx, 0);
    text_major = ld<s32>(ctx, f.at(0));
    text_minor = ld<s32>(ctx, f.at(4));
    // Both versions are compared in the combined form. Bytes 1 and 7 against the text's 1 and 10
    // compare as 107 < 110, so the text wins; on a tie the bytes are kept.
    bool from_text = 100 * byte_major + byte_minor < 100 * text_major + text_minor;
    st<s32>(ctx, pmajor, from_text ? text_major : byte_major);
    st<s32>(ctx, pminor, from_text ? text_minor : byte_minor);
    ret(ctx, 1);
}

// The 32-byte text at +96 of an identified record, NUL-terminated in a 33-byte buffer.
GUEST_FUNCTION_EU(0x00298B38, 0x98, func_00298B38) {
    u32 r = arg<0>(ctx), out = arg<1>(ctx);
    st<u8>(ctx, out, 0);
    if (call(ctx, func_002987B8, self, r) == 0) return ret(ctx, 0);
    // The text needs a terminator of its own because all 32 bytes of the field may be in use, and
    // func_00298EB8 searches it with strstr.
    call(ctx, memset, self, out, 0u, 33u);
    sfd_copy(ctx, out, SfdHeaderReader::block.get(ctx, r) + SfdHeaderBlock::version_text, 32);
    ret(ctx, 1);
}

// The version behind the marker in a 33-byte text: major, one character, minor.
GUEST_FUNCTION_EU(0x00298EB8, 0x60, func_00298EB8) {
    u32 text = arg<0>(ctx), pmajor = arg<1>(ctx), pminor = arg<2>(ctx);
    u32 at = call(ctx, strstr, self, text, sfd_header_marker);
    if (at == 0) return ret(ctx, 0);
    // One past the 33-byte buffer. If the marker fills +28 to +31, the major number starts at the
    // NUL at +32 and reads as 0; skipping one character then gives +33, so the minor number is set
    // to 0 without a read beyond the buffer.
    u32 end = text + 33;
    u32 p = call(ctx, func_00298F18, self, at + 4, pmajor) + 1;
    if (p >= end) st<s32>(ctx, pminor, 0);
    else call(ctx, func_00298F18, self, p, pminor);
    ret(ctx, 1);
}

// Reads decimal digits up to the first other character, stores the value and returns the address
// where it stopped. For "27x" it stores 27 and returns the address of the x; with no digit it
// stores 0 and returns p unchanged.
GUEST_FUNCTION_EU(0x00298F18, 0x88, func_00298F18) {
    u32 p = arg<0>(ctx), out = arg<1>(ctx);
    u32 value = 0;
    for (;;) {
        poll(ctx);
        u8 c = ld<u8>(ctx, p);
        if (c < '0' || c > '9') break;
        value = value * 10 + (u32)(c - '0');
        ++p;
    }
    st<u32>(ctx, out, value);
    ret(ctx, p);
}

// ---- Field readers --------------------------------------------------------------------------------------------
// The default first, then the field when the record is supported (and its version is enough).
enum SfdHeaderWidth { SFD_HEADER_WORD, SFD_HEADER_BYTE, SFD_HEADER_HALF };
// Shared body of the gated readers. The fallback is stored before the tests, so a caller that
// ignores the return value still finds a defined word in out; a return of 1 means the value came
// from the block.
KV_INLINE void sfd_header_read(GuestContext* ctx, u32 self, u32 offset, SfdHeaderWidth width, s32 fallback, s32 min_version) {
    u32 r = arg<0>(ctx), out = arg<1>(ctx);
    st<s32>(ctx, out, fallback);
    if (call(ctx, func_00298770, self, r) == 0) return ret(ctx, 0);
    if (SfdHeaderReader::version.get(ctx, r) < min_version) return ret(ctx, 0);
    u32 a = SfdHeaderReader::block.get(ctx, r) + offset;
    // Bytes are widened without sign and halves with it: a byte of 0xFF reads as 255, a half of
    // 0xFFFF as -1.
    s32 v = width == SFD_HEADER_BYTE ? (s32)ld<u8>(ctx, a) : width == SFD_HEADER_HALF ? (s32)ld<s16>(ctx, a) : ld<s32>(ctx, a);
    st<s32>(ctx, out, v);
    ret(ctx, 1);
}
// The readers that test the version word alone.
KV_INLINE void sfd_header_read_v225(GuestContext* ctx, u32 offset) {
    // A version of 225 is already above the 110 floor of func_00298770, so no separate version
    // rule is needed here.
    u32 r = arg<0>(ctx), out = arg<1>(ctx);
    st<s32>(ctx, out, 0);
    if (SfdHeaderReader::version.get(ctx, r) < 225) return ret(ctx, 0);
    st<s32>(ctx, out, ld<s32>(ctx, SfdHeaderReader::block.get(ctx, r) + offset));
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x00298D78, 0x50, func_00298D78) { sfd_header_read(ctx, self, 128, SFD_HEADER_WORD, 0, 0); }
// The fallback of -1 cannot be mistaken for a stored byte, which reads as 0 to 255.
GUEST_FUNCTION_EU(0x00298DC8, 0x50, func_00298DC8) { sfd_header_read(ctx, self, 132, SFD_HEADER_BYTE, -1, 0); }
GUEST_FUNCTION_EU(0x00298E18, 0x50, func_00298E18) { sfd_header_read(ctx, self, 136, SFD_HEADER_HALF, 0, 0); }
GUEST_FUNCTION_EU(0x00298E68, 0x50, func_00298E68) { sfd_header_read(ctx, self, 140, SFD_HEADER_WORD, 0, 0); }
GUEST_FUNCTION_EU(0x00298FA0, 0x50, func_00298FA0) { sfd_header_read(ctx, self, 176, SFD_HEADER_BYTE, 0, 0); }
GUEST_FUNCTION_EU(0x00298FF0, 0x50, func_00298FF0) { sfd_header_read(ctx, self, 177, SFD_HEADER_BYTE, 0, 0); }
GUEST_FUNCTION_EU(0x00299040, 0x50, func_00299040) { sfd_header_read(ctx, self, 178, SFD_HEADER_BYTE, 0, 0); }
GUEST_FUNCTION_EU(0x00299090, 0x50, func_00299090) { sfd_header_read(ctx, self, 179, SFD_HEADER_BYTE, 0, 0); }
// The limit of 110 shuts out version 107, which func_00298770 alone would let through.
GUEST_FUNCTION_EU(0x002990E0, 0x68, func_002990E0) { sfd_header_read(ctx, self, 180, SFD_HEADER_WORD, 0, 110); }
GUEST_FUNCTION_EU(0x00299148, 0x50, func_00299148) { sfd_header_read(ctx, self, 184, SFD_HEADER_WORD, 0, 0); }
GUEST_FUNCTION_EU(0x00299198, 0x50, func_00299198) { sfd_header_read(ctx, self, 188, SFD_HEADER_WORD, 0, 0); }
GUEST_FUNCTION_EU(0x002991E8, 0x50, func_002991E8) { sfd_header_read(ctx, self, 192, SFD_HEADER_WORD, 0, 0); }
GUEST_FUNCTION_EU(0x00299238, 0x38, func_00299238) { sfd_header_read_v225(ctx, 196); }
GUEST_FUNCTION_EU(0x00299270, 0x38, func_00299270) { sfd_header_read_v225(ctx, 200); }

// The texts, cleared and copied whole so that a full field is still NUL-terminated.
KV_INLINE void sfd_header_text_read(GuestContext* ctx, u32 self, u32 offset, u32 length, bool clear_first) {
    u32 r = arg<0>(ctx), out = arg<1>(ctx);
    // With clear_first false, a refused record leaves out exactly as the caller passed it, so the
    // return value must be checked before the text is used.
    if (clear_first) st<u8>(ctx, out, 0);
    if (call(ctx, func_00298770, self, r) == 0) return ret(ctx, 0);
    // out must have room for length + 1 bytes: 13 for the two 12-byte texts and 65 for the 64-byte
    // one.
    call(ctx, memset, self, out, 0u, length + 1);
    sfd_copy(ctx, out, SfdHeaderReader::block.get(ctx, r) + offset, length);
    ret(ctx, 1);
}
GUEST_FUNCTION_EU(0x00298A58, 0x70, func_00298A58) { sfd_header_text_read(ctx, self, 64, 12, false); }
GUEST_FUNCTION_EU(0x00298AC8, 0x70, func_00298AC8) { sfd_header_text_read(ctx, self, 76, 12, true); }
GUEST_FUNCTION_EU(0x00298CA0, 0xD8, func_00298CA0) { sfd_header_text_read(ctx, self, 224, 64, true); }

}  // namespace guest
