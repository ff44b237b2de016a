// The model mesh classes: seventeen that the model factory creates by header code and three
// intermediate bases, each fixing its streams, GIF tag and program sets; the alternate tag word
// of the five StripMesh classes, and the PRMODE class with its PRMODECONT packets.
#include "guest/render_state/render_state.h"

namespace guest {

// File-local: the class table and the shapes of the classes' operations.
namespace mesh_family {
// NREG, the top four bits of a tag, matches the number of hex digits in its register word, read
// from the lowest digit: 0x412 gives 2, 1, 4. PRIM occupies bits 47 to 57: 4 for T1, 0xC for T2,
// 0x1C for T3 and T4. NLOOP is 0 here and is filled in per batch by the mesh builders.
constexpr u64 T1_TAG = 0x1002400000008000ull, T1_REGS = 0x4;     // strip, XYZF2
constexpr u64 T2_TAG = 0x2006400000008000ull, T2_REGS = 0x41;    // Gouraud strip: RGBAQ, XYZF2
constexpr u64 T3_TAG = 0x300E400000008000ull, T3_REGS = 0x412;   // textured: ST, RGBAQ, XYZF2
constexpr u64 T4_TAG = 0x400E400000008000ull, T4_REGS = 0x412E;  // A+D, ST, RGBAQ, XYZF2

// Decides which base constructor construct calls and whether it also runs the PRIM operation.
// Entries marked base_derived do not go through construct, so their streams stay empty.
enum BaseKind : u8 { base_strip, base_palette, base_derived };

// One row holds what distinguishes a class; the functions below take a row number and supply the
// shared behaviour. A derived row with tag and regs of 0 inherits the values its base constructor
// stored.
struct Class {
    u32 table, link_table;
    BaseKind base;
    u8 streams[4];  // elements per vertex of streams 0-3, allocated per unit of the count; 0: none
    u64 tag, regs;
    // An empty secondary set makes select pass nullptr, so a request for a secondary mode returns
    // without changing the programs already chosen.
    MeshProgramSet primary, secondary;  // secondary.klass 0: none
    s32 flag_region;                    // stored at +212 after the primary set; -1: none
    u32 alternate;                      // StripMesh classes: K of the alternate tag word
};

// Program words by guest address (first program, class program, batch, image, image size).
const Class k_classes[] = {
    // StripMesh classes, with a secondary set.
    {0x004DB210, 0x004DB238, base_strip, {1, 0, 0, 0}, T1_TAG, T1_REGS, {0x004B2350, 0x004B2468, 218, 0x0050012C, 0x004B21A0},
     {0x004B2350, 0x004B24A8, 198, 0x0050014C, 0x004B21D8}, -1, 0x30028000},
    {0x004DB290, 0x004DB2B8, base_strip, {1, 0, 0, 1}, T2_TAG, T2_REGS, {0x004B2358, 0x004B2470, 110, 0x00500130, 0x004B21A8},
     {0x004B2358, 0x004B24B0, 98, 0x00500150, 0x004B21E0}, -1, 0x30028000},
    {0x004DB350, 0x004DB378, base_strip, {1, 0, 1, 1}, T3_TAG, T3_REGS, {0x004B2360, 0x004B2438, 70, 0x00500114, 0x004B2168},
     {0x004B2360, 0x004B24C0, 62, 0x00500158, 0x004B21F0}, -1, 0x40028000},
    {0x004DB410, 0x004DB438, base_strip, {1, 1, 1, 0}, T3_TAG, T3_REGS, {0x004B2378, 0x004B2440, 70, 0x00500118, 0x004B2170},
     {0x004B2378, 0x004B24D8, 62, 0x00500164, 0x004B2208}, -1, 0x40028000},
    {0x004DB550, 0x004DB578, base_strip, {1, 0, 0, 0}, T3_TAG, T3_REGS, {0x004B2350, 0x004B2458, 110, 0x00500124, 0x004B2188},
     {0x004B2350, 0x004B24D0, 94, 0x00500160, 0x004B2200}, -1, 0x40028000},
    // PaletteStripMesh classes.
    {0x004DB250, 0x004DB278, base_palette, {1, 0, 0, 0}, T1_TAG, T1_REGS, {0x004B2350, 0x004B24E8, 218, 0x0050016C, 0x004B2218}, {}, -1, 0},
    {0x004DB1D0, 0x004DB1F8, base_palette, {2, 0, 0, 0}, T1_TAG, T1_REGS, {0x004B2398, 0x004B2560, 106, 0x005001A8, 0x004B2290}, {}, -1, 0},
    {0x004DB2D0, 0x004DB2F8, base_palette, {1, 0, 0, 1}, T2_TAG, T2_REGS, {0x004B2358, 0x004B24F0, 110, 0x00500170, 0x004B2220}, {}, -1, 0},
    {0x004DB310, 0x004DB338, base_palette, {2, 0, 0, 1}, T2_TAG, T2_REGS, {0x004B23A0, 0x004B2568, 70, 0x005001AC, 0x004B2298}, {}, -1, 0},
    {0x004DB390, 0x004DB3B8, base_palette, {1, 0, 1, 1}, T3_TAG, T3_REGS, {0x004B2360, 0x004B24F8, 70, 0x00500174, 0x004B2228}, {}, -1, 0},
    {0x004DB3D0, 0x004DB3F8, base_palette, {2, 0, 1, 1}, T3_TAG, T3_REGS, {0x004B23A8, 0x004B2570, 54, 0x005001B0, 0x004B22A0}, {}, -1, 0},
    {0x004DB450, 0x004DB478, base_palette, {1, 1, 1, 0}, T3_TAG, T3_REGS, {0x004B2378, 0x004B2508, 70, 0x0050017C, 0x004B2238}, {}, -1, 0},
    {0x004DB490, 0x004DB4B8, base_palette, {2, 2, 1, 0}, T3_TAG, T3_REGS, {0x004B23C0, 0x004B2580, 46, 0x005001B8, 0x004B22B0}, {}, 241, 0},
    {0x004DB610, 0x004DB638, base_palette, {1, 1, 0, 0}, T3_TAG, T3_REGS, {0x004B2390, 0x004B2530, 86, 0x00500190, 0x004B2260}, {}, -1, 0},
    {0x004DB650, 0x004DB678, base_palette, {2, 2, 0, 0}, T3_TAG, T3_REGS, {0x004B23D8, 0x004B25A8, 54, 0x005001CC, 0x004B22D8}, {}, 225, 0},
    // Derived classes: their constructors only replace the tables (the PRMODE class also its tag).
    {0x004DB710, 0x004DB738, base_derived, {}, T4_TAG, T4_REGS, {0x004B23C0, 0x004B2588, 42, 0x005001BC, 0x004B22B8}, {}, 221, 0},
    {0x004DB590, 0x004DB5B8, base_derived, {}, 0, 0, {0x004B2390, 0x004B2538, 86, 0x00500194, 0x004B2268}, {}, -1, 0},
    {0x004DB690, 0x004DB6B8, base_derived, {}, 0, 0, {0x004B2390, 0x004B2550, 86, 0x005001A0, 0x004B2280}, {}, -1, 0},
    {0x004DB5D0, 0x004DB5F8, base_derived, {}, 0, 0, {0x004B23D8, 0x004B25B0, 54, 0x005001D0, 0x004B22E0}, {}, 225, 0},
    {0x004DB6D0, 0x004DB6F8, base_derived, {}, 0, 0, {0x004B23D8, 0x004B25C8, 54, 0x005001DC, 0x004B22F8}, {}, 225, 0},
};
// The values index k_classes, so a new class must be added at the same position in both lists.
enum Family : u8 {
    mesh_38F0, mesh_4080, mesh_4C60, mesh_5920, mesh_6810,
    mesh_3C40, mesh_34F0, mesh_4430, mesh_47C0, mesh_5070, mesh_5460, mesh_5D30, mesh_6130, mesh_6E50, mesh_71F0,
    mesh_7730, mesh_69F0, mesh_73D0, mesh_6B50, mesh_7530,
};

// Allocators in stream order, matching Class::streams. Flags are not among them, so construct does
// not allocate that stream.
const GuestFunction k_allocate[4] = {func_002A2F00, func_002A2E40, func_002A2D80, func_002A2CC0};

// Must run after the base constructor, which stores its own two tables in the same fields. Virtual
// calls made afterwards reach the class's own operations.
KV_INLINE void tables(GuestContext* ctx, u32 mesh, const Class& c) {
    VertexStream::vtable.set(ctx, mesh, c.table);
    MeshItem::link_table.set(ctx, mesh, c.link_table);
}

// Constructor of a StripMesh or PaletteStripMesh class: the base, the tables, the owned streams,
// the GIF tag; then (StripMesh classes) the PRIM operation, the primary set and the count.
void construct(GuestContext* ctx, Family which, u32 self) {
    const Class& c = k_classes[which];
    // Both arguments are read before the first call, because the calls pass their own arguments in
    // the same registers.
    u32 mesh = arg<0>(ctx), count = arg<1>(ctx);
    call(ctx, c.base == base_strip ? func_002B6480 : func_002B63C0, self, mesh);
    tables(ctx, mesh, c);
    // Storage is sized from the low 16 bits of the count, while the count operation at the end
    // receives the value unmasked.
    u32 n = count & 0xFFFF;
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        // Total elements, then elements per vertex, then 1 to mark the storage as owned. With
        // streams {2, 0, 0, 1} and a count of 100, this allocates 200 positions and 100 colours
        // and skips the other two streams.
        if (c.streams[k] != 0) call(ctx, k_allocate[k], self, mesh, 0u, c.streams[k] * n, (u32)c.streams[k], 1u);
    }
    VertexStream::gif_regs.set(ctx, mesh, c.regs);
    VertexStream::gif_tag_bits.set(ctx, mesh, c.tag);
    // Passes the PRIM field of the tag just stored, for example 0x1C for T3. The tag has to be in
    // place first, because the class's PRIM operations build the alternate tag word from the
    // mesh's copy.
    if (c.base == base_strip) vcall(ctx, mesh, VertexStream::vtable.offset, k_mesh_slot_prim, self, (u32)(c.tag >> 47) & 0x7FF);
    // Mode 0x8000 picks the primary set, and through select also stores the flag region of a class
    // that has one.
    vcall(ctx, mesh, VertexStream::vtable.offset, k_mesh_slot_select, self, 0x8000u);
    vcall(ctx, mesh, VertexStream::vtable.offset, k_mesh_slot_count, self, count);
    ret(ctx, mesh);
}

// A derived class's constructor: the base with the same count, then its own tables.
void derive(GuestContext* ctx, Family which, GuestFunction base, u32 self) {
    // The mesh address is kept in a local because the base constructor's calls reuse the argument
    // registers.
    u32 mesh = arg<0>(ctx);
    call(ctx, base, self, mesh, arg<1>(ctx));
    // While the base constructor ran, the mesh carried the base's table, so the selection made
    // there was the base's. Replacing the tables now does not repeat it.
    tables(ctx, mesh, k_classes[which]);
    ret(ctx, mesh);
}

// Modes 0, 0x8000 and 0x8001 take the primary set; 1, 0x8002 and 0x8003 take the secondary one;
// 0xFFFF installs the common program; other modes change nothing.
void select(GuestContext* ctx, Family which, u32 self) {
    const Class& c = k_classes[which];
    u32 mesh = arg<0>(ctx);  // taken before the selection's calls
    bool primary = rs_mesh_select(ctx, &c.primary, c.secondary.klass != 0 ? &c.secondary : nullptr, self);
    // The region belongs to the primary program's memory layout, so it is left as it was when the
    // secondary set, the common program or no set was chosen.
    if (primary && c.flag_region >= 0) PaletteStripMesh::flag_region.set(ctx, mesh, (u32)c.flag_region);
}

// The class's own tables are put back before the base destructor runs. That base call gets flags
// of 0, so the memory is released, if the caller's flags ask for it, by the outermost destructor
// alone. A null mesh returns 0 untouched.
void destroy(GuestContext* ctx, Family which, GuestFunction base, u32 self) {
    const Class& c = k_classes[which];
    rs_mesh_destroy(ctx, c.table, c.link_table, base, self);
}

// The alternate tag word: the tag's high word with the strip turned into a fan, NREG 3 or 4.
void prim(GuestContext* ctx, Family which, GuestFunction operation, u32 self) {
    // The wrapped operation runs first because it may change the tag that is read next; taking the
    // high word earlier could leave the two tags out of step.
    u32 mesh = arg<0>(ctx);
    call(ctx, operation, self, mesh, arg<1>(ctx));
    u32 high = VertexStream::gif_tag_high.get(ctx, mesh);
    // The mask drops the old NREG, and K supplies the new one along with PRIM bit 0, which turns
    // strip (4) into fan (5). T1's high word 0x10024000 becomes 0x3002C000, and T3's 0x300E4000
    // becomes 0x400EC000, keeping its Gouraud and texture bits.
    StripMesh::alternate_tag.set(ctx, mesh, (high & 0x0FFFFFFF) | k_classes[which].alternate);
}

}  // namespace mesh_family

