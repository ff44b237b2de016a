// The video decoder record of an SFD handle: creation with its MPEG unit and IPU block,
// initialisation of its picture entries and user-data table, preparation with the stream header
// block, destruction, and the decoder operations that do nothing or refuse.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Sets up, prepares and tears down the video decoder record embedded in a handle. Creation first
// checks and copies shared settings from global data into the record, then makes a unit, attaches
// an error call-back to it and stores it in the record last. Preparation may feed the unit a kept
// header block and picks which unit kinds are accepted first, which the dispatch code later tests.
// Destruction writes the settings back to the global data and releases the unit. A zero unit field
// means there is nothing to release, and failures go through func_002879A8 with a 0xFF000Fxx code.
GUEST_DECLARE2(func_0028E560, 0x0028E560, 0x002914B0);
GUEST_DECLARE2(func_0028E758, 0x0028E758, 0x002916A8);
GUEST_DECLARE2(func_0028E820, 0x0028E820, 0x00291770);
GUEST_DECLARE2(func_0028E8C0, 0x0028E8C0, 0x00291810);
GUEST_DECLARE2(func_0028E8E0, 0x0028E8E0, 0x00291830);
GUEST_DECLARE2(func_0028EB08, 0x0028EB08, 0x00291A58);
GUEST_DECLARE2(func_0028EFC0, 0x0028EFC0, 0x00291F10);
GUEST_DECLARE2(func_0028F0B8, 0x0028F0B8, 0x00292008);
GUEST_DECLARE2(func_0028BE50, 0x0028BE50, 0x0028EDA0);
GUEST_DECLARE2(func_00290590, 0x00290590, 0x002934E0);
GUEST_DECLARE2(func_002909B8, 0x002909B8, 0x00293908);
GUEST_DECLARE2(func_00277E38, 0x00277E38, 0x0027AD88);
GUEST_DECLARE2(func_00277FC0, 0x00277FC0, 0x0027AF10);
GUEST_DECLARE2(func_00278040, 0x00278040, 0x0027AF90);
GUEST_DECLARE2(func_00275838, 0x00275838, 0x00278788);
GUEST_DECLARE2(func_00276150, 0x00276150, 0x002790A0);
GUEST_DECLARE2(func_00272320, 0x00272320, 0x00275270);

// This is the first address in func_0028E938's definition, whose second is 0x00291888. It goes
// through cri_code before it is registered, so keep it equal to that first address.
constexpr u32 k_unit_error_callback = 0x0028E938;

GUEST_FUNCTION2(0x0028E400, 348, 0x00291350, 348, func_0028E400) {
    u32 handle = arg<0>(ctx);
    if (call(ctx, func_00294A30, self, handle, 5u) == 0) return ret(ctx, 0);
    u32 record = handle + SfdHandle::video_decoder_record;
    // The pointer is set before func_0028E560 runs, so from here on the record can be found
    // through the handle even if a later step fails.
    SfdHandle::video_decoder.set(ctx, handle, record);
    if (u32 r = call(ctx, func_0028E560, self, handle, record)) return ret(ctx, r);
    call(ctx, func_00290590, self, handle);
    u32 unit = call(ctx, func_00277E38, self);
    if (unit == 0) return ret(ctx, call(ctx, func_002879A8, self, 0u, 0xFF000F0Au));
    // The handle is passed along with the call-back, which needs it to report an error. If
    // registration fails, the new unit is released here, because the record does not hold it yet
    // and func_0028E978 would not find it.
    if (call(ctx, func_00275838, self, unit, cri_code(k_unit_error_callback), handle) != 0) {
        call(ctx, func_0028EB08, self, unit);
        return ret(ctx, call(ctx, func_002879A8, self, 0u, 0xFF000F0Bu));
    }
    call(ctx, func_00278040, self, unit, 1u, call(ctx, func_00294A30, self, handle, 0u));
    call(ctx, func_00278040, self, unit, 2u, call(ctx, func_00294A30, self, handle, 1u));
    call(ctx, func_00278040, self, unit, 6u, (u32)SfdHandle::output_layout.get(ctx, handle));
    // The unit is stored only after its setup. Until then the field keeps the 0 written by
    // func_0028E560, and func_0028E978 returns early on 0.
    SfdVideoDecoder::unit.set(ctx, record, unit);
    if (call(ctx, func_00292D58, self) != 0) {
        u32 settings = sfd_data(ctx, k_video_user_settings);
        call(ctx, func_0028A348, self, handle, ld<u32>(ctx, settings), ld<u32>(ctx, settings + 4), ld<u32>(ctx, settings + 8));
    }
    ret(ctx, 0);
}

