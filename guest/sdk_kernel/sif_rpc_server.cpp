// The server half of the SIF RPC layer: guest threads register servers in queues and serve the
// IOP's binds and calls in their server loop; the bind, call and data-request handlers run in
// the SIF0 interrupt handler. A server record is also the slot of its one pending call.
#include "guest/sdk_kernel/sif.h"
#include "runtime/log.h"

namespace guest {

// `GuestRpcServer`, 68 bytes, provided by the registering code.
namespace GuestRpcServer {
constexpr Field<u32, 0x00> id;
constexpr Field<u32, 0x04> function;
constexpr Field<u32, 0x08> buffer;  // where the IOP puts the call's data
constexpr Field<s32, 0x0C> data_size;
constexpr Field<u32, 0x10> word16;
constexpr Field<u32, 0x14> word20;
constexpr Field<u32, 0x1C> client;          // the IOP's client address
constexpr Field<u32, 0x20> packet_address;  // the IOP's packet address
constexpr Field<u32, 0x24> call_function;
constexpr Field<u32, 0x28> answer_address;  // the IOP's receive address for the answer data
constexpr Field<s32, 0x2C> answer_size;
constexpr Field<u32, 0x30> reply_mode;
constexpr Field<u32, 0x34> tag;
constexpr Field<u32, 0x38> next;          // next server of the queue
constexpr Field<u32, 0x3C> next_pending;  // next pending server of the queue
constexpr Field<u32, 0x40> queue;
}  // namespace GuestRpcServer

// `GuestRpcQueue`, 24 bytes.
namespace GuestRpcQueue {
constexpr Field<s32, 0x00> thread;
constexpr Field<u32, 0x04> active;  // 1 while the thread works through pending calls
constexpr Field<u32, 0x08> servers;
constexpr Field<u32, 0x0C> first_pending;
constexpr Field<u32, 0x10> last_pending;
constexpr Field<u32, 0x14> next;  // next queue of the layer's list
}  // namespace GuestRpcQueue

// The answer to RPC_DATA_REQ carries its own extra data, for a resend.
namespace RdataAnswer {
constexpr Field<u32, 0x24> source;       // in guest memory
constexpr Field<u32, 0x28> destination;  // in IOP memory
constexpr Field<u32, 0x2C> size;
}  // namespace RdataAnswer

namespace {
constexpr u64 sif_rpc_server_resend_delay = 2048;  // bus cycles

// Unlinks `record` from the list starting at the word `head`, whose records link through the
// word at `link`: the removed record when it was first, else the one before it, or 0.
u32 sif_rpc_server_unlink(GuestContext* ctx, u32 head, u32 link, u32 record) {
    u32 first = ld<u32>(ctx, head);
    if (first == record) {
        st<u32>(ctx, head, ld<u32>(ctx, record + link));
        return record;
    }
    for (u32 before = first; before; before = ld<u32>(ctx, before + link)) {
        poll(ctx);
        if (ld<u32>(ctx, before + link) == record) {
            st<u32>(ctx, before + link, ld<u32>(ctx, record + link));
            return before;
        }
    }
    return 0;
}

// Appends `record` at the end of the list starting at the word `head`.
void sif_rpc_server_append(GuestContext* ctx, u32 head, u32 link, u32 record) {
    u32 at = head;
    for (u32 next; (next = ld<u32>(ctx, at)) != 0;) {
        poll(ctx);
        at = next + link;
    }
    st<u32>(ctx, at, record);
}
}  // namespace

// ---- Queues and servers ----------------------------------------------------------------------

// Set up a queue: $a0 queue, $a1 the serving thread.
GUEST_FUNCTION(0x00112C60, 0x98, func_00112C60) {
    u32 queue = arg<0>(ctx);
    s32 thread = arg<1, s32>(ctx);
    call(ctx, func_001186A0, self);
    GuestRpcQueue::thread.set(ctx, queue, thread);
    GuestRpcQueue::active.set(ctx, queue, 0);
    GuestRpcQueue::servers.set(ctx, queue, 0);
    GuestRpcQueue::first_pending.set(ctx, queue, 0);
    GuestRpcQueue::last_pending.set(ctx, queue, 0);
    GuestRpcQueue::next.set(ctx, queue, 0);
    sif_rpc_server_append(ctx, SifRpcState::queues.addr(sif_rpc_state), GuestRpcQueue::next.offset, queue);
    call(ctx, func_001186F8, self);
}

// Register a server: $a0 record, $a1 id, $a2 function, $a3 receive buffer, $t0 and $t1 two
// words kept for the caller, $t2 the queue.
GUEST_FUNCTION(0x00112CF8, 0xD0, func_00112CF8) {
    u32 server = arg<0>(ctx), queue = arg<6>(ctx);
    const u32 in1 = arg<1>(ctx), in2 = arg<2>(ctx), in3 = arg<3>(ctx), in4 = arg<4>(ctx), in5 = arg<5>(ctx);
    call(ctx, func_001186A0, self);
    GuestRpcServer::next_pending.set(ctx, server, 0);
    GuestRpcServer::next.set(ctx, server, 0);
    GuestRpcServer::id.set(ctx, server, in1);
    GuestRpcServer::function.set(ctx, server, in2);
    GuestRpcServer::buffer.set(ctx, server, in3);
    GuestRpcServer::word16.set(ctx, server, in4);
    GuestRpcServer::word20.set(ctx, server, in5);
    GuestRpcServer::queue.set(ctx, server, queue);
    sif_rpc_server_append(ctx, GuestRpcQueue::servers.addr(queue), GuestRpcServer::next.offset, server);
    call(ctx, func_001186F8, self);
}

// Remove a server from its queue.
GUEST_FUNCTION(0x00112DC8, 0x98, func_00112DC8) {
    u32 server = arg<0>(ctx), queue = arg<1>(ctx);
    call(ctx, func_001186A0, self);
    u32 r = sif_rpc_server_unlink(ctx, GuestRpcQueue::servers.addr(queue), GuestRpcServer::next.offset, server);
    call(ctx, func_001186F8, self);
    ret(ctx, r);
}

// Remove a queue from the layer's list; nothing in the game calls it.
GUEST_FUNCTION(0x00112E60, 0x90, func_00112E60) {
    u32 queue = arg<0>(ctx);
    call(ctx, func_001186A0, self);
    u32 r = sif_rpc_server_unlink(ctx, SifRpcState::queues.addr(sif_rpc_state), GuestRpcQueue::next.offset,
                                  queue);
    call(ctx, func_001186F8, self);
    ret(ctx, r);
}

// Find a server by id in every queue: the record, or 0.
GUEST_FUNCTION(0x001126F8, 0x50, func_001126F8) {
    u32 id = arg<0>(ctx), state = arg<1>(ctx);
    for (u32 q = SifRpcState::queues.get(ctx, state); q; q = GuestRpcQueue::next.get(ctx, q)) {
        poll(ctx);
        for (u32 s = GuestRpcQueue::servers.get(ctx, q); s; s = GuestRpcServer::next.get(ctx, s)) {
            poll(ctx);
            if (GuestRpcServer::id.get(ctx, s) == id) {
                ret(ctx, s);
                return;
            }
        }
    }
    ret(ctx, 0);
}

// ---- Answer buffers --------------------------------------------------------------------------
// The answer buffers lie in pools the RPC layer's set-up (func_001120C0) gives as uncached addresses.

// The next buffer of the reply ring, taken in rotation and never reserved.
GUEST_FUNCTION(0x00112350, 0x30, func_00112350) {
    u32 state = arg<0>(ctx);
    u32 count = SifRpcState::ring_count.get(ctx, state);
    // The guest's division traps on a count of 0 (it is always 32).
    if (count == 0) fatal(ctx, "SIF RPC reply ring of 0 buffers: division by zero");
    u32 i = remu32(SifRpcState::ring_index.get(ctx, state), count);
    SifRpcState::ring_index.set(ctx, state, i + 1);
    ret(ctx, SifRpcState::ring.get(ctx, state) + k_rpc_packet_size * i);
}

// The tagged buffer n, or the next ring buffer when n is outside the tagged buffers.
GUEST_FUNCTION(0x00112380, 0x40, func_00112380) {
    u32 state = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    if (n >= 0 && n < (s32)SifRpcState::tagged_count.get(ctx, state)) {
        ret(ctx, SifRpcState::tagged.get(ctx, state) + k_rpc_packet_size * (u32)n);
        return;
    }
    ret(ctx, call(ctx, func_00112350, self, state));
}

// ---- Command handlers (SIF0 interrupt handler) -----------------------------------------------

// Alarm function: resend a bind answer ($a3); 2048 to be called again when it fails again.
GUEST_FUNCTION(0x00112748, 0x40, func_00112748) {
    u32 answer = arg<3>(ctx);
    u32 r = call(ctx, func_00111E88, self, k_sif_rpc_end, answer, k_rpc_packet_size, 0u, 0u, 0u);
    ret(ctx, r ? 0 : (u32)sif_rpc_server_resend_delay);
}

// RPC_BIND_REQ: answer with the server's record as its handle and its receive buffer, or 0 and 0.
GUEST_FUNCTION(0x00112788, 0xD0, func_00112788) {
    u32 packet = arg<0>(ctx), state = arg<1>(ctx);
    u32 answer = call(ctx, func_00112350, self, state);
    RpcPacket::client.set_uncached(ctx, answer, RpcPacket::client.get(ctx, packet));
    RpcPacket::packet_address.set_uncached(ctx, answer, RpcPacket::packet_address.get(ctx, packet));
    RpcPacket::ended_command.set_uncached(ctx, answer, k_sif_rpc_bind);
    u32 server = call(ctx, func_001126F8, self, RpcPacket::server_id.get(ctx, packet), state);
    RpcPacket::server_handle.set_uncached(ctx, answer, server);
    RpcPacket::server_buffer.set_uncached(ctx, answer, server ? GuestRpcServer::buffer.get(ctx, server) : 0);
    if (call(ctx, func_00111E88, self, k_sif_rpc_end, answer, k_rpc_packet_size, 0u, 0u, 0u) == 0)
        call(ctx, func_0011A448, self, sif_rpc_server_resend_delay, 0x00112748u, answer);
}

// RPC_CALL_REQ: the server named by the handle gets the call; its thread is woken when idle.
// The call's data are already in the server's receive buffer.
GUEST_FUNCTION(0x00112998, 0x90, func_00112998) {
    u32 packet = arg<0>(ctx);
    u32 s = RpcPacket::call_handle.get(ctx, packet);
    if (s == 0) {
        // Handle 0 answers a bind of a server nobody registered; there is no record to queue.
        static u32 told;
        if (!told++) log_line("sif", "RPC call for server handle 0: dropped");
        return;
    }
    u32 q = GuestRpcServer::queue.get(ctx, s);
    // A server has at most one call pending, so it ends the pending list; its link from an
    // earlier call would otherwise lead to a server that has none.
    GuestRpcServer::next_pending.set(ctx, s, 0);
    if (GuestRpcQueue::first_pending.get(ctx, q) == 0) GuestRpcQueue::first_pending.set(ctx, q, s);
    else GuestRpcServer::next_pending.set(ctx, GuestRpcQueue::last_pending.get(ctx, q), s);
    GuestRpcQueue::last_pending.set(ctx, q, s);
    GuestRpcServer::packet_address.set(ctx, s, RpcPacket::packet_address.get(ctx, packet));
    GuestRpcServer::client.set(ctx, s, RpcPacket::client.get(ctx, packet));
    GuestRpcServer::call_function.set(ctx, s, RpcPacket::function.get(ctx, packet));
    GuestRpcServer::data_size.set(ctx, s, (s32)RpcPacket::send_size.get(ctx, packet));
    GuestRpcServer::answer_address.set(ctx, s, RpcPacket::receive.get(ctx, packet));
    GuestRpcServer::answer_size.set(ctx, s, (s32)RpcPacket::receive_size.get(ctx, packet));
    GuestRpcServer::reply_mode.set(ctx, s, RpcPacket::reply_mode.get(ctx, packet));
    GuestRpcServer::tag.set(ctx, s, RpcPacket::tag.get(ctx, packet));
    s32 thread = GuestRpcQueue::thread.get(ctx, q);
    if (thread >= 0 && GuestRpcQueue::active.get(ctx, q) == 0) call(ctx, func_00110510, self, thread);
}

// Alarm function: resend an RDATA answer ($a3) with its extra data.
GUEST_FUNCTION(0x00112490, 0x40, func_00112490) {
    u32 answer = arg<3>(ctx);
    u32 r = call(ctx, func_00111E88, self, k_sif_rpc_end, answer, k_rpc_packet_size,
                 RdataAnswer::source.get_uncached(ctx, answer), RdataAnswer::destination.get_uncached(ctx, answer),
                 RdataAnswer::size.get_uncached(ctx, answer));
    ret(ctx, r ? 0 : (u32)sif_rpc_server_resend_delay);
}

// RPC_DATA_REQ: the IOP reads guest memory; the data go back as the answer's extra data.
GUEST_FUNCTION(0x001124D0, 0xD0, func_001124D0) {
    u32 packet = arg<0>(ctx), state = arg<1>(ctx);
    u32 tag = RpcPacket::tag.get(ctx, packet);
    u32 answer = (tag & 4) ? call(ctx, func_00112380, self, state, tag >> 16)
                           : call(ctx, func_00112350, self, state);
    u32 source = RpcPacket::source.get(ctx, packet);
    u32 destination = RpcPacket::destination.get(ctx, packet);
    u32 size = RpcPacket::data_size.get(ctx, packet);
    RpcPacket::packet_address.set_uncached(ctx, answer, RpcPacket::packet_address.get(ctx, packet));
    RpcPacket::client.set_uncached(ctx, answer, RpcPacket::client.get(ctx, packet));
    RpcPacket::ended_command.set_uncached(ctx, answer, k_sif_rpc_data);
    RdataAnswer::source.set_uncached(ctx, answer, source);
    RdataAnswer::destination.set_uncached(ctx, answer, destination);
    RdataAnswer::size.set_uncached(ctx, answer, size);
    if (call(ctx, func_00111E88, self, k_sif_rpc_end, answer, k_rpc_packet_size, source, destination,
             size) == 0)
        call(ctx, func_0011A448, self, sif_rpc_server_resend_delay, 0x00112490u, answer);
}

// ---- The serving thread ----------------------------------------------------------------------

// The next pending call of a queue, or 0 (the queue is then idle).
GUEST_FUNCTION(0x00112EF0, 0x58, func_00112EF0) {
    u32 q = arg<0>(ctx);
    call(ctx, func_001186A0, self);
    u32 s = GuestRpcQueue::first_pending.get(ctx, q);
    if (s == 0) {
        GuestRpcQueue::active.set(ctx, q, 0);
    } else {
        GuestRpcQueue::active.set(ctx, q, 1);
        GuestRpcQueue::first_pending.set(ctx, q, GuestRpcServer::next_pending.get(ctx, s));
    }
    call(ctx, func_001186F8, self);
    ret(ctx, s);
}

// Run one call: the server function (function number, receive buffer, data size) returns its
// answer data or 0; the answer goes back as RPC_END, or in reply mode 0 over the IOP's own packet.
GUEST_FUNCTION(0x00112F48, 0x1C8, func_00112F48) {
    u32 s = arg<0>(ctx);
    u32 state = sif_rpc_state;
    u32 r = call_ptr(ctx, GuestRpcServer::function.get(ctx, s), self, GuestRpcServer::call_function.get(ctx, s),
                     GuestRpcServer::buffer.get(ctx, s), (u32)GuestRpcServer::data_size.get(ctx, s));
    s32 answer_size = r ? GuestRpcServer::answer_size.get(ctx, s) : 0;
    s32 data_size = GuestRpcServer::data_size.get(ctx, s);
    if (data_size > 0) call(ctx, func_00112010, self, GuestRpcServer::buffer.get(ctx, s), (u32)data_size);
    if (answer_size > 0) call(ctx, func_00112010, self, r, (u32)answer_size);

    call(ctx, func_001186A0, self);
    u32 tag = GuestRpcServer::tag.get(ctx, s);
    u32 answer = (tag & 4) ? call(ctx, func_00112380, self, state, tag >> 16)
                           : call(ctx, func_00112350, self, state);
    call(ctx, func_001186F8, self);
    RpcPacket::ended_command.set_uncached(ctx, answer, k_sif_rpc_call);
    RpcPacket::client.set_uncached(ctx, answer, GuestRpcServer::client.get(ctx, s));

    u32 destination = GuestRpcServer::answer_address.get(ctx, s);
    if (GuestRpcServer::reply_mode.get(ctx, s) != 0) {
        while (call(ctx, func_00111E48, self, k_sif_rpc_end, answer, k_rpc_packet_size, r, destination,
                    (u32)answer_size) == 0)
            poll(ctx);
        return;
    }
    // Reply mode 0: no command; the answer lands on the IOP's request packet, tag and id cleared.
    RpcPacket::request_id.set_uncached(ctx, answer, 0);
    RpcPacket::tag.set_uncached(ctx, answer, 0);
    Frame f(ctx, 0x20);
    u32 descriptors = f.at(0);
    u32 n = 0;
    if (answer_size > 0) {
        SifDma::source.set(ctx, descriptors, r);
        SifDma::destination.set(ctx, descriptors, destination);
        SifDma::size.set(ctx, descriptors, (u32)answer_size);
        SifDma::attribute.set(ctx, descriptors, 0);
        n = 1;
    }
    u32 desc = descriptors + 16 * n;
    SifDma::source.set(ctx, desc, answer);
    SifDma::destination.set(ctx, desc, GuestRpcServer::packet_address.get(ctx, s));
    SifDma::size.set(ctx, desc, k_rpc_packet_size);
    SifDma::attribute.set(ctx, desc, 0);
    while (call(ctx, func_0010FA20, self, descriptors, n + 1) == 0) {
        poll(ctx);
        sif_busy_wait(ctx);
    }
}

// The server loop of a queue's thread: serve pending calls, sleep while there are none.
GUEST_FUNCTION(0x00113110, 0x40, func_00113110) {
    u32 q = arg<0>(ctx);
    for (;;) {
        poll(ctx);
        u32 s = call(ctx, func_00112EF0, self, q);
        if (s) call(ctx, func_00112F48, self, s);
        else call(ctx, func_0010F580, self);
    }
}

}  // namespace guest