GUEST_DECLARE_EU(func_002B6130);
GUEST_DECLARE_EU(func_002B6E50);
GUEST_DECLARE_EU(func_002B71F0);
GUEST_DECLARE_EU(func_002B60C0);
GUEST_DECLARE_EU(func_002B6DE0);
GUEST_DECLARE_EU(func_002B7180);
GUEST_DECLARE_EU(func_002B3880);
GUEST_DECLARE_EU(func_002B4010);
GUEST_DECLARE_EU(func_002B4BF0);
GUEST_DECLARE_EU(func_002B58B0);
GUEST_DECLARE_EU(func_002B67A0);
GUEST_DECLARE_EU(func_002B3BD0);
GUEST_DECLARE_EU(func_002B3480);
GUEST_DECLARE_EU(func_002B43C0);
GUEST_DECLARE_EU(func_002B4750);
GUEST_DECLARE_EU(func_002B5000);
GUEST_DECLARE_EU(func_002B53F0);
GUEST_DECLARE_EU(func_002B5CC0);
GUEST_DECLARE_EU(func_002B76C0);
GUEST_DECLARE_EU(func_002B6980);
GUEST_DECLARE_EU(func_002B7360);
GUEST_DECLARE_EU(func_002B6AE0);
GUEST_DECLARE_EU(func_002B74C0);

