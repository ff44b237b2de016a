// The client half of the SIF remote procedure call layer: binding a client record to an IOP
// server, calling its functions, fetching IOP memory, and completion through a semaphore, an end
// function or the status check. A request is one 64-byte packet from a pool of 32, which the
// library reaches through the uncached view of main memory.
#include "guest/sdk_kernel/sif.h"

namespace guest {

namespace {
constexpr u32 sif_rpc_no_wait = 1;
constexpr u32 sif_rpc_no_cache = 2;

void sif_rpc_fill_state(GuestContext* ctx) {
    u32 state = sif_rpc_state;
    SifRpcState::next_id.set(ctx, state, 1);
    SifRpcState::packets.set(ctx, state, uncached(sif_rpc_packets));
    SifRpcState::packet_count.set(ctx, state, k_rpc_pool_slots);
    SifRpcState::unused0.set(ctx, state, 0);
    SifRpcState::unused1.set(ctx, state, 0);
    SifRpcState::ring.set(ctx, state, uncached(sif_rpc_ring));
    SifRpcState::ring_count.set(ctx, state, k_rpc_pool_slots);
    SifRpcState::tagged.set(ctx, state, uncached(sif_rpc_tagged));
    SifRpcState::tagged_count.set(ctx, state, k_rpc_pool_slots);
    SifRpcState::ring_index.set(ctx, state, 0);
}
}  // namespace

// ---- Set-up and shutdown ---------------------------------------------------------------------

GUEST_FUNCTION(0x001120C0, 0x1A0, func_001120C0) {
    call(ctx, func_001186A0, self);
    if (ld<u32>(ctx, sif_rpc_ready) != 0) {
        call(ctx, func_001186F8, self);
        return;
    }
    st<u32>(ctx, sif_rpc_ready, 1);
    call(ctx, func_001186F8, self);
    call(ctx, func_00111960, self);

    call(ctx, func_001186A0, self);
    sif_rpc_fill_state(ctx);
    u32 state = sif_rpc_state;
    call(ctx, func_00111C48, self, k_sif_rpc_end, 0x001123C0u, state);
    call(ctx, func_00111C48, self, k_sif_rpc_bind, 0x00112788u, state);
    call(ctx, func_00111C48, self, k_sif_rpc_call, 0x00112998u, state);
    call(ctx, func_00111C48, self, k_sif_rpc_data, 0x001124D0u, state);
    call(ctx, func_001186F8, self);

    if (call(ctx, func_0010FA70, self, k_kernel_softreg_rpc_up) != 0) return;
    // A 16-byte INIT_CMD with option 1 in the second pool slot; the IOP answers with SET_SOFTREG
    // {register 0, 1}, which the command layer's handler stores.
    u32 packet = sif_rpc_packets + k_rpc_packet_size;
    SifPacket::option.set(ctx, packet, 1);
    call(ctx, func_00111E48, self, k_sif_init_cmd, packet, 16u, 0u, 0u, 0u);
    while (call(ctx, func_00111918, self, 0u) == 0) poll(ctx);
    call(ctx, func_0010FA60, self, k_kernel_softreg_rpc_up, 1u);
}

// The handlers stay registered and the pools keep their contents.
GUEST_FUNCTION(0x00112260, 0x28, func_00112260) {
    call(ctx, func_00111BE0, self);
    st<u32>(ctx, sif_rpc_ready, 0);
}

// ---- Request packets -------------------------------------------------------------------------

// Take a free request packet of the pool: its address, or 0 when all are in flight.
GUEST_FUNCTION(0x00112288, 0xA8, func_00112288) {
    u32 state = arg<0>(ctx);
    call(ctx, func_001186A0, self);
    u32 pool = SifRpcState::packets.get(ctx, state);  // uncached
    u32 count = SifRpcState::packet_count.get(ctx, state);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 slot = pool + k_rpc_packet_size * i;
        if (RpcPacket::tag.get_uncached(ctx, slot) & k_rpc_tag_in_use) continue;
        RpcPacket::tag.set_uncached(ctx, slot, (i << 16) + 5);
        // Ids skip 0: when the counter wraps through it, the id is 1 and the counter moves to 2.
        u32 id = SifRpcState::next_id.get(ctx, state) + 1;
        SifRpcState::next_id.set(ctx, state, id);
        if (id == 1) SifRpcState::next_id.set(ctx, state, 2);
        RpcPacket::packet_address.set_uncached(ctx, slot, slot);
        RpcPacket::request_id.set_uncached(ctx, slot, id);
        call(ctx, func_001186F8, self);
        ret(ctx, slot);
        return;
    }
    call(ctx, func_001186F8, self);
    ret(ctx, 0);
}

// Release a packet: the id goes, then the in-use bit (the other tag bits stay).
GUEST_FUNCTION(0x00112330, 0x20, func_00112330) {
    u32 packet = arg<0>(ctx);
    RpcPacket::request_id.set_uncached(ctx, packet, 0);
    RpcPacket::tag.set_uncached(ctx, packet, RpcPacket::tag.get_uncached(ctx, packet) & ~k_rpc_tag_in_use);
}

