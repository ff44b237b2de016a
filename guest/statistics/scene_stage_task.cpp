// The stage that opens a staged screen: it makes the shared objects its creator did not give,
// a node screen with one screen node and the scene-setup task, waits for them and the loader,
// runs the menu stage as its child, then closes, releases what it owns and ends. An object
// without memory is left out: nothing is built, stored or called through it.
#include "guest/engine/engine.h"
#include "guest/frame_core/frame_core.h"
#include "guest/statistics/statistics.h"
#include "guest/character_select/side_panel_view.h"

namespace guest {

// Runs a staged screen as one task whose stored step number decides what each call does: 0 builds
// the parts, 1 and 2 wait for them, 256 builds the menu child, 257 waits for it, and 0xFF00 and
// 0xFF01 close. A finished step may run straight into the next in the same call, while a wait
// returns and is asked again on the next one. The render packets, layout screen and loader are
// shared with the menu child, and the ownership bits record which of them this task made and must
// release. Packets have to come first, because the setup task and the loader are handed them.
GUEST_DECLARE(func_00100430);     // array release
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE(func_00139AB0);  // task end
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // render packets
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // render-packet record
GUEST_DECLARE2(func_00161C20, 0x00161C20, 0x00162820);  // LayoutScreen constructor
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray insert
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor

namespace {
namespace MS = MenuScreenTask;
namespace SS = SceneStageTask;

constexpr u32 k_stage_layout_screen = 1424, k_stage_node_screen = 1552, k_stage_node = 496, k_stage_setup = 84;
constexpr u32 k_stage_menu = 92, k_stage_loader = 28, k_stage_packets = 32;
constexpr u32 k_stage_setup_vt[3] = {0x004E0550, 0x004E0558, 0x004E0564};
constexpr u32 k_stage_loader_vt = 0x004E0530;
// Offsets in the 92-byte menu object, cleared in this order. The word at +88 is not among them;
// stage_menu clears it after the second set of tables.
constexpr u32 k_stage_menu_cleared[] = {80, 76, 72, 60, 84, 68};
constexpr u32 k_task_slot_done = 120, k_loader_slot_ready = 16, k_loader_slot_closed = 20;


// A one-entry array of child pointers holding the entry given.
u32 stage_one_entry(GuestContext* ctx, u32 entry, u32 ra) {
    // Four bytes hold one guest pointer. On failure the result is 0, so callers test the array
    // before writing into it.
    u32 a = call(ctx, func_00100530, ra, 4u);
    if (a) st<u32>(ctx, a, entry);
    return a;
}

// The node screen: a LayoutScreen subclass carrying one screen node.
u32 stage_node_screen(GuestContext* ctx, u32 ra) {
    u32 s = call(ctx, func_00100670, ra, k_stage_node_screen);
    if (s == 0) {
        log_line("guest", "scene stage: no memory for its node screen; it goes on without it");
        return 0;
    }
    side_panel_view_build(ctx, s, 0x8000, 10, ra);
    return s;
}

// Returns 0 without logging when the heap has no room; stage_set_up then stores that 0 as the
// array entry and skips the insert.
u32 stage_node(GuestContext* ctx, u32 ra) {
    u32 n = call(ctx, func_00100670, ra, k_stage_node);
    if (n == 0) return 0;
    system_root_node_build(ctx, n, 100u, 100u, 100u, ra);
    return n;
}

// Each shared object is made only when its field is still 0, and only then is its ownership bit
// set. One supplied by the creator keeps its bit clear, so the release leaves it alone.
void stage_set_up(GuestContext* ctx, u32 t, u32 ra) {
    if (MS::packets.get(ctx, t) == 0) {
        u32 rec = call(ctx, func_00100670, ra, k_stage_packets);
        if (rec) {
            call(ctx, func_0014FE60, ra, rec);
            MS::packets.set(ctx, t, rec);
            call(ctx, func_0014FCE0, ra, rec, 512u, 512u, 0u, 1u);
            // The bit is added to those already there, since the layout and the loader keep theirs
            // in the same word.
            MS::owns.set(ctx, t, MS::owns.get(ctx, t) | MS::owns_packets);
        }
    }
    if (MS::layout.get(ctx, t) == 0) {
        u32 screen = call(ctx, func_00100670, ra, k_stage_layout_screen);
        if (screen) {
            call(ctx, func_00161C20, ra, screen, 0x4000u, 100u, 100u, 100u);
            MS::layout.set(ctx, t, screen);
            st<u8>(ctx, screen + 228, 1);
            MS::owns.set(ctx, t, MS::owns.get(ctx, t) | MS::owns_layout);
        }
    }
    u32 screen = stage_node_screen(ctx, ra);
    SS::screen.set(ctx, t, screen);
    if (screen) {
        // The 1 matches the one-entry array stored at +1540. The entry starts as 0 and is filled
        // once the node exists.
        st<s32>(ctx, screen + 1544, 1);
        u32 nodes = stage_one_entry(ctx, 0, ra);
        st<u32>(ctx, screen + 1540, nodes);
        u32 node = stage_node(ctx, ra);
        if (nodes) st<u32>(ctx, nodes, node);
        if (node) {
            u32 array = ld<u32>(ctx, screen + 560);
            // The node goes into the screen's own pointer array as well as the one-entry array.
            // The last argument is the array's word at +16, read just before the insert.
            call(ctx, func_002AB090, ra, array, node, ld<u32>(ctx, array + 16));
        }
        st<u8>(ctx, screen + 228, 1);
    }
    u32 setup = call(ctx, func_00100670, ra, k_stage_setup);
    if (setup) {
        call(ctx, func_0013A040, ra, setup, MS::priority);
        // Stored after the Task constructor, so that this class's tables are the ones left in
        // place, as in C++ construction.
        task_level_tables(ctx, setup, k_stage_setup_vt[0], k_stage_setup_vt[1], k_stage_setup_vt[2]);
        st<u32>(ctx, setup + 60, 0);
        st<u8>(ctx, setup + 72, 0);
    } else {
        log_line("guest", "scene stage: no memory for its scene-setup task; it goes on without it");
    }
    SS::setup.set(ctx, t, setup);
    if (setup) {
        // These offsets and the steps 255 and 512 used later line up with BackdropTask in
        // statistics.h: +64 preset, +72 close, +76 packets, +80 view. Both pointers may be 0 if
        // their allocation failed.
        st<u32>(ctx, setup + 76, MS::packets.get(ctx, t));
        st<u32>(ctx, setup + 80, SS::screen.get(ctx, t));
        st<u32>(ctx, setup + 64, 24);
        call(ctx, func_0013A470, ra, t, setup);
    }
    if (MS::loader.get(ctx, t) == 0) {
        u32 loader = call(ctx, func_00100670, ra, k_stage_loader);
        if (loader) {
            call(ctx, func_00321210, ra, loader);
            st<u32>(ctx, loader + 8, k_stage_loader_vt);
        }
        MS::loader.set(ctx, t, loader);
        if (loader) {
            // Slot 24 is called with the packet record as soon as the loader is stored. Only a
            // loader made here gets this call; one from the creator is used as it stands.
            vcall(ctx, loader, 8, 24, ra, MS::packets.get(ctx, t));
            MS::owns.set(ctx, t, MS::owns.get(ctx, t) | MS::owns_loader);
        }
    }
}

void stage_menu(GuestContext* ctx, u32 t, u32 ra) {
    u32 m = call(ctx, func_00100670, ra, k_stage_menu);
    if (m) {
        call(ctx, func_0013A040, ra, m, MS::priority);
        task_level_tables(ctx, m, k_menu_screen_eu.main, k_menu_screen_eu.second, k_menu_screen_eu.third);
        for (u32 off : k_stage_menu_cleared) st<u32>(ctx, m + off, 0);  // no poll: six words
        // A second level of tables replaces the first, the way a derived constructor follows its
        // base, so the menu object ends up with the unlock notice tables.
        task_level_tables(ctx, m, k_unlock_notice_eu.main, k_unlock_notice_eu.second, k_unlock_notice_eu.third);
        st<u32>(ctx, m + 88, 0);
    } else {
        log_line("guest", "scene stage: no memory for its menu stage; the screen closes at once");
    }
    // Stored even when 0: step 257 takes a missing menu as finished and moves on to closing.
    SS::stage.set(ctx, t, m);
    if (m == 0) return;
    // The child only borrows these three. Its ownership word at +84 was cleared above and no bit
    // is set, so this task stays the one that releases them.
    MS::packets.set(ctx, m, MS::packets.get(ctx, t));
    MS::layout.set(ctx, m, MS::layout.get(ctx, t));
    MS::loader.set(ctx, m, MS::loader.get(ctx, t));
    MS::child_count.set(ctx, m, 1);
    // The count of 1 goes with one empty entry, so the child starts with a widget slot but no
    // widget.
    MS::children.set(ctx, m, stage_one_entry(ctx, 0, ra));
    call(ctx, func_0013A470, ra, t, m);
}

// The child array: each child deleted, the array freed.
void stage_release_children(GuestContext* ctx, u32 t, u32 ra) {
    if (u32 children = MS::children.get(ctx, t)) {
        for (s32 i = 0; i < MS::child_count.get(ctx, t); ++i) {
            poll(ctx);
            u32 at = children + 4 * (u32)i;
            if (u32 child = ld<u32>(ctx, at)) vcall(ctx, child, Task::vtable.offset, Task::slot_delete, ra, 1u);
            // Clearing the entries and then the array pointer means the destructor, which calls
            // this again after the closing step, finds no child to delete a second time.
            st<u32>(ctx, at, 0);
        }
    }
    call(ctx, func_00100430, ra, MS::children.get(ctx, t));
    MS::children.set(ctx, t, 0);
}

// Asks the children, the loader and the setup task in that order and stops at the first that is
// not done. Missing objects count as closed. Nothing is remembered between calls, so each new call
// asks from the start.
bool stage_closed(GuestContext* ctx, u32 t, u32 ra) {
    if (u32 children = MS::children.get(ctx, t)) {
        for (s32 i = 0; i < MS::child_count.get(ctx, t); ++i) {
            poll(ctx);
            u32 child = ld<u32>(ctx, children + 4 * (u32)i);
            if (child && vcall(ctx, child, Task::vtable.offset, k_task_slot_done, ra) == 0) return false;
        }
    }
    u32 loader = MS::loader.get(ctx, t);
    if (loader && vcall(ctx, loader, 8, k_loader_slot_closed, ra) == 0) return false;
    u32 setup = SS::setup.get(ctx, t);
    return setup == 0 || Task::state.get(ctx, setup) == Task::ended;
}
}  // namespace

GUEST_FUNCTION_EU(0x003652F0, 0x6D0, func_003652F0) {
    u32 t = arg<0>(ctx);
    u16 step = MS::step.get(ctx, t);
    // Updates the stored step and the local copy together; the local copy is what lets the next
    // test below match within the same call.
    auto go = [&](u16 s) { MS::step.set(ctx, t, step = s); };
    if (step == 0) {
        stage_set_up(ctx, t, self);
        go(1);
    }
    if (step == 1) {
        u32 setup = SS::setup.get(ctx, t);
        // The setup task reports by reaching step 255 and then stays there until this task moves
        // it to 512.
        if (setup && Task::step.get(ctx, setup) != 255) return;
        if (setup) Task::step.set(ctx, setup, 512);
        go(2);
    }
    if (step == 2) {
        u32 loader = MS::loader.get(ctx, t);
        // Going by the test, an answer of 0 lets the stage go on and any other keeps it at step 2.
        // The menu is built on the following call because of the return.
        if (loader == 0 || vcall(ctx, loader, 8, k_loader_slot_ready, self) == 0) go(256);
        return;
    }
    if (step == 256) {
        stage_menu(ctx, t, self);
        go(257);
    }
    if (step == 257) {
        u32 m = SS::stage.get(ctx, t);
        if (m && Task::state.get(ctx, m) != Task::ended) return;
        // Deleted only once its state is ended, then cleared so that no later step reaches it.
        if (m) vcall(ctx, m, Task::vtable.offset, Task::slot_delete, self, 1u);
        SS::stage.set(ctx, t, 0);
        go(0xFF00);
        return;
    }
    if (step == 0xFF00) {
        // Asks the setup task to close; stage_closed then waits for its state to become ended.
        if (u32 setup = SS::setup.get(ctx, t)) st<u8>(ctx, setup + 72, 1);
        go(0xFF01);
    }
    if (step == 0xFF01) {
        // Nothing is released until everything is idle, since the setup task still holds the
        // packets and node screen it was given.
        if (!stage_closed(ctx, t, self)) return;
        stage_release_children(ctx, t, self);
        menu_screen_release_owned(ctx, t, self);
        if (u32 s = SS::screen.get(ctx, t)) vcall(ctx, s, 176, 8, self, 1u);
        SS::screen.set(ctx, t, 0);
        if (u32 setup = SS::setup.get(ctx, t)) vcall(ctx, setup, Task::vtable.offset, Task::slot_delete, self, 1u);
        SS::setup.set(ctx, t, 0);
        call(ctx, func_00139AB0, self, t);
    }
}

// The destructor leaves the node screen, the scene-setup task and the menu stage to the closing
// state, which releases them.
GUEST_FUNCTION2(0x00365130, 0x1C0, 0x0036B3F0, 0x1C0, func_00365130) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    const TaskTables& own = is_jp() ? k_scene_stage_jp : k_scene_stage_eu;
    const TaskTables& base = is_jp() ? k_menu_screen_jp : k_menu_screen_eu;
    // The class's own tables are followed at once by the menu screen's, so virtual calls on this
    // object during the release below use the base level.
    task_level_tables(ctx, t, own.main, own.second, own.third);
    task_level_tables(ctx, t, base.main, base.second, base.third);
    stage_release_children(ctx, t, self);
    menu_screen_release_owned(ctx, t, self);
    call(ctx, func_00139F30, self, t, 0u);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

}  // namespace guest
