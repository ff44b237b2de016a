// The IOP link's RPC client: the counted bind to CRI's IOP server, the command call that every
// PS2RNA command and IOP request goes through (IOP function 1024 + n), and the two calls that
// open and close a command-buffer exchange.
#include "guest/cri_fs/cri_fs.h"
#include "guest/sdk_kernel/sif.h"

namespace guest {

namespace {
constexpr u32 k_link_server_id = 0x003FAE14;
constexpr u32 k_link_bind_count = 0x003FAE2C;
constexpr u32 k_link_client = 0x003FB6B0;
constexpr u32 k_link_send = 0x005255C0;
constexpr u32 k_link_reply = 0x005256C0;
constexpr u32 k_link_send_words = 64;
constexpr u32 k_link_client_answered = 36;  // word of the client record
// The IOP side here answers a bind at once or never: after this many tries the program ends
// rather than spinning for ever.
constexpr u32 k_link_bind_tries = 1000;

// The SIF RPC call to the link's client, waiting for the reply, with no end function.
u32 link_rpc_call(GuestContext* ctx, u32 function, u32 send, u32 send_bytes, u32 receive, u32 receive_bytes, u32 ra) {
    return (u32)sif_call_rpc(ctx, ra, k_link_client, function, 0, send, send_bytes, receive, receive_bytes);
}
}  // namespace

GUEST_FUNCTION_EU(0x0025E248, 0xF0, func_0025E248) {
    if (ld<s32>(ctx, k_link_bind_count) == 0) {
        for (u32 tries = 0;; ++tries) {
            poll(ctx);
            if (tries == k_link_bind_tries)
                fatal(ctx, "CRI IOP link: the IOP server %08X never answered %u binds", ld<u32>(ctx, k_link_server_id), tries);
            s32 r = (s32)call(ctx, func_00112858, self, k_link_client, ld<u32>(ctx, k_link_server_id), 0u);
            if (r < 0) cri_fatal_stop(ctx, self, 0x004ACCF0);
            if (ld<u32>(ctx, k_link_client + k_link_client_answered) != 0) break;
            for (u32 i = 0; i < 16383; ++i) {
                poll(ctx);
            }
        }
    }
    s32 count = ld<s32>(ctx, k_link_bind_count) + 1;
    st<s32>(ctx, k_link_bind_count, count);
    ret(ctx, (u32)count);
}

// The release that brings the count to 0 closes every exchange still open, in number order.
GUEST_FUNCTION_EU(0x0025E338, 0x78, func_0025E338) {
    s32 count = ld<s32>(ctx, k_link_bind_count) - 1;
    st<s32>(ctx, k_link_bind_count, count);
    if (count != 0) return;
    for (u32 k = 0; k < CommandExchange::count; ++k) {
        poll(ctx);
        u32 record = CommandExchange::table + CommandExchange::size * k;
        if (CommandExchange::in_use.get(ctx, record) == 1) call(ctx, func_0025E060, self, record);
    }
}

GUEST_FUNCTION_EU(0x0025E3B0, 0x108, func_0025E3B0) {
    u32 n = arg<0>(ctx), args = arg<1>(ctx), reply = arg<3>(ctx);
    s32 nargs = arg<2, s32>(ctx), nreply = arg<4, s32>(ctx);
    call(ctx, func_00269118, self);
    if (nargs > (s32)k_link_send_words) {
        static u32 told;
        if (!told++) log_line("cri", "IOP link: command %u with %d argument words; the send area holds 64", n, nargs);
        nargs = (s32)k_link_send_words;
    }
    for (s32 i = 0; i < nargs; ++i) {
        poll(ctx);
        st<u32>(ctx, k_link_send + 4 * (u32)i, ld<u32>(ctx, args + 4 * (u32)i));
    }
    link_rpc_call(ctx, n + 1024, k_link_send, (u32)(nargs > 0 ? nargs : 0) * 4, k_link_reply,
                  (u32)(nreply > 0 ? nreply : 0) * 4, self);
    for (s32 i = 0; i < nreply; ++i) {
        poll(ctx);
        st<u32>(ctx, reply + 4 * (u32)i, ld<u32>(ctx, k_link_reply + 4 * (u32)i));
    }
    call(ctx, func_00269130, self);
    ret(ctx, ld<u32>(ctx, k_link_reply));
}

GUEST_FUNCTION_EU(0x0025DD38, 0x70, func_0025DD38) {
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, k_link_send + 4 * i, (u32)ctx->gpr[k_arg_regs[i]].lo);  // no poll: four words
    link_rpc_call(ctx, 2, k_link_send, 16, k_link_reply, 4, self);
    ret(ctx, ld<u32>(ctx, k_link_reply));
}

GUEST_FUNCTION_EU(0x0025DDA8, 0x50, func_0025DDA8) {
    st<u32>(ctx, k_link_send, arg<0>(ctx));
    ret(ctx, link_rpc_call(ctx, 3, k_link_send, 4, k_link_reply, 0, self));
}

}  // namespace guest
