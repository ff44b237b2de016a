// The CD library's own code around the entries the runtime answers: the completion callback, the
// locks and binds of the N-command and S-command servers, two N-commands, the completion
// handler, the packet copy, the callback thread, the IOP notification and the semaphores.
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

GUEST_DECLARE(func_001229E0);  // file search (answered by the runtime)
GUEST_DECLARE(func_00122F20);  // N-command completion (answered by the runtime)
GUEST_DECLARE(func_00122440);
GUEST_DECLARE(func_00122738);
GUEST_DECLARE(func_00122910);
GUEST_DECLARE(func_00122968);
GUEST_DECLARE(func_00122D18);
GUEST_DECLARE(func_00122E88);
GUEST_DECLARE(func_00122FC0);

namespace {
constexpr DataAddr cd_debug = 0x003D7ED0;
constexpr DataAddr cd_thread = 0x003D7ED4;
constexpr DataAddr cd_s_code = 0x003D7ED8;
constexpr DataAddr cd_n_code = 0x003D7EDC;
constexpr DataAddr cd_thread_sema = 0x003D7EE0;
constexpr DataAddr cd_notify_guard = 0x003D7EE4;
constexpr DataAddr cd_n_lock = 0x003D7EE8;
constexpr DataAddr cd_s_lock = 0x003D7EEC;
constexpr DataAddr cd_third_sema = 0x003D7EF0;
constexpr DataAddr cd_busy = 0x003D7EF4;
constexpr DataAddr cd_n_state = 0x003D7EFC;
constexpr DataAddr cd_notify_state = 0x003D7F00;
constexpr DataAddr cd_s_state = 0x003D7F0C;
constexpr DataAddr cd_completion = 0x003D7F18;
constexpr DataAddr cd_user_code = 0x003D7F1C;
constexpr DataAddr cd_n_receive = 0x003D7F40;
constexpr DataAddr cd_n_send = 0x003D7FC0;
constexpr DataAddr cd_n_client = 0x003D9090;
constexpr DataAddr cd_s_buffer_a = 0x003D90C0;
constexpr DataAddr cd_s_buffer_b = 0x003D9500;
constexpr DataAddr cd_s_client = 0x003D9A40;
constexpr DataAddr cd_callback = 0x00508500;
constexpr DataAddr cd_callback_gp = 0x00508504;
constexpr DataAddr cd_notify = 0x00508508;
constexpr DataAddr cd_notify_gp = 0x0050850C;
constexpr DataAddr cd_notify_argument = 0x00508510;
constexpr DataAddr cd_thread_word = 0x00508514;
constexpr DataAddr cd_status_thread = 0x00508518;
constexpr DataAddr cd_status_record = 0x00508520;
constexpr DataAddr cd_callback_message = 0x00417530;
constexpr DataAddr cd_n_busy_message = 0x004175C8;
constexpr DataAddr cd_n_bind_message = 0x004175F0;
constexpr DataAddr cd_s_wait_message = 0x00417618;
constexpr DataAddr cd_s_busy_message = 0x00417628;
constexpr DataAddr cd_s_bind_message = 0x00417650;
constexpr u32 cd_notify_command = 0x80000012;
constexpr u32 cd_bind_wait = 0x100001;
constexpr u32 cd_code_ended = 11;
constexpr u32 cd_packet_room = 64;

KV_INLINE bool cd_debugging(GuestContext* ctx) { return ld<s32>(ctx, cd_debug) > 0; }

struct CdServer {
    DataAddr lock, code, busy_message, client, bind_message, state;
    u32 server;
    GuestFunction done;
};

// A command lock taken with the semaphore poll and its server bound (retried until the IOP
// answers): 1 with the lock held, 0 when the lock is held elsewhere or a command runs.
u32 cd_lock_and_bind(GuestContext* ctx, u32 self, const CdServer& s, u32 code) {
    call(ctx, func_00122738, self);
    const u32 lock = ld<u32>(ctx, s.lock);
    if (call(ctx, func_0010F6B0, self, lock) != lock) {
        if (cd_debugging(ctx)) call(ctx, func_00111888, self, (u32)s.busy_message, code, ld<u32>(ctx, s.code));
        return 0;
    }
    st<u32>(ctx, s.code, code);
    call(ctx, func_0010F560, self, ld<u32>(ctx, cd_status_thread), (u32)cd_status_record);
    if (call(ctx, s.done, self, 1u) != 0) {
        call(ctx, func_0010F680, self, lock);
        return 0;
    }
    call(ctx, func_001120C0, self, 0u);
    if (ld<s32>(ctx, s.state) < 0) {
        for (u32 attempt = 0;; ++attempt) {
            poll(ctx);
            iop_bind_attempt(ctx, attempt, s.server);
            if ((s32)call(ctx, func_00112858, self, (u32)s.client, s.server, 0u) < 0) {
                if (cd_debugging(ctx)) call(ctx, func_00111888, self, (u32)s.bind_message);
            } else if (ld<u32>(ctx, s.client + k_rpc_client_server) != 0) {
                break;
            }
            iop_busy_wait(ctx, cd_bind_wait);
        }
        st<s32>(ctx, s.state, 0);
    }
    return 1;
}

// Runs a user function ($a0 its argument) with the $gp it was set with.
void cd_call_user(GuestContext* ctx, u32 self, u32 fn, u32 gp, u32 argument) {
    const u64 saved = reg64(ctx, GP);
    set_reg(ctx, GP, gp);
    call_ptr(ctx, fn, self, argument);
    set_reg64(ctx, GP, saved);
}
}  // namespace

