// The battle HUD object: construction, the build of its element table from the layout table,
// the operations on all elements at once, the slides of element groups and the release.
#include "guest/modes_a/battle_hud.h"

namespace guest {

namespace {
// Row n describes element n, so row order, the indices computed by hud_element and the ids in the
// group lists share one numbering; moving a row changes all three.
constexpr u32 hud_layout = 0x00413890;  // {record table, x, y, depth} per element, ended by a 0 word
constexpr u32 hud_layout_entry = 16;
constexpr u32 hud_portrait_records = 0x004137D0, hud_element_records = 0x00412670;
constexpr u32 hud_counter_start = 0x004FFEE8;  // + 4 x side, gp-30856
// One list per slide group, indexed by the group's bit number: signed element ids, ended by a
// negative one.
constexpr u32 hud_group_lists[] = {0x004139D0, 0x00413A00, 0x00413A10, 0x00413A20};
// The off-screen offsets of the four groups.
constexpr f32 hud_group_dx[] = {0.0f, -256.0f, 256.0f, 0.0f};
// Paired by index with hud_group_dx and added to the layout position: in group 1 an element at
// home at (40, 30) goes to (-216, 286).
constexpr f32 hud_group_dy[] = {-256.0f, 256.0f, 256.0f, 256.0f};
// Zero in these words means nothing is held or, for the loader, idle, and the release tests the
// pointers among them. element_count is not here: it counts only while the elements pointer is
// nonzero.
constexpr u32 hud_cleared_words[] = {132, 140, 144, 148, 152, 160, 168, 172, 184, 188};
constexpr u32 hud_bar_sprites[] = {0, 3};  // the two overlaid bars of the life and gauge elements
// hud_element's k 4 for both sides: 1 + 4 = 5 and 10 + 4 = 14.
constexpr u32 hud_portrait_left = 5, hud_portrait_right = 14;
}  // namespace

GUEST_DECLARE2(func_0030FEE0, 0x0030FEE0, 0x00314D20);  // SpriteOwner constructor
GUEST_DECLARE2(func_00177920, 0x00177920, 0x001787D0);  // SpriteOwner destructor
GUEST_DECLARE_EU(func_00178250);  // package record destructor
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // sprite owner set-up

// Of the side records only life and gauge get a value here. The build also reads trail and level,
// so those must be filled in before func_0031C730 runs.
GUEST_FUNCTION_EU(0x0031D460, 0x90, func_0031D460) {
    u32 hud = arg<0>(ctx);
    BattleHud::vtable.set(ctx, hud, BattleHud::vt_hud);
    for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
        HudSideState::life.set(ctx, hud_side(hud, s), 0.0f);
        HudSideState::gauge.set(ctx, hud_side(hud, s), 0.0f);
    }
    BattleHud::object_supplied.set(ctx, hud, 0);
    for (u32 k : hud_cleared_words) st<u32>(ctx, hud + k, 0);  // no poll: ten words
    BattleHud::portrait_refresh.set(ctx, hud, 0);
}

// Counts rows up to the first whose record word is 0; that row is not counted, and a table
// starting with 0 gives no elements.
static u32 hud_count(GuestContext* ctx) {
    u32 n = 0;
    while (ld<u32>(ctx, hud_layout + hud_layout_entry * n) != 0) {
        poll(ctx);
        ++n;
    }
    return n;
}

