// The effect member mode: events start its effect member and its effect key record, hand it a
// watched object and objects for its holder and ring; every frame steps them, and the releases
// hand them back. The member's own destructor lies with these methods.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_a/effect_modes.h"

namespace guest {

namespace {
// Guest data of the executable: the member's words and float, read at the set-up.
constexpr u32 effect_member_w1 = 0x004B43E0, effect_member_w2 = 0x004B43E8, effect_member_f12 = 0x004B3F98;
constexpr u32 effect_member_kind = 129, effect_member_key_first = 131, effect_member_key_second = 130,
              effect_member_key_word = 16;
constexpr u32 effect_member_slot_place = 120;
}  // namespace

GUEST_DECLARE_EU(func_0034C3E0);  // the ModeProjectile step
GUEST_DECLARE_EU(func_0034C6D0);  // the ModeProjectile release
GUEST_DECLARE_EU(func_0034C760);  // the ModeProjectile start
GUEST_DECLARE_EU(func_0034CAF0);  // the ModeProjectile set-up
GUEST_DECLARE_EU(func_0034CBA0);  // effect key record start
GUEST_DECLARE_EU(func_0034CDA0);  // effect key record set-up

// func_00316C10(mode, owner): the constructor, also run by the derived class's.
GUEST_FUNCTION_EU(0x00316C10, 0x210, func_00316C10) {
    u32 mode = arg<0>(ctx), owner = arg<1>(ctx);
    call(ctx, func_001E87D0, self, mode, owner);
    GameMode::vtable.set(ctx, mode, EffectMemberMode::vt_mode);
    EffectMemberMode::watched.set(ctx, mode, 0);
    ObjectHolder::object.set(ctx, mode + EffectMemberMode::holder, 0);
    ObjectHolder::keep.set(ctx, mode + EffectMemberMode::holder, 0);
    u32 ring = mode + EffectMemberMode::ring;
    for (u32 k = 0; k < ObjectHolderRing::count; ++k) {
        poll(ctx);
        u32 h = ring + ObjectHolderRing::holders + ObjectHolder::size * k;
        ObjectHolder::object.set(ctx, h, 0);
        ObjectHolder::keep.set(ctx, h, 0);
    }
    call(ctx, func_001E7390, self, ring);
    u32 m = mode + EffectMemberMode::member;
    ModeProjectile::vptr.set(ctx, m, ModeProjectile::vt_record);
    ModeProjectile::active.set(ctx, m, 0);
    ModeProjectile::byte1.set(ctx, m, 0);
    for (u32 o = 4; o <= 12; o += 4) st<u32>(ctx, m + o, 0);  // no poll: three words
    call(ctx, func_002AC130, self, m + ModeProjectile::orientation);
    vector4_unit_point(ctx, m + ModeProjectile::start);
    vector4_unit_point(ctx, m + ModeProjectile::direction);
    ModeProjectile::slot.set(ctx, m, 0);
    ModeProjectile::type.set(ctx, m, 0);
    for (u32 o = 120; o <= 128; o += 4) st<u32>(ctx, m + o, 0);  // no poll: three words
    EffectMemberMode::key_first.set(ctx, mode, 0);
    EffectMemberMode::key_second.set(ctx, mode, 0);
    EffectMemberMode::key_word.set(ctx, mode, 1000);
    EffectMemberMode::watched.set(ctx, mode, 0);
    call(ctx, func_001E75C0, self, mode + EffectMemberMode::holder);
    call(ctx, func_001E7390, self, ring);
    ret(ctx, mode);
}

// func_00316890(mode, flags): the deleting destructor; the releases hand the objects back.
GUEST_FUNCTION_EU(0x00316890, 0xC0, func_00316890) {
    u32 mode = arg<0>(ctx), flags = arg<1>(ctx);
    if (mode == 0) return ret(ctx, 0);
    GameMode::vtable.set(ctx, mode, EffectMemberMode::vt_mode);
    ModeProjectile::vptr.set(ctx, mode + EffectMemberMode::member, ModeProjectile::vt_record);
    mode_destroy_base(ctx, mode, self);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, mode);
    ret(ctx, mode);
}

