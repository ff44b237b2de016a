// The ADXT stall watchdog: a decoder that makes no progress while playing, an input that stays
// (almost) empty, or a read error, and the stop or restart that the handle's recovery mode asks.
#include "guest/cri_adx_stream/adxt_handle_steps.h"

namespace guest {

// The recovery of the watchdog's second and third checks: stop or restart by the mode, then,
// with a mode set, the waiting-for-input count and the error code cleared.
static void adxt_watchdog_recover(GuestContext* ctx, u32 h, u32 self) {
    using namespace AdxtHandle;
    u32 mode = stall_check.get(ctx, h);
    if (mode == 1) call(ctx, func_00255608, self, h);
    if (mode == 2) call(ctx, func_002593E0, self, h);
    if (stall_check.get(ctx, h) != 0) {
        stall_count_input.set(ctx, h, 0);
        error_code.set(ctx, h, 0);
    }
}

GUEST_FUNCTION2(0x002594D0, 588, 0x0025C420, 588, func_002594D0) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    u32 d = decoder.get(ctx, h), s = stream.get(ctx, h), j = play_sj.get(ctx, h);
    s32 st_on_entry = status.get(ctx, h);
    s32 frequency = server_frequency.get(ctx, h);
    u32 stall = h + stall_count_decode.offset, starve = h + stall_count_input.offset;
    bool running = paused.get(ctx, h) == 0;

    if (st_on_entry == 3 && running && call(ctx, func_0024F130, self, d) != 3) {
        s32 n = (s32)call(ctx, func_00250090, self, d);
        if (n == stall_word.get(ctx, h)) {
            st<s16>(ctx, stall, (s16)(ld<s16>(ctx, stall) + 1));
            if (5 * frequency < ld<s16>(ctx, stall)) error_code.set(ctx, h, -2);
        } else {
            st<s16>(ctx, stall, 0);
        }
        stall_word.set(ctx, h, n);
        if (error_code.get(ctx, h) != 0) {
            u32 mode = stall_check.get(ctx, h);
            if (mode == 1 || mode == 2) call(ctx, func_00255608, self, h);
            if (stall_check.get(ctx, h) != 0) {
                error_code.set(ctx, h, 0);
                st<s16>(ctx, stall, 0);
            }
        }
    } else {
        st<s16>(ctx, stall, 0);
    }

    if (st_on_entry >= 1 && st_on_entry <= 3 && running) {
        if (call(ctx, func_0024F130, self, d) == 3) {
            st<s16>(ctx, starve, 0);
        } else {
            bool short_input = j == 0 || (s32)adxt_sj(ctx, j, SjInterface::bytes, self, 1u) < 64;
            if (!short_input) {
                st<s16>(ctx, starve, 0);
            } else {
                st<s16>(ctx, starve, (s16)(ld<s16>(ctx, starve) + 1));
                if ((st_on_entry == 3 ? 5 : 20) * frequency < ld<s16>(ctx, starve)) error_code.set(ctx, h, -1);
                if (error_code.get(ctx, h) != 0) adxt_watchdog_recover(ctx, h, self);
            }
        }
    } else {
        st<s16>(ctx, starve, 0);
    }

    if (s != 0 && call(ctx, func_002533C0, self, s) == 4) adxt_watchdog_recover(ctx, h, self);
}

// Restart from the beginning: output off, decoder and stream stopped, every buffer emptied, the
// file read again from sector 0 and the handle started anew on its input.
GUEST_FUNCTION2(0x002593E0, 236, 0x0025C330, 236, func_002593E0) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    u32 d = decoder.get(ctx, h), s = stream.get(ctx, h), o = output.get(ctx, h), j = play_sj.get(ctx, h);
    call(ctx, func_00247970, self);
    call(ctx, func_0024EBE8, self, o, 0u);
    call(ctx, func_0024EC00, self, o, 0u);
    call(ctx, func_0024F228, self, d);
    call(ctx, func_00247988, self);
    if (s != 0) {
        call(ctx, func_00253690, self, s);
        adxt_sj(ctx, j, SjInterface::reset, self);
    }
    call(ctx, func_00247970, self);
    s32 channels = adxt_output_channels(max_channels.get(ctx, h));
    for (s32 i = 0; i < channels; ++i) {
        poll(ctx);
        adxt_sj(ctx, channel_buffer(ctx, h, (u32)i), SjInterface::reset, self);
    }
    if (s != 0) {
        call(ctx, func_00253400, self, s, 0u);
        call(ctx, func_002534F0, self, s);
    }
    call(ctx, func_002552B0, self, h, j);
    call(ctx, func_00247988, self);
}

}  // namespace guest