// Fills the record from the global settings once func_0028E758 accepts them; on refusal the record
// is left untouched and 0xFF000F15 is reported. The buffer list must be copied before
// func_0028E820, which reads the record's own copy.
GUEST_FUNCTION2(0x0028E560, 504, 0x002914B0, 504, func_0028E560) {
    using namespace SfdVideoDecoder;
    u32 record = arg<1>(ctx);
    if (call(ctx, func_0028E758, self) != 0) return ret(ctx, call(ctx, func_002879A8, self, 0u, 0xFF000F15u));
    sfd_copy(ctx, record + config, sfd_data(ctx, k_video_config), 36);
    sfd_copy(ctx, record + 40, sfd_data(ctx, k_video_library_areas), 8);
    sfd_copy(ctx, record + buffers, sfd_data(ctx, k_video_buffers), 64);
    skip_state.set(ctx, record, 5);
    accepted_kinds.set(ctx, record, 192);
    backward_slot.set(ctx, record, 1);
    unit.set(ctx, record, 0);
    handed_out.set(ctx, record, 0);
    forward_slot.set(ctx, record, 0);
    end_of_pictures.set(ctx, record, 0);
    header_flag.set(ctx, record, 0);
    // Offsets 352, 356, 360, 364, 368 and 372 are cleared, with 372 included.
    for (u32 o = 352; o <= 372; o += 4) st<u32>(ctx, record + o, 0);  // no poll: six words
    call(ctx, func_0028E820, self, record + entries, record + buffers, 16u);
    lateness_skips.set(ctx, record, 0);
    sequences.set(ctx, record, 0);
    call(ctx, func_0028E8C0, self, record + info);
    gop_count.set(ctx, record, -1);
    new_gop.set(ctx, record, 0);
    stream_limit.set(ctx, record, 0x7FFFFFFF);
    call(ctx, func_0028BE50, self, record + interpolation);
    call(ctx, func_0028E8E0, self, record + user_table);
    // Each picture entry gets its own 8-byte pair in the user table, after a 28-byte head. Entry 0
    // points at offset 28 and entry 15 at 28 + 120 = 148, so the last pair ends at 156, the size
    // cleared by func_0028E8E0.
    for (s32 k = 15; k >= 0; --k) {
        poll(ctx);
        VideoPictureEntry::user_pair.set(ctx, picture(record, (u32)k), record + user_table + 28 + 8 * (u32)k);
    }
    ret(ctx, 0);
}

// Returns 0 when the global settings are usable and -1 otherwise. It only reads, so it can run
// before anything is written to the record.
GUEST_FUNCTION2(0x0028E758, 196, 0x002916A8, 196, func_0028E758) {
    u32 config = sfd_data(ctx, k_video_config);
    s32 count = ld<s32>(ctx, config + 28);
    if (count < 1 || count > 16) return ret(ctx, (u32)-1);
    // With both of these words nonzero, the settings pass without a look at the library areas or
    // buffers. If either is zero, both area addresses and the first count buffer addresses must be
    // nonzero; a count of 3 tests the words at 0, 4 and 8.
    if (ld<u32>(ctx, config + 16) != 0 && ld<u32>(ctx, config + 32) != 0) return ret(ctx, 0);
    u32 areas = sfd_data(ctx, k_video_library_areas);
    if (ld<u32>(ctx, areas) == 0 || ld<u32>(ctx, areas + 4) == 0) return ret(ctx, (u32)-1);
    u32 buffers = sfd_data(ctx, k_video_buffers);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        if (ld<u32>(ctx, buffers + 4 * (u32)i) == 0) return ret(ctx, (u32)-1);
    }
    ret(ctx, 0);
}

