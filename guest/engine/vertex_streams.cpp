// VertexStream: a mesh's five parallel vertex element streams (positions, normals, texture
// coordinates, colours, four 16-bit values), owned or placed on the caller's storage, with the
// vertex count and the PRIM field of the mesh's GIF tag.
#include "guest/engine/engine.h"
#include "guest/engine/vertex_stream.h"

namespace guest {

namespace {
// Builds and tears down a record of five stream pointers, finds elements inside them and edits the
// GIF tag kept in the same record. The constructor must run first, because allocation trusts the
// owned mask and the pointers it zeroes. Per-stream entry points share one allocator and one
// element lookup, selected by stream number k, and bit k of the owned mask ties them to the
// destructor. Setting the vertex count also updates NLOOP and creates stream 4 when it has no
// storage.
constexpr u32 vt_vertex_stream = 0x004DA700;


// One stream's unit: its size in bytes and the guest address of the constructor handed to the
// array builder. The table is indexed by k, so its order must match the pointer, count and
// owned-bit order.
struct StreamKind {
    u32 unit_size;
    u32 constructor;
};
constexpr StreamKind k_streams[5] = {{16, 0x001919F0}, {8, 0x002A2CA0}, {8, 0x001919C0}, {4, 0x001919D0}, {8, 0x002A2CA0}};

// Allocates or places stream k: an owned stream is never reallocated; the count rounds up to a
// multiple of 4 units.
void vertex_stream_allocate(GuestContext* ctx, u32 k, u32 self) {
    u32 v = arg<0>(ctx);
    u32 external = arg<1>(ctx);
    s32 count = arg<2, s32>(ctx);
    u32 units = arg<3>(ctx);
    u32 owned = arg<4>(ctx) & 0xFF;
    u32 bit = 1u << k;
    // Returning before any write keeps an owned stream's unit count, stride and pointer in
    // agreement. A stream that isn't owned may be pointed elsewhere by a later call.
    if ((VertexStream::owned.get(ctx, v) & bit) != 0 || count <= 0) return;
    st<u8>(ctx, v + VertexStream::units_per_element + k, (u8)units);
    // For a count of 5, (20 - 1) & ~15 is 16, plus 16 is 32, and 32 / 4 gives 8 units; a count of
    // 4 stays 4. The count is in units, not elements, so units isn't multiplied in.
    u32 rounded = ((((u32)count * 4 - 1) & ~15u) + 16) / 4;
    st<u16>(ctx, v + VertexStream::unit_counts + 2 * k, (u16)(rounded & ~3u));
    u32 pointer = external;
    if (external == 0) {
        u32 unit_count = ld<u16>(ctx, v + VertexStream::unit_counts + 2 * k);
        const StreamKind& s = k_streams[k];
        // The extra 16 bytes precede the first unit. The destructor releases p - 16, so the two
        // sizes must change together. For 12 units of 8 bytes the block is 112 bytes.
        u32 block = call(ctx, func_00100530, self, unit_count * s.unit_size + 16);
        pointer = call(ctx, func_00102580, self, block, s.constructor, 0u, s.unit_size, unit_count);
        // Storage made here is owned whatever the caller passed. For external storage the caller's
        // flag decides, and setting it makes the destructor release the address 16 bytes below the
        // pointer.
        owned = 1;
    }
    st<u32>(ctx, v + VertexStream::streams + 4 * k, pointer);
    u32 bits = VertexStream::owned.get(ctx, v);
    VertexStream::owned.set(ctx, v, owned != 0 ? bits | bit : bits & ~bit);
}

// Returns the address of element index, or 0 for a stream without storage. The index isn't checked
// against the unit count.
void vertex_stream_element(GuestContext* ctx, u32 k) {
    u32 v = arg<0>(ctx);
    s32 index = arg<1, s32>(ctx);
    u32 p = ld<u32>(ctx, v + VertexStream::streams + 4 * k);
    if (p == 0) {
        ret(ctx, 0);
        return;
    }
    // Stream 4 has a fixed stride of one 8-byte unit and ignores its units byte. For the others
    // the stride is units times unit size: stream 0 with 1 unit puts element 3 at p + 48.
    u32 stride = k == 4 ? 8 : ld<u8>(ctx, v + VertexStream::units_per_element + k) * k_streams[k].unit_size;
    ret(ctx, p + (u32)index * stride);
}

u64 vertex_stream_tag(GuestContext* ctx, u32 v) { return ld<u64>(ctx, v + VertexStream::gif_tag); }
u32 vertex_stream_prim(GuestContext* ctx, u32 v) { return (u32)(vertex_stream_tag(ctx, v) >> 47) & 0x7FF; }
void vertex_stream_set_prim(GuestContext* ctx, u32 v, u32 prim) {
    // Clears the 11 PRIM bits before inserting the masked value, so NLOOP and the other tag fields
    // survive.
    u64 tag = vertex_stream_tag(ctx, v) & ~(0x7FFull << 47);
    st<u64>(ctx, v + VertexStream::gif_tag, tag | ((u64)(prim & 0x7FF) << 47));
}
}  // namespace

GUEST_DECLARE_EU(func_002A2BE0);

GUEST_FUNCTION_EU(0x002A31B0, 0x60, func_002A31B0) {
    u32 v = arg<0>(ctx);
    VertexStream::vtable.set(ctx, v, vt_vertex_stream);
    VertexStream::owned.set(ctx, v, 0);
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, v + VertexStream::streams + 4 * i, 0);  // no poll: five pointers
    // Starts at the vertex count, so the six halfwords are that count and the five unit counts.
    for (u32 i = 0; i < 6; ++i) st<u16>(ctx, v + 0x1C + 2 * i, 0);                   // no poll: six counts
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx, v + VertexStream::units_per_element + i, 0);  // no poll: four bytes
    ret(ctx, v);
}