// func_00316E20(member, flags): the member's deleting destructor.
GUEST_FUNCTION_EU(0x00316E20, 0x50, func_00316E20) {
    u32 m = arg<0>(ctx), flags = arg<1>(ctx);
    if (m == 0) return ret(ctx, 0);
    ModeProjectile::vptr.set(ctx, m, ModeProjectile::vt_record);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, m);
    ret(ctx, m);
}

// func_00316BB0(mode): gives the member and the key record their kinds and values.
GUEST_FUNCTION_EU(0x00316BB0, 0x60, func_00316BB0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_0034CAF0, self, mode + EffectMemberMode::member, effect_member_kind, ld<u32>(ctx, effect_member_w1),
         ld<u32>(ctx, effect_member_w2), ld_f(ctx, effect_member_f12));
    call(ctx, func_0034CDA0, self, mode + EffectMemberMode::key, effect_member_key_first, effect_member_key_second,
         effect_member_key_word);
}

// func_00316B30(mode, f12 step): the per-frame update; a watched object is forgotten once idle.
GUEST_FUNCTION_EU(0x00316B30, 0x80, func_00316B30) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    if (u32 w = EffectMemberMode::watched.get(ctx, mode)) {
        if (vcall(ctx, w, ObjectHolder::object_vtable, ObjectHolder::slot_busy, self) == 0)
            EffectMemberMode::watched.set(ctx, mode, 0);
    }
    call(ctx, func_001E7430, self, mode + EffectMemberMode::holder);
    call(ctx, func_001E7230, self, mode + EffectMemberMode::ring);
    call(ctx, func_0034C3E0, self, mode + EffectMemberMode::member, mode, BattleState::step_time.get(ctx, battle));
}

// func_00316A70(mode, payload, code): the event handler.
GUEST_FUNCTION_EU(0x00316A70, 0xC0, func_00316A70) {
    u32 mode = arg<0>(ctx), payload = arg<1>(ctx), code = arg<2>(ctx);
    u32 owner = GameMode::owner.get(ctx, mode);
    switch (code) {
    case 127: call(ctx, func_0034C760, self, mode + EffectMemberMode::member, owner); return;
    case 128: call(ctx, func_0034CBA0, self, mode + EffectMemberMode::key, owner); return;
    case 124: case 125: call(ctx, func_001E72D0, self, mode + EffectMemberMode::ring, payload, 1u); return;
    case 117: call(ctx, func_001E7530, self, mode + EffectMemberMode::holder, payload, 0u); return;
    case 120: EffectMemberMode::watched.set(ctx, mode, payload); return;
    default: call(ctx, func_001E8090, self, mode, payload, code);
    }
}

// The releases: a still-busy watched object gets the battle block and is forgotten.
static void effect_member_release(GuestContext* ctx, u32 mode, u32 ra) {
    u32 w = EffectMemberMode::watched.get(ctx, mode);
    if (w != 0 && vcall(ctx, w, ObjectHolder::object_vtable, ObjectHolder::slot_busy, ra) != 0) {
        if (u32 battle = ld<u32>(ctx, battle_state_ptr)) {
            vcall(ctx, w, ObjectHolder::object_vtable, effect_member_slot_place, ra, battle + BattleState::second_node);
            EffectMemberMode::watched.set(ctx, mode, 0);
        }
    }
    call(ctx, func_001E74C0, ra, mode + EffectMemberMode::holder);
    call(ctx, func_001E7240, ra, mode + EffectMemberMode::ring);
    call(ctx, func_0034C6D0, ra, mode + EffectMemberMode::member);
}

GUEST_FUNCTION_EU(0x00316950, 0x90, func_00316950) {
    u32 mode = arg<0>(ctx);
    effect_member_release(ctx, mode, self);
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION_EU(0x003169E0, 0x90, func_003169E0) { effect_member_release(ctx, arg<0>(ctx), self); }

}  // namespace guest