// Completion callback ($a0): the previous one, or 0 with nothing changed while a command runs.
GUEST_FUNCTION(0x001223D8, 0x68, func_001223D8) {
    const u32 callback = arg<0>(ctx);
    if (call(ctx, func_00122F20, self, 1u) != 0) {
        ret(ctx, 0);
        return;
    }
    const bool on = iop_interrupts_off(ctx, self);
    const u32 old = ld<u32>(ctx, cd_callback);
    st<u32>(ctx, cd_callback, callback);
    st<u32>(ctx, cd_callback_gp, reg(ctx, GP));
    iop_interrupts_restore(ctx, on, self);
    ret(ctx, old);
}

// Completion handler of N-command 5 ($a0 the completion code's address), in interrupt context.
GUEST_FUNCTION(0x00122440, 0xA0, func_00122440) {
    const u32 code = ld<u32>(ctx, arg<0>(ctx));
    st<u32>(ctx, cd_completion, code);
    st<u32>(ctx, cd_user_code, code);
    if (code == cd_code_ended) {
        st<u32>(ctx, cd_completion, 0);
        st<u32>(ctx, cd_busy, 0);
        return;
    }
    call(ctx, func_0010F690, self, ld<u32>(ctx, cd_n_lock));
    if (ld<u32>(ctx, cd_thread) != 0 && ld<u32>(ctx, cd_callback) != 0) {
        call(ctx, func_0010F690, self, ld<u32>(ctx, cd_thread_sema));
    } else {
        st<u32>(ctx, cd_busy, 0);
    }
    st<u32>(ctx, cd_completion, 0);
}

// The callback thread: each wake-up runs the user callback with the completion code, until the
// code -1 ends it.
GUEST_FUNCTION(0x001224E0, 0x1A0, func_001224E0) {
    for (;;) {
        poll(ctx);
        call(ctx, func_0010F6A0, self, ld<u32>(ctx, cd_thread_sema));
        if (ld<s32>(ctx, cd_completion) == -1) {
            st<u32>(ctx, cd_busy, 0);
            st<u32>(ctx, cd_completion, 0);
            st<u32>(ctx, cd_thread, 0);
            st<u32>(ctx, cd_thread_word, 0);
            call(ctx, func_0010F4A0, self);
            return;
        }
        const u32 callback = ld<u32>(ctx, cd_callback), code = ld<u32>(ctx, cd_user_code);
        if (cd_debugging(ctx)) call(ctx, func_00111888, self, (u32)cd_callback_message, callback, code);
        if (callback != 0 && code != 0) cd_call_user(ctx, self, callback, ld<u32>(ctx, cd_callback_gp), code);
        st<u32>(ctx, cd_busy, 0);
    }
}

