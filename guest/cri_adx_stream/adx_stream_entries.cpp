// The stream layer's public entries (each between its empty lock stubs), the plain setters and
// getters behind them, file sizes by name, the range set-up, the retry-limit setter and the
// adaptor that hands cvFs's error messages to the ADX error report.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
// This word sits directly before the range 2 pair. func_00252CA0 stores its argument here as it
// comes, with no check against the handle count.
constexpr DataAddr stm_entry_range1_count = 0x003F91F8;
// Two consecutive 32-bit words, written together by func_00252CB0 so that the index and the count
// stay in step.
constexpr DataAddr stm_entry_range2 = 0x003F91FC;  // first index, count
constexpr DataAddr stm_entry_retry_limit = 0x003F9208;

// No arguments are handed on here: each inner function reads its own from ctx, so the argument
// registers must still hold the caller's values when it starts. Because both stubs are empty, the
// bracket excludes nobody; an inner function that needs exclusion takes the critical section
// itself, as func_00254380 does.
void stm_entry(GuestContext* ctx, u32 self, GuestFunction inner) { adx_bracket(ctx, self, func_00252C90, inner, func_00252C98); }
}  // namespace

// ---- Public entries ---------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00253020, 0x48, 0x00255F70, 0x48, func_00253020) { stm_entry(ctx, self, func_00253068); }
GUEST_FUNCTION2(0x002530B0, 0x30, 0x00256000, 0x30, func_002530B0) { stm_entry(ctx, self, func_002530E0); }
GUEST_FUNCTION2(0x00253138, 0x70, 0x00256088, 0x70, func_00253138) { stm_entry(ctx, self, func_002531A8); }
GUEST_FUNCTION2(0x00253220, 0x70, 0x00256170, 0x70, func_00253220) { stm_entry(ctx, self, func_00253290); }
GUEST_FUNCTION2(0x002533C0, 0x38, 0x00256310, 0x38, func_002533C0) { stm_entry(ctx, self, func_002533F8); }
GUEST_FUNCTION2(0x00253400, 0x48, 0x00256350, 0x48, func_00253400) { stm_entry(ctx, self, func_00253448); }
// Also called by func_00253EE8, which is already running inside its own bracket.
GUEST_FUNCTION2(0x00253468, 0x38, 0x002563B8, 0x38, func_00253468) { stm_entry(ctx, self, func_002534A0); }
GUEST_FUNCTION2(0x002534F0, 0x38, 0x00256440, 0x38, func_002534F0) { stm_entry(ctx, self, func_00253528); }
GUEST_FUNCTION2(0x00253568, 0x48, 0x002564B8, 0x48, func_00253568) { stm_entry(ctx, self, func_002535B0); }
GUEST_FUNCTION2(0x002535F8, 0x30, 0x00256548, 0x30, func_002535F8) { stm_entry(ctx, self, func_00253628); }
GUEST_FUNCTION2(0x002532C8, 0x30, 0x00256218, 0x30, func_002532C8) { stm_entry(ctx, self, func_002532F8); }
GUEST_FUNCTION2(0x00253690, 0x30, 0x002565E0, 0x30, func_00253690) { stm_entry(ctx, self, func_002536C0); }
GUEST_FUNCTION2(0x00253338, 0x30, 0x00256288, 0x30, func_00253338) { stm_entry(ctx, self, func_00253368); }
GUEST_FUNCTION2(0x00253710, 0x50, 0x00256660, 0x50, func_00253710) { stm_entry(ctx, self, func_00253760); }
GUEST_FUNCTION2(0x00253770, 0x40, 0x002566C0, 0x40, func_00253770) { stm_entry(ctx, self, func_002537B0); }
GUEST_FUNCTION2(0x00253DB8, 0x28, 0x00256D08, 0x28, func_00253DB8) { stm_entry(ctx, self, func_00253DE0); }
GUEST_FUNCTION2(0x00253E60, 0x28, 0x00256DB0, 0x28, func_00253E60) { stm_entry(ctx, self, func_00253E88); }
GUEST_FUNCTION2(0x00253EA0, 0x48, 0x00256DF0, 0x48, func_00253EA0) { stm_entry(ctx, self, func_00253EE8); }
GUEST_FUNCTION2(0x00253F18, 0x58, 0x00256E68, 0x58, func_00253F18) { stm_entry(ctx, self, func_00253F70); }
GUEST_FUNCTION2(0x00253F88, 0x38, 0x00256ED8, 0x38, func_00253F88) { stm_entry(ctx, self, func_00253FC0); }
GUEST_FUNCTION2(0x00253FC8, 0x58, 0x00256F18, 0x58, func_00253FC8) { stm_entry(ctx, self, func_00254020); }
GUEST_FUNCTION2(0x00254030, 0x48, 0x00256F80, 0x48, func_00254030) { stm_entry(ctx, self, func_00254078); }
GUEST_FUNCTION2(0x00254090, 0x38, 0x00256FE0, 0x38, func_00254090) { stm_entry(ctx, self, func_002540C8); }
GUEST_FUNCTION2(0x002540D0, 0x38, 0x00257020, 0x38, func_002540D0) { stm_entry(ctx, self, func_00254108); }
GUEST_FUNCTION2(0x00254110, 0x38, 0x00257060, 0x38, func_00254110) { stm_entry(ctx, self, func_00254148); }
GUEST_FUNCTION2(0x00254160, 0x40, 0x002570B0, 0x40, func_00254160) { stm_entry(ctx, self, func_002541A0); }
GUEST_FUNCTION2(0x002541A8, 0x38, 0x002570F8, 0x38, func_002541A8) { stm_entry(ctx, self, func_002541E0); }
GUEST_FUNCTION2(0x00254228, 0x48, 0x00257178, 0x48, func_00254228) { stm_entry(ctx, self, func_00254270); }
GUEST_FUNCTION2(0x002542C8, 0x48, 0x00257218, 0x48, func_002542C8) { stm_entry(ctx, self, func_00254310); }
GUEST_FUNCTION2(0x00254340, 0x40, 0x00257290, 0x40, func_00254340) { stm_entry(ctx, self, func_00254380); }
GUEST_FUNCTION2(0x00254400, 0x40, 0x00257350, 0x40, func_00254400) { stm_entry(ctx, self, func_00254440); }
GUEST_FUNCTION2(0x00254450, 0x40, 0x002573A0, 0x40, func_00254450) { stm_entry(ctx, self, func_00254490); }
// The one entry here bracketed by adx_entry instead of stm_entry. Its argument is a plain value
// for a layer-wide word, not a stream handle.
GUEST_FUNCTION2(0x002544B0, 0x30, 0x00257400, 0x30, func_002544B0) { adx_entry(ctx, self, func_002544E0); }
GUEST_FUNCTION2(0x002544F0, 0x38, 0x00257440, 0x38, func_002544F0) { stm_entry(ctx, self, func_00254528); }
GUEST_FUNCTION2(0x00254530, 0x30, 0x00257480, 0x30, func_00254530) { stm_entry(ctx, self, func_00254560); }