// func_002B38F0: code 0x00000001, positions; StripMesh.
GUEST_FUNCTION_EU(0x002B38F0, 0xD0, func_002B38F0) { mesh_family::construct(ctx, mesh_family::mesh_38F0, self); }
// Hands over to StripMesh's destructor, as the other four StripMesh classes do; the
// PaletteStripMesh classes name func_002B6330 instead.
GUEST_FUNCTION_EU(0x002B3880, 0x70, func_002B3880) { mesh_family::destroy(ctx, mesh_family::mesh_38F0, func_002B6410, self); }
// Entry for a caller that holds the mesh by its list link: the thunk is given the link's offset so
// that the destructor can work on the whole mesh.
GUEST_FUNCTION_EU(0x002B39C0, 0x10, func_002B39C0) { rs_thunk(ctx, MeshItem::link, func_002B3880); }
// The secondary set uses the same first program but a smaller batch, 198 vertices against 218, so
// switching modes also changes how the mesh is cut.
GUEST_FUNCTION_EU(0x002B3720, 0xE0, func_002B3720) { mesh_family::select(ctx, mesh_family::mesh_38F0, self); }
// Two base operations can alter the PRIM state, func_002A2A20 and func_002A2A80. Both are wrapped
// so that the alternate tag word is rebuilt after either one.
GUEST_FUNCTION_EU(0x002B3800, 0x40, func_002B3800) { mesh_family::prim(ctx, mesh_family::mesh_38F0, func_002A2A20, self); }
GUEST_FUNCTION_EU(0x002B3840, 0x40, func_002B3840) { mesh_family::prim(ctx, mesh_family::mesh_38F0, func_002A2A80, self); }

