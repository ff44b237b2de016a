// The SIF command layer: fixed-format packets into the other side's command buffer, the EE's
// two tables of command handlers and its receive handler on DMAC channel 5, the 32 software
// registers the IOP writes, and the IOP reset command.
#include "guest/sdk_kernel/sif.h"
#include "runtime/log.h"

namespace guest {

namespace {
constexpr u32 sif_command_d_stat = 0x1000E010;        // DMAC status: bit 5 is channel 5
constexpr u32 sif_command_d5_chcr = 0x1000C000;       // channel 5 control: bit 8 started
constexpr u32 sif_command_receive_copy_size = 112;    // the handler's stack copy: 7 quadwords
constexpr u32 sif_command_reset_packet_size = 104;
constexpr u32 sif_command_reset_path_max = 80;        // +24 to +103

// The handler table entry for a command id: system ids index the system table by their low
// 31 bits, other ids the user table. `in_table` tells whether the index is below the table's count.
u32 sif_command_entry(GuestContext* ctx, u32 state, u32 id, bool* in_table) {
    u32 index = id & ~k_sif_system_bit;
    bool system = (id & k_sif_system_bit) != 0;
    u32 table = system ? SifCommandState::system_table.get(ctx, state) : SifCommandState::user_table.get(ctx, state);
    u32 count = system ? SifCommandState::system_count.get(ctx, state) : SifCommandState::user_count.get(ctx, state);
    *in_table = index < count;
    return table + k_sif_handler_entry_size * index;
}
}  // namespace

// ---- Software registers and the two system handlers ---------------------------------------

// SET_SOFTREG: payload word 1 into software register (payload word 0) of the state's table.
GUEST_FUNCTION(0x001118E8, 0x20, func_001118E8) {
    u32 packet = arg<0>(ctx), state = arg<1>(ctx);
    u32 index = SifPacket::payload0.get(ctx, packet);
    if (index >= k_sif_soft_registers) {
        // The number comes from the IOP; outside the table it would write over other data.
        static u32 told;
        if (!told++) log_line("sif", "SET_SOFTREG register %u is outside the table: ignored", index);
        return;
    }
    st<u32>(ctx, SifCommandState::soft_registers.get(ctx, state) + 4 * index, SifPacket::payload1.get(ctx, packet));
}

// CHANGE_SADDR: the IOP's new command buffer.
GUEST_FUNCTION(0x00111908, 0x10, func_00111908) {
    u32 buffer = SifPacket::payload0.get(ctx, arg<0>(ctx));
    SifCommandState::iop_command_buffer.set(ctx, arg<1>(ctx), buffer);
    ret(ctx, buffer);
}

GUEST_FUNCTION(0x00111918, 0x18, func_00111918) { ret(ctx, ld<u32>(ctx, sif_soft_registers + 4 * arg<0>(ctx))); }

GUEST_FUNCTION(0x00111930, 0x20, func_00111930) {
    u32 value = arg<1>(ctx);
    st<u32>(ctx, sif_soft_registers + 4 * arg<0>(ctx), value);
    ret(ctx, value);
}

GUEST_FUNCTION(0x00111950, 0x10, func_00111950) { ret(ctx, sif_command_state); }

// ---- Set-up and shutdown ---------------------------------------------------------------------

GUEST_FUNCTION(0x00111960, 0x280, func_00111960) {
    u32 state = sif_command_state;
    call(ctx, func_001186A0, self);
    if (ld<u32>(ctx, sif_command_ready) != 0) {
        call(ctx, func_001186F8, self);
        return;
    }
    st<u32>(ctx, sif_command_ready, 1);
    SifCommandState::receive_buffer.set(ctx, state, uncached(sif_receive_buffer));
    SifCommandState::second_buffer.set(ctx, state, uncached(sif_receive_buffer + 0x80));
    SifCommandState::iop_command_buffer.set(ctx, state, 0);
    SifCommandState::system_table.set(ctx, state, sif_system_handlers);
    SifCommandState::system_count.set(ctx, state, k_sif_system_entries);
    SifCommandState::user_table.set(ctx, state, 0);
    SifCommandState::user_count.set(ctx, state, 0);
    SifCommandState::soft_registers.set(ctx, state, sif_soft_registers);
    for (u32 i = 0; i < k_sif_system_entries; ++i) {
        poll(ctx);
        u32 e = sif_system_handlers + k_sif_handler_entry_size * i;
        SifHandlerEntry::function.set(ctx, e, 0);
        SifHandlerEntry::argument.set(ctx, e, 0);
    }
    for (u32 i = 0; i < k_sif_soft_registers; ++i) {
        poll(ctx);
        st<u32>(ctx, sif_soft_registers + 4 * i, 0);
    }
    // The two handlers of the IOP's system commands; their $gp words are left as they are.
    SifHandlerEntry::function.set(ctx, sif_system_handlers, 0x00111908);
    SifHandlerEntry::argument.set(ctx, sif_system_handlers, state);
    SifHandlerEntry::function.set(ctx, sif_system_handlers + k_sif_handler_entry_size, 0x001118E8);
    SifHandlerEntry::argument.set(ctx, sif_system_handlers + k_sif_handler_entry_size, state);
    call(ctx, func_001186F8, self);

    call(ctx, func_0010F8E0, self, 0u);
    if (ld<u32>(ctx, sif_command_d_stat) & 0x20) st<u32>(ctx, sif_command_d_stat, 0x20);
    if (!(ld<u32>(ctx, sif_command_d5_chcr) & 0x100)) call(ctx, func_0010FA40, self);
    u32 id = call(ctx, func_0010F370, self, 5u, 0x00111EC8u, 0u);
    st<u32>(ctx, sif0_handler_id, id);
    call(ctx, func_00110278, self, 5u);

    u32 iop_buffer = call(ctx, func_0010FA70, self, k_kernel_softreg_iop_buffer);
    SifCommandState::iop_command_buffer.set(ctx, state, iop_buffer);
    u32 packet = sif_announce_packet;
    if (iop_buffer == 0) {
        // First start since the kernel started (or since an IOP reset): wait until the IOP is up,
        // learn its command buffer and ask for the handshake.
        while (!(call(ctx, func_0010FA70, self, k_sif_reg_status) & 0x20000)) poll(ctx);
        iop_buffer = call(ctx, func_0010FA70, self, k_sif_reg_iop_buffer);
        SifCommandState::iop_command_buffer.set(ctx, state, iop_buffer);
        call(ctx, func_0010FA60, self, k_kernel_softreg_iop_buffer, iop_buffer);
        call(ctx, func_0010FA60, self, k_kernel_softreg_command_state, state);
        SifPacket::option.set(ctx, packet, 0);
        SifPacket::payload0.set(ctx, packet, sif_receive_buffer);
        ret(ctx, call(ctx, func_00111E48, self, k_sif_init_cmd, packet, 20u, 0u, 0u, 0u));
        return;
    }
    SifPacket::payload0.set(ctx, packet, sif_receive_buffer);
    ret(ctx, call(ctx, func_00111E48, self, k_sif_change_saddr, packet, 20u, 0u, 0u, 0u));
}

// The tables, the software registers and the state record keep their contents.
GUEST_FUNCTION(0x00111BE0, 0x38, func_00111BE0) {
    call(ctx, func_00110210, self, 5u);
    call(ctx, func_0010F390, self, 5u, ld<u32>(ctx, sif0_handler_id));
    st<u32>(ctx, sif_command_ready, 0);
}

// ---- Handler tables --------------------------------------------------------------------------

// Install a user table; returns the previous one.
GUEST_FUNCTION(0x00111C18, 0x18, func_00111C18) {
    u32 state = sif_command_state;
    u32 old = SifCommandState::user_table.get(ctx, state);
    SifCommandState::user_table.set(ctx, state, arg<0>(ctx));
    SifCommandState::user_count.set(ctx, state, arg<1>(ctx));
    ret(ctx, old);
}

// Install a system table; returns the previous one.
GUEST_FUNCTION(0x00111C30, 0x18, func_00111C30) {
    u32 state = sif_command_state;
    u32 old = SifCommandState::system_table.get(ctx, state);
    SifCommandState::system_table.set(ctx, state, arg<0>(ctx));
    SifCommandState::system_count.set(ctx, state, arg<1>(ctx));
    ret(ctx, old);
}

// Register a handler: {function, argument, the caller's $gp}. Callers use ids inside their tables.
GUEST_FUNCTION(0x00111C48, 0x78, func_00111C48) {
    bool in_table;
    u32 e = sif_command_entry(ctx, sif_command_state, arg<0>(ctx), &in_table);
    SifHandlerEntry::function.set(ctx, e, arg<1>(ctx));
    SifHandlerEntry::argument.set(ctx, e, arg<2>(ctx));
    SifHandlerEntry::gp.set(ctx, e, reg(ctx, GP));
}

// Remove a handler: only the function word is cleared.
GUEST_FUNCTION(0x00111CC0, 0x50, func_00111CC0) {
    bool in_table;
    u32 e = sif_command_entry(ctx, sif_command_state, arg<0>(ctx), &in_table);
    SifHandlerEntry::function.set(ctx, e, 0);
}

// ---- Sending ---------------------------------------------------------------------------------

// Send core: $a0 id, $a1 mode (bit 0 interrupt context, bit 2 write back the extra data), $a2
// packet, $a3 packet size, $t0 extra source, $t1 extra destination, $t2 extra size. The
// extra data's descriptor goes first, so it is in IOP memory before the packet that refers to it.
GUEST_FUNCTION(0x00111D10, 0x138, func_00111D10) {
    u32 id = arg<0>(ctx), mode = arg<1>(ctx), packet = arg<2>(ctx), size = arg<3>(ctx);
    u32 extra_source = arg<4>(ctx), extra_destination = arg<5>(ctx);
    s32 extra_size = arg<6, s32>(ctx);
    if (size - 16 > 96) {
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 0x30);
    u32 descriptors = f.at(0x00);
    u32 n = 0;
    u32 first = SifPacket::size.get(ctx, packet);
    if (extra_size > 0) {
        SifPacket::extra_destination.set(ctx, packet, extra_destination);
        SifPacket::size_word.set(ctx, packet, first + ((u32)extra_size << 8));
        SifDma::source.set(ctx, descriptors, extra_source);
        SifDma::destination.set(ctx, descriptors, extra_destination);
        SifDma::size.set(ctx, descriptors, (u32)extra_size);
        SifDma::attribute.set(ctx, descriptors, 0);
        if (mode & 4) call(ctx, func_00112010, self, extra_source, (u32)extra_size);
        n = 1;
    } else {
        SifPacket::extra_destination.set(ctx, packet, 0);
        SifPacket::size_word.set(ctx, packet, first);
    }
    u32 desc = descriptors + 16 * n;
    SifDma::source.set(ctx, desc, packet);
    SifDma::destination.set(ctx, desc, SifCommandState::iop_command_buffer.get(ctx, sif_command_state));
    SifDma::size.set(ctx, desc, size);
    SifDma::attribute.set(ctx, desc, k_sif_dma_command_attribute);
    SifPacket::command.set(ctx, packet, id);
    SifPacket::size.set(ctx, packet, (u8)size);
    call(ctx, func_00112010, self, packet, size);
    GuestFunction transfer = (mode & 1) ? func_0010FA30 : func_0010FA20;
    ret(ctx, call(ctx, transfer, self, descriptors, n + 1));
}

// Send from a thread: $a0 id, $a1 packet, $a2 size, $a3 extra source, $t0 extra destination,
// $t1 extra size; the transfer id, or 0 for a packet size outside 16..112.
GUEST_FUNCTION(0x00111E48, 0x40, func_00111E48) {
    ret(ctx, call(ctx, func_00111D10, self, arg<0>(ctx), 0u, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx),
                  arg<4>(ctx), arg<5>(ctx)));
}

