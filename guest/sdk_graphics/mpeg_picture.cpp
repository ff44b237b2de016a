// The MPEG library's picture decoding: the picture into its record, slice by slice, each slice's
// macroblock loop over two macroblock slots (the IPU decodes one macroblock's blocks while the
// other is predicted and completed), and the wait for a macroblock's block data with the IPU's
// error recovery.
#include "guest/sdk_graphics/mpeg.h"

namespace guest {

GUEST_DECLARE(func_00109F00);  // all slices of a picture
GUEST_DECLARE(func_0010A148);  // one slice
GUEST_DECLARE(func_001099B0);  // wait for block data
GUEST_DECLARE(func_0010A018);  // slice start
GUEST_DECLARE(func_00109DF0);  // macroblock address increment
GUEST_DECLARE(func_0010A408);  // coded macroblock
GUEST_DECLARE(func_0010A348);  // skipped macroblock
GUEST_DECLARE(func_00107C40);  // motion compensation
GUEST_DECLARE(func_001089B8);  // macroblock completion

namespace {
constexpr DataAddr mpeg_picture_ipu_error = 0x00415F10;
constexpr DataAddr mpeg_picture_failed = 0x00415F68;
constexpr DataAddr mpeg_picture_field_pending = 0x004160C8;
constexpr DataAddr mpeg_picture_bad_structure = 0x004160E8;
constexpr u32 mpeg_picture_slot_flag = 1764;  // slot k's no-coefficient flag at W+1764 + 320k
}  // namespace

// The current picture into the current record of its group ($a0 work area): 1 success, 0
// failure, 4 abort; the record marked decoded unless it failed.
GUEST_FUNCTION(0x0010BEF0, 0xD0, func_0010BEF0) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    const u32 structure = W::picture_structure.get(ctx, w);
    if (structure == 3 && ld<u32>(ctx, w + 312) != 0) {
        call(ctx, func_0010E270, self, w, (u32)mpeg_picture_field_pending);
        st<u32>(ctx, w + 312, 0);
    }
    u32 r;
    if (structure == 2) {
        r = ld<u32>(ctx, w + 504);
    } else if (structure == 1) {
        r = ld<u32>(ctx, w + 488);
    } else {
        if (structure != 3) call(ctx, func_0010E270, self, w, (u32)mpeg_picture_bad_structure);
        r = ld<u32>(ctx, w + 472);
    }
    const u32 result = call(ctx, func_00109F00, self, w);
    if (result != 0) MpegPictureRecord::state.set(ctx, r, 1);
    ret(ctx, result);
}

// All slices of the picture: 1 success, 0 failure, 4 abort.
GUEST_FUNCTION(0x00109F00, 0x118, func_00109F00) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    W::current_slot.set(ctx, w, 0);
    u32 n = W::mb_width.get(ctx, w) * W::mb_height.get(ctx, w);
    if (W::picture_structure.get(ctx, w) != 3) n >>= 1;
    u32 r;
    do {
        poll(ctx);
        r = call(ctx, func_0010A148, self, w, n);
    } while (r == 1 || r == 3);
    call(ctx, func_0010AC58, self, w);
    if (call(ctx, func_001099B0, self, w) == 0) {
        if (W::abort.get(ctx, w) != 0) {
            ret(ctx, 4);
            return;
        }
        r = 2;
    }
    while (ld<u32>(ctx, IpuReg::d9_chcr) & HwReg::chcr_str) {
        poll(ctx);
    }
    if (r == 0) call(ctx, func_001089B8, self, w, W::current_slot.get(ctx, w) == 0 ? 1u : 0u);
    if (r - 1 < 2) call(ctx, func_0010E270, self, w, (u32)mpeg_picture_failed);
    ret(ctx, r == 0 ? 1 : 0);
}