// Packet copy ($a0 an IOP packet): its two blocks to their EE destinations, then the
// completion handler on the completion word. The first block's room is 64 bytes: a longer count
// is cut there.
GUEST_FUNCTION(0x00122680, 0xB8, func_00122680) {
    const u32 p = arg<0>(ctx) | 0x20000000u;
    s32 first = ld_uncached<s32>(ctx, p), second = ld_uncached<s32>(ctx, p + 4);
    const u32 to_first = ld_uncached<u32>(ctx, p + 8), to_second = ld_uncached<u32>(ctx, p + 12);
    if (first > (s32)cd_packet_room) {
        log_line("cdvd", "IOP packet's first block of %d bytes: only its %u bytes of room copied", first, cd_packet_room);
        first = (s32)cd_packet_room;
    }
    for (s32 i = 0; i < first; ++i) {
        poll(ctx);
        const u8 b = ld_uncached<u8>(ctx, p + 16 + (u32)i);
        st_uncached<u8>(ctx, (to_first + (u32)i) | 0x20000000u, b);
        st<u8>(ctx, to_first + (u32)i, b);
    }
    for (s32 i = 0; i < second; ++i) {
        poll(ctx);
        const u8 b = ld_uncached<u8>(ctx, p + 80 + (u32)i);
        st_uncached<u8>(ctx, (to_second + (u32)i) | 0x20000000u, b);
        st<u8>(ctx, to_second + (u32)i, b);
    }
    call(ctx, func_00122440, self, (u32)cd_completion);
}

// The library's semaphores, made on first use: three locks of count 1, the thread's of count 0.
GUEST_FUNCTION(0x00122738, 0xB8, func_00122738) {
    if (ld<s32>(ctx, cd_n_lock) != -1 && ld<s32>(ctx, cd_s_lock) != -1 && ld<s32>(ctx, cd_third_sema) != -1) return;
    Frame f(ctx, 0x30);
    const u32 param = f.at(0x10);
    for (u32 i = 0; i < 6; ++i) {  // no poll: six words
        st<u32>(ctx, param + 4 * i, 0);
    }
    st<s32>(ctx, param + 4, 1);
    st<s32>(ctx, param + 8, 1);
    st<u32>(ctx, cd_n_lock, call(ctx, func_0010F660, self, param));
    st<u32>(ctx, cd_s_lock, call(ctx, func_0010F660, self, param));
    st<u32>(ctx, cd_third_sema, call(ctx, func_0010F660, self, param));
    st<s32>(ctx, param + 8, 0);
    st<u32>(ctx, cd_thread_sema, call(ctx, func_0010F660, self, param));
    st<u32>(ctx, cd_busy, 0);
}

// Shutdown: the callback thread told to end, the semaphores deleted, the notification removed.
GUEST_FUNCTION(0x001227F0, 0xA0, func_001227F0) {
    if (ld<u32>(ctx, cd_thread) != 0) {
        st<s32>(ctx, cd_completion, -1);
        call(ctx, func_0010F680, self, ld<u32>(ctx, cd_thread_sema));
    }
    call(ctx, func_0010F670, self, ld<u32>(ctx, cd_n_lock));
    call(ctx, func_0010F670, self, ld<u32>(ctx, cd_s_lock));
    call(ctx, func_0010F670, self, ld<u32>(ctx, cd_third_sema));
    call(ctx, func_0010F670, self, ld<u32>(ctx, cd_thread_sema));
    const bool on = iop_interrupts_off(ctx, self);
    call(ctx, func_00111CC0, self, cd_notify_command);
    iop_interrupts_restore(ctx, on, self);
}

// Notification function ($a0, with $a1 its argument): installs the handler first when needed;
// $v0 = the previous function.
GUEST_FUNCTION(0x00122890, 0x80, func_00122890) {
    const u32 fn = arg<0>(ctx), argument = arg<1>(ctx);
    if (ld<s32>(ctx, cd_notify_state) < 0) call(ctx, func_00122968, self);
    const bool on = iop_interrupts_off(ctx, self);
    const u32 old = ld<u32>(ctx, cd_notify);
    st<u32>(ctx, cd_notify_argument, argument);
    st<u32>(ctx, cd_notify, fn);
    st<u32>(ctx, cd_notify_gp, reg(ctx, GP));
    iop_interrupts_restore(ctx, on, self);
    ret(ctx, old);
}

// IOP notification handler (SIF command 0x80000012): the user's function, unless guarded.
GUEST_FUNCTION(0x00122910, 0x58, func_00122910) {
    const u32 fn = ld<u32>(ctx, cd_notify);
    if (fn != 0 && ld<s32>(ctx, cd_notify_guard) == 0)
        cd_call_user(ctx, self, fn, ld<u32>(ctx, cd_notify_gp), ld<u32>(ctx, cd_notify_argument));
}

// Installs the notification handler; $v0 = 1.
GUEST_FUNCTION(0x00122968, 0x78, func_00122968) {
    st<u32>(ctx, cd_notify_guard, 1);
    const bool on = iop_interrupts_off(ctx, self);
    call(ctx, func_00111C48, self, cd_notify_command, 0x00122910u, 0u);
    iop_interrupts_restore(ctx, on, self);
    st<u32>(ctx, cd_notify_guard, 0);
    st<u32>(ctx, cd_notify_state, 1);
    ret(ctx, 1);
}

