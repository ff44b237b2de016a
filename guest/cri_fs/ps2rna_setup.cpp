// PS2RNA, the sound output of the ADX playback handles: its channel budget, its counted
// initialisation and finish, the channel records with their IOP memory, and the output query.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_rs_area_bytes = 0x004030C4;
constexpr u32 k_rs_area_block = 0x004030CC;
constexpr u32 k_rs_area_base = 0x004030D0;
// Set to 1 when the channel set-up allocates the IOP area; the teardown frees the area only while
// it is 1.
constexpr u32 k_rs_area_held = 0x004030D4;
constexpr u32 k_rs_work_bytes = 0x004030D8;
constexpr u32 k_rs_work_block = 0x004030DC;
constexpr u32 k_rs_work_aligned = 0x004030E0;
constexpr u32 k_rs_work_channels = 0x004030E4;
constexpr u32 k_rs_setup_a = 0x004030E8;
constexpr u32 k_rs_setup_b = 0x004030EC;
constexpr u32 k_rs_init_count = 0x0040310C;
constexpr u32 k_rs_command_buffer = 0x00403110;
constexpr u32 k_rs_iop_command_block = 0x00403114;
constexpr u32 k_rs_iop_command_buffer = 0x00403118;
constexpr u32 k_rs_sj_work = 0x00403420;
constexpr u32 k_rs_exchange = 0x00405B60;
constexpr u32 k_rs_command_size = 0x00405B64;
constexpr u32 k_rs_ee_block = 0x00405B68;
// The 80 bytes beyond the 2176 of the command buffer cover the alignment, which moves the start
// forward by up to 64.
constexpr u32 k_rs_block_bytes = 2256;
// One channel's share of IOP memory: 256 bytes for its object followed by the 0x4000 bytes of its
// data area.
constexpr u32 k_rs_channel_area = 0x4100;
constexpr u32 k_rs_data_area = 0x4000;
constexpr u32 k_rs_rate_key = 0x004AE3A0;

// The channels walked: the count, kept to the table's 32 records.
u32 rs_channels(GuestContext* ctx) {
    s32 n = ld<s32>(ctx, k_rna_channel_count);
    if (n > (s32)Ps2rnaChannel::max) {
        static u32 told;
        if (!told++) log_line("cri", "PS2RNA: %d channels; the table holds 32", n);
        n = (s32)Ps2rnaChannel::max;
    }
    return n > 0 ? (u32)n : 0;
}

// A failed allocation ends in cri_fatal_stop with the caller's message, which is why the callers
// use the block without testing it.
u32 rs_alloc(GuestContext* ctx, u32 bytes, u32 message, u32 self) {
    u32 block = call(ctx, sceSifAllocIopHeap, self, bytes);
    if (block == 0) cri_fatal_stop(ctx, self, message, bytes);
    return block;
}
}  // namespace

// Sends command n and returns what func_0025E3B0 returns; the reply area is not read here. All
// four words are stored whatever nargs says, so unused ones go in as their default. The frame has
// 16 bytes for arguments and 16 for the reply, which limits either to four words.
u32 rna_command(GuestContext* ctx, u32 n, u32 nargs, u32 nreply, u32 ra, u32 w0, u32 w1, u32 w2, u32 w3) {
    Frame f(ctx, 32);
    u32 args = f.at(0), reply = f.at(16);
    st<u32>(ctx, args + 0, w0);
    st<u32>(ctx, args + 4, w1);
    st<u32>(ctx, args + 8, w2);
    st<u32>(ctx, args + 12, w3);
    return call(ctx, func_0025E3B0, ra, n, args, nargs, nreply != 0 ? reply : 0u, nreply);
}

// Has to run before the channel set-up, which otherwise falls back on its own default and
// allocates the area once. Success returns 1 and a refusal returns the report call's result, with
// nothing stored. For example, 8 pairs and no singles give 16 channels and 16 * 0x4100 = 0x41000
// bytes.
GUEST_UNLISTED_EU(PS2RNA_SetupVoice) {
    s32 pairs = arg<0, s32>(ctx), singles = arg<1, s32>(ctx);
    // The two counts are tested separately because their sum could hide a negative one: -1 pairs
    // and 4 singles would total 2.
    if (pairs < 0) {
        ret(ctx, call(ctx, func_0024E8D0, self, 0x004AE0D0u, (u32)pairs));
        return;
    }
    if (singles < 0) {
        ret(ctx, call(ctx, func_0024E8D0, self, 0x004AE100u, (u32)singles));
        return;
    }
    s32 total = 2 * pairs + singles;
    if (total > 32) {
        ret(ctx, call(ctx, func_0024E8D0, self, 0x004AE130u, 32u));
        return;
    }
    st<s32>(ctx, k_rs_setup_a, pairs);
    st<s32>(ctx, k_rs_setup_b, singles);
    st<s32>(ctx, k_rs_area_bytes, total * (s32)k_rs_channel_area);
    st<s32>(ctx, k_rna_setup_done, 1);
    st<s32>(ctx, k_rna_channel_count, total);
    ret(ctx, 1);
}

