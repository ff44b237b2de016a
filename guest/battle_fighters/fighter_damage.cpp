// Damage and the hit reaction: the damage rule with its hit-count scaling and floor, the
// reaction set and state of a hit, the slide, gauges, statistics, effects and sounds of a hit,
// the knock-out reaction and the reaction by kind code.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

namespace {
constexpr u32 damage_hit_factor = 0x004B7858, damage_floor_factor = 0x004B7860;
constexpr u32 damage_attacker_gain = 0x004B7870, damage_victim_gain = 0x004B7880;
}  // namespace

GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's MT19937 generator
GUEST_DECLARE_EU(func_001E7600);  // ModeManager: end a linked code
GUEST_DECLARE_EU(func_001E7680);  // ModeManager: run a linked code
GUEST_DECLARE_EU(func_002E4240);  // sound on the first bank
GUEST_DECLARE_EU(func_002E45D0);  // positional sound on the battle's bank
GUEST_DECLARE_EU(func_002E5AB0);  // attached object
GUEST_DECLARE_EU(func_002E6290);  // knock-out reaction
GUEST_DECLARE_EU(func_002E6300);  // hit effects
GUEST_DECLARE_EU(func_002E7070);  // reaction-state request
GUEST_DECLARE_EU(func_002E8440);  // launch
GUEST_DECLARE_EU(func_002F1880);  // battle hit event
GUEST_DECLARE_EU(func_002F9750);  // battle effect pair
GUEST_DECLARE_EU(func_00307A30);  // kind-code reaction entries
GUEST_DECLARE_EU(func_0031E4E0);
GUEST_DECLARE2(func_0031E5F0, 0x0031E5F0, 0x00323370);  // gauge record: take life
GUEST_DECLARE_EU(func_0031EA60);  // gauge record: +24
GUEST_DECLARE2(func_0031EBB0, 0x0031EBB0, 0x00323900);  // gauge record: gauge gain
GUEST_DECLARE_EU(func_0035D380);  // statistics: hit taken
GUEST_DECLARE_EU(func_0035D400);  // statistics: damage taken
GUEST_DECLARE_EU(func_0035D450);  // statistics: hit given

static u32 damage_opponent(GuestContext* ctx, u32 f, u32 self) {
    u32 side = call(ctx, func_002EC3A0, self, call(ctx, func_002EC980, self, f));
    return call(ctx, func_002EC550, self, side, 0u);
}

// The ground slide: strength s (its sign the direction) and time factor t.
void fighter_slide_start(GuestContext* ctx, u32 f, f32 s, f32 t, u32 self) {
    st<u8>(ctx, f + 35128, 1);
    st<u8>(ctx, f + 35129, s < 0.0f ? 1 : 0);
    vcall(ctx, f + 35132, 0, 12, self);
    f32 q = ret_f_of(ctx);
    f32 scale = fmul(fabs_(s), q);
    st_f(ctx, f + 35136, scale);
    st<u32>(ctx, f + 35140, 0);
    st_f(ctx, f + 35144, scale);
    st<u32>(ctx, f + 35148, 0);
    st<u32>(ctx, f + 35152, 0);
    st_f(ctx, f + 35160, t);
}

static void damage_launch(GuestContext* ctx, u32 f, u32 floats, u32 self) {
    call(ctx, func_002E8440, self, f, ld_f(ctx, floats), ld_f(ctx, floats + 4), ld_f(ctx, floats + 8));
}

GUEST_FUNCTION_EU(0x002E6570, 0x180, func_002E6570) {
    u32 f = arg<0>(ctx), gain = arg<1>(ctx);
    f32 d = arg_f<0>(ctx);
    f32 floor = fmul(d, ld_f(ctx, damage_floor_factor));
    u32 attacker = damage_opponent(ctx, f, self);
    u32 n = ld<u16>(ctx, attacker + 34808);
    f32 s = d;
    for (u32 i = 2; i < n; ++i) {
        poll(ctx);
        s = fmul(s, ld_f(ctx, damage_hit_factor));
    }
    if (floor > s) s = floor;
    if (gain != 0)
        call(ctx, func_0031EBB0, self, Fighter::opponent.get(ctx, f) + Fighter::gauge,
             fmul(s, ld_f(ctx, damage_attacker_gain)));
    call(ctx, func_0031E5F0, self, f + Fighter::gauge, s);
    f32 taken = ret_f_of(ctx);
    if (gain != 0) call(ctx, func_0031EBB0, self, f + Fighter::gauge, fmul(taken, ld_f(ctx, damage_victim_gain)));
    call(ctx, func_0035D400, self, f + Fighter::stats, taken);
}

