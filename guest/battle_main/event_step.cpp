// Battle step 5: a requested event between two fighters, with both players' input locked. After
// the event the fighter to put back, its hit and the offsets are recorded for the fight step,
// the screen goes black at once and the fight resumes.
#include "guest/battle_main/battle_main.h"

namespace guest {

namespace {
// Takes two fighters out of the fight for an event and prepares how they return. event_run
// refreshes the display and locks the controllers, then works by phase: 0 keeps the battle running
// until the event object and result_clock allow the cut, 1 waits for the stage and both sides and
// starts the event, and 10 steps it to its end. The end fills the scene fields that
// fight_apply_repositioning reads in the fight step. Event::jp selects the differences between the
// two releases.
constexpr f32 event_hit_guard = 8.0f;
}  // namespace

GUEST_DECLARE2(func_002F9140, 0x002F9140, 0x002FDEF0);  // one battle frame
GUEST_DECLARE2(func_002F62E0, 0x002F62E0, 0x002FB090);  // fight display
GUEST_DECLARE2(func_0031EA90, 0x0031EA90, 0x00323880);  // gauge record: hit guard time
GUEST_DECLARE_JP(func_002F4FA0);  // the adjusted hit of the repositioning
GUEST_DECLARE_EU(func_002F8A30);  // display preset
GUEST_DECLARE_EU(func_002F1D30);  // pending repositioning cleared
GUEST_DECLARE_EU(func_00323E90);  // clash event step
GUEST_DECLARE_EU(func_00323F70);  // clash event: the event proper
GUEST_DECLARE_EU(func_00323E60);  // clash event: the end
GUEST_DECLARE_EU(func_0023F3F0);  // stage placement matrix
GUEST_DECLARE_EU(func_0031B7A0);  // HUD: after the event
GUEST_DECLARE2(func_00318500, 0x00318500, 0x0031D240);  // ModeManager part: hit block reset
GUEST_DECLARE_EU(func_00319D00);  // hit description: revival mark
GUEST_DECLARE2(func_002E40E0, 0x002E40E0, 0x002E87C0);  // fighter: state sound stop
GUEST_DECLARE_EU(func_002E4090);  // fighter: second bank stop
GUEST_DECLARE_EU(func_002E4350);  // fighter: state sound step
GUEST_DECLARE_EU(func_002EA570);  // stage colour preset
GUEST_DECLARE_EU(func_001E7B20);  // ModeManager part: countdown
GUEST_DECLARE2(func_00319C20, 0x00319C20, 0x0031E960);  // hit description: reaction code
GUEST_DECLARE2(func_00319C60, 0x00319C60, 0x0031E9A0);  // hit description: launch values
GUEST_DECLARE2(func_00319CA0, 0x00319CA0, 0x0031E9E0);  // hit description: ground slide

namespace {
// What a phase handler needs, passed as one value. self is the running function's own address,
// which is handed on to the calls.
struct Event {
    GuestContext* ctx;
    u32 b, self;
    bool jp;
};
}  // namespace

// The holder's first word is the fade itself, so two loads are needed.
static u32 event_fade(const Event& e) { return ld<u32>(e.ctx, BattleState::fade_holder.get(e.ctx, e.b)); }
static u32 event_object(const Event& e) { return BattleState::clash_event.get(e.ctx, e.b); }
static s16 event_kind(const Event& e) { return (s16)BattleState::clash_kind.get(e.ctx, e.b); }
static bool event_kind_456(s16 k) { return k == 4 || k == 5 || k == 6; }
static u32 event_overlay_root(const Event& e) {
    return effect_list_root(e.ctx, BattleState::camera_holder.get(e.ctx, e.b));
}
static bool event_fighter_down(const Event& e) {
    return battle_any_fighter_down(e.ctx, ld<u32>(e.ctx, battle_state_ptr), e.self);
}

static void event_display_objects(const Event& e, u32 shown) {
    for (u32 m = 0; m < 3; ++m) {
        poll(e.ctx);
        // Each of the three words leads to its object in two more loads: the first word of x, then
        // the word at +256 of that. The object's table pointer lies at +16.
        u32 x = ld<u32>(e.ctx, BattleState::effect_model.addr(e.b) + 4 * m);
        vcall(e.ctx, ld<u32>(e.ctx, ld<u32>(e.ctx, x) + 256), 16, 28, e.self, shown);
    }
    vcall(e.ctx, event_overlay_root(e), 16, 28, e.self, shown);
}

static void event_bits(GuestContext* ctx, u32 f, u16 bits, bool set) {
    // A fighter that lacks one of the two has 0 there, and that word is skipped. Setting bit 2
    // turns 0x0009 into 0x000B; clearing bit 8 turns 0x0009 into 0x0001.
    const u32 words[2] = {Fighter::game_mode.get(ctx, f), Fighter::mode_companion.get(ctx, f)};
    for (u32 word : words) {
        poll(ctx);
        if (word != 0) st<u16>(ctx, word, set ? (u16)(ld<u16>(ctx, word) | bits) : (u16)(ld<u16>(ctx, word) & ~bits));
    }
}

// A AttackInfo copied field by field, as the game does: bytes +83, +86 and +87 stay.
static void event_copy_hit(GuestContext* ctx, u32 to, u32 from) {
    // The widths follow the record's layout: words from 8 to 79, a halfword at 80, a byte at 82, a
    // halfword at 84, words from 88 to 107, two halfwords and a last word that ends at 116.
    // Because the gap bytes keep their old values, two equal hits may still differ as raw memory.
    st<u32>(ctx, to, ld<u32>(ctx, from));
    for (u32 i = 4; i < 8; ++i) st<u8>(ctx, to + i, ld<u8>(ctx, from + i));  // no poll: four bytes
    for (u32 i = 8; i <= 76; i += 4) {
        poll(ctx);
        st<u32>(ctx, to + i, ld<u32>(ctx, from + i));
    }
    st<u16>(ctx, to + 80, ld<u16>(ctx, from + 80));
    st<u8>(ctx, to + 82, ld<u8>(ctx, from + 82));
    st<u16>(ctx, to + 84, ld<u16>(ctx, from + 84));
    for (u32 i = 88; i <= 104; i += 4) {
        poll(ctx);
        st<u32>(ctx, to + i, ld<u32>(ctx, from + i));
    }
    st<u16>(ctx, to + 108, ld<u16>(ctx, from + 108));
    st<u16>(ctx, to + 110, ld<u16>(ctx, from + 110));
    st<u32>(ctx, to + 112, ld<u32>(ctx, from + 112));
}

static void event_lead_in(const Event& e) {
    GuestContext* ctx = e.ctx;
    u32 b = e.b;
    BattleState::clock_stop.set(ctx, b, 1);
    // The guard is renewed in each lead-in frame before the battle frame runs, so it is in place
    // when that frame is worked out.
    if (e.jp) call(ctx, func_0031EA90, e.self, BattleState::clash_first.get(ctx, b) + Fighter::gauge, event_hit_guard);
    call(ctx, func_002F9140, e.self, b);
    call(ctx, func_00323E90, e.self, event_object(e), BattleState::frame_step.get(ctx, b));
    f32 t = BattleState::result_clock.get(ctx, b);
    // The clock is read again after the subtraction: 0.5 with a frame step of 1.0 becomes -0.5 and
    // can end the lead-in in this same frame. Once at or below zero it is left alone.
    if (!(t <= 0.0f)) BattleState::result_clock.set(ctx, b, fsub(t, BattleState::frame_step.get(ctx, b)));
    // State 1 of the event object holds the lead-in back even when the clock has run out.
    if (NovaburstEvent::busy.get(ctx, event_object(e)) == 1) return;
    if (!(BattleState::result_clock.get(ctx, b) <= 0.0f)) return;
    battle_overlay_fade_out(ctx, b, 0.1f, e.self);
    battle_stage_call(ctx, b, 176, e.self);
    battle_sides_call(ctx, b, 28, e.self);
    battle_set_phase(ctx, b, BattleState::phase.get(ctx, b) + 1u, e.self);
}

static void event_start(const Event& e) {
    GuestContext* ctx = e.ctx;
    u32 b = e.b;
    // The fade gets its call before the readiness test, so it is also served in the frames spent
    // waiting.
    call(ctx, func_00172DE0, e.self, event_fade(e), ld_f(ctx, default_draw_step));
    u32 stage = BattleState::stage.get(ctx, b);
    // The stage is asked only when battle_stage_kind applies and otherwise counts as ready. Just
    // the low byte of an answer matters. Both sides are asked even after a refusal, so neither
    // misses its call.
    bool ok = !battle_stage_kind(ctx, b) || (vcall(ctx, stage, StageObject::vtable, 164, e.self) & 0xFF) != 0;
    for (u32 side = 0; side < 2; ++side) {
        poll(ctx);
        if ((vcall(ctx, battle_side(b, side), 12, 32, e.self) & 0xFF) == 0) ok = false;
    }
    if (!ok) return;
    call(ctx, func_002F95F0, e.self, b);
    call(ctx, func_0023C4B0, e.self, BattleState::attachment.get(ctx, b));
    call(ctx, func_002F1D30, e.self, b);
    call(ctx, func_00323F70, e.self, event_object(e));
    s16 k = event_kind(e);
    // For kinds 4 to 6 with a fighter down, the display objects are switched with 1 here;
    // event_end switches them with 0 under the same two tests.
    if (event_kind_456(k)) {
        call(ctx, func_002F8A30, e.self, b, 2u);
        if (event_fighter_down(e)) event_display_objects(e, 1);
    } else {
        call(ctx, func_002F8A30, e.self, b, 1u);
    }
    u32 hud = BattleState::display.get(ctx, b);
    call(ctx, func_0031A8C0, e.self, hud, 0u);
    call(ctx, func_0031A8C0, e.self, hud, 1u);
    {
        // The matrix is built in the temporary frame and copied to the stage in four rows of 16
        // bytes, so func_002A1E20 receives the stage's copy, which outlives the frame.
        Frame frame(ctx, 0x40);
        u32 m = frame.at(0);
        call(ctx, func_0023F3F0, e.self, m, (u32)ld<u16>(ctx, stage + 464), 0u);
        for (u32 row = 0; row < 64; row += 16) {
            poll(ctx);
            st128(ctx, stage + 64 + row, ld128(ctx, m + row));
        }
        call(ctx, func_002A1E20, e.self, stage + 64);
    }
    u32 f1 = BattleState::clash_first.get(ctx, b), f2 = BattleState::clash_second.get(ctx, b);
    call(ctx, func_002E40E0, e.self, f1);
    call(ctx, func_002E40E0, e.self, f2);
    call(ctx, func_002E4090, e.self, f1);
    call(ctx, func_002E4090, e.self, f2);
    // Bit 8 is off from here on; event_end sets it again through battle_fighter_mode_flags.
    event_bits(ctx, f1, 8, false);
    event_bits(ctx, f2, 8, false);
    vcall(ctx, f1 + Fighter::display_part, 276, 256, e.self);
    vcall(ctx, f2 + Fighter::display_part, 276, 256, e.self);
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 f = battle_fighter(ctx, b, p);
        // Kinds 2 and 3 give both fighters bit 2 and the countdown call, as the fight's set-up
        // does. The other kinds drop bits 2 and 4.
        if (k == 2 || k == 3) {
            event_bits(ctx, f, 2, true);
            call(ctx, func_001E7B20, e.self, f + Fighter::display_part);
        } else {
            event_bits(ctx, f, 2, false);
            event_bits(ctx, f, 4, false);
        }
    }
    // The phase goes from 1 straight to 10, so the start above is not repeated and event_end takes
    // over on the next call.
    battle_set_phase(ctx, b, 10, e.self);
}