// Brackets nest: func_00253EE8 and func_00254490 both call a public entry from inside one. That
// costs nothing while the stubs are empty, but a lock put in them would have to allow re-entry by
// its holder.
GUEST_FUNCTION2(0x00252C90, 0x8, 0x00255BE0, 0x8, func_00252C90) {}
GUEST_FUNCTION2(0x00252C98, 0x8, 0x00255BE8, 0x8, func_00252C98) {}

// ---- Setters and getters ----------------------------------------------------------------------------

GUEST_FUNCTION2(0x002533F8, 0x8, 0x00256348, 0x8, func_002533F8) { ret(ctx, (u32)(s32)AdxStreamHandle::status.get(ctx, arg<0>(ctx))); }

// Position, at most the length.
GUEST_FUNCTION2(0x00253448, 0x20, 0x00256398, 0x20, func_00253448) {
    using namespace AdxStreamHandle;
    u32 h = arg<0>(ctx);
    s32 pos = arg<1, s32>(ctx);
    // The requested value is stored first and corrected by the next line, so the field briefly
    // holds an unclamped position.
    position.set(ctx, h, pos);
    // With a length of 100 sectors, a request for 150 ends as 100 and one for 40 stays 40. Only
    // the upper end is limited: a negative request is kept as given.
    if (length_sectors.get(ctx, h) < pos) position.set(ctx, h, length_sectors.get(ctx, h));
    ret(ctx, (u32)position.get(ctx, h));
}

GUEST_FUNCTION2(0x002534A0, 0x18, 0x002563F0, 0x18, func_002534A0) {
    u32 h = arg<0>(ctx);
    // Without a file the answer is 0, even if the position field still holds a value from earlier.
    ret(ctx, AdxStreamHandle::file.get(ctx, h) != 0 ? (u32)AdxStreamHandle::position.get(ctx, h) : 0);
}

// Zeros in both arguments clear the call-back; the ADXT layer does this before it destroys a
// stream and before it starts a new file read.
GUEST_FUNCTION2(0x00253760, 0x10, 0x002566B0, 0x10, func_00253760) {
    AdxStreamHandle::end_callback.set(ctx, arg<0>(ctx), arg<1>(ctx));
    AdxStreamHandle::end_callback_arg.set(ctx, arg<0>(ctx), arg<2>(ctx));
}

