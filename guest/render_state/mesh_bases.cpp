// The four bases of the VU1 mesh classes over the engine's MeshItem: StripMesh and
// PaletteStripMesh (a palette of up to twelve matrices) for the model classes, SpriteMesh and
// QuadMesh for textured sprite and four-vertex strip batches; the selection of a program set.
#include "guest/engine/engine.h"
#include "guest/render_state/render_state.h"

namespace guest {

bool rs_mesh_select(GuestContext* ctx, const MeshProgramSet* primary, const MeshProgramSet* secondary, u32 self) {
    u32 mesh = arg<0>(ctx), mode = arg<1>(ctx);
    const MeshProgramSet* set = nullptr;
    if (mode == 0xFFFF) {
        u32 common = ld<u32>(ctx, vu1_common_program);
        call(ctx, func_0029FD30, self, mesh, common, common, 0u, 0u, 0u);
        return false;
    }
    if (mode == 0 || mode == 0x8000 || mode == 0x8001) set = primary;
    else if (mode == 1 || mode == 0x8002 || mode == 0x8003) set = secondary;
    if (set == nullptr) return false;
    call(ctx, func_0029FD30, self, mesh, ld<u32>(ctx, set->first), ld<u32>(ctx, set->klass), set->batch, ld<u32>(ctx, set->image),
         ld<u32>(ctx, set->image_size));
    return set == primary;
}

void rs_mesh_destroy(GuestContext* ctx, u32 table, u32 link_table, GuestFunction base, u32 self) {
    u32 mesh = arg<0>(ctx), flags = arg<1>(ctx);
    if (mesh == 0) return ret(ctx, 0);
    VertexStream::vtable.set(ctx, mesh, table);
    MeshItem::link_table.set(ctx, mesh, link_table);
    call(ctx, base, self, mesh, 0u);
    rs_free_by_flags(ctx, mesh, flags, self);
    ret(ctx, mesh);
}

namespace {
KV_INLINE void mesh_bases_tables(GuestContext* ctx, u32 mesh, u32 table, u32 link_table) {
    VertexStream::vtable.set(ctx, mesh, table);
    MeshItem::link_table.set(ctx, mesh, link_table);
}
}  // namespace

GUEST_FUNCTION_EU(0x002B6480, 0x50, func_002B6480) {
    u32 mesh = arg<0>(ctx);
    call(ctx, func_0029FE20, self, mesh);
    StripMesh::word144.set(ctx, mesh, 0);
    StripMesh::word148.set(ctx, mesh, 0);
    mesh_bases_tables(ctx, mesh, rs_strip_mesh_table, rs_strip_mesh_link_table);
    ret(ctx, mesh);
}

GUEST_FUNCTION_EU(0x002B6410, 0x70, func_002B6410) {
    rs_mesh_destroy(ctx, rs_strip_mesh_table, rs_strip_mesh_link_table, func_0029FDA0, self);
}

GUEST_FUNCTION_EU(0x002B63C0, 0x50, func_002B63C0) {
    u32 mesh = arg<0>(ctx);
    call(ctx, func_0029FE20, self, mesh);
    StripMesh::word144.set(ctx, mesh, 0);
    StripMesh::word148.set(ctx, mesh, 0);
    PaletteStripMesh::count.set(ctx, mesh, 0);
    PaletteStripMesh::flag_region.set(ctx, mesh, 0);
    mesh_bases_tables(ctx, mesh, rs_palette_mesh_table, rs_palette_mesh_link_table);
    ret(ctx, mesh);
}

// PaletteStripMesh runs StripMesh's destructor steps inline: both classes' tables, then the base.
GUEST_FUNCTION_EU(0x002B6330, 0x90, func_002B6330) {
    u32 mesh = arg<0>(ctx);
    if (mesh != 0) mesh_bases_tables(ctx, mesh, rs_palette_mesh_table, rs_palette_mesh_link_table);
    rs_mesh_destroy(ctx, rs_strip_mesh_table, rs_strip_mesh_link_table, func_0029FDA0, self);
}

// Palette add: up to twelve matrices; a thirteenth is dropped.
GUEST_FUNCTION_EU(0x002B62F0, 0x40, func_002B62F0) {
    u32 mesh = arg<0>(ctx);
    s32 n = PaletteStripMesh::count.get(ctx, mesh);
    if (n >= (s32)PaletteStripMesh::capacity || n < 0) return;
    PaletteStripMesh::count.set(ctx, mesh, n + 1);
    st<u32>(ctx, mesh + PaletteStripMesh::palette + 4 * (u32)n, arg<1>(ctx));
}

// Palette upload (the pre-draw operation): the matrices to VU1 35 onwards, after FLUSHE.
GUEST_FUNCTION_EU(0x002B6230, 0xC0, func_002B6230) {
    u32 mesh = arg<0>(ctx), chain = arg<1>(ctx);
    s32 n = PaletteStripMesh::count.get(ctx, mesh);
    if (n <= 0) return;
    if (n > (s32)PaletteStripMesh::capacity) {
        static u32 told;
        if (!told++) log_line("render", "func_002B6230: palette count %d of mesh %08X is more than 12; 12 sent", n, mesh);
        n = PaletteStripMesh::capacity;
    }
    u32 q = 4 * (u32)n;
    call(ctx, func_002AEBE0, self, chain, 0u, k_vif_nop, k_vif_flushe);
    call(ctx, func_002AEBE0, self, chain, 16 * q, k_vif_stcycl | 0x0101, 0x6C000023u | q << 16);
    for (u32 i = 0; i < (u32)n; ++i) {
        poll(ctx);
        call(ctx, func_002AEC30, self, chain, ld<u32>(ctx, mesh + PaletteStripMesh::palette + 4 * i), 4u);
    }
}

namespace {
constexpr MeshProgramSet k_mesh_bases_sprite = {0x004B23E0, 0x004B25D8, 48, 0x005001E4, 0x004B2308};
constexpr MeshProgramSet k_mesh_bases_quad = {0x004B23E8, 0x004B25E0, 28, 0x005001E8, 0x004B2310};

// The streams of a sprite or quad batch: positions (`positions` per unit), S/T pairs (2 per unit) and one
// colour per unit, owned.
void mesh_bases_streams(GuestContext* ctx, u32 mesh, u32 count, u32 positions, u32 self) {
    u32 n = count & 0xFFFF;
    call(ctx, func_002A2F00, self, mesh, 0u, positions * n, positions, 1u);
    call(ctx, func_002A2D80, self, mesh, 0u, 2 * n, 2u, 1u);
    call(ctx, func_002A2CC0, self, mesh, 0u, n, 1u, 1u);
}
}  // namespace

GUEST_FUNCTION_EU(0x002B1ED0, 0xF0, func_002B1ED0) {
    u32 mesh = arg<0>(ctx), count = arg<1>(ctx);
    call(ctx, func_0029FE20, self, mesh);
    mesh_bases_tables(ctx, mesh, rs_sprite_mesh_table, rs_sprite_mesh_link_table);
    mesh_bases_streams(ctx, mesh, count, 2, self);
    VertexStream::gif_regs.set(ctx, mesh, 0x42412);  // ST, RGBAQ, XYZF2, ST, XYZF2
    VertexStream::gif_tag_bits.set(ctx, mesh, 0x500B400000008000ull);  // sprite with TME, NREG 5
    vcall(ctx, mesh, VertexStream::vtable.offset, k_mesh_slot_select, self, 0x8000u);
    vcall(ctx, mesh, VertexStream::vtable.offset, k_mesh_slot_count, self, count);
    ret(ctx, mesh);
}

GUEST_FUNCTION_EU(0x002B1E60, 0x70, func_002B1E60) {
    rs_mesh_destroy(ctx, rs_sprite_mesh_table, rs_sprite_mesh_link_table, func_0029FDA0, self);
}

GUEST_FUNCTION_EU(0x002B1DD0, 0x90, func_002B1DD0) { rs_mesh_select(ctx, &k_mesh_bases_sprite, nullptr, self); }

// QuadMesh: SpriteMesh's record until its own selection runs.
GUEST_FUNCTION_EU(0x002B2ED0, 0xF0, func_002B2ED0) {
    u32 mesh = arg<0>(ctx), count = arg<1>(ctx);
    call(ctx, func_002B1ED0, self, mesh, 0u);
    mesh_bases_tables(ctx, mesh, rs_quad_mesh_table, rs_quad_mesh_link_table);
    mesh_bases_streams(ctx, mesh, count, 3, self);
    VertexStream::gif_tag_bits.set(ctx, mesh, 0x900A400000008000ull);  // triangle strip with TME, NREG 9
    VertexStream::gif_regs.set(ctx, mesh, 0x424242412ull);
    vcall(ctx, mesh, VertexStream::vtable.offset, k_mesh_slot_count, self, count);
    ret(ctx, mesh);
}

GUEST_FUNCTION_EU(0x002B2E60, 0x70, func_002B2E60) {
    rs_mesh_destroy(ctx, rs_quad_mesh_table, rs_quad_mesh_link_table, func_002B1E60, self);
}

GUEST_FUNCTION_EU(0x002B2DD0, 0x90, func_002B2DD0) { rs_mesh_select(ctx, &k_mesh_bases_quad, nullptr, self); }

// Destructor thunks of the list-link view (+64).
GUEST_FUNCTION_EU(0x002B1FC0, 0x10, func_002B1FC0) { rs_thunk(ctx, MeshItem::link, func_002B1E60); }
GUEST_FUNCTION_EU(0x002B2FC0, 0x10, func_002B2FC0) { rs_thunk(ctx, MeshItem::link, func_002B2E60); }

}  // namespace guest
