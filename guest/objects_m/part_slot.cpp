// The placed model's part slots: one part object per named locator of a part entry, placed at the
// locator's matrix and given the slot's textures, the marked ones shrunk away later with a small
// effect spawned above each of the first twelve. Also the placed model's constructor and the
// colour-mode forwarder of the record-built objects.
#include "guest/common_object_core/object_protocol.h"
#include "guest/layout/cell_layout.h"
#include "guest/objects_m/placed_model.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(sprintf);
GUEST_DECLARE(strcmp);
GUEST_DECLARE(func_00106578);     // SDK matrix product
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_00170670);  // request object: view record and arguments
GUEST_DECLARE_EU(func_00170490);  // request object: its value
GUEST_DECLARE_EU(func_00170450);  // request object: an id and a count
GUEST_DECLARE_EU(func_00170270);  // registry request
GUEST_DECLARE_EU(func_001F2260);  // offer a set's textures to an object
GUEST_DECLARE_EU(func_001F2090);  // package element set colour mode
GUEST_DECLARE_EU(func_001E38C0);  // named matrix

namespace {

namespace PartSlot {
constexpr Field<u32, 0> block;
constexpr Field<u32, 4> stub;
constexpr Field<u32, 8> textures;
constexpr Field<u32, 12> objects;
constexpr Field<u16, 16> mode;
constexpr Field<u16, 18> shrink;
}  // namespace PartSlot

constexpr u32 slot_entry_size = 96, slot_entry_name = 64;
constexpr u32 slot_name_format = 0x004A8CD8;
constexpr u32 slot_part_id = 693, slot_part_id_alt = 694, slot_effect_id = 12;

u32 slot_count_less_one(GuestContext* ctx, u32 p) { return ld<u32>(ctx, PartSlot::block.get(ctx, p) + 8) - 1; }
u32 slot_entries(GuestContext* ctx, u32 p) { return ld<u32>(ctx, PartSlot::block.get(ctx, p) + 12); }

// The name of locator i into the buffer, then its matrix into m.
void slot_matrix_of(GuestContext* ctx, u32 p, u32 i, u32 name, u32 m, u32 ra) {
    call(ctx, sprintf, ra, name, slot_name_format, i);
    call(ctx, func_001E38C0, ra, m, p, name);
}

}  // namespace

GUEST_FUNCTION_EU(0x001E3670, 0x250, func_001E3670) {
    u32 p = arg<0>(ctx), value = arg<1>(ctx);
    f32 t = arg_f<0>(ctx);
    if (PartSlot::stub.get(ctx, p) == 0 || PartSlot::block.get(ctx, p) == 0 || !(t < 1.0f)) return;
    f32 s = fsub(1.0f, t);
    Frame f(ctx, 0xB0);
    u32 m = f.at(0), scale = f.at(0x40), name = f.at(0x80), s_at = f.at(0xA0);
    st_f(ctx, s_at, s);
    for (u32 i = 0; i < slot_count_less_one(ctx, p); ++i) {
        poll(ctx);
        if (PartSlot::mode.get(ctx, p) != 0) continue;
        u32 x = ld<u32>(ctx, PartSlot::objects.get(ctx, p) + 4 * i);
        if ((PartSlot::shrink.get(ctx, p) & (1u << (i % 12))) == 0 || x == 0) continue;
        slot_matrix_of(ctx, p, i, name, m, self);
        call(ctx, func_002AC130, self, scale);
        st_f(ctx, scale, s);
        st_f(ctx, scale + 20, s);
        st_f(ctx, scale + 40, s);
        call(ctx, func_00106578, self, m, m, scale);
        vcall(ctx, x, 144, 116, self, m);
        if (i < 12 && s < 0.3f) {
            u32 y = call(ctx, func_00170270, self, PartSlot::stub.get(ctx, p), slot_effect_id, 0u, value, 0u);
            if (y != 0) {
                if (PartSlot::textures.get(ctx, p) != 0) call(ctx, func_001F2260, self, PartSlot::textures.get(ctx, p), y);
                vcall(ctx, y, 144, 104, self, 5u, s_at);
                st_f(ctx, m + 52, fadd(ld_f(ctx, m + 52), 0.1f));
                vcall(ctx, y, 144, 116, self, m);
            }
        }
    }
}

GUEST_FUNCTION_EU(0x001E38C0, 0x170, func_001E38C0) {
    u32 out = arg<0>(ctx), p = arg<1>(ctx), name = arg<2>(ctx);
    u32 b = PartSlot::block.get(ctx, p);
    if (b != 0 && ld<u32>(ctx, b + 8) >= 2) {
        u32 entries = slot_entries(ctx, p), n = ld<u32>(ctx, b + 8);
        for (u32 i = 1; i < n; ++i) {
            poll(ctx);
            u32 e = entries + slot_entry_size * i;
            if (call(ctx, strcmp, self, e + slot_entry_name, name) == 0) {
                for (u32 w = 0; w < 16; ++w) st<u32>(ctx, out + 4 * w, ld<u32>(ctx, e + 4 * w));  // no poll: one matrix
                return;
            }
        }
    }
    static_identity_ensure(ctx, self);
    for (u32 w = 0; w < 16; ++w) st<u32>(ctx, out + 4 * w, ld<u32>(ctx, static_identity_matrix + 4 * w));  // no poll: one matrix
}