// func_002B4080: code 0x00001001, positions and colours; StripMesh.
GUEST_FUNCTION_EU(0x002B4080, 0xF0, func_002B4080) { mesh_family::construct(ctx, mesh_family::mesh_4080, self); }
GUEST_FUNCTION_EU(0x002B4010, 0x70, func_002B4010) { mesh_family::destroy(ctx, mesh_family::mesh_4080, func_002B6410, self); }
GUEST_FUNCTION_EU(0x002B4170, 0x10, func_002B4170) { rs_thunk(ctx, MeshItem::link, func_002B4010); }
// The colour stream makes each vertex two quadwords, so the batches are about half those of the
// positions-only class: 110 primary and 98 secondary.
GUEST_FUNCTION_EU(0x002B3EB0, 0xE0, func_002B3EB0) { mesh_family::select(ctx, mesh_family::mesh_4080, self); }
GUEST_FUNCTION_EU(0x002B3F90, 0x40, func_002B3F90) { mesh_family::prim(ctx, mesh_family::mesh_4080, func_002A2A20, self); }
GUEST_FUNCTION_EU(0x002B3FD0, 0x40, func_002B3FD0) { mesh_family::prim(ctx, mesh_family::mesh_4080, func_002A2A80, self); }

// func_002B4C60: code 0x00001011, positions, texture coordinates, colours; StripMesh.
GUEST_FUNCTION_EU(0x002B4C60, 0x110, func_002B4C60) { mesh_family::construct(ctx, mesh_family::mesh_4C60, self); }
GUEST_FUNCTION_EU(0x002B4BF0, 0x70, func_002B4BF0) { mesh_family::destroy(ctx, mesh_family::mesh_4C60, func_002B6410, self); }
GUEST_FUNCTION_EU(0x002B4D70, 0x10, func_002B4D70) { rs_thunk(ctx, MeshItem::link, func_002B4BF0); }
// Three quadwords per vertex bring the batch down to 70, or 62 with the secondary set.
GUEST_FUNCTION_EU(0x002B4A90, 0xE0, func_002B4A90) { mesh_family::select(ctx, mesh_family::mesh_4C60, self); }
// The alternate word for this class carries NREG 4 where its normal tag has 3; the untextured
// StripMesh classes go from 1 or 2 to 3.
GUEST_FUNCTION_EU(0x002B4B70, 0x40, func_002B4B70) { mesh_family::prim(ctx, mesh_family::mesh_4C60, func_002A2A20, self); }
GUEST_FUNCTION_EU(0x002B4BB0, 0x40, func_002B4BB0) { mesh_family::prim(ctx, mesh_family::mesh_4C60, func_002A2A80, self); }

// func_002B5920: code 0x00000111, positions, stream 1, texture coordinates; StripMesh.
GUEST_FUNCTION_EU(0x002B5920, 0x110, func_002B5920) { mesh_family::construct(ctx, mesh_family::mesh_5920, self); }
// Restores this class's tables, then continues in StripMesh's destructor.
GUEST_FUNCTION_EU(0x002B58B0, 0x70, func_002B58B0) { mesh_family::destroy(ctx, mesh_family::mesh_5920, func_002B6410, self); }
GUEST_FUNCTION_EU(0x002B5A30, 0x10, func_002B5A30) { rs_thunk(ctx, MeshItem::link, func_002B58B0); }
// This class owns no colour stream, yet its tag still lists RGBAQ, so the VU1 program has to
// supply the colour. The batch sizes are 70 and 62.
GUEST_FUNCTION_EU(0x002B5750, 0xE0, func_002B5750) { mesh_family::select(ctx, mesh_family::mesh_5920, self); }
GUEST_FUNCTION_EU(0x002B5830, 0x40, func_002B5830) { mesh_family::prim(ctx, mesh_family::mesh_5920, func_002A2A20, self); }
GUEST_FUNCTION_EU(0x002B5870, 0x40, func_002B5870) { mesh_family::prim(ctx, mesh_family::mesh_5920, func_002A2A80, self); }