static void event_end(const Event& e) {
    GuestContext* ctx = e.ctx;
    u32 b = e.b;
    u32 f1 = BattleState::clash_first.get(ctx, b), f2 = BattleState::clash_second.get(ctx, b);
    call(ctx, func_002E4350, e.self, f1);
    call(ctx, func_002E4350, e.self, f2);
    call(ctx, func_00172DE0, e.self, event_fade(e), ld_f(ctx, default_draw_step));
    u32 n = event_object(e);
    call(ctx, func_00323E90, e.self, n, BattleState::frame_step.get(ctx, b));
    // In states 3 and 5 the event is still going on: the frame ends here with the controllers
    // locked, and the calls above are made again in the next one.
    if (u32 state = NovaburstEvent::busy.get(ctx, n); state == 3 || state == 5) return;
    call(ctx, func_00323E60, e.self, n);
    u32 stage = BattleState::stage.get(ctx, b);
    vcall(ctx, stage, StageObject::vtable, 204, e.self);
    const u32 fighters[2] = {f1, f2};
    for (u32 f : fighters) {
        poll(ctx);
        u32 c = Fighter::controller.get(ctx, f);
        if (c == 0) continue;
        // event_run locked this controller earlier in the same frame, so the release has to come
        // after it to hold.
        FighterController::active.set(ctx, c, 0);
        FighterController::byte_13.set(ctx, c, 0);
        vcall(ctx, c, FighterController::vtable, FighterController::slot_reset, e.self);
    }
    vcall(ctx, f1, Fighter::vtable, Fighter::slot_scene_reset, e.self);
    vcall(ctx, f2, Fighter::vtable, Fighter::slot_scene_reset, e.self);
    call(ctx, func_0031B7A0, e.self, BattleState::display.get(ctx, b));
    // The fight step moves the opponent by scene_point_a and the fighter put back by
    // scene_point_b. The Japanese copies are made this early because the adjusted hit below writes
    // scene_point_a anew; copying later would undo that. Both vectors come from the first fighter,
    // whoever is put back.
    u32 offset_r = b + BattleState::scene_point_a, offset_s = b + BattleState::scene_point_b;
    if (e.jp) {
        st128(ctx, offset_r, ld128(ctx, f1 + Fighter::vector_35344));
        st128(ctx, offset_s, ld128(ctx, f1 + Fighter::vector_35360));
    }
    s16 k = event_kind(e);
    // With 1 here the fight step lets both fighters react by the event's word instead of by the
    // recorded hit.
    BattleState::scene_byte_a.set(ctx, b, k == 3 ? 1 : 0);
    // Kind 5 with outcome 1 puts f1 back and kind 5 with outcome 0 puts f2 back; kind 2 puts f2
    // back whatever the outcome. Without the Japanese adjustment the recorded hit is f1's in
    // either case.
    bool first_back = event_kind_456(k) && NovaburstEvent::outcome.get(ctx, n) != 0;
    BattleState::scene_word.set(ctx, b, first_back ? f1 : f2);
    u32 hit = f1 + Fighter::event_hit;
    if (e.jp && first_back) {
        // The returned address is static storage, so the record is copied into the battle below
        // before another call can overwrite it.
        hit = call(ctx, func_002F4FA0, e.self, b, hit, f2, offset_r);
        call(ctx, func_00147BA0, e.self, offset_s);
    }
    event_copy_hit(ctx, b + BattleState::scene_record, hit);
    if (event_kind_456(k)) {
        // The mark goes on the battle's copy, after the copying, so it is not overwritten and the
        // source hit stays unmarked.
        call(ctx, func_00319D00, e.self, b + BattleState::scene_record, 1u);
        if (event_fighter_down(e)) event_display_objects(e, 0);
    }
    call(ctx, func_00318500, e.self, f1 + Fighter::display_part);
    if (!e.jp) {
        st128(ctx, offset_r, ld128(ctx, f1 + Fighter::vector_35344));
        st128(ctx, offset_s, ld128(ctx, f1 + Fighter::vector_35360));
    }
    // By now both releases have taken their copies, so the battle holds the vectors as they were
    // before these calls.
    for (u32 f : fighters) {
        poll(ctx);
        call(ctx, func_00147BA0, e.self, f + Fighter::vector_35344);
        call(ctx, func_00147BA0, e.self, f + Fighter::vector_35360);
    }
    call(ctx, func_002EA570, e.self, f1);
    call(ctx, func_002EA570, e.self, f2);
    u16 kind = BattleState::clash_kind.get(ctx, b);
    if (kind != 3 && kind != 2) battle_start_music(ctx, b, e.self);
    battle_fighter_mode_flags(ctx, f1, 8);
    battle_fighter_mode_flags(ctx, f2, 8);
    vcall(ctx, f1 + Fighter::display_part, 276, 256, e.self);
    vcall(ctx, f2 + Fighter::display_part, 276, 256, e.self);
    battle_stage_call(ctx, b, 168, e.self);
    battle_sides_call(ctx, b, 24, e.self);
    call(ctx, func_002F8A30, e.self, b, 0u);
    // Two battle frames run before the cut to black, so the changes above have passed through the
    // battle when step 4 begins.
    call(ctx, func_002F9140, e.self, b);
    call(ctx, func_002F9140, e.self, b);
    battle_fade_at_once(ctx, event_fade(e), 0.0f, 1.0f, e.self);
    battle_set_step(ctx, b, 4, e.self);
    // This makes the fight step skip the fight call and the choice of its message_param.
    BattleState::resumed.set(ctx, b, 1);
}

