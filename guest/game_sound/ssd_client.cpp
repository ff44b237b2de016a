// The EE client of the game's IOP sound-effect driver: start-up and shutdown, the transmit and
// call-back server threads, and the server of EE server 0x901 with its handler slots and the
// driver's ready call-back.
#include "guest/game_sound/game_sound.h"

namespace guest {

namespace {
constexpr u32 ssd_client_rpc_bytes = 0x10060;  // 0x10020 usable behind a 64-byte alignment
constexpr u32 ssd_client_stack_bytes = 0x4000;
// Goes to the driver as the first word of command 1, and is printed again when the ready call-back
// reports a failure.
constexpr u32 ssd_client_protocol_stamp = 0x04052700;
constexpr u32 ssd_client_iop_server = 0x900, ssd_client_ee_server = 0x901;

// Allocates through the installed hook, which also receives the stored hook argument. A zero
// result is fatal here, so callers use the block without a check.
u32 ssd_client_allocate(GuestContext* ctx, u32 bytes, u32 self) {
    u32 block = call_ptr(ctx, SsdClientState::allocate.get(ctx, k_ssd), self, bytes,
                         SsdClientState::hook_argument.get(ctx, k_ssd));
    if (KV_UNLIKELY(block == 0)) fatal(ctx, "func_00240BD0: the sound-driver client got no block of %u bytes", bytes);
    return block;
}

void ssd_client_release(GuestContext* ctx, u32 block, u32 self) {
    call_ptr(ctx, SsdClientState::release.get(ctx, k_ssd), self, block, SsdClientState::hook_argument.get(ctx, k_ssd));
}

// A semaphore with the given maximum and initial counts; the parameter block is the caller's frame.
s32 ssd_client_semaphore(GuestContext* ctx, u32 max, u32 initial, u32 self) {
    Frame f(ctx, 32);
    u32 p = f.at(0);
    st<u32>(ctx, p + 4, max);
    st<u32>(ctx, p + 8, initial);
    st<u32>(ctx, p + 20, 0);
    return (s32)call(ctx, func_0010F660, self, p);
}

// Creates and starts one client thread on a stack of its own; false after the failure's message.
bool ssd_client_thread(GuestContext* ctx, u32 entry, s32 priority, u32 id_field, u32 stack_field, u32 self) {
    // The stack address is recorded in the state because shutdown has to release it once the
    // thread is gone.
    u32 stack = ssd_client_allocate(ctx, ssd_client_stack_bytes, self);
    st<u32>(ctx, k_ssd + stack_field, stack);
    Frame f(ctx, 32);
    u32 p = f.at(0);
    st<u32>(ctx, p + 4, entry);
    st<u32>(ctx, p + 8, stack);
    st<u32>(ctx, p + 12, ssd_client_stack_bytes);
    // A new EE thread does not inherit a global pointer, so it is given the one compiled code
    // expects for its small data.
    st<u32>(ctx, p + 16, sdk_gp);
    st<s32>(ctx, p + 20, priority);
    s32 id = (s32)call(ctx, func_0010F460, self, p);
    st<s32>(ctx, k_ssd + id_field, id);
    if (id < 0) {
        call(ctx, printf, self, 0x004A9920u);
        return false;
    }
    // The thread starts with the client state as its argument; the call-back server thread reads
    // it, while the transmit thread does not.
    if ((s32)call(ctx, func_0010F480, self, (u32)id, k_ssd) < 0) {
        call(ctx, printf, self, 0x004A9950u);
        return false;
    }
    return true;
}
}  // namespace

// Start-up: buffers, slots, semaphores and the two threads, then the wait for the driver's ready
// call-back, which the call-back server thread delivers.
GUEST_FUNCTION_EU(0x00240BD0, 0x358, func_00240BD0) {
    u32 params = arg<0>(ctx);
    const u32 s = k_ssd;
    if (ssd_flags(ctx) & k_ssd_bound) return ret(ctx, 1);
    u32 allocate = SsdClientParams::allocate.get(ctx, params), release = SsdClientParams::release.get(ctx, params);
    // The hooks are taken only as a pair. If either is zero, both become the malloc and free
    // wrappers below, so a block is never released by a different allocator from the one that made
    // it.
    if (allocate == 0 || release == 0) {
        SsdClientState::allocate.set(ctx, s, 0x002413B0);
        SsdClientState::release.set(ctx, s, 0x002413C8);
        SsdClientState::hook_argument.set(ctx, s, 0);
    } else {
        SsdClientState::allocate.set(ctx, s, allocate);
        SsdClientState::release.set(ctx, s, release);
        SsdClientState::hook_argument.set(ctx, s, SsdClientParams::argument.get(ctx, params));
    }
    // The default is written into the caller's own parameter block, so the caller sees 0x20000
    // there afterwards. The value later goes to the driver with command 1.
    if (SsdClientParams::buffer_size.get(ctx, params) == 0) SsdClientParams::buffer_size.set(ctx, params, 0x20000);

    SsdClientState::word4.set(ctx, s, 0x10000);
    ssd_set_flags(ctx, 0);
    SsdClientState::ready_stamp.set(ctx, s, 0);
    // The first queued command gets number 1, and the wrap in func_00241D90 also goes back to 1,
    // so zero is never a sequence number.
    SsdClientState::sequence.set(ctx, s, 1);
    SsdClientState::buffer_size.set(ctx, s, SsdClientParams::buffer_size.get(ctx, params));
    SsdClientState::ready_half24.set(ctx, s, 0);
    SsdClientState::ready_half26.set(ctx, s, 0);
    SsdClientState::ready_word28.set(ctx, s, 0);
    SsdClientState::callbacks.set(ctx, s, 0);
    SsdClientState::status_count.set(ctx, s, 0);
    // The dispatcher takes a zero handler to mean none, so these words must be clear before the
    // server thread can receive a call.
    for (u32 i = 0; i < SsdClientState::handler_words; ++i) {
        poll(ctx);
        st<u32>(ctx, s + SsdClientState::handlers + 4 * i, 0);
    }

    u32 block = ssd_client_allocate(ctx, ssd_client_rpc_bytes, self);
    SsdClientState::rpc_block.set(ctx, s, block);
    // The raw address is kept for the release and the rounded one for the transfers, so a buffer
    // starts on a 64-byte EE cache line. A block at 0x100010 gives 0x10004F after the addition and
    // 0x100040 after the mask.
    SsdClientState::rpc_buffer.set(ctx, s, (block + 63) & ~63u);
    block = ssd_client_allocate(ctx, ssd_client_rpc_bytes, self);
    SsdClientState::queue_waiters.set(ctx, s, 0);
    SsdClientState::callback_block.set(ctx, s, block);
    SsdClientState::callback_buffer.set(ctx, s, (block + 63) & ~63u);

    s32 n = SsdClientParams::slot_count.get(ctx, params);
    // The slot count limits how many commands can be pending at once, 16 by default. When all
    // slots are taken, the senders return k_ssd_no_slot instead of waiting.
    if (n == 0) n = 16;
    SsdClientState::slot_count.set(ctx, s, n);
    SsdClientState::transfer_waiters.set(ctx, s, 0);
    SsdClientState::queue_head.set(ctx, s, 0);
    u32 slots = ssd_client_allocate(ctx, SsdCommandPacket::size_of * (u32)n, self);
    SsdClientState::slots.set(ctx, s, slots);
    // Only the in-use mark needs a value, because the slot search tests nothing else.
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        SsdCommandPacket::in_use.set(ctx, slots + SsdCommandPacket::size_of * (u32)i, 0);
    }

