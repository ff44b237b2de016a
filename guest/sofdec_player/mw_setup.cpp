// The player's set-up steps around its SFD handle: its timing and decoding parameters, the input
// ring buffer, the frame-conversion work and the composition buffer; the restart of the handle,
// the binding of the current input, and the handle's destroy.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

// Parameters in the order the creation sets them; T = 1000 x a x b (see below).
GUEST_FUNCTION_EU(0x00279790, 0x150, func_00279790) {
    u32 player = arg<0>(ctx);
    s32 a = arg<2, s32>(ctx), b = arg<3, s32>(ctx);
    // The product is formed unsigned so that overflow wraps, then goes through single precision:
    // 0.5 is added before the conversion back to an integer. With a = 2 and b = 30, 60000 becomes
    // 60000.5 and t is 60000. Products above 16777216 can lose their low digits in the float.
    s32 t = cvt_w_s(fadd(cvt_s_w((s32)((u32)a * (u32)b * 1000u)), 0.5f));
    u32 h = mw_sfd(ctx, player);
    // The ids are sent in this order, not sorted. The switch gives 1 to id 1, 4 to id 23, t to 45,
    // 44 and 42, and 2 to id 15; 8, 0, 51, 14 and 28 fall to the default and are set to 0
    // explicitly.
    static const u8 ids[11] = {8, 1, 0, 23, 45, 44, 42, 15, 51, 14, 28};
    for (u32 i = 0; i < 11; ++i) {
        poll(ctx);
        s32 v;
        switch (ids[i]) {
        case 1: v = 1; break;
        case 23: v = 4; break;
        case 45:
        case 44:
        case 42: v = t; break;
        case 15: v = 2; break;
        default: v = 0; break;
        }
        call(ctx, func_00294740, self, h, (u32)ids[i], v);
    }
    // A tail jump carries no argument list, so the three arguments are placed in the guest
    // registers by hand. Whatever func_00289FF0 returns goes straight to this function's caller.
    set_reg(ctx, A0, h);
    set_reg(ctx, A1, 5);
    set_reg(ctx, A2, 0);
    jump(ctx, func_00289FF0);
}

GUEST_FUNCTION_EU(0x00279970, 0x28, func_00279970) {
    u32 player = arg<0>(ctx);
    // Reads the three ring fields that func_00278E68 stores, so it has to run after the handle's
    // creation. The size excludes the reserve; the two together fill the input buffer. The new
    // object is only returned, and storing it is up to the caller.
    ret(ctx, call(ctx, func_00266B28, self, MwPlayer::ring_buffer.get(ctx, player), MwPlayer::ring_size.get(ctx, player),
                  MwPlayer::ring_reserve.get(ctx, player)));
}

