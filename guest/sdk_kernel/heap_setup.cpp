// The game heap's set-up, its switches and the statistics walk behind the debug memory line.
#include "guest/sdk_kernel/heap.h"

namespace guest {

// Lays down the initial blocks (descriptor, base, size): the 64-byte sentinel at the base and one
// free block over the rest but the last 64 bytes.
GUEST_FUNCTION(0x001016D0, 0x1A0, func_001016D0) {
    using namespace HeapBlock;
    u32 desc = arg<0>(ctx), base = arg<1>(ctx), bytes = arg<2>(ctx);
    HeapDescriptor::first.set(ctx, desc, base);
    u32 header = call(ctx, func_00101EE0, self, 32u, 64u);

    set_magic(ctx, base);
    size.set(ctx, base, header);
    flags.set(ctx, base, RESIDENT | IN_USE);
    free_slot.set(ctx, base, -1);
    data.set(ctx, base, base + header);
    prev.set(ctx, base, base + header);
    next.set(ctx, base, base + header);
    tag_a.set(ctx, base, heap_tag);
    tag_b.set(ctx, base, 0);

    u32 block = prev.get(ctx, base);
    set_magic(ctx, block);
    size.set(ctx, block, bytes - 2 * header);
    flags.set(ctx, block, 0);
    free_slot.set(ctx, block, -1);
    data.set(ctx, block, block + header);
    prev.set(ctx, block, HeapDescriptor::first.get(ctx, desc));
    next.set(ctx, block, HeapDescriptor::first.get(ctx, desc));
    tag_a.set(ctx, block, heap_tag);
    tag_b.set(ctx, block, 0);

    call(ctx, func_00101870, self, desc + HeapDescriptor::FREE_SLOTS, block);
    HeapDescriptor::in_use.set(ctx, desc, 1);

    // The size in MiB, in single precision, widened to a double for the print.
    f32 mib = fdiv(fdiv((f32)bytes, 1024.0f), 1024.0f);
    call(ctx, func_00121728, self, mib);
    u64 mib_double = ret64_of(ctx);
    call(ctx, printf, self, heap_setup_text, base, base + bytes, mib_double);
}

// Clears heap_ready and heap_top_down, so that the next allocation builds the heap.
GUEST_FUNCTION(0x00100310, 0x10, func_00100310) {
    using namespace HeapBlock;
    st<u8>(ctx, heap_ready, 0);
    st<u8>(ctx, heap_top_down, 0);
}

// Sets the resident mark (the low byte of $a0) under the engine's lock.
GUEST_FUNCTION(0x001002C0, 0x30, func_001002C0) {
    using namespace HeapBlock;
    u8 mark = (u8)arg<0>(ctx);
    call(ctx, func_002A8650, self);
    HeapDescriptor::resident.set(ctx, heap_descriptor, mark);
    call(ctx, func_002A8600, self);
}

// The direction option: read and write, no lock.
GUEST_FUNCTION(0x001002F0, 0x10, func_001002F0) { ret(ctx, ld<u8>(ctx, heap_top_down)); }
GUEST_FUNCTION(0x00100300, 0x10, func_00100300) { st<u8>(ctx, heap_top_down, (u8)arg<0>(ctx)); }

// Statistics walk (record, descriptor): memory outside the blocks and the free headers, the
// resident blocks, the other in-use blocks, the free payload, and the number of in-use blocks.
GUEST_FUNCTION(0x00100850, 0x1D0, func_00100850) {
    using namespace HeapBlock;
    u32 record = arg<0>(ctx), desc = arg<1>(ctx);
    u32 resident = 0, in_use = 0, free_payload = 0, counted = 0;
    u32 first = HeapDescriptor::first.get(ctx, desc);
    u32 block = first;
    do {
        poll(ctx);
        u16 f = flags.get(ctx, block);
        u32 n = size.get(ctx, block);
        if (f == (RESIDENT | IN_USE)) {
            resident += n;
            ++counted;
        } else if (f == IN_USE) {
            in_use += n;
            ++counted;
        } else if (f == 0) {
            free_payload += n - HEADER;
        }
        block = next.get(ctx, block);
    } while (block != first);
    // 32 MiB less the three sums, in single precision.
    f32 outside = fsub(33554432.0f, (f32)(resident + in_use + free_payload));
    st<u32>(ctx, record + 0, (u32)cvt_w_s(outside));
    st<u32>(ctx, record + 4, resident);
    st<u32>(ctx, record + 8, in_use);
    st<u32>(ctx, record + 12, free_payload);
    st<u32>(ctx, record + 16, counted);
}

}  // namespace guest