    // The count starts at 0, so the wait at the end of start-up blocks until call-back 240 signals
    // it.
    s32 sema = ssd_client_semaphore(ctx, 1, 0, self);
    SsdClientState::startup_sema.set(ctx, s, sema);
    if (sema < 0) {
        call(ctx, printf, self, 0x004A98D0u);
        return;
    }
    // The count starts at 1, so this one works as a lock: func_00241B90 holds it from taking a
    // slot until the command is queued, and past the queue wait in blocking mode.
    sema = ssd_client_semaphore(ctx, 1, 1, self);
    SsdClientState::sender_sema.set(ctx, s, sema);
    if (sema < 0) {
        call(ctx, printf, self, 0x004A98F8u);
        return;
    }
    s32 priority = SsdClientParams::priority.get(ctx, params);
    if (priority == 0) priority = 10;
    // The transmit thread has to exist first: the server thread sends command 1, and the reply
    // handler wakes the transmit thread by its stored id when more commands are queued.
    if (!ssd_client_thread(ctx, 0x00241B70, priority, SsdClientState::transmit_thread.offset,
                           SsdClientState::transmit_stack.offset, self))
        return;
    if (!ssd_client_thread(ctx, 0x002413E8, priority, SsdClientState::server_thread.offset,
                           SsdClientState::server_stack.offset, self))
        return;
    // The semaphore serves this single wait and is deleted straight after it.
    call(ctx, func_0010F6A0, self, (u32)SsdClientState::startup_sema.get(ctx, s));
    call(ctx, func_0010F670, self, (u32)SsdClientState::startup_sema.get(ctx, s));
}

