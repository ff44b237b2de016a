// The emitter effect-record mode: the volley mode of game-mode classes B loaded with its own
// resource codes and an effect record of its own: a ray that grows along its placement until its
// tip probe or the stage's faces stop it, places impact objects with sounds, pulses its probe and
// narrows away when told to finish.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_a/mode_slot.h"
#include "guest/modes_e/modes_e.h"
#include "guest/modes_f/chain_mode.h"

namespace guest {

GUEST_DECLARE2(func_00328A50, 0x00328A50, 0x0032D960);  // volley mode constructor
GUEST_DECLARE2(func_00327AB0, 0x00327AB0, 0x0032C9C0);  // its effect table set-up
GUEST_DECLARE2(func_003284C0, 0x003284C0, 0x0032D3D0);  // its record reset
GUEST_DECLARE_EU(func_00328890);  // its frame step
GUEST_DECLARE2(func_003286B0, 0x003286B0, 0x0032D5C0);  // its events
GUEST_DECLARE2(func_00328550, 0x00328550, 0x0032D460);  // its release step
GUEST_DECLARE2(func_00328670, 0x00328670, 0x0032D580);  // its short release step
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE(func_0013AEA0);  // identity rotation
GUEST_DECLARE_EU(func_00180BE0);  // scale by a vector
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector by matrix
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // xyz length
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's random numbers
GUEST_DECLARE_EU(func_00156720);  // query vector
GUEST_DECLARE_EU(func_00156670);  // query four-vector part
GUEST_DECLARE_EU(func_00156650);  // query key
GUEST_DECLARE_EU(func_00156620);  // vector x
GUEST_DECLARE_EU(func_00156610);  // vector y
GUEST_DECLARE_EU(func_00156630);  // vector z
GUEST_DECLARE_EU(func_00156640);  // vector w
GUEST_DECLARE_EU(func_0023DCD0);  // segment against the stage's faces
GUEST_DECLARE2(func_0023C3F0, 0x0023C3F0, 0x0023F320);  // scene object placed by a matrix
GUEST_DECLARE2(func_001E8040, 0x001E8040, 0x001E9AC0);  // mode: positional sound
GUEST_DECLARE2(func_001E8010, 0x001E8010, 0x001E9A90);  // mode: second sound
GUEST_DECLARE2(func_00318060, 0x00318060, 0x0031CDA0);  // take a ModeSlot from a pool
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // place a slot
GUEST_DECLARE2(func_0023E970, 0x0023E970, 0x002418A0);  // a stage face's record acting at a point

namespace {

namespace R = PlacedEffectRecord;
namespace X = EmitterEffectMode;
constexpr u32 emitter_remap_table = 0x004BD5B0;
constexpr DataAddr emitter_cases{0x004BB2D0, 0x004C1B80};  // the event handler's jump table, codes 183 to 191
u32 emitter_record(u32 mode) { return GameMode::members(mode) + X::record; }
constexpr f32 emitter_finish_time = 30.0f;


// The point at distance z along the record's local z axis.
void emitter_apply(GuestContext* ctx, u32 r, f32 z, u32 out, u32 ra) {
    Frame f(ctx, 0x10);
    u32 v = f.at(0);
    modes_f_vec(ctx, v, 0.0f, 0.0f, z, 1.0f);
    call(ctx, func_002ACE80, ra, out, v, r + R::placement);
}

f32 emitter_distance(GuestContext* ctx, u32 a, u32 b, u32 ra) {
    Frame f(ctx, 0x10);
    u32 d = f.at(0);
    modes_f_vec(ctx, d, fsub(ld_f(ctx, a), ld_f(ctx, b)), fsub(ld_f(ctx, a + 4), ld_f(ctx, b + 4)),
                fsub(ld_f(ctx, a + 8), ld_f(ctx, b + 8)), 1.0f);
    call(ctx, func_002AD340, ra, d);
    return ret_f_of(ctx);
}

// The record stopped at once: probe finished, object released, fields cleared.
void emitter_stop(GuestContext* ctx, u32 r, u32 ra) {
    u32 probe = R::slot.get(ctx, r);
    if (probe != 0) {
        vcall(ctx, probe, ModeSlot::vtable.offset, 20, ra);
        R::slot.set(ctx, r, 0);
    }
    vcall(ctx, R::object.get(ctx, r), 144, 88, ra);
    R::object.set(ctx, r, 0);
    R::manager.set(ctx, r, 0);
    R::phase.set(ctx, r, 0);
    R::tip.set(ctx, r, 0.0f);
    R::length.set(ctx, r, 0.0f);
    R::state.set(ctx, r, 0);
}

// The record told to finish: the 30-unit narrowing, and the probe finished.
void emitter_finish(GuestContext* ctx, u32 r, u32 ra) {
    if (R::state.get(ctx, r) == 0) return;
    R::phase.set(ctx, r, 2);
    R::fade_timer.set(ctx, r, emitter_finish_time);
    u32 probe = R::slot.get(ctx, r);
    if (probe != 0) vcall(ctx, probe, ModeSlot::vtable.offset, 20, ra);
}

// A colour of the query: the vector's four components times 255, truncated to bytes.
u32 emitter_colour(GuestContext* ctx, u32 v, u32 ra) {
    const GuestFunction parts[4] = {func_00156620, func_00156610, func_00156630, func_00156640};
    u32 packed = 0;
    for (u32 i = 0; i < 4; ++i) {  // no poll: four components
        call(ctx, parts[i], ra, v);
        f32 c = fmul(ret_f_of(ctx), 255.0f);
        u32 n = c < 2147483648.0f ? (u32)cvt_w_s(c) : (u32)cvt_w_s(fsub(c, 2147483648.0f)) | 0x80000000u;
        packed |= (n & 0xFF) << (8 * i);
    }
    return packed;
}

void emitter_build_query(GuestContext* ctx, u32 q, u32 ra) {
    Frame f(ctx, 0x60);
    u32 v[3] = {f.at(0x00), f.at(0x10), f.at(0x20)};
    u32 key = f.at(0x30), grey = f.at(0x40);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three vectors
        modes_f_vec(ctx, v[i], 0.0f, 0.0f, 0.0f, 1.0f);
        call(ctx, func_00156720, ra, v[i]);
    }
    call(ctx, func_00156670, ra, q, v[0], v[1], v[2]);
    st<u32>(ctx, key, 0);
    st<u16>(ctx, key + 4, 0);
    st<u16>(ctx, key + 6, 0);
    call(ctx, func_00156650, ra, q + 64, key);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three colours
        modes_f_vec(ctx, grey, 0.5f, 0.5f, 0.5f, 0.5f);
        st<u32>(ctx, q + 72 + 4 * i, emitter_colour(ctx, grey, ra));
    }
}

}  // namespace

