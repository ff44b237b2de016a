// The VU1 mesh packet builders: a mesh's vertices cut into batches that fit one VU1 input
// buffer; per batch, the GIF tag by copy, each vertex stream by DMA REF behind STCYCL and
// UNPACK (FLG set: addresses relative to the buffer), then the program call.
#include "guest/render_state/render_state.h"

namespace guest {

// File-local: the builder table and the one algorithm.
namespace mesh_builders {
// One stream of a batch: its stream number, elements written per vertex (WL) and its UNPACK
// format and VU1 address (without NUM).
struct Stream {
    // The number indexes k_element, k_size and the mesh's units bytes, so it must be 0 to 3;
    // stream 4, the flags, is sent separately by run.
    u8 stream, wl;
    u32 unpack;
};
// Where the per-vertex flags go: masked into the vertex records themselves, into a separate region
// at the layout's fixed address, or into a region whose address is read from the mesh.
enum FlagsKind : u8 { flags_masked, flags_region, flags_region_word };
// In each entry the WL values add up to cl, and each stream starts where the one before it ends.
// The quad layout has 3 + 1 + 1 = 5 quadwords, with streams at 1, 4 and 5; address 0 is left for
// the GIF tag.
struct Layout {
    const char* name;
    u8 cl;           // quadwords per vertex record
    u8 overlap;      // 2 for strips (each batch restarts on the last two vertices), 0 for sprites
    u8 count;        // streams before the flags
    Stream streams[3];
    FlagsKind flags;
    // With flags_masked this is 1, the first quadword of the first record. With flags_region, 217
    // is the first address after the tag and 108 records of 2 quadwords (1 + 216). With
    // flags_region_word it is ignored.
    u16 region;      // own flag region's address
};

constexpr u32 V4_32 = 0x6C008000, V2_32 = 0x64008000, V4_16 = 0x6D008000, V4_8 = 0x6E00C000;
constexpr u32 FLAGS_MASKED = 0x7D00C000, FLAGS_REGION = 0x6D00C000;

// Element address by stream number, given a mesh and an index; run treats a result of 0 as a
// stream without storage. Entry 4 is the flags stream.
const GuestFunction k_element[5] = {func_002A2BB0, func_002A2B80, func_002A2B50, func_002A2B20, func_002A2B00};
// Bytes per element of streams 0 to 3. Flags have no entry; run uses 8 bytes per vertex for them
// directly.
constexpr u32 k_size[4] = {16, 8, 8, 4};

// The values index k_builders, so both lists must keep the same order.
enum Builder {
    build_sprite, build_quad, build_3280, build_35B0, build_39D0, build_3D00, build_4180, build_4510, build_48A0,
    build_4D80, build_5170, build_5560, build_5A40, build_5E30, build_64D0, build_6BA0, build_6F30,
};
const Layout k_builders[] = {
    {"func_002B1BF0", 4, 0, 3, {{0, 2, V4_32 | 1}, {2, 1, V4_32 | 3}, {3, 1, V4_8 | 4}}, flags_masked, 1},
    {"func_002B2BF0", 5, 0, 3, {{0, 3, V4_32 | 1}, {2, 1, V4_32 | 4}, {3, 1, V4_8 | 5}}, flags_masked, 1},
    {"func_002B3280", 2, 2, 1, {{0, 2, V4_32 | 1}}, flags_region, 217},
    {"func_002B35B0", 1, 2, 1, {{0, 1, V4_32 | 1}}, flags_masked, 1},
    {"func_002B39D0", 1, 2, 1, {{0, 1, V4_32 | 1}}, flags_masked, 1},
    {"func_002B3D00", 2, 2, 2, {{0, 1, V4_32 | 1}, {3, 1, V4_8 | 2}}, flags_masked, 1},
    {"func_002B4180", 2, 2, 2, {{0, 1, V4_32 | 1}, {3, 1, V4_8 | 2}}, flags_masked, 1},
    {"func_002B4510", 3, 2, 2, {{0, 2, V4_32 | 1}, {3, 1, V4_8 | 3}}, flags_region, 217},
    {"func_002B48A0", 3, 2, 3, {{0, 1, V4_32 | 1}, {2, 1, V2_32 | 2}, {3, 1, V4_8 | 3}}, flags_masked, 1},
    {"func_002B4D80", 3, 2, 3, {{0, 1, V4_32 | 1}, {2, 1, V2_32 | 2}, {3, 1, V4_8 | 3}}, flags_masked, 1},
    {"func_002B5170", 4, 2, 3, {{0, 2, V4_32 | 1}, {2, 1, V2_32 | 3}, {3, 1, V4_8 | 4}}, flags_region, 225},
    {"func_002B5560", 3, 2, 3, {{0, 1, V4_32 | 1}, {1, 1, V4_16 | 2}, {2, 1, V2_32 | 3}}, flags_masked, 1},
    {"func_002B5A40", 3, 2, 3, {{0, 1, V4_32 | 1}, {1, 1, V4_16 | 2}, {2, 1, V2_32 | 3}}, flags_masked, 1},
    {"func_002B5E30", 5, 2, 3, {{0, 2, V4_32 | 1}, {1, 2, V4_16 | 3}, {2, 1, V2_32 | 5}}, flags_region_word, 0},
    {"func_002B64D0", 1, 2, 1, {{0, 1, V4_32 | 1}}, flags_masked, 1},
    {"func_002B6BA0", 2, 2, 2, {{0, 1, V4_32 | 1}, {1, 1, V4_16 | 2}}, flags_masked, 1},
    {"func_002B6F30", 4, 2, 2, {{0, 2, V4_32 | 1}, {1, 2, V4_16 | 3}}, flags_region_word, 0},
};

// The four units bytes lie next to each other, so the stream number is added to the address of the
// first.
KV_INLINE u32 units_of(GuestContext* ctx, u32 mesh, u32 stream) { return ld<u8>(ctx, mesh + VertexStream::units0.offset + stream); }

void run(GuestContext* ctx, Builder which, u32 self) {
    const Layout& layout = k_builders[which];
    u32 mesh = arg<0>(ctx), chain = arg<1>(ctx);
    s32 overlap = layout.overlap;
    s32 n = VertexStream::vertex_count.get(ctx, mesh);
    // A strip of two vertices or fewer contains no triangle, and a sprite mesh with no vertices
    // has nothing to send.
    if (n - overlap <= 0) return;
    // A batch size that never advances, or a stream without storage, draws nothing.
    s32 batch = MeshItem::batch_size.get(ctx, mesh);
    if (batch - overlap <= 0) {
        static u32 told;
        if (!told++) log_line("render", "%s: mesh %08X has batch size %d; not drawn", layout.name, mesh, batch);
        return;
    }
    // The loop runs one step past the layout's streams so that the flags stream is checked too.
    // Checking before anything is sent means a refused mesh leaves no partial packet in the chain.
    for (u32 k = 0; k <= layout.count; ++k) {
        poll(ctx);
        u32 stream = k < layout.count ? layout.streams[k].stream : 4;
        if (call(ctx, k_element[stream], self, mesh, 0u) == 0) {
            static u32 told;
            if (!told++) log_line("render", "%s: mesh %08X has no storage for stream %u; not drawn", layout.name, mesh, stream);
            return;
        }
    }
    u32 record = k_vif_stcycl | layout.cl;  // STCYCL with CL; WL per stream
    s32 i = 0;
    do {
        poll(ctx);
        // The size is read again for each batch, and the last batch is cut to the vertices left.
        // With 150 strip vertices and a batch size of 70, batches start at 0, 68 and 136 and hold
        // 70, 70 and 14.
        s32 b = MeshItem::batch_size.get(ctx, mesh);
        if (i + b >= n) b = n - i;
        // A batch of 70 sends 72 and one of 14 sends 16. Four of the smallest elements, the 4-byte
        // colours, fill one quadword, so the rounding keeps each transfer a whole number of
        // quadwords; it can reach up to three elements past the batch.
        u32 r = ((((u32)b * 4 - 1) >> 4) * 4 + 4) & 0x3FFFFFFC;  // vertices sent: b rounded up to 4
        u64 tag = VertexStream::gif_tag_bits.get(ctx, mesh);
        // NLOOP, the low 15 bits, takes the true vertex count b and not the rounded r, so the
        // padding vertices are not drawn. The tag sits in the mesh and is rewritten per batch,
        // which is why it goes into the chain by copy.
        VertexStream::gif_tag_bits.set(ctx, mesh, (tag & ~0x7FFFull) | ((u32)b & 0x7FFF));
        call(ctx, func_002AEB60, self, chain, mesh + VertexStream::gif_tag_bits.offset, 16u, k_vif_stcycl | 0x0101, 0x6C018000u);
        for (u32 k = 0; k < layout.count; ++k) {
            poll(ctx);
            const Stream& s = layout.streams[k];
            u32 units = units_of(ctx, mesh, s.stream);
            u32 q = r * units;
            // The sprite and quad S/T stream: one V4-32 quadword holds a primitive's two pairs.
            u32 num = layout.overlap == 0 && s.stream == 2 ? r : q;
            // The byte count follows the elements, not NUM: 48 sprites have 96 S/T pairs of 8
            // bytes, 768 bytes, unpacked as 48 quadwords.
            u32 bytes = q * k_size[s.stream];
            u32 at = call(ctx, k_element[s.stream], self, mesh, (u32)i);
            // NUM is added just below the 8-bit command, so it must stay under 256: a batch of 106
            // with two elements per vertex sends 108 * 2 = 216. With CL larger than WL, the unpack
            // writes WL quadwords and skips to the next record.
            call(ctx, func_002AEB00, self, chain, at, bytes, record | (u32)s.wl << 8, s.unpack + (num << 16));
        }
        u32 flags_at = call(ctx, func_002A2B00, self, mesh, (u32)i);
        if (layout.flags == flags_masked) {
            // This lands on the position quadwords already unpacked, and the VIF mask decides
            // which fields the flags replace. It therefore has to follow the position stream.
            call(ctx, func_002AEB00, self, chain, flags_at, 8 * r, record | 0x100, FLAGS_MASKED + (r << 16) + layout.region);
        } else {
            u32 region = layout.flags == flags_region ? layout.region : PaletteStripMesh::flag_region.get(ctx, mesh);
            // CL and WL of 1 pack the flags one quadword per vertex, outside the records.
            call(ctx, func_002AEB00, self, chain, flags_at, 8 * r, k_vif_stcycl | 0x0101, FLAGS_REGION + (r << 16) + region);
        }
        call(ctx, func_0029FD00, self, mesh, chain);
        // The step uses the full batch size even after a shortened batch, which takes i past the
        // end and stops the loop.
        i += MeshItem::batch_size.get(ctx, mesh) - overlap;
        n = VertexStream::vertex_count.get(ctx, mesh);
    } while (i < n - overlap);
}
}  // namespace mesh_builders

// The entry points from here down differ just in the layout they pick; the drawing logic is shared
// in run.
GUEST_FUNCTION_EU(0x002B1BF0, 0x1E0, func_002B1BF0) { mesh_builders::run(ctx, mesh_builders::build_sprite, self); }
GUEST_FUNCTION_EU(0x002B2BF0, 0x1E0, func_002B2BF0) { mesh_builders::run(ctx, mesh_builders::build_quad, self); }
GUEST_FUNCTION_EU(0x002B3280, 0x170, func_002B3280) { mesh_builders::run(ctx, mesh_builders::build_3280, self); }
GUEST_FUNCTION_EU(0x002B35B0, 0x170, func_002B35B0) { mesh_builders::run(ctx, mesh_builders::build_35B0, self); }
GUEST_FUNCTION_EU(0x002B39D0, 0x170, func_002B39D0) { mesh_builders::run(ctx, mesh_builders::build_39D0, self); }
GUEST_FUNCTION_EU(0x002B3D00, 0x1B0, func_002B3D00) { mesh_builders::run(ctx, mesh_builders::build_3D00, self); }
GUEST_FUNCTION_EU(0x002B4180, 0x1B0, func_002B4180) { mesh_builders::run(ctx, mesh_builders::build_4180, self); }
GUEST_FUNCTION_EU(0x002B4510, 0x1B0, func_002B4510) { mesh_builders::run(ctx, mesh_builders::build_4510, self); }
GUEST_FUNCTION_EU(0x002B48A0, 0x1F0, func_002B48A0) { mesh_builders::run(ctx, mesh_builders::build_48A0, self); }
GUEST_FUNCTION_EU(0x002B4D80, 0x1F0, func_002B4D80) { mesh_builders::run(ctx, mesh_builders::build_4D80, self); }
GUEST_FUNCTION_EU(0x002B5170, 0x1F0, func_002B5170) { mesh_builders::run(ctx, mesh_builders::build_5170, self); }
GUEST_FUNCTION_EU(0x002B5560, 0x1F0, func_002B5560) { mesh_builders::run(ctx, mesh_builders::build_5560, self); }
GUEST_FUNCTION_EU(0x002B5A40, 0x1F0, func_002B5A40) { mesh_builders::run(ctx, mesh_builders::build_5A40, self); }
GUEST_FUNCTION_EU(0x002B5E30, 0x1F0, func_002B5E30) { mesh_builders::run(ctx, mesh_builders::build_5E30, self); }
GUEST_FUNCTION_EU(0x002B64D0, 0x170, func_002B64D0) { mesh_builders::run(ctx, mesh_builders::build_64D0, self); }
GUEST_FUNCTION_EU(0x002B6BA0, 0x1B0, func_002B6BA0) { mesh_builders::run(ctx, mesh_builders::build_6BA0, self); }
GUEST_FUNCTION_EU(0x002B6F30, 0x1B0, func_002B6F30) { mesh_builders::run(ctx, mesh_builders::build_6F30, self); }

}  // namespace guest
