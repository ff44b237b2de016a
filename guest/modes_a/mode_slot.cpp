// Attack slots and their pool: the small value types of an AttackInfo, its setters and defaults,
// the HitVolume, body-volume and ModeSlot constructors, taking a slot from a FighterCombat's pool
// and the resets the battle code runs.
#include "guest/modes_a/modes_a.h"

namespace guest {

namespace {
constexpr u32 mode_slot_block_flags[] = {0, 124, 248, 372, 373};  // used flags, then the hit flags
// The +32 default of an AttackInfo, read from the executable's data each time it is set.
constexpr u32 mode_slot_tag_x = 0x004B7838, mode_slot_tag_y = 0x004B7840, mode_slot_tag_code = 0x004B7830;
}  // namespace

void vector4_unit_point(GuestContext* ctx, u32 v) {
    st_f(ctx, v + 0, 0.0f);
    st_f(ctx, v + 4, 0.0f);
    st_f(ctx, v + 8, 0.0f);
    st_f(ctx, v + 12, 1.0f);
}

// ---- Value types: constructor from the fields and assignment, both returning the instance ----
// The Japanese program links its copies of the ten at 0x2F55A0 to 0x2F56F0, in the same order.

static void mode_slot_keyed_copy(GuestContext* ctx, u32 to, u32 from) {
    for (u32 k = 0; k < 8; k += 2) st<u16>(ctx, to + k, ld<u16>(ctx, from + k));  // no poll: four keys
    for (u32 k = 8; k < 20; k += 4) st<u32>(ctx, to + k, ld<u32>(ctx, from + k));  // no poll: three floats
}
static void mode_slot_words_copy(GuestContext* ctx, u32 to, u32 from, u32 count) {
    for (u32 k = 0; k < count; ++k) st<u32>(ctx, to + 4 * k, ld<u32>(ctx, from + 4 * k));  // no poll: a few words
}

GUEST_FUNCTION2(0x00317D30, 0x40, 0x002F55A0, 0x40, func_00317D30) {
    mode_slot_keyed_copy(ctx, arg<0>(ctx), arg<1>(ctx));
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION2(0x00317D70, 0x30, 0x002F55E0, 0x30, func_00317D70) {
    u32 v = arg<0>(ctx);
    KeyedVector::key0.set(ctx, v, (u16)arg<1>(ctx));
    KeyedVector::key1.set(ctx, v, (u16)arg<2>(ctx));
    KeyedVector::key2.set(ctx, v, (u16)arg<3>(ctx));
    KeyedVector::key3.set(ctx, v, (u16)arg<4>(ctx));
    KeyedVector::x.set(ctx, v, arg_f<0>(ctx));
    KeyedVector::y.set(ctx, v, arg_f<1>(ctx));
    KeyedVector::z.set(ctx, v, arg_f<2>(ctx));
    ret(ctx, v);
}

// The Float2 of the pair array at AttackInfo +48.
GUEST_FUNCTION2(0x00317DA0, 0x20, 0x002F5610, 0x20, func_00317DA0) {
    mode_slot_words_copy(ctx, arg<0>(ctx), arg<1>(ctx), 2);
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION2(0x00317DC0, 0x10, 0x002F5630, 0x10, func_00317DC0) {
    st_f(ctx, arg<0>(ctx), arg_f<0>(ctx));
    st_f(ctx, arg<0>(ctx) + 4, arg_f<1>(ctx));
    ret(ctx, arg<0>(ctx));
}

// Float3Tag: three floats and a u16 tag.
GUEST_FUNCTION2(0x00317DD0, 0x30, 0x002F5640, 0x30, func_00317DD0) {
    mode_slot_words_copy(ctx, arg<0>(ctx), arg<1>(ctx), 3);
    st<u16>(ctx, arg<0>(ctx) + 12, ld<u16>(ctx, arg<1>(ctx) + 12));
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION2(0x00317E00, 0x20, 0x002F5670, 0x20, func_00317E00) {
    u32 v = arg<0>(ctx);
    st_f(ctx, v, arg_f<0>(ctx));
    st_f(ctx, v + 4, arg_f<1>(ctx));
    st_f(ctx, v + 8, arg_f<2>(ctx));
    st<u16>(ctx, v + 12, (u16)arg<1>(ctx));
    ret(ctx, v);
}

// Float3.
GUEST_FUNCTION2(0x00317E20, 0x20, 0x002F5690, 0x20, func_00317E20) {
    mode_slot_words_copy(ctx, arg<0>(ctx), arg<1>(ctx), 3);
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION2(0x00317E40, 0x20, 0x002F56B0, 0x20, func_00317E40) {
    u32 v = arg<0>(ctx);
    st_f(ctx, v, arg_f<0>(ctx));
    st_f(ctx, v + 4, arg_f<1>(ctx));
    st_f(ctx, v + 8, arg_f<2>(ctx));
    ret(ctx, v);
}

// The Float2 at AttackInfo +12.
GUEST_FUNCTION2(0x00317E60, 0x20, 0x002F56D0, 0x20, func_00317E60) {
    mode_slot_words_copy(ctx, arg<0>(ctx), arg<1>(ctx), 2);
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION2(0x00317E80, 0x10, 0x002F56F0, 0x10, func_00317E80) {
    st_f(ctx, arg<0>(ctx), arg_f<0>(ctx));
    st_f(ctx, arg<0>(ctx) + 4, arg_f<1>(ctx));
    ret(ctx, arg<0>(ctx));
}

// ---- AttackInfo setters ($a0 the AttackInfo, slot + 640) -------------------------------------

GUEST_FUNCTION_EU(0x00319BA0, 0x10, func_00319BA0) { AttackInfo::value112.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x00319BB0, 0x10, func_00319BB0) { AttackInfo::mode_code.set(ctx, arg<0>(ctx), (u16)arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00319BC0, 0x10, func_00319BC0) { AttackInfo::kind.set(ctx, arg<0>(ctx), (s16)arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00319BD0, 0x40, func_00319BD0) {
    mode_slot_keyed_copy(ctx, arg<0>(ctx) + AttackInfo::effect_words, arg<1>(ctx));
}
GUEST_FUNCTION_EU(0x00319C10, 0x10, func_00319C10) {
    AttackInfo::sound_positional.set(ctx, arg<0>(ctx), (u8)arg<1>(ctx));
    AttackInfo::sound.set(ctx, arg<0>(ctx), (u16)arg<2>(ctx));
}
GUEST_FUNCTION2(0x00319C20, 0x10, 0x0031E960, 0x10, func_00319C20) { AttackInfo::set1_code.set(ctx, arg<0>(ctx), (u16)arg<1>(ctx)); }

// The +32 default, from the executable's data.
GUEST_FUNCTION_EU(0x00319C30, 0x30, func_00319C30) {
    u32 info = arg<0>(ctx);
    AttackInfo::set2_x.set(ctx, info, ld_f(ctx, mode_slot_tag_x));
    AttackInfo::set2_y.set(ctx, info, ld_f(ctx, mode_slot_tag_y));
    AttackInfo::set2_z.set(ctx, info, 1.0f);
    AttackInfo::set2_code.set(ctx, info, ld<u16>(ctx, mode_slot_tag_code));
}

GUEST_FUNCTION2(0x00319C60, 0x40, 0x0031E9A0, 0x40, func_00319C60) {
    mode_slot_words_copy(ctx, arg<0>(ctx) + AttackInfo::set1_floats, arg<1>(ctx), 3);
}

// Both floats by value in one 64-bit register: the low word first.
GUEST_FUNCTION2(0x00319CA0, 0x20, 0x0031E9E0, 0x20, func_00319CA0) {
    u64 pair = arg64<1>(ctx);
    st<u32>(ctx, arg<0>(ctx) + AttackInfo::slide, (u32)pair);
    st<u32>(ctx, arg<0>(ctx) + AttackInfo::slide + 4, (u32)(pair >> 32));
}

GUEST_FUNCTION_EU(0x00319CC0, 0x10, func_00319CC0) { AttackInfo::stun.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x00319CD0, 0x10, func_00319CD0) { AttackInfo::unblockable.set(ctx, arg<0>(ctx), (u8)arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00319CE0, 0x10, func_00319CE0) { AttackInfo::guard_high.set(ctx, arg<0>(ctx), (u8)arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00319CF0, 0x10, func_00319CF0) { AttackInfo::chip.set(ctx, arg<0>(ctx), (u8)arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00319D00, 0x10, func_00319D00) { AttackInfo::revival_mark.set(ctx, arg<0>(ctx), (u8)arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x00319D10, 0x10, func_00319D10) { AttackInfo::damage.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }

// The defaults every slot taker and reset writes, in the guest's order.
void mode_slot_info_defaults(GuestContext* ctx, u32 info, u32 ra) {
    AttackInfo::damage.set(ctx, info, 0.0f);
    AttackInfo::revival_mark.set(ctx, info, 0);
    AttackInfo::chip.set(ctx, info, 0);
    AttackInfo::guard_high.set(ctx, info, 0);
    AttackInfo::unblockable.set(ctx, info, 0);
    AttackInfo::stun.set(ctx, info, -1.0f);
    st_f(ctx, info + AttackInfo::slide, 0.0f);
    st_f(ctx, info + AttackInfo::slide + 4, 1.0f);
    st_f(ctx, info + AttackInfo::set1_floats, 0.0f);
    st_f(ctx, info + AttackInfo::set1_floats + 4, 0.0f);
    st_f(ctx, info + AttackInfo::set1_floats + 8, 1.0f);
    AttackInfo::set2_x.set(ctx, info, 0.0f);
    AttackInfo::set2_y.set(ctx, info, 0.0f);
    AttackInfo::set2_z.set(ctx, info, 1.0f);
    AttackInfo::set2_code.set(ctx, info, 0);
    call(ctx, func_00319C30, ra, info);
    for (u32 k = 0; k < 8; ++k) st_f(ctx, info + AttackInfo::effect_pairs + 4 * k, 0.0f);  // no poll: four pairs
    AttackInfo::set1_code.set(ctx, info, 0);
    AttackInfo::sound_positional.set(ctx, info, 0);
    AttackInfo::sound.set(ctx, info, 0);
    for (u32 k = 0; k < 8; k += 2) st<u16>(ctx, info + AttackInfo::effect_words + k, 0);  // no poll: four keys
    for (u32 k = 8; k < 20; k += 4) st_f(ctx, info + AttackInfo::effect_words + k, 0.0f);  // no poll: three floats
    AttackInfo::kind.set(ctx, info, -1);
    AttackInfo::mode_code.set(ctx, info, 0);
    AttackInfo::value112.set(ctx, info, 5.0f);
}

// ---- Construction -----------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x003195A0, 0x270, func_003195A0) {
    u32 v = arg<0>(ctx);
    HitVolume::type.set(ctx, v, 0);
    vector4_unit_point(ctx, v + HitVolume::capsule_end);
    for (u32 k = 0; k < 4; ++k) vector4_unit_point(ctx, v + HitVolume::quad + 16 * k);  // no poll: four points
    for (u32 k = 0; k < HitRecord::count; ++k)  // no poll: three records
        call(ctx, func_00319810, self, v + HitVolume::records + HitRecord::size * k);
    call(ctx, func_00149480, self, v + HitVolume::contact);
    HitVolume::vtable.set(ctx, v, HitVolume::vt_volume);
    vector4_unit_point(ctx, v + HitVolume::offset);
    call(ctx, func_002AC130, self, v + HitVolume::transform);
    HitVolume::active.set(ctx, v, 0);
    HitVolume::disabled.set(ctx, v, 0);
    vector4_unit_point(ctx, v + HitVolume::offset);
    call(ctx, func_002AC130, self, v + HitVolume::transform);
    ret(ctx, v);
}

GUEST_FUNCTION_EU(0x003194A0, 0x40, func_003194A0) {
    u32 v = arg<0>(ctx);
    call(ctx, func_003195A0, self, v);
    HitVolume::vtable.set(ctx, v, HitVolume::vt_body);
    ret(ctx, v);
}

GUEST_FUNCTION_EU(0x003192D0, 0x1D0, func_003192D0) {
    u32 s = arg<0>(ctx);
    call(ctx, func_003195A0, self, s);
    u32 info = s + ModeSlot::info;
    st_f(ctx, info + AttackInfo::slide, 0.0f);
    st_f(ctx, info + AttackInfo::slide + 4, 1.0f);
    st_f(ctx, info + AttackInfo::set1_floats, 0.0f);
    st_f(ctx, info + AttackInfo::set1_floats + 4, 0.0f);
    st_f(ctx, info + AttackInfo::set1_floats + 8, 1.0f);
    AttackInfo::set2_x.set(ctx, info, 0.0f);
    AttackInfo::set2_y.set(ctx, info, 0.0f);
    AttackInfo::set2_z.set(ctx, info, 1.0f);
    AttackInfo::set2_code.set(ctx, info, 0);
    for (u32 k = 0; k < 8; ++k) st_f(ctx, info + AttackInfo::effect_pairs + 4 * k, 0.0f);  // no poll: four pairs
    for (u32 k = 0; k < 8; k += 2) st<u16>(ctx, info + AttackInfo::effect_words + k, 0);  // no poll: four keys
    for (u32 k = 8; k < 20; k += 4) st_f(ctx, info + AttackInfo::effect_words + k, 0.0f);  // no poll: three floats
    ModeSlot::element.set(ctx, s, 0xFFFF);
    HitVolume::vtable.set(ctx, s, ModeSlot::vt_slot);
    ret(ctx, s);
}

// Only the members of the AttackInfo copy that have constructors.
GUEST_FUNCTION_EU(0x00319810, 0x1A0, func_00319810) {
    u32 r = arg<0>(ctx);
    static constexpr struct { u32 at; f32 v; } floats[] = {
        {20, 0.0f}, {24, 1.0f}, {28, 0.0f}, {32, 0.0f}, {36, 1.0f}, {40, 0.0f}, {44, 0.0f}, {48, 1.0f},
        {104, 0.0f}, {108, 0.0f}, {112, 0.0f}};
    for (const auto& f : floats) st_f(ctx, r + f.at, f.v);  // no poll: a constant table
    st<u16>(ctx, r + 52, 0);
    for (u32 k = 0; k < 8; ++k) st_f(ctx, r + 56 + 4 * k, 0.0f);  // no poll: eight words
    for (u32 k = 96; k <= 102; k += 2) st<u16>(ctx, r + k, 0);    // no poll: four keys
    ret(ctx, r);
}

// The record block: the three used flags and the two hit flags.
GUEST_FUNCTION_EU(0x003199B0, 0x20, func_003199B0) {
    u32 b = arg<0>(ctx);
    for (u32 k : mode_slot_block_flags) st<u8>(ctx, b + k, 0);  // no poll: five bytes
}

GUEST_FUNCTION2(0x003199D0, 0x60, 0x0031E710, 0x60, func_003199D0) {
    u32 b = arg<0>(ctx);
    u16 n = 0;
    for (u32 k : mode_slot_block_flags)  // no poll: five bytes
        if (ld<u8>(ctx, b + k) != 0) ++n;
    ret(ctx, n);
}

// ---- Shapes -------------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00319D90, 0x10, 0x0031EAD0, 0x10, func_00319D90) {
    HitVolume::type.set(ctx, arg<0>(ctx), HitVolume::sphere);
    HitVolume::sphere_radius.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
}

GUEST_FUNCTION2(0x00319D70, 0x20, 0x0031EAB0, 0x20, func_00319D70) {
    u32 v = arg<0>(ctx);
    HitVolume::type.set(ctx, v, HitVolume::capsule);
    HitVolume::capsule_radius.set(ctx, v, arg_f<0>(ctx));
    mode_slot_words_copy(ctx, v + HitVolume::capsule_end, arg<1>(ctx), 4);
}

GUEST_FUNCTION_EU(0x00319D30, 0x30, func_00319D30) {
    u32 v = arg<0>(ctx);
    HitVolume::type.set(ctx, v, HitVolume::quad_type);
    mode_slot_words_copy(ctx, v + HitVolume::quad, arg<1>(ctx), 16);
}

GUEST_FUNCTION2(0x00319D60, 0x10, 0x0031EAA0, 0x10, func_00319D60) { ret(ctx, arg<0>(ctx) + 32); }
GUEST_FUNCTION_EU(0x00319D20, 0x10, func_00319D20) { ret(ctx, arg<0>(ctx) + 64); }

// ---- The family's small virtual bodies ------------------------------------------------------

GUEST_FUNCTION_EU(0x00319DA0, 0x10, func_00319DA0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00319DB0, 0x10, func_00319DB0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00319DE0, 0x10, func_00319DE0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00319E00, 0x10, func_00319E00) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x00319DF0, 0x10, func_00319DF0) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00319E10, 0x10, func_00319E10) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00319DC0, 0x10, func_00319DC0) { HitVolume::active.set(ctx, arg<0>(ctx), 0); }
GUEST_FUNCTION_EU(0x00319DD0, 0x10, func_00319DD0) {
    HitVolume::active.set(ctx, arg<0>(ctx), 1);
    HitVolume::disabled.set(ctx, arg<0>(ctx), 0);
}

// ---- The pool and the resets --------------------------------------------------------------------

static void mode_slot_vcall(GuestContext* ctx, u32 volume, u32 slot, u32 ra) {
    vcall(ctx, volume, HitVolume::vtable_offset, slot, ra);
}

// The first free slot of 4..23, activated, its AttackInfo, shape and records fresh. A full pool
// hands out the one shared fallback slot, built on first need and never activated.
GUEST_FUNCTION2(0x00318060, 0x200, 0x0031CDA0, 0x200, func_00318060) {
    u32 owner = arg<0>(ctx);
    for (u32 i = 0; i < FighterCombat::pool_count; ++i) {
        poll(ctx);
        u32 s = owner + FighterCombat::pool + ModeSlot::size * i;
        if (HitVolume::active.get(ctx, s) != 0) continue;
        mode_slot_vcall(ctx, s, HitVolume::slot_activate, self);
        mode_slot_info_defaults(ctx, s + ModeSlot::info, self);
        HitVolume::type.set(ctx, s, 0);
        for (u32 k = 0; k < HitRecord::count; ++k) {  // no poll: three records
            u32 r = s + HitVolume::records + HitRecord::size * k;
            HitRecord::used.set(ctx, r, 0);
            HitRecord::attacker.set(ctx, r, 0);
        }
        HitVolume::hit_a.set(ctx, s, 0);
        HitVolume::hit_b.set(ctx, s, 0);
        vector4_unit_point(ctx, s + HitVolume::contact);
        return ret(ctx, s);
    }
    // No description gives the Japanese program's fallback slot and its guard byte.
    if (is_jp()) fatal(ctx, "func_00318060: all %u mode slots of %08X are busy, and the Japanese fallback slot's address is not known",
                       FighterCombat::pool_count, owner);
    if (ld<u8>(ctx, ModeSlot::fallback_built) == 0) {
        call(ctx, func_003192D0, self, ModeSlot::fallback);
        st<u8>(ctx, ModeSlot::fallback_built, 1);
    }
    ret(ctx, ModeSlot::fallback);
}

static void mode_slot_reset_range(GuestContext* ctx, u32 owner, u32 count, u32 ra) {
    for (u32 k = 0; k < count; ++k) {
        poll(ctx);
        u32 s = owner + FighterCombat::slots + ModeSlot::size * k;
        mode_slot_vcall(ctx, s, HitVolume::slot_deactivate, ra);
        mode_slot_info_defaults(ctx, s + ModeSlot::info, ra);
    }
}

GUEST_FUNCTION_EU(0x00317BC0, 0x20, func_00317BC0) { mode_slot_reset_range(ctx, arg<0>(ctx), 4, self); }
GUEST_FUNCTION_EU(0x00317E90, 0xB0, func_00317E90) {
    mode_slot_reset_range(ctx, arg<0>(ctx), FighterCombat::slot_count, self);
}

GUEST_FUNCTION2(0x00318500, 0xB0, 0x0031D240, 0xB0, func_00318500) {
    u32 owner = arg<0>(ctx);
    const u32 both[] = {owner + FighterCombat::slot24, owner + FighterCombat::slot25};
    for (u32 s : both) {  // no poll: two slots
        mode_slot_info_defaults(ctx, s + ModeSlot::info, self);
        mode_slot_vcall(ctx, s, HitVolume::slot_deactivate, self);
        HitVolume::type.set(ctx, s, 0);
        vector4_unit_point(ctx, s + HitVolume::offset);
    }
}

// The whole part: the object set applied, body volumes as the table's spheres, slots emptied.
GUEST_FUNCTION_EU(0x003187C0, 0x110, func_003187C0) {
    u32 owner = arg<0>(ctx);
    call(ctx, func_001E67A0, self, owner, arg<1>(ctx), arg<2>(ctx));
    FighterCombat::body_table.set(ctx, owner, FighterCombat::body_table_address);
    for (u32 k = 0; k < FighterCombat::body_count; ++k) {
        poll(ctx);
        u32 v = owner + FighterCombat::body_volumes + HitVolume::size * k;
        u32 rec = FighterCombat::body_table.get(ctx, owner) + BodyVolumeRecord::size * k;
        mode_slot_vcall(ctx, v, HitVolume::slot_activate, self);
        HitVolume::type.set(ctx, v, HitVolume::sphere);
        HitVolume::sphere_radius.set(ctx, v, BodyVolumeRecord::radius.get(ctx, rec));
        st_f(ctx, v + HitVolume::offset, BodyVolumeRecord::x.get(ctx, rec));
        st_f(ctx, v + HitVolume::offset + 4, BodyVolumeRecord::y.get(ctx, rec));
        st_f(ctx, v + HitVolume::offset + 8, BodyVolumeRecord::z.get(ctx, rec));
        st_f(ctx, v + HitVolume::offset + 12, 1.0f);
    }
    for (u32 k = 0; k < FighterCombat::slot_count; ++k) {
        poll(ctx);
        u32 s = owner + FighterCombat::slots + ModeSlot::size * k;
        mode_slot_vcall(ctx, s, HitVolume::slot_deactivate, self);
        HitVolume::type.set(ctx, s, 0);
        vector4_unit_point(ctx, s + HitVolume::offset);
    }
    call(ctx, func_00318500, self, owner);
}

}  // namespace guest