// Shutdown: command 2 answered, then the semaphore, the server, the threads and the memory go.
GUEST_FUNCTION_EU(0x00240F28, 0xE8, func_00240F28) {
    const u32 s = k_ssd;
    // Zero flags mean the client never got as far as its bind or is already shut down, so a
    // repeated call does nothing.
    if (ssd_flags(ctx) == 0) return;
    ssd_set_flags(ctx, ssd_flags(ctx) & ~k_ssd_query);
    {
        Frame f(ctx, 48);
        call(ctx, func_00241B90, self, 2u, f.at(0), 0u, 0u);
    }
    // Mode 1 waits for the queue to empty. Without it the RPC buffer and the slots could be
    // released while command 2 or an earlier command still used them.
    call(ctx, func_002410F0, self, 1u);
    call(ctx, func_0010F670, self, (u32)SsdClientState::sender_sema.get(ctx, s));
    // The server leaves its queue before the thread that serves the queue is ended.
    call(ctx, func_00112DC8, self, s + SsdClientState::server, s + SsdClientState::queue);
    // An EE thread must be dormant before it can be deleted, so each is terminated first. The
    // stacks are released only after both threads are gone.
    call(ctx, func_0010F4B0, self, (u32)SsdClientState::transmit_thread.get(ctx, s));
    call(ctx, func_0010F470, self, (u32)SsdClientState::transmit_thread.get(ctx, s));
    call(ctx, func_0010F4B0, self, (u32)SsdClientState::server_thread.get(ctx, s));
    call(ctx, func_0010F470, self, (u32)SsdClientState::server_thread.get(ctx, s));
    ssd_client_release(ctx, SsdClientState::transmit_stack.get(ctx, s), self);
    ssd_client_release(ctx, SsdClientState::server_stack.get(ctx, s), self);
    // These are the raw block addresses from the allocator, not the rounded buffer addresses.
    ssd_client_release(ctx, SsdClientState::rpc_block.get(ctx, s), self);
    ssd_client_release(ctx, SsdClientState::callback_block.get(ctx, s), self);
    ssd_client_release(ctx, SsdClientState::slots.get(ctx, s), self);
    ssd_set_flags(ctx, 0);
}

// The transmit thread: each wake-up sends the command at the head of the queue.
GUEST_FUNCTION_EU(0x00241B70, 0x20, func_00241B70) {
    for (;;) {
        poll(ctx);
        // Sleeps until the reply handler wakes it, since that handler runs on the interrupt side
        // and leaves the next send to this thread. Wake-ups are counted by the EE kernel, so one
        // that arrives during a send is not lost. With an empty queue the send returns at once.
        call(ctx, func_0010F580, self);
        call(ctx, func_00241E48, self);
    }
}

