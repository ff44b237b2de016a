// The clash event's fade holder and end fade, the speaker panel's label and the spin object.
#include "guest/clash_event/clash_event.h"

namespace guest {

namespace {
// Builds the end fade's holder and steps it, places the panel's label and turns the spin object.
// The builder leaves the running flag at 0, so the step returns at once until other code raises
// the flag. While the fade runs, the step passes on a level that falls with its progress; at the
// end it resets the line fields of both sides. The label and the spin work apart from the fade.
constexpr u32 fades_spin_base = 0x004FFA30;    // $gp - 32064, degrees
constexpr u32 fades_spin_factor = 0x004FFA34;  // $gp - 32060, degrees per unit
constexpr u32 fades_label_depth = 0x004FFA48;  // $gp - 32040
constexpr u32 fades_label_position = 0x004B2780, fades_label_width = 0x004B2768, fades_label_height = 0x004B276C;
constexpr u32 fades_line_index = 1832, fades_line_key = 1840, fades_line_timer = 1848;
}  // namespace

GUEST_FUNCTION_EU(0x001B8D50, 0x130, func_001B8D50) {
    u32 e = arg<0>(ctx);
    u32 h = call(ctx, func_00100670, self, ScreenFadeHolder::size);
    if (h == 0) {
        // Without a holder there is no end fade to run: the event goes on without it.
        log_line("guest", "clash event: no memory for the 1168-byte end fade holder; the clash ends without its fade");
        NovaburstEventBase::end_fade.set(ctx, e, 0);
        NovaburstEventBase::end_fade_running.set(ctx, e, 0);
        return;
    }
    screen_fade_holder_build(ctx, h, self);
    NovaburstEventBase::end_fade.set(ctx, e, h);
    call(ctx, func_00172D00, self, h);
    NovaburstEventBase::end_fade_running.set(ctx, e, 0);
}

GUEST_FUNCTION2(0x001B8CA0, 0xB0, 0x001B9FA0, 0xB0, func_001B8CA0) {
    u32 e = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    u32 h = NovaburstEventBase::end_fade.get(ctx, e);
    if (NovaburstEventBase::end_fade_running.get(ctx, e) == 0 || h == 0) return;
    u32 fade = h + ScreenFadeHolder::fade_part;
    call(ctx, func_00172DE0, self, fade, t);
    // The flag is read a second time after the fade's step, so a change made during that call
    // counts here.
    if (NovaburstEventBase::end_fade_running.get(ctx, e) != 0 && call(ctx, func_00172D40, self, fade) != 0) {
        for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
            // Side 1's words follow 4 bytes after side 0's, at 1836, 1844 and 1852.
            st<u32>(ctx, e + fades_line_index + 4 * s, 0);
            st<u32>(ctx, e + fades_line_key + 4 * s, 362);
            st_f(ctx, e + fades_line_timer + 4 * s, -1.0f);
        }
        call(ctx, func_001BCDA0, self, e, 0.0f);
        return;
    }
    // The level is the rest of the progress: 0.25 done passes 0.75.
    call(ctx, func_001BC650, self, e, fsub(1.0f, ScreenFade::progress.get(ctx, fade)));
}

GUEST_FUNCTION_EU(0x001B9E00, 0x100, func_001B9E00) {
    u32 e = arg<0>(ctx);
    Frame f(ctx, 0x30);
    u32 pos = f.at(0), size = f.at(16);
    st128(ctx, pos, ld128(ctx, fades_label_position));
    // The depth replaces the third float of the 16-byte copy, so it must be stored after that
    // copy.
    st_f(ctx, pos + 8, ld_f(ctx, fades_label_depth));
    st_f(ctx, pos + 4, fadd(ld_f(ctx, pos + 4), 24.0f));
    st_f(ctx, size, ld_f(ctx, fades_label_width));
    st_f(ctx, size + 4, ld_f(ctx, fades_label_height));
    u32 text = call(ctx, func_0022ACB0, self, ld<u32>(ctx, call(ctx, func_00139590, self)), 1u);
    u32 panel = e + NovaburstEventBase::panel;
    call(ctx, func_002BB420, self, panel, pos, size, 1u, text, 0u, ld<u32>(ctx, e + 84), 0u);
    vcall(ctx, panel, 768, 164, self, 1u);
    vcall(ctx, panel, 768, 176, self);
    st<u32>(ctx, e + 1440, 3);
}

GUEST_FUNCTION_EU(0x001BAFB0, 0x140, func_001BAFB0) {
    u32 e = arg<0>(ctx);
    u32 spin = ld<u32>(ctx, e + 172);
    if (spin == 0 || ld<u16>(ctx, e + 144) == 0) return;
    u32 node = ld<u32>(ctx, spin + 32);
    if (node == 0) return;
    const f32 pi = 3.1415927f;
    f32 acc = ld_f(ctx, e + 1768);
    // Degrees become radians here. With a base of 2, a factor of 0.5 and 10 at +1768, the turn is
    // 7 degrees; with 0 there it is still 2.
    f32 angle = fadd(fdiv(fmul(ld_f(ctx, fades_spin_base), pi), 180.0f),
                     fmul(fdiv(fmul(ld_f(ctx, fades_spin_factor), pi), 180.0f), acc));
    Frame f(ctx, 0x50);
    u32 r = f.at(0), a = f.at(64);
    st_f(ctx, a, angle);  // the rotation takes its angle through a pointer
    call(ctx, func_0013AEA0, self, r);
    call(ctx, func_0013AE00, self, r, a);
    call(ctx, func_00106578, self, node + 16, r, node + 16);  // M x R
    // A tenth goes after each turn, 10 to 9 to 8.1, so the extra turn dies away; zero or less
    // stays as it is.
    if (acc > 0.0f) st_f(ctx, e + 1768, fsub(acc, fdiv(acc, 10.0f)));
}

}  // namespace guest
