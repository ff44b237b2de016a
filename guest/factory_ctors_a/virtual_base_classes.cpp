// The drawable factory classes whose parts carry virtual bases (a RootObject, an ElementList and
// a VertexStream), which each part's most-derived class places and builds itself.
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

GUEST_DECLARE_EU(func_001538E0);  // ElementList constructor
GUEST_DECLARE_EU(func_002A25B0);  // VertexStream constructor
GUEST_DECLARE_EU(func_001B3D00);  // CompactObjectBase constructor
GUEST_DECLARE_EU(func_00150D60);  // composite element constructor

namespace {
struct VirtualBasePart {
    u32 x;              // the class's table at +8; its other words follow from it
    u32 root, list, stream;
};
constexpr VirtualBasePart virtual_base_compact = {0x004D1160, 416, 448, 736};
constexpr VirtualBasePart virtual_base_facing = {0x004D0FE0, 520, 544, 832};
constexpr VirtualBasePart virtual_base_composite = {0x004CEAF0, 432, 464, 752};

// Steps 1 to 5 of a part: its base pointers, its three bases, its non-virtual part (by the
// CompactObjectBase constructor, or for the compact class itself in the body), its class's words
// and the displacement words, each address read back from the part.
void virtual_base_part(GuestContext* ctx, u32 p, const VirtualBasePart& k, u32 ra) {
    st<u32>(ctx, p + k.list + 256, p + k.root);
    st<u32>(ctx, p + 176, p + k.list);
    st<u32>(ctx, p + 180, p + k.stream);
    call(ctx, func_00141AA0, ra, p + k.root);
    call(ctx, func_001538E0, ra, p + k.list, 0u);
    call(ctx, func_002A25B0, ra, p + k.stream, 1u);
    if (k.x == virtual_base_compact.x) {
        call(ctx, func_001B3F50, ra, p);
        call(ctx, func_00150D60, ra, p + 176, 0u);
        call(ctx, func_001B3F30, ra, p + 192);
        call(ctx, func_001B3EF0, ra, p + 240);
    } else {
        call(ctx, func_001B3D00, ra, p, 0u);
    }
    st<u32>(ctx, p + 8, k.x);
    st<u32>(ctx, p + 104, k.x + 0x14);
    st<u32>(ctx, p + 160, k.x + 0x28);
    st<u32>(ctx, p + 188, k.x + 0x68);
    const u32 list = ld<u32>(ctx, p + 176);
    st<u32>(ctx, list + 276, k.x + 0x10C);
    st<u32>(ctx, ld<u32>(ctx, list + 256) + 16, k.x + 0xE8);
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
void virtual_base_start(GuestContext* ctx, u32 o, u32 v, u32 ra) {
    ctor_factory_object(ctx, o, ra);
    ctor_own(ctx, o, v);
}
void virtual_base_facing_part(GuestContext* ctx, u32 p, u32 ra) {
    virtual_base_part(ctx, p, virtual_base_facing, ra);
    call(ctx, func_00183610, ra, p + 416);
    call(ctx, func_00149480, ra, p + 480);
    call(ctx, func_00149480, ra, p + 496);
    st<u8>(ctx, p + 512, 0);
    st<u32>(ctx, p + 516, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x0038B110, 1084, func_0038B110) {
    FactoryCtor c(ctx);
    virtual_base_start(ctx, c.o, 0x004D1EB0, self);
    virtual_base_facing_part(ctx, c.o + 352, self);
    virtual_base_facing_part(ctx, c.o + 1616, self);
    virtual_base_facing_part(ctx, c.o + 2880, self);
}

GUEST_FUNCTION_EU(0x0038D0F0, 600, func_0038D0F0) {
    FactoryCtor c(ctx);
    virtual_base_start(ctx, c.o, 0x004D2EF0, self);
    virtual_base_part(ctx, c.o + 352, virtual_base_composite, self);
    call(ctx, func_00149480, self, c.o + 352 + 416);
    multi_part_effect_node(ctx, c.o + 1536, self);
}

GUEST_FUNCTION_EU(0x00393260, 584, func_00393260) {
    FactoryCtor c(ctx);
    virtual_base_start(ctx, c.o, 0x004D4270, self);
    const u32 p = c.o + 352;
    virtual_base_part(ctx, p, virtual_base_compact, self);
    call(ctx, func_00183610, self, p + 320);
    call(ctx, func_0013E630, self, p + 384, 1.0f, 1.0f, 1.0f, 1.0f);
    st<u32>(ctx, p + 400, 0xFFFFFFFF);
    st<u32>(ctx, p + 404, 0);
    st<u32>(ctx, p + 408, 0);
    st<u32>(ctx, p + 412, 0);
}

}  // namespace guest
