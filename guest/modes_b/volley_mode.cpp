// The volley mode: a game mode whose events start its shot volley at a transform, fire one of
// three single shots with two placed objects, and hand objects to its holder and holder ring.
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_b/modes_b.h"

namespace guest {

using namespace modes_b;

namespace VolleyMode {
constexpr u32 volley = 144;
constexpr u32 shots = 2864;  // three ModeShots
constexpr Field<u16, 3248> shot_key;
constexpr Field<u16, 3250> first_key;
constexpr Field<u16, 3252> second_key;
constexpr u32 holder = 3256;
constexpr u32 ring = 3264;
constexpr u32 size = 3344;
constexpr u32 vt_volley = 0x004DE8A0;
}  // namespace VolleyMode

namespace {
constexpr u32 volley_mode_sounds[] = {0x004B43B0, 0x004B43B8};  // the shots' impact sound ids
constexpr u32 volley_mode_ring_codes[] = {113, 114};
constexpr u32 volley_mode_hold = 109, volley_mode_single = 115, volley_mode_start = 112;
}  // namespace

GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);  // GameMode constructor
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // GameMode overlay step
GUEST_DECLARE2(func_001E8090, 0x001E8090, 0x001E9B10);  // GameMode event hook
GUEST_DECLARE2(func_001E7390, 0x001E7390, 0x001E8D80);  // holder ring reset
GUEST_DECLARE2(func_001E72D0, 0x001E72D0, 0x001E8CC0);  // holder ring store
GUEST_DECLARE2(func_001E7230, 0x001E7230, 0x001E8C20);  // empty
GUEST_DECLARE2(func_001E7240, 0x001E7240, 0x001E8C30);  // holder ring release
GUEST_DECLARE2(func_001E7100, 0x001E7100, 0x001E8AF0);  // empty
GUEST_DECLARE2(func_00327AB0, 0x00327AB0, 0x0032C9C0);  // volley set-up
GUEST_DECLARE2(func_00327900, 0x00327900, 0x0032C810);  // volley start
GUEST_DECLARE2(func_00327270, 0x00327270, 0x0032C180);  // volley driver

// The mode's members lie 256 bytes further on in the Japanese program, behind its longer GameMode.
static u32 volley_mode_shot(u32 mode, u32 i) { return GameMode::members(mode) + VolleyMode::shots + ModeShot::size * i; }

// The Japanese twins of the constructor, the events and the two release steps: the same steps
// over the members 256 bytes further on (each its European twin's size, the twins lying in the
// same order).
GUEST_FUNCTION2(0x00328A50, 0x260, 0x0032D960, 0x260, func_00328A50) {
    u32 mode = arg<0>(ctx), m = GameMode::members(mode);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, eu_data(ctx, VolleyMode::vt_volley, "volley mode: its vtable"));
    u32 v = m + VolleyMode::volley;
    ShotVolley::active.set(ctx, v, 0);
    for (u32 k = 2; k <= 6; k += 2) st<u16>(ctx, v + k, 0);   // no poll: three keys
    for (u32 k = 8; k <= 24; k += 4) st<u32>(ctx, v + k, 0);  // no poll: five words
    call(ctx, func_00183610, self, v + ShotVolley::base);
    call(ctx, func_00183610, self, v + ShotVolley::launch);
    for (u32 i = 0; i < ShotVolley::shot_count; ++i) {
        poll(ctx);
        call(ctx, func_00328CB0, self, v + ShotVolley::shots + ModeShot::size * i);
    }
    for (u32 i = 0; i < 3; ++i) {  // no poll: three shots
        u32 s = volley_mode_shot(mode, i);
        ModeShot::object.set(ctx, s, 0);
        ModeShot::slot.set(ctx, s, 0);
        vector4_unit_point(ctx, s + ModeShot::velocity);
        vector4_unit_point(ctx, s + ModeShot::position);
        call(ctx, func_002AC130, self, s + ModeShot::orientation);
        ModeShot::first_sound.set(ctx, s, -1);
        ModeShot::second_sound.set(ctx, s, -1);
    }
    ObjectHolder::object.set(ctx, m + VolleyMode::holder, 0);
    ObjectHolder::keep.set(ctx, m + VolleyMode::holder, 0);
    for (u32 i = 0; i < ObjectHolderRing::count; ++i) {  // no poll: eight holders
        u32 h = m + VolleyMode::ring + ObjectHolderRing::holders + ObjectHolder::size * i;
        ObjectHolder::object.set(ctx, h, 0);
        ObjectHolder::keep.set(ctx, h, 0);
    }
    call(ctx, func_001E7390, self, m + VolleyMode::ring);
    call(ctx, func_001E75C0, self, m + VolleyMode::holder);
    ret(ctx, mode);
}