// ---- Completion ------------------------------------------------------------------------------

// RPC_END, in the SIF0 interrupt handler: run the call's end function, take a bind's answer,
// release the waiting caller and the packet.
GUEST_FUNCTION(0x001123C0, 0xD0, func_001123C0) {
    u32 packet = arg<0>(ctx);
    u32 client = RpcPacket::client.get(ctx, packet);
    u32 ended = RpcPacket::ended_command.get(ctx, packet);
    if (ended == k_sif_rpc_call) {
        u32 end = GuestRpcClient::end_function.get(ctx, client);
        if (end) {
            u64 gp = reg64(ctx, GP);
            set_reg(ctx, GP, GuestRpcClient::gp.get(ctx, client));
            call_ptr(ctx, end, self, GuestRpcClient::end_argument.get(ctx, client));
            set_reg64(ctx, GP, gp);
        }
    } else if (ended == k_sif_rpc_bind) {
        GuestRpcClient::server_handle.set(ctx, client, RpcPacket::server_handle.get(ctx, packet));
        GuestRpcClient::server_buffer.set(ctx, client, RpcPacket::server_buffer.get(ctx, packet));
    }
    s32 sema = GuestRpcClient::semaphore.get(ctx, client);
    if (sema >= 0) call(ctx, func_0010F690, self, sema);
    call(ctx, func_00112330, self, GuestRpcClient::packet.get(ctx, client));
    GuestRpcClient::packet.set(ctx, client, 0);
}

// ---- Requests --------------------------------------------------------------------------------

namespace {
// Sends a prepared request packet (bind and get-data: no extra data) and, in waiting mode, waits
// for its completion. 0, -1 (no packet, checked by the caller), -2 (send failed), -3 (no semaphore).
s32 sif_rpc_send_plain(GuestContext* ctx, u32 ra, u32 client, u32 packet, u32 command, u32 mode) {
    if (!(mode & sif_rpc_no_wait)) {
        s32 sema = sif_create_sema(ctx, ra, 1, 0, false);
        GuestRpcClient::semaphore.set(ctx, client, sema);
        if (sema < 0) {
            call(ctx, func_00112330, ra, packet);
            return -3;
        }
        if (call(ctx, func_00111E48, ra, command, packet, k_rpc_packet_size, 0u, 0u, 0u) == 0) {
            call(ctx, func_00112330, ra, packet);
            call(ctx, func_0010F670, ra, sema);
            return -2;
        }
        call(ctx, func_0010F6A0, ra, sema);
        call(ctx, func_0010F670, ra, sema);
        return 0;
    }
    GuestRpcClient::semaphore.set(ctx, client, -1);
    if (call(ctx, func_00111E48, ra, command, packet, k_rpc_packet_size, 0u, 0u, 0u) == 0) {
        call(ctx, func_00112330, ra, packet);
        return -2;
    }
    return 0;
}
}  // namespace

// Bind: $a0 client, $a1 server id, $a2 mode (bit 0: do not wait). After a waited bind the client
// holds the server handle (0: the IOP has no such server) and the server's receive buffer.
GUEST_FUNCTION(0x00112858, 0x140, func_00112858) {
    u32 client = arg<0>(ctx), server = arg<1>(ctx), mode = arg<2>(ctx);
    GuestRpcClient::cleared_by_bind.set(ctx, client, 0);
    GuestRpcClient::server_handle.set(ctx, client, 0);
    u32 packet = call(ctx, func_00112288, self, sif_rpc_state);
    if (!packet) {
        ret(ctx, (u32)-1);
        return;
    }
    GuestRpcClient::packet.set(ctx, client, packet);
    GuestRpcClient::request_id.set(ctx, client, RpcPacket::request_id.get_uncached(ctx, packet));
    RpcPacket::server_id.set_uncached(ctx, packet, server);
    RpcPacket::packet_address.set_uncached(ctx, packet, packet);
    RpcPacket::client.set_uncached(ctx, packet, client);
    ret(ctx, (u32)sif_rpc_send_plain(ctx, self, client, packet, k_sif_rpc_bind, mode));
}