// Only the call that finds the count at 0 builds anything; the others just raise it. Each
// successful call needs one of func_00264E38 before the resources go.
GUEST_UNLISTED_EU(PS2RNA) {
    if (rna_disabled(ctx)) return;
    if (ld<s32>(ctx, k_rs_init_count) == 0) {
        call(ctx, func_00268A70, self);
        call(ctx, func_00268CC8, self);
        call(ctx, func_0025E248, self);
        call(ctx, func_00264A38, self);
        // Must come before the work area below is sized, because without an earlier
        // PS2RNA_SetupVoice this call is what sets the channel count to 16.
        call(ctx, func_00263EE8, self);
        call(ctx, memset, self, k_rs_ee_block, 0u, k_rs_block_bytes);
        st<u32>(ctx, k_rs_command_size, 2176);
        // Adding 64 before masking moves the start forward by 1 to 64 bytes: 0x00405B68 becomes
        // 0x00405B80. The buffer then ends at 0x00406400, inside the 2256-byte block.
        st<u32>(ctx, k_rs_command_buffer, (k_rs_ee_block + 64) & ~63u);
        if (ld<u32>(ctx, k_rs_iop_command_block) == 0)
            st<u32>(ctx, k_rs_iop_command_block, rs_alloc(ctx, k_rs_block_bytes, 0x004AE2F0, self));
        call(ctx, func_0024E8D0, self, 0x004AE1B8u, k_rs_block_bytes, ld<u32>(ctx, k_rs_iop_command_block));
        st<u32>(ctx, k_rs_iop_command_buffer, (ld<u32>(ctx, k_rs_iop_command_block) + 64) & ~63u);
        // The exchange joins the aligned buffer on this side to the aligned one on the IOP, both
        // with the same size.
        u32 exchange = call(ctx, func_0025DEC8, self, 1u, ld<u32>(ctx, k_rs_command_buffer),
                            ld<u32>(ctx, k_rs_iop_command_buffer), ld<u32>(ctx, k_rs_command_size));
        st<u32>(ctx, k_rs_exchange, exchange);
        if (exchange == 0) cri_fatal_stop(ctx, self, 0x004AE338);
        call(ctx, func_0025E0C8, self, exchange, 0x00264340u, 0u);
        // This is the fill call-back that writes the voice changes; the one registered before it
        // is the completion call-back. Both are passed as guest addresses, so they must match the
        // addresses of those functions.
        call(ctx, func_0025E0D8, self, exchange, 0x002643A0u, 0u);
        if (ld<u32>(ctx, k_rs_work_block) == 0) {
            st<s32>(ctx, k_rs_work_channels, ld<s32>(ctx, k_rna_channel_count));
            // 1024 bytes per channel plus room to align: 16 channels ask for 16448 bytes.
            u32 bytes = ld<u32>(ctx, k_rna_channel_count) * 1024 + 64;
            st<u32>(ctx, k_rs_work_bytes, bytes);
            st<u32>(ctx, k_rs_work_block, rs_alloc(ctx, bytes, 0x004AE360, self));
            call(ctx, func_0024E8D0, self, 0x004AE1B8u, bytes, ld<u32>(ctx, k_rs_work_block));
        }
        // Adding 63 keeps a block that is already aligned where it is, while the 64 used for the
        // other buffers would move it on.
        st<u32>(ctx, k_rs_work_aligned, (ld<u32>(ctx, k_rs_work_block) + 63) & ~63u);
        rna_command(ctx, 10, 3, 0, self, ld<u32>(ctx, k_rs_work_channels), ld<u32>(ctx, k_rs_work_aligned),
                    ld<u32>(ctx, k_rs_work_bytes));
    }
    st<s32>(ctx, k_rs_init_count, ld<s32>(ctx, k_rs_init_count) + 1);
}

