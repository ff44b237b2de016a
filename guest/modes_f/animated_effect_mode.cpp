// The animated-effect mode: an effect table started by one event and a single effect entry filled
// by another, stepped during a battle; and its companion, which poses 26 named element records
// of the manager from animation 0 every frame.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_f/modes_f.h"

namespace guest {

GUEST_DECLARE2(func_00327AB0, 0x00327AB0, 0x0032C9C0);  // EffectTable set-up
GUEST_DECLARE2(func_003284C0, 0x003284C0, 0x0032D3D0);  // EffectEntry set-up
GUEST_DECLARE2(func_00327F20, 0x00327F20, 0x0032CE30);  // EffectEntry start
GUEST_DECLARE2(func_003271B0, 0x003271B0, 0x0032C0C0);  // the one-shot objects at a place
GUEST_DECLARE2(func_00327900, 0x00327900, 0x0032C810);  // EffectTable start
GUEST_DECLARE2(func_00327270, 0x00327270, 0x0032C180);  // EffectTable step
GUEST_DECLARE2(func_00327B90, 0x00327B90, 0x0032CAA0);  // EffectEntry step
GUEST_DECLARE2(func_00327860, 0x00327860, 0x0032C770);  // EffectTable release
GUEST_DECLARE2(func_00327EC0, 0x00327EC0, 0x0032CDD0);  // EffectEntry release
GUEST_DECLARE2(func_00327840, 0x00327840, 0x0032C750);  // EffectTable stop

namespace {
constexpr DataAddr k_animated_sound_a{0x004B45B0, 0x004BAE10}, k_animated_sound_b{0x004B45B8, 0x004BAE18};
constexpr DataAddr k_animated_names{0x00413F20, 0x0041A8C0};
constexpr ModesECompanion k_animated_companion = {
    {0x004DF440, 0x004E5E70}, {0x004B9EA8, 0x004C0758}, {0x004A8ED0, 0x004AF6F0}, func_001E8950,
    "the animated-effect companion"};
// The class's own fields in the selected release.
u32 animated_table(u32 mode) { return GameMode::members(mode) + AnimatedEffectMode::table; }
u32 animated_entry(u32 mode) { return GameMode::members(mode) + AnimatedEffectMode::entry; }
bool g_animated_missing_logged = false;

void animated_entry_empty(GuestContext* ctx, u32 e, u32 ra) {
    st<u32>(ctx, e, 0);
    st<u32>(ctx, e + 4, 0);
    modes_e_unit_point(ctx, e + 16);
    modes_e_unit_point(ctx, e + 32);
    call(ctx, func_002AC130, ra, e + 48);
    st<u32>(ctx, e + 112, 0xFFFFFFFFu);
    st<u32>(ctx, e + 116, 0xFFFFFFFFu);
}

// A copy of the matrix at the object's +0 in a stack matrix.
u32 animated_place(GuestContext* ctx, Frame& f, u32 object, u32 ra) {
    u32 m = f.at(0);
    call(ctx, func_002AC130, ra, m);
    modes_e_copy64(ctx, m, object);
    return m;
}
}  // namespace

// The Japanese twins lie 0x5080 further on, in the European order, and take their European sizes
// (the distance to the next given Japanese function); their fields lie 256 bytes further on.
GUEST_FUNCTION2(0x00345610, 0x80, 0x0034A690, 0x80, func_00345610) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, AnimatedEffectMode::vt_mode);
    call(ctx, func_00345690, self, animated_table(mode));
    animated_entry_empty(ctx, animated_entry(mode), self);
    ret(ctx, mode);
}

GUEST_FUNCTION2(0x00345690, 0xC0, 0x0034A710, 0xC0, func_00345690) {
    u32 t = arg<0>(ctx);
    st<u8>(ctx, t, 0);
    for (u32 k = 2; k < 8; k += 2) st<u16>(ctx, t + k, 0);   // no poll: three halfwords
    for (u32 k = 8; k < 28; k += 4) st<u32>(ctx, t + k, 0);  // no poll: five words
    call(ctx, func_002AC130, self, t + 32);
    call(ctx, func_002AC130, self, t + 96);
    for (u32 k = 0; k < AnimatedEffectMode::table_entry_count; ++k) {
        poll(ctx);
        animated_entry_empty(ctx, t + 160 + AnimatedEffectMode::entry_size * k, self);
    }
    ret(ctx, t);
}

// The table and the entry are left to the release method.
GUEST_FUNCTION2(0x00345320, 0xB0, 0x0034A3A0, 0xB0, func_00345320) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) GameMode::vtable.set(ctx, mode, AnimatedEffectMode::vt_mode);
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

