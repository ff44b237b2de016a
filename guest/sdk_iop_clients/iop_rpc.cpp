// What the client libraries share to reach the IOP: the SIF RPC call with its stack argument and
// the busy-wait between two bind attempts.
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

s32 iop_rpc_call(GuestContext* ctx, u32 client, u32 function, u32 mode, u32 send, u32 send_size, u32 receive,
                 u32 receive_size, u32 end_function, u32 end_parameter, u32 ra) {
    Frame f(ctx, 0x10);
    st<u32>(ctx, f.at(0), end_parameter);
    return (s32)call(ctx, func_00112A28, ra, client, function, mode, send, send_size, receive, receive_size,
                     end_function);
}

void iop_busy_wait(GuestContext* ctx, u32 passes) {
    for (u32 i = 0; i < passes; ++i) {
        poll(ctx);
    }
}

void iop_bind_attempt(GuestContext* ctx, u32 attempt, u32 server) {
    if (attempt >= k_iop_bind_attempts)
        fatal(ctx, "SIF RPC bind of server %08X: the IOP has no such server after %u attempts", server, attempt);
}

}  // namespace guest