// The element table from the layout, then the first display: bars full or as the side records
// say, the level displays, win marks and counter hidden.
GUEST_FUNCTION_EU(0x0031C730, 0x820, func_0031C730) {
    u32 hud = arg<0>(ctx);
    u32 count = hud_count(ctx);
    BattleHud::element_count.set(ctx, hud, count);
    // Asks for 16 bytes more than the elements take: 19 rows give 19 * 160 + 16 = 3056. The table
    // is the address the array construction returns, not the block itself, and the release passes
    // that same address to the array delete.
    u32 block = call(ctx, func_00100530, self, count * BattleHud::element_size + 16);
    u32 table = block != 0 ? call(ctx, func_00102580, self, block, (u32)SpriteOwner::ctor, (u32)SpriteOwner::dtor,
                                  BattleHud::element_size, count)
                           : 0;
    // Stored before the check, which looks at this field: after a failed allocation it holds 0,
    // the build stops here and later operations find no table.
    BattleHud::elements.set(ctx, hud, table);
    if (!hud_has_table(ctx, hud, "the build")) return;
    Frame f(ctx, 0x10);
    u32 place = f.at(0);
    // The package records must be present by now; their first words are read below without a test.
    u32 packages = BattleHud::packages.get(ctx, hud);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 row = hud_layout + hud_layout_entry * i;
        u32 e = table + BattleHud::element_size * i;
        bool portrait = i == hud_portrait_left || i == hud_portrait_right;
        // Element 5 takes its frames from the second 8-byte package record, element 14 from the
        // third, and the others share the first.
        u32 frames = ld<u32>(ctx, packages + (i == hud_portrait_left ? 8 : i == hud_portrait_right ? 16 : 0));
        f32 depth = ld_f(ctx, row + 12);
        call(ctx, func_0030FCB0, self, e, frames, portrait ? hud_portrait_records : hud_element_records,
             ld<u32>(ctx, row), 0xFFFFFFFFu, depth);
        // The home position as a vector of x, y, depth and 1.0, rewritten in the same scratch
        // space for each element.
        st_f(ctx, place, ld_f(ctx, row + 4));
        st_f(ctx, place + 4, ld_f(ctx, row + 8));
        st_f(ctx, place + 8, depth);
        st_f(ctx, place + 12, 1.0f);
        call(ctx, func_0030E910, self, e, place);
    }
    // These adjustments are relative to what the set-up above left in the sprites, so they belong
    // to a fresh table; a second pass over the same elements would double and add again.
    for (u32 s = 0; s < 2; ++s) {
        poll(ctx);
        u32 e = hud_element(ctx, hud, (s32)s, 0);
        // The getter leaves its float in the context and ret_f_of fetches it, so no other call may
        // come between the two. A width of 32 becomes 64.
        hud_sprite_call(ctx, e, 3, HudSlot::sprite_get_width, self);
        hud_sprite_call(ctx, e, 3, HudSlot::sprite_width, self, fmul(2.0f, ret_f_of(ctx)));
        hud_sprite_call(ctx, e, 3, HudSlot::sprite_get_height, self);
        hud_sprite_call(ctx, e, 3, HudSlot::sprite_height, self, fmul(2.0f, ret_f_of(ctx)));
        hud_owner_call(ctx, e, HudSlot::start, self, ld_f(ctx, hud_counter_start + 4 * s));
        hud_owner_call(ctx, e, HudSlot::apply, self);
        e = hud_element(ctx, hud, (s32)s, 3);
        hud_sprite_call(ctx, e, 0, HudSlot::sprite_get_value, self);
        hud_sprite_call(ctx, e, 0, HudSlot::sprite_value, self, fadd(ret_f_of(ctx), 1.5f));
        hud_owner_call(ctx, e, HudSlot::apply, self);
        e = hud_element(ctx, hud, (s32)s, 4);
        hud_sprite_call(ctx, e, 0, HudSlot::sprite_get_value, self);
        hud_sprite_call(ctx, e, 0, HudSlot::sprite_value, self, fadd(ret_f_of(ctx), 2.6f));
        // The right portrait alone is moved, by the 16-bit value at +52 of its frame: with 128
        // there, x 600 becomes 472.
        if (s == 1) {
            hud_sprite_call(ctx, e, 0, HudSlot::sprite_get_x, self);
            f32 x = ret_f_of(ctx);
            u32 frame = SpriteRecord::frame.get(ctx, hud_sprite(ctx, e, 0));
            hud_sprite_call(ctx, e, 0, HudSlot::sprite_x, self, fsub(x, cvt_s_w((s32)ld<u16>(ctx, frame + 52))));
        }
        hud_owner_call(ctx, e, HudSlot::apply, self);
        e = hud_element(ctx, hud, (s32)s, 7);
        // Sprite 6 of this element is drawn once at the full 1.0; sprites 0 and 3 follow the gauge
        // in the next loop.
        call(ctx, func_0031A4E0, self, hud, e, 6u, 96u, s > 0 ? 1u : 0u, 1.0f);
        hud_owner_call(ctx, e, HudSlot::apply, self);
    }
    for (u32 s = 0; s < 2; ++s) {
        poll(ctx);
        u32 r = hud_side(hud, s);
        u32 e = hud_element(ctx, hud, (s32)s, 2);
        // Both overlaid bars get the same life fraction, while sprite 6 gets the trail. The side
        // flag is 1 for side 0 here but 1 for side 1 on the gauge bars below, so the two must not
        // be merged.
        for (u32 k : hud_bar_sprites) call(ctx, func_0031A4E0, self, hud, e, k, 132u, s == 0 ? 1u : 0u, HudSideState::life.get(ctx, r));  // no poll: two bars
        call(ctx, func_0031A4E0, self, hud, e, 6u, 132u, s == 0 ? 1u : 0u, HudSideState::trail.get(ctx, r));
        hud_owner_call(ctx, e, HudSlot::apply, self);
        call(ctx, func_0031B540, self, hud, s, (u32)HudSideState::level.get(ctx, r));
        e = hud_element(ctx, hud, (s32)s, 7);
        for (u32 k : hud_bar_sprites) call(ctx, func_0031A4E0, self, hud, e, k, 96u, s == 1 ? 1u : 0u, HudSideState::gauge.get(ctx, r));  // no poll: two bars
        hud_owner_call(ctx, e, HudSlot::apply, self);
        e = hud_element(ctx, hud, (s32)s, 1);
        // The last argument names a single sprite; the operations on whole elements pass
        // 0xFFFFFFFF instead.
        for (u32 i = 0; i < 3; ++i) hud_owner_call(ctx, e, HudSlot::hide, self, 1u, i);  // no poll: three marks
        hud_owner_call(ctx, e, HudSlot::apply, self);
        e = hud_element(ctx, hud, (s32)s, 5);
        for (u32 i = 0; i < 3; ++i) hud_owner_call(ctx, e, HudSlot::hide, self, 1u, i);  // no poll: three sprites
    }
}

