// The placed model's life: set-up, binding a record (its placement and its file), loading a
// package or building a preset object, and the two release levels.
#include "guest/layout/cell_layout_level.h"
#include "guest/objects_m/placed_model.h"

namespace guest {

// Binding a record in func_001E2470 stores it, computes its placement and turns its id into a file
// index. A new nonzero index first releases the old contents through func_001E31C0, then
// func_001E2920 either reads a package into a buffer or sets up a preset object. file_index guards
// against loading the same file twice. A preset may also be held in kept, which outlives the
// lighter release and is dropped only when another replaces it or by the full release,
// func_001E3270.
GUEST_DECLARE(func_00100320);     // game heap flagged allocation
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_00100430);     // game heap array release
GUEST_DECLARE(func_001022C0);     // array deletion
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE_EU(func_0015D060);  // matrix construct
GUEST_DECLARE2(func_00183610, 0x00183610, 0x00184550);  // matrix default construct
GUEST_DECLARE_EU(func_002ABFE0);  // rotation about z
GUEST_DECLARE_EU(func_002ABE20);  // rotation from angles
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE_EU(func_00164E70);  // preset look-up
GUEST_DECLARE2(func_00163DF0, 0x00163DF0, 0x001649F0);  // place an object from two vectors
GUEST_DECLARE_EU(func_001F2090);  // package element set colour mode

namespace {

constexpr u32 placed_z_angle = 0x004FFB00;
// A bit of the record's word +8: a preset object built for such a record is also held in kept, for
// reuse by later loads.
constexpr u32 placed_keep_preset = 0x2000000;
constexpr u32 placed_preset_size = 416;

struct PlacedFile {
    u16 id, file;
};
constexpr PlacedFile placed_files[] = {
    {1100, 1982}, {1101, 1991}, {1102, 2000}, {1103, 2007}, {1104, 2016}, {1105, 2024}, {1106, 2033}, {1107, 2041},
    {1108, 2049}, {1109, 2058}, {1300, 1865}, {1301, 1869}, {1302, 1873}, {1303, 1878}, {1304, 1886}, {1305, 1893},
    {1306, 1901}, {1307, 1908}, {1308, 1915}, {1309, 1923}, {1310, 1931}, {1311, 1938}, {1312, 1946}, {1313, 1952},
    {1314, 1958}, {1315, 1965}, {1316, 1973}, {1317, 1977},
};

void placed_copy(GuestContext* ctx, u32 to, u32 from, u32 words) {
    for (u32 i = 0; i < words; ++i) st<u32>(ctx, to + 4 * i, ld<u32>(ctx, from + 4 * i));  // no poll: a vector or a matrix
}
void placed_vec(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z) {
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, 1.0f);
}
// A preset object's slot +44 with 1: the end of its life.
void placed_drop_preset(GuestContext* ctx, u32 object, u32 ra) { vcall(ctx, object, 56, 44, ra, 1u); }

// Word +8 of each model slot is cleared before the bindings array is deleted, and both matrices
// return to identity. The loaded file, the slots and their counts stay, so another record can be
// bound without loading again.
void placed_unbind(GuestContext* ctx, u32 o, u32 ra) {
    for (u32 i = 0; i < PlacedModel::model_count.get(ctx, o); ++i) {
        poll(ctx);
        st<u32>(ctx, PlacedModel::model_slots.get(ctx, o) + PlacedModel::model_slot_size * i + 8, 0);
    }
    call(ctx, func_001022C0, ra, PlacedModel::bindings.get(ctx, o), 0x001E1370u);
    PlacedModel::bindings.set(ctx, o, 0);
    PlacedModel::binding_count.set(ctx, o, 0);
    call(ctx, func_002AC130, ra, o + PlacedModel::placement);
    call(ctx, func_002AC130, ra, o + PlacedModel::model);
}

}  // namespace

GUEST_FUNCTION_EU(0x001E11B0, 0x70, func_001E11B0) {
    u32 o = arg<0>(ctx), object = PlacedModel::preset.get(ctx, o);
    if (object == 0) return;
    Frame f(ctx, 0x20);
    // The callee gets frame copies of both vectors, so the caller's own are not exposed to writes
    // by it.
    placed_copy(ctx, f.at(0), arg<1>(ctx), 4);
    placed_copy(ctx, f.at(0x10), arg<2>(ctx), 4);
    call(ctx, func_00163DF0, self, object, f.at(0), f.at(0x10));
}

GUEST_FUNCTION_EU(0x001E1220, 0xD0, func_001E1220) {
    u32 o = arg<0>(ctx), colour = arg<1>(ctx);
    for (u32 i = 0; i < PlacedModel::model_count.get(ctx, o); ++i) {
        poll(ctx);
        // The set's address is at +4 in a model slot but at +8 in a part slot; slots without a set
        // are skipped in both loops.
        u32 set = ld<u32>(ctx, PlacedModel::model_slots.get(ctx, o) + PlacedModel::model_slot_size * i + 4);
        if (set != 0) call(ctx, func_001F2090, self, set, colour);
    }
    for (u32 j = 0; j < PlacedModel::part_count.get(ctx, o); ++j) {
        poll(ctx);
        u32 set = ld<u32>(ctx, PlacedModel::part_slots.get(ctx, o) + PlacedModel::part_slot_size * j + 8);
        if (set != 0) call(ctx, func_001F2090, self, set, colour);
    }
}