// Call: $a0 client, $a1 function, $a2 mode (bit 0: do not wait; bit 1: no cache write-back), $a3
// send buffer, $t0 send size, $t1 receive buffer, $t2 receive size, $t3 end function, and the
// end function's argument in the caller's first stack word. The send buffer goes to the server's
// receive buffer as the packet's extra data.
GUEST_FUNCTION(0x00112A28, 0x1F8, func_00112A28) {
    u32 client = arg<0>(ctx), function = arg<1>(ctx), mode = arg<2>(ctx), send = arg<3>(ctx);
    s32 send_size = arg<4, s32>(ctx);
    u32 receive = arg<5>(ctx);
    s32 receive_size = arg<6, s32>(ctx);
    u32 end = arg<7>(ctx);
    u32 end_argument = ld<u32>(ctx, reg(ctx, SP));
    u32 packet = call(ctx, func_00112288, self, sif_rpc_state);
    if (!packet) {
        ret(ctx, (u32)-1);
        return;
    }
    GuestRpcClient::end_argument.set(ctx, client, end_argument);
    GuestRpcClient::request_id.set(ctx, client, RpcPacket::request_id.get_uncached(ctx, packet));
    GuestRpcClient::packet.set(ctx, client, packet);
    GuestRpcClient::end_function.set(ctx, client, end);
    GuestRpcClient::gp.set(ctx, client, reg(ctx, GP));
    RpcPacket::function.set_uncached(ctx, packet, function);
    RpcPacket::send_size.set_uncached(ctx, packet, (u32)send_size);
    RpcPacket::receive.set_uncached(ctx, packet, receive);
    RpcPacket::receive_size.set_uncached(ctx, packet, (u32)receive_size);
    RpcPacket::packet_address.set_uncached(ctx, packet, packet);
    RpcPacket::client.set_uncached(ctx, packet, client);
    RpcPacket::call_handle.set_uncached(ctx, packet, GuestRpcClient::server_handle.get(ctx, client));
    if (!(mode & sif_rpc_no_cache)) {
        if (send == receive) {
            call(ctx, func_00112010, self, send, (u32)(send_size > receive_size ? send_size : receive_size));
        } else {
            if (send_size > 0) call(ctx, func_00112010, self, send, (u32)send_size);
            if (receive_size > 0) call(ctx, func_00112010, self, receive, (u32)receive_size);
        }
    }
    u32 destination = GuestRpcClient::server_buffer.get(ctx, client);
    if (!(mode & sif_rpc_no_wait)) {
        s32 sema = sif_create_sema(ctx, self, 1, 0, false);
        GuestRpcClient::semaphore.set(ctx, client, sema);
        if (sema < 0) {
            call(ctx, func_00112330, self, packet);
            ret(ctx, (u32)-3);
            return;
        }
        RpcPacket::reply_mode.set_uncached(ctx, packet, 1);
        if (call(ctx, func_00111E48, self, k_sif_rpc_call, packet, k_rpc_packet_size, send, destination,
                 (u32)send_size) == 0) {
            call(ctx, func_0010F670, self, sema);
            call(ctx, func_00112330, self, packet);
            ret(ctx, (u32)-2);
            return;
        }
        call(ctx, func_0010F6A0, self, sema);
        call(ctx, func_0010F670, self, sema);
        ret(ctx, 0);
        return;
    }
    // Without waiting, the IOP answers only when an end function wants to hear of it.
    RpcPacket::reply_mode.set_uncached(ctx, packet, end ? 1 : 0);
    GuestRpcClient::semaphore.set(ctx, client, -1);
    if (call(ctx, func_00111E48, self, k_sif_rpc_call, packet, k_rpc_packet_size, send, destination,
             (u32)send_size) == 0) {
        call(ctx, func_00112330, self, packet);
        ret(ctx, (u32)-2);
        return;
    }
    ret(ctx, 0);
}

// Get other data: $a0 client, $a1 source in IOP memory, $a2 destination in guest memory, $a3
// size, $t0 mode (bit 0: do not wait). Nothing in the game calls it.
GUEST_FUNCTION(0x001125A0, 0x158, func_001125A0) {
    u32 client = arg<0>(ctx), source = arg<1>(ctx), destination = arg<2>(ctx), size = arg<3>(ctx);
    u32 mode = arg<4>(ctx);
    u32 packet = call(ctx, func_00112288, self, sif_rpc_state);
    if (!packet) {
        ret(ctx, (u32)-1);
        return;
    }
    GuestRpcClient::packet.set(ctx, client, packet);
    GuestRpcClient::request_id.set(ctx, client, RpcPacket::request_id.get_uncached(ctx, packet));
    RpcPacket::source.set_uncached(ctx, packet, source);
    RpcPacket::destination.set_uncached(ctx, packet, destination);
    RpcPacket::data_size.set_uncached(ctx, packet, size);
    RpcPacket::packet_address.set_uncached(ctx, packet, packet);
    RpcPacket::client.set_uncached(ctx, packet, client);
    ret(ctx, (u32)sif_rpc_send_plain(ctx, self, client, packet, k_sif_rpc_data, mode));
}

// Status check: 1 while the client's request is pending (still recorded, same id, in use).
GUEST_FUNCTION(0x00112C20, 0x40, func_00112C20) {
    u32 client = arg<0>(ctx);
    u32 packet = GuestRpcClient::packet.get(ctx, client);
    if (!packet) {
        ret(ctx, 0);
        return;
    }
    bool pending = RpcPacket::request_id.get_uncached(ctx, packet) == GuestRpcClient::request_id.get(ctx, client) &&
                   (RpcPacket::tag.get_uncached(ctx, packet) & k_rpc_tag_in_use);
    ret(ctx, pending ? 1 : 0);
}

}  // namespace guest
