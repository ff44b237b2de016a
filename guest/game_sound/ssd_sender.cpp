// The sound-driver client's command slots, send queue and RPC sender: one command at a time
// goes to IOP server 0x900 from the one RPC buffer, whose start receives the driver's reply.
#include "guest/game_sound/game_sound.h"

namespace guest {

namespace {
// Drops the head of the queue after a send that could not be made: its completion runs with
// status -1 (the kept reply still reads "no reply"), its slot is freed and the queue goes on, so
// one refused command does not stop every later one. Returns the new head.
u32 ssd_sender_fail_head(GuestContext* ctx, u32 head, u32 self) {
    const u32 s = k_ssd;
    u32 completion = SsdCommandPacket::completion.get(ctx, head);
    s16 command = ld<s16>(ctx, head + SsdCommandPacket::header);
    if (completion != 0)
        call_ptr(ctx, completion, self, (u32)-1, s + SsdClientState::reply, SsdCommandPacket::argument.get(ctx, head));
    u32 next = SsdCommandPacket::next.get(ctx, head);
    SsdCommandPacket::in_use.set(ctx, head, 0);
    SsdClientState::queue_head.set(ctx, s, next);
    if (command == 32 || command == 33) ssd_transfer_failed(ctx, self);
    if (next == 0) ssd_wake_list(ctx, s + SsdClientState::queue_waiters.offset, false, self);
    return next;
}

bool ssd_sender_queue_busy(GuestContext* ctx) { return SsdClientState::queue_head.get(ctx, k_ssd) != 0; }

// Copies the 32-byte header from any byte address.
void ssd_sender_copy_header(GuestContext* ctx, u32 to, u32 from) { gs_copy_bytes(ctx, to, from, 32); }

// Both reply polls: the code, and whether the reply is handed out.
s32 ssd_sender_poll_code(GuestContext* ctx) {
    u32 f = ssd_flags(ctx);
    if (f & k_ssd_in_flight) return (f & k_ssd_query) ? -1 : -2;
    if (ld<u16>(ctx, k_ssd + SsdClientState::reply) & 0x8000) return -3;
    return (f & k_ssd_query) ? 0 : 1;
}
}  // namespace

void gs_copy_bytes(GuestContext* ctx, u32 to, u32 from, u32 n) {
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u8>(ctx, to + i, ld<u8>(ctx, from + i));
    }
}

void ssd_wait_listed(GuestContext* ctx, u32 list, bool (*busy)(GuestContext*), u32 self) {
    if (!busy(ctx)) return;
    Frame f(ctx, 16);
    u32 node = f.at(0);
    SsdWaitNode::thread.set(ctx, node, (s32)call(ctx, func_0010F550, self));
    SsdWaitNode::next.set(ctx, node, 0);
    // The test and the linking make no kernel call between them, so no reply handler runs
    // between the two.
    if (!busy(ctx)) return;
    u32 link = list;
    while (ld<u32>(ctx, link) != 0) {
        poll(ctx);
        link = ld<u32>(ctx, link) + 4;
    }
    st<u32>(ctx, link, node);
    call(ctx, func_0010F580, self);
    for (link = list; ld<u32>(ctx, link) != 0; link = ld<u32>(ctx, link) + 4) {
        poll(ctx);
        if (ld<u32>(ctx, link) == node) {
            st<u32>(ctx, link, SsdWaitNode::next.get(ctx, node));
            break;
        }
    }
}

void ssd_wake_list(GuestContext* ctx, u32 list, bool interrupt_side, u32 self) {
    for (u32 node = ld<u32>(ctx, list); node != 0; node = SsdWaitNode::next.get(ctx, node)) {
        poll(ctx);
        call(ctx, interrupt_side ? func_00110510 : func_0010F590, self, (u32)SsdWaitNode::thread.get(ctx, node));
    }
    st<u32>(ctx, list, 0);
}