// File search with the mode word 0.
GUEST_FUNCTION(0x00122CF8, 0x20, func_00122CF8) {
    set_reg(ctx, A2, 0);
    jump(ctx, func_001229E0);
}

// N-command lock and bind ($a0 the command code): 1 with the lock held, else 0.
GUEST_FUNCTION(0x00122D18, 0x170, func_00122D18) {
    const CdServer n{cd_n_lock, cd_n_code, cd_n_busy_message, cd_n_client, cd_n_bind_message, cd_n_state, 0x80000595,
                     func_00122F20};
    ret(ctx, cd_lock_and_bind(ctx, self, n, arg<0>(ctx)));
}

// S-command lock and bind ($a0 the command code).
GUEST_FUNCTION(0x00123030, 0x170, func_00123030) {
    const CdServer s{cd_s_lock, cd_s_code, cd_s_busy_message, cd_s_client, cd_s_bind_message, cd_s_state, 0x80000593,
                     func_00122FC0};
    ret(ctx, cd_lock_and_bind(ctx, self, s, arg<0>(ctx)));
}

// N-command 14: its 4-byte reply, or 0.
GUEST_FUNCTION(0x00122E88, 0x98, func_00122E88) {
    if (call(ctx, func_00122D18, self, 2u) == 0) {
        ret(ctx, 0);
        return;
    }
    const s32 r = sif_call_rpc(ctx, self, cd_n_client, 14, 0, 0, 0, cd_n_receive, 4, 0, 0);
    u32 reply = 0;
    if (r >= 0) reply = ld_uncached<u32>(ctx, cd_n_receive | 0x20000000u);
    call(ctx, func_0010F680, self, ld<u32>(ctx, cd_n_lock));
    ret(ctx, reply);
}

// S-command wait ($a0 mode): 0 waits while the S-command client's call is pending; any other
// mode tells whether it is.
GUEST_FUNCTION(0x00122FC0, 0x70, func_00122FC0) {
    if (arg<0>(ctx) != 0) {
        ret(ctx, call(ctx, func_00112C20, self, (u32)cd_s_client));
        return;
    }
    if (cd_debugging(ctx)) call(ctx, func_00111888, self, (u32)cd_s_wait_message);
    while (call(ctx, func_00112C20, self, (u32)cd_s_client) != 0) {
        poll(ctx);
        call(ctx, DelayThread, self, 4000u);
    }
    ret(ctx, 0);
}

// Debug query ($a0 code, $a1 where to store the value it selects); $v0 = 1.
GUEST_FUNCTION(0x001231A0, 0xB0, func_001231A0) {
    const u32 code = arg<0>(ctx), out = arg<1>(ctx);
    u32 value = 0;
    switch (code) {
    case 0x8001: value = ld<u32>(ctx, cd_n_lock); break;
    case 0x8002: value = cd_n_send; break;
    case 0x8003: value = cd_n_receive; break;
    case 0x8004: value = cd_n_client; break;
    case 0x8011: value = ld<u32>(ctx, cd_s_lock); break;
    case 0x8012: value = cd_s_buffer_b; break;
    case 0x8013: value = cd_s_buffer_a; break;
    case 0x8014: value = cd_s_client; break;
    default: break;
    }
    st<u32>(ctx, out, value);
    ret(ctx, 1);
}

// N-command 5 ($a0 its word), sent without waiting: 1 when started, 0 when N-command 14 answers
// 6, the lock is held elsewhere or the call fails. The completion handler releases the lock.
GUEST_FUNCTION(0x00123B10, 0xD0, func_00123B10) {
    const u32 word = arg<0>(ctx);
    if (call(ctx, func_00122E88, self) == 6 || call(ctx, func_00122D18, self, 9u) == 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, cd_n_send, word);
    call(ctx, func_00112010, self, (u32)cd_n_send, 4u);
    st<u32>(ctx, cd_completion, 4);
    st<u32>(ctx, cd_busy, 1);
    if (sif_call_rpc(ctx, self, cd_n_client, 5, 1, cd_n_send, 4, 0, 0, 0x00122440, cd_completion) < 0) {
        st<u32>(ctx, cd_completion, 0);
        st<u32>(ctx, cd_busy, 0);
        call(ctx, func_0010F680, self, ld<u32>(ctx, cd_n_lock));
        ret(ctx, 0);
        return;
    }
    ret(ctx, 1);
}

}  // namespace guest
