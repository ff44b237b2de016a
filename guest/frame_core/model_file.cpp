// Model and animation blocks are loaded position-independent: every reference is an offset from
// the block's start. Their owners relocate them once, in place; a flag word records that it is
// done, so a second call changes nothing.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
KV_INLINE void model_file_relocate_word(GuestContext* ctx, u32 address, u32 base) {
    u32 v = ld<u32>(ctx, address);
    if (v != 0) st<u32>(ctx, address, v + base);
}

// Steps 2 to 4 of a mesh record's relocation: a weight array whose weights are all exactly 1.0
// is dropped (one bone per vertex).
void model_file_mesh_weights(GuestContext* ctx, u32 mesh) {
    u32 weights = MeshRecord::weights.get(ctx, mesh);
    if (weights == 0) return;
    u32 n = MeshRecord::vertex_count.get(ctx, mesh);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        if (ld_f(ctx, weights + 8 * i) != 1.0f) return;
    }
    MeshRecord::weights.set(ctx, mesh, 0);
}

// The mesh relocation's inner entries lie two by two in the relocation of its words +24, +28 and
// +32 (at a word's test and at its addition); entered there, it relocates from that word on with
// the record and the base in $a0 and $a1, where this leaf keeps them.
constexpr u32 model_file_mesh_entries[6] = {0x30, 0x38, 0x44, 0x4C, 0x54, 0x58};
}  // namespace

GUEST_FUNCTION2(0x0013FED0, 0x50, 0x001400B0, 0x50, func_0013FED0) {
    u32 file = arg<0>(ctx);
    if (ModelFile::relocated.get(ctx, file) != 0) return;
    u32 block = ModelFile::block.get(ctx, file);
    if (block != 0) {
        block += file;
        ModelFile::block.set(ctx, file, block);
        call(ctx, func_0013FF20, self, block, file);
    } else {
        // A file without a block has nothing to relocate (the block at address 0 is no block).
        log_line("model", "model file %08X has no block", file);
    }
    ModelFile::relocated.set(ctx, file, 1);
}

GUEST_FUNCTION_EU(0x0013FF20, 0xB0, func_0013FF20) {
    u32 block = arg<0>(ctx), base = arg<1>(ctx);
    model_file_relocate_word(ctx, block + ModelBlock::word4.offset, base);
    model_file_relocate_word(ctx, block + ModelBlock::meshes.offset, base);
    if (ModelBlock::meshes.get(ctx, block) == 0) return;
    for (u32 i = 0; i < ModelBlock::mesh_count.get(ctx, block); ++i) {
        poll(ctx);
        call(ctx, func_0013FFD0, self, ModelBlock::meshes.get(ctx, block) + MeshRecord::size * i, base);
    }
}

GUEST_FUNCTION_EU(0x0013FFD0, 0xE0, func_0013FFD0) {
    u32 mesh = arg<0>(ctx), base = arg<1>(ctx);
    u32 first = MeshRecord::positions.offset;
    for (u32 k = 0; k < 6; ++k) {  // no poll: six entries
        if (entry == self + model_file_mesh_entries[k]) first = MeshRecord::positions.offset + 4 * (3 + k / 2);
    }
    for (u32 off = first; off <= MeshRecord::weights.offset; off += 4) {  // no poll: six words
        model_file_relocate_word(ctx, mesh + off, base);
    }
    model_file_mesh_weights(ctx, mesh);
}
GUEST_ENTRY_EU(0x00140000, func_0013FFD0);
GUEST_ENTRY_EU(0x00140008, func_0013FFD0);
GUEST_ENTRY_EU(0x00140014, func_0013FFD0);
GUEST_ENTRY_EU(0x0014001C, func_0013FFD0);
GUEST_ENTRY_EU(0x00140024, func_0013FFD0);
GUEST_ENTRY_EU(0x00140028, func_0013FFD0);

GUEST_FUNCTION2(0x0013FE60, 0x60, 0x00140040, 0x60, func_0013FE60) {
    u32 block = ModelFile::block.get(ctx, arg<0>(ctx));
    u16 bits = (u16)arg<1>(ctx);
    for (u32 i = 0; i < ModelBlock::mesh_count.get(ctx, block); ++i) {
        poll(ctx);
        u32 mesh = ModelBlock::meshes.get(ctx, block) + MeshRecord::size * i;
        u16 flags = (u16)(MeshRecord::flags.get(ctx, mesh) & ~7u);
        MeshRecord::flags.set(ctx, mesh, flags);
        MeshRecord::flags.set(ctx, mesh, (u16)(flags | bits));
    }
}

GUEST_FUNCTION2(0x0013FEC0, 0x10, 0x001400A0, 0x10, func_0013FEC0) { ret(ctx, ModelFile::block.get(ctx, arg<0>(ctx))); }

// The entry at +0x30 is the relocation of the entry array's word (step 3), the record in $a0:
// from there the entries and the flag.
GUEST_FUNCTION_EU(0x001400B0, 0xA0, func_001400B0) {
    u32 record = arg<0>(ctx);
    if (entry != self + 0x30) {
        if (AnimationRecord::relocated.get(ctx, record) != 0) return;
        if (AnimationRecord::count.get(ctx, record) == 0) {
            AnimationRecord::relocated.set(ctx, record, 1);
            return;
        }
    }
    model_file_relocate_word(ctx, record + AnimationRecord::entries.offset, record);
    for (u32 i = 0; i < AnimationRecord::count.get(ctx, record); ++i) {
        poll(ctx);
        call(ctx, func_00140150, self, AnimationRecord::entries.get(ctx, record) + AnimationRecord::entry_size * i, record);
    }
    AnimationRecord::relocated.set(ctx, record, 1);
}
GUEST_ENTRY_EU(0x001400E0, func_001400B0);

GUEST_FUNCTION_EU(0x00140150, 0xE0, func_00140150) {
    u32 e = arg<0>(ctx), base = arg<1>(ctx);
    for (u32 off = 36; off <= 44; off += 4) {  // no poll: three channel words
        u32 c = ld<u32>(ctx, e + off);
        if (c == 0) continue;
        c += base;
        st<u32>(ctx, e + off, c);
        model_file_relocate_word(ctx, c + 8, base);
        model_file_relocate_word(ctx, c + 12, base);
    }
}

}  // namespace guest