GUEST_FUNCTION2(0x00345580, 0x90, 0x0034A600, 0x90, func_00345580) {
    u32 mode = arg<0>(ctx), own = GameMode::members(mode);
    AnimatedEffectMode::type.set(ctx, own, 640);
    AnimatedEffectMode::first_shot.set(ctx, own, 638);
    AnimatedEffectMode::second_shot.set(ctx, own, 0);
    call(ctx, func_00327AB0, self, animated_table(mode), (u32)AnimatedEffectMode::type.get(ctx, own),
         (u32)AnimatedEffectMode::second_shot.get(ctx, own), (u32)AnimatedEffectMode::first_shot.get(ctx, own),
         ld<u32>(ctx, k_animated_sound_a), ld<u32>(ctx, k_animated_sound_b));
    call(ctx, func_003284C0, self, animated_entry(mode), ld<u32>(ctx, k_animated_sound_a),
         ld<u32>(ctx, k_animated_sound_b));
}

GUEST_FUNCTION2(0x00345430, 0xF0, 0x0034A4B0, 0xF0, func_00345430) {
    u32 mode = arg<0>(ctx), object = arg<1>(ctx), code = arg<2>(ctx), own = GameMode::members(mode);
    u32 manager = GameMode::owner.get(ctx, mode);
    if (code == 642) {
        Frame f(ctx, 0x40);
        u32 m = animated_place(ctx, f, object, self);
        call(ctx, func_00327F20, self, animated_entry(mode), manager, (u32)AnimatedEffectMode::type.get(ctx, own), m, 0u);
        call(ctx, func_003271B0, self, manager, m, (u32)AnimatedEffectMode::first_shot.get(ctx, own),
             (u32)AnimatedEffectMode::second_shot.get(ctx, own));
    } else if (code == 641) {
        Frame f(ctx, 0x40);
        u32 m = animated_place(ctx, f, object, self);
        call(ctx, func_00327900, self, animated_table(mode), manager, m);
    } else {
        call(ctx, func_001E8090, self, mode, object, code);
    }
}

GUEST_FUNCTION2(0x00345520, 0x60, 0x0034A5A0, 0x60, func_00345520) {
    u32 mode = arg<0>(ctx);
    f32 time = arg_f<0>(ctx);
    call(ctx, func_001E85F0, self, mode, time);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    call(ctx, func_00327270, self, animated_table(mode), mode, time);
    call(ctx, func_00327B90, self, animated_entry(mode), mode,
         BattleState::frame_step.get(ctx, ld<u32>(ctx, battle_state_ptr)));
}

GUEST_FUNCTION2(0x003453D0, 0x40, 0x0034A450, 0x40, func_003453D0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_00327860, self, animated_table(mode));
    call(ctx, func_00327EC0, self, animated_entry(mode));
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION2(0x00345410, 0x20, 0x0034A490, 0x20, func_00345410) {
    call(ctx, func_00327840, self, animated_table(arg<0>(ctx)));
}

GUEST_FUNCTION2(0x00345810, 0xA0, 0x0034A890, 0xA0, func_00345810) {
    u32 c = arg<0>(ctx);
    modes_e_companion_build(ctx, c, arg<1>(ctx), k_animated_companion, self);
    AnimatedEffectCompanion::time.set(ctx, c, 0.0f);
    modes_e_companion_names(ctx, c, k_animated_names, AnimatedEffectCompanion::element_count, self);
    ret(ctx, c);
}

// The elements are posed every frame, asked for or not. A name the manager lacks (0xFFFF) would
// pose a record past the manager's array: those indices are left out of the list handed on.
GUEST_FUNCTION2(0x00345750, 0xC0, 0x0034A7D0, 0xC0, func_00345750) {
    u32 c = arg<0>(ctx);
    f32 time = arg_f<0>(ctx);
    modes_e_companion_draw(ctx, c, time, k_animated_companion, self);
    u32 list = c + AnimatedEffectCompanion::elements, count = AnimatedEffectCompanion::element_count;
    Frame f(ctx, 0x40);
    u32 kept = 0;
    for (u32 k = 0; k < AnimatedEffectCompanion::element_count; ++k) {
        poll(ctx);
        u16 index = ld<u16>(ctx, list + 2 * k);
        if (index != 0xFFFF) st<u16>(ctx, f.at(2 * kept++), index);
    }
    if (kept != count) {
        if (!g_animated_missing_logged) {
            g_animated_missing_logged = true;
            log_line("guest", "animated-effect companion %08X: %u of its 26 element names are missing; not posed", c,
                     count - kept);
        }
        list = f.at(0);
        count = kept;
        if (count == 0) return;
    }
    call(ctx, func_00157950, self, ld<u32>(ctx, c + 4), list, count, c + AnimatedEffectCompanion::time.offset, 0u, time);
}

GUEST_FUNCTION2(0x003458B0, 0x10, 0x0034A930, 0x10, func_003458B0) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION2(0x003458C0, 0xA0, 0x0034A940, 0xA0, func_003458C0) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_animated_companion, self));
}

}  // namespace guest