GUEST_FUNCTION_EU(0x001E3A30, 0x2B0, func_001E3A30) {
    u32 p = arg<0>(ctx), value = arg<1>(ctx), flags = ld<u32>(ctx, arg<2>(ctx));
    if (PartSlot::stub.get(ctx, p) == 0 || PartSlot::block.get(ctx, p) == 0) return;
    PartSlot::shrink.set(ctx, p, 0);
    u32 mode = PartSlot::mode.get(ctx, p);
    if (mode > 1) return;
    Frame f(ctx, 0x60);
    u32 m = f.at(0), name = f.at(0x40);
    for (u32 i = 0; i < slot_count_less_one(ctx, p); ++i) {
        poll(ctx);
        u32 k = i % 12;
        if ((flags & (1u << (k + 1))) != 0) continue;
        u32 x = call(ctx, func_00170270, self, PartSlot::stub.get(ctx, p), mode == 0 ? slot_part_id : slot_part_id_alt, 0u,
                     value, 0u);
        st<u32>(ctx, PartSlot::objects.get(ctx, p) + 4 * i, x);
        if (x == 0) continue;
        if (PartSlot::textures.get(ctx, p) != 0) call(ctx, func_001F2260, self, PartSlot::textures.get(ctx, p), x);
        slot_matrix_of(ctx, p, i, name, m, self);
        if (mode == 0 && (flags & (1u << (k + 13))) != 0)
            PartSlot::shrink.set(ctx, p, (u16)(PartSlot::shrink.get(ctx, p) | (1u << k)));
        vcall(ctx, x, 144, 116, self, m);
    }
}

GUEST_FUNCTION_EU(0x001E3CE0, 0x190, func_001E3CE0) {
    u32 p = arg<0>(ctx), b = arg<1>(ctx), value = arg<2>(ctx);
    PartSlot::block.set(ctx, p, b);
    if (ld<u32>(ctx, b + 12) != 0) st<u32>(ctx, b + 12, ld<u32>(ctx, b + 12) + b);
    st<u32>(ctx, b + 16, 1);
    // The stub is used at once and its array filled, both untested by the game.
    u32 stub = call(ctx, func_00100670, self, MarkerNode::size);
    if (stub == 0) fatal(ctx, "part slot set-up: no request stub of %u bytes", MarkerNode::size);
    clock_node_build(ctx, stub);  // a marker node
    MarkerNode::vtable.set(ctx, stub, MarkerNode::vt_marker_node);
    MarkerNode::registry_slot.set(ctx, stub, 0);
    PartSlot::stub.set(ctx, p, stub);
    call(ctx, func_00170670, self, stub, 102u, 2u, 0u, 1u);
    call(ctx, func_00170490, self, stub, value, 0u);
    u32 n = ld<u32>(ctx, b + 8) - 1;
    if (PartSlot::mode.get(ctx, p) == 1) {
        call(ctx, func_00170450, self, stub, slot_part_id_alt, n);
    } else {
        call(ctx, func_00170450, self, stub, slot_part_id, n);
        call(ctx, func_00170450, self, stub, slot_effect_id, 16u);
    }
    u32 objects = call(ctx, func_00100530, self, n * 4);
    if (objects == 0 && n != 0) fatal(ctx, "part slot set-up: no object array of %u bytes", n * 4);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u32>(ctx, objects + 4 * i, 0);
    }
    PartSlot::objects.set(ctx, p, objects);
}

GUEST_FUNCTION_EU(0x001E3E70, 0xA0, func_001E3E70) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002AC130, self, o + PlacedModel::model);
    call(ctx, func_002AC130, self, o + PlacedModel::placement);
    for (u32 off = 128; off <= 164; off += 4) st<u32>(ctx, o + off, 0);  // no poll: ten words
    u32 pkg = o + PlacedModel::package;
    call(ctx, func_00157630, self, pkg);
    st<u32>(ctx, pkg + 16, ResourcePackage::vt_package);
    st<u32>(ctx, pkg + 20, 0);
    st<u32>(ctx, pkg + 24, 0);
    st<u32>(ctx, pkg + 28, 0);
    st<u16>(ctx, pkg + 32, 0);
    st<u16>(ctx, pkg + 34, 0);
    PlacedModel::vtable.set(ctx, o, 0x004CD1F8);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x001E5710, 0x30, func_001E5710) {
    u32 set = ld<u32>(ctx, arg<0>(ctx) + 1752);
    if (set != 0) call(ctx, func_001F2090, self, set, arg<1>(ctx));
}

}  // namespace guest
