// The drawable factory classes whose parts carry virtual bases (a RootObject, an ElementList and
// a VertexStream), which each part's most-derived class places and builds itself.
#include "guest/drawables/drawables.h"
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

GUEST_DECLARE2(func_001538E0, 0x001538E0, 0x00154430);  // ElementList constructor
GUEST_DECLARE2(func_002A25B0, 0x002A25B0, 0x002A5500);  // VertexStream constructor
GUEST_DECLARE2(func_001B3D00, 0x001B3D00, 0x001B5130);  // CompactObjectBase constructor
GUEST_DECLARE2(func_00150D60, 0x00150D60, 0x001518B0);  // composite element constructor
GUEST_DECLARE_EU(func_00303FC0);  // the 0x4CEA30 class's constructor
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_00396540, 0x00396540, 0x0039C870);  // ElementPart, called form

namespace {
struct VirtualBasePart {
    DataAddr x;         // the class's table at +8; its other words follow from it
    u32 root, list, stream;
};
constexpr VirtualBasePart virtual_base_compact = {0x004D1160, 416, 448, 736};
constexpr VirtualBasePart virtual_base_facing = {0x004D0FE0, 520, 544, 832};
constexpr VirtualBasePart virtual_base_composite = {0x004CEAF0, 432, 464, 752};

// A part's base pointers (the ElementList's RootObject pointer, then +176 and +180) and its three
// virtual bases.
void virtual_base_bases(GuestContext* ctx, u32 p, const VirtualBasePart& k, u32 ra, u32 stream_arg = 1) {
    ctor_virtual_bases(ctx, p, p + k.root, p + k.list, p + k.stream, stream_arg, ra);
}
// A class level's nine words (through the base pointers where they lie in a base) and the three
// displacement words, every address read back from the part.
void virtual_base_words(GuestContext* ctx, u32 p, const VirtualBasePart& k) {
    st<u32>(ctx, p + 8, k.x);
    st<u32>(ctx, p + 104, k.x + 0x14);
    st<u32>(ctx, p + 160, k.x + 0x28);
    st<u32>(ctx, p + 188, k.x + 0x68);
    const u32 list = ld<u32>(ctx, p + 176);
    st<u32>(ctx, list + 276, k.x + 0x10C);
    st<u32>(ctx, ld<u32>(ctx, ld<u32>(ctx, p + 176) + 256) + 16, k.x + 0xE8);
    st<u32>(ctx, ld<u32>(ctx, p + 180) + 144, k.x + 0x154);
    st<u32>(ctx, p + 236, k.x + 0x94);
    st<u32>(ctx, p + 312, k.x + 0xA8);
    const u32 root = ld<u32>(ctx, ld<u32>(ctx, p + 176) + 256);
    st<u32>(ctx, root + 20, p + k.root - root);
    const u32 list_again = ld<u32>(ctx, p + 176);
    st<u32>(ctx, list_again + 280, p + k.list - list_again);
    const u32 stream = ld<u32>(ctx, p + 180);
    st<u32>(ctx, stream + 416, p + k.stream - stream);
}
}  // namespace

void ctor_virtual_bases(GuestContext* ctx, u32 p, u32 r, u32 e, u32 v, u32 stream_arg, u32 ra) {
    st<u32>(ctx, e + 256, r);
    st<u32>(ctx, p + 176, e);
    st<u32>(ctx, p + 180, v);
    call(ctx, func_00141AA0, ra, r);
    call(ctx, func_001538E0, ra, e, 0u);
    call(ctx, func_002A25B0, ra, v, stream_arg);
}

void ctor_element_part(GuestContext* ctx, u32 p, u32 ra, u32 stream_arg) {
    virtual_base_bases(ctx, p, virtual_base_facing, ra, stream_arg);
    call(ctx, func_001B3D00, ra, p, 0u);
    virtual_base_words(ctx, p, virtual_base_facing);
    call(ctx, func_00183610, ra, p + 416);
    call(ctx, func_00149480, ra, p + 480);
    call(ctx, func_00149480, ra, p + 496);
    st<u8>(ctx, p + 512, 0);
    st<u32>(ctx, p + 516, 0);
}

void ctor_compact_class(GuestContext* ctx, u32 m, bool in_charge, u32 ra) {
    if (in_charge) virtual_base_bases(ctx, m, virtual_base_compact, ra);
    call(ctx, func_001B3F50, ra, m);
    call(ctx, func_00150D60, ra, m + 176, 0u);
    call(ctx, func_001B3F30, ra, m + 192);
    call(ctx, func_001B3EF0, ra, m + 240);
    virtual_base_words(ctx, m, virtual_base_compact);
    call(ctx, func_00183610, ra, m + 320);
    call(ctx, func_0013E630, ra, m + 384, 1.0f, 1.0f, 1.0f, 1.0f);
    st<u32>(ctx, m + 400, 0xFFFFFFFF);
    st<u32>(ctx, m + 404, 0);
    st<u32>(ctx, m + 408, 0);
    st<u32>(ctx, m + 412, 0);
}