// The output query: the output mode the IOP answers for the rate. An answer outside 0..2 is
// taken as 0, since the output-enable table has words for two outputs only.
GUEST_FUNCTION_EU(0x00264A38, 0xE0, func_00264A38) {
    if (rna_disabled(ctx)) return;
    Frame f(ctx, 16);
    u32 rate = 48000;
    // The lookup succeeded when it returns 0; otherwise the rate stays at 48000.
    if ((s32)call(ctx, func_0025A040, self, k_rs_rate_key, f.at(0)) == 0) rate = ld<u32>(ctx, f.at(0));
    u32 mode = rna_command(ctx, 12, 1, 1, self, rate);
    if (mode > 2) {
        static u32 told;
        if (!told++) log_line("cri", "PS2RNA: the IOP answers output mode %u; taken as 0", mode);
        mode = 0;
    }
    st<u32>(ctx, k_rna_output_mode, mode);
    st<u32>(ctx, k_rna_global_value, 0);
    st<u32>(ctx, k_rna_global_sent, 0);
    // Mode 2 enables both outputs, mode 0 the first alone and mode 1 the second alone.
    if (mode == 2) {
        st<u32>(ctx, k_rna_output_enable, 1);
        st<u32>(ctx, k_rna_output_enable + 4, 1);
    } else if (mode == 0) {
        st<u32>(ctx, k_rna_output_enable, 1);
        st<u32>(ctx, k_rna_output_enable + 4, 0);
    } else {
        st<u32>(ctx, k_rna_output_enable + 4, 1);
        st<u32>(ctx, k_rna_output_enable, 0);
    }
}

// The channel set-up: each channel's IOP object, chunk-list buffer over its free data area,
// and SJX handle.
GUEST_FUNCTION_EU(0x00263EE8, 0x2F8, func_00263EE8) {
    // The default is 16 channels, and 0x41000 is 16 times the 0x4100 bytes of one channel.
    if (ld<s32>(ctx, k_rna_setup_done) == 0) {
        st<s32>(ctx, k_rna_channel_count, 16);
        st<s32>(ctx, k_rs_area_bytes, 0x41000);
    }
    if (ld<u32>(ctx, k_rs_area_block) == 0) {
        // The extra 64 bytes pay for the alignment of the base, which moves it forward by 1 to 64
        // bytes.
        u32 bytes = ld<u32>(ctx, k_rs_area_bytes) + 64;
        st<u32>(ctx, k_rs_area_block, rs_alloc(ctx, bytes, 0x004AE170, self));
        call(ctx, func_0024E8D0, self, 0x004AE1B8u, bytes, ld<u32>(ctx, k_rs_area_block));
        st<u8>(ctx, k_rs_area_held, 1);
        st<u32>(ctx, k_rs_area_base, (ld<u32>(ctx, k_rs_area_block) + 64) & ~63u);
    }
    // Clears all 32 records, not just those in use, so that unused ones hold zero handles and are
    // marked free.
    call(ctx, memset, self, Ps2rnaChannel::table, 0u, Ps2rnaChannel::size * Ps2rnaChannel::max);
    u32 p = ld<u32>(ctx, k_rs_area_base);
    for (u32 i = 0; i < rs_channels(ctx); ++i) {
        poll(ctx);
        u32 r = Ps2rnaChannel::table + Ps2rnaChannel::size * i;
        Ps2rnaChannel::held.set(ctx, r, 0);
        // The base is a multiple of 64 and so are both steps, 256 and 0x4000, so the test holds
        // for every channel as long as those sizes do.
        if (p & 63) cri_fatal_stop(ctx, self, 0x004AE1E8);
        u32 object = call(ctx, func_00268780, self, 1u, p, 256u);
        Ps2rnaChannel::iop_object.set(ctx, r, object);
        if (object == 0) cri_fatal_stop(ctx, self, 0x004AE218);
        p += 256;
        if (p & 63) cri_fatal_stop(ctx, self, 0x004AE250);
        u32 sj = call(ctx, func_00267730, self, 1u, k_rs_sj_work + 256 * i, 256u);
        Ps2rnaChannel::sj.set(ctx, r, sj);
        if (sj == 0) cri_fatal_stop(ctx, self, 0x004AE280);
        sj_chunk_set(ctx, r + Ps2rnaChannel::area, p, (s32)k_rs_data_area);
        p += k_rs_data_area;
        sj_call(ctx, sj, SjInterface::put, self, 0u, r + Ps2rnaChannel::area);
        // Built last because it needs both the Sj handle and the IOP object.
        u32 sjx = call(ctx, func_00268ED8, self, sj, object, 1u);
        Ps2rnaChannel::sjx.set(ctx, r, sjx);
        if (sjx == 0) cri_fatal_stop(ctx, self, 0x004AE2B8);
    }
}