// func_002B6810: code 0x10000001, positions, textured tag; StripMesh.
GUEST_FUNCTION_EU(0x002B6810, 0xD0, func_002B6810) { mesh_family::construct(ctx, mesh_family::mesh_6810, self); }
GUEST_FUNCTION_EU(0x002B67A0, 0x70, func_002B67A0) { mesh_family::destroy(ctx, mesh_family::mesh_6810, func_002B6410, self); }
GUEST_FUNCTION_EU(0x002B68E0, 0x10, func_002B68E0) { rs_thunk(ctx, MeshItem::link, func_002B67A0); }
// Positions are the one stream allocated here, although the tag asks for ST, RGBAQ and XYZF2; the
// program must produce the first two itself. Batches are 110 and 94.
GUEST_FUNCTION_EU(0x002B6640, 0xE0, func_002B6640) { mesh_family::select(ctx, mesh_family::mesh_6810, self); }
GUEST_FUNCTION_EU(0x002B6720, 0x40, func_002B6720) { mesh_family::prim(ctx, mesh_family::mesh_6810, func_002A2A20, self); }
GUEST_FUNCTION_EU(0x002B6760, 0x40, func_002B6760) { mesh_family::prim(ctx, mesh_family::mesh_6810, func_002A2A80, self); }

// PaletteStripMesh classes: codes 0x00010001, 0x00110001, 0x00011001, 0x00111001, 0x00011011,
// 0x00111011, 0x00010111 and the bases func_002B6130, func_002B6E50, func_002B71F0.
GUEST_FUNCTION_EU(0x002B3C40, 0xB0, func_002B3C40) { mesh_family::construct(ctx, mesh_family::mesh_3C40, self); }
// PaletteStripMesh's destructor is the base here; it steps back through the palette tables and
// then the StripMesh tables.
GUEST_FUNCTION_EU(0x002B3BD0, 0x70, func_002B3BD0) { mesh_family::destroy(ctx, mesh_family::mesh_3C40, func_002B6330, self); }
GUEST_FUNCTION_EU(0x002B3CF0, 0x10, func_002B3CF0) { rs_thunk(ctx, MeshItem::link, func_002B3BD0); }
// Without a secondary set, modes 1, 0x8002 and 0x8003 leave the current programs and batch size
// alone. The same holds for the other palette classes.
GUEST_FUNCTION_EU(0x002B3B40, 0x90, func_002B3B40) { mesh_family::select(ctx, mesh_family::mesh_3C40, self); }

// Two position elements per vertex instead of one, so storage doubles for the same count and the
// batch drops from 218 to 106.
GUEST_FUNCTION_EU(0x002B34F0, 0xB0, func_002B34F0) { mesh_family::construct(ctx, mesh_family::mesh_34F0, self); }
GUEST_FUNCTION_EU(0x002B3480, 0x70, func_002B3480) { mesh_family::destroy(ctx, mesh_family::mesh_34F0, func_002B6330, self); }
GUEST_FUNCTION_EU(0x002B35A0, 0x10, func_002B35A0) { rs_thunk(ctx, MeshItem::link, func_002B3480); }
GUEST_FUNCTION_EU(0x002B33F0, 0x90, func_002B33F0) { mesh_family::select(ctx, mesh_family::mesh_34F0, self); }

// One position and one colour per vertex with the Gouraud tag; the batch is 110. No PRIM operation
// runs during construction, as the palette classes have no alternate tag word.
GUEST_FUNCTION_EU(0x002B4430, 0xD0, func_002B4430) { mesh_family::construct(ctx, mesh_family::mesh_4430, self); }
GUEST_FUNCTION_EU(0x002B43C0, 0x70, func_002B43C0) { mesh_family::destroy(ctx, mesh_family::mesh_4430, func_002B6330, self); }
GUEST_FUNCTION_EU(0x002B4500, 0x10, func_002B4500) { rs_thunk(ctx, MeshItem::link, func_002B43C0); }
GUEST_FUNCTION_EU(0x002B4330, 0x90, func_002B4330) { mesh_family::select(ctx, mesh_family::mesh_4430, self); }

