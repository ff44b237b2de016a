// GameMode: the base of the mode classes, with its two overlays, its event markers and its
// fighter for sound requests; the base's small methods that the vtables hold.
#include "guest/mode_manager/mode_manager.h"

namespace guest {

// The Japanese mode's adoption hands the event code to this empty routine.
GUEST_DECLARE_JP(func_0016FEF0);

namespace {

constexpr f32 game_mode_overlay_duration = 30.0f;
// The ModeOverlay members' table (Japanese release 0x4D71D8).
constexpr DataAddr game_mode_vt_overlay = ModeOverlay::vt_overlay;

void game_mode_overlay_inline(GuestContext* ctx, u32 overlay) {
    ModeOverlay::vtable.set(ctx, overlay, game_mode_vt_overlay);
    ModeOverlay::active.set(ctx, overlay, 0);
    for (u32 i = 0; i < ModeOverlay::word_count; ++i) {  // no poll: six words
        st<u32>(ctx, overlay + ModeOverlay::first_word + 4 * i, 0);
    }
    ModeOverlay::tint_a.set(ctx, overlay, 1.0f);
}

void game_mode_overlay_init(GuestContext* ctx, u32 overlay, u32 owner, f32 r, f32 g, f32 b, u32 ra) {
    call(ctx, func_002CEFA0, ra, overlay, owner, game_mode_overlay_duration);
    Frame f(ctx, 0x10);
    u32 colour = f.at(0);
    st_f(ctx, colour, r);
    st_f(ctx, colour + 4, g);
    st_f(ctx, colour + 8, b);
    st_f(ctx, colour + 12, 1.0f);
    call(ctx, func_002CED40, ra, overlay, colour);
}

// Calls fn on both overlays with the mode's second argument.
void game_mode_both(GuestContext* ctx, GuestFunction fn, u32 ra) {
    u32 mode = arg<0>(ctx), value = arg<1>(ctx);
    call(ctx, fn, ra, mode + GameMode::first_overlay, value);
    call(ctx, fn, ra, mode + GameMode::second_overlay, value);
}

void game_mode_release_overlays(GuestContext* ctx, u32 mode, u32 ra) {
    call(ctx, func_002CEF60, ra, mode + GameMode::first_overlay);
    call(ctx, func_002CEF60, ra, mode + GameMode::second_overlay);
}

void game_mode_construct(GuestContext* ctx, u32 self) {
    u32 mode = arg<0>(ctx), owner = arg<1>(ctx);
    GameMode::vtable.set(ctx, mode, GameMode::vt_base);
    GameMode::flags.set(ctx, mode, 0);
    GameMode::owner.set(ctx, mode, owner);
    game_mode_overlay_inline(ctx, mode + GameMode::first_overlay);
    game_mode_overlay_inline(ctx, mode + GameMode::second_overlay);
    GameMode::fighter.set(ctx, mode, 0);
    GameMode::first_marker.set(ctx, mode, 0);
    game_mode_overlay_init(ctx, mode + GameMode::first_overlay, owner, 0.6f, 0.8f, 1.0f, self);
    GameMode::second_marker.set(ctx, mode, 0);
    game_mode_overlay_init(ctx, mode + GameMode::second_overlay, owner, 0.6f, 0.6f, 0.6f, self);
}

// The destructor's steps; the Japanese mode empties its 32 holders after the overlays' objects
// are released, without releasing what they hold.
void game_mode_destroy(GuestContext* ctx, bool holders, u32 self) {
    u32 mode = arg<0>(ctx), flags = arg<1>(ctx);
    if (mode != 0) {
        GameMode::vtable.set(ctx, mode, GameMode::vt_base);
        game_mode_release_overlays(ctx, mode, self);
        if (holders) object_holders_clear(ctx, mode + GameMode::holders, GameMode::holder_count);
        ModeOverlay::vtable.set(ctx, mode + GameMode::second_overlay, game_mode_vt_overlay);
        call(ctx, func_002CEF60, self, mode + GameMode::second_overlay);
        ModeOverlay::vtable.set(ctx, mode + GameMode::first_overlay, game_mode_vt_overlay);
        call(ctx, func_002CEF60, self, mode + GameMode::first_overlay);
        if ((s16)flags > 0) call(ctx, func_001004B0, self, mode);
    }
    ret(ctx, mode);
}

// Codes 47 and 46 set the markers, 46 also starts the first overlay at the owning manager;
// whether another code was one of them.
bool game_mode_markers(GuestContext* ctx, u32 mode, u32 code, u32 self) {
    if (code == 47) {
        GameMode::second_marker.set(ctx, mode, 1);
        return true;
    }
    if (code != 46) return false;
    GameMode::first_marker.set(ctx, mode, 1);
    call(ctx, func_002CEE10, self, mode + GameMode::first_overlay, GameMode::owner.get(ctx, mode));
    return true;
}

void game_mode_step_overlays(GuestContext* ctx, u32 mode, f32 step, u32 self) {
    call(ctx, func_002CED50, self, mode + GameMode::first_overlay, step);
    call(ctx, func_002CED50, self, mode + GameMode::second_overlay, step);
}

}  // namespace

// func_001E87D0(mode, owner): the constructor.
GUEST_FUNCTION_EU(0x001E87D0, 0x120, func_001E87D0) {
    u32 mode = arg<0>(ctx);
    game_mode_construct(ctx, self);
    ret(ctx, mode);
}
// The Japanese mode's: the same, and its 32 holders empty.
GUEST_FUNCTION_JP(0x001EA470, 0x2C0, func_001E87D0) {
    u32 mode = arg<0>(ctx);
    game_mode_construct(ctx, self);
    object_holders_clear(ctx, mode + GameMode::holders, GameMode::holder_count);
    ret(ctx, mode);
}

// func_001E7EB0(mode, flags): the destructor; frees the block for positive flags.
GUEST_FUNCTION_EU(0x001E7EB0, 0xA0, func_001E7EB0) { game_mode_destroy(ctx, false, self); }
GUEST_FUNCTION_JP(0x001E98D0, 0x100, func_001E7EB0) { game_mode_destroy(ctx, true, self); }

// func_001E8090(mode, object, code): the base event hook.
GUEST_FUNCTION_EU(0x001E8090, 0x60, func_001E8090) { game_mode_markers(ctx, arg<0>(ctx), arg<2>(ctx), self); }
// The Japanese mode adopts the object of any other event whose u16 +350 is not 0: into the first
// of its 32 holders that is empty or holds an object no longer busy, that object released first.
GUEST_FUNCTION_JP(0x001E9B10, 0x180, func_001E8090) {
    u32 mode = arg<0>(ctx), object = arg<1>(ctx), code = arg<2>(ctx);
    if (game_mode_markers(ctx, mode, code, self) || ld<u16>(ctx, object + 350) == 0) return;
    for (u32 i = 0; i < GameMode::holder_count; ++i) {
        poll(ctx);
        u32 holder = mode + GameMode::holders + ObjectHolder::size * i;
        u32 held = ObjectHolder::object.get(ctx, holder);
        if (held != 0 && vcall(ctx, held, ObjectHolder::object_vtable, ObjectHolder::slot_busy, self) != 0) continue;
        if (ObjectHolder::object.get(ctx, holder) != 0) {
            object_holder_release(ctx, holder, self);
            ObjectHolder::object.set(ctx, holder, 0);
        }
        ObjectHolder::object.set(ctx, holder, object);
        ObjectHolder::keep.set(ctx, holder, 0);
        call(ctx, func_0016FEF0, self, code & 0xFFFF);
        return;
    }
}

// func_001E85F0(mode, f12 step): steps both overlays.
GUEST_FUNCTION_EU(0x001E85F0, 0x40, func_001E85F0) { game_mode_step_overlays(ctx, arg<0>(ctx), arg_f<0>(ctx), self); }
// The Japanese mode then polls its 32 holders in order.
GUEST_FUNCTION_JP(0x001EA190, 0xE0, func_001E85F0) {
    u32 mode = arg<0>(ctx);
    game_mode_step_overlays(ctx, mode, arg_f<0>(ctx), self);
    for (u32 i = 0; i < GameMode::holder_count; ++i) {
        poll(ctx);
        object_holder_poll(ctx, mode + GameMode::holders + ObjectHolder::size * i, self);
    }
}

// The forwarders to the overlays are the same in the Japanese mode, whose overlays lie where they do.
GUEST_FUNCTION2(0x001E8630, 0x40, 0x001EA270, 0x40, func_001E8630) { game_mode_both(ctx, func_002CEEA0, self); }
GUEST_FUNCTION2(0x001E8670, 0x40, 0x001EA2B0, 0x40, func_001E8670) { game_mode_both(ctx, func_002CEEE0, self); }
GUEST_FUNCTION2(0x001E86B0, 0x40, 0x001EA2F0, 0x40, func_001E86B0) { game_mode_both(ctx, func_002CEF10, self); }

// func_001E86F0(mode): releases both overlays' held objects.
GUEST_FUNCTION_EU(0x001E86F0, 0x30, func_001E86F0) { game_mode_release_overlays(ctx, arg<0>(ctx), self); }
// The Japanese mode then empties its 32 holders without releasing what they hold.
GUEST_FUNCTION_JP(0x001EA330, 0x90, func_001E86F0) {
    u32 mode = arg<0>(ctx);
    game_mode_release_overlays(ctx, mode, self);
    object_holders_clear(ctx, mode + GameMode::holders, GameMode::holder_count);
}

// func_001E8720(mode, fighter): the fighter whose sounds the mode requests.
GUEST_FUNCTION_EU(0x001E8720, 0x10, func_001E8720) { GameMode::fighter.set(ctx, arg<0>(ctx), arg<1>(ctx)); }

// func_001E8010 / func_001E8040(mode, sound id): a sound request on the mode's fighter.
GUEST_FUNCTION2(0x001E8010, 0x30, 0x001E9A90, 0x30, func_001E8010) {
    u32 fighter = GameMode::fighter.get(ctx, arg<0>(ctx));
    s32 id = arg<1, s32>(ctx);
    if (id >= 0 && fighter != 0) call(ctx, func_002E4240, self, fighter, id, 0u);
}
GUEST_FUNCTION2(0x001E8040, 0x30, 0x001E9AC0, 0x30, func_001E8040) {
    u32 fighter = GameMode::fighter.get(ctx, arg<0>(ctx));
    s32 id = arg<1, s32>(ctx);
    if (id >= 0 && fighter != 0) call(ctx, func_002E45D0, self, fighter, id, 0u);
}

// func_001E88F0(overlay, flags): the deleting destructor of a ModeOverlay.
GUEST_FUNCTION_EU(0x001E88F0, 0x60, func_001E88F0) {
    u32 overlay = arg<0>(ctx), flags = arg<1>(ctx);
    ModeOverlay::vtable.set(ctx, overlay, ModeOverlay::vt_overlay);
    call(ctx, func_002CEF60, self, overlay);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, overlay);
    ret(ctx, overlay);
}