// End position; a negative one is the length as it is now.
GUEST_FUNCTION2(0x002537B0, 0x18, 0x00256700, 0x18, func_002537B0) {
    u32 h = arg<0>(ctx);
    s32 pos = arg<1, s32>(ctx);
    // The length is copied, not linked: with 300 sectors, -1 stores 300, and a later change of
    // length leaves that 300 in place. A position of 0 or more is stored unchecked, even beyond
    // the length.
    AdxStreamHandle::end_position.set(ctx, h, pos < 0 ? AdxStreamHandle::length_sectors.get(ctx, h) : pos);
}

GUEST_FUNCTION2(0x00253EE8, 0x30, 0x00256E38, 0x30, func_00253EE8) {
    u32 out = arg<1>(ctx);  // taken before the call: the store's operands come in any order
    st<u32>(ctx, out, call(ctx, func_00253468, self, arg<0>(ctx)));
    ret(ctx, 1);
}

// Both results are written unconditionally, so both pointers must be valid: the reload threshold
// goes to the first, the request size to the second.
GUEST_FUNCTION2(0x00253F70, 0x18, 0x00256EC0, 0x18, func_00253F70) {
    u32 h = arg<0>(ctx);
    st<s32>(ctx, arg<1>(ctx), AdxStreamHandle::reload_bytes.get(ctx, h));
    st<s32>(ctx, arg<2>(ctx), AdxStreamHandle::request_bytes.get(ctx, h));
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x00253FC0, 0x8, 0x00256F10, 0x8, func_00253FC0) { ret(ctx, AdxStreamHandle::sj.get(ctx, arg<0>(ctx))); }