// The frame-conversion work block and, for composition modes 0 and 257, the composition buffer.
GUEST_FUNCTION_EU(0x00279E40, 0xC8, func_00279E40) {
    namespace P = MwPlayer;
    u32 player = arg<0>(ctx), q = player + P::params;
    u32 size = call(ctx, func_0027E5C8, self, MwCreateParams::width.get(ctx, q), MwCreateParams::height.get(ctx, q));
    u32 block = call(ctx, MWSFD_Malloc, self, player, size);
    // Tested before the work fields are written, so a refused allocation never leaves a null block
    // recorded with a size. The caller sees -1.
    if (block == 0) {
        mw_report(ctx, self, 0x004AF570);
        call(ctx, func_0027A498, self, player);
        return ret(ctx, (u32)-1);
    }
    P::fx_work.set(ctx, player, block);
    P::fx_work_size.set(ctx, player, size);
    if (call(ctx, func_0027F050, self, q) == 1) {
        u32 extra = call(ctx, MWSFD_Malloc, self, player, 131072u);
        if (extra == 0) {
            mw_report(ctx, self, 0x004AF598);
            call(ctx, func_0027A498, self, player);
            return ret(ctx, (u32)-1);
        }
        P::compo_buffer.set(ctx, player, extra);
        P::compo_size.set(ctx, player, 131072);
    } else {
        // Both fields are cleared explicitly, so a player without a composition buffer reads as
        // address 0 and size 0.
        P::compo_size.set(ctx, player, 0);
        P::compo_buffer.set(ctx, player, 0);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00279748, 0x48, func_00279748) {
    // A non-zero result means failure. It is recorded as -306 and reported, but this function
    // returns nothing, so its caller cannot tell.
    if (call(ctx, func_00292B08, self, arg<0>(ctx)) != 0) {
        call(ctx, func_0027BCE8, self, (u32)-306);
        mw_report(ctx, self, 0x004AF308);
    }
}

// The handle made ready for a new start.
GUEST_FUNCTION_EU(0x002798E0, 0x90, func_002798E0) {
    u32 player = arg<0>(ctx), h = mw_sfd(ctx, player);
    if (call(ctx, func_00292C88, self, h) != 0) {
        mw_report(ctx, self, 0x004AF328);
        return ret(ctx, (u32)-1);
    }
    // The error callback is registered again with the player as its argument, using the same
    // address as at creation, and only once func_00292C88 has accepted the handle.
    if (call(ctx, func_00287A58, self, h, 0x0027BE00u, player) != 0) {
        call(ctx, func_0027BCE8, self, (u32)-303);
        mw_report(ctx, self, 0x004AF360);
        return ret(ctx, (u32)-1);
    }
    // The picture user data pool is given to the handle again as well. Its failure is only
    // reported by the callee and does not change the 0 returned here.
    call(ctx, mwsfcre_AttachPicUsrBuf, self, player);
    ret(ctx, 0);
}

// The current input, described to the SFD handle.
GUEST_FUNCTION_EU(0x00278B20, 0xD0, func_00278B20) {
    namespace P = MwPlayer;
    u32 player = arg<0>(ctx);
    u32 input = P::input.get(ctx, player);
    if (input == 0) return;
    Frame f(ctx, 0x30);
    u32 d = f.at(0x10);
    s32 kind, size, reserve;
    u32 buffer;
    // The kind of input is found by comparing its handle with the player's own: the memory block
    // gives kind 1 with no reserve, the ring buffer kind 0 with its reserve. Any other non-zero
    // handle is described by the app_ fields, so those must be filled before such an input is made
    // current.
    if (input == P::memory_sj.get(ctx, player)) {
        kind = 1, buffer = P::memory.get(ctx, player), size = P::memory_size.get(ctx, player), reserve = 0;
    } else if (input == P::ring_sj.get(ctx, player)) {
        kind = 0, buffer = P::ring_buffer.get(ctx, player), size = P::ring_size.get(ctx, player), reserve = P::ring_reserve.get(ctx, player);
    } else {
        kind = P::app_kind.get(ctx, player), buffer = P::app_buffer.get(ctx, player), size = P::app_size.get(ctx, player),
        reserve = P::app_reserve.get(ctx, player);
    }
    // The descriptor is six words, 24 bytes from frame offset 0x10, which fits the 0x30-byte
    // frame. It lives only for this call.
    st<s32>(ctx, d + 0, kind);
    st<u32>(ctx, d + 4, input);
    st<u32>(ctx, d + 8, buffer);
    st<s32>(ctx, d + 12, size);
    st<s32>(ctx, d + 16, reserve);
    st<s32>(ctx, d + 20, 0);
    if (call(ctx, func_00293460, self, mw_sfd(ctx, player), d) != 0) {
        call(ctx, func_0027BCE8, self, (u32)-312);
        mw_report(ctx, self, 0x004AF178);
    }
}

// ---- Picture user data ---------------------------------------------------------------------------------------
namespace MwPicUsrBuf {
// The player embeds two of these records, default_pool and app_pool. MwPlayer::pool holds the
// guest address of the active record, not of the memory that the record describes.
constexpr Field<u32, 0> pool;
constexpr Field<s32, 4> size;
constexpr Field<s32, 8> unit;
}  // namespace MwPicUsrBuf

GUEST_FUNCTION_EU(0x002795B8, 0x30, func_002795B8) {
    namespace P = MwPlayer;
    u32 player = arg<0>(ctx), block = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx), reserve = arg<3, s32>(ctx);
    u32 d = player + P::default_pool;
    // One block serves two uses: its first reserve bytes are the copy buffer and the rest is the
    // default pool, with reserve also as the unit size. Creation passes 2048 and 64, which gives a
    // pool of 1984 bytes at block + 64, room for 31 units.
    MwPicUsrBuf::pool.set(ctx, d, block + (u32)reserve);
    MwPicUsrBuf::size.set(ctx, d, size - reserve);
    MwPicUsrBuf::unit.set(ctx, d, reserve);
    P::pool.set(ctx, player, d);
    P::copy_buffer.set(ctx, player, block);
    P::copy_size.set(ctx, player, reserve);
    P::user_data.set(ctx, player, 0);
    P::user_data_length.set(ctx, player, 0);
}

