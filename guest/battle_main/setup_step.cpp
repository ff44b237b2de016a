// Battle step 0: the set-up of a fight. The battle's objects are created and loaded, the stage,
// the fighters and their HUD are built, the clash event is wired to them, the opening effect and
// the fade to black play, the music starts and the between-fight step follows. A repeat set-up
// (+723 set) skips what already exists.
#include "guest/battle_main/battle_main.h"
#include "guest/object_lists/screen_fade.h"

namespace guest {

namespace {
constexpr u32 setup_stage_size = 480, setup_effect_size = 132, setup_registry_size = 76, setup_hud_size = 196;
constexpr u32 setup_stage_vtable = 56;
constexpr u32 setup_effect_ended = 4;  // the effect task's state word +48
}  // namespace

GUEST_DECLARE2(func_002F56A0, 0x002F56A0, 0x002FA3A0);  // the battle's objects
GUEST_DECLARE2(func_002F9BE0, 0x002F9BE0, 0x002FE9A0);  // display attachment
GUEST_DECLARE2(func_002F6CB0, 0x002F6CB0, 0x002FB990);  // the stage effect sequence
GUEST_DECLARE_JP(func_002FA9A0);  // the Japanese display step
GUEST_DECLARE_EU(func_002F5480);  // fighter set-up
GUEST_DECLARE_EU(func_002F8E90);  // stage entries to the draw group
GUEST_DECLARE_EU(func_002DF580);  // view controller step
GUEST_DECLARE2(func_00163DF0, 0x00163DF0, 0x001649F0);  // lays an object out between two vectors
GUEST_DECLARE2(func_002E1CD0, 0x002E1CD0, 0x002E6310);  // loading display: start
GUEST_DECLARE_EU(func_002E1CC0);  // loading display: done
GUEST_DECLARE2(func_001B60C0, 0x001B60C0, 0x001B74F0);  // sound bank upload step
GUEST_DECLARE_EU(func_0023F250);  // stage object constructor
GUEST_DECLARE_EU(func_0023F210);  // stage: build its package
GUEST_DECLARE_EU(func_0023F190);  // stage: set-up step
GUEST_DECLARE_EU(func_002BA0F0);  // stage: entries
GUEST_DECLARE_EU(func_0023E5C0);  // stage: elements to the draw groups
GUEST_DECLARE_EU(func_0023EA90);  // stage: refresh the drawables
GUEST_DECLARE_EU(func_002BA240);  // stage: has entries
GUEST_DECLARE_EU(func_002BAAA0);  // ModeManager part: stage entries
GUEST_DECLARE_EU(func_001CBF40);  // effect task constructor
GUEST_DECLARE_EU(func_001CBF30);  // effect task: words
GUEST_DECLARE_EU(func_001CBF10);  // effect task: characters
GUEST_DECLARE_EU(func_001CB8B0);  // effect task: loaded
GUEST_DECLARE_EU(func_001CB830);  // effect task: played
GUEST_DECLARE_EU(func_0023C5F0);  // registry constructor
GUEST_DECLARE_EU(func_0023C550);  // registry: load
GUEST_DECLARE_EU(func_0023C510);  // registry: hand on
GUEST_DECLARE_EU(func_0031D460);  // HUD constructor
GUEST_DECLARE_EU(func_0031D270);  // HUD: element records
GUEST_DECLARE_EU(func_0031D1D0);  // HUD: characters
GUEST_DECLARE_EU(func_0031CF50);  // HUD: loading step
GUEST_DECLARE_EU(func_0031C730);  // HUD: build
GUEST_DECLARE_EU(func_001C4080);  // clash event: a side's fighter
GUEST_DECLARE_EU(func_001C3CD0);  // clash event: entries from the fighters
GUEST_DECLARE_EU(func_001C3AA0);  // clash event: preparation step
GUEST_DECLARE_EU(func_001C4060);  // clash event: registry
GUEST_DECLARE_EU(func_001C4210);  // clash event: members
GUEST_DECLARE_EU(func_0015AE40);  // ModeManager part: buffers
GUEST_DECLARE_EU(func_002EA5B0);  // colour parameters attached
GUEST_DECLARE2(func_002B7C20, 0x002B7C20, 0x002BAB70);  // render member colour
GUEST_DECLARE_EU(func_001E58C0);  // ModeManager part: colour table
GUEST_DECLARE_EU(func_0022AEC0);  // view of an object
GUEST_DECLARE_EU(func_00309F80);  // a stage's music
GUEST_DECLARE_EU(func_00173230);  // ScreenFade: to black
GUEST_DECLARE_EU(func_00301730);  // camera: the two fighters
GUEST_DECLARE(func_0013A470);  // Task: add a child
GUEST_DECLARE_EU(func_0035BF00);  // fight call: parameter
GUEST_DECLARE_EU(func_0035BEF0);  // fight call: sound bank
GUEST_DECLARE_EU(func_0035C070);  // fight call: value +80

// The clash event's fields this step wires to the battle's objects.
namespace SetupEvent {
constexpr u32 view = 80, item = 84, display_list = 128, sound_bank = 208, stage = 344, member = 348;
constexpr u32 screen_member = 396, screen = 400, hud = 1604, group = 60, faded_group = 1924, layout_view = 1928;
}  // namespace SetupEvent

namespace {
struct Setup {
    GuestContext* ctx;
    u32 b, self;
    bool jp, repeat;
};
}  // namespace

static u32 setup_alloc(const Setup& s, u32 size, const char* what) {
    u32 block = call(s.ctx, func_00100670, s.self, size);
    if (block == 0) fatal(s.ctx, "battle set-up step: no memory for the %u-byte %s", size, what);
    return block;
}

static u16 setup_phase(const Setup& s) { return BattleState::phase.get(s.ctx, s.b); }
static void setup_set(const Setup& s, u32 phase) { battle_set_phase(s.ctx, s.b, phase, s.self); }
static void setup_advance(const Setup& s) { setup_set(s, setup_phase(s) + 1u); }
static u32 setup_stage(const Setup& s) { return BattleState::stage.get(s.ctx, s.b); }
static u32 setup_fade(const Setup& s) { return ld<u32>(s.ctx, BattleState::fade_holder.get(s.ctx, s.b)); }

void battle_display_step(GuestContext* ctx, u32 b, bool jp, u32 ra) {
    if (jp) {
        call(ctx, func_002FA9A0, ra, b);
        return;
    }
    call(ctx, func_00172DE0, ra, ld<u32>(ctx, BattleState::fade_holder.get(ctx, b)), ld_f(ctx, default_draw_step));
    call(ctx, func_002DF580, ra, BattleState::handle.get(ctx, b), BattleState::camera.get(ctx, b) + 784,
         BattleState::stage.get(ctx, b), BattleState::frame_step.get(ctx, b));
}

static void setup_display(const Setup& s) { battle_display_step(s.ctx, s.b, s.jp, s.self); }

// The Japanese display step of the set-up and of the ending: the European step's two calls, then
// the stage object laid out towards the view from copies of the view's two vectors.
GUEST_FUNCTION_JP(0x002FA9A0, 0x420, func_002FA9A0) {
    u32 b = arg<0>(ctx);
    call(ctx, func_00172DE0, self, ld<u32>(ctx, BattleState::fade_holder.get(ctx, b)), ld_f(ctx, default_draw_step));
    u32 view = BattleState::camera.get(ctx, b), stage = BattleState::stage.get(ctx, b);
    call(ctx, func_002DF580, self, BattleState::handle.get(ctx, b), view + 784, stage, BattleState::frame_step.get(ctx, b));
    if (stage == 0) return;
    Frame f(ctx, 0x30);
    u32 first = f.at(0x00), second = f.at(0x10);
    st128(ctx, first, ld128(ctx, view + 816));
    st128(ctx, second, ld128(ctx, view + 800));
    call(ctx, func_00163DF0, self, stage, second, first);
}

static u16 setup_character(const Setup& s, u32 side) {
    return SideSetup::character.get(s.ctx, s.b + BattleState::match + MatchRecord::side_entries + SideSetup::size * side);
}

static bool setup_kind3(const Setup& s) {
    return MatchRecord::kind.get(s.ctx, s.b + BattleState::match) == MatchRecord::kind_by_id;
}

// A repeat set-up of a kind-3 match starts the fight call's lead-in itself.
static void setup_fight_call(const Setup& s) {
    GuestContext* ctx = s.ctx;
    u32 c = BattleState::message.get(ctx, s.b);
    call(ctx, func_0035BF40, s.self, c);
    call(ctx, func_0035C080, s.self, c, 9u, BattleState::second_camera.get(ctx, s.b), BattleState::shared_object.get(ctx, s.b),
         (u32)BattleState::message_param.get(ctx, s.b));
    call(ctx, func_0035BF00, s.self, c, (u32)BattleState::match_id.get(ctx, s.b));
    call(ctx, func_0035BEF0, s.self, c, BattleState::sound_bank.get(ctx, s.b));
    call(ctx, func_0035C070, s.self, c, 1u);
}

// Phase 20: the between-fight display, the overlay's text and fade, and the stage's drawables.
static void setup_overlay(const Setup& s) {
    GuestContext* ctx = s.ctx;
    call(ctx, func_002F9BE0, s.self, s.b, 0u);
    battle_overlay_fade_out(ctx, s.b, 0.02f, s.self);
    setup_set(s, 30);
    if (u32 stage = setup_stage(s); stage != 0) {
        vcall(ctx, stage, setup_stage_vtable, 204, s.self);
        call(ctx, func_0023EA90, s.self, stage);
        call(ctx, func_002F8E90, s.self, s.b);
    }
}

// Phase 62: a created fighter is finished once its start has completed.
static void setup_finish_fighter(const Setup& s, u32 f) {
    GuestContext* ctx = s.ctx;
    u32 part = f + Fighter::display_part;
    call(ctx, func_0015AE40, s.self, part, 1u, 0u, 1u, 0u, 1u, 0u);
    vcall(ctx, part, 276, 44, s.self, 32u);
    call(ctx, func_002EA5B0, s.self, f);
    if (u32 member = ld<u32>(ctx, f + 1152); member != 0) {
        u32 holder = SystemObject::text_holder.get(ctx, call(ctx, func_00139590, s.self));
        call(ctx, func_002B7C20, s.self, member, ld<u32>(ctx, holder + 48));
    }
    call(ctx, func_001E58C0, s.self, part, 0u);
    if (u32 object = ld<u32>(ctx, f + 1148); object != 0) call(ctx, func_0022AEC0, s.self, object, BattleState::camera.get(ctx, s.b));
}

// Phase 70: the clash event reaches the battle's objects.
static void setup_wire_event(const Setup& s) {
    GuestContext* ctx = s.ctx;
    u32 n = BattleState::clash_event.get(ctx, s.b);
    u32 screen = BattleState::second_camera.get(ctx, s.b);
    st<u32>(ctx, n + SetupEvent::item, BattleState::shared_object.get(ctx, s.b));
    st<u32>(ctx, n + SetupEvent::view, BattleState::camera.get(ctx, s.b) + 784);
    st<u32>(ctx, n + SetupEvent::screen_member, screen + 928);
    st<u32>(ctx, n + SetupEvent::screen, screen);
    if (u32 m = ld<u32>(ctx, n + SetupEvent::member); m != 0) {
        st<u32>(ctx, m + 44, ld<u32>(ctx, n + SetupEvent::screen_member));
        st<u32>(ctx, m + 48, ld<u32>(ctx, n + SetupEvent::screen));
    }
    st<u32>(ctx, n + SetupEvent::faded_group, BattleState::faded_owner.get(ctx, s.b));
    st<u32>(ctx, n + SetupEvent::layout_view, BattleState::camera.get(ctx, s.b));
    st<u32>(ctx, n + SetupEvent::group, BattleState::opaque_owner.get(ctx, s.b));
    call(ctx, func_001C4060, s.self, n, BattleState::attachment.get(ctx, s.b));
    st<u32>(ctx, n + SetupEvent::sound_bank, BattleState::sound_bank.get(ctx, s.b));
    if (u32 m = ld<u32>(ctx, n + SetupEvent::member); m != 0) st<u32>(ctx, m + 40, ld<u32>(ctx, n + SetupEvent::sound_bank));
    st<u32>(ctx, n + SetupEvent::hud, BattleState::display.get(ctx, s.b));
    st<u32>(ctx, n + SetupEvent::stage, setup_stage(s));
    st<u32>(ctx, n + SetupEvent::display_list, BattleState::object_list.get(ctx, s.b));
    call(ctx, func_001C4210, s.self, n);
}

void battle_start_music(GuestContext* ctx, u32 b, u32 ra) {
    u32 music = SystemObject::sound_layer_task.get(ctx, call(ctx, func_00139590, ra));
    u32 number = MatchRecord::word_128.get(ctx, b + BattleState::match);
    if (number == 0) number = call(ctx, func_00309F80, ra, (u32)ld<u16>(ctx, BattleState::stage.get(ctx, b) + 464));
    call(ctx, func_001B6E20, ra, music, number, 1u, 0.0f);
}

static void setup_run(const Setup& s) {
    GuestContext* ctx = s.ctx;
    u32 b = s.b;
    u16 phase = setup_phase(s);
    switch (phase) {
    case 0:
        if (!s.repeat) {
            call(ctx, func_002F56A0, s.self, b);
            call(ctx, func_002E1CD0, s.self, 255u);
            setup_advance(s);
        } else {
            vcall(ctx, setup_stage(s), setup_stage_vtable, 204, s.self);
            setup_set(s, 20);
        }
        return;
    case 1:
        if ((call(ctx, func_001B60C0, s.self, BattleState::sound_bank.get(ctx, b)) & 0xFF) == 0) setup_set(s, 10);
        return;
    case 10: {
        u32 stage = setup_alloc(s, setup_stage_size, "stage object");
        call(ctx, func_0023F250, s.self, stage);
        BattleState::stage.set(ctx, b, stage);
        call(ctx, func_0023F210, s.self, stage, (u32)BattleState::stage_number.get(ctx, b));
        setup_advance(s);
        return;
    }
    case 11: {
        u32 stage = setup_stage(s);
        if ((vcall(ctx, stage, setup_stage_vtable, 156, s.self) & 0xFF) != 0) return;
        call(ctx, func_002E1CC0, s.self);
        call(ctx, func_0023F190, s.self, stage);
        call(ctx, func_002BA0F0, s.self, stage, 2u, 256u, 256u);
        call(ctx, func_0023E5C0, s.self, stage, BattleState::opaque_owner.get(ctx, b), BattleState::faded_owner.get(ctx, b));
        setup_set(s, 20);
        return;
    }
    case 20: setup_overlay(s); return;
    case 30:
        if (!s.repeat) {
            u32 task = setup_alloc(s, setup_effect_size, "effect task");
            call(ctx, func_001CBF40, s.self, task);
            BattleState::effect_task.set(ctx, b, task);
            call(ctx, func_001CBF30, s.self, task, BattleState::shared_object.get(ctx, b), BattleState::second_camera.get(ctx, b),
                 BattleState::sound_bank.get(ctx, b));
            call(ctx, func_001CBF10, s.self, task, (u32)setup_character(s, 0), (u32)setup_character(s, 1));
            call(ctx, func_0013A470, s.self, b, task);
        } else if (setup_kind3(s)) {
            setup_fight_call(s);
        }
        setup_advance(s);
        [[fallthrough]];
    case 31:
        setup_display(s);
        if (!s.repeat) {
            u32 task = BattleState::effect_task.get(ctx, b);
            if (call(ctx, func_001CB8B0, s.self, task) == 0) return;
            st<u16>(ctx, task, 256);
            setup_advance(s);
            return;
        }
        setup_advance(s);
        [[fallthrough]];
    case 32:
        setup_display(s);
        setup_set(s, s.repeat ? 60 : 50);
        return;
    case 50: {
        u32 registry = setup_alloc(s, setup_registry_size, "registry object");
        call(ctx, func_0023C5F0, s.self, registry);
        BattleState::attachment.set(ctx, b, registry);
        call(ctx, func_0023C550, s.self, registry, BattleState::faded_owner.get(ctx, b));
        setup_advance(s);
        [[fallthrough]];
    }
    case 51: {
        setup_display(s);
        u32 registry = BattleState::attachment.get(ctx, b);
        if (vcall(ctx, registry, 12, 28, s.self) != 0) return;
        call(ctx, func_0023C510, s.self, registry, BattleState::shared_object.get(ctx, b), b + BattleState::time_node);
        setup_set(s, 80);
        return;
    }
    case 80:
        setup_display(s);
        BattleState::effect_state.set(ctx, b, 0);
        setup_advance(s);
        return;
    case 81:
        setup_display(s);
        call(ctx, func_002F6CB0, s.self, b, 0.0f);
        if (BattleState::effect_state.get(ctx, b) == 20) setup_set(s, 60);
        return;
    case 60:
        BattleState::next_fighter.set(ctx, b, 0);
        setup_advance(s);
        [[fallthrough]];
    case 61:
        setup_display(s);
        if ((call(ctx, func_002F5480, s.self, b) & 0xFF) == 0) setup_advance(s);
        else setup_set(s, 40);
        return;
    case 62: {
        setup_display(s);
        u16 index = BattleState::next_fighter.get(ctx, b);
        u32 f = ld<u32>(ctx, BattleState::fighter.addr(b) + 4u * index);
        if ((vcall(ctx, f, Fighter::vtable, Fighter::slot_started, s.self) & 0xFF) != 0) return;
        setup_finish_fighter(s, f);
        BattleState::next_fighter.set(ctx, b, (u16)(BattleState::next_fighter.get(ctx, b) + 1));
        setup_set(s, 61);
        return;
    }
    case 40: {
        u32 hud = setup_alloc(s, setup_hud_size, "HUD");
        call(ctx, func_0031D460, s.self, hud);
        BattleState::display.set(ctx, b, hud);
        call(ctx, func_0031D270, s.self, hud, BattleState::shared_object.get(ctx, b));
        call(ctx, func_0031D1D0, s.self, hud, (u32)setup_character(s, 0), (u32)setup_character(s, 1));
        setup_advance(s);
        [[fallthrough]];
    }
    case 41: {
        setup_display(s);
        u32 hud = BattleState::display.get(ctx, b);
        if ((call(ctx, func_0031CF50, s.self, hud) & 0xFF) != 0) return;
        call(ctx, func_0031C730, s.self, hud);
        setup_set(s, 70);
        return;
    }
    case 70:
        setup_wire_event(s);
        setup_advance(s);
        [[fallthrough]];
    case 71: {
        setup_display(s);
        u32 n = BattleState::clash_event.get(ctx, b);
        call(ctx, func_001C4080, s.self, n, 0u, battle_fighter(ctx, b, 0));
        call(ctx, func_001C4080, s.self, n, 1u, battle_fighter(ctx, b, 1));
        call(ctx, func_001C3CD0, s.self, n);
        setup_advance(s);
        return;
    }
    case 72:
        setup_display(s);
        if (call(ctx, func_001C3AA0, s.self, BattleState::clash_event.get(ctx, b)) == 0) setup_set(s, 90);
        return;
    case 90:
        setup_display(s);
        if (!s.repeat) {
            u32 task = BattleState::effect_task.get(ctx, b);
            if (call(ctx, func_001CB830, s.self, task) == 0) return;
            st<u16>(ctx, task, 512);
        } else if (setup_kind3(s) && call(ctx, func_0035BF40, s.self, BattleState::message.get(ctx, b)) == 0) {
            return;
        }
        setup_advance(s);
        return;
    case 91: {
        setup_display(s);
        if (!s.repeat) {
            u32 task = BattleState::effect_task.get(ctx, b);
            if (ld<u32>(ctx, task + 48) != setup_effect_ended) return;
            vcall(ctx, task, 56, 44, s.self, 1u);
            BattleState::effect_task.set(ctx, b, 0);
        }
        u32 view = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, s.self));
        call(ctx, func_00173230, s.self, setup_fade(s), view != 0 ? view + 672 : 0u, 0.1f);
        setup_advance(s);
        return;
    }
    case 92:
        setup_display(s);
        if (!battle_fade_done(ctx, setup_fade(s))) return;
        vcall(ctx, setup_stage(s), setup_stage_vtable, 176, s.self, BattleState::opaque_owner.get(ctx, b),
              BattleState::faded_owner.get(ctx, b));
        setup_advance(s);
        return;
    case 93: {
        u32 stage = setup_stage(s);
        if (vcall(ctx, stage, setup_stage_vtable, 164, s.self) == 0) return;
        call(ctx, func_00301730, s.self, b + BattleState::camera_controller, battle_fighter(ctx, b, 0), battle_fighter(ctx, b, 1));
        if (call(ctx, func_002BA240, s.self, stage) != 0) {
            for (u32 side = 0; side < 2; ++side) {
                poll(ctx);
                call(ctx, func_002BAAA0, s.self, battle_side_fighter(ctx, b, side, s.self) + Fighter::display_part, stage, side);
            }
        }
        vcall(ctx, stage, setup_stage_vtable, 168, s.self, BattleState::opaque_owner.get(ctx, b),
              BattleState::faded_owner.get(ctx, b));
        setup_advance(s);
        return;
    }
    case 94:
        if (!s.repeat) battle_start_music(ctx, b, s.self);
        battle_set_step(ctx, b, 3, s.self);
        return;
    default: return;  // no phase of this step
    }
}

GUEST_FUNCTION_EU(0x002F4610, 0xE70, func_002F4610) {
    u32 b = arg<0>(ctx);
    setup_run({ctx, b, self, false, BattleState::fighters_replaced.get(ctx, b) != 0});
}

// The Japanese step runs its own display step and stage effect sequence.
GUEST_FUNCTION_JP(0x002F94B0, 0xE70, func_002F4610) {
    u32 b = arg<0>(ctx);
    setup_run({ctx, b, self, true, BattleState::fighters_replaced.get(ctx, b) != 0});
}

}  // namespace guest
