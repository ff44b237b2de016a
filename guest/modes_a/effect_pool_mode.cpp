// The effect pool mode: events start effect objects that the owner creates by kind, kept in a
// lead record, six placed records and six fighter-effect records, two holders and a ring; every
// frame steps them, and the release and the stop hand them back.
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/modes_a/effect_modes.h"
#include "guest/modes_a/modes_a.h"

namespace guest {

namespace {
// Guest data of the executable, read at the moment of use.
constexpr u32 effect_pool_lead_f12 = 0x004B4228, effect_pool_lead_f13 = 0x004B4230;
constexpr u32 effect_pool_lead_w1 = 0x004B44F0, effect_pool_lead_w2 = 0x004B44F8;
constexpr u32 effect_pool_placed_f12 = 0x004B4250, effect_pool_placed_f13 = 0x004B4258;
constexpr u32 effect_pool_placed_w1 = 0x004B44E0, effect_pool_placed_w2 = 0x004B44E8;
constexpr u32 effect_pool_lifetime = 0x004B4260;
constexpr u32 effect_pool_code2_value = 0x004B4240;  // 16 bytes
constexpr u32 effect_pool_code2_float = 0x004B4268, effect_pool_code3_float = 0x004B4270;
constexpr u32 effect_pool_element_ids = 0x004B7F50;  // twelve u16
constexpr u32 effect_pool_element_count = 12;
// The effect objects' command slot ids of the spawn.
constexpr u32 effect_pool_cmd_scale = 12, effect_pool_cmd_value = 13;
constexpr u32 effect_pool_slot_follow = 116, effect_pool_slot_place = 120;
}  // namespace

GUEST_DECLARE_EU(func_00315AC0);  // random pair around a fighter
GUEST_DECLARE_EU(func_00315D20);  // fighter-effect start
GUEST_DECLARE_EU(func_003348B0);  // fighter-effect record reset
GUEST_DECLARE_EU(func_00334A60);  // fighter-effect record set-up
GUEST_DECLARE_EU(func_00334A80);  // placed record step
GUEST_DECLARE_EU(func_003355F0);  // placed record release
GUEST_DECLARE_EU(func_00335660);  // placed record start
GUEST_DECLARE_EU(func_00335FC0);  // placed record set-up
GUEST_DECLARE2(func_00336050, 0x00336050, 0x0033B180);  // lead record step
GUEST_DECLARE_EU(func_00336E90);  // lead record finish without the owner
GUEST_DECLARE_EU(func_00336EE0);  // lead record finish
GUEST_DECLARE_EU(func_00337060);  // lead record release
GUEST_DECLARE_EU(func_003370E0);  // lead record start
GUEST_DECLARE_EU(func_00337360);  // lead record set-up
GUEST_DECLARE_EU(func_0031E4A0);  // GaugeRecord timed flag set
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // a ModeManager's element record by id
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's MT19937 generator
GUEST_DECLARE(func_0013AEA0);  // the default identity matrix
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation from a Vector4

static u32 effect_pool_placed(u32 mode, u32 i) { return mode + EffectPoolMode::placed + EffectPoolMode::placed_size * i; }
static u32 effect_pool_fighter(u32 mode, u32 i) {
    return GameMode::members(mode) + EffectPoolMode::fighter_effects + FighterEffectRecord::size * i;
}

// Places the object at the default identity moved by `offset` (a Vector4 in guest memory).
static void effect_pool_place(GuestContext* ctx, u32 obj, u32 offset, u32 ra) {
    Frame f(ctx, 0x80);
    u32 m = f.at(0x00), p = f.at(0x40);
    call(ctx, func_0013AEA0, ra, m);
    call(ctx, func_00164B80, ra, m, offset);
    call(ctx, func_0013ADA0, ra, p, m);
    vcall(ctx, obj, ObjectHolder::object_vtable, effect_pool_slot_follow, ra, p);
}

// func_00316230(mode, owner): the constructor.
GUEST_FUNCTION_EU(0x00316230, 0x4B0, func_00316230) {
    u32 mode = arg<0>(ctx), owner = arg<1>(ctx);
    call(ctx, func_001E87D0, self, mode, owner);
    GameMode::vtable.set(ctx, mode, EffectPoolMode::vt_mode);
    u32 lead = mode + EffectPoolMode::lead;
    st<u8>(ctx, lead, 0);
    for (u32 o = 4; o <= 24; o += 4) st<u32>(ctx, lead + o, 0);  // no poll: six words
    call(ctx, func_002AC130, self, lead + 32);
    for (u32 o = 96; o <= 104; o += 4) st<u32>(ctx, lead + o, 0);  // no poll: three words
    st<u16>(ctx, lead + 108, 0xFFFF);
    st<u32>(ctx, lead + 112, 0);
    st<u32>(ctx, lead + 116, 0);
    st<s32>(ctx, lead + 120, -1);
    st<s32>(ctx, lead + 124, -1);
    for (u32 i = 0; i < EffectPoolMode::record_count; ++i) {
        poll(ctx);
        u32 r = effect_pool_placed(mode, i);
        st<u8>(ctx, r, 0);
        for (u32 o = 4; o <= 16; o += 4) st<u32>(ctx, r + o, 0);  // no poll: four words
        call(ctx, func_002AC130, self, r + 32);
        st<u32>(ctx, r + 96, 0);
        st<u32>(ctx, r + 100, 0);
        st<u16>(ctx, r + 104, 0);
        st<s32>(ctx, r + 108, -1);
        st<s32>(ctx, r + 112, -1);
    }
    for (u32 i = 0; i < EffectPoolMode::record_count; ++i) {
        poll(ctx);
        u32 e = effect_pool_fighter(mode, i);
        FighterEffectRecord::active.set(ctx, e, 0);
        FighterEffectRecord::object.set(ctx, e, 0);
        FighterEffectRecord::fighter.set(ctx, e, 0);
        FighterEffectRecord::kind.set(ctx, e, 0);
    }
    for (u32 h = EffectPoolMode::holder_a; h <= EffectPoolMode::holder_b; h += ObjectHolder::size) {  // no poll: two holders
        ObjectHolder::object.set(ctx, mode + h, 0);
        ObjectHolder::keep.set(ctx, mode + h, 0);
    }
    u32 ring = mode + EffectPoolMode::ring;
    for (u32 k = 0; k < ObjectHolderRing::count; ++k) {
        poll(ctx);
        u32 h = ring + ObjectHolderRing::holders + ObjectHolder::size * k;
        ObjectHolder::object.set(ctx, h, 0);
        ObjectHolder::keep.set(ctx, h, 0);
    }
    call(ctx, func_001E7390, self, ring);
    call(ctx, func_00337360, self, lead, (u32)EffectPoolMode::kind_lead, ld<u32>(ctx, effect_pool_lead_w1),
         ld<u32>(ctx, effect_pool_lead_w2), ld_f(ctx, effect_pool_lead_f12), ld_f(ctx, effect_pool_lead_f13));
    for (u32 i = 0; i < EffectPoolMode::record_count; ++i) {
        poll(ctx);
        call(ctx, func_00335FC0, self, effect_pool_placed(mode, i), (u32)EffectPoolMode::kind_placed,
             ld<u32>(ctx, effect_pool_placed_w1), ld<u32>(ctx, effect_pool_placed_w2), ld_f(ctx, effect_pool_placed_f12),
             ld_f(ctx, effect_pool_placed_f13));
        call(ctx, func_00334A60, self, effect_pool_fighter(mode, i), (u32)EffectPoolMode::kind_fighter);
    }
    call(ctx, func_001E75C0, self, mode + EffectPoolMode::holder_a);
    call(ctx, func_001E75C0, self, mode + EffectPoolMode::holder_b);
    call(ctx, func_001E7390, self, ring);
    ret(ctx, mode);
}

// func_00315890(mode, flags): the deleting destructor; the release method hands the records back.
GUEST_FUNCTION_EU(0x00315890, 0xB0, func_00315890) {
    u32 mode = arg<0>(ctx), flags = arg<1>(ctx);
    if (mode == 0) return ret(ctx, 0);
    GameMode::vtable.set(ctx, mode, EffectPoolMode::vt_mode);
    mode_destroy_base(ctx, mode, self);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, mode);
    ret(ctx, mode);
}