// The hit reaction. The Japanese release numbers the air state 56 as 57, and a hit handed over
// with set 1 alone never starts the knock-out reaction there.
static void damage_reaction(GuestContext* ctx, u32 f, u32 h, bool set1_only, bool jp, u32 self) {
    if (ld<u8>(ctx, f + 34821) != 0) {
        st<u8>(ctx, f + 34821, 0);
        u16 x = ld<u16>(ctx, f + 34822);
        bool plain = ld<u8>(ctx, f + 34824) == 0;
        fighter_start_state(ctx, f, plain ? (s32)x : (s32)x + 1000, plain, x, self);
        return;
    }
    if (AttackInfo::kind.get(ctx, h) == 2) {
        call(ctx, func_0031EA60, self, f + Fighter::gauge);
        if (!(ret_f_of(ctx) == 0.0f)) return;
    }
    bool set1;
    if (set1_only) {
        set1 = true;
    } else {
        s32 state = (s32)Fighter::state.get(ctx, f);
        bool air = (state >= 42 && state <= 48) || state == (jp ? 57 : 56);
        set1 = !air && ld<u8>(ctx, f + 34993) != 0;
    }
    u32 code = set1 ? AttackInfo::set1_code.get(ctx, h) : AttackInfo::set2_code.get(ctx, h);
    bool launched = (call(ctx, func_002E7070, self, f, code, 1u) & 0xFF) != 0;
    if (launched) {
        damage_launch(ctx, f, h + (set1 ? AttackInfo::set1_floats : AttackInfo::set2_floats), self);
    } else {
        call(ctx, func_002EA600, self, f, 0u);
        fighter_slide_start(ctx, f, AttackInfo::slide_strength.get(ctx, h), AttackInfo::slide_time.get(ctx, h), self);
        f32 stun = AttackInfo::stun.get(ctx, h);
        st_f(ctx, f + 34804, stun < 0.0f ? 24.0f : stun);
    }
    call(ctx, func_0035D380, self, f + Fighter::stats, 0u);
    call(ctx, func_0035D450, self, damage_opponent(ctx, f, self) + Fighter::stats, 1u);
    call(ctx, func_002E6570, self, f, 1u, AttackInfo::damage.get(ctx, h));
    if (AttackInfo::revival_mark.get(ctx, h) != 0) Fighter::revival_final.set(ctx, f, 1);
    call(ctx, func_002E6300, self, f, h);
    s16 kind = AttackInfo::kind.get(ctx, h);
    if (!set1_only && kind != -1)
        call(ctx, func_002F1880, self, ld<u32>(ctx, battle_state_ptr), (u32)(u16)kind, damage_opponent(ctx, f, self), f);
    u16 mode = AttackInfo::mode_code.get(ctx, h);
    if (mode != 0) {
        if (ld<u16>(ctx, f + 35248) != 0) {
            u32 other = ld<u32>(ctx, f + 35252);
            if (other != 0) {
                call(ctx, func_001E7600, self, other + Fighter::display_part, f);
                st<u32>(ctx, f + 35252, 0);
            }
            st<u16>(ctx, f + 35248, 0);
        }
        st<u16>(ctx, f + 35248, mode);
        u32 attacker = damage_opponent(ctx, f, self);
        st<u32>(ctx, f + 35252, attacker);
        call(ctx, func_001E7680, self, attacker + Fighter::display_part, f, (u32)ld<u16>(ctx, f + 35248));
        call(ctx, func_0031E4E0, self, f + Fighter::gauge);
    }
    if (launched || (jp && set1_only)) return;
    if (ld_f(ctx, f + Fighter::gauge) <= 0.0f) call(ctx, func_002E6290, self, f, h);
}

// The entry at +0x57C resumes at the end: $v1 holds the reaction flag (set after a launch), and the
// body keeps the victim in $s1 and the description in $s0, as the guard hit beside it does.
GUEST_FUNCTION_EU(0x002E66F0, 0x5F0, func_002E66F0) {
    if (entry == self + 0x57C) {
        if (reg(ctx, V1) != 0) return;
        u32 f = reg(ctx, S1);
        if (ld_f(ctx, f + Fighter::gauge) <= 0.0f) call(ctx, func_002E6290, self, f, reg(ctx, S0));
        return;
    }
    damage_reaction(ctx, arg<0>(ctx), arg<1>(ctx), (arg<2>(ctx) & 0xFF) != 0, false, self);
}
GUEST_ENTRY_EU(0x002E6C6C, func_002E66F0);
GUEST_FUNCTION_JP(0x002EAEB0, 0x5F0, func_002E66F0) {
    damage_reaction(ctx, arg<0>(ctx), arg<1>(ctx), (arg<2>(ctx) & 0xFF) != 0, true, self);
}