// Everything the HUD owns, each only when present.
GUEST_FUNCTION_EU(0x0031C510, 0x110, func_0031C510) {
    // Each pointer is cleared after its release, so a second call finds nothing to do. The
    // elements go before the packages that supplied their frames.
    u32 hud = arg<0>(ctx);
    if (u32 t = BattleHud::elements.get(ctx, hud)) call(ctx, func_001022C0, self, t, 1u);
    BattleHud::elements.set(ctx, hud, 0);
    if (u32 p = BattleHud::packages.get(ctx, hud)) call(ctx, func_001022C0, self, p, 1u);
    BattleHud::packages.set(ctx, hud, 0);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three buffers
        // Adding 4 * i to the HUD address makes the one field reach the three slots at +144, +148
        // and +152; the flares below work the same way.
        u32 b = BattleHud::buffer0.get(ctx, hud + 4 * i);
        if (b != 0) call(ctx, func_00100430, self, b);
        BattleHud::buffer0.set(ctx, hud + 4 * i, 0);
    }
    for (u32 s = 0; s < 2; ++s) {  // no poll: two flares
        u32 fl = BattleHud::flare0.get(ctx, hud + 4 * s);
        if (fl == 0) continue;
        hud_owner_call(ctx, fl, HudSlot::release, self, 1u);
        BattleHud::flare0.set(ctx, hud + 4 * s, 0);
    }
    u32 object = BattleHud::object.get(ctx, hud);
    // A supplied object belongs to someone else and is merely forgotten; otherwise the HUD deletes
    // it. Its class table lies at +28, the archive's at +16.
    if (BattleHud::object_supplied.get(ctx, hud) == 0 && object != 0) vcall(ctx, object, 28, 8, self, 1u);
    BattleHud::object.set(ctx, hud, 0);
    BattleHud::object_supplied.set(ctx, hud, 0);
    if (u32 a = BattleHud::archive.get(ctx, hud)) vcall(ctx, a, 16, 8, self, 1u);
    BattleHud::archive.set(ctx, hud, 0);
}