// Resets count consecutive entries and gives each the next address from the buffer list.
// func_0028E560 passes 16 whatever the configured picture count, so all 16 entries are
// initialised.
GUEST_FUNCTION2(0x0028E820, 160, 0x00291770, 160, func_0028E820) {
    using namespace VideoPictureEntry;
    u32 e = arg<0>(ctx), buffers = arg<1>(ctx);
    s32 count = arg<2, s32>(ctx);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        state.set(ctx, e, 0);
        holds.set(ctx, e, 0);
        call(ctx, func_00295038, self, e + time_record, 0u);
        time.set(ctx, e, 0);
        buffer.set(ctx, e, ld<u32>(ctx, buffers));
        buffers += 4;
        rate.set(ctx, e, 1);
        for (u32 o = 64; o <= 80; o += 4) st<u32>(ctx, e + o, 0);  // no poll: five words
        call(ctx, func_0028E8C0, self, e + info);
        context_word.set(ctx, e, 0);
        e += size;
    }
}

// The info blocks of the record and of its picture entries both go through this helper, so they
// start out in the same form.
GUEST_FUNCTION2(0x0028E8C0, 28, 0x00291810, 28, func_0028E8C0) { call(ctx, func_00272320, self, arg<0>(ctx), 0xFFFFFFFFu, 32u); }

GUEST_FUNCTION2(0x0028E8E0, 84, 0x00291830, 84, func_0028E8E0) {
    for (u32 o = 0; o < 156; o += 4) st<u32>(ctx, arg<0>(ctx) + o, 0);  // no poll: a fixed table
}

// The unit's error call-back: lack of data (-2, -3) is no error of the handle.
GUEST_FUNCTION2(0x0028E938, 64, 0x00291888, 64, func_0028E938) {
    u32 handle = arg<0>(ctx);
    s32 code = arg<1, s32>(ctx);
    // Zero is also ignored. Other codes are passed on unchanged, with the handle.
    if (code == 0 || code == -2 || code == -3) return;
    call(ctx, func_002879A8, self, handle, (u32)code);
}

// Undoes the creation. A second call after success does nothing, because the unit field is then 0.
GUEST_FUNCTION2(0x0028E978, 396, 0x002918C8, 396, func_0028E978) {
    using namespace SfdVideoDecoder;
    u32 handle = arg<0>(ctx), record = sfd_decoder(ctx, handle);
    u32 u = unit.get(ctx, record);
    if (u == 0) return ret(ctx, 0);
    // These copies run opposite to those in func_0028E560: the record's values go back to the
    // global data, where a later creation reads its settings. The first 12 bytes of the user table
    // return to the user settings that func_0028E400 reads.
    sfd_copy(ctx, sfd_data(ctx, k_video_config), record + config, 36);
    sfd_copy(ctx, sfd_data(ctx, k_video_library_areas), record + 40, 8);
    sfd_copy(ctx, sfd_data(ctx, k_video_buffers), record + buffers, 64);
    sfd_copy(ctx, sfd_data(ctx, k_video_user_settings), record + user_table, 12);
    call(ctx, func_002909B8, self, handle);
    if (call(ctx, func_0028EB08, self, u) != 0) return ret(ctx, call(ctx, func_002879A8, self, handle, 0xFF000F0Cu));
    // The field is cleared only after a successful release; on failure it still holds the unit.
    unit.set(ctx, record, 0);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x0028EB08, 20, 0x00291A58, 20, func_0028EB08) { ret(ctx, call(ctx, func_00277FC0, self, arg<0>(ctx))); }

