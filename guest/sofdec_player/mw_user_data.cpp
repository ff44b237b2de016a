// The picture user-data stream of a player in composition mode 0 or 257: a ring that the SFD
// handle fills from its stream 2, searched for a tagged chunk whenever the frames' word +44
// grows, with an optional table buffer, and the inner chunk handed to the conversion object.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

// Creation (handle) -> the ring, or 0 (no ring for this mode, or none made: handle destroyed).
GUEST_FUNCTION_EU(0x0027F078, 0x60, func_0027F078) {
    u32 h = arg<0>(ctx);
    if (!mw_takes_user_ring(MwPlayer::composition_param.get(ctx, h))) return ret(ctx, 0);
    u32 ring = call(ctx, func_00266B28, self, MwPlayer::compo_buffer.get(ctx, h), (u32)MwPlayer::compo_size.get(ctx, h), 0u);
    if (ring == 0) {
        mw_report(ctx, self, mw_msg::user_ring);
        call(ctx, func_00279F08, self, h);
        return ret(ctx, 0);
    }
    ret(ctx, ring);
}

namespace {
// The ring (or 0 to detach) as the receiver of the SFD handle's stream 2.
u32 mw_user_attach(GuestContext* ctx, u32 h, u32 ring, u32 ra) {
    if (MwPlayer::stream_mode.get(ctx, h) == 2 || MwPlayer::compositor.get(ctx, h) == 0) return 0;
    return call(ctx, func_00297DE8, ra, MwPlayer::sfd.get(ctx, h), 2u, ring, 0u) != 0 ? (u32)-1 : 0;
}
}  // namespace

GUEST_FUNCTION_EU(0x0027F108, 0x60, func_0027F108) {
    u32 h = arg<0>(ctx);
    ret(ctx, mw_user_attach(ctx, h, MwPlayer::compositor.get(ctx, h), self));
}
GUEST_FUNCTION_EU(0x0027F4B0, 0x60, func_0027F4B0) { ret(ctx, mw_user_attach(ctx, arg<0>(ctx), 0, self)); }

GUEST_FUNCTION_EU(0x0027F168, 0x20, func_0027F168) {
    u32 h = arg<0>(ctx);
    MwPlayer::user_chunk_size.set(ctx, h, 0);
    MwPlayer::user_parsed.set(ctx, h, 0);
    MwPlayer::user_chunk.set(ctx, h, 0);
    MwPlayer::last_frame_word.set(ctx, h, -1);
}

GUEST_FUNCTION_EU(0x0027F188, 0x30, func_0027F188) {
    if (u32 ring = MwPlayer::compositor.get(ctx, arg<0>(ctx))) sj_call(ctx, ring, SjInterface::reset, self);
}

GUEST_FUNCTION_EU(0x0027F1B8, 0x58, func_0027F1B8) {
    u32 h = arg<0>(ctx);
    if (MwPlayer::compositor.get(ctx, h) == 0 || MwPlayer::user_parsed.get(ctx, h) == 1) return;
    call(ctx, func_0027F258, self, h);
    call(ctx, func_0027F408, self, h);
}
GUEST_FUNCTION_EU(0x0027F210, 0x48, func_0027F210) {
    u32 h = arg<0>(ctx);
    if (MwPlayer::compositor.get(ctx, h) == 0) return;
    call(ctx, func_0027F258, self, h);
    call(ctx, func_0027F408, self, h);
}

namespace {
void mw_user_result(GuestContext* ctx, u32 h, u32 chunk, s32 size) {
    MwPlayer::user_parsed.set(ctx, h, 1);
    MwPlayer::user_chunk.set(ctx, h, chunk);
    MwPlayer::user_chunk_size.set(ctx, h, size);
}
}  // namespace

// The search of the ring's data for the outer tagged chunk.
GUEST_FUNCTION_EU(0x0027F258, 0x150, func_0027F258) {
    u32 h = arg<0>(ctx), ring = MwPlayer::compositor.get(ctx, h);
    s32 n = (s32)sj_call(ctx, ring, SjInterface::bytes, self, (u32)sfd_lane_data);
    if (n <= 0) return mw_user_result(ctx, h, 0, 0);
    Frame f(ctx, 32);
    u32 region = f.at(0), found = f.at(8), chunk = f.at(16);
    st<u32>(ctx, region, MwPlayer::compo_buffer.get(ctx, h));
    st<s32>(ctx, region + 4, n);
    if (call(ctx, func_00268608, self, region, mw_user_outer_tag, mw_user_outer_end, found) == 0) return mw_user_result(ctx, h, 0, 0);
    u32 address = ld<u32>(ctx, found);
    s32 size = ld<s32>(ctx, found + 4);
    u32 table = MwPlayer::user_table.get(ctx, h);
    if (table == 0) {
        mw_user_result(ctx, h, address, size);
        call(ctx, func_0027F4B0, self, h);
        return;
    }
    s32 room = MwPlayer::user_table_size.get(ctx, h);
    if (size > room) {
        // The chunk is kept to the caller's table buffer.
        static u32 told;
        if (!told++) log_line("sofdec", "user-data chunk of %d bytes cut to the table buffer's %d", size, room);
        size = room > 0 ? room : 0;
    }
    call(ctx, memcpy, self, table, address, (u32)size);
    mw_user_result(ctx, h, table, size);
    sj_call(ctx, ring, SjInterface::get, self, (u32)sfd_lane_data, 0x7FFFFFFFu, chunk);
    sj_call(ctx, ring, SjInterface::put, self, (u32)sfd_lane_free, chunk);
    sj_call(ctx, ring, SjInterface::reset, self);
}

// The inner chunk of the found one goes to the conversion object, or (0, 0).
GUEST_FUNCTION_EU(0x0027F408, 0xA8, func_0027F408) {
    u32 h = arg<0>(ctx), fx = MwPlayer::fx.get(ctx, h);
    u32 chunk = MwPlayer::user_chunk.get(ctx, h);
    u32 address = 0, size = 0;
    if (chunk != 0) {
        Frame f(ctx, 16);
        st<u32>(ctx, f.at(0), chunk);
        st<s32>(ctx, f.at(4), MwPlayer::user_chunk_size.get(ctx, h));
        if (call(ctx, func_00268608, self, f.at(0), mw_user_inner_tag, mw_user_inner_end, f.at(8)) != 0) {
            address = ld<u32>(ctx, f.at(8));
            size = ld<u32>(ctx, f.at(12));
        }
    }
    call(ctx, func_0029AA88, self, fx, address, size);
}

GUEST_FUNCTION_EU(0x0027F3A8, 0x60, func_0027F3A8) {
    u32 h = arg<0>(ctx), address = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx);
    if (size <= 131071) mw_report(ctx, self, mw_msg::user_table_small);
    MwPlayer::user_table.set(ctx, h, address);
    MwPlayer::user_table_size.set(ctx, h, size);
}

GUEST_FUNCTION_EU(0x0027F540, 0x18, func_0027F540) {
    u32 h = arg<0>(ctx);
    st<s32>(ctx, arg<2>(ctx), MwPlayer::user_chunk_size.get(ctx, h));
    st<u32>(ctx, arg<1>(ctx), MwPlayer::user_chunk.get(ctx, h));
}

}  // namespace guest