GUEST_FUNCTION_EU(0x002E6300, 0x270, func_002E6300) {
    if (entry == self + 0x264 || entry == self + 0x26C) return;  // its epilogue only
    u32 f = arg<0>(ctx), h = arg<1>(ctx);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        u32 side = call(ctx, func_002EC3A0, self, call(ctx, func_002EC980, self, f));
        u32 pair = h + AttackInfo::effect_pairs + 8 * i;
        call(ctx, func_002F9750, self, battle, i, (s32)ld<s16>(ctx, side + 44), ld_f(ctx, pair), ld_f(ctx, pair + 4));
    }
    u16 sound = AttackInfo::sound.get(ctx, h);
    if (sound != 0) {
        if (AttackInfo::sound_positional.get(ctx, h) != 0)
            call(ctx, func_002E45D0, self, f, (u32)sound, 1u);
        else
            call(ctx, func_002E4240, self, damage_opponent(ctx, f, self), (u32)sound, 1u);
    }
    if (AttackInfo::effect_kind.get(ctx, h) == 0) return;
    f32 offsets[3];
    for (f32& o : offsets) {
        poll(ctx);
        u32 r = call(ctx, func_00194460, self);
        f32 u = fdiv((f32)r, 4294967296.0f);  // the word as unsigned, over 2^32
        o = fadd(fmul(2.8f, u), -1.4f);
    }
    u32 p = h + AttackInfo::effect_position;
    f32 z = fadd(ld_f(ctx, p + 8), offsets[0]);
    f32 y = fadd(ld_f(ctx, p + 4), offsets[1]);
    f32 x = fadd(ld_f(ctx, p), offsets[2]);
    u32 w = h + AttackInfo::effect_words;
    call(ctx, func_002E5AB0, self, f, (u32)ld<u16>(ctx, w), (u32)ld<u16>(ctx, w + 2), (u32)ld<u16>(ctx, w + 4),
         (u32)ld<u16>(ctx, w + 6), battle != 0 ? battle + 608 : 0u, x, y, z);
}
GUEST_ENTRY_EU(0x002E6564, func_002E6300);
GUEST_ENTRY_EU(0x002E656C, func_002E6300);

GUEST_FUNCTION_EU(0x002E6290, 0x70, func_002E6290) {
    u32 f = arg<0>(ctx), h = arg<1>(ctx);
    if ((call(ctx, func_002E7070, self, f, (u32)AttackInfo::set2_code.get(ctx, h), 0u) & 0xFF) != 0)
        damage_launch(ctx, f, h + AttackInfo::set1_floats, self);
    else
        call(ctx, func_002EA600, self, f, 0u);
}

// The reaction by kind code. In the Japanese release a fighter without life that takes a
// second-entry reaction of code 9, 10 or 11 goes down at once (state 50) instead.
static void damage_kind_reaction(GuestContext* ctx, u32 f, u32 first, u32 kind, bool jp, u32 self) {
    Frame frame(ctx, 0x20);
    u32 block = frame.at(0);
    call(ctx, func_00307A30, self, block, kind);
    u32 e = first != 0 ? block : block + 16;
    u16 code = ld<u16>(ctx, e);
    if (jp && (first & 0xFF) == 0 && ld_f(ctx, f + Fighter::gauge) <= 0.0f && code >= 9 && code <= 11) {
        Fighter::requested_state.set(ctx, f, 50);
        Fighter::request_plain.set(ctx, f, 1);
        call(ctx, func_002E9980, self, f);
        return;
    }
    if (code == 0) return;
    if ((call(ctx, func_002E7070, self, f, (u32)code, 1u) & 0xFF) != 0) {
        call(ctx, func_002E8440, self, f, ld_f(ctx, e + 12), ld_f(ctx, e + 8), ld_f(ctx, e + 4));
    } else {
        call(ctx, func_002EA600, self, f, 0u);
        fighter_slide_start(ctx, f, ld_f(ctx, e + 8), ld_f(ctx, e + 4), self);
    }
}

GUEST_FUNCTION_EU(0x002E6130, 0x150, func_002E6130) {
    damage_kind_reaction(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), false, self);
}
GUEST_FUNCTION_JP(0x002EA850, 0x150, func_002E6130) {
    damage_kind_reaction(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), true, self);
}

}  // namespace guest