// Two positions share one colour element per vertex: a count of 50 allocates 100 positions and 50
// colours. Three quadwords per vertex give a batch of 70.
GUEST_FUNCTION_EU(0x002B47C0, 0xD0, func_002B47C0) { mesh_family::construct(ctx, mesh_family::mesh_47C0, self); }
GUEST_FUNCTION_EU(0x002B4750, 0x70, func_002B4750) { mesh_family::destroy(ctx, mesh_family::mesh_47C0, func_002B6330, self); }
GUEST_FUNCTION_EU(0x002B4890, 0x10, func_002B4890) { rs_thunk(ctx, MeshItem::link, func_002B4750); }
GUEST_FUNCTION_EU(0x002B46C0, 0x90, func_002B46C0) { mesh_family::select(ctx, mesh_family::mesh_47C0, self); }

// Position, texture coordinate and colour streams with the textured tag; stream 1 is skipped
// because its element count is 0.
GUEST_FUNCTION_EU(0x002B5070, 0xF0, func_002B5070) { mesh_family::construct(ctx, mesh_family::mesh_5070, self); }
GUEST_FUNCTION_EU(0x002B5000, 0x70, func_002B5000) { mesh_family::destroy(ctx, mesh_family::mesh_5070, func_002B6330, self); }
GUEST_FUNCTION_EU(0x002B5160, 0x10, func_002B5160) { rs_thunk(ctx, MeshItem::link, func_002B5000); }
GUEST_FUNCTION_EU(0x002B4F70, 0x90, func_002B4F70) { mesh_family::select(ctx, mesh_family::mesh_5070, self); }

// As the class before it but with two positions per vertex, which makes four quadwords and lowers
// the batch from 70 to 54.
GUEST_FUNCTION_EU(0x002B5460, 0xF0, func_002B5460) { mesh_family::construct(ctx, mesh_family::mesh_5460, self); }
GUEST_FUNCTION_EU(0x002B53F0, 0x70, func_002B53F0) { mesh_family::destroy(ctx, mesh_family::mesh_5460, func_002B6330, self); }
GUEST_FUNCTION_EU(0x002B5550, 0x10, func_002B5550) { rs_thunk(ctx, MeshItem::link, func_002B53F0); }
GUEST_FUNCTION_EU(0x002B5360, 0x90, func_002B5360) { mesh_family::select(ctx, mesh_family::mesh_5460, self); }

// Stream 1 takes the place of the colour stream here, so the tag's RGBAQ has to come from the VU1
// program.
GUEST_FUNCTION_EU(0x002B5D30, 0xF0, func_002B5D30) { mesh_family::construct(ctx, mesh_family::mesh_5D30, self); }
GUEST_FUNCTION_EU(0x002B5CC0, 0x70, func_002B5CC0) { mesh_family::destroy(ctx, mesh_family::mesh_5D30, func_002B6330, self); }
GUEST_FUNCTION_EU(0x002B5E20, 0x10, func_002B5E20) { rs_thunk(ctx, MeshItem::link, func_002B5CC0); }
GUEST_FUNCTION_EU(0x002B5C30, 0x90, func_002B5C30) { mesh_family::select(ctx, mesh_family::mesh_5D30, self); }

// Serves both as a class of its own and as the base constructor of func_002B7730. Streams 0 and 1
// have two elements per vertex and stream 2 has one.
GUEST_FUNCTION_EU(0x002B6130, 0xF0, func_002B6130) { mesh_family::construct(ctx, mesh_family::mesh_6130, self); }
GUEST_FUNCTION_EU(0x002B60C0, 0x70, func_002B60C0) { mesh_family::destroy(ctx, mesh_family::mesh_6130, func_002B6330, self); }
GUEST_FUNCTION_EU(0x002B6220, 0x10, func_002B6220) { rs_thunk(ctx, MeshItem::link, func_002B60C0); }
// Also stores flag region 241. The batch of 46 is sent as 48 vertices of 2 + 2 + 1 quadwords, 240
// in total after the tag at address 0, so 241 is the first free address. Changing the batch size
// means recomputing the region.
GUEST_FUNCTION_EU(0x002B6020, 0xA0, func_002B6020) { mesh_family::select(ctx, mesh_family::mesh_6130, self); }

// Base constructor of func_002B69F0 and func_002B73D0, which keep the streams and tag set up here.
// There is no texture coordinate stream even though the tag is the textured one.
GUEST_FUNCTION_EU(0x002B6E50, 0xD0, func_002B6E50) { mesh_family::construct(ctx, mesh_family::mesh_6E50, self); }
GUEST_FUNCTION_EU(0x002B6DE0, 0x70, func_002B6DE0) { mesh_family::destroy(ctx, mesh_family::mesh_6E50, func_002B6330, self); }
GUEST_FUNCTION_EU(0x002B6F20, 0x10, func_002B6F20) { rs_thunk(ctx, MeshItem::link, func_002B6DE0); }
GUEST_FUNCTION_EU(0x002B6D50, 0x90, func_002B6D50) { mesh_family::select(ctx, mesh_family::mesh_6E50, self); }