GUEST_FUNCTION_EU(0x001E12F0, 0x80, func_001E12F0) { placed_unbind(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION_EU(0x001E2470, 0x90, func_001E2470) {
    u32 o = arg<0>(ctx), rec = arg<1>(ctx);
    // Stored before the load, because func_001E2920 reads the record's flags to decide whether a
    // new preset is kept.
    PlacedModel::record.set(ctx, o, rec);
    Frame f(ctx, 0x50);
    u32 m = f.at(0), k_at = f.at(0x40);
    call(ctx, func_001E2720, self, m, rec);
    placed_copy(ctx, o + PlacedModel::placement, m, 16);
    u32 k = call(ctx, func_001E2500, self, rec);
    // An unknown id gives 0. In that case, or when the file is the one already loaded, only the
    // record and placement change and the contents stay. Otherwise the release must come before
    // the load, as it resets file_index.
    if (k != PlacedModel::file_index.get(ctx, o) && k != 0) call(ctx, func_001E31C0, self, o);
    st<u32>(ctx, k_at, k);
    call(ctx, func_001E2920, self, o, k_at);
}

GUEST_FUNCTION_EU(0x001E2500, 0x170, func_001E2500) {
    u32 id = ld<u32>(ctx, arg<0>(ctx) + 12);
    // A linear search, so the table needs no order. Id 1300 gives file 1865; an id not listed
    // gives 0, which the callers take as nothing to load.
    for (const PlacedFile& f : placed_files) {
        poll(ctx);
        if (f.id == id) return ret(ctx, f.file);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001E2720, 0x180, func_001E2720) {
    u32 out = arg<0>(ctx), rec = arg<1>(ctx);
    Frame f(ctx, 0x140);
    u32 z = f.at(0), r = f.at(0x40), id = f.at(0x80), a = f.at(0xC0), p = f.at(0xD0), a2 = f.at(0xE0), p2 = f.at(0xF0);
    call(ctx, func_0015D060, self, z);
    call(ctx, func_002ABFE0, self, z, ld_f(ctx, placed_z_angle));
    // The record holds degrees: 90 becomes about 1.5708.
    auto radians = [&](u32 at) { return fdiv(fmul(3.1415927f, ld_f(ctx, rec + at)), 180.0f); };
    placed_vec(ctx, a, radians(24), radians(28), radians(32));
    placed_vec(ctx, p, ld_f(ctx, rec + 36), ld_f(ctx, rec + 40), ld_f(ctx, rec + 44));
    // Angles and position are both turned by the same global z angle before the matrix is made.
    call(ctx, func_002ACE80, self, a2, a, z);
    call(ctx, func_002ACE80, self, p2, p, z);
    call(ctx, func_00183610, self, r);
    call(ctx, func_001E28F0, self, id);
    call(ctx, func_002ABE20, self, r, a2, id);
    call(ctx, func_001E28A0, self, out, r, id);
    // The position goes in last, since func_001E28A0 writes all 16 words of out, including this
    // translation row.
    placed_copy(ctx, out + 48, p2, 4);
}

GUEST_FUNCTION_EU(0x001E28A0, 0x50, func_001E28A0) {
    u32 out = arg<0>(ctx);
    Frame f(ctx, 0x40);
    // The product is formed in the frame, so out may be the same matrix as either factor.
    call(ctx, func_002ABB90, self, f.at(0), arg<1>(ctx), arg<2>(ctx));
    call(ctx, func_002AC130, self, out);
    placed_copy(ctx, out, f.at(0), 16);
}

GUEST_FUNCTION_EU(0x001E28F0, 0x30, func_001E28F0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002AC130, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x001E2920, 0x2A0, func_001E2920) {
    u32 o = arg<0>(ctx), k = ld<u32>(ctx, arg<1>(ctx));
    if (k == PlacedModel::file_index.get(ctx, o) || k == 0) return;
    PlacedModel::file_index.set(ctx, o, k);
    s32 e = (s32)call(ctx, func_00164E70, self, k);
    if (e == -1) {
        u32 pkg = o + PlacedModel::package;
        // The package is given the file index first, then asked for the byte count that sizes the
        // buffer, and only then told to read into it.
        vcall(ctx, pkg, PlacedModel::package_vtable, 12, self, k);
        u32 bytes = vcall(ctx, pkg, PlacedModel::package_vtable, 32, self);
        u32 buffer = call(ctx, func_00100320, self, bytes);
        // The read goes into the buffer untested.
        if (buffer == 0) fatal(ctx, "placed model load: no file buffer of %u bytes", bytes);
        PlacedModel::file_buffer.set(ctx, o, buffer);
        vcall(ctx, pkg, PlacedModel::package_vtable, 20, self, buffer, 0u, 0u);
        return;
    }
    u32 kept_object = PlacedModel::kept.get(ctx, o);
    // The preset number at +294 tells whether the kept object is the wanted one; if so it is used
    // again and nothing is built.
    if (kept_object != 0 && ld<u16>(ctx, kept_object + 294) == (u32)e) {
        PlacedModel::preset.set(ctx, o, kept_object);
    } else {
        u32 object = call(ctx, func_00100670, self, placed_preset_size);
        if (object == 0) fatal(ctx, "placed model load: no preset object of %u bytes", placed_preset_size);
        cell_layout_base_build(ctx, object, self);
        for (u32 off = 244; off < placed_preset_size; off += 4) st<u32>(ctx, object + off, 0);  // no poll: the cleared fields
        // Offset 294 lies in the range just cleared, so this must follow the loop; otherwise the
        // number would read as preset 0 until one is set.
        st<u16>(ctx, object + 294, 0xFFFF);
        PlacedModel::preset.set(ctx, o, object);
        st<u32>(ctx, object + 408, PlacedModel::parameter.get(ctx, o));
        st<u8>(ctx, object + 396, 1);
        st<u8>(ctx, object + 397, 1);
        vcall(ctx, object, 56, 148, self, (u32)e & 0xFFFF);
        u32 rec = PlacedModel::record.get(ctx, o);
        if (rec != 0 && (ld<u32>(ctx, rec + 8) & placed_keep_preset) != 0) {
            // The earlier kept object is dropped before the new one takes its place. From here
            // preset and kept hold the same address, which the release code has to allow for.
            if (PlacedModel::kept.get(ctx, o) != 0) {
                placed_drop_preset(ctx, PlacedModel::kept.get(ctx, o), self);
                PlacedModel::kept.set(ctx, o, 0);
            }
            PlacedModel::kept.set(ctx, o, object);
        }
    }
    PlacedModel::copy_count.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x001E31C0, 0xB0, func_001E31C0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001022C0, self, PlacedModel::model_slots.get(ctx, o), 0x001E23D0u);
    PlacedModel::model_slots.set(ctx, o, 0);
    call(ctx, func_00100430, self, PlacedModel::file_buffer.get(ctx, o));
    PlacedModel::file_buffer.set(ctx, o, 0);
    call(ctx, func_001022C0, self, PlacedModel::copies.get(ctx, o), 0x00162F60u);
    PlacedModel::copies.set(ctx, o, 0);
    PlacedModel::copy_count.set(ctx, o, 0);
    u32 object = PlacedModel::preset.get(ctx, o);
    // An object also held in kept survives this release, so a later load of the same preset number
    // can take it up again.
    if (object != 0 && object != PlacedModel::kept.get(ctx, o)) placed_drop_preset(ctx, object, self);
    PlacedModel::preset.set(ctx, o, 0);
    call(ctx, func_001022C0, self, PlacedModel::part_slots.get(ctx, o), 0x001E1500u);
    PlacedModel::part_slots.set(ctx, o, 0);
    PlacedModel::part_count.set(ctx, o, 0);
    PlacedModel::model_count.set(ctx, o, 0);
    // Without this reset, func_001E2920 would return early when the same file is asked for again,
    // leaving the model empty.
    PlacedModel::file_index.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x001E3270, 0xF0, func_001E3270) {
    u32 o = arg<0>(ctx);
    // Unbinding must come first: it walks the model slots by model_count, and func_001E31C0
    // deletes those slots and zeroes the count.
    placed_unbind(ctx, o, self);
    u32 c = PlacedModel::cursor.get(ctx, o);
    if (c != 0) {
        vcall(ctx, c, 44, 8, self, 1u);
        PlacedModel::cursor.set(ctx, o, 0);
    }
    call(ctx, func_001E31C0, self, o);
    PlacedModel::record.set(ctx, o, 0);
    // func_001E31C0 has left a kept object alone even if it was also the current preset, so it is
    // dropped once, here.
    if (PlacedModel::kept.get(ctx, o) != 0) {
        placed_drop_preset(ctx, PlacedModel::kept.get(ctx, o), self);
        PlacedModel::kept.set(ctx, o, 0);
    }
    PlacedModel::preset.set(ctx, o, 0);
    PlacedModel::parameter.set(ctx, o, 0);
}

// Only matrices, counts and the file index are reset. Pointers are neither freed nor cleared, so a
// model that holds contents needs func_001E3270 first.
GUEST_FUNCTION_EU(0x001E3560, 0x40, func_001E3560) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002AC130, self, o + PlacedModel::model);
    call(ctx, func_002AC130, self, o + PlacedModel::placement);
    PlacedModel::copy_count.set(ctx, o, 0);
    PlacedModel::binding_count.set(ctx, o, 0);
    PlacedModel::part_count.set(ctx, o, 0);
    PlacedModel::model_count.set(ctx, o, 0);
    PlacedModel::file_index.set(ctx, o, 0);
}

}  // namespace guest