// ---- The mode ---------------------------------------------------------------------------------

// The Japanese twins find the record and the base's members 256 bytes further on. Where they lie
// in the order of the European functions each takes the distance to the next Japanese function
// given (the same as its European twin's size there).
GUEST_FUNCTION2(0x0034F0A0, 0x80, 0x00354160, 0x80, func_0034F0A0) {
    u32 mode = arg<0>(ctx), r = emitter_record(mode);
    call(ctx, func_00328A50, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, X::vt_mode);
    placed_effect_record_defaults(ctx, r, self);
    ret(ctx, mode);
}

GUEST_FUNCTION2(0x0034DB40, 0xC0, 0x00352BC0, 0xC0, func_0034DB40) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) {
        GameMode::vtable.set(ctx, mode, X::vt_mode);
        GameMode::vtable.set(ctx, mode, eu_data(ctx, X::vt_base, "emitter effect-record mode: its base's vtable"));
    }
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

// The record loaded with code 194 in place; its probe and smoothed length are kept.
GUEST_FUNCTION2(0x0034EFD0, 0x90, 0x00354090, 0x90, func_0034EFD0) {
    u32 mode = arg<0>(ctx), r = emitter_record(mode);
    const char* what = "emitter effect-record mode set-up: a record value";
    vcall(ctx, mode, GameMode::vtable.offset, 116, self);
    R::state.set(ctx, r, 0);
    R::fade_timer.set(ctx, r, 0.0f);
    R::pulse_clock.set(ctx, r, 0.0f);
    R::pulse_period.set(ctx, r, eu_ld<f32>(ctx, 0x004B3FA8, what));
    R::phase.set(ctx, r, 0);
    R::object.set(ctx, r, 0);
    R::manager.set(ctx, r, 0);
    call(ctx, func_002AC130, self, r + R::placement);
    R::tip.set(ctx, r, 0.0f);
    R::cool_down.set(ctx, r, 0.0f);
    R::object_id.set(ctx, r, 194);
    R::speed.set(ctx, r, eu_ld<f32>(ctx, 0x004B3FA0, what));
    R::first_sound.set(ctx, r, eu_ld<s32>(ctx, 0x004B43D0, what));
    R::second_sound.set(ctx, r, eu_ld<s32>(ctx, 0x004B43D8, what));
}