// Both values are in bytes and stored unchecked. The ADXT file start converts from sectors first,
// so 40 sectors arrive here as 81920.
GUEST_FUNCTION2(0x00254020, 0x10, 0x00256F70, 0x10, func_00254020) {
    u32 h = arg<0>(ctx);
    AdxStreamHandle::reload_bytes.set(ctx, h, arg<1, s32>(ctx));
    AdxStreamHandle::request_bytes.set(ctx, h, arg<2, s32>(ctx));
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x00254078, 0x10, 0x00256FC8, 0x10, func_00254078) {
    AdxStreamHandle::max_read_sectors.set(ctx, arg<0>(ctx), arg<1, s32>(ctx));
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x002540C8, 0x8, 0x00257018, 0x8, func_002540C8) { ret(ctx, (u32)AdxStreamHandle::length_bytes.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00254108, 0x8, 0x00257058, 0x8, func_00254108) { ret(ctx, (u32)AdxStreamHandle::length_sectors.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00254148, 0x18, 0x00257098, 0x18, func_00254148) { jump(ctx, cvFsGetFileSize); }
// Only the low 8 bits are kept, so 256 would store 0, while 1 stays 1.
GUEST_FUNCTION2(0x002541A0, 0x8, 0x002570F0, 0x8, func_002541A0) { AdxStreamHandle::pause.set(ctx, arg<0>(ctx), (s8)arg<1>(ctx)); }
// The signed byte is widened with its sign, so a stored 0xFF comes back as 0xFFFFFFFF.
GUEST_FUNCTION2(0x002541E0, 0x8, 0x00257130, 0x8, func_002541E0) { ret(ctx, (u32)(s32)AdxStreamHandle::pause.get(ctx, arg<0>(ctx))); }

// A file's size in sectors by name.
GUEST_FUNCTION2(0x00254270, 0x58, 0x002571C0, 0x58, func_00254270) {
    u32 out = arg<1>(ctx);
    s32 bytes = (s32)call(ctx, cvFsGetFileSize, self, arg<0>(ctx));
    // A partly filled last sector counts as a whole one: 5000 bytes give 2 and a remainder of 904,
    // so 3 sectors, while 4096 bytes give exactly 2 and an empty file 0.
    st<s32>(ctx, out, div32(bytes, 2048) + (rem32(bytes, 2048) > 0 ? 1 : 0));
    // The result is 1 whatever cvFs answered, so it says nothing about whether the name was found.
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x00254310, 0x30, 0x00257260, 0x30, func_00254310) {
    u32 out = arg<1>(ctx);
    st<u32>(ctx, out, call(ctx, cvFsGetFileSize, self, arg<0>(ctx)));
    ret(ctx, 1);
}

// Attaching an Sj buffer: its whole size becomes the reload threshold and the request size.
GUEST_FUNCTION2(0x00254380, 0x80, 0x002572D0, 0x80, func_00254380) {
    using namespace AdxStreamHandle;
    u32 h = arg<0>(ctx), buffer = arg<1>(ctx);
    sj.set(ctx, h, buffer);
    adx_enter(ctx, self);
    // Free plus filled bytes give the capacity however full the buffer is: 45536 free and 20000
    // filled make 65536. The two counts are separate calls, so the critical section keeps data
    // from moving between them and skewing the sum.
    buffer_bytes.set(ctx, h, sj_count(ctx, buffer, k_sj_free, self) + sj_count(ctx, buffer, k_sj_data, self));
    adx_leave(ctx, self);
    // These are defaults for a fresh buffer; func_00254020 can replace both afterwards, as the
    // ADXT file start does through its entry.
    reload_bytes.set(ctx, h, buffer_bytes.get(ctx, h));
    request_bytes.set(ctx, h, buffer_bytes.get(ctx, h));
    ret(ctx, (u32)buffer_bytes.get(ctx, h));
}

GUEST_FUNCTION2(0x00254440, 0x10, 0x00257390, 0x10, func_00254440) {
    u32 h = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    AdxStreamHandle::length_sectors.set(ctx, h, n);
    // The byte length becomes a whole number of sectors, so 3 sectors read back as 6144 bytes even
    // if the file is shorter. The product is a signed 32-bit value, so n must stay below 1048576.
    AdxStreamHandle::length_bytes.set(ctx, h, n * 2048);
    ret(ctx, (u32)(n * 2048));
}

GUEST_FUNCTION2(0x00254490, 0x20, 0x002573E0, 0x20, func_00254490) {
    u32 h = arg<0>(ctx);
    AdxStreamHandle::start_sector.set(ctx, h, arg<1, s32>(ctx));
    // A new start sector also rewinds the position to 0, through the public entry, and the caller
    // gets the position that results.
    ret(ctx, call(ctx, func_00253400, self, h, 0u));
}

// One word serves the whole layer, so a new limit is not tied to any single handle.
GUEST_FUNCTION2(0x002544E0, 0x10, 0x00257430, 0x10, func_002544E0) { st<u32>(ctx, stm_entry_retry_limit, arg<0>(ctx)); }
GUEST_FUNCTION2(0x00254528, 0x8, 0x00257478, 0x8, func_00254528) { ret(ctx, (u32)(s32)AdxStreamHandle::read_busy.get(ctx, arg<0>(ctx))); }

// ---- Functions without the lock bracket -------------------------------------------------------------

GUEST_FUNCTION2(0x00252CA0, 0x10, 0x00255BF0, 0x10, func_00252CA0) { st<u32>(ctx, stm_entry_range1_count, arg<0>(ctx)); }

// Range 2 as the last n handles of the table.
GUEST_FUNCTION2(0x00252CB0, 0x20, 0x00255C00, 0x20, func_00252CB0) {
    s32 n = arg<0, s32>(ctx);
    // For n = 4 the range starts at COUNT - 4 and holds 4 handles; n = 0 gives an empty range
    // starting at COUNT. n is not checked and must lie between 0 and COUNT, or the first index
    // falls outside the table.
    st<s32>(ctx, stm_entry_range2, (s32)AdxStreamHandle::COUNT - n);
    st<s32>(ctx, stm_entry_range2 + 4, n);
}

GUEST_FUNCTION2(0x00252D18, 0x8, 0x00255C68, 0x8, func_00252D18) {}
GUEST_FUNCTION2(0x00254088, 0x8, 0x00256FD8, 0x8, func_00254088) {}
GUEST_FUNCTION2(0x002533B8, 0x8, 0x00256308, 0x8, func_002533B8) { ret(ctx, (u32)(s32)AdxStreamHandle::file_open.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION2(0x002541E8, 0x30, 0x00257138, 0x30, func_002541E8) {
    // Read before the call, which may reuse the argument registers.
    u32 out = arg<1>(ctx);
    u32 status = call(ctx, cvFsGetStat, self, AdxStreamHandle::file.get(ctx, arg<0>(ctx)));
    st<u32>(ctx, out, status);
    // The status itself is returned as well as stored, unlike the neighbouring getters that return
    // a fixed 1.
    ret(ctx, status);
}

GUEST_FUNCTION2(0x00254218, 0x10, 0x00257168, 0x10, func_00254218) {
    // The handle is ignored: the output is 0 for every stream.
    st<u32>(ctx, arg<1>(ctx), 0);
    ret(ctx, 1);
}

// cvFs's error call-back (object, message): the message to the ADX error report.
GUEST_FUNCTION2(0x002545E8, 0x118, 0x00257538, 0x118, func_002545E8) { call(ctx, func_00248E98, self, arg<1>(ctx)); }

}  // namespace guest
