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

// The inner entries of the relocators stand inside their loops; no guest code enters them.
[[noreturn]] void model_file_inner_entry(GuestContext* ctx, u32 entry) {
    fatal(ctx, "model relocation entered at its inner point %08X", entry);
}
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
    if (entry != 0) model_file_inner_entry(ctx, entry);
    u32 mesh = arg<0>(ctx), base = arg<1>(ctx);
    for (u32 off = MeshRecord::positions.offset; off <= MeshRecord::weights.offset; off += 4) {  // no poll: six words
        model_file_relocate_word(ctx, mesh + off, base);
    }
    u32 weights = MeshRecord::weights.get(ctx, mesh);
    if (weights == 0) return;
    // A mesh whose first weights are all exactly 1.0 has one bone per vertex.
    u32 n = MeshRecord::vertex_count.get(ctx, mesh);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        if (ld_f(ctx, weights + 8 * i) != 1.0f) return;
    }
    MeshRecord::weights.set(ctx, mesh, 0);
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

GUEST_FUNCTION_EU(0x001400B0, 0xA0, func_001400B0) {
    if (entry != 0) model_file_inner_entry(ctx, entry);
    u32 record = arg<0>(ctx);
    if (AnimationRecord::relocated.get(ctx, record) != 0) return;
    if (AnimationRecord::count.get(ctx, record) == 0) {
        AnimationRecord::relocated.set(ctx, record, 1);
        return;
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
