// Audio plug-in work sizes in the form of a plug-in table's size slot, their wrappers, the move
// of a player's plug-in ring to another MPEG stream id, and two getters of the plug-in record.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
u32 mw_sizes_fill(GuestContext* ctx, u32 work, u32 ring, u32 extra) {
    st<u32>(ctx, arg<0>(ctx), work);
    st<u32>(ctx, arg<1>(ctx), ring);
    st<u32>(ctx, arg<2>(ctx), extra);
    return work + ring + extra;
}
}  // namespace

GUEST_FUNCTION_EU(0x00280548, 0x30, func_00280548) { ret(ctx, mw_sizes_fill(ctx, 149988, 40000, 2048)); }
GUEST_FUNCTION_EU(0x00280578, 0x38, func_00280578) { ret(ctx, mw_sizes_fill(ctx, 431404, 81000, 8192)); }

GUEST_FUNCTION_EU(0x002804D0, 0x28, func_002804D0) {
    Frame f(ctx, 32);
    ret(ctx, call(ctx, func_00280548, self, f.at(0), f.at(4), f.at(8)));
}
// Its entry at +8 begins after the 32-byte frame is made and $a0 set to its first word: the
// caller's frame is used and closed.
GUEST_FUNCTION_EU(0x002804F8, 0x28, func_002804F8) {
    if (entry == self + 8) {
        const u32 sp = (u32)reg(ctx, SP);
        const u32 total = call(ctx, func_00280548, self, arg<0>(ctx), sp + 4, sp + 8);
        set_reg(ctx, SP, sp + 32);
        return ret(ctx, total);
    }
    Frame f(ctx, 32);
    ret(ctx, call(ctx, func_00280548, self, f.at(0), f.at(4), f.at(8)));
}
GUEST_ENTRY_EU(0x00280500, func_002804F8);
GUEST_FUNCTION_EU(0x00280520, 0x28, func_00280520) {
    Frame f(ctx, 32);
    ret(ctx, call(ctx, func_00280578, self, f.at(0), f.at(4), f.at(8)));
}

// The plug-in ring moves to stream id 192 + index (handle, index).
GUEST_FUNCTION_EU(0x002805C8, 0x80, func_002805C8) {
    u32 h = arg<0>(ctx), index = arg<1>(ctx), record = h + MwPlayer::audio_out;
    u32 sfd = MwPlayer::sfd.get(ctx, h);
    call(ctx, func_00287D88, self, sfd, 192u + (u32)MwPluginRecord::condition.get(ctx, record), 0u, 0u, 0u);
    call(ctx, func_00287D88, self, sfd, 192u + index, MwPluginRecord::ring.get(ctx, record), 0u, 0u);
    MwPluginRecord::condition.set(ctx, record, (s32)index);
}
GUEST_FUNCTION_EU(0x002805B0, 0x18, func_002805B0) { jump(ctx, func_002805C8); }

GUEST_FUNCTION_EU(0x00280648, 0x8, func_00280648) { ret(ctx, MwPluginRecord::ring.get(ctx, arg<0>(ctx) + MwPlayer::audio_out)); }
GUEST_FUNCTION_EU(0x00280650, 0x8, func_00280650) { ret(ctx, MwPluginRecord::handle.get(ctx, arg<0>(ctx) + MwPlayer::audio_out)); }

}  // namespace guest