static u32 hud_flare(GuestContext* ctx, u32 hud, u32 s) { return BattleHud::flare0.get(ctx, hud + 4 * s); }

// Passes the hide argument unchanged to the elements and flares. Without a table it returns at
// once, leaving the flares untouched too.
GUEST_FUNCTION_EU(0x00319F50, 0xC0, func_00319F50) {
    u32 hud = arg<0>(ctx), hide = arg<1>(ctx);
    u32 table = BattleHud::elements.get(ctx, hud);
    if (table == 0) return;
    for (u32 i = 0; i < BattleHud::element_count.get(ctx, hud); ++i) {
        poll(ctx);
        hud_owner_call(ctx, table + BattleHud::element_size * i, HudSlot::hide, self, hide, 0xFFFFFFFFu);
    }
    for (u32 s = 0; s < 2; ++s)  // no poll: two flares
        if (u32 fl = hud_flare(ctx, hud, s)) hud_owner_call(ctx, fl, HudSlot::hide, self, hide, 0xFFFFFFFFu);
}

// 1 when every element and flare has finished; 0 at the first one that has not.
GUEST_FUNCTION_EU(0x0031C300, 0xD0, func_0031C300) {
    // A missing table or flare counts as finished, so a HUD with none of them answers 1.
    u32 hud = arg<0>(ctx);
    if (u32 table = BattleHud::elements.get(ctx, hud)) {
        for (u32 i = 0; i < BattleHud::element_count.get(ctx, hud); ++i) {
            poll(ctx);
            if (hud_owner_call(ctx, table + BattleHud::element_size * i, HudSlot::finished, self) == 0) return ret(ctx, 0);
        }
    }
    for (u32 s = 0; s < 2; ++s) {  // no poll: two flares
        u32 fl = hud_flare(ctx, hud, s);
        if (fl != 0 && hud_owner_call(ctx, fl, HudSlot::finished, self) == 0) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

// Hands one value to slot 160 of the elements and of the flares that exist.
GUEST_FUNCTION_EU(0x0031C3D0, 0xB0, func_0031C3D0) {
    u32 hud = arg<0>(ctx), value = arg<1>(ctx);
    u32 table = BattleHud::elements.get(ctx, hud);
    if (table == 0) return;
    for (u32 i = 0; i < BattleHud::element_count.get(ctx, hud); ++i) {
        poll(ctx);
        hud_owner_call(ctx, table + BattleHud::element_size * i, HudSlot::value160, self, value);
    }
    for (u32 s = 0; s < 2; ++s)  // no poll: two flares
        if (u32 fl = hud_flare(ctx, hud, s)) hud_owner_call(ctx, fl, HudSlot::value160, self, value);
}

// Unlike the slot 160 operation, this one also keeps the value in the HUD and does not reach the
// flares. Without a table the value is not stored either.
GUEST_FUNCTION_EU(0x0031C480, 0x90, func_0031C480) {
    u32 hud = arg<0>(ctx), value = arg<1>(ctx);
    u32 table = BattleHud::elements.get(ctx, hud);
    if (table == 0) return;
    BattleHud::value136.set(ctx, hud, value);
    for (u32 i = 0; i < BattleHud::element_count.get(ctx, hud); ++i) {
        poll(ctx);
        hud_owner_call(ctx, table + BattleHud::element_size * i, HudSlot::value156, self, value);
    }
}

// Moves every element of a group's id list to its home or off-screen position over the time.
static void hud_slide_group(GuestContext* ctx, u32 hud, u32 group, bool home, f32 time, u32 ra) {
    // The caller must have checked the table, and the ids must lie within it, since neither is
    // tested here.
    u32 list = hud_group_lists[group];
    for (u32 n = 0;; ++n) {
        poll(ctx);
        s32 id = ld<s32>(ctx, list + 4 * n);
        if (id < 0) break;
        u32 entry = hud_layout + hud_layout_entry * (u32)id;
        // The target is computed from the layout and not from the current position, so repeating a
        // slide or reversing it midway adds up no offsets.
        f32 x = ld_f(ctx, entry + 4), y = ld_f(ctx, entry + 8);
        if (!home) {
            x = fadd(x, hud_group_dx[group]);
            y = fadd(y, hud_group_dy[group]);
        }
        hud_owner_call(ctx, BattleHud::elements.get(ctx, hud) + BattleHud::element_size * (u32)id, HudSlot::move_to, ra, x,
                       y, time);
    }
}

// Slides the groups named by the flag bits off screen: flags 5 moves groups 0 and 2.
GUEST_FUNCTION_EU(0x0031A010, 0x290, func_0031A010) {
    u32 hud = arg<0>(ctx), flags = arg<1>(ctx);
    f32 time = arg_f<0>(ctx);
    if (!hud_has_table(ctx, hud, "a group slide")) return;
    for (u32 g = 0; g < 4; ++g) {  // no poll: four groups
        if ((flags >> g & 1) == 0) continue;
        hud_slide_group(ctx, hud, g, false, time, self);
        // Groups 1 and 2 go with sides 0 and 1, hence g - 1; the side's flare does not slide but
        // is hidden at once.
        if (g == 1 || g == 2)
            if (u32 fl = hud_flare(ctx, hud, g - 1)) hud_owner_call(ctx, fl, HudSlot::hide, self, 1u, 0xFFFFFFFFu);
    }
}

// The way back for the same flag bits. It does not show the flares that the slide out has hidden.
GUEST_FUNCTION_EU(0x0031A2A0, 0x240, func_0031A2A0) {
    u32 hud = arg<0>(ctx), flags = arg<1>(ctx);
    f32 time = arg_f<0>(ctx);
    if (!hud_has_table(ctx, hud, "a group slide")) return;
    for (u32 g = 0; g < 4; ++g) {  // no poll: four groups
        if ((flags >> g & 1) == 0) continue;
        // A side whose flare has started (state 2) keeps its group where it is, even when its bit
        // is set.
        if ((g == 1 || g == 2) && HudSideState::flare_state.get(ctx, hud_side(hud, g - 1)) >= 2) continue;
        hud_slide_group(ctx, hud, g, true, time, self);
    }
}

// Answers 1 if either side holds its trail. This and the two setters below touch just the side
// records, so they work without an element table.
GUEST_FUNCTION_EU(0x0031B770, 0x20, func_0031B770) {
    u32 hud = arg<0>(ctx);
    ret(ctx, HudSideState::trail_hold.get(ctx, hud_side(hud, 0)) != 0 || HudSideState::trail_hold.get(ctx, hud_side(hud, 1)) != 0);
}
GUEST_FUNCTION_EU(0x0031B790, 0x10, func_0031B790) {
    HudSideState::trail_hold.set(ctx, hud_side(arg<0>(ctx), 0), 0);
    HudSideState::trail_hold.set(ctx, hud_side(arg<0>(ctx), 1), 0);
}
// Sets the hold on both sides together; func_0031B790 lifts it.
GUEST_FUNCTION_EU(0x0031B7A0, 0x10, func_0031B7A0) {
    HudSideState::trail_hold.set(ctx, hud_side(arg<0>(ctx), 0), 1);
    HudSideState::trail_hold.set(ctx, hud_side(arg<0>(ctx), 1), 1);
}

}  // namespace guest
