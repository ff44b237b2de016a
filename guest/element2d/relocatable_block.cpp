// RelocatableBlock: a block loaded in one piece whose pointers are offsets from its start, made
// addressable once in place, for the three body forms the package builders use.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// The word at `at` made an address (a zero offset stays 0); returns the new value.
u32 relocatable_block_fix(GuestContext* ctx, u32 at, u32 base) {
    u32 v = ld<u32>(ctx, at);
    if (v == 0) return 0;
    v += base;
    st<u32>(ctx, at, v);
    return v;
}
// An item reached through the word at `at`, whose own word +4 is an offset too.
void relocatable_block_item(GuestContext* ctx, u32 at, u32 base) {
    u32 item = relocatable_block_fix(ctx, at, base);
    if (item != 0) relocatable_block_fix(ctx, item + 4, base);
}

// Relocates a block once. A block without a body gets no body step (there is nothing at
// address 0 to relocate) and is still marked.
void relocatable_block_once(GuestContext* ctx, GuestFunction body_step, u32 self) {
    u32 block = arg<0>(ctx);
    if (RelocatableBlock::relocated.get(ctx, block) != 0) return;
    u32 body = relocatable_block_fix(ctx, block + RelocatableBlock::body.offset, block);
    if (body != 0) call(ctx, body_step, self, body, block);
    RelocatableBlock::relocated.set(ctx, block, 1);
}
}  // namespace

GUEST_FUNCTION2(0x0014A6D0, 0x10, 0x0014A8D0, 0x10, func_0014A6D0) { ret(ctx, RelocatableBlock::body.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x0014A8F0, 0x10, 0x0014AAF0, 0x10, func_0014A8F0) { ret(ctx, RelocatableBlock::body.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x0014AA00, 0x10, 0x0014AC00, 0x10, func_0014AA00) { ret(ctx, RelocatableBlock::body.get(ctx, arg<0>(ctx))); }

// Form 1: a grid of rows x columns cells of two items each, and a list of entries.
GUEST_FUNCTION2(0x0014A730, 0x180, 0x0014A930, 0x180, func_0014A730) {
    u32 body = arg<0>(ctx), base = arg<1>(ctx);
    u32 columns = ld<u16>(ctx, body + 12), rows = ld<u16>(ctx, body + 14);
    u32 table = relocatable_block_fix(ctx, body + 16, base);
    for (u32 i = 0; table != 0 && i < rows; ++i) {
        poll(ctx);
        for (u32 j = 0; j < columns; ++j) {
            poll(ctx);
            u32 cell = table + 8 * (i * columns + j);
            relocatable_block_item(ctx, cell, base);
            relocatable_block_item(ctx, cell + 4, base);
        }
    }
    u32 list = relocatable_block_fix(ctx, body + 20, base);
    if (list == 0) return;
    u32 entries = relocatable_block_fix(ctx, list + 4, base);
    for (u32 k = 0; entries != 0 && k < ld<u16>(ctx, list); ++k) {
        poll(ctx);
        relocatable_block_fix(ctx, entries + 8 * k + 4, base);
    }
}

// Form 2: six offsets.
GUEST_FUNCTION2(0x0014A950, 0xB0, 0x0014AB50, 0xB0, func_0014A950) {
    u32 body = arg<0>(ctx), base = arg<1>(ctx);
    for (u32 at = 28; at <= 48; at += 4) relocatable_block_fix(ctx, body + at, base);  // no poll: six words
}

// Form 3: two items and three model data blocks, each relocated by itself.
GUEST_FUNCTION2(0x0014AA60, 0xF0, 0x0014AC60, 0xF0, func_0014AA60) {
    u32 body = arg<0>(ctx), base = arg<1>(ctx);
    relocatable_block_item(ctx, body, base);
    relocatable_block_item(ctx, body + 4, base);
    for (u32 at = 8; at <= 16; at += 4) {
        poll(ctx);
        u32 model = relocatable_block_fix(ctx, body + at, base);
        if (model != 0) call(ctx, func_0013FED0, self, model);
    }
}

GUEST_FUNCTION2(0x0014A6E0, 0x50, 0x0014A8E0, 0x50, func_0014A6E0) { relocatable_block_once(ctx, func_0014A730, self); }
GUEST_FUNCTION2(0x0014A900, 0x50, 0x0014AB00, 0x50, func_0014A900) { relocatable_block_once(ctx, func_0014A950, self); }
GUEST_FUNCTION2(0x0014AA10, 0x50, 0x0014AC10, 0x50, func_0014AA10) { relocatable_block_once(ctx, func_0014AA60, self); }

GUEST_FUNCTION2(0x0014A8B0, 0x40, 0x0014AAB0, 0x40, func_0014A8B0) {
    u32 list = arg<0>(ctx), elements = ld<u32>(ctx, list + 4);
    for (u32 i = 0; elements != 0 && i < ld<u16>(ctx, list); ++i) {
        poll(ctx);
        st<u16>(ctx, elements + 96 * i + 70, 0);
    }
}

}  // namespace guest
