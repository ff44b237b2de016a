// The scene's per-frame pass over its sub-scenes: the light set refreshed from the second
// layout screen's view, each sub-scene updated, finished ones deleted, the others lit; and the
// voice slots' links to their speakers dropped when the line or the speaker is done.
#include "guest/character_select/side_panel_view.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // a vector's xyz normalised
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);  // a kind-1 KindParam from a colour and a direction
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // a kind-0 KindParam from a colour
GUEST_DECLARE_EU(func_002B30A0);  // their destructors
GUEST_DECLARE_EU(func_002B2FE0);
GUEST_DECLARE_EU(func_00314500);  // a light set handed to a sub-scene
GUEST_DECLARE2(func_001B8290, 0x001B8290, 0x001B9590);  // a stream playing
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // a stream faded out

namespace {
constexpr u32 pass_changes = 864;

void pass_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

// The light set's directional and ambient entries from the view's eye and aimed points.
void pass_lights(GuestContext* ctx, u32 s, u32 self) {
    Frame f(ctx, 0x140);
    u32 screen = ld<u32>(ctx, s + 860), lights = SidePanelView::effects.get(ctx, screen);
    u32 colour_a = f.at(0x50), colour_b = f.at(0x60), p = f.at(0x70), q = f.at(0x80), d = f.at(0x110);
    u32 directional = f.at(0xD0), ambient = f.at(0xA0);
    pass_vec(ctx, colour_a, 0.2f, 0.2f, 0.2f, 0.0f);
    st128(ctx, p, ld128(ctx, screen + 800));
    st128(ctx, q, ld128(ctx, screen + 816));
    pass_vec(ctx, d, fsub(ld_f(ctx, q), ld_f(ctx, p)), fsub(ld_f(ctx, q + 4), ld_f(ctx, p + 4)), fsub(ld_f(ctx, q + 8), ld_f(ctx, p + 8)), 1.0f);
    call(ctx, func_002AD410, self, d);
    call(ctx, func_002B3040, self, directional, colour_a, d);
    st<u32>(ctx, directional + 32, KindParam::vt_kind1);
    u32 entry = lights + LayerLightSet::directional;
    vcall(ctx, entry, 32, 16, self, directional);
    st128(ctx, lights + 80, ld128(ctx, directional + 48));
    st<u32>(ctx, lights + 0, entry);
    st<u32>(ctx, lights + 12, LayerLightSet::kind_directional);
    st<u32>(ctx, s + pass_changes, ld<u32>(ctx, s + pass_changes) | 1);
    pass_vec(ctx, colour_b, 0.7f, 0.7f, 0.7f, 1.0f);
    call(ctx, func_002B3100, self, ambient, colour_b);
    st<u32>(ctx, ambient + 32, KindParam::vt_kind0);
    u32 amb = lights + LayerLightSet::ambient;
    vcall(ctx, amb, 32, 16, self, ambient);
    st<u32>(ctx, lights + 8, amb);
    st<u32>(ctx, lights + 20, LayerLightSet::kind_ambient);
    st<u32>(ctx, s + pass_changes, ld<u32>(ctx, s + pass_changes) | 4);
    st<u32>(ctx, ambient + 32, KindParam::vt_kind0);
    call(ctx, func_002B30A0, self, ambient, 0u);
    st<u32>(ctx, directional + 32, KindParam::vt_kind1);
    call(ctx, func_002B2FE0, self, directional, 0u);
}

u32 pass_channel(GuestContext* ctx, u32 s, s32 ch) {
    return ld<u32>(ctx, ld<u32>(ctx, ScriptedScene::streams.get(ctx, s) + 4) + 4 * (u32)ch);
}
}  // namespace

// The inner entries continue the light refresh with the caller's registers; nothing enters there.
GUEST_FUNCTION_EU(0x0019FFB0, 0x3A0, func_0019FFB0) {
    if (entry != 0) fatal(ctx, "scene sub-scene pass entered at %08X", entry);
    u32 s = arg<0>(ctx);
    pass_lights(ctx, s, self);
    u32 lights = SidePanelView::effects.get(ctx, ld<u32>(ctx, s + 860));
    for (u32 i = 0; i < SubScene::table_slots; ++i) {
        poll(ctx);
        u32 at = s + SubScene::table + 4 * i;
        if (u32 b = ld<u32>(ctx, at); b != 0) vcall(ctx, b, 276, 240, self, ld_f(ctx, s + 84));
        u32 b = ld<u32>(ctx, at);
        if (b == 0) continue;
        if (SubScene::state.get(ctx, b) == 5) {
            vcall(ctx, b, 276, 8, self, 1u);
            st<u32>(ctx, at, 0);
        } else if (ld<u32>(ctx, s + pass_changes) != 0) {
            call(ctx, func_00314500, self, b, lights);
        }
    }
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 link_at = s + 656 + 4 * i;
        s32 link = ld<s32>(ctx, link_at), ch = ld<s32>(ctx, s + 648 + 4 * i);
        if (link == -1) continue;
        bool playing = ch >= 0 && (call(ctx, func_001B8290, self, pass_channel(ctx, s, ch)) & 0xFF) != 0;
        if (ch == -1 || !playing) {
            st<s32>(ctx, link_at, -1);
            continue;
        }
        if ((u32)link >= SubScene::table_slots) {
            static bool logged;
            if (!logged) log_line("guest", "scene voice: speaker %d of %u; link dropped", link, SubScene::table_slots);
            logged = true;
            st<s32>(ctx, link_at, -1);
            continue;
        }
        u32 b = ld<u32>(ctx, s + SubScene::table + 4 * (u32)link);
        if (b == 0) {
            Frame f(ctx, 0x10);
            st_f(ctx, f.at(0), 0.5f);
            call(ctx, func_001B8300, self, pass_channel(ctx, s, ch), f.at(0));
            st<s32>(ctx, link_at, -1);
        } else if (ld<u16>(ctx, b + 4120) < ld<u16>(ctx, b + 4122)) {
            st<u8>(ctx, b + 4132, 0);
        } else {
            st<s32>(ctx, link_at, -1);
        }
    }
    st<u32>(ctx, s + pass_changes, 0);
}
GUEST_ENTRY_EU(0x001A0000, func_0019FFB0);
GUEST_ENTRY_EU(0x001A000C, func_0019FFB0);
GUEST_ENTRY_EU(0x001A0014, func_0019FFB0);
GUEST_ENTRY_EU(0x001A0018, func_0019FFB0);
GUEST_ENTRY_EU(0x001A001C, func_0019FFB0);
GUEST_ENTRY_EU(0x001A0020, func_0019FFB0);
GUEST_ENTRY_EU(0x001A0064, func_0019FFB0);

}  // namespace guest