GUEST_FUNCTION_EU(0x002796D0, 0x78, mwPlyAttachPicUsrBuf) {
    namespace P = MwPlayer;
    u32 player = arg<0>(ctx), pool = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx), unit = arg<3, s32>(ctx);
    u32 a = player + P::app_pool;
    // A null pool withdraws the application's one: its record is cleared and the default record
    // becomes active again.
    if (pool == 0) {
        MwPicUsrBuf::unit.set(ctx, a, 0);
        MwPicUsrBuf::pool.set(ctx, a, 0);
        MwPicUsrBuf::size.set(ctx, a, 0);
        P::pool.set(ctx, player, player + P::default_pool);
    } else {
        // The pool must hold one unit per picture buffer plus four: 8 pictures and a unit of 128
        // need 12 x 128 = 1536 bytes. The test comes before any store, so a refused pool leaves
        // the active one in place.
        if (size < (s32)((u32)(P::pictures.get(ctx, player) + 4) * (u32)unit)) return mw_report(ctx, self, 0x004AF2D0);
        MwPicUsrBuf::pool.set(ctx, a, pool);
        MwPicUsrBuf::size.set(ctx, a, size);
        MwPicUsrBuf::unit.set(ctx, a, unit);
        P::pool.set(ctx, player, a);
    }
    call(ctx, mwsfcre_AttachPicUsrBuf, self, player);
}

// The active pool to the SFD layer, while the picture user data switch is 1.
GUEST_FUNCTION_EU(0x002795E8, 0xE8, mwsfcre_AttachPicUsrBuf) {
    u32 player = arg<0>(ctx);
    u32 r = MwPlayer::pool.get(ctx, player);
    if (r == 0) return mw_report(ctx, self, 0x004AF258);
    s32 n = MwPlayer::pictures.get(ctx, player) + 4;
    // The same size rule is applied to whichever record is active, so the default pool is checked
    // too. With the switch off nothing is passed on, but MwPlayer::pool keeps the choice for a
    // later call.
    if (MwPicUsrBuf::size.get(ctx, r) < (s32)((u32)n * (u32)MwPicUsrBuf::unit.get(ctx, r))) return mw_report(ctx, self, 0x004AF290);
    if (call(ctx, func_0027BB18, self) == 1)
        call(ctx, func_0028A2C0, self, mw_sfd(ctx, player), MwPicUsrBuf::pool.get(ctx, r), n, MwPicUsrBuf::unit.get(ctx, r));
}

// The next picture's user data, without the 4-byte head of its unit.
GUEST_UNLISTED_EU(mwPlyGetNextPicUsr) {
    u32 player = arg<0>(ctx), pa = arg<1>(ctx), pz = arg<2>(ctx);
    // Both outputs are zeroed for a dead handle, so the caller never reads stale values.
    if (mw_dead(ctx, self, player, 0x004AF800)) {
        st<u32>(ctx, pa, 0);
        st<u32>(ctx, pz, 0);
        return;
    }
    call(ctx, func_0028F590, self, call(ctx, mwPlyGetSfdHn, self, player), pa, pz);
    s32 z = ld<s32>(ctx, pz);
    // A length of 20 becomes 16 with the address moved on by 4. Lengths below 4 hold no whole head
    // and pass unchanged, which also keeps the result from going negative.
    if (z >= 4) {
        st<s32>(ctx, pz, z - 4);
        st<u32>(ctx, pa, ld<u32>(ctx, pa) + 4);
    }
}

// A frame's user data, shown only while an application pool is active.
GUEST_FUNCTION_EU(0x0027A9C8, 0x98, func_0027A9C8) {
    u32 player = arg<0>(ctx), frame = arg<1>(ctx), out = arg<2>(ctx);
    u32 rec = SfdFrameRecord::user_data.get(ctx, frame);
    // The active record is recognised by its address inside the player. The frame's record is read
    // only past this test.
    if (call(ctx, func_0027BB18, self) != 1 || MwPlayer::pool.get(ctx, player) == player + MwPlayer::default_pool) {
        MwFrameInfo::user_data_size.set(ctx, out, 0);
        MwFrameInfo::user_data.set(ctx, out, 0);
        return;
    }
    u32 a = ld<u32>(ctx, rec);
    s32 s = ld<s32>(ctx, rec + 4);
    // A length of 10 gives 6 bytes at address + 4. A null address or a length of 4 or less is
    // copied to the frame info as it stands.
    if (a != 0 && s >= 5) {
        a += 4;
        s -= 4;
    }
    MwFrameInfo::user_data_size.set(ctx, out, s);
    MwFrameInfo::user_data.set(ctx, out, a);
}

GUEST_FUNCTION_EU(0x0027AD28, 0x18, func_0027AD28) {
    u32 player = arg<0>(ctx);
    st<u32>(ctx, arg<1>(ctx), MwPlayer::user_data.get(ctx, player));
    st<s32>(ctx, arg<2>(ctx), MwPlayer::user_data_length.get(ctx, player));
}

GUEST_FUNCTION_EU(0x0027AD40, 0x10, func_0027AD40) { ret(ctx, MwPlayer::user_data.get(ctx, arg<0>(ctx)) != 0 ? 1 : 0); }

}  // namespace guest