// The same from an interrupt handler.
GUEST_FUNCTION(0x00111E88, 0x40, func_00111E88) {
    ret(ctx, call(ctx, func_00111D10, self, arg<0>(ctx), 1u, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx),
                  arg<4>(ctx), arg<5>(ctx)));
}

// ---- Receiving -------------------------------------------------------------------------------

// The DMAC channel 5 handler: one packet from the IOP has been written into the receive buffer.
// Handlers see a copy on this stack, so the buffer is free for the next packet at once.
GUEST_FUNCTION(0x00111EC8, 0x148, func_00111EC8) {
    u32 state = sif_command_state;
    u32 p = SifCommandState::receive_buffer.get(ctx, state);  // uncached
    u32 n = SifPacket::size.get_uncached(ctx, p);
    if (n == 0) {
        ret(ctx, 0);
        return;
    }
    SifPacket::size.set_uncached(ctx, p, 0);
    if (n > sif_command_receive_copy_size) {
        // A size byte above the largest packet would copy past the handler's 112-byte copy.
        static u32 told;
        if (!told++) log_line("sif", "SIF0 packet of %u bytes is larger than a command packet: dropped", n);
        call(ctx, func_0010FA50, self);
        ee_enable_interrupts(ctx);
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 0x80);
    u32 copy = f.at(0);
    for (u32 q = 0; q < (n + 15) / 16; ++q) {
        poll(ctx);
        st128(ctx, copy + 16 * q, ld128_uncached(ctx, p + 16 * q));
    }
    call(ctx, func_0010FA50, self);
    bool in_table;
    u32 e = sif_command_entry(ctx, state, SifPacket::command.get(ctx, copy), &in_table);
    u32 function = in_table ? SifHandlerEntry::function.get(ctx, e) : 0;
    if (function) {
        u64 gp = reg64(ctx, GP);
        set_reg(ctx, GP, SifHandlerEntry::gp.get(ctx, e));
        call_ptr(ctx, function, self, copy, SifHandlerEntry::argument.get(ctx, e));
        set_reg64(ctx, GP, gp);
    }
    ee_enable_interrupts(ctx);
    ret(ctx, 0);
}

