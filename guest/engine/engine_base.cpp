// EngineBase, the chain routines over ChainLinks (the word at +4 names the next link) and the
// ChainNode that owns its successor, and AlignedBuffer.
#include "guest/engine/engine.h"

namespace guest {

// Keeps guest records linked through the word at +4 and wraps storage in aligned buffers. The
// chain routines test only addresses and links, so the head may be a record that is no chain node,
// as with the thread that heads its message queue. Destructors run from the derived level down:
// func_002AB970 destroys the successor, then calls func_002AC1F0 with flag 0, and the level that
// got a positive flag releases the memory. The two buffer constructors fill the same five fields,
// and func_002AB360 releases whatever block they recorded.
GUEST_FUNCTION_EU(0x002AC240, 0x20, func_002AC240) {
    u32 object = arg<0>(ctx);
    ChainNode::vtable.set(ctx, object, vt_engine_base);
    ret(ctx, object);
}

GUEST_FUNCTION_EU(0x002AC1F0, 0x50, func_002AC1F0) {
    u32 object = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (object != 0) {
        ChainNode::vtable.set(ctx, object, vt_engine_base);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, object);
    }
    ret(ctx, object);
}

// Destroying a ChainNode destroys the chain behind it, one virtual destructor per node.
GUEST_FUNCTION2(0x002AB970, 0x90, 0x002AE8C0, 0x90, func_002AB970) {
    u32 node = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (node == 0) {
        ret(ctx, 0);
        return;
    }
    u32 next = ChainNode::next.get(ctx, node);
    ChainNode::vtable.set(ctx, node, vt_chain_node);
    // Flag 1 makes the successor free itself after destroying its own successor, so the calls nest
    // as deep as the chain is long. A node that is to die alone must be unlinked first.
    if (next != 0) vcall(ctx, next, 0, 8, self, 1u);
    call(ctx, func_002AC1F0, self, node, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, node);
    ret(ctx, node);
}

// Interleaves the chain from Y into the chain after X: X, Y, X1, Y1, ... The recursion of the
// description as a loop: each step links the current X to the current Y and swaps the roles.
GUEST_FUNCTION_EU(0x002AB740, 0x150, func_002AB740) {
    u32 x = arg<0>(ctx);
    u32 y = arg<1>(ctx);
    const u32 result = y;
    while (true) {
        poll(ctx);
        // The old link is read before it is overwritten. With A -> B and a single node M, the
        // first pass gives A -> M and the second M -> B, which is a plain insert after A.
        u32 xn = ChainNode::next.get(ctx, x);
        ChainNode::next.set(ctx, x, y);
        // Y can be 0 only on the first pass, as it later takes a nonzero xn. Linking that 0 ends
        // the chain at X.
        if (xn == 0 || y == 0) break;
        x = y;
        y = xn;
    }
    ret(ctx, result);
}

// Unlinks one node and returns the head, which changes only if the head itself was removed. The
// removed node's link is cleared so that deleting it later leaves the rest of the chain alive. A
// link that is not found changes nothing.
GUEST_FUNCTION_EU(0x002AB890, 0x90, func_002AB890) {
    u32 head = arg<0>(ctx);
    u32 link = arg<1>(ctx);
    if (link == 0) {
        ret(ctx, head);
        return;
    }
    if (link == head) {
        u32 next = ChainNode::next.get(ctx, head);
        ChainNode::next.set(ctx, link, 0);
        ret(ctx, next);
        return;
    }
    for (u32 prev = head; prev != 0;) {
        poll(ctx);
        u32 cur = ChainNode::next.get(ctx, prev);
        if (cur == link) {
            ChainNode::next.set(ctx, prev, ChainNode::next.get(ctx, link));
            ChainNode::next.set(ctx, link, 0);
            break;
        }
        prev = cur;
    }
    ret(ctx, head);
}

// Appends after the last node and returns the link, not the head. The first argument must be
// nonzero because its link is read untested; the appended link may bring its own chain.
GUEST_FUNCTION_EU(0x002AB920, 0x50, func_002AB920) {
    u32 cur = arg<0>(ctx);
    u32 link = arg<1>(ctx);
    if (link == 0) {
        ret(ctx, 0);
        return;
    }
    for (u32 next = ChainNode::next.get(ctx, cur); next != 0; next = ChainNode::next.get(ctx, cur)) {
        poll(ctx);
        cur = next;
    }
    ChainNode::next.set(ctx, cur, link);
    ret(ctx, link);
}

