// The common patterns of the CRI modules: locked entries, the CRI fatal stop, and text
// formatting that stays inside its buffer.
#include "devices/cri_log.h"
#include "guest/cri_fs/cri_fs.h"
#include "guest/libc/libc_internal.h"

namespace guest {

// The body runs directly on the same registers, so the eight argument registers are saved around
// the lock call, which may overwrite them. The body's 64-bit result is held across the unlock for
// the same reason.
void cri_locked(GuestContext* ctx, GuestFunction lock, GuestFunction body, GuestFunction unlock, u32 self) {
    u64 args[8];
    for (int i = 0; i < 8; ++i) args[i] = ctx->gpr[k_arg_regs[i]].lo;  // no poll: eight registers
    call(ctx, lock, self);
    for (int i = 0; i < 8; ++i) ctx->gpr[k_arg_regs[i]].lo = args[i];  // no poll: eight registers
    set_reg(ctx, RA, self);
    body(ctx, 0);
    u64 result = reg64(ctx, V0);
    call(ctx, unlock, self);
    set_reg64(ctx, V0, result);
}

void sj_locked(GuestContext* ctx, GuestFunction body, u32 self) {
    cri_locked(ctx, func_00265F60, body, func_00265F78, self);
}

// The guest's own print function gets the message first. That call may change the argument
// registers, so they are loaded again before the host copy is formatted.
void cri_fatal_stop(GuestContext* ctx, u32 ra, u32 message, u32 a1, u32 a2, u32 a3) {
    call(ctx, func_0024E8D0, ra, message, a1, a2, a3);
    char text[1024];
    detail::put_args(ctx, message, a1, a2, a3);
    ::cri_format(ctx, text, sizeof text);
    fatal(ctx, "CRI stop: %s", text);
}

namespace {

// A string sink that keeps what fits and drops the rest.
struct CriBoundedSink {
    FormatSink sink;
    u32 room;
};

int cri_bounded_flush(GuestContext* ctx, FormatSink* sink, const u8* bytes, u32 n) {
    CriBoundedSink* b = reinterpret_cast<CriBoundedSink*>(sink);
    // With room 5 and 8 bytes offered, 5 are copied and room becomes 0; later pieces then copy
    // nothing, but the sink still reports success and formatting runs on.
    u32 k = n < b->room ? n : b->room;
    libc_to_guest(ctx, sink->dest, bytes, k);
    sink->dest += k;
    b->room -= k;
    return 0;
}

}  // namespace

u32 cri_vformat(GuestContext* ctx, u32 dest, u32 size, u32 format, u32 ap) {
    if (size == 0) return 0;
    CriBoundedSink b;
    b.sink.flush = cri_bounded_flush;
    b.sink.dest = dest;
    b.sink.stream = -1;
    b.sink.ra = reg(ctx, RA);
    b.sink.used = 0;
    // One byte is held back for the terminator, so size 1 leaves room 0 and stores just the
    // terminator.
    b.room = size - 1;
    int n = libc_vformat(ctx, &b.sink, format, ap);
    st<u8>(ctx, b.sink.dest, 0);
    return n < 0 ? 0 : (u32)n;
}

u32 cri_sformat(GuestContext* ctx, u32 dest, u32 size, u32 format, u32 a1, u32 a2, u32 a3) {
    Frame f(ctx, 32);
    // Each argument fills an 8-byte slot, sign-extended: 0xFFFFFFFF is stored as
    // 0xFFFFFFFFFFFFFFFF.
    st<u64>(ctx, f.at(0), (u64)(s64)(s32)a1);
    st<u64>(ctx, f.at(8), (u64)(s64)(s32)a2);
    st<u64>(ctx, f.at(16), (u64)(s64)(s32)a3);
    return cri_vformat(ctx, dest, size, format, f.at(0));
}

u32 cri_strlen(GuestContext* ctx, u32 s) {
    u32 n = 0;
    while (ld<u8>(ctx, s + n) != 0) {
        poll(ctx);
        ++n;
    }
    return n;
}

bool cri_copy_fits(GuestContext* ctx, u32 dest, u32 size, u32 source) {
    u32 n = cri_strlen(ctx, source);
    // The terminator needs a byte too: size 8 takes 7 characters and refuses 8, leaving dest
    // untouched.
    if (n >= size) return false;
    call(ctx, memcpy, reg(ctx, RA), dest, source, n + 1);
    return true;
}

}  // namespace guest