// The call-back server thread: binds IOP server 0x900, serves EE server 0x901 and tells the
// driver the client is there (command 1). A bind that cannot be made would leave start-up
// waiting for a ready call-back that never comes, so it ends the program with its message.
GUEST_FUNCTION_EU(0x002413E8, 0xE8, func_002413E8) {
    u32 s = arg<0>(ctx);
    u32 client = s + SsdClientState::client;
    // The last argument asks for a bind that does not wait, so the result only tells whether the
    // request went out; the loop below waits for its end.
    if ((s32)call(ctx, func_00112858, self, client, ssd_client_iop_server, 1u) < 0)
        fatal(ctx, "sound-driver client: the bind request for IOP server 0x%X could not be sent", ssd_client_iop_server);
    while (call(ctx, func_00112C20, self, client) != 0) {
        poll(ctx);
    }
    // A bind also completes when the IOP has no such server, and only the zero server pointer
    // shows it.
    if (SsdClientState::client_server.get(ctx, s) == 0) {
        call(ctx, func_00111888, self, 0x004A9980u, ssd_client_iop_server);
        fatal(ctx, "sound-driver client: the IOP has no server 0x%X (the sound-effect driver is not running)",
              ssd_client_iop_server);
    }
    // This plain store replaces all flags, so it has to come before command 1, whose send adds the
    // in-flight bit.
    SsdClientState::flags.set(ctx, s, 1);
    u32 id = call(ctx, func_0010F550, self);
    // The RPC queue is tied to this thread's id, so an incoming call wakes this thread.
    call(ctx, func_00112C60, self, s + SsdClientState::queue, id);
    // The server is registered before command 1 goes out, so the driver's ready call-back finds it
    // in place.
    call(ctx, func_00112CF8, self, s + SsdClientState::server, ssd_client_ee_server, 0x002414D0u,
         SsdClientState::callback_buffer.get(ctx, s), 0u, 0u, s + SsdClientState::queue);
    {
        Frame f(ctx, 48);
        u32 header = f.at(0);
        SsdRequestHeader::w0.set(ctx, header, ssd_client_protocol_stamp);
        SsdRequestHeader::w1.set(ctx, header, SsdClientState::buffer_size.get(ctx, s));
        // The sender copies the header into its slot before it returns, so the frame may go right
        // after the call.
        call(ctx, func_00241B90, self, 1u, header, 0u, 0u);
    }
    // This loop does not return: every call-back, with the game's handlers, runs on this thread.
    call(ctx, func_00113110, self, s + SsdClientState::queue);
}

// The server function of EE server 0x901: keeps the call's head, counts it and dispatches it.
// The record itself goes back to the driver as the reply.
GUEST_FUNCTION_EU(0x002414D0, 0x208, func_002414D0) {
    u32 number = arg<0>(ctx), record = arg<1>(ctx);
    const u32 s = k_ssd;
    gs_copy_bytes(ctx, s + SsdClientState::last_callback, record, 32);
    // The number replaces the low half of the copied first word, so the kept head tells which
    // call-back it was.
    st<u16>(ctx, s + SsdClientState::last_callback, (u16)number);
    st<u8>(ctx, s + SsdClientState::last_callback + 2, 0);
    SsdClientState::callbacks.set(ctx, s, SsdClientState::callbacks.get(ctx, s) + 1);
    u32 w0 = SsdCallbackRecord::w0.get(ctx, record), w1 = SsdCallbackRecord::w1.get(ctx, record);
    u32 handler;
    switch (number) {
    case 8:
        handler = SsdClientState::handler8.get(ctx, s);
        if (handler != 0)
            call_ptr(ctx, handler, self, w0, w1, SsdCallbackRecord::w2.get(ctx, record),
                     SsdClientState::handler8_argument.get(ctx, s));
        break;
    // Both numbers share one handler, which is not told which of the two arrived.
    case 9:
    case 10:
        handler = SsdClientState::handler9.get(ctx, s);
        if (handler != 0) call_ptr(ctx, handler, self, w0, w1, SsdClientState::handler9_argument.get(ctx, s));
        break;
    case 27: call(ctx, func_00241758, self, record); break;
    case 37: call(ctx, func_002417C8, self, record); break;
    case 87: call(ctx, func_00243578, self, record); break;
    case 186:
        handler = SsdClientState::handler186.get(ctx, s);
        if (handler != 0) call_ptr(ctx, handler, self, SsdClientState::handler186_argument.get(ctx, s));
        break;
    // The argument is the same word that call-back 186 passes, here in second place behind a zero.
    case 187:
        handler = SsdClientState::handler187.get(ctx, s);
        if (handler != 0) call_ptr(ctx, handler, self, 0u, SsdClientState::handler186_argument.get(ctx, s));
        break;
    case 195: call(ctx, func_002418E0, self, record); break;
    case 240: call(ctx, func_002416D8, self, record); break;
    default:
        handler = SsdClientState::default_handler.get(ctx, s);
        // The handler gets the record itself, so what it writes there goes back to the driver in
        // the reply.
        if (handler != 0) call_ptr(ctx, handler, self, number, record, SsdClientState::default_argument.get(ctx, s));
        break;
    }
    ret(ctx, record);
}