// Insert into a chain kept in descending address order.
GUEST_FUNCTION_EU(0x002ACA00, 0x80, func_002ACA00) {
    u32 head = arg<0>(ctx);
    u32 link = arg<1>(ctx);
    // An empty chain takes this branch too, since 0 is below every nonzero address, and the link
    // becomes a single node.
    if (head < link) {
        ChainNode::next.set(ctx, link, head);
        ret(ctx, link);
        return;
    }
    u32 cur = head;
    for (u32 next = ChainNode::next.get(ctx, cur); next != 0 && link < next; next = ChainNode::next.get(ctx, cur)) {
        poll(ctx);
        cur = next;
    }
    // Inserting 0x180 into 0x300, 0x200, 0x100 stops at 0x200 and links it in there. The link
    // should arrive with next 0, or its followers are interleaved as well.
    call(ctx, func_002AB740, self, cur, link);
    ret(ctx, head);
}

GUEST_FUNCTION_EU(0x002AB3D0, 0x60, func_002AB3D0) {
    u32 record = arg<0>(ctx);
    u32 storage = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx);
    u32 alignment = arg<3>(ctx);
    u32 own = arg<4>(ctx);
    AlignedBuffer::size.set(ctx, record, size);
    AlignedBuffer::block.set(ctx, record, 0);
    AlignedBuffer::vtable.set(ctx, record, vt_aligned_buffer);
    AlignedBuffer::start.set(ctx, record, 0);
    AlignedBuffer::alignment.set(ctx, record, (s32)alignment);
    // Only owned storage is recorded as the block, so the destructor leaves borrowed storage
    // alone.
    if (own != 0) AlignedBuffer::block.set(ctx, record, storage);
    // Rounds up to the alignment, which must be a power of two for the mask: 0x1009 with 16 gives
    // 0x1018 and then 0x1010.
    if (storage != 0) AlignedBuffer::start.set(ctx, record, (storage + alignment - 1) & (0u - alignment));
    ret(ctx, record);
}

GUEST_FUNCTION_EU(0x002AB430, 0x90, func_002AB430) {
    u32 record = arg<0>(ctx);
    s32 size = arg<1, s32>(ctx);
    s32 alignment = arg<2, s32>(ctx);
    AlignedBuffer::block.set(ctx, record, 0);
    AlignedBuffer::start.set(ctx, record, 0);
    AlignedBuffer::vtable.set(ctx, record, vt_aligned_buffer);
    AlignedBuffer::size.set(ctx, record, size);
    AlignedBuffer::alignment.set(ctx, record, alignment);
    if (size > 0) {
        // Room for the rounded-up size plus one alignment step: size 100 at 16 gives 16 * (6 + 2)
        // = 128, so 112 bytes remain even after start moves up by 15.
        s32 n = alignment * (div32(size - 1, alignment) + 2);
        u32 block = call(ctx, func_00100530, self, n);
        AlignedBuffer::block.set(ctx, record, block);
        AlignedBuffer::start.set(ctx, record, (block + (u32)alignment - 1) & (0u - (u32)alignment));
    }
    ret(ctx, record);
}

GUEST_FUNCTION_EU(0x002AB360, 0x70, func_002AB360) {
    u32 record = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (record == 0) {
        ret(ctx, 0);
        return;
    }
    u32 block = AlignedBuffer::block.get(ctx, record);
    AlignedBuffer::vtable.set(ctx, record, vt_aligned_buffer);
    // The block is released, not start, because start may have been rounded past the allocated
    // address.
    if (block != 0) call(ctx, func_00100430, self, block);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, record);
    ret(ctx, record);
}

GUEST_FUNCTION_EU(0x002AB310, 0x50, func_002AB310) {
    u32 a = arg<0>(ctx);
    u32 b = arg<1>(ctx);
    u32 wa[4], wb[4];
    // Both sides are read in full before either is written, so equal addresses leave the data
    // unchanged.
    for (u32 i = 0; i < 4; ++i) {  // no poll: four words
        wa[i] = ld<u32>(ctx, a + 4 * i);
        wb[i] = ld<u32>(ctx, b + 4 * i);
    }
    for (u32 i = 0; i < 4; ++i) {  // no poll: four words
        st<u32>(ctx, a + 4 * i, wb[i]);
        st<u32>(ctx, b + 4 * i, wa[i]);
    }
}

}  // namespace guest