// func_003160E0(mode, f12 step): the per-frame update.
GUEST_FUNCTION_EU(0x003160E0, 0x150, func_003160E0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    call(ctx, func_00336050, self, mode + EffectPoolMode::lead, mode, BattleState::step_time.get(ctx, battle));
    for (u32 i = 0; i < EffectPoolMode::record_count; ++i) {
        poll(ctx);
        call(ctx, func_00334A80, self, effect_pool_placed(mode, i), mode, BattleState::step_time.get(ctx, battle));
        u32 e = effect_pool_fighter(mode, i);
        if (FighterEffectRecord::active.get(ctx, e) == 0) continue;
        u32 obj = FighterEffectRecord::object.get(ctx, e);
        if (obj == 0) {  // excluded by the record's invariant: clear it without touching an object
            FighterEffectRecord::active.set(ctx, e, 0);
            FighterEffectRecord::fighter.set(ctx, e, 0);
            continue;
        }
        if (vcall(ctx, obj, ObjectHolder::object_vtable, ObjectHolder::slot_busy, self) == 0) {
            call(ctx, func_003348B0, self, e);
            continue;
        }
        if (u32 f = FighterEffectRecord::fighter.get(ctx, e)) Fighter::byte_35128.set(ctx, f, 0);
        f32 age = fadd(FighterEffectRecord::age.get(ctx, e), BattleState::step_time.get(ctx, battle));
        FighterEffectRecord::age.set(ctx, e, age);
        if (!(age <= ld_f(ctx, effect_pool_lifetime))) call(ctx, func_003348B0, self, e);
    }
    call(ctx, func_001E7430, self, mode + EffectPoolMode::holder_a);
    call(ctx, func_001E7430, self, mode + EffectPoolMode::holder_b);
    call(ctx, func_001E7230, self, mode + EffectPoolMode::ring);
}

