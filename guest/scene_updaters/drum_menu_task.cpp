// The drum menu task's life cycle: construction, the set-up that builds its screens, sprites and
// controllers, the release of all it built, and its destructor with the sub-object entries.
#include "guest/sprite_control/sprite_control.h"
#include "guest/scene_updaters/scene_updaters.h"
#include "guest/character_select/fade_panel.h"
#include "guest/character_select/side_panel_view.h"

namespace guest {

// Builds what the drum menu shows and works with, and gives it back in the end. The constructor
// puts the table words in place and clears the fields. The set-up fills them with the cursor, the
// launcher, two views, the controller, the sprite owners, the help text and the fade, and the
// per-frame method uses them from there. The release destroys these parts and clears their
// handles. Bit 0 of the flags ties set-up and release together: it tells whether the launcher
// belongs to the task or to the caller.
GUEST_DECLARE_JP(func_001797E0);  // a float into the view transform's word +48
GUEST_DECLARE_JP(func_001797F0);  // a view's view transform

namespace {
namespace M = DrumMenuTask;

constexpr u32 drum_jp_cursor_states = 0x003EF6D8;  // the Japanese states of cursor records 2 to 4

// A layout screen with the menu's camera members; a failed allocation leaves 0. The Japanese
// program gives the new view's transform the last menu result as its angle.
u32 drum_menu_camera_screen(GuestContext* ctx, u32 layout_flag, u32 ra, bool checked) {
    // With checked clear, a failed allocation comes back as 0 and the next line hands it on. Both
    // calls in the set-up pass true, because they write into the new view straight away.
    u32 v = checked ? scene_alloc_checked(ctx, 1552, ra, "drum menu set-up (2D layer)")
                    : call(ctx, func_00100670, ra, 1552u);
    if (v == 0) return 0;
    side_panel_view_build(ctx, v, layout_flag, 10, ra);
    if (is_jp()) call(ctx, func_001797E0, ra, call(ctx, func_001797F0, ra, v), (u32)k_last_menu_result);
    return v;
}

}  // namespace

// Constructs the task in place and returns it. The three table words go in after the call on the
// whole object, so they replace whatever it left there; the destructor writes the same three
// values again before it takes the object apart.
GUEST_FUNCTION_EU(0x002360A0, 0xA0, func_002360A0) {
    u32 m = arg<0>(ctx);
    call(ctx, func_0013A040, self, m, 1536u);
    st<u32>(ctx, m + 56, 0x004D9DA0);
    st<u32>(ctx, m + 20, 0x004D9DA8);
    st<u32>(ctx, m + 36, 0x004D9DB4);
    // This word is written twice with the result cleared in between, in the order of a base class
    // built before the class derived from it. The second value is the one that stays.
    M::result_vtable.set(ctx, m, 0x004C8A20);
    M::result.set(ctx, m, 0);
    M::result_vtable.set(ctx, m, 0x004D9DF0);
    const u32 cleared_fields[] = {72u, 92u, 88u, 164u, 156u, 160u, 140u, 172u, 144u, 148u, 76u, 168u, 180u};
    for (u32 off : cleared_fields)  // no poll: fixed fields
        st<u32>(ctx, m + off, 0);
    ret(ctx, m);
}

// The set-up. The Japanese one first gives cursor records 2 to 4 their states from its table, so
// that a record whose unlock flag is clear gets its table state back every time.
static void drum_menu_setup(GuestContext* ctx, u32 self) {
    u32 m = arg<0>(ctx);
    s32 first = arg<1, s32>(ctx);
    // A given launcher of 0 makes the set-up create its own. The scene may be 0 as well, since the
    // per-frame method tests it before use.
    u32 given = arg<2>(ctx), scene = arg<3>(ctx), sounds = arg<4>(ctx);
    M::show_all.set(ctx, m, 0);
    M::sounds.set(ctx, m, sounds);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        if (is_jp()) st<u32>(ctx, k_drum_cursor_records + 24 + 12 * i, ld<u32>(ctx, drum_jp_cursor_states + 4 * i));
        u32 p = call(ctx, func_00236090, self);
        // Records are 12 bytes long, so +24 is the start of record 2: i = 0, 1, 2 pair the unlock
        // bytes +59, +60, +61 with the records at +24, +36, +48. The table is patched before the
        // cursor is given it below.
        if (ld<u8>(ctx, p + 59 + i) & 1) st<u32>(ctx, k_drum_cursor_records + 24 + 12 * i, 3);
    }
    M::flags.set(ctx, m, 0);
    call(ctx, func_0031F810, self, m + M::cursor, 7u, k_drum_cursor_records, 7u, 0u, (u32)M::show_all.get(ctx, m));
    u32 k = call(ctx, func_0031F2B0, self, m + M::cursor, first);
    call(ctx, func_0031F200, self, m + M::cursor, k);
    M::entry.set(ctx, m, first);
    // The angle table holds one float for an entry, so first = 3 reads the word at +12. Nothing
    // here checks the range: first must be a valid entry.
    M::angle.set(ctx, m, ld_f(ctx, k_drum_angles + 4 * (u32)first));