static void event_run(const Event& e) {
    GuestContext* ctx = e.ctx;
    u32 b = e.b;
    call(ctx, func_002F62E0, e.self, b, BattleState::frame_step.get(ctx, b));
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u32 c = Fighter::controller.get(ctx, battle_fighter(ctx, b, p));
        if (c == 0) continue;
        // The lock is written anew in each frame before the phase is handled, so a controller
        // released in between is locked again.
        FighterController::active.set(ctx, c, 1);
        FighterController::byte_13.set(ctx, c, 0);
    }
    switch (BattleState::phase.get(ctx, b)) {
    case 10: event_end(e); return;
    case 1: event_start(e); return;
    case 0: event_lead_in(e); return;
    default: return;  // no phase of this step
    }
}

GUEST_FUNCTION_EU(0x002F0780, 0xF50, func_002F0780) { event_run({ctx, arg<0>(ctx), self, false}); }

// The Japanese step keeps the first fighter clear of hits during the lead-in and records an
// adjusted hit when that fighter is the one put back.
GUEST_FUNCTION_JP(0x002F5700, 0xF50, func_002F0780) { event_run({ctx, arg<0>(ctx), self, true}); }

// The adjusted hit of the repositioning (Japanese release only): a copy of the source hit with a
// fixed ground reaction, in static storage that each call overwrites, and the opponent's offset.
namespace {
constexpr u32 event_adjusted_hit = 0x00541BA0;
constexpr u16 event_adjusted_code = 14;
}  // namespace