// The sender: a slot filled from the command, the caller's header and the payload, queued.
GUEST_FUNCTION_EU(0x00241B90, 0x128, func_00241B90) {
    u32 command = arg<0>(ctx), header = arg<1>(ctx), payload = arg<2>(ctx), size = arg<3>(ctx);
    const u32 s = k_ssd;
    call(ctx, func_0010F6A0, self, (u32)SsdClientState::sender_sema.get(ctx, s));
    u32 slot = call(ctx, func_00241FD8, self);
    if (slot == 0) {
        call(ctx, func_00111888, self, 0x004A9A80u, command);
        call(ctx, func_0010F680, self, (u32)SsdClientState::sender_sema.get(ctx, s));
        return ret(ctx, k_ssd_no_slot);
    }
    if (header != 0) ssd_sender_copy_header(ctx, slot + SsdCommandPacket::header, header);
    SsdCommandPacket::payload.set(ctx, slot, payload);
    SsdCommandPacket::completion.set(ctx, slot, SsdClientState::completion.get(ctx, s));
    SsdCommandPacket::argument.set(ctx, slot, SsdClientState::completion_argument.get(ctx, s));
    SsdCommandPacket::command.set(ctx, slot, (u16)command);
    SsdCommandPacket::payload_size.set(ctx, slot, size);
    SsdCommandPacket::next.set(ctx, slot, 0);
    SsdClientState::completion.set(ctx, s, 0);
    SsdClientState::completion_argument.set(ctx, s, 0);
    u32 sequence = call(ctx, func_00241D90, self, slot);
    if (ssd_flags(ctx) & k_ssd_blocking) call(ctx, func_002410F0, self, 1u);
    call(ctx, func_0010F680, self, (u32)SsdClientState::sender_sema.get(ctx, s));
    ret(ctx, sequence);
}

// The second sender: a complete header and its own completion pair, without the semaphore.
GUEST_FUNCTION_EU(0x00241CB8, 0xD8, func_00241CB8) {
    u32 header = arg<0>(ctx), completion = arg<1>(ctx), argument = arg<2>(ctx);
    u32 slot = call(ctx, func_00241FD8, self);
    if (slot == 0) {
        call(ctx, func_00111888, self, 0x004A9A80u, (u32)ld<s16>(ctx, header));
        return ret(ctx, k_ssd_no_slot);
    }
    ssd_sender_copy_header(ctx, slot + SsdCommandPacket::header, header);
    SsdCommandPacket::completion.set(ctx, slot, completion);
    SsdCommandPacket::argument.set(ctx, slot, argument);
    SsdCommandPacket::next.set(ctx, slot, 0);
    u32 sequence = call(ctx, func_00241D90, self, slot);
    if (ssd_flags(ctx) & k_ssd_blocking) call(ctx, func_002410F0, self, 1u);
    ret(ctx, sequence);
}