    u32 launcher = given;
    if (launcher == 0) {
        launcher = call(ctx, func_00100670, self, ScreenLauncher::size_of);
        if (launcher != 0) {
            call(ctx, func_00321210, self, launcher);
            // The vtable has to be stored before the virtual call two lines down, which looks up
            // its target through it.
            ScreenLauncher::vtable_ptr.set(ctx, launcher, eu_data(ctx, ScreenLauncher::vtable, "drum menu set-up: the launcher's vtable"));
            ScreenLauncher::screen_task.set(ctx, launcher, 0);
            vcall(ctx, launcher, 8, 24, self, 0u);
        }
        // Bit 0 lets the release destroy the launcher. It is set even if the allocation gave 0,
        // which is why the release tests the handle too.
        M::flags.set(ctx, m, M::flags.get(ctx, m) | 1);
    }
    M::launcher.set(ctx, m, launcher);
    M::scene_controller.set(ctx, m, scene);

    // The layer, the background view, its node and its pointer array are written at once.
    u32 layer = drum_menu_camera_screen(ctx, 0x2000, self, true);
    M::layer.set(ctx, m, layer);
    st<u8>(ctx, layer + 228, 1);

    u32 list = call(ctx, func_00100670, self, 8u);
    if (list != 0) call(ctx, func_003B7C20, self, list);
    M::display_list.set(ctx, m, list);
    if (list != 0) {
        call(ctx, func_003B7B50, self, list);
        call(ctx, func_003B79C0, self, list, 4u, 0.3f, 0.5f, 1.5f, 0.8f);
    }

    u32 view = drum_menu_camera_screen(ctx, 0x8000, self, true);
    M::view.set(ctx, m, view);
    // The view keeps a count at +1544 and its pointer array at +1540: one pointer, hence the 4
    // bytes.
    st<u32>(ctx, view + 1544, 1);
    u32 one = call(ctx, func_00100530, self, 4u);
    if (one == 0) fatal(ctx, "drum menu set-up (view pointer array): the game heap has no block of 4 bytes");
    st<u32>(ctx, view + 1540, one);

    u32 node = scene_alloc_checked(ctx, 496, self, "drum menu set-up (background node)");
    system_root_node_build(ctx, node, 100u, 100u, 100u, self);
    st<u32>(ctx, ld<u32>(ctx, view + 1540), node);
    u32 array = ld<u32>(ctx, view + 560);
    call(ctx, func_002AB090, self, array, node, ld<u32>(ctx, array + 16));
    st<u8>(ctx, view + 228, 1);
    M::camera_angle.set(ctx, m, 0.0f);
    // The per-frame tail calls the same function with the frame time; a time of 0 runs it once
    // ahead of the first frame.
    call(ctx, func_002335B0, self, m, 0.0f);

    u32 controller = call(ctx, func_00100670, self, 60u);
    if (controller != 0) call(ctx, func_00323140, self, controller);
    M::controller.set(ctx, m, controller);

    M::owner_count.set(ctx, m, 0);
    // Rows are 16 bytes and a zero first word ends the table. The per-frame method reaches owners
    // by fixed numbers up to 5, so the table needs at least six rows.
    for (u32 e = k_drum_owner_table; ld<u32>(ctx, e) != 0; e += 16) {
        poll(ctx);
        M::owner_count.set(ctx, m, M::owner_count.get(ctx, m) + 1);
    }
    u32 count = (u32)M::owner_count.get(ctx, m);
    // Sixteen bytes on top of the 160 for an owner make room for the array's header: six owners
    // take 976.
    u32 block = call(ctx, func_00100530, self, count * 160 + 16);
    u32 owners = 0;
    if (block != 0) owners = call(ctx, func_00102580, self, block, (u32)SpriteOwner::ctor, (u32)SpriteOwner::dtor, 160u, count);
    M::owners.set(ctx, m, owners);