GUEST_FUNCTION2(0x0034EF10, 0xC0, 0x00353FD0, 0xC0, func_0034EF10) {
    u32 m = GameMode::members(arg<0>(ctx));
    u32 a = eu_ld<u32>(ctx, 0x004B43C0, "emitter effect-record mode: its base records' first word");
    u32 b = eu_ld<u32>(ctx, 0x004B43C8, "emitter effect-record mode: its base records' second word");
    call(ctx, func_00327AB0, self, m + 144, 174u, 176u, 175u, a, b);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        call(ctx, func_003284C0, self, m + 2864 + 128 * i, a, b);
    }
    st<u16>(ctx, m + 3248, 174);
    st<u16>(ctx, m + 3250, 175);
    st<u16>(ctx, m + 3252, 176);
}

GUEST_FUNCTION2(0x0034F060, 0x40, 0x00354120, 0x40, func_0034F060) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_00328890, self, mode, arg_f<0>(ctx));
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0) call(ctx, func_0034DC00, self, emitter_record(mode), mode, BattleState::step_time.get(ctx, battle));
}

// ---- The record's frame step ------------------------------------------------------------------

namespace {
// $a0 the record, $a1 the mode, $f12 the battle's step. In the Japanese program the stage's faces
// of classes 2 and 5 do not stop the ray either: they are told of the point instead.
void emitter_record_step(GuestContext* ctx, u32 r, u32 mode, f32 t, bool face_records, u32 self) {
    if (R::state.get(ctx, r) == 0) return;
    u32 object = R::object.get(ctx, r);
    if (object == 0) return;
    if (vcall(ctx, object, 144, 96, self) == 0) {
        R::state.set(ctx, r, 0);
        R::object.set(ctx, r, 0);
        return;
    }
    Frame f(ctx, 0x1C0);
    u32 old_tip = f.at(0x00), new_tip = f.at(0x10), impact = f.at(0x20), h = f.at(0x30), scale = f.at(0x40),
        s_matrix = f.at(0x80), x_matrix = f.at(0xC0), q = f.at(0x100), l_matrix = f.at(0x160);
    u32 segment = old_tip;  // the two tips lie in a row
    u32 origin = r + R::placement + 48;
    f32 s = 1.0f;
    bool hit = false;
    if (R::phase.get(ctx, r) == 2) {
        R::fade_timer.set(ctx, r, fsub(R::fade_timer.get(ctx, r), t));
        if (R::fade_timer.get(ctx, r) <= 0.0f) {
            emitter_stop(ctx, r, self);
            return;
        }
        s = fdiv(R::fade_timer.get(ctx, r), emitter_finish_time);
        Frame m(ctx, 0x40);
        call(ctx, func_0013AEA0, self, m.at(0));
        modes_f_vec(ctx, scale, s, s, 1.0f, 1.0f);
        call(ctx, func_00180BE0, self, m.at(0), scale);
        call(ctx, func_0013ADA0, self, s_matrix, m.at(0));
        call(ctx, func_002ABB90, self, x_matrix, s_matrix, r + R::placement);
        vcall(ctx, object, 144, 116, self, x_matrix);
    }
    u32 probe = R::slot.get(ctx, r);
    u32 pool = vcall(ctx, GameMode::owner.get(ctx, mode), ModeManager::vtable.offset, 208, self);
    if (pool != 0 && probe != 0) modes_e_slot_params_copy(ctx, probe + ModeSlot::info, pool + 30160);
    emitter_apply(ctx, r, R::tip.get(ctx, r), old_tip, self);
    // An active record without a probe has nothing to report hits or to pulse: it only grows
    // when told nothing stops it, so the probe's steps are skipped.
    if (probe != 0 && ld<u8>(ctx, probe + 501) != 0) {
        f32 d = emitter_distance(ctx, probe + 512, origin, self);
        f32 u = (f32)call(ctx, func_00194460, self);
        f32 rnd = fdiv(u, 4294967296.0f);
        R::tip.set(ctx, r, fsub(d, fadd(0.1f, fmul(rnd, 0.9f))));
        emitter_apply(ctx, r, R::tip.get(ctx, r), impact, self);
        hit = true;
        f32 a = fmul(fdiv(t, 2.0f), 0.5f);
        if (a > 1.0f) a = 1.0f;
        if (a < 0.0f) a = 0.0f;
        R::length.set(ctx, r, fadd(fmul(R::length.get(ctx, r), fsub(1.0f, a)), fmul(R::tip.get(ctx, r), a)));
    } else {
        R::length.set(ctx, r, R::tip.get(ctx, r));
    }
    vcall(ctx, object, 144, 104, self, 5u, r + R::length.offset);
    if (probe != 0 && ld<u8>(ctx, probe + 501) == 0 && ld<u8>(ctx, probe + 528) != 0)
        R::tip.set(ctx, r, fadd(R::tip.get(ctx, r), fmul(fmul(t, R::speed.get(ctx, r)), s)));
    emitter_apply(ctx, r, R::tip.get(ctx, r), new_tip, self);
    emitter_build_query(ctx, q, self);
    modes_f_vec(ctx, h, 0.0f, 0.0f, 0.0f, 1.0f);
    if (emitter_distance(ctx, old_tip, new_tip, self) > 0.01f) {
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        u32 result = call(ctx, func_0023DCD0, self, BattleState::stage.get(ctx, battle), segment, h, q);
        u32 face = ld<u32>(ctx, q + 64) & 0xF;
        bool told = face_records && result != 0 && (face == 2 || face == 5);
        if (told && ld<u16>(ctx, q + 68) != 255) call(ctx, func_0023E970, self, BattleState::stage.get(ctx, battle), (u32)ld<u16>(ctx, q + 68), h);
        if (result != 0 && face != 3 && face != 4 && !told) {
            f32 d = emitter_distance(ctx, h, origin, self);
            R::tip.set(ctx, r, fsub(d, 0.1f));
            emitter_apply(ctx, r, fsub(d, 0.1f), impact, self);
            modes_f_words(ctx, new_tip, impact, 16);
            hit = true;
        }
    }
    if (probe != 0) {
        st_f(ctx, probe + 560 + 48, ld_f(ctx, new_tip));
        st_f(ctx, probe + 560 + 52, ld_f(ctx, new_tip + 4));
        st_f(ctx, probe + 560 + 56, ld_f(ctx, new_tip + 8));
        st_f(ctx, probe + 560 + 60, ld_f(ctx, new_tip + 12));
        st<u8>(ctx, probe + 501, 0);
    }
    if (R::phase.get(ctx, r) != 2 && probe != 0) {
        R::pulse_clock.set(ctx, r, fadd(R::pulse_clock.get(ctx, r), t));
        f32 period = R::pulse_period.get(ctx, r);
        if (period <= 0.0f) {
            // A period of 0 or less would pulse for ever: it makes no pulse.
            static bool logged = false;
            if (!logged) log_line("guest", "effect record 0x%08X: pulse period %g; no pulses", r, (double)period);
            logged = true;
        } else {
            while (!(R::pulse_clock.get(ctx, r) < period)) {
                poll(ctx);
                R::pulse_clock.set(ctx, r, fsub(R::pulse_clock.get(ctx, r), period));
                vcall(ctx, probe, ModeSlot::vtable.offset, 24, self);
            }
        }
    }
    if (hit && R::cool_down.get(ctx, r) <= 0.0f) {
        R::cool_down.set(ctx, r, fadd(R::cool_down.get(ctx, r), 20.0f));
        modes_f_words(ctx, l_matrix, r + R::placement, 48);
        modes_f_words(ctx, l_matrix + 48, impact, 16);
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        call(ctx, func_0023C3F0, self, BattleState::attachment.get(ctx, battle), l_matrix, 43u, 0u);
        call(ctx, func_001E8040, self, mode, (u32)R::first_sound.get(ctx, r));
        call(ctx, func_001E8010, self, mode, (u32)R::second_sound.get(ctx, r));
    }
    if (R::cool_down.get(ctx, r) > 0.0f) R::cool_down.set(ctx, r, fsub(R::cool_down.get(ctx, r), t));
    else R::cool_down.set(ctx, r, 0.0f);
}
}  // namespace

