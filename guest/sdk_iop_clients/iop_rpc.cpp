// What the client libraries share to reach the IOP: the busy-wait between two bind attempts.
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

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
