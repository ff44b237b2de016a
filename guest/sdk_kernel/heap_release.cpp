// The game heap's release: the entries behind the game's object and array deletion, the core
// release that finds a block's header from any payload pointer, and the block release that
// merges with free neighbours. All of it runs under the engine's nesting interrupt lock.
#include "guest/sdk_kernel/heap.h"

#include "port/poison.h"

namespace guest {

// Block release with merging (descriptor, block header).
GUEST_FUNCTION(0x00100BC0, 0x1F0, func_00100BC0) {
    using namespace HeapBlock;
    u32 desc = arg<0>(ctx), block = arg<1>(ctx);
    if (block == 0) return;
    heap_check_and_report(ctx, block, self);
    HeapDescriptor::in_use.set(ctx, desc, HeapDescriptor::in_use.get(ctx, desc) - 1);
    u32 array = desc + HeapDescriptor::FREE_SLOTS;
    u32 sentinel = HeapDescriptor::first.get(ctx, desc);

    u32 current = block;
    u32 below = prev.get(ctx, block);
    if (is_free(ctx, below)) {
        call(ctx, func_00101C90, self, array, sentinel, block);  // an in-use block is not held
        prev.set(ctx, next.get(ctx, block), below);
        next.set(ctx, below, next.get(ctx, block));
        size.set(ctx, below, size.get(ctx, below) + size.get(ctx, block));
        current = below;
    }
    u32 above = next.get(ctx, current);
    if (is_free(ctx, above)) {
        u32 beyond = next.get(ctx, above);
        prev.set(ctx, beyond, current);
        size.set(ctx, current, size.get(ctx, current) + size.get(ctx, above));
        next.set(ctx, current, beyond);
        call(ctx, func_00101C90, self, array, sentinel, above);  // may refill the array
    }
    flags.set(ctx, current, 0);
    call(ctx, func_00101870, self, array, current);
    tag_a.set(ctx, current, 0);
    tag_b.set(ctx, current, 0);
}

// Core release (descriptor, payload): the header is the first "MEM" at or below payload - 64,
// in 16-byte steps.
GUEST_FUNCTION(0x00100A20, 0x1A0, func_00100A20) {
    using namespace HeapBlock;
    free_poison_hook(ctx);
    u32 desc = arg<0>(ctx), payload = arg<1>(ctx);
    if (payload == 0) return;
    u32 header = payload - call(ctx, func_00101EE0, self, 32u, 64u);
    while (!has_magic(ctx, header)) {
        poll(ctx);
        header -= 16;
    }
    heap_check_and_report(ctx, header, self);
    call(ctx, func_00100BC0, self, desc, header);
}

static void heap_release_locked(GuestContext* ctx, u32 payload, u32 ra) {
    using namespace HeapBlock;
    call(ctx, func_002A8650, ra);
    if (payload != 0) call(ctx, func_00100A20, ra, heap_descriptor, payload);
    call(ctx, func_002A8600, ra);
}

// Release entry of the game's object deletion.
GUEST_FUNCTION(0x001004B0, 0x80, func_001004B0) { heap_release_locked(ctx, arg<0>(ctx), self); }

// The same code, used by the game's array deletion with the array's 16-byte header.
GUEST_FUNCTION(0x00100430, 0x80, func_00100430) { heap_release_locked(ctx, arg<0>(ctx), self); }

// (object, deletion flag): clears the object's first word and releases it when the flag, as a
// signed 16-bit value, is positive; returns the object.
GUEST_FUNCTION(0x001007B0, 0xA0, func_001007B0) {
    using namespace HeapBlock;
    u32 object = arg<0>(ctx);
    s16 flag = (s16)arg<1>(ctx);
    if (object != 0) st<u32>(ctx, object, 0);
    if (flag > 0) {
        call(ctx, func_002A8650, self);
        call(ctx, func_00100A20, self, heap_descriptor, object);
        call(ctx, func_002A8600, self);
    }
    ret(ctx, object);
}

}  // namespace guest