GUEST_FUNCTION2(0x0028EF50, 112, 0x00291EA0, 112, func_0028EF50) {
    u32 handle = arg<0>(ctx), record = sfd_decoder(ctx, handle);
    Frame f(ctx, 0x10);
    u32 flag = f.at(0);
    if (u32 r = call(ctx, func_0028EFC0, self, handle, record, flag)) return ret(ctx, r);
    SfdVideoDecoder::skip_state.set(ctx, record, 2);
    // The kind 8 bit is added to 192, giving 200, only if a header block was really fed to the
    // unit and setting 48 is nonzero. Setting 48 is not queried when the flag is 0.
    u32 kinds = ld<u32>(ctx, flag) != 0 && call(ctx, func_00294A30, self, handle, 48u) != 0 ? 200u : 192u;
    SfdVideoDecoder::accepted_kinds.set(ctx, record, kinds);
    ret(ctx, 0);
}

// Hands the first sequence header unit kept by the stream set-up to the unit as its input.
GUEST_FUNCTION2(0x0028EFC0, 248, 0x00291F10, 248, func_0028EFC0) {
    u32 handle = arg<0>(ctx), record = arg<1>(ctx), out = arg<2>(ctx);
    // Cleared first, so that the early return and the error path both leave 0, meaning that no
    // header was fed.
    st<u32>(ctx, out, 0);
    u32 block = call(ctx, func_0028F0B8, self, handle);
    if (block == 0 || ld<u32>(ctx, block) == 0) return ret(ctx, 0);
    // The block holds 44 bytes at offset 12, ending at 56 where the header data starts. The data's
    // length word is at 568, which leaves 512 bytes for the data.
    sfd_copy(ctx, handle + SfdHandle::first_picture, block + 12, 44);
    Frame f(ctx, 0x20);
    u32 range = f.at(0), work = f.at(8);
    st<u32>(ctx, range, block + 56);
    st<u32>(ctx, range + 4, ld<u32>(ctx, block + 568));
    if (call(ctx, func_00276150, self, SfdVideoDecoder::unit.get(ctx, record), range, work) != 0)
        return ret(ctx, call(ctx, func_002879A8, self, handle, 0xFF000F1Bu));
    st<u32>(ctx, out, 1);
    ret(ctx, 0);
}

// Gives the address of the kept header block, or 0 if there is no owner or the record has already
// counted a sequence, so the kept header serves only before the first one.
GUEST_FUNCTION2(0x0028F0B8, 48, 0x00292008, 48, func_0028F0B8) {
    u32 handle = arg<0>(ctx), owner = SfdHandle::header_block_owner.get(ctx, handle);
    if (owner == 0 || SfdVideoDecoder::sequences.get(ctx, sfd_decoder(ctx, handle)) > 0) return ret(ctx, 0);
    ret(ctx, owner + 2768);
}

// These four operations succeed without touching the handle.
GUEST_FUNCTION2(0x0028EB20, 8, 0x00291A70, 8, func_0028EB20) { ret(ctx, 0); }
GUEST_FUNCTION2(0x0028EB28, 8, 0x00291A78, 8, func_0028EB28) { ret(ctx, 0); }
GUEST_FUNCTION2(0x0028EB30, 8, 0x00291A80, 8, func_0028EB30) { ret(ctx, 0); }
GUEST_FUNCTION2(0x0028EB38, 8, 0x00291A88, 8, func_0028EB38) { ret(ctx, 0); }
// This operation and the next refuse by reporting 0xFF000F0D on the handle and returning the
// reporter's result.
GUEST_FUNCTION2(0x0028EB40, 28, 0x00291A90, 28, func_0028EB40) { ret(ctx, call(ctx, func_002879A8, self, arg<0>(ctx), 0xFF000F0Du)); }
GUEST_FUNCTION2(0x0028EB60, 28, 0x00291AB0, 28, func_0028EB60) { ret(ctx, call(ctx, func_002879A8, self, arg<0>(ctx), 0xFF000F0Du)); }

}  // namespace guest