// Base constructor of func_002B6B50 and func_002B7530, with two elements per vertex in both
// streams 0 and 1.
GUEST_FUNCTION_EU(0x002B71F0, 0xD0, func_002B71F0) { mesh_family::construct(ctx, mesh_family::mesh_71F0, self); }
GUEST_FUNCTION_EU(0x002B7180, 0x70, func_002B7180) { mesh_family::destroy(ctx, mesh_family::mesh_71F0, func_002B6330, self); }
GUEST_FUNCTION_EU(0x002B72C0, 0x10, func_002B72C0) { rs_thunk(ctx, MeshItem::link, func_002B7180); }
// The region is 225: a batch of 54 is sent as 56 vertices of four quadwords, 224 after the tag at
// address 0.
GUEST_FUNCTION_EU(0x002B70E0, 0xA0, func_002B70E0) { mesh_family::select(ctx, mesh_family::mesh_71F0, self); }

// func_002B7730: code 0x00110111 over func_002B6130, the PRMODE class (tag T4, its own set).
GUEST_FUNCTION_EU(0x002B7730, 0x70, func_002B7730) {
    const mesh_family::Class& c = mesh_family::k_classes[mesh_family::mesh_7730];
    u32 mesh = arg<0>(ctx);
    // The base constructor allocates the streams, stores tag T3, selects the base's programs and
    // sets the count; the lines below replace the tables, the tag and the programs, and leave the
    // streams and count alone.
    call(ctx, func_002B6130, self, mesh, arg<1>(ctx));
    mesh_family::tables(ctx, mesh, c);
    // T4 puts an A+D register ahead of ST, RGBAQ and XYZF2, so each vertex can carry a GS register
    // write along with its normal output.
    VertexStream::gif_regs.set(ctx, mesh, c.regs);
    VertexStream::gif_tag_bits.set(ctx, mesh, c.tag);
    // A second selection is needed because the first went through the base's table. It must follow
    // the table change to reach this class's set, whose batch is 42 where the base has 46.
    vcall(ctx, mesh, VertexStream::vtable.offset, k_mesh_slot_select, self, 0x8000u);
    ret(ctx, mesh);
}
// Continues in func_002B60C0, the destructor of its direct base, which goes on to
// PaletteStripMesh's.
GUEST_FUNCTION_EU(0x002B76C0, 0x70, func_002B76C0) { mesh_family::destroy(ctx, mesh_family::mesh_7730, func_002B60C0, self); }
GUEST_FUNCTION_EU(0x002B77A0, 0x10, func_002B77A0) { rs_thunk(ctx, MeshItem::link, func_002B76C0); }
// Its flag region is 221 whatever the mode.
GUEST_FUNCTION_EU(0x002B7620, 0xA0, func_002B7620) {
    // Stored before the selection, while the argument register still holds the mesh. A batch of 42
    // is sent as 44 vertices of five quadwords, 220 after the tag at address 0, which makes 221
    // the first free address.
    PaletteStripMesh::flag_region.set(ctx, arg<0>(ctx), 221);
    rs_mesh_select(ctx, &mesh_family::k_classes[mesh_family::mesh_7730].primary, nullptr, self);
}

// The PRMODE class's draw: PRMODECONT 0, its PRIM attributes as a PRMODE pair at VU1 89, the
// batches, PRMODECONT 1.
GUEST_FUNCTION_EU(0x002B7580, 0xA0, func_002B7580) {
    u32 mesh = arg<0>(ctx), chain = arg<1>(ctx);
    // The pair needs a guest address to be sent from, so it is built in a temporary 16-byte stack
    // frame.
    Frame f(ctx, 0x10);
    u32 pair = f.at(0);
    // The value has PRIM's layout. PRMODE ignores the primitive type in the low three bits and
    // takes the attribute bits above them, such as Gouraud and texture.
    u32 prim = (u32)(VertexStream::gif_tag_bits.get(ctx, mesh) >> 47) & 0x7FF;
    st128(ctx, pair, u128{prim, 27});  // A+D: PRMODE (0x1B)
    // With PRMODECONT at 0 the GS takes drawing attributes from PRMODE instead of PRIM, so this
    // has to come before the batches.
    call(ctx, func_002B1FD0, self, rs_prmode_cont_off, chain);
    // Sent by copy, since the stack frame is gone once this function returns, before the chain
    // need have been read. FLG is clear in this UNPACK, so 89 is an absolute VU1 address and not
    // relative to the input buffer.
    call(ctx, func_002AEB60, self, chain, pair, 16u, k_vif_stcycl | 0x0101, 0x6C010059u);
    // This builder reads the flag address from the mesh, so the region stored by func_002B7620
    // must match its five-quadword records.
    call(ctx, func_002B5E30, self, mesh, chain);
    // Hands attribute control back to PRIM; without it, whatever is drawn next would still follow
    // PRMODE.
    call(ctx, func_002B1FD0, self, rs_prmode_cont_on, chain);
}

