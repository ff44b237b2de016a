// The scene's two layout slots and its sprite-control list object (slot 256): create, show,
// stop and flag commands, and the wait test for everything the scene still loads.
#include "guest/frame_core/frame_core.h"
#include "guest/screens/screens.h"

namespace guest {

// Creates, shows, stops and flags the scene's layouts and its list object, which are kept as guest
// pointers in the scene record s. A layout is steered by the state word at +416: create leaves 1,
// show is refused unless it is 2, and stop leaves 4 or, from state 1, just a mark at +420. The
// wait test answers 1 while something of the scene is still loading, so a caller can poll it
// between create and show. Number 256 picks the list object, whose own state word at +20 must be
// 255 before it can be shown.
GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE_EU(func_00312D70);  // the list object's constructor
GUEST_DECLARE_EU(func_003128E0);  // its render-packet word
GUEST_DECLARE_EU(func_003127F0);  // it shown on a scene part
GUEST_DECLARE_EU(func_003126E0);  // its flag
GUEST_DECLARE_EU(func_00312870);  // its file still read
GUEST_DECLARE_EU(func_0016B410);  // a layout's preset selected
GUEST_DECLARE_EU(func_0023F3F0);  // a preset's placement matrix
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // a node marked dirty
GUEST_DECLARE2(func_00161EA0, 0x00161EA0, 0x00162AA0);  // a screen's scene colour
GUEST_DECLARE2(func_00161E80, 0x00161E80, 0x00162A80);
GUEST_DECLARE2(func_00162560, 0x00162560, 0x00163160);
GUEST_DECLARE_EU(func_00321BE0);  // a resource file still read

namespace {
constexpr u32 slots_layouts = 928, slots_default = 936, slots_default_preset = 1064, slots_list = 1068;
constexpr u32 slots_list_slot = 256;

// The layout slot word of slot 0 or 1, or 0 (logged once) for any other number.
u32 slots_at(u32 s, u32 slot) {
    // Slot 1 gives s + 932. The number is unsigned, so a negative one arrives as a huge value and
    // is refused too.
    if (slot < 2) return s + slots_layouts + 4 * slot;
    static bool logged;
    if (!logged) log_line("guest", "scene layouts: slot %u is none of 0, 1 and 256; ignored", slot);
    logged = true;
    return 0;
}

// A layout still in state 1 does not get the virtual stop call: the byte at +420 is set and the
// state stays 1. From any other state the call runs first and the state then becomes 4. The
// scene-wide pass func_001A4A90 repeats these steps on the same layouts, so the two must agree.
void slots_stop(GuestContext* ctx, u32 layout, u32 self) {
    if (ld<s32>(ctx, layout + 416) == 1) return st<u8>(ctx, layout + 420, 1);
    vcall(ctx, layout, 56, 208, self);
    st<s32>(ctx, layout + 416, 4);
}
}  // namespace

GUEST_FUNCTION_EU(0x0019EE90, 0x140, func_0019EE90) {
    u32 s = arg<0>(ctx), slot = arg<1>(ctx);
    s32 preset = arg<2, s32>(ctx);
    if (slot == slots_list_slot) {
        u32 list = call(ctx, func_00100670, self, 40u);
        if (list == 0) return ret(ctx, 0);
        call(ctx, func_00312D70, self, list);
        call(ctx, func_003128E0, self, list, ld<u32>(ctx, s + 140));
        st<u32>(ctx, s + slots_list, list);
        return ret(ctx, 1);
    }
    u32 at = slots_at(s, slot);
    // An occupied slot is refused, so a second create cannot overwrite the pointer of a live
    // layout.
    if (at == 0 || ld<u32>(ctx, at) != 0) return ret(ctx, 0);
    bool by_default = preset < 0;
    if (by_default) preset = ld<s32>(ctx, s + slots_default_preset);
    // Show reads this flag to decide whether to apply the preset's matrix. It is written before
    // the allocation, so a failed create leaves it behind with the slot still empty, and the next
    // create rewrites it.
    st<u32>(ctx, s + slots_default + 4 * slot, by_default ? 1u : 0u);
    u32 layout = scene_layout_new(ctx, self);
    if (layout == 0) return ret(ctx, 0);
    st<u32>(ctx, layout + 408, ld<u32>(ctx, s + 140));
    call(ctx, func_0016B410, self, layout, (u32)(u16)preset);
    st<s32>(ctx, layout + 416, 1);
    st<u32>(ctx, at, layout);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0019EC20, 0x230, func_0019EC20) {
    u32 s = arg<0>(ctx), slot = arg<1>(ctx), screen = ld<u32>(ctx, s + 860);
    if (slot == slots_list_slot) {
        u32 list = ld<u32>(ctx, s + slots_list);
        if (ld<s32>(ctx, list + 20) != 255) return ret(ctx, 0);
        st<s32>(ctx, list + 20, 256);
        st<u32>(ctx, list + 24, 0);
        u32 part = vcall(ctx, screen, 176, 80, self, 0u);
        call(ctx, func_003127F0, self, list, part, screen + 784);
        return ret(ctx, 1);
    }
    u32 at = slots_at(s, slot);
    if (at == 0) return ret(ctx, 0);
    u32 layout = ld<u32>(ctx, at);
    if (ld<s32>(ctx, layout + 416) != 2) return ret(ctx, 0);
    u32 preset = ld<u16>(ctx, layout + 294);
    Frame f(ctx, 0x50);
    // A layout created with an explicit preset, or one whose preset is above 10, keeps the
    // placement it already has.
    if (ld<u32>(ctx, s + slots_default + 4 * slot) != 0 && preset <= 10) {
        call(ctx, func_0023F3F0, self, f.at(0), preset, 0u);
        for (u32 i = 0; i < 4; ++i) st128(ctx, layout + 64 + 16 * i, ld128(ctx, f.at(16 * i)));  // no poll: four rows
        call(ctx, func_002A1E20, self, layout + 64);
    }
    u32 first = vcall(ctx, screen, 176, 80, self, 0u);
    u32 second = vcall(ctx, screen, 176, 80, self, 1u);
    vcall(ctx, layout, 56, 168, self, first, second);
    if (screen != 0 && preset <= 28) {
        // A record is 16 bytes: two floats, four colour bytes at +8, and bytes at +12 and +13 that
        // are passed as floats without scaling, so 128 becomes 128.0. Preset 28 reads at offset
        // 448; a higher number leaves the screen's colour alone.
        u32 rec = preset_colour_table + 16 * preset, buffer = f.at(0x40);
        for (u32 i = 0; i < 4; ++i) st<u8>(ctx, buffer + i, ld<u8>(ctx, rec + 8 + i));  // no poll: four bytes
        call(ctx, func_00161EA0, self, screen, buffer, ld_f(ctx, rec), ld_f(ctx, rec + 4), cvt_s_w(ld<u8>(ctx, rec + 12)),
             cvt_s_w(ld<u8>(ctx, rec + 13)));
        call(ctx, func_00161E80, self, screen, buffer);
        call(ctx, func_00162560, self, screen, 1u);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0019EAC0, 0xF0, func_0019EAC0) {
    u32 s = arg<0>(ctx);
    s32 slot = arg<1, s32>(ctx);
    if (slot == (s32)slots_list_slot) {
        if (u32 list = ld<u32>(ctx, s + slots_list); list != 0) st<u8>(ctx, list + 16, 1);
        return;
    }
    // A negative number stops both layouts and skips an empty slot. The list object is not touched
    // and needs its own call with 256.
    if (slot < 0) {
        for (u32 i = 0; i < 2; ++i) {
            poll(ctx);
            if (u32 layout = ld<u32>(ctx, s + slots_layouts + 4 * i); layout != 0) slots_stop(ctx, layout, self);
        }
        return;
    }
    u32 at = slots_at(s, (u32)slot);
    if (at != 0) slots_stop(ctx, ld<u32>(ctx, at), self);
}

GUEST_FUNCTION_EU(0x0019EBD0, 0x50, func_0019EBD0) {
    u32 s = arg<0>(ctx), slot = arg<1>(ctx), flag = arg<2>(ctx);
    if (slot == slots_list_slot) {
        call(ctx, func_003126E0, self, ld<u32>(ctx, s + slots_list), flag);
        return;
    }
    if (u32 at = slots_at(s, slot); at != 0) vcall(ctx, ld<u32>(ctx, at), 56, 180, self, flag);
}

// Returns 1 at the first check that is still loading and 0 once they have all passed, the reverse
// of func_001A47B0, where 1 means ready. Empty slots and table entries count as loaded.
GUEST_FUNCTION_EU(0x0019E740, 0x100, func_0019E740) {
    u32 s = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 layout = ld<u32>(ctx, s + slots_layouts + 4 * i);
        if (layout != 0 && vcall(ctx, layout, 56, 156, self) != 0) return ret(ctx, 1);
    }
    for (u32 i = 0; i < SubScene::table_slots; ++i) {
        poll(ctx);
        u32 b = ld<u32>(ctx, s + SubScene::table + 4 * i);
        if (b != 0 && vcall(ctx, b, 276, 184, self) != 0) return ret(ctx, 1);
    }
    if (call(ctx, func_00321BE0, self, -1) != 0) return ret(ctx, 1);
    u32 list = ld<u32>(ctx, s + slots_list);
    if (list != 0 && call(ctx, func_00312870, self, list) != 0) return ret(ctx, 1);
    ret(ctx, 0);
}

}  // namespace guest