GUEST_FUNCTION_EU(0x002A30A0, 0x110, func_002A30A0) {
    u32 v = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (v == 0) {
        ret(ctx, 0);
        return;
    }
    VertexStream::vtable.set(ctx, v, vt_vertex_stream);
    for (u32 k = 0; k < 5; ++k) {  // no poll: five streams
        u32 p = ld<u32>(ctx, v + VertexStream::streams + 4 * k);
        // A placed stream has its owned bit clear and is left to its owner.
        if ((VertexStream::owned.get(ctx, v) & (1u << k)) != 0 && p != 0) call(ctx, func_00100430, self, p - 16);
    }
    if (engine_frees(flag)) call(ctx, func_001004B0, self, v);
    ret(ctx, v);
}

GUEST_FUNCTION_EU(0x002A2F00, 0xC0, func_002A2F00) { vertex_stream_allocate(ctx, 0, self); }
GUEST_FUNCTION_EU(0x002A2E40, 0xC0, func_002A2E40) { vertex_stream_allocate(ctx, 1, self); }
GUEST_FUNCTION_EU(0x002A2D80, 0xC0, func_002A2D80) { vertex_stream_allocate(ctx, 2, self); }
GUEST_FUNCTION_EU(0x002A2CC0, 0xC0, func_002A2CC0) { vertex_stream_allocate(ctx, 3, self); }
GUEST_FUNCTION_EU(0x002A2BE0, 0xC0, func_002A2BE0) { vertex_stream_allocate(ctx, 4, self); }

GUEST_FUNCTION_EU(0x002A2BB0, 0x30, func_002A2BB0) { vertex_stream_element(ctx, 0); }
GUEST_FUNCTION_EU(0x002A2B80, 0x30, func_002A2B80) { vertex_stream_element(ctx, 1); }
GUEST_FUNCTION_EU(0x002A2B50, 0x30, func_002A2B50) { vertex_stream_element(ctx, 2); }
GUEST_FUNCTION_EU(0x002A2B20, 0x30, func_002A2B20) { vertex_stream_element(ctx, 3); }
GUEST_FUNCTION_EU(0x002A2B00, 0x20, func_002A2B00) { vertex_stream_element(ctx, 4); }

GUEST_FUNCTION_EU(0x002A2FC0, 0xE0, func_002A2FC0) {
    u32 v = arg<0>(ctx);
    u32 count = arg<1>(ctx) & 0xFFFF;
    if (count == 0) {
        ret(ctx, 0);
        return;
    }
    VertexStream::vertex_count.set(ctx, v, (u16)count);
    u64 tag = vertex_stream_tag(ctx, v);
    // NLOOP is a 15-bit field, hence the narrower mask than the 16-bit vertex count.
    st<u64>(ctx, v + VertexStream::gif_tag, (tag & ~0x7FFFull) | (count & 0x7FFF));
    // Stream 4 is created once, sized by the first count that finds it empty; a later count leaves
    // that storage as it is.
    if (ld<u32>(ctx, v + VertexStream::streams + 16) == 0 && (VertexStream::owned.get(ctx, v) & 0x10) == 0)
        call(ctx, func_002A2BE0, self, v, 0u, count, 1u, 1u);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002A29B0, 0x70, func_002A29B0) {
    u32 v = arg<0>(ctx);
    // Replaces the primitive type in the low three PRIM bits and keeps the flags above. The
    // argument isn't cut to three bits, so higher bits in it are set too.
    vertex_stream_set_prim(ctx, v, (vertex_stream_prim(ctx, v) & ~7u) | arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x002A2A20, 0x60, func_002A2A20) {
    u32 v = arg<0>(ctx);
    // The | 7 shields the primitive type from being cleared: PRIM 0x5C with argument 0x13 becomes
    // 0x4C, losing only bit 4.
    vertex_stream_set_prim(ctx, v, vertex_stream_prim(ctx, v) & (~arg<1>(ctx) | 7u));
}
GUEST_FUNCTION_EU(0x002A2A80, 0x60, func_002A2A80) {
    u32 v = arg<0>(ctx);
    // Sets flags only; the argument's low three bits are dropped so that the type can't change.
    vertex_stream_set_prim(ctx, v, vertex_stream_prim(ctx, v) | (arg<1>(ctx) & ~7u));
}
GUEST_FUNCTION_EU(0x002A2AE0, 0x20, func_002A2AE0) { ret(ctx, vertex_stream_prim(ctx, arg<0>(ctx))); }

// The element constructor of streams 1 and 4: four 16-bit zeros.
GUEST_FUNCTION_EU(0x002A2CA0, 0x20, func_002A2CA0) {
    st<u64>(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}

}  // namespace guest