// Call-back 240: the driver is ready (or says why not); start-up goes on either way.
GUEST_FUNCTION_EU(0x002416D8, 0x80, func_002416D8) {
    u32 record = arg<0>(ctx);
    const u32 s = k_ssd;
    SsdClientState::ready_word28.set(ctx, s, SsdCallbackRecord::w3.get(ctx, record));
    // With a negative status the ready bit stays clear and the stamp and halves keep their zeros
    // from start-up. Start-up still finishes, so its caller learns of the failure from the flags.
    if (SsdCallbackRecord::status.get(ctx, record) >= 0) {
        ssd_set_flags(ctx, ssd_flags(ctx) | k_ssd_ready);
        SsdClientState::ready_stamp.set(ctx, s, SsdCallbackRecord::w0.get(ctx, record));
        SsdClientState::ready_half26.set(ctx, s, ld<s16>(ctx, record + 26));
        SsdClientState::ready_half24.set(ctx, s, ld<s16>(ctx, record + 24));
    } else {
        call(ctx, func_00111888, self, 0x004A99A0u, ssd_client_protocol_stamp);
    }
    call(ctx, func_0010F680, self, (u32)SsdClientState::startup_sema.get(ctx, s));
}

// Installs the handler for call-back numbers without a case of their own. Its second argument is
// handed back as the handler's last one, and a zero handler switches the slot off.
GUEST_FUNCTION_EU(0x002411B8, 0x18, func_002411B8) {
    SsdClientState::default_handler.set(ctx, k_ssd, arg<0>(ctx));
    SsdClientState::default_argument.set(ctx, k_ssd, arg<1>(ctx));
}

// Installs the shared handler of call-backs 9 and 10 in the same way.
GUEST_FUNCTION_EU(0x002411E8, 0x18, func_002411E8) {
    SsdClientState::handler9.set(ctx, k_ssd, arg<0>(ctx));
    SsdClientState::handler9_argument.set(ctx, k_ssd, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x00241328, 0x10, func_00241328) { ret(ctx, ssd_flags(ctx)); }
GUEST_FUNCTION_EU(0x00241338, 0x10, func_00241338) { ret(ctx, SsdClientState::ready_word28.get(ctx, k_ssd)); }
// The cast makes the result unsigned: a stored half of 0xFFFF is returned as 65535, not -1.
GUEST_FUNCTION_EU(0x00241348, 0x10, func_00241348) { ret(ctx, (u16)SsdClientState::ready_half26.get(ctx, k_ssd)); }
GUEST_FUNCTION_EU(0x00241358, 0x10, func_00241358) { ret(ctx, (u16)SsdClientState::ready_half24.get(ctx, k_ssd)); }

// The default hooks ignore the hook argument that the client passes last.
GUEST_FUNCTION_EU(0x002413B0, 0x18, func_002413B0) { ret(ctx, call(ctx, malloc, self, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x002413C8, 0x20, func_002413C8) { call(ctx, free, self, arg<0>(ctx)); }

}  // namespace guest
