// ModeCompanion: the small object beside a mode that draws its sprites placed at the owner's
// records; its sprite table, the table's entries and their parts.
#include "guest/mode_manager/mode_manager.h"
#include "guest/mode_manager/mode_companion_rig.h"

namespace guest {

GUEST_DECLARE_EU(func_0030B240);  // sprite-table entry part body
GUEST_DECLARE_EU(func_0030B7D0);  // its base's body
GUEST_DECLARE_EU(func_0030A240);  // resets every entry of a sprite table
GUEST_DECLARE_EU(func_0030A2B0);  // copies a placement into every entry and steps it
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // index of the owner's record of a name
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // the owner's record of a number
GUEST_DECLARE(func_0013ADA0);  // matrix copy over identity
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // a matrix's translation row
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1) into a quadword
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise xyz in place
GUEST_DECLARE2(func_001E7E20, 0x001E7E20, 0x001E9840);  // table entry destructor

namespace {

constexpr u32 companion_points_max = 30;
constexpr u16 companion_force_placement = 4;
bool g_companion_count_logged = false;

// An entry's part (a chain rig), derived class first, then its node-list base.
void companion_destroy_entry_part(GuestContext* ctx, u32 part, u32 ra) {
    ChainNodeList::vtable.set(ctx, part, ChainRig::vt_rig);
    call(ctx, func_0030B240, ra, part);
    ChainNodeList::vtable.set(ctx, part, ChainNodeList::vt_list);
    call(ctx, func_0030B7D0, ra, part);
}

// Whether any of the three objects of the owner's record entry is in use.
bool companion_in_use(GuestContext* ctx, u32 owner, u32 table, u32 ra) {
    if (ld<u16>(ctx, ld<u32>(ctx, owner + 732) + 16) == 0) return false;
    u32 first = SpriteTransformTable::entries.get(ctx, table);
    // The name comes from record 1 of the first entry's rig: a table without entries, or whose
    // first rig binds fewer than two records (its nodes are one more), has none, and the read
    // would go past the arrays into whatever the heap holds there. The test is skipped then.
    u32 data = SpriteTransformTable::data.get(ctx, table);
    bool second_record = data != 0 && ld<u16>(ctx, data) != 0 && first != 0 &&
                         ChainNodeList::count.get(ctx, first + SpriteTransformTable::entry_part) >= 3;
    if (!second_record) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_line("guest", "companion table %08X: no second record in its first entry, the in-use test is skipped",
                     table);
        }
        return false;
    }
    u32 name = ld<u32>(ctx, ld<u32>(ctx, first + 96) + 4) + 166;
    u32 idx = call(ctx, func_00151580, ra, owner, name) & 0xFFFF;
    u32 e = ld<u32>(ctx, ld<u32>(ctx, owner + 772) + 52) + 16 * idx;
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        u32 object = ld<u32>(ctx, e + 4 * k);
        if (object != 0 && ld<u16>(ctx, object + 8) != 0) return true;
    }
    return false;
}

bool companion_forced(GuestContext* ctx, u32 object) {
    return object != 0 && (ld<u16>(ctx, object) & companion_force_placement) != 0;
}

void companion_unit_w(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, 1.0f);
}

}  // namespace

// func_001E8730(companion, owner): the constructor.
GUEST_FUNCTION2(0x001E8730, 0x30, 0x001EA3D0, 0x30, func_001E8730) {
    u32 c = arg<0>(ctx);
    ModeCompanion::vtable.set(ctx, c, ModeCompanion::vt_base);
    ModeCompanion::flags.set(ctx, c, 0);
    ModeCompanion::owner.set(ctx, c, arg<1>(ctx));
    SpriteTransformTable::vtable.set(ctx, c + ModeCompanion::table, SpriteTransformTable::vt_table);
    SpriteTransformTable::data.set(ctx, c + ModeCompanion::table, 0);
    SpriteTransformTable::entries.set(ctx, c + ModeCompanion::table, 0);
    ret(ctx, c);
}

// func_001E7D90(companion, flags): the destructor.
GUEST_FUNCTION_EU(0x001E7D90, 0x90, func_001E7D90) {
    u32 c = arg<0>(ctx), flags = arg<1>(ctx);
    if (c != 0) {
        mode_companion_level_destroy(ctx, c, self);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, c);
    }
    ret(ctx, c);
}

// func_001E8760(table, flags): the destructor of a table standing alone.
GUEST_FUNCTION_EU(0x001E8760, 0x70, func_001E8760) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        sprite_transform_table_destroy(ctx, t, self);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

// func_001E7E20(entry, flags): a 128-byte table entry: its part, derived class first.
GUEST_FUNCTION2(0x001E7E20, 0x90, 0x001E9840, 0x90, func_001E7E20) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e != 0) {
        companion_destroy_entry_part(ctx, e + SpriteTransformTable::entry_part, self);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, e);
    }
    ret(ctx, e);
}