// func_00315F10(mode, payload, code): the event handler.
GUEST_FUNCTION_EU(0x00315F10, 0x1D0, func_00315F10) {
    u32 mode = arg<0>(ctx), payload = arg<1>(ctx), code = arg<2>(ctx);
    u32 owner = GameMode::owner.get(ctx, mode);
    switch (code) {
    case 469: case 470: case 471:
        call(ctx, func_001E72D0, self, mode + EffectPoolMode::ring, payload, 1u);
        return;
    case 463:
        call(ctx, func_001E7530, self, mode + EffectPoolMode::holder_b, payload, 0u);
        return;
    case 467: case 468:
        call(ctx, func_001E7530, self, mode + EffectPoolMode::holder_a, payload, 0u);
        return;
    case 459: {
        u32 record = 0;
        for (u32 i = 0; i < EffectPoolMode::record_count && record == 0; ++i) {
            poll(ctx);
            if (ld<u8>(ctx, effect_pool_placed(mode, i)) == 0) record = effect_pool_placed(mode, i);
        }
        if (record == 0) return;
        u32 source = Fighter::opponent.get(ctx, GameMode::fighter.get(ctx, mode));
        if (source == 0) return;
        Frame f(ctx, 0x40);
        for (u32 k = 0; k < 64; k += 16) st128(ctx, f.at(k), ld128(ctx, payload + k));  // no poll: four rows
        call(ctx, func_00335660, self, record, owner, source, f.at(0));
        return;
    }
    case 472: {
        Frame f(ctx, 0x40);
        for (u32 k = 0; k < 64; k += 16) st128(ctx, f.at(k), ld128(ctx, payload + k));  // no poll: four rows
        call(ctx, func_003370E0, self, mode + EffectPoolMode::lead, owner, f.at(0));
        return;
    }
    case 473:
        call(ctx, func_00336EE0, self, mode + EffectPoolMode::lead, owner, 1u);
        return;
    default:
        call(ctx, func_001E8090, self, mode, payload, code);
    }
}

// Code 2's step: a positive K sets the fighter's colour from `value` and starts its timed flag 2;
// then the random pair with K.
static void effect_pool_code2(GuestContext* ctx, u32 mode, u32 owner, u32 fighter, f32 k, u32 value, u32 self) {
    if (!(k <= 0.0f)) {
        st128(ctx, fighter + Fighter::target_colour, ld128(ctx, value));
        call(ctx, func_0031E4A0, self, fighter + Fighter::gauge, 2u, k);
    }
    call(ctx, func_00315AC0, self, mode, owner, fighter, k);
}