// One slice's macroblock loop ($a0 work area, $a1 the picture's macroblocks): 0 done, 1
// macroblock error, 2 fatal error, 3 ended at a start code, 4 aborted. The entry at +0xb8 is the
// end-of-slice exit.
GUEST_FUNCTION(0x0010A148, 0x200, func_0010A148) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx), n = arg<1>(ctx);
    if (entry == self + 0xb8) {
        W::mb_error.set(ctx, w, 0);
        ret(ctx, 3);
        return;
    }
    // The macroblock state, passed by address: PMV (8 words), motion_vertical_field_select (4),
    // dmvector (2), the index, the skip count, macroblock_type, motion_type and dct_type.
    Frame f(ctx, 0x80);
    const u32 pmv = f.at(0x10), msel = f.at(0x30), dmv = f.at(0x40);
    const u32 index_at = f.at(0x48), skip_at = f.at(0x4C), type_at = f.at(0x50), motion_at = f.at(0x54),
              dct_at = f.at(0x58);
    auto end = [&](u32 result) {
        W::mb_error.set(ctx, w, 0);
        ret(ctx, result);
    };
    st<u32>(ctx, index_at, 0);
    st<u32>(ctx, skip_at, 0);
    const u32 started = call(ctx, func_0010A018, self, w, n, index_at, skip_at, pmv);
    if (started != 0) {
        ret(ctx, started);
        return;
    }
    W::mb_error.set(ctx, w, 0);
    while (ld<u32>(ctx, index_at) < n) {
        poll(ctx);
        const u32 k = W::current_slot.get(ctx, w);
        st<u32>(ctx, w + mpeg_picture_slot_flag + 320 * k, 0);
        if (call(ctx, func_001099B0, self, w) == 0) {
            ret(ctx, W::abort.get(ctx, w) != 0 ? 4 : 2);
            return;
        }
        if (ld<s32>(ctx, skip_at) == 0) {
            if (call(ctx, func_0010B1B8, self, w, 23u) == 0 || W::mb_error.get(ctx, w) != 0) return end(3);
            st<u32>(ctx, skip_at, call(ctx, func_00109DF0, self, w));
            if (W::mb_error.get(ctx, w) != 0) return end(1);
        }
        const s32 skip = ld<s32>(ctx, skip_at);
        if (skip == 1) {
            if (call(ctx, func_0010A408, self, w, type_at, motion_at, dct_at, pmv, msel, dmv) == 0) return end(1);
        } else if (skip > 1) {
            if (call(ctx, func_0010A348, self, w, pmv, motion_at, msel, type_at) == 0) return end(2);
        }
        const u32 index = ld<u32>(ctx, index_at);
        if (call(ctx, func_00107C40, self, w, index, (u32)skip, ld<u32>(ctx, type_at), ld<u32>(ctx, motion_at), pmv, msel,
                 dmv) == 0)
            return end(2);
        if (index != 0) call(ctx, func_001089B8, self, w, W::current_slot.get(ctx, w) ^ 1);
        st<u32>(ctx, index_at, index + 1);
        W::current_slot.set(ctx, w, W::current_slot.get(ctx, w) ^ 1);
        st<s32>(ctx, skip_at, skip - 1);
    }
    ret(ctx, 0);
}
GUEST_ENTRY(0x0010A200, func_0010A148);

// Wait for the last block decode's data ($a0 work area): 1, or 0 on an IPU error (recovered:
// the IPU reset between the save and restore callbacks, fromIPU stopped) or an abort.
GUEST_FUNCTION(0x001099B0, 0x298, func_001099B0) {
    namespace W = MpegWorkArea;
    const u32 w = arg<0>(ctx);
    call(ctx, func_0010AC58, self, w);
    if (ld<u32>(ctx, IpuReg::d3_qwc) != 0 && !(ld<u32>(ctx, IpuReg::ctrl) & 0x4000)) {
        for (;;) {
            poll(ctx);
            if (ld<u32>(ctx, IpuReg::d4_qwc) == 0 && !(ld<u32>(ctx, IpuReg::d4_chcr) & HwReg::chcr_str))
                mpeg_callback(ctx, w, MPEG_CB_DATA, self);
            if (W::abort.get(ctx, w) != 0) {
                mpeg_abort_ipu(ctx, self);
                ret(ctx, 0);
                return;
            }
            if (ld<u32>(ctx, IpuReg::d3_qwc) == 0 || (ld<u32>(ctx, IpuReg::ctrl) & 0x4000)) break;
        }
    }
    const u64 top = ld<u64>(ctx, IpuReg::top);
    W::window.set(ctx, w, (u32)top);
    const u32 bp = ld<u32>(ctx, IpuReg::bp) & 31;
    W::window_bits.set(ctx, w, !(top >> 63) ? 32 : bp == 0 ? 0 : (s32)(32 - bp));
    u32 result = 1;
    if (ld<u32>(ctx, IpuReg::ctrl) & 0x4000) {
        call(ctx, func_0010E270, self, w, (u32)mpeg_picture_ipu_error);
        mpeg_callback(ctx, w, MPEG_CB_SAVE, self);
        st<u32>(ctx, IpuReg::ctrl, 0x40000000);
        mpeg_callback(ctx, w, MPEG_CB_RESTORE, self);
        mpeg_write_chcr(ctx, IpuReg::d3_chcr, 0, self);
        result = 0;
        st<u32>(ctx, IpuReg::d3_qwc, 0);
    }
    ret(ctx, result);
}

}  // namespace guest
