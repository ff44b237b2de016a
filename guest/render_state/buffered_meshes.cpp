// BufferedQuadMesh and BufferedSpriteMesh: mesh classes whose element streams live in a
// DoubleBufferedBlock at +112; the refresh publishes the producer buffers just before the build.
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_DECLARE_EU(func_002B80B0);
GUEST_DECLARE_EU(func_002B8430);

namespace {
// The four streams on the block's producer buffers (external storage, not owned).
void buffered_meshes_bind(GuestContext* ctx, u32 mesh, u32 positions, u32 self) {
    u32 block = mesh + k_buffered_block;
    u32 n = DoubleBufferedBlock::count.get(ctx, block);
    // Only the first stream differs between the two classes: positions is 3 for quads and 2 for
    // sprites. All four take the block's count, so they stay equally long.
    call(ctx, func_002A2F00, self, mesh, rs_buffered_producer(ctx, block, 0), n, positions, 0u);
    call(ctx, func_002A2D80, self, mesh, rs_buffered_producer(ctx, block, 1), n, 2u, 0u);
    call(ctx, func_002A2CC0, self, mesh, rs_buffered_producer(ctx, block, 2), n, 1u, 0u);
    call(ctx, func_002A2BE0, self, mesh, rs_buffered_producer(ctx, block, 3), n, 1u, 0u);
}

void buffered_meshes_construct(GuestContext* ctx, GuestFunction base, u32 positions, u32 table, u32 link_table, u32 self) {
    u32 mesh = arg<0>(ctx), n = arg<1>(ctx);
    // The base constructor is given 0 and the real n goes to the block. The block must be built
    // before the bind, which reads its count and producer buffers.
    call(ctx, base, self, mesh, 0u);
    call(ctx, func_002B8D70, self, mesh + k_buffered_block, n, positions);
    VertexStream::vtable.set(ctx, mesh, table);
    MeshItem::link_table.set(ctx, mesh, link_table);
    buffered_meshes_bind(ctx, mesh, positions, self);
    // This call goes through the vtable, so it must follow the store of the derived table; earlier
    // it would reach the base class's slot.
    vcall(ctx, mesh, VertexStream::vtable.offset, k_mesh_slot_count, self, n);
    ret(ctx, mesh);
}

void buffered_meshes_destroy(GuestContext* ctx, u32 table, u32 link_table, GuestFunction base, u32 self) {
    u32 mesh = arg<0>(ctx), flags = arg<1>(ctx);
    if (mesh == 0) return ret(ctx, 0);
    VertexStream::vtable.set(ctx, mesh, table);
    MeshItem::link_table.set(ctx, mesh, link_table);
    // Teardown runs in reverse of construction, block before base. Both get flags 0 because they
    // share the mesh's allocation, which only rs_free_by_flags may release.
    call(ctx, func_002B82A0, self, mesh + k_buffered_block, 0u);
    call(ctx, base, self, mesh, 0u);
    rs_free_by_flags(ctx, mesh, flags, self);
    ret(ctx, mesh);
}

// Refresh: the streams on this frame's buffers, every channel published, then the build.
void buffered_meshes_refresh(GuestContext* ctx, u32 positions, GuestFunction builder, u32 self) {
    // Both arguments are read before the bind, whose calls load their own arguments into the same
    // registers; they are put back before the jump.
    u32 mesh = arg<0>(ctx), chain = arg<1>(ctx);
    buffered_meshes_bind(ctx, mesh, positions, self);
    u32 block = mesh + k_buffered_block;
    // Copying the whole producer word publishes all channels at once, and the builder then runs
    // with streams and block agreeing on the buffers.
    DoubleBufferedBlock::published.set(ctx, block, DoubleBufferedBlock::producer.get(ctx, block));
    set_reg(ctx, A0, mesh);
    set_reg(ctx, A1, chain);
    jump(ctx, builder);
}
}  // namespace

GUEST_FUNCTION_EU(0x002B8160, 0x140, func_002B8160) {
    buffered_meshes_construct(ctx, func_002B2ED0, 3, rs_buffered_quad_table, rs_buffered_quad_link_table, self);
}
GUEST_FUNCTION_EU(0x002B80B0, 0xB0, func_002B80B0) {
    buffered_meshes_destroy(ctx, rs_buffered_quad_table, rs_buffered_quad_link_table, func_002B2E60, self);
}
GUEST_FUNCTION_EU(0x002B7FA0, 0x110, func_002B7FA0) { buffered_meshes_refresh(ctx, 3, func_002B2BF0, self); }
// Entry for a destroy call made through the link part: the thunk turns the part's address back
// into the mesh's before the destructor runs.
GUEST_FUNCTION_EU(0x002B8ED0, 0x10, func_002B8ED0) { rs_thunk(ctx, MeshItem::link, func_002B80B0); }

GUEST_FUNCTION_EU(0x002B84E0, 0x140, func_002B84E0) {
    buffered_meshes_construct(ctx, func_002B1ED0, 2, rs_buffered_sprite_table, rs_buffered_sprite_link_table, self);
}
GUEST_FUNCTION_EU(0x002B8430, 0xB0, func_002B8430) {
    buffered_meshes_destroy(ctx, rs_buffered_sprite_table, rs_buffered_sprite_link_table, func_002B1E60, self);
}
// The 2 must match the one given at construction, since each refresh binds the position stream
// anew.
GUEST_FUNCTION_EU(0x002B8320, 0x110, func_002B8320) { buffered_meshes_refresh(ctx, 2, func_002B1BF0, self); }
GUEST_FUNCTION_EU(0x002B8EC0, 0x10, func_002B8EC0) { rs_thunk(ctx, MeshItem::link, func_002B8430); }

}  // namespace guest