GUEST_FUNCTION_JP(0x002F4FA0, 0x600, func_002F4FA0) {
    u32 r = event_adjusted_hit, offset = arg<3>(ctx);
    // The changes below go into the static copy, so the fighter's own hit stays as it was. The
    // battle and the opponent are passed as well but are not read here.
    event_copy_hit(ctx, r, arg<1>(ctx));
    call(ctx, func_00319C20, self, r, (u32)event_adjusted_code);
    // Two floats travel in one 64-bit argument, 8.0 in the low word and 3.0 in the high one:
    // 0x4040000041000000.
    call(ctx, func_00319CA0, self, r, (u64)f2u(8.0f) | (u64)f2u(3.0f) << 32);
    Frame frame(ctx, 0x10);
    u32 launch = frame.at(0);
    st_f(ctx, launch, 0.0f);
    st_f(ctx, launch + 4, 0.0f);
    st_f(ctx, launch + 8, 1.0f);
    call(ctx, func_00319C60, self, r, launch);
    // This replaces the offset that event_end copied from the first fighter. fight_move_by later
    // applies it in the opponent's own orientation, so -8.0 is a move along that fighter's z axis.
    Vector4::x.set(ctx, offset, 0.0f);
    Vector4::y.set(ctx, offset, 0.0f);
    Vector4::z.set(ctx, offset, -8.0f);
    Vector4::w.set(ctx, offset, 1.0f);
    ret(ctx, r);
}

}  // namespace guest