void ctor_composite_member(GuestContext* ctx, u32 p, bool in_charge, u32 ra) {
    if (in_charge) virtual_base_bases(ctx, p, virtual_base_composite, ra);
    ctor_compact_class(ctx, p, false, ra);
    virtual_base_words(ctx, p, virtual_base_composite);
    st<u32>(ctx, p + 416, 0);
    st<u32>(ctx, p + 420, 0);
    st<u32>(ctx, p + 424, 0);
    st_f(ctx, p + 428, 1.0f);
}

// The ElementPart in called form: its bases when in charge, the compact class's level built in the
// body, its own words, its matrix and its two points written word by word.
GUEST_FUNCTION2(0x00396540, 0x270, 0x0039C870, 0x270, func_00396540) {
    FactoryCtor c(ctx, 3);
    const u32 q = c.o;
    if (arg<1>(ctx) != 0) virtual_base_bases(ctx, q, virtual_base_facing, self);
    ctor_compact_class(ctx, q, false, self);
    virtual_base_words(ctx, q, virtual_base_facing);
    call(ctx, func_002AC130, self, q + 416);
    static constexpr u32 point[8] = {0, 0, 0, 0x3F800000, 0, 0, 0, 0x3F800000};
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx, q + 480 + 4 * i, point[i]);  // no poll: eight words
    st<u8>(ctx, q + 512, 0);
    st<u32>(ctx, q + 516, 0);
}

GUEST_FUNCTION2(0x0038B110, 1084, 0x00391440, 1084, func_0038B110) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D1EB0, self);
    ctor_element_part(ctx, c.o + 352, self);
    ctor_element_part(ctx, c.o + 1616, self);
    ctor_element_part(ctx, c.o + 2880, self);
}

GUEST_FUNCTION2(0x0038D0F0, 600, 0x00393420, 600, func_0038D0F0) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D2EF0, self);
    virtual_base_bases(ctx, c.o + 352, virtual_base_composite, self);
    call(ctx, func_001B3D00, self, c.o + 352, 0u);
    virtual_base_words(ctx, c.o + 352, virtual_base_composite);
    call(ctx, func_00149480, self, c.o + 352 + 416);
    multi_part_effect_node(ctx, c.o + 1536, self);
}

GUEST_FUNCTION2(0x00393260, 584, 0x00399590, 584, func_00393260) {
    FactoryCtor c(ctx);
    ctor_start(ctx, c.o, 0x004D4270, self);
    ctor_compact_class(ctx, c.o + 352, true, self);
}

// The composite classes in inline form: the compact class at +352 in charge, an ElementPart at
// +1520, the 0x4CE960 member at +2784 over its class's constructor.
void virtual_base_composite_class(GuestContext* ctx, u32 o, DataAddr v, u32 ra) {
    ctor_start(ctx, o, v, ra);
    ctor_compact_class(ctx, o + 352, true, ra);
    ctor_element_part(ctx, o + 1520, ra);
    call(ctx, func_00303FC0, ra, o + 2784);
    part_classes_drawable_words(ctx, o + 2784, BillboardStreamEmitter::vt[0]);
    st<u32>(ctx, o + 3424, 0);
    st_f(ctx, o + 3428, 1.0f);
    st<u8>(ctx, o + 3432, 0);
    st<u32>(ctx, o + 3436, 0);
}

GUEST_FUNCTION2(0x003952D0, 0x3C0, 0x0039B600, 0x3C0, func_003952D0) {
    FactoryCtor c(ctx, 4);
    virtual_base_composite_class(ctx, c.o, 0x004D4CF0, self);
}

GUEST_FUNCTION2(0x00395D30, 0x3C0, 0x0039C060, 0x3C0, func_00395D30) {
    FactoryCtor c(ctx, 4);
    virtual_base_composite_class(ctx, c.o, 0x004D4EF0, self);
}

// The six-part composite class in called form.
GUEST_FUNCTION2(0x00396490, 0xB0, 0x0039C7C0, 0xB0, func_00396490) {
    FactoryCtor c(ctx);
    call(ctx, func_0038ABA0, self, c.o);
    ctor_own(ctx, c.o, 0x004D7D90);
    call(ctx, func_00396540, self, c.o + 352, 1u);
    call(ctx, func_00396540, self, c.o + 1616, 1u);
    call(ctx, func_001B3D00, self, c.o + 2880, 1u);
    call(ctx, func_0038F2C0, self, c.o + 4096, 1u, 8u);
    call(ctx, func_00396540, self, c.o + 5696, 1u);
    call(ctx, func_00396540, self, c.o + 6960, 1u);
    ctor_own(ctx, c.o, 0x004D50F0);
}

}  // namespace guest
