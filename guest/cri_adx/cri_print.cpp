// CRI's print entries by print level, which format the text themselves and print it through the
// SDK's printf, the level's setter and getter, and the entry that stops its thread after a message.
// The CRI printf itself, whose body is the runtime's CRI log, lies with the CRI file system.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
constexpr DataAddr cri_print_level = 0x003F65C0;
constexpr DataAddr cri_print_halt_text = 0x004AAEB8;
constexpr u32 cri_print_scratch = 0x1000;  // room for the formatting before the 128-byte buffer

// The two printing entries: the variable arguments saved in the guest ABI's order, the text
// formatted (into scratch room on the stack, then cut to the 127 characters of the 128-byte
// buffer) and printed unchanged, when the level lets it through.
void cri_print(GuestContext* ctx, bool only_level0, u32 ra) {
    Frame f(ctx, 240 + cri_print_scratch);
    u32 base = f.at(cri_print_scratch);
    for (int i = 1; i < 8; ++i) {  // no poll: seven stores
        st<u64>(ctx, base + 184 + 8 * (u32)(i - 1), reg64(ctx, k_arg_regs[i]));
    }
    for (int i = 0; i < 8; ++i) {  // no poll: eight stores
        st_f(ctx, base + 152 + 4 * (u32)i, ctx->fpr[12 + i]);
    }
    s32 level = ld<s32>(ctx, cri_print_level);
    if (only_level0 ? level != 0 : level == 2) return;
    u32 scratch = f.at(0);
    call(ctx, vsprintf, ra, scratch, arg<0>(ctx), base + 184);
    st<u8>(ctx, scratch + 127, 0);
    call(ctx, strcpy, ra, base, scratch);
    u32 format = base + 128;  // "%s", so that the formatted text prints as it stands
    st<u8>(ctx, format, '%');
    st<u8>(ctx, format + 1, 's');
    st<u8>(ctx, format + 2, 0);
    call(ctx, func_00111888, ra, format, base);
}
}  // namespace

GUEST_FUNCTION2(0x0024E858, 0x78, 0x002517A8, 0x78, func_0024E858) { cri_print(ctx, true, self); }
GUEST_FUNCTION2(0x0024E7D8, 0x80, 0x00251728, 0x80, func_0024E7D8) { cri_print(ctx, false, self); }

GUEST_FUNCTION2(0x0024E7A8, 0x30, 0x002516F8, 0x30, func_0024E7A8) {
    u32 level = arg<0>(ctx);
    st<u32>(ctx, cri_print_level, level);
    call(ctx, func_002619C0, self, level);
    call(ctx, func_0025EF50, self, level);
}

GUEST_FUNCTION2(0x0024E798, 0x10, 0x002516E8, 0x10, func_0024E798) { ret(ctx, ld<u32>(ctx, cri_print_level)); }

// The message, then the calling thread sleeps for good; other threads and interrupts go on.
GUEST_FUNCTION2(0x0024EC60, 0x38, 0x00251BB0, 0x38, func_0024EC60) {
    call(ctx, func_0024E8D0, self, (u32)cri_print_halt_text);
    for (;;) {
        poll(ctx);
        call(ctx, func_0010F580, self);
    }
}

}  // namespace guest