    u32 help = call(ctx, func_00100670, self, 128u);
    if (help != 0) call(ctx, func_00311150, self, help);
    M::help.set(ctx, m, help);
    if (help != 0) call(ctx, func_00311050, self, help);

    u32 fade = call(ctx, func_00100670, self, 768u);
    if (fade != 0) {
        call(ctx, func_00178800, self, fade + 16);
        call(ctx, func_00178760, self, fade + 432, 1u);
    }
    M::fade.set(ctx, m, fade);
    // The test keeps a layer of 0 from turning into the address 672.
    if (fade != 0) call(ctx, func_0030D290, self, fade, layer != 0 ? layer + 672 : 0u, 110000.0f);
    M::elapsed.set(ctx, m, 0.0f);
}

GUEST_FUNCTION_EU(0x00235B80, 0x1D0, func_00235B80) { drum_menu_setup(ctx, self); }
GUEST_FUNCTION_JP(0x002389E0, 0x1D0, func_00235B80) { drum_menu_setup(ctx, self); }

GUEST_FUNCTION_EU(0x00233B60, 0x200, func_00233B60) {
    u32 m = arg<0>(ctx);
    call(ctx, func_0031F610, self, m + M::cursor);
    call(ctx, func_001022C0, self, M::owners.get(ctx, m), (u32)SpriteOwner::dtor);
    M::owners.set(ctx, m, 0);
    M::owner_count.set(ctx, m, 0);
    call(ctx, func_003110C0, self, M::help.get(ctx, m), 1u);
    M::help.set(ctx, m, 0);
    if (u32 c = M::controller.get(ctx, m)) {
        call(ctx, func_00322A80, self, c);
        call(ctx, func_001004B0, self, c);
    }
    M::controller.set(ctx, m, 0);
    if (u32 v = M::view.get(ctx, m)) vcall(ctx, v, 176, 8, self, 1u);
    M::view.set(ctx, m, 0);
    if (u32 v = M::layer.get(ctx, m)) vcall(ctx, v, 176, 8, self, 1u);
    M::layer.set(ctx, m, 0);
    if (u32 fade = M::fade.get(ctx, m)) fade_panel_destroy_in_place(ctx, fade, self);
    M::fade.set(ctx, m, 0);
    if (u32 list = M::display_list.get(ctx, m)) vcall(ctx, list, 4, 8, self, 1u);
    M::display_list.set(ctx, m, 0);
    // A launcher that came from the caller is left alone, handle included. Clearing the bit
    // afterwards keeps a second release from trying again.
    if (M::flags.get(ctx, m) & 1) {
        if (u32 l = M::launcher.get(ctx, m)) {
            vcall(ctx, l, 8, 8, self, 1u);
            M::launcher.set(ctx, m, 0);
        }
        M::flags.set(ctx, m, M::flags.get(ctx, m) & ~1u);
    }
}

// The destructor accepts 0 and returns it. The flags are read as a signed 16-bit number: 1 also
// frees the memory, while 0 or 0xFFFF, which reads as -1, leaves it allocated.
GUEST_FUNCTION_EU(0x00233010, 0x90, func_00233010) {
    u32 m = arg<0>(ctx);
    s16 flags = (s16)arg<1>(ctx);
    if (m != 0) {
        st<u32>(ctx, m + 56, 0x004D9DA0);
        st<u32>(ctx, m + 20, 0x004D9DA8);
        st<u32>(ctx, m + 36, 0x004D9DB4);
        call(ctx, func_0031F610, self, m + M::cursor);
        call(ctx, func_00139F30, self, m, 0u);
        if (flags > 0) call(ctx, func_001004B0, self, m);
    }
    ret(ctx, m);
}

// Entries of the destructor for the task's sub-objects at +4 and +24.
GUEST_FUNCTION_EU(0x00236380, 0x10, func_00236380) {
    // A call through the sub-object arrives with its own address, 0x1004 for a task at 0x1000, and
    // the destructor needs the task's. Jumping leaves the flags in their register.
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_00233010);
}
GUEST_FUNCTION_EU(0x00236390, 0x10, func_00236390) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_00233010);
}

// The set-up reads its three unlock bytes from the address returned here.
GUEST_FUNCTION_EU(0x00236090, 0x10, func_00236090) { ret(ctx, (u32)unlock_flags); }
GUEST_FUNCTION_EU(0x002330A0, 0x10, func_002330A0) { ret(ctx, 0x004A9288); }
GUEST_FUNCTION_EU(0x002330B0, 0x10, func_002330B0) {}

}  // namespace guest