// The mode's first free fighter-effect record started with the fighter; whether one was free.
static bool effect_pool_start_free(GuestContext* ctx, u32 mode, u32 owner, u32 fighter, u32 self) {
    for (u32 i = 0; i < EffectPoolMode::record_count; ++i) {
        poll(ctx);
        u32 e = effect_pool_fighter(mode, i);
        if (FighterEffectRecord::active.get(ctx, e) != 0) continue;
        call(ctx, func_00315D20, self, e, owner, fighter);
        return true;
    }
    return false;
}

// func_003159A0(mode, fighter, code): a fighter event; code 1 starts a fighter effect, 2 a timed
// flag and a random pair, 3 a random pair.
GUEST_FUNCTION_EU(0x003159A0, 0x120, func_003159A0) {
    u32 mode = arg<0>(ctx), fighter = arg<1>(ctx), code = arg<2>(ctx) & 0xFFFF;
    if (fighter == 0) return;
    u32 owner = GameMode::owner.get(ctx, mode);
    if (code == 3) {
        call(ctx, func_00315AC0, self, mode, owner, fighter, ld_f(ctx, effect_pool_code3_float));
    } else if (code == 2) {
        effect_pool_code2(ctx, mode, owner, fighter, ld_f(ctx, effect_pool_code2_float), effect_pool_code2_value, self);
    } else if (code == 1) {
        effect_pool_start_free(ctx, mode, owner, fighter, self);
    }
}

// The Japanese mode's fields lie 256 bytes further on. Its code 1 goes on as code 2 does once it
// has started a record, with its own K. The size is the European twin's: no Japanese neighbour of
// it is placed.
GUEST_FUNCTION_JP(0x0031A7E0, 0x120, func_003159A0) {
    constexpr u32 jp_code1_float = 0x004BAAC0, jp_code2_float = 0x004BAAC8, jp_code3_float = 0x004BAAD0;
    constexpr u32 jp_code2_value = 0x004BAAA0;  // 16 bytes
    u32 mode = arg<0>(ctx), fighter = arg<1>(ctx), code = arg<2>(ctx) & 0xFFFF;
    if (fighter == 0) return;
    u32 owner = GameMode::owner.get(ctx, mode);
    if (code == 3) {
        call(ctx, func_00315AC0, self, mode, owner, fighter, ld_f(ctx, jp_code3_float));
    } else if (code == 2) {
        effect_pool_code2(ctx, mode, owner, fighter, ld_f(ctx, jp_code2_float), jp_code2_value, self);
    } else if (code == 1) {
        if (effect_pool_start_free(ctx, mode, owner, fighter, self))
            effect_pool_code2(ctx, mode, owner, fighter, ld_f(ctx, jp_code1_float), jp_code2_value, self);
    }
}

// func_00315AC0(mode, owner, fighter, f12 value): two effects from random element records of the
// fighter, each placed at a random offset within 3.0 of its origin.
GUEST_FUNCTION_EU(0x00315AC0, 0x260, func_00315AC0) {
    u32 owner = arg<1>(ctx), fighter = arg<2>(ctx);
    f32 value = arg_f<0>(ctx);
    Frame f(ctx, 0x30);
    u32 scale = f.at(0x00), val = f.at(0x04), offset = f.at(0x10);
    for (u32 pass = 0; pass < 2; ++pass) {
        poll(ctx);
        u32 r = call(ctx, func_00194460, self);
        u16 id = ld<u16>(ctx, effect_pool_element_ids + 2 * (r % effect_pool_element_count));
        u32 rec = call(ctx, func_00158A30, self, fighter + Fighter::display_part, (u32)id);
        u32 obj = modes_create(ctx, owner, EffectPoolMode::kind_spawn, rec, BattleState::second_node, self);
        if (obj == 0) continue;
        st_f(ctx, scale, 2.0f);
        st_f(ctx, val, value);
        vcall(ctx, obj, ObjectHolder::object_vtable, ObjectHolder::slot_notify, self, effect_pool_cmd_scale, scale);
        vcall(ctx, obj, ObjectHolder::object_vtable, ObjectHolder::slot_notify, self, effect_pool_cmd_value, val);
        f32 u[3];
        for (f32& x : u) x = fmul((f32)call(ctx, func_00194460, self), 2.3283064e-10f);  // no poll: three draws
        st_f(ctx, offset, fadd(-3.0f, fmul(6.0f, u[2])));
        st_f(ctx, offset + 4, fadd(-3.0f, fmul(6.0f, u[1])));
        st_f(ctx, offset + 8, fadd(-3.0f, fmul(6.0f, u[0])));
        st_f(ctx, offset + 12, 1.0f);
        effect_pool_place(ctx, obj, offset, self);
    }
}

