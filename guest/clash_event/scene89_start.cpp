// The start of scenes 8 and 9's playback: the event's own stream resumed, the current side's
// bank entry and animation, the timeline pictures and display objects, the scene's 2D element, the
// scene counters cleared, and the playback rate from the current fighter's level and gauge.
#include "guest/clash_event/clash_event.h"
#include "guest/frame_core/frame_core.h"

namespace guest {

GUEST_DECLARE2(func_001B75B0, 0x001B75B0, 0x001B88B0);  // stream volume
GUEST_DECLARE_EU(func_001BAE50);  // opening lines
GUEST_DECLARE_EU(func_001C4BC0);  // timeline pictures
GUEST_DECLARE_EU(func_001B9A20);  // prompt display objects
GUEST_DECLARE_EU(func_0031E890);  // gauge record: gauge share
GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);  // release settings: build edition

namespace scene89_start {
namespace {
constexpr DataAddr base_rate{0x004A8270, 0x004AEA10}, rate_table{0x004A8280, 0x004AEA20};
// The rest has a known place in the European program only.
constexpr u32 rate_mix = 0x004B7988;
constexpr u32 rate_sources[4] = {0x004B7990, 0x004B7998, 0x004B79A0, 0x004B79A8};
constexpr u32 rate_filled = 0x005000DC, element_depth = 0x004FFA28, element_alpha = 0x004FFA2C,
              prompt_styles = 0x004FFA38;

u32 layer_or_0(u32 w) { return w != 0 ? w + 672 : 0; }

void resume_stream(GuestContext* ctx, u32 e, u32 self) {
    u32 slot = clash_stream_slot(e, 0);
    s32 index = ClashStreamSlot::channel.get(ctx, slot);
    if (index >= 0) {
        u32 m = ld<u32>(ctx, call(ctx, func_00139590, self) + 20);
        call(ctx, func_001B75B0, self, m, (u32)index, 1.0f);
        u32 channel = ld<u32>(ctx, ld<u32>(ctx, m + 4) + 4 * (u32)index);
        if (call(ctx, func_0029CF50, self, ld<u32>(ctx, channel)) != 0) call(ctx, func_001B8080, self, channel, 0u);
    }
    ClashStreamSlot::state.set(ctx, slot, 3);
}

void bind_timeline(GuestContext* ctx, u32 e, u32 self) {
    u32 t = NovaburstEventBase::resources.get(ctx, e);
    if (t == 0) return;
    u32 own = e + NovaburstEventBase::own_table;
    u32 a = call(ctx, func_001C63E0, self, own, 6u), b = call(ctx, func_001C63E0, self, own, 7u);
    call(ctx, func_001C4BC0, self, t, ld<u32>(ctx, e + 84), a, b);
    call(ctx, func_001B9A20, self, e, eu_data(ctx, prompt_styles, "clash scene start: the prompt styles"));
    u32 arr = ld<u32>(ctx, e + 212);
    if (arr == 0) return;
    u32 n = ld<u32>(ctx, e + 1780);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 layer = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
        vcall(ctx, arr + 384 * i, 8, 112, self, layer_or_0(layer));
    }
}

void show_element(GuestContext* ctx, u32 e, u32 self) {
    u32 holder = ld<u32>(ctx, e + 88);
    u32 el = holder != 0 ? ld<u32>(ctx, holder) : 0;
    if (el == 0) return;
    if (call(ctx, func_001419B0, self, ld<u32>(ctx, el + 12)) == 1) vcall(ctx, el, 8, 44, self);
    if (call(ctx, func_001419B0, self, ld<u32>(ctx, el + 12)) != 1) vcall(ctx, el, 8, 112, self, layer_or_0(ld<u32>(ctx, e + 400)));
    call(ctx, func_0014E7A0, self, el, eu_ld<f32>(ctx, element_depth, "clash scene start: the element's depth"));
    vcall(ctx, el, 8, 36, self);
    call(ctx, func_00162CD0, self, el + 192, eu_ld<f32>(ctx, element_alpha, "clash scene start: the element's alpha"));
    vcall(ctx, el, 8, 36, self);
}

// The current side's fighter level as the battle has it; 0 without a battle.
u32 fighter_level(GuestContext* ctx, u32 e, u32 self) {
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b == 0) return 0;
    u32 f = call(ctx, func_002EC550, self, b + 864 + 52 * (u32)ld<u16>(ctx, e + 412), 0u);
    return Fighter::gauge_count.get(ctx, f);
}

void playback_rate(GuestContext* ctx, u32 e, u32 fighter, u32 self) {
    u32 level = fighter_level(ctx, e, self);
    f32 base = ld_f(ctx, base_rate);
    st_f(ctx, e + 1752, level <= 2 ? base : fdiv(base, 2.0f));
    u32 filled = eu_data(ctx, rate_filled, "clash scene start: the rate table's fill flag");
    if (ld<u8>(ctx, filled) == 0) {
        for (u32 i = 0; i < 4; ++i)  // no poll: four
            st_f(ctx, rate_table + 4 * i, eu_ld<f32>(ctx, rate_sources[i], "clash scene start: the rate table's sources"));
        st<u8>(ctx, filled, 1);
    }
    if (level > 3) {
        // The table has four levels; a higher one would read past it.
        static bool logged = false;
        if (!logged) log_line("guest", "clash scene start: fighter level %u is past the rate table; level 3 is used", level);
        logged = true;
        level = 3;
    }
    call(ctx, func_0031E890, self, fighter + Fighter::gauge);
    f32 g = ret_f_of(ctx), c = eu_ld<f32>(ctx, rate_mix, "clash scene start: the rate mix");
    st_f(ctx, e + 352, fmul(ld_f(ctx, rate_table + 4 * level), fadd(fmul(fsub(1.0f, c), g), c)));
}

// The Japanese start hands the animation over only for a build edition or a variant.
void run(GuestContext* ctx, u32 e, bool jp, u32 self) {
    resume_stream(ctx, e, self);
    call(ctx, func_001BAE50, self, e);
    u32 side = ld<u32>(ctx, e + 412);
    call(ctx, func_001C7100, self, clash_side_bank(ctx, e, side), 167u, 0u);
    if (!jp || call(ctx, func_0023FC40, self) != 0 || ld<u16>(ctx, variant_index) != 0)
        clash_side_animation(ctx, e, side, self);
    bind_timeline(ctx, e, self);
    show_element(ctx, e, self);
    u32 fighter = NovaburstEventBase::fighter.get(ctx, e + 4 * side);
    call(ctx, func_001E50B0, self, fighter + Fighter::display_part);
    st<u32>(ctx, e + 1760, 0);
    st<u32>(ctx, e + 1764, 0);
    st<u8>(ctx, e + 1492, 0);
    st<u32>(ctx, e + 1768, 0);
    st<u32>(ctx, e + 424, 0);
    st<u32>(ctx, e + 1756, 0);
    st<s32>(ctx, e + 1772, -1);
    playback_rate(ctx, e, fighter, self);
    call(ctx, func_001B9050, self, e);
}
}  // namespace
}  // namespace scene89_start

GUEST_FUNCTION_EU(0x001BA950, 1268, func_001BA950) { scene89_start::run(ctx, arg<0>(ctx), false, self); }
GUEST_FUNCTION_JP(0x001BBC50, 1300, func_001BA950) { scene89_start::run(ctx, arg<0>(ctx), true, self); }

}  // namespace guest