// Tears down only when the count reaches exactly 0. The channels go before func_00264B18 closes
// the output, the reverse of their order in PS2RNA.
GUEST_FUNCTION_EU(0x00264E38, 0xC0, func_00264E38) {
    if (rna_disabled(ctx)) return;
    s32 count = ld<s32>(ctx, k_rs_init_count) - 1;
    st<s32>(ctx, k_rs_init_count, count);
    if (count != 0) return;
    call(ctx, func_00116A58, self, ld<u32>(ctx, k_rs_work_block));
    // PS2RNA allocates only when the block word is 0, so the freed address must be cleared for a
    // later initialisation to get new memory. The command block below follows the same rule.
    st<u32>(ctx, k_rs_work_block, 0);
    call(ctx, func_0025E060, self, ld<u32>(ctx, k_rs_exchange));
    st<u32>(ctx, k_rs_exchange, 0);
    call(ctx, func_00116A58, self, ld<u32>(ctx, k_rs_iop_command_block));
    st<u32>(ctx, k_rs_iop_command_block, 0);
    call(ctx, func_002641E0, self);
    call(ctx, func_00264B18, self);
    call(ctx, func_0025E338, self);
    call(ctx, func_00268E60, self);
    call(ctx, func_00268AC0, self);
}

// Handles that are zero are skipped and each record is cleared afterwards, so a second run finds
// nothing to destroy. The IOP memory is freed after the loop, once the objects placed in it are
// gone.
GUEST_FUNCTION_EU(0x002641E0, 0xE0, func_002641E0) {
    for (u32 i = 0; i < rs_channels(ctx); ++i) {
        poll(ctx);
        u32 r = Ps2rnaChannel::table + Ps2rnaChannel::size * i;
        if (Ps2rnaChannel::iop_object.get(ctx, r) != 0) call(ctx, func_002687D8, self, Ps2rnaChannel::iop_object.get(ctx, r));
        u32 sj = Ps2rnaChannel::sj.get(ctx, r);
        if (sj != 0) sj_call(ctx, sj, SjInterface::destroy, self);
        if (Ps2rnaChannel::sjx.get(ctx, r) != 0) call(ctx, func_00268FD0, self, Ps2rnaChannel::sjx.get(ctx, r));
        call(ctx, memset, self, r, 0u, Ps2rnaChannel::size);
    }
    if (ld<u8>(ctx, k_rs_area_held) == 1) {
        call(ctx, func_00116A58, self, ld<u32>(ctx, k_rs_area_block));
        st<u32>(ctx, k_rs_area_block, 0);
        st<u8>(ctx, k_rs_area_held, 0);
    }
}

// Command 13 has no arguments and no reply; both output-enable words then go to 0.
GUEST_FUNCTION_EU(0x00264B18, 0x60, func_00264B18) {
    if (rna_disabled(ctx)) return;
    rna_command(ctx, 13, 0, 0, self);
    st<u32>(ctx, k_rna_output_enable + 4, 0);
    st<u32>(ctx, k_rna_output_enable, 0);
}

// Claims the first free record and returns its address, or 0 when none is left. The mark is set
// before returning, so the next call gets a different record.
GUEST_FUNCTION_EU(0x002642C0, 0x78, func_002642C0) {
    for (u32 i = 0; i < rs_channels(ctx); ++i) {
        poll(ctx);
        u32 r = Ps2rnaChannel::table + Ps2rnaChannel::size * i;
        if (Ps2rnaChannel::held.get(ctx, r) == 0) {
            Ps2rnaChannel::held.set(ctx, r, 1);
            ret(ctx, r);
            return;
        }
    }
    ret(ctx, 0);
}

// Only the mark is dropped. The record's handles stay alive for the next voice that claims it. The
// address must not be 0; the callers test for that.
GUEST_FUNCTION_EU(0x00264338, 0x8, func_00264338) { Ps2rnaChannel::held.set(ctx, arg<0>(ctx), 0); }

}  // namespace guest
