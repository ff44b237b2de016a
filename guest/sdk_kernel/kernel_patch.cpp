// The alarm kernel patch, installed by the kernel set-up unless timer 3 already has its compare
// interrupt enabled: two blocks copied into kernel memory and eight call numbers re-pointed.
#include "guest/sdk_kernel/sdk_kernel.h"
#include "guest/release_layout.h"

namespace guest {

namespace {
constexpr u32 kpatch_timer3_mode = 0x10001810;
constexpr DataAddr kpatch_table = 0x003D7E48;  // eight {number, address} entries
constexpr DataAddr kpatch_block_a = 0x003D76E0, kpatch_block_b = 0x003D7E20;
constexpr u32 kpatch_block_a_to = 0x80076000, kpatch_block_a_bytes = 1856;
constexpr u32 kpatch_block_b_to = 0x00082000, kpatch_block_b_bytes = 40;
}  // namespace

// The word copy this patch can install as number 90's handler.
GUEST_FUNCTION(0x00118DE0, 0x38, func_00118DE0) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx), words = arg<2>(ctx) / 4;
    for (u32 i = 0; i < words; ++i) {
        poll(ctx);
        st<u32>(ctx, to + 4 * i, ld<u32>(ctx, from + 4 * i));
    }
    ret(ctx, 0);
}

GUEST_FUNCTION(0x00118E28, 0xD8, func_00118E28) {
    if (ld<u32>(ctx, kpatch_timer3_mode) & 0x100) return;
    auto entry_at = [&](u32 i) { return kpatch_table + 8 * i; };
    call(ctx, func_00118DC0, self, ld<u32>(ctx, entry_at(0)), ld<u32>(ctx, entry_at(0) + 4));
    call(ctx, func_00118DD0, self, kpatch_block_a_to, kpatch_block_a, kpatch_block_a_bytes);
    call(ctx, func_00118DD0, self, kpatch_block_b_to, kpatch_block_b, kpatch_block_b_bytes);
    call(ctx, func_0010F8E0, self, 0u);
    call(ctx, func_0010F8E0, self, 2u);
    call(ctx, func_00118DC0, self, ld<u32>(ctx, entry_at(1)), ld<u32>(ctx, entry_at(1) + 4));
    for (u32 i = 2; i < 8; ++i) {
        poll(ctx);
        u32 number = ld<u32>(ctx, entry_at(i));
        u32 address = call(ctx, func_00118E18, self, number);
        call(ctx, func_00118DC0, self, number, address);
    }
}

}  // namespace guest