GUEST_FUNCTION_EU(0x0034DC00, 0xE40, func_0034DC00) { emitter_record_step(ctx, arg<0>(ctx), arg<1>(ctx), arg_f<0>(ctx), false, self); }
// The Japanese step (3712 bytes) with the faces of classes 2 and 5 told of the hit point. Its
// table's two entries lie inside the probe's hit handling (the random value's scaling, the new
// length from the loaded 0.1 and 0.9): no guest code enters there, and the registers and frame
// such an entry would go on with are the step's own, which no body here holds.
GUEST_FUNCTION_JP(0x00352C80, 0xE80, func_0034DC00) {
    if (entry != 0) fatal(ctx, "effect record step entered at %08X, inside its probe hit handling", entry);
    emitter_record_step(ctx, arg<0>(ctx), arg<1>(ctx), arg_f<0>(ctx), true, self);
}
GUEST_ENTRY_JP(0x00353030, func_0034DC00);
GUEST_ENTRY_JP(0x00353074, func_0034DC00);

// ---- Start, events and release ------------------------------------------------------------------

// $a0 the record, $a1 the owner, $a2 the placement. A start on a running record takes a further
// probe without returning the one it held, as the game does.
GUEST_FUNCTION2(0x0034EA40, 0x280, 0x00353B00, 0x280, func_0034EA40) {
    u32 r = arg<0>(ctx), owner = arg<1>(ctx), m = arg<2>(ctx);
    if (R::state.get(ctx, r) != 0 && R::object.get(ctx, r) != 0) {
        vcall(ctx, R::object.get(ctx, r), 144, 88, self);
        R::object.set(ctx, r, 0);
    }
    R::manager.set(ctx, r, owner);
    modes_f_words(ctx, r + R::placement, m, 64);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    u32 object = vcall(ctx, owner, ModeManager::vtable.offset, 216, self, (u32)R::object_id.get(ctx, r), 0u,
                       battle != 0 ? BattleState::faded_owner.get(ctx, battle) : 0u, 0u);
    R::object.set(ctx, r, object);
    if (object == 0) {
        R::state.set(ctx, r, 0);
        return;
    }
    R::state.set(ctx, r, 1);
    R::fade_timer.set(ctx, r, 0.0f);
    R::phase.set(ctx, r, 1);
    R::tip.set(ctx, r, 0.0f);
    R::cool_down.set(ctx, r, 0.0f);
    R::pulse_clock.set(ctx, r, 0.0f);
    R::length.set(ctx, r, 0.0f);
    vcall(ctx, object, 144, 116, self, m);
    u32 pool = vcall(ctx, owner, ModeManager::vtable.offset, 208, self);
    if (pool == 0) return;
    u32 probe = call(ctx, func_00318060, self, pool);
    R::slot.set(ctx, r, probe);
    modes_e_slot_params_copy(ctx, probe + ModeSlot::info, pool + 30160);
    call(ctx, func_00319D70, self, probe, m + 48, ld_f(ctx, pool + 30272));
    modes_f_words(ctx, probe + 560, m, 64);
}