// func_00315D20(record, owner, fighter or 0): starts a fighter effect in the record.
GUEST_FUNCTION_EU(0x00315D20, 0xF0, func_00315D20) {
    u32 e = arg<0>(ctx), owner = arg<1>(ctx), fighter = arg<2>(ctx);
    if (FighterEffectRecord::active.get(ctx, e) != 0) call(ctx, func_003348B0, self, e);
    u32 obj = modes_create(ctx, owner, FighterEffectRecord::kind.get(ctx, e),
                           fighter != 0 ? fighter + Fighter::display_part + ModeManager::second_base : 0,
                           BattleState::second_node, self);
    FighterEffectRecord::object.set(ctx, e, obj);
    if (obj == 0) return;
    Frame f(ctx, 0x10);
    u32 offset = f.at(0);
    st_f(ctx, offset, 0.0f);
    st_f(ctx, offset + 4, -8.0f);
    st_f(ctx, offset + 8, 0.0f);
    st_f(ctx, offset + 12, 1.0f);
    effect_pool_place(ctx, obj, offset, self);
    FighterEffectRecord::fighter.set(ctx, e, fighter);
    if (fighter != 0) GaugeRecord::rate.set(ctx, fighter + Fighter::gauge, ld_f(ctx, boosted_gauge_rate));
    FighterEffectRecord::age.set(ctx, e, 0.0f);
    FighterEffectRecord::active.set(ctx, e, 1);
}

// func_00315E10(mode): releases everything the mode holds.
GUEST_FUNCTION_EU(0x00315E10, 0x90, func_00315E10) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_00337060, self, mode + EffectPoolMode::lead);
    for (u32 i = 0; i < EffectPoolMode::record_count; ++i) {
        poll(ctx);
        call(ctx, func_003355F0, self, effect_pool_placed(mode, i));
        call(ctx, func_003348B0, self, effect_pool_fighter(mode, i));
    }
    call(ctx, func_001E74C0, self, mode + EffectPoolMode::holder_a);
    call(ctx, func_001E74C0, self, mode + EffectPoolMode::holder_b);
    call(ctx, func_001E7240, self, mode + EffectPoolMode::ring);
    call(ctx, func_001E7100, self, mode);
}

// func_00315EA0(mode): the stop; holder A keeps its object, which receives the battle block.
GUEST_FUNCTION_EU(0x00315EA0, 0x70, func_00315EA0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_00336E90, self, mode + EffectPoolMode::lead);
    if (u32 battle = ld<u32>(ctx, battle_state_ptr)) {
        if (u32 obj = call(ctx, func_001E73E0, self, mode + EffectPoolMode::holder_a))
            vcall(ctx, obj, ObjectHolder::object_vtable, effect_pool_slot_place, self, battle + BattleState::second_node);
    }
    call(ctx, func_001E74C0, self, mode + EffectPoolMode::holder_b);
    call(ctx, func_001E7240, self, mode + EffectPoolMode::ring);
}

// func_00315940(mode): resets the six fighter-effect records.
GUEST_FUNCTION_EU(0x00315940, 0x50, func_00315940) {
    u32 mode = arg<0>(ctx);
    for (u32 i = 0; i < EffectPoolMode::record_count; ++i) {
        poll(ctx);
        call(ctx, func_003348B0, self, effect_pool_fighter(mode, i));
    }
}

GUEST_FUNCTION_EU(0x00315990, 0x10, func_00315990) {}

}  // namespace guest
