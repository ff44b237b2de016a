/*
 * Carries a run of guest bytes to standard error through a 512-byte host buffer, so a length of
 * 1300 goes out as 512, 512 and 276.
 */
#include "port/console_write.h"

#include <cstdio>

#include "runtime/memory.h"

void guest_write_stderr(GuestContext* ctx, u32) {
    u32 at = (u32)ctx->gpr[A0].lo;
    s32 n = (s32)ctx->gpr[A1].lo;
    u8 chunk[512];
    for (s32 done = 0; done < n;) {
        u32 k = (u32)(n - done) < sizeof chunk ? (u32)(n - done) : (u32)sizeof chunk;
        for (u32 i = 0; i < k; ++i) chunk[i] = ld<u8>(ctx, at + (u32)done + i);
        fwrite(chunk, 1, k, stderr);
        done += (s32)k;
    }
    ctx->gpr[V0].lo = (u64)(s64)n;
}
