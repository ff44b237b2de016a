// Seamless and loop play: files entered into a handle's seamless list by name, by name and
// sector range or from an AFS partition, the seamless start, the loop variants, the stream link
// that tells the SFD handle that data continues across file ends, and the list's getters.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
KV_INLINE u32 mw_list(GuestContext* ctx, u32 h) { return MwPlayer::seamless.get(ctx, h); }
}  // namespace

GUEST_FUNCTION_EU(0x0027FCB0, 0xC0, mwPlyEntryFname) {
    u32 h = arg<0>(ctx), name = arg<1>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::entry_bad_handle);
    if (name == 0) return mw_report(ctx, self, mw_msg::entry_null);
    if ((s32)call(ctx, func_00261BA0, self, mw_list(ctx, h), name) >= 0) {
        MwPlayer::entries.set(ctx, h, MwPlayer::entries.get(ctx, h) + 1);
    } else {
        MwPlayer::state.set(ctx, h, 4);
        mw_report(ctx, self, mw_msg::entry_refused, name);
    }
}

GUEST_FUNCTION_EU(0x00280100, 0x88, mwPlyEntryFnameRange) {
    u32 h = arg<0>(ctx), name = arg<1>(ctx), first = arg<2>(ctx), range = arg<3>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::range_bad_handle, name, 0u, first, range);
    call(ctx, func_00261BC8, self, mw_list(ctx, h), name, 0u, first, range);
}

GUEST_FUNCTION_EU(0x0027FD70, 0x90, mwPlyStartSeamless) {
    u32 h = arg<0>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::seamless_bad_handle);
    call(ctx, mwPlyLinkStm, self, h, 1u);
    call(ctx, mwSfdStartSj, self, h, MwPlayer::ring_sj.get(ctx, h));
    call(ctx, func_0027C8A8, self, h);
    call(ctx, func_00261DA0, self, mw_list(ctx, h));
    if (u32 input = MwPlayer::input.get(ctx, h)) sj_call(ctx, input, SjInterface::reset, self);
    call(ctx, func_00278B20, self, h);
}

GUEST_FUNCTION_EU(0x0027FE00, 0x58, mwPlySetLpFlg) {
    u32 h = arg<0>(ctx), flag = arg<1>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::loop_flag_bad_handle);
    call(ctx, func_002622F8, self, mw_list(ctx, h), flag);
}

GUEST_FUNCTION_EU(0x0027FE58, 0xA8, mwPlyStartFnameLp) {
    u32 h = arg<0>(ctx), name = arg<1>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::fname_loop_bad_handle);
    if (name == 0) return mw_report(ctx, self, mw_msg::fname_loop_null);
    call(ctx, func_0027C958, self, h, name);
    call(ctx, func_00261E08, self, mw_list(ctx, h));
    call(ctx, mwPlyEntryFname, self, h, MwPlayer::name.get(ctx, h));
    call(ctx, mwPlySetLpFlg, self, h, 1u);
    call(ctx, mwPlyStartSeamless, self, h);
}

// Loop start of an AFS file. The entry after the prologue goes on in the frame its caller made:
// the handle and partition id kept in $s0 and $s1, the file id still in $a2; it ends by closing
// that 32-byte frame ($s0 at +0, $s1 at +8, $ra at +16).
GUEST_FUNCTION_EU(0x00280078, 0x88, mwPlyStartAfsLp) {
    const bool inner = entry == self + 0x18;
    u32 h = inner ? (u32)reg(ctx, S0) : arg<0>(ctx), partition = inner ? (u32)reg(ctx, S1) : arg<1>(ctx), file = arg<2>(ctx);
    if (!mw_check(ctx, h, self)) {
        mw_report(ctx, self, mw_msg::afs_loop_bad_handle);
    } else {
        call(ctx, func_00261E08, self, mw_list(ctx, h));
        call(ctx, mwPlyEntryAfs, self, h, partition, file);
        call(ctx, mwPlySetLpFlg, self, h, 1u);
        call(ctx, mwPlyStartSeamless, self, h);
    }
    if (inner) {
        const u32 sp = (u32)reg(ctx, SP);
        set_reg64(ctx, S0, ld<u64>(ctx, sp + 0));
        set_reg64(ctx, S1, ld<u64>(ctx, sp + 8));
        set_reg64(ctx, RA, ld<u64>(ctx, sp + 16));
        set_reg(ctx, SP, sp + 32);
    }
}
GUEST_ENTRY_EU(0x00280090, mwPlyStartAfsLp);

// Loop start of a sector range; its entry at +0x88 is the final jump to the seamless start.
GUEST_FUNCTION_EU(0x00280188, 0xA0, mwPlyStartFnameRangeLp) {
    u32 h = arg<0>(ctx), name = arg<1>(ctx), first = arg<2>(ctx), range = arg<3>(ctx);
    if (entry == self + 0x88) return jump(ctx, mwPlyStartSeamless);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::range_loop_bad_handle);
    call(ctx, func_00261E08, self, mw_list(ctx, h));
    call(ctx, mwPlyEntryFnameRange, self, h, name, first, range);
    call(ctx, mwPlySetLpFlg, self, h, 1u);
    call(ctx, mwPlyStartSeamless, self, h);
}
GUEST_ENTRY_EU(0x00280210, mwPlyStartFnameRangeLp);