// ---- Data cache ------------------------------------------------------------------------------

// Write back the data-cache lines over a range. Guest memory has no cache here: nothing to do.
GUEST_FUNCTION(0x00112010, 0xAC, func_00112010) {}

// Empty; nothing calls it.
GUEST_FUNCTION(0x001120BC, 0x4, func_001120BC) {}

// ---- IOP reset -------------------------------------------------------------------------------

// Send the IOP reset command with a path: 1 when it was sent, 0 when the transfer was refused.
GUEST_FUNCTION(0x00117B18, 0x158, func_00117B18) {
    u32 path = arg<0>(ctx), mode = arg<1>(ctx);
    call(ctx, func_0011A810, self, 0u, 0u);
    call(ctx, func_0011A810, self, 1u, 0u);
    call(ctx, func_0010F930, self);
    u32 iop_buffer = call(ctx, func_0010FA70, self, k_kernel_softreg_iop_buffer);

    u32 packet = sif_reset_packet;
    st<u32>(ctx, packet + 20, mode);
    u32 n = 0;
    for (u8 c; (c = ld<u8>(ctx, path + n)) != 0; ++n) {
        poll(ctx);
        if (n == sif_command_reset_path_max) {
            // The caller limits the path; a longer one would run past the packet.
            static u32 told;
            if (!told++) log_line("sif", "IOP reset path longer than %u characters: cut", sif_command_reset_path_max);
            break;
        }
        st<u8>(ctx, packet + 24 + n, c);
    }
    st<u32>(ctx, packet + 16, n);
    SifPacket::extra_destination.set(ctx, packet, 0);
    SifPacket::command.set(ctx, packet, k_sif_reset);
    SifPacket::size_word.set(ctx, packet, sif_command_reset_packet_size);
    call(ctx, func_00112010, self, packet, sif_command_reset_packet_size);
    call(ctx, func_0010FA60, self, k_sif_reg_status, 0x40000u);

    Frame f(ctx, 0x20);
    u32 desc = f.at(0);
    SifDma::source.set(ctx, desc, packet);
    SifDma::destination.set(ctx, desc, iop_buffer);
    SifDma::size.set(ctx, desc, sif_command_reset_packet_size);
    SifDma::attribute.set(ctx, desc, k_sif_dma_command_attribute);
    if (call(ctx, func_0010FA20, self, desc, 1u) == 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_0010FA60, self, k_sif_reg_status, 0x10000u);
    call(ctx, func_0010FA60, self, k_sif_reg_status, 0x20000u);
    // The next set-up of both layers waits for the IOP again and repeats its handshakes.
    call(ctx, func_0010FA60, self, k_kernel_softreg_rpc_up, 0u);
    call(ctx, func_0010FA60, self, k_kernel_softreg_iop_buffer, 0u);
    ret(ctx, 1);
}

// 1 when the IOP has marked its reset as begun (SIF register 4 bit 0x10000); nothing calls it.
GUEST_FUNCTION(0x00117C70, 0x28, func_00117C70) {
    ret(ctx, (call(ctx, func_0010FA70, self, k_sif_reg_status) & 0x10000) ? 1 : 0);
}

}  // namespace guest