// The base's small methods: empty bodies, constant answers and record stores.
GUEST_FUNCTION_EU(0x001E7040, 0x10, func_001E7040) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x001E7050, 0x10, func_001E7050) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x001E7060, 0x10, func_001E7060) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x001E7AF0, 0x10, func_001E7AF0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x001E7B00, 0x10, func_001E7B00) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x001E85E0, 0x10, func_001E85E0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x001E7780, 0x10, func_001E7780) { ret(ctx, arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x001E7070, 0x20, func_001E7070) {
    u32 v = arg<0>(ctx);
    st_f(ctx, v, 0.0f);
    st_f(ctx, v + 4, 0.0f);
    st_f(ctx, v + 8, 0.0f);
    st_f(ctx, v + 12, 1.0f);
}
GUEST_FUNCTION_EU(0x001E7090, 0x20, func_001E7090) {
    u32 v = arg<0>(ctx);
    st_f(ctx, v, 0.0f);
    st_f(ctx, v + 4, -1.0f);
    st_f(ctx, v + 8, 0.0f);
    st_f(ctx, v + 12, 1.0f);
}
GUEST_FUNCTION_EU(0x001E7B10, 0x10, func_001E7B10) { st<u16>(ctx, arg<0>(ctx), ld<u16>(ctx, arg<0>(ctx)) | 1); }
GUEST_FUNCTION2(0x001E7100, 0x10, 0x001E8AF0, 0x10, func_001E7100) {}
GUEST_FUNCTION2(0x001E7230, 0x10, 0x001E8C20, 0x10, func_001E7230) {}
GUEST_FUNCTION_EU(0x001E8070, 0x10, func_001E8070) {}
GUEST_FUNCTION_EU(0x001E70E0, 0x10, func_001E70E0) {}
GUEST_FUNCTION_EU(0x001E70F0, 0x10, func_001E70F0) {}
// The Japanese mode's slot in its place: every held object of its 32 holders is asked whether it
// is busy (the answers unused), then each is released and its holder's object word cleared (the
// release flags stay).
GUEST_FUNCTION_JP(0x001E8A20, 0xD0, func_001E70F0) {
    u32 mode = arg<0>(ctx);
    for (u32 i = 0; i < GameMode::holder_count; ++i) {
        poll(ctx);
        u32 object = ObjectHolder::object.get(ctx, mode + GameMode::holders + ObjectHolder::size * i);
        if (object != 0) vcall(ctx, object, ObjectHolder::object_vtable, ObjectHolder::slot_busy, self);
    }
    object_holders_release_all(ctx, mode + GameMode::holders, GameMode::holder_count, self);
}
GUEST_FUNCTION_EU(0x001E7630, 0x10, func_001E7630) {}
GUEST_FUNCTION_EU(0x001E7670, 0x10, func_001E7670) {}
GUEST_FUNCTION_EU(0x001E76B0, 0x10, func_001E76B0) {}
GUEST_FUNCTION_EU(0x001E7820, 0x10, func_001E7820) {}
GUEST_FUNCTION_EU(0x001E7830, 0x10, func_001E7830) {}
GUEST_FUNCTION_EU(0x001E78B0, 0x10, func_001E78B0) {}
GUEST_FUNCTION_EU(0x001E7930, 0x10, func_001E7930) {}
GUEST_FUNCTION_EU(0x001E79C0, 0x10, func_001E79C0) {}
GUEST_FUNCTION_EU(0x001E79D0, 0x10, func_001E79D0) {}
GUEST_FUNCTION_EU(0x001E7BE0, 0x10, func_001E7BE0) {}
GUEST_FUNCTION_EU(0x001E8080, 0x10, func_001E8080) {}
GUEST_FUNCTION_EU(0x001E80F0, 0x10, func_001E80F0) {}
GUEST_FUNCTION_EU(0x001E9230, 0x10, func_001E9230) {}

}  // namespace guest