// func_001E92A0 / func_001E9240(part, flags): deleting destructors of the entry part and its base.
GUEST_FUNCTION_EU(0x001E92A0, 0x80, func_001E92A0) {
    u32 part = arg<0>(ctx), flags = arg<1>(ctx);
    if (part != 0) {
        companion_destroy_entry_part(ctx, part, self);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, part);
    }
    ret(ctx, part);
}
GUEST_FUNCTION_EU(0x001E9240, 0x60, func_001E9240) {
    u32 part = arg<0>(ctx), flags = arg<1>(ctx);
    if (part != 0) {
        ChainNodeList::vtable.set(ctx, part, ChainNodeList::vt_list);
        call(ctx, func_0030B7D0, self, part);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, part);
    }
    ret(ctx, part);
}

// func_001E8580(companion): started; the table its slot +68 gives is reset.
GUEST_FUNCTION_EU(0x001E8580, 0x60, func_001E8580) {
    u32 c = arg<0>(ctx);
    ModeCompanion::flags.set(ctx, c, ModeCompanion::flags.get(ctx, c) | 1);
    if (vcall(ctx, c, ModeCompanion::vtable.offset, ModeCompanion::slot_table, self) == 0) return;
    u32 t = vcall(ctx, c, ModeCompanion::vtable.offset, ModeCompanion::slot_table, self);
    call(ctx, func_0030A240, self, t);
}

GUEST_FUNCTION2(0x001E8950, 0x10, 0x001EA790, 0x10, func_001E8950) { ret(ctx, 8); }
GUEST_FUNCTION2(0x001E8960, 0x10, 0x001EA7A0, 0x10, func_001E8960) { ret(ctx, 8); }

// func_001E8100(companion, table, list, count, f12 step): places the table's sprites at the
// points of the list, each relative to an owner's record, facing from point 1 to point 0.
GUEST_FUNCTION2(0x001E8100, 0x480, 0x001E9CA0, 0x480, func_001E8100) {
    u32 c = arg<0>(ctx), table = arg<1>(ctx), list = arg<2>(ctx);
    u32 count = arg<3>(ctx) & 0xFFFF;
    f32 step = arg_f<0>(ctx);
    u32 owner = ModeCompanion::owner.get(ctx, c);
    if (companion_in_use(ctx, owner, table, self) && !companion_forced(ctx, ModeManager::mode.get(ctx, owner)) &&
        !companion_forced(ctx, ModeManager::companion.get(ctx, owner))) {
        return;
    }
    // The positions have room for 30 points.
    if (count > companion_points_max) {
        if (!g_companion_count_logged) {
            g_companion_count_logged = true;
            log_line("guest", "companion %08X: %u sprite points asked, room for %u; nothing placed", c, count,
                     companion_points_max);
        }
        return;
    }
    Frame f(ctx, 0x2E0);
    u32 positions = f.at(0), matrix = f.at(480), point = f.at(544), v = f.at(560), record = f.at(576);
    for (u32 i = 0; i < companion_points_max; ++i) {
        poll(ctx);
        companion_unit_w(ctx, positions + 16 * i, 0.0f, 0.0f, 0.0f);
    }
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 row = list + 20 * i;
        u32 rec = call(ctx, func_00158A30, self, owner, (u32)ld<u16>(ctx, row + 16));
        call(ctx, func_0013ADA0, self, matrix, rec + 64);
        call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, matrix));
        companion_unit_w(ctx, point, ld_f(ctx, row), ld_f(ctx, row + 4), ld_f(ctx, row + 8));
        call(ctx, func_002ACE80, self, v, point, matrix);
        u32 t = rec + 112;
        companion_unit_w(ctx, positions + 16 * i, fadd(ld_f(ctx, v), ld_f(ctx, t)), fadd(ld_f(ctx, v + 4), ld_f(ctx, t + 4)),
                         fadd(ld_f(ctx, v + 8), ld_f(ctx, t + 8)));
    }
    u32 p1 = positions + 16;
    u32 d = record + 16;
    companion_unit_w(ctx, d, fsub(ld_f(ctx, positions), ld_f(ctx, p1)),
                     fsub(ld_f(ctx, positions + 4), fadd(ld_f(ctx, p1 + 4), 1.0f)),
                     fsub(ld_f(ctx, positions + 8), ld_f(ctx, p1 + 8)));
    call(ctx, func_002AD410, self, d);
    st<u32>(ctx, record, owner);
    st<u32>(ctx, record + 4, list);
    st<u32>(ctx, record + 8, positions);
    st<u16>(ctx, record + 12, (u16)count);
    call(ctx, func_0030A2B0, self, table, record, step);
}

}  // namespace guest