// Derived classes over func_002B6E50 (codes 0x01010101, 0x20010101) and func_002B71F0 (codes
// 0x01110101, 0x20110101): the base's primary set until their own selection runs.
GUEST_FUNCTION_EU(0x002B69F0, 0x40, func_002B69F0) { mesh_family::derive(ctx, mesh_family::mesh_69F0, func_002B6E50, self); }
// Restores its own tables and continues in func_002B6DE0, the destructor matching its base
// constructor.
GUEST_FUNCTION_EU(0x002B6980, 0x70, func_002B6980) { mesh_family::destroy(ctx, mesh_family::mesh_69F0, func_002B6DE0, self); }
GUEST_FUNCTION_EU(0x002B6A30, 0x10, func_002B6A30) { rs_thunk(ctx, MeshItem::link, func_002B6980); }
// Same first program and batch of 86 as the base, but a different class program and image. The
// constructor does not call this, so a caller has to select a mode before these programs take
// effect.
GUEST_FUNCTION_EU(0x002B68F0, 0x90, func_002B68F0) { mesh_family::select(ctx, mesh_family::mesh_69F0, self); }

// Differs from func_002B69F0 in its tables and program set; streams, tag and batch size are the
// same.
GUEST_FUNCTION_EU(0x002B73D0, 0x40, func_002B73D0) { mesh_family::derive(ctx, mesh_family::mesh_73D0, func_002B6E50, self); }
GUEST_FUNCTION_EU(0x002B7360, 0x70, func_002B7360) { mesh_family::destroy(ctx, mesh_family::mesh_73D0, func_002B6DE0, self); }
GUEST_FUNCTION_EU(0x002B7410, 0x10, func_002B7410) { rs_thunk(ctx, MeshItem::link, func_002B7360); }
GUEST_FUNCTION_EU(0x002B72D0, 0x90, func_002B72D0) { mesh_family::select(ctx, mesh_family::mesh_73D0, self); }

GUEST_FUNCTION_EU(0x002B6B50, 0x40, func_002B6B50) { mesh_family::derive(ctx, mesh_family::mesh_6B50, func_002B71F0, self); }
GUEST_FUNCTION_EU(0x002B6AE0, 0x70, func_002B6AE0) { mesh_family::destroy(ctx, mesh_family::mesh_6B50, func_002B7180, self); }
GUEST_FUNCTION_EU(0x002B6B90, 0x10, func_002B6B90) { rs_thunk(ctx, MeshItem::link, func_002B6AE0); }
// The batch of 54 and flag region 225 equal the base's, so the region stored during construction
// stays valid after this selection.
GUEST_FUNCTION_EU(0x002B6A40, 0xA0, func_002B6A40) { mesh_family::select(ctx, mesh_family::mesh_6B50, self); }

// Another variant over func_002B71F0 that adds no storage of its own and replaces just the tables.
GUEST_FUNCTION_EU(0x002B7530, 0x40, func_002B7530) { mesh_family::derive(ctx, mesh_family::mesh_7530, func_002B71F0, self); }
GUEST_FUNCTION_EU(0x002B74C0, 0x70, func_002B74C0) { mesh_family::destroy(ctx, mesh_family::mesh_7530, func_002B7180, self); }
GUEST_FUNCTION_EU(0x002B7570, 0x10, func_002B7570) { rs_thunk(ctx, MeshItem::link, func_002B74C0); }
// Stores flag region 225 again with the primary set; no secondary set exists, so those modes have
// no effect.
GUEST_FUNCTION_EU(0x002B7420, 0xA0, func_002B7420) { mesh_family::select(ctx, mesh_family::mesh_7530, self); }

// PrmodeContPacket: PRMODECONT (AC) held ready; the two global instances give AC 0 and 1.
GUEST_FUNCTION_EU(0x002B2050, 0x70, func_002B2050) {
    u32 packet = arg<0>(ctx);
    // The 64-bit value is read before the base constructor call, which may reuse the argument
    // registers.
    const u64 value = arg64<1>(ctx);
    call(ctx, func_002AD4B0, self, packet);
    // Replaces the table left by the base constructor, so it has to come after that call.
    StatePacket::table.set(ctx, packet, rs_prmode_cont_table);
    RegisterPacket::value.set(ctx, packet, value);
    // The register word of the GIF tag: a single A+D entry, which makes the next quadword a value
    // and a register address.
    st<u64>(ctx, packet + 0x18, 0xE);
    // The register address half of that A+D quadword: 0x1A is PRMODECONT.
    st<u64>(ctx, packet + 0x28, 0x1A);
    // The GIF tag itself: NLOOP 1, EOP set and NREG 1, so exactly one register write follows. Tag
    // and pair fill the 32 bytes from +16 that func_002B1FD0 sends.
    st<u64>(ctx, packet + 0x10, 0x1000000000008001ull);
    ret(ctx, packet);
}
GUEST_FUNCTION_EU(0x002B1FF0, 0x60, func_002B1FF0) { rs_packet_destroy(ctx, rs_prmode_cont_table, self); }
// Sends any state packet's two quadwords from +16.
GUEST_FUNCTION_EU(0x002B1FD0, 0x20, func_002B1FD0) { rs_packet_send(ctx, 32, self); }

}  // namespace guest
