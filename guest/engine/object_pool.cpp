// The engine's object pool: a chain of 4096-byte blocks of 127 slots of 32 bytes, in descending
// address order from object_pool_ptr. Messages and other small engine objects come from it.
#include "guest/engine/engine.h"

namespace guest {

namespace {
constexpr u32 vt_pool_block = 0x004DAC80;
constexpr u32 vt_pool_block_base = 0x004DAC90;
constexpr u32 vt_pool_entry = 0x004DAC70;
constexpr u32 object_pool_slots = 127;

namespace PoolBlock {
constexpr Field<u32, 0x04> next;
constexpr Field<s32, 0x08> used;
constexpr Field<u32, 0x0C> free;
constexpr u32 slots = 0x20;
}  // namespace PoolBlock
}  // namespace

GUEST_DECLARE_EU(func_002A9BF0);
GUEST_DECLARE_EU(func_002A9B90);
GUEST_DECLARE_EU(func_002A9F70);
GUEST_DECLARE_EU(func_002A9CA0);
GUEST_DECLARE_EU(func_002AA1D0);

namespace {
// The block's own construction: the base, the 127 slots through the runtime's array
// construction, then the free list in ascending order.
void object_pool_build(GuestContext* ctx, u32 b, u32 self) {
    call(ctx, func_002AC240, self, b);
    ChainNode::vtable.set(ctx, b, vt_chain_node);
    PoolBlock::next.set(ctx, b, 0);
    ChainNode::vtable.set(ctx, b, vt_pool_block);
    PoolBlock::used.set(ctx, b, 0);
    call(ctx, func_001023D0, self, b + PoolBlock::slots, 0x002A9BF0u, 0x002A9B90u, 32u, object_pool_slots);
    for (u32 k = 0; k + 1 < object_pool_slots; ++k) {
        poll(ctx);
        u32 slot = b + PoolBlock::slots + 32 * k;
        ChainNode::next.set(ctx, slot, slot + 32);
    }
    PoolBlock::free.set(ctx, b, b + PoolBlock::slots);
}
}  // namespace

GUEST_FUNCTION_EU(0x002A9A70, 0xC0, func_002A9A70) {
    u32 b = call(ctx, func_00100670, self, 4096u);
    if (b != 0) object_pool_build(ctx, b, self);
    st<u32>(ctx, object_pool_ptr, b);
}

GUEST_FUNCTION_EU(0x002A9A30, 0x40, func_002A9A30) {
    engine_lock(ctx, self);
    u32 slot = call(ctx, func_002A9F70, self, ld<u32>(ctx, object_pool_ptr));
    engine_unlock(ctx, self);
    ret(ctx, slot);
}

GUEST_FUNCTION_EU(0x002A99F0, 0x40, func_002A99F0) {
    u32 slot = arg<0>(ctx);
    engine_lock(ctx, self);
    call(ctx, func_002A9CA0, self, ld<u32>(ctx, object_pool_ptr), slot);
    engine_unlock(ctx, self);
}

// Take: the first block of the chain with a free slot serves; with none, a new block joins the
// chain. The heap not having 4096 bytes for it ends the program: the slot would be address 0.
GUEST_FUNCTION_EU(0x002A9F70, 0x240, func_002A9F70) {
    u32 b = arg<0>(ctx);
    while (b != 0) {  // no poll: inside the engine lock
        u32 f = PoolBlock::free.get(ctx, b);
        if (f != 0) {
            PoolBlock::free.set(ctx, b, ChainNode::next.get(ctx, f));
            ChainNode::next.set(ctx, f, 0);
            PoolBlock::used.set(ctx, b, PoolBlock::used.get(ctx, b) + 1);
            ret(ctx, f);
            return;
        }
        b = PoolBlock::next.get(ctx, b);
    }
    u32 n = call(ctx, func_00100670, self, 4096u);
    if (n == 0) fatal(ctx, "engine object pool: the heap has no 4096 bytes for a new block");
    call(ctx, func_002AA1D0, self, n);
    st<u32>(ctx, object_pool_ptr, call(ctx, func_002ACA00, self, ld<u32>(ctx, object_pool_ptr), n));
    ret(ctx, call(ctx, func_002A9F70, self, n));
}

// Release: the first block whose slots start at or below the slot holds it. A block that empties
// stays in the chain: deleting it would run its slots' destructors through the vtables of the
// objects that last lived in them.
GUEST_FUNCTION_EU(0x002A9CA0, 0x210, func_002A9CA0) {
    u32 b = arg<0>(ctx);
    u32 s = arg<1>(ctx);
    while (b != 0) {  // no poll: inside the engine lock
        if (s >= b + PoolBlock::slots) {
            ChainNode::next.set(ctx, s, PoolBlock::free.get(ctx, b));
            PoolBlock::free.set(ctx, b, s);
            PoolBlock::used.set(ctx, b, PoolBlock::used.get(ctx, b) - 1);
            return;
        }
        b = PoolBlock::next.get(ctx, b);
    }
    static bool logged = false;
    if (!logged) log_line("engine", "pool slot %08X belongs to no block: not released", s);
    logged = true;
}

GUEST_FUNCTION_EU(0x002AA1D0, 0xA0, func_002AA1D0) {
    u32 b = arg<0>(ctx);
    object_pool_build(ctx, b, self);
    ret(ctx, b);
}

GUEST_FUNCTION_EU(0x002A9EB0, 0x90, func_002A9EB0) {
    u32 b = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (b == 0) {
        ret(ctx, 0);
        return;
    }
    ChainNode::vtable.set(ctx, b, vt_pool_block);
    call(ctx, func_00102360, self, b + PoolBlock::slots, 0x002A9B90u, 32u, object_pool_slots);
    ChainNode::vtable.set(ctx, b, vt_pool_block_base);
    call(ctx, func_002AB970, self, b, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, b);
    ret(ctx, b);
}

namespace {
// The destructors of the pool's two small classes differ only in their vtable.
void object_pool_destroy(GuestContext* ctx, u32 vtable, u32 self) {
    u32 o = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (o == 0) {
        ret(ctx, 0);
        return;
    }
    ChainNode::vtable.set(ctx, o, vtable);
    call(ctx, func_002AB970, self, o, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}
}  // namespace

GUEST_FUNCTION_EU(0x002A9B30, 0x60, func_002A9B30) { object_pool_destroy(ctx, vt_pool_block_base, self); }
GUEST_FUNCTION_EU(0x002A9B90, 0x60, func_002A9B90) { object_pool_destroy(ctx, vt_pool_entry, self); }

GUEST_FUNCTION_EU(0x002A9BF0, 0x40, func_002A9BF0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002AC240, self, o);
    ChainNode::next.set(ctx, o, 0);
    ChainNode::vtable.set(ctx, o, vt_pool_entry);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002A9F40, 0x10, func_002A9F40) { ret(ctx, ld<u32>(ctx, object_pool_ptr)); }
GUEST_FUNCTION_EU(0x002A9F50, 0x10, func_002A9F50) {
    st<u32>(ctx, arg<0>(ctx) + 4, arg<1>(ctx));
    ret(ctx, arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A9F60, 0x10, func_002A9F60) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 4)); }
GUEST_FUNCTION_EU(0x002AA1B0, 0x10, func_002AA1B0) { st<u32>(ctx, arg<0>(ctx) + 4, 0); }
GUEST_FUNCTION_EU(0x002AA1C0, 0x10, func_002AA1C0) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 4)); }

}  // namespace guest