// $a1 the event's data, $a2 its code; codes 183 to 191 go through the game's jump table.
GUEST_FUNCTION2(0x0034EE00, 0x110, 0x00353EC0, 0x110, func_0034EE00) {
    u32 mode = arg<0>(ctx), event = arg<1>(ctx), code = arg<2>(ctx);
    u32 at = entry;
    if (entry == 0) {
        at = 0;
        if (code - 183 <= 8) at = ld<u32>(ctx, emitter_cases + 4 * (code - 183));
    }
    if (at != 0) {
        u32 body = at - self;
        if (body == 0x48) {
            Frame f(ctx, 0x40);
            call(ctx, func_002AC130, self, f.at(0));
            modes_f_words(ctx, f.at(0), event, 64);
            call(ctx, func_0034EA40, self, emitter_record(mode), GameMode::owner.get(ctx, mode), f.at(0));
        } else if (body == 0x88) {
            emitter_finish(ctx, emitter_record(mode), self);
        } else if (body == 0xC0) {
            code = 112;
        } else if (body == 0xC8) {
            code = 115;
        } else if (body == 0xD0) {
            code = 109;
        } else if (body == 0xD8) {
            code = 113;
        } else if (body == 0xE0) {
            code = 114;
        } else if (body != 0xE4) {
            // Any other table word is a computed jump to the address it names.
            set_reg(ctx, A0, mode);
            set_reg(ctx, A1, event);
            set_reg(ctx, A2, code);
            jump_ptr(ctx, at);
            return;
        }
    }
    call(ctx, func_003286B0, self, mode, event, code);
}
GUEST_ENTRY2(0x0034EE48, 0x00353F08, func_0034EE00);
GUEST_ENTRY2(0x0034EE88, 0x00353F48, func_0034EE00);
GUEST_ENTRY2(0x0034EEC0, 0x00353F80, func_0034EE00);
GUEST_ENTRY2(0x0034EEC8, 0x00353F88, func_0034EE00);
GUEST_ENTRY2(0x0034EED0, 0x00353F90, func_0034EE00);
GUEST_ENTRY2(0x0034EED8, 0x00353F98, func_0034EE00);
GUEST_ENTRY2(0x0034EEE0, 0x00353FA0, func_0034EE00);
GUEST_ENTRY2(0x0034EEE4, 0x00353FA4, func_0034EE00);

GUEST_FUNCTION2(0x0034ED20, 0x80, 0x00353DE0, 0x80, func_0034ED20) {
    u32 mode = arg<0>(ctx), r = emitter_record(mode);
    if (R::state.get(ctx, r) != 0) emitter_stop(ctx, r, self);
    call(ctx, func_00328550, self, mode);
}

GUEST_FUNCTION2(0x0034EDA0, 0x60, 0x00353E60, 0x60, func_0034EDA0) {
    u32 mode = arg<0>(ctx);
    emitter_finish(ctx, emitter_record(mode), self);
    call(ctx, func_00328670, self, mode);
}

GUEST_FUNCTION_EU(0x0034ECC0, 0x60, func_0034ECC0) { ret(ctx, modes_f_remap(ctx, emitter_remap_table, arg<1>(ctx))); }
GUEST_FUNCTION_JP(0x00353D80, 0x60, func_0034ECC0) { ret(ctx, modes_f_remap(ctx, 0x004C3E70, arg<1>(ctx))); }

}  // namespace guest