GUEST_FUNCTION_EU(0x0027FF00, 0x58, mwPlyReleaseLp) {
    u32 h = arg<0>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::release_loop_bad_handle);
    call(ctx, mwPlySetLpFlg, self, h, 0u);
    call(ctx, mwPlyReleaseSeamless, self, h);
}

GUEST_FUNCTION_EU(0x0027FF58, 0x48, mwPlyReleaseSeamless) {
    u32 h = arg<0>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::release_bad_handle);
    call(ctx, mwPlyLinkStm, self, h, 0u);
}

// The stream link (handle, flag): the SFD handle hears of the rising edge; the falling edge is
// left to the player server.
GUEST_FUNCTION_EU(0x002803D0, 0xA0, mwPlyLinkStm) {
    u32 h = arg<0>(ctx), flag = arg<1>(ctx);
    if (!mw_check(ctx, h, self)) return mw_report(ctx, self, mw_msg::link_bad_handle);
    u8 linked = MwPlayer::linked.get(ctx, h);
    if (linked == 1 && flag == 0) MwPlayer::unlink_requested.set(ctx, h, 1);
    if (linked == 0 && flag == 1 && call(ctx, func_00285AD8, self, MwPlayer::sfd.get(ctx, h)) != 0) mw_report(ctx, self, mw_msg::link_failed);
    MwPlayer::linked.set(ctx, h, (u8)flag);
}

GUEST_FUNCTION_EU(0x00280228, 0xA8, mwPlyGetSlFname) {
    u32 h = arg<0>(ctx);
    s32 index = arg<1, s32>(ctx);
    if (!mw_check(ctx, h, self)) {
        mw_report(ctx, self, mw_msg::sl_fname_bad_handle);
        return ret(ctx, 0);
    }
    if (index >= (s32)call(ctx, func_0027FFA0, self, h)) return ret(ctx, 0);
    if (index < 0) {
        mw_report(ctx, self, mw_msg::sl_fname_index);
        return ret(ctx, 0);
    }
    u32 key = call(ctx, func_002802E8, self, h, (u32)index);
    ret(ctx, call(ctx, func_00280300, self, h, key));
}

// Loop start of a block of memory (handle, address, size) through a memory file name.
GUEST_FUNCTION_EU(0x00280470, 0x60, func_00280470) {
    u32 h = arg<0>(ctx), address = arg<1>(ctx), size = arg<2>(ctx);
    Frame f(ctx, 64);
    u32 name = f.at(0);
    call(ctx, sprintf, self, name, mw_memory_name_format, address, (size + 2047) / 2048);
    call(ctx, mwPlyStartFnameLp, self, h, name);
    call(ctx, memset, self, name, 0u, 20u);
}

GUEST_FUNCTION_EU(0x00280348, 0x28, func_00280348) { ret(ctx, (s32)call(ctx, func_00261F30, self, arg<0>(ctx)) == 3 ? 1 : 0); }
GUEST_FUNCTION_EU(0x00280370, 0x30, func_00280370) {
    u32 list = mw_list(ctx, arg<0>(ctx));
    if (list != 0) call(ctx, func_002621E8, self, list, arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002803A0, 0x30, func_002803A0) {
    u32 out = arg<1>(ctx);
    st<u32>(ctx, out, call(ctx, func_00262250, self, mw_list(ctx, arg<0>(ctx))));
}

// Getters that forward to the seamless list.
GUEST_FUNCTION_EU(0x0027FFA0, 0x18, func_0027FFA0) { ret(ctx, call(ctx, func_00261F60, self, mw_list(ctx, arg<0>(ctx)))); }
GUEST_FUNCTION_EU(0x002802D0, 0x18, func_002802D0) { ret(ctx, call(ctx, func_00261F30, self, mw_list(ctx, arg<0>(ctx)))); }
GUEST_FUNCTION_EU(0x002802E8, 0x18, func_002802E8) { ret(ctx, call(ctx, func_00261F90, self, mw_list(ctx, arg<0>(ctx)), arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x00280300, 0x18, func_00280300) { ret(ctx, call(ctx, func_00262020, self, mw_list(ctx, arg<0>(ctx)), arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x00280318, 0x18, func_00280318) { ret(ctx, call(ctx, func_002620B8, self, mw_list(ctx, arg<0>(ctx)), arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x00280330, 0x18, func_00280330) { ret(ctx, call(ctx, func_00262150, self, mw_list(ctx, arg<0>(ctx)), arg<1>(ctx))); }

}  // namespace guest