GUEST_FUNCTION_EU(0x00328930, 0xF0, func_00328930) {
    u32 mode = arg<0>(ctx);
    u32 first = ld<u32>(ctx, volley_mode_sounds[0]), second = ld<u32>(ctx, volley_mode_sounds[1]);
    call(ctx, func_00327AB0, self, mode + VolleyMode::volley, 100u, 102u, 101u, first, second);
    for (u32 i = 0; i < 3; ++i) call(ctx, func_003284C0, self, volley_mode_shot(mode, i), first, second);  // no poll: three shots
    VolleyMode::shot_key.set(ctx, mode, 100);
    VolleyMode::first_key.set(ctx, mode, 101);
    VolleyMode::second_key.set(ctx, mode, 102);
}

static void volley_mode_copy(GuestContext* ctx, u32 to, u32 from) {
    for (u32 k = 0; k < 64; k += 16) st128(ctx, to + k, ld128(ctx, from + k));  // no poll: four rows
}

GUEST_FUNCTION2(0x003286B0, 0x1E0, 0x0032D5C0, 0x1E0, func_003286B0) {
    u32 mode = arg<0>(ctx), data = arg<1>(ctx), code = arg<2>(ctx), at = GameMode::members(mode);
    u32 manager = GameMode::owner.get(ctx, mode);
    if (code == volley_mode_ring_codes[0] || code == volley_mode_ring_codes[1]) {
        call(ctx, func_001E72D0, self, at + VolleyMode::ring, data, 1u);
    } else if (code == volley_mode_hold) {
        call(ctx, func_001E7530, self, at + VolleyMode::holder, data, 0u);
    } else if (code == volley_mode_single) {
        u32 shot = 0;
        for (u32 i = 0; i < 3 && shot == 0; ++i)  // no poll: three shots
            if (ModeShot::object.get(ctx, volley_mode_shot(mode, i)) == 0) shot = volley_mode_shot(mode, i);
        if (shot == 0) return;
        Frame f(ctx, 0x40);
        u32 m = f.at(0);
        call(ctx, func_002AC130, self, m);
        volley_mode_copy(ctx, m, data);
        u32 first = VolleyMode::first_key.get(ctx, at), second = VolleyMode::second_key.get(ctx, at);
        call(ctx, func_00327F20, self, shot, manager, (u32)VolleyMode::shot_key.get(ctx, at), m, 0u);
        const u32 keys[] = {first, second};
        for (u32 key : keys) {  // no poll: two objects
            if (u32 o = modes_create(ctx, manager, key, 0, BattleState::time_node, self))
                vcall(ctx, o, SceneObject::vtable_offset, SceneObject::slot_follow, self, m);
        }
    } else if (code == volley_mode_start) {
        Frame f(ctx, 0x40);
        u32 m = f.at(0);
        call(ctx, func_002AC130, self, m);
        volley_mode_copy(ctx, m, data);
        call(ctx, func_00327900, self, at + VolleyMode::volley, manager, m);
    } else {
        call(ctx, func_001E8090, self, mode, data, code);
    }
}

GUEST_FUNCTION_EU(0x00328890, 0xA0, func_00328890) {
    u32 mode = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    call(ctx, func_001E85F0, self, mode, dt);
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    call(ctx, func_00327270, self, mode + VolleyMode::volley, mode, dt);
    for (u32 i = 0; i < 3; ++i)  // no poll: three shots
        call(ctx, func_00327B90, self, volley_mode_shot(mode, i), mode, BattleState::frame_step.get(ctx, ld<u32>(ctx, battle_state_ptr)));
    call(ctx, func_001E7430, self, mode + VolleyMode::holder);
    call(ctx, func_001E7230, self, mode + VolleyMode::ring);
}

GUEST_FUNCTION2(0x00328550, 0x120, 0x0032D460, 0x120, func_00328550) {
    u32 mode = arg<0>(ctx), m = GameMode::members(mode);
    u32 v = m + VolleyMode::volley;
    if (ShotVolley::active.get(ctx, v) != 0) {
        for (u32 i = 0; i < ShotVolley::shot_count; ++i) {
            poll(ctx);
            call(ctx, func_00327EC0, self, v + ShotVolley::shots + ModeShot::size * i);
        }
    }
    ShotVolley::active.set(ctx, v, 0);
    for (u32 i = 0; i < 3; ++i) call(ctx, func_00327EC0, self, volley_mode_shot(mode, i));  // no poll: three shots
    call(ctx, func_001E74C0, self, m + VolleyMode::holder);
    call(ctx, func_001E7240, self, m + VolleyMode::ring);
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION2(0x00328670, 0x40, 0x0032D580, 0x40, func_00328670) {
    u32 mode = arg<0>(ctx), m = GameMode::members(mode);
    u32 v = m + VolleyMode::volley;
    if (ShotVolley::active.get(ctx, v) != 0) ShotVolley::fired.set(ctx, v, (s32)ShotVolley::shot_count);
    call(ctx, func_001E74C0, self, m + VolleyMode::holder);
    call(ctx, func_001E7240, self, m + VolleyMode::ring);
}

// The mode's own slot +116 with the arguments as they are.
GUEST_FUNCTION_EU(0x00328A20, 0x30, func_00328A20) {
    u32 mode = arg<0>(ctx);
    jump_ptr(ctx, ld<u32>(ctx, ld<u32>(ctx, mode + GameMode::vtable.offset) + 116));
}

}  // namespace guest