GUEST_FUNCTION_EU(0x002411D0, 0x18, func_002411D0) {
    SsdClientState::completion.set(ctx, k_ssd, arg<0>(ctx));
    SsdClientState::completion_argument.set(ctx, k_ssd, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x00241FD8, 0x68, func_00241FD8) {
    s32 n = SsdClientState::slot_count.get(ctx, k_ssd);
    u32 slots = SsdClientState::slots.get(ctx, k_ssd);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 slot = slots + SsdCommandPacket::size_of * (u32)i;
        if (SsdCommandPacket::in_use.get(ctx, slot) == 0) {
            SsdCommandPacket::in_use.set(ctx, slot, 1);
            return ret(ctx, slot);
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00242040, 0x48, func_00242040) {
    s32 n = SsdClientState::slot_count.get(ctx, k_ssd), free = 0;
    u32 slots = SsdClientState::slots.get(ctx, k_ssd);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        if (SsdCommandPacket::in_use.get(ctx, slots + SsdCommandPacket::size_of * (u32)i) == 0) ++free;
    }
    ret(ctx, free);
}

// Queueing: the next sequence number (1 ... 0x7FFFFFFE, then 1 again); an empty queue sends now.
GUEST_FUNCTION_EU(0x00241D90, 0xB8, func_00241D90) {
    u32 slot = arg<0>(ctx);
    const u32 s = k_ssd;
    call(ctx, func_001186A0, self);
    u32 n = SsdClientState::sequence.get(ctx, s);
    SsdClientState::sequence.set(ctx, s, n == 0x7FFFFFFE ? 1 : n + 1);
    u32 head = SsdClientState::queue_head.get(ctx, s);
    if (head == 0) {
        SsdClientState::queue_head.set(ctx, s, slot);
        call(ctx, func_001186F8, self);
        call(ctx, func_00241E48, self);
    } else {
        while (SsdCommandPacket::next.get(ctx, head) != 0) {
            poll(ctx);
            head = SsdCommandPacket::next.get(ctx, head);
        }
        SsdCommandPacket::next.set(ctx, head, slot);
        call(ctx, func_001186F8, self);
    }
    ret(ctx, n);
}

// Sends the head: its header and payload into the RPC buffer (bytes +2..+7 and the fill after the
// payload zero), then the call, whose end function is the reply handler.
GUEST_FUNCTION_EU(0x00241E48, 0x190, func_00241E48) {
    const u32 s = k_ssd;
    for (u32 head = SsdClientState::queue_head.get(ctx, s); head != 0;) {
        poll(ctx);
        u32 b = SsdClientState::rpc_buffer.get(ctx, s);
        ssd_sender_copy_header(ctx, b, head + SsdCommandPacket::header);
        st<u16>(ctx, s + SsdClientState::reply, 0xFFFF);
        st<u16>(ctx, b + 2, 0);
        st<u32>(ctx, b + 4, 0);
        if (SsdRequestHeader::payload.get(ctx, b) == 0) SsdRequestHeader::payload_size.set(ctx, b, 0);
        u32 n = SsdRequestHeader::payload_size.get(ctx, b);
        u64 bytes = 32 + (((u64)n + 15) & ~(u64)15);
        s16 command = SsdRequestHeader::command.get(ctx, b);
        if (bytes > k_ssd_packet_max) {
            call(ctx, func_00111888, self, 0x004A9AA8u, SsdRequestHeader::payload.get(ctx, b), n);
            head = ssd_sender_fail_head(ctx, head, self);
            continue;
        }
        if (n != 0) {
            u32 from = SsdRequestHeader::payload.get(ctx, b);
            call(ctx, (from & 7) == 0 ? func_002424E8 : func_002425C8, self, b + 32, from, n);
        }
        for (u32 i = 32 + n; i < (u32)bytes; ++i) {
            poll(ctx);
            st<u8>(ctx, b + i, 0);
        }
        u32 f = ssd_flags(ctx) | k_ssd_in_flight;
        if (command == 32 || command == 33) f |= k_ssd_transfer | k_ssd_in_flight;
        ssd_set_flags(ctx, f);
        call(ctx, func_0010F8E0, self, 0u);
        s32 r;
        {
            Frame frame(ctx, 16);
            st<u32>(ctx, frame.at(0), s);
            r = (s32)call(ctx, func_00112A28, self, s + SsdClientState::client, (u32)(s32)command, 1u, b, (u32)bytes, b,
                          32u, 0x00241A48u);
        }
        if (r >= 0) return;
        call(ctx, func_00111888, self, 0x004A9AC8u);
        ssd_set_flags(ctx, ssd_flags(ctx) & ~k_ssd_in_flight);
        head = ssd_sender_fail_head(ctx, head, self);
    }
}

// The reply handler, on the interrupt side: the reply kept, the head completed and freed, the
// next command handed to the transmit thread, waiters woken when the queue is empty.
GUEST_FUNCTION_EU(0x00241A48, 0x128, func_00241A48) {
    u32 s = arg<0>(ctx);
    ssd_set_flags(ctx, ssd_flags(ctx) & ~k_ssd_in_flight);
    gs_copy_bytes(ctx, s + SsdClientState::reply, SsdClientState::rpc_buffer.get(ctx, s), 32);
    s32 status;
    if (SsdReply::status.get(ctx, s + SsdClientState::reply) != 0)
        status = -1;
    else
        status = (ssd_flags(ctx) & k_ssd_query) ? 0 : 1;
    u32 head = SsdClientState::queue_head.get(ctx, s);
    if (head != 0) {
        u32 completion = SsdCommandPacket::completion.get(ctx, head);
        if (completion != 0)
            call_ptr(ctx, completion, self, (u32)status, s + SsdClientState::reply, SsdCommandPacket::argument.get(ctx, head));
        u32 next = SsdCommandPacket::next.get(ctx, head);
        SsdCommandPacket::in_use.set(ctx, head, 0);
        SsdClientState::queue_head.set(ctx, s, next);
        if (next != 0) call(ctx, func_00110510, self, (u32)SsdClientState::transmit_thread.get(ctx, s));
    }
    if (SsdClientState::queue_head.get(ctx, s) == 0)
        ssd_wake_list(ctx, s + SsdClientState::queue_waiters.offset, true, self);
    ee_enable_interrupts(ctx);
}

// Queue wait: with mode 1 until the queue is empty, otherwise only the answer whether it is.
GUEST_FUNCTION_EU(0x002410F0, 0xC8, func_002410F0) {
    if (!ssd_sender_queue_busy(ctx)) return ret(ctx, 0);
    if (arg<0, s32>(ctx) != 1) return ret(ctx, 1);
    ssd_wait_listed(ctx, k_ssd + SsdClientState::queue_waiters.offset, ssd_sender_queue_busy, self);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00241010, 0x58, func_00241010) {
    u32 word = arg<0>(ctx);
    s32 code = ssd_sender_poll_code(ctx);
    if (code >= 0 && word != 0) st<u32>(ctx, word, SsdReply::result.get(ctx, k_ssd + SsdClientState::reply));
    ret(ctx, code);
}

GUEST_FUNCTION_EU(0x00241068, 0x88, func_00241068) {
    u32 buffer = arg<0>(ctx);
    s32 code = ssd_sender_poll_code(ctx);
    if (code >= 0) gs_copy_bytes(ctx, buffer, k_ssd + SsdClientState::reply, 32);
    ret(ctx, code);
}

GUEST_FUNCTION_EU(0x002412C8, 0x60, func_002412C8) {
    s32 mode = arg<0, s32>(ctx);
    u32 f = ssd_flags(ctx);
    if (mode < 0) return ret(ctx, (f & k_ssd_blocking) ? 1 : 0);
    ssd_set_flags(ctx, mode == 1 ? f | k_ssd_blocking : f & ~k_ssd_blocking);
    ret(ctx, mode);
}

// Payload copies: 64-bit words from an 8-byte aligned source, 32-bit words otherwise; a
// misaligned address is reported and copied all the same.
GUEST_FUNCTION_EU(0x002424E8, 0xE0, func_002424E8) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx), n = arg<2>(ctx);
    if (to & 7) call(ctx, printf, self, 0x004A9AE8u, to);
    if (from & 7) call(ctx, printf, self, 0x004A9B18u, from);
    for (; n >= 32; n -= 32, to += 32, from += 32) {
        poll(ctx);
        for (u32 i = 0; i < 32; i += 8) st<u64>(ctx, to + i, ld<u64>(ctx, from + i));  // no poll: four words
    }
    gs_copy_bytes(ctx, to, from, n);
}

GUEST_FUNCTION_EU(0x002425C8, 0xE0, func_002425C8) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx), n = arg<2>(ctx);
    bool framed = entry == self + 0x38 || entry == self + 0xD0;
    if (entry != self + 0xD0) {
        if (entry != self + 0x38 && (to & 3)) call(ctx, printf, self, 0x004A9AE8u, to);
        if (from & 3) call(ctx, printf, self, 0x004A9B18u, from);
        for (; n >= 16; n -= 16, to += 16, from += 16) {
            poll(ctx);
            for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, to + i, ld<u32>(ctx, from + i));  // no poll: four words
        }
        gs_copy_bytes(ctx, to, from, n);
    }
    if (framed) set_reg(ctx, SP, reg(ctx, SP) + 32);  // the entries release the caller's 32-byte frame
}
GUEST_ENTRY_EU(0x00242600, func_002425C8);
GUEST_ENTRY_EU(0x00242698, func_002425C8);

}  // namespace guest
