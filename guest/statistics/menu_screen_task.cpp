// The menu screens' common base: the members the save prompt and the choice list build and
// release alike, the message windows of the screens, and the teardown: the deleting destructors
// of three screen classes over their common base, and the this-adjusting entries and small
// methods at the end of the same file.
#include "guest/character_select/character_select.h"
#include "guest/screens/screens.h"
#include "guest/statistics/statistics.h"
#include "guest/character_select/side_panel_view.h"

namespace guest {

// Builds, steps and tears down the members that several menu screen tasks share.
// menu_screen_members_step creates them in step 0, waits for the backdrop in step 1 and for the
// text loader in step 2. menu_screen_members_release waits until widgets, loader and backdrop have
// finished, then deletes them and ends the task. The bits in owns mark what a task made for
// itself, so members borrowed from another screen are left to that screen. The deleting
// destructors use the same release function, which clears each pointer it handles, so running it
// after an orderly close deletes nothing twice.
GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_00100430);     // array release
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_00139AB0);     // end a task
GUEST_DECLARE(func_00139F30);     // Task destructor
GUEST_DECLARE(func_0013A470);     // add a child task
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // packet record: render packets
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // packet record constructor
GUEST_DECLARE2(func_00161C20, 0x00161C20, 0x00162820);  // LayoutScreen constructor
GUEST_DECLARE_JP(func_001797E0);  // the view's camera: a float from an address
GUEST_DECLARE_JP(func_001797F0);  // the view's camera
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);  // MenuWidget constructor
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray insert
GUEST_DECLARE2(func_00311D30, 0x00311D30, 0x00316B70);  // window rows from a message block
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor
GUEST_DECLARE_EU(func_002D2830);  // BackdropTask destructor
GUEST_DECLARE2(func_00365130, 0x00365130, 0x0036B3F0);
GUEST_DECLARE2(func_00368590, 0x00368590, 0x0036E8C0);
GUEST_DECLARE2(func_00368750, 0x00368750, 0x0036EA80);
GUEST_DECLARE2(func_00368910, 0x00368910, 0x0036EC40);

namespace {

// A task holds three table pointers, one for each base. They have to change together, or a call
// through a secondary base would still reach another class.
void set_tables(GuestContext* ctx, u32 task, const TaskTables& t) {
    MenuScreenTask::vptr.set(ctx, task, t.main);
    MenuScreenTask::vptr2.set(ctx, task, t.second);
    MenuScreenTask::vptr3.set(ctx, task, t.third);
}

// The subclass's tables, then the base's; the children and the owned members go, each pointer
// cleared at once; then the Task part, and the memory when the flags ask for it.
void destroy(GuestContext* ctx, u32 task, u32 flags, const TaskTables& eu, const TaskTables& jp, u32 ra) {
    if (!task) {
        ret(ctx, 0);
        return;
    }
    set_tables(ctx, task, is_jp() ? jp : eu);
    // No call comes between the two settings, so all the teardown below runs with the base's
    // tables in place.
    set_tables(ctx, task, is_jp() ? k_menu_screen_jp : k_menu_screen_eu);
    if (u32 children = MenuScreenTask::children.get(ctx, task)) {
        for (s32 i = 0; i < MenuScreenTask::child_count.get(ctx, task); ++i) {
            poll(ctx);
            u32 at = children + 4 * (u32)i;
            if (u32 child = ld<u32>(ctx, at))
                vcall(ctx, child, MenuScreenTask::vptr.offset, MenuScreenTask::task_slot_delete, ra, 1u);
            // The slot is cleared right after its child goes, so the list never keeps the address
            // of a deleted child while the next one is destroyed.
            st<u32>(ctx, at, 0);
        }
        call(ctx, func_00100430, ra, children);
        MenuScreenTask::children.set(ctx, task, 0);
    }
    menu_screen_release_owned(ctx, task, ra);
    // The flags are 0 here so that the Task part does not release the memory; the next line does
    // that when this call's own flags ask for it.
    call(ctx, func_00139F30, ra, task, 0u);
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, task);
    ret(ctx, task);
}

// A this-adjusting entry: the object from its secondary base, then the destructor.
void adjusted(GuestContext* ctx, u32 by, GuestFunction fn) {
    // Only the first argument changes, and the jump leaves the others as they are. A base pointer
    // of 0x1018 with 24 to take off gives the object at 0x1000.
    set_reg(ctx, A0, arg<0>(ctx) - by);
    jump(ctx, fn);
}

constexpr u32 packets_size = 32, layout_size = 1424, view_size = 1552, node_size = 496, loader_size = 28;
constexpr u32 message_list_size = 200, yes_no_size = 196, notice_size = 92;
constexpr u32 view_camera_value_jp = 0x00506E50;

// The LayoutScreen subclass behind the screen: the 3D backdrop's view, with one scene node.
u32 build_backdrop_view(GuestContext* ctx, u32 ra) {
    // A failed allocation gives 0, and the step function then goes on without the view.
    u32 v = call(ctx, func_00100670, ra, view_size);
    if (!v) return 0;
    side_panel_view_build(ctx, v, 0x8000, 10, ra);
    if (is_jp()) {
        u32 camera = call(ctx, func_001797F0, ra, v);
        // The camera call takes the address of its float, so the constant is a place in guest
        // memory and not the value itself.
        call(ctx, func_001797E0, ra, camera, (u32)view_camera_value_jp);
    }
    return v;
}

u32 build_backdrop_node(GuestContext* ctx, u32 ra) {
    u32 node = call(ctx, func_00100670, ra, node_size);
    if (!node) return 0;
    system_root_node_build(ctx, node, 100u, 100u, 100u, ra);
    return node;
}

void delete_task(GuestContext* ctx, u32 task, u32 ra) {
    // The 1 asks the deleting destructor to release the memory as well, as the flags test in
    // destroy shows.
    vcall(ctx, task, MenuScreenTask::vptr.offset, MenuScreenTask::task_slot_delete, ra, 1u);
}

}  // namespace

// The package keeps a base address at +24 and a pointer to a table of offsets at +20: with a base
// of 0x1000 and 0x40 as entry 1, block 1 is at 0x1040. Only the loader is tested for 0, so its
// package has to be in place before this is called.
u32 menu_screen_text_block(GuestContext* ctx, u32 task, u32 k) {
    u32 loader = MenuScreenTask::loader.get(ctx, task);
    if (!loader) return 0;
    u32 package = TextPackageLoader::package.get(ctx, loader);
    return ld<u32>(ctx, package + 24) + ld<u32>(ctx, ld<u32>(ctx, package + 20) + 4 * k);
}

namespace {

// A menu widget of the mode menu's kind with its own four tables at +56, +20, +36 and +72.
u32 build_menu_widget(GuestContext* ctx, u32 size, const DataAddr (&own)[4], u32 ra) {
    u32 w = call(ctx, func_00100670, ra, size);
    if (!w) return 0;
    call(ctx, func_002265B0, ra, w);
    const u32 at[4] = {56, 20, 36, 72};
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st<u32>(ctx, w + at[i], ModeMenuWidget::vt_own[i]);
    }
    // Written after the mode menu's tables, so these four are the ones that stay in the widget.
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        st<u32>(ctx, w + at[i], own[i]);
    }
    return w;
}

}  // namespace

// A result of 0 means either no list or an empty slot. The index is not compared with child_count,
// so the caller has to keep it in range.
u32 menu_widget(GuestContext* ctx, u32 task, u32 i) {
    u32 list = MenuScreenTask::children.get(ctx, task);
    return list ? ld<u32>(ctx, list + 4 * i) : 0;
}

// Without a list nothing is stored. The widget already in the slot is not deleted;
// menu_drop_widget does that before it clears the slot.
void menu_set_widget(GuestContext* ctx, u32 task, u32 i, u32 w) {
    if (u32 list = MenuScreenTask::children.get(ctx, task)) st<u32>(ctx, list + 4 * i, w);
}

// A missing widget counts as finished, so a screen waiting for one that could not be allocated
// does not wait for ever.
bool menu_widget_finished(GuestContext* ctx, u32 w, u32 ra) {
    return !w || vcall(ctx, w, MenuWidget::vptr.offset, MenuWidget::slot_finished, ra) != 0;
}

void menu_drop_widget(GuestContext* ctx, u32 task, u32 i, u32 ra) {
    if (u32 w = menu_widget(ctx, task, i)) vcall(ctx, w, MenuWidget::vptr.offset, MenuWidget::slot_delete, ra, 1u);
    menu_set_widget(ctx, task, i, 0);
}

// The test keeps a missing layout from turning into the address 672.
u32 menu_shown_part(GuestContext* ctx, u32 task) {
    u32 l = MenuScreenTask::layout.get(ctx, task);
    return l ? l + 672 : 0;
}

u32 menu_screen_message(GuestContext* ctx, u32 task, u32 m) {
    u32 messages = menu_screen_text_block(ctx, task, 1);
    if (!messages) return 0;
    // Block 1 starts with 16-bit entries, and the one for message m is at m + 1. Its value counts
    // 16-bit units from the start of the block: for message 0 the entry at +2 is read, and a value
    // of 10 gives the address messages + 20.
    return messages + 2 * ld<u16>(ctx, messages + 2 * (m + 1));
}

u32 menu_message_list(GuestContext* ctx, u32 ra) {
    u32 w = build_menu_widget(ctx, message_list_size, ChoiceWidget::vt_own, ra);
    // This widget has one word more than the yes/no widget, 200 bytes against 196, and the word at
    // +196 is set to 0 here.
    if (w) st<u32>(ctx, w + 196, 0);
    return w;
}

u32 menu_yes_no_widget(GuestContext* ctx, u32 ra) {
    return build_menu_widget(ctx, yes_no_size,
                             {DataAddr{0x004DC9F0, 0x004E33C0}, DataAddr{0x004DC9F8, 0x004E33C8},
                              DataAddr{0x004DCA04, 0x004E33D4}, DataAddr{0x004DCA40, 0x004E3410}},
                             ra);
}

// Eight arguments go in registers and the ninth in the word at the guest stack pointer. No frame
// is opened here, so that word lies in the caller's frame and the caller has to leave it free.
void menu_window_rows(GuestContext* ctx, u32 task, u32 window, u32 first, u32 count, u32 port, u32 a6, u32 rows,
                      u32 ra) {
    u32 loader = MenuScreenTask::loader.get(ctx, task);
    if (!loader) return;  // no package: the window stays without texts
    st<u32>(ctx, reg(ctx, SP), TextPackageLoader::packets.get(ctx, loader));  // the ninth argument
    call(ctx, func_00311D30, ra, window, menu_screen_text_block(ctx, task, 1), first, count,
         menu_screen_text_block(ctx, task, 0), port, a6, rows);
}

void menu_window_row_flags(GuestContext* ctx, u32 window, u32 ra) {
    for (u32 i = 0; i < MenuWidget::item_count.get(ctx, window); ++i) {
        poll(ctx);
        u32 row = MenuWidget::items.get(ctx, window) + MenuWidget::row_size * i;
        // Bit 0 is cleared and bit 1 set, with the others kept: 0x0005 becomes 0x0006. The call
        // through the row's own table follows, so it already sees the new flags.
        st<u16>(ctx, row + 488, (u16)((ld<u16>(ctx, row + 488) & 0xFFFE) | 2));
        vcall(ctx, row, 8, 36, ra);
    }
}

// The caller provides 16 bytes of guest memory for the vector, and the slot decides what the
// widget does with it. The widget itself is not tested for 0.
void menu_widget_vector(GuestContext* ctx, u32 widget, u32 slot, u32 vec, f32 x, f32 y, f32 z, f32 w, u32 ra) {
    st_f(ctx, vec, x);
    st_f(ctx, vec + 4, y);
    st_f(ctx, vec + 8, z);
    st_f(ctx, vec + 12, w);
    vcall(ctx, widget, MenuWidget::vptr.offset, slot, ra, vec);
}

// A member the heap could not give is left at 0 and the work on it is skipped; a missing backdrop
// or loader counts as ready.
bool menu_screen_members_step(GuestContext* ctx, u32 task, u32 ra) {
    using namespace MenuScreenTask;
    // The local copy of the step is raised along with the member, so one call can pass from step 0
    // to step 2 when nothing has to be waited for.
    u32 s = step.get(ctx, task);
    if (s == 0) {
        // Packets the screen was given beforehand are kept and get no owns bit, so they are not
        // deleted with this task. Layout and loader follow the same rule.
        if (packets.get(ctx, task) == 0) {
            u32 p = call(ctx, func_00100670, ra, packets_size);
            if (p) call(ctx, func_0014FE60, ra, p);
            packets.set(ctx, task, p);
            if (p) call(ctx, func_0014FCE0, ra, p, 512u, 512u, 0u, 1u);
            // The bit is set even when the allocation failed; the release function tests the
            // pointer too, so a 0 is passed over.
            owns.set(ctx, task, owns.get(ctx, task) | owns_packets);
        }
        if (layout.get(ctx, task) == 0) {
            u32 l = call(ctx, func_00100670, ra, layout_size);
            if (l) call(ctx, func_00161C20, ra, l, 0x4000u, 100u, 100u, 100u);
            layout.set(ctx, task, l);
            if (l) st<u8>(ctx, l + 228, 1);
            owns.set(ctx, task, owns.get(ctx, task) | owns_layout);
        }
        u32 view = build_backdrop_view(ctx, ra);
        SavePromptTask::view.set(ctx, task, view);
        u32 nodes = 0;
        if (view) {
            SidePanelView::part_count.set(ctx, view, 1);
            // The view's list of parts has a single entry of 4 bytes, filled below once the node
            // exists.
            nodes = call(ctx, func_00100530, ra, 4u);
            SidePanelView::parts.set(ctx, view, nodes);
        }
        u32 node = build_backdrop_node(ctx, ra);
        if (view) {
            if (nodes) st<u32>(ctx, nodes, node);
            u32 array = ld<u32>(ctx, view + 560);
            // The node is entered twice, in the view's list of parts and in the pointer array at
            // view + 560.
            if (node) call(ctx, func_002AB090, ra, array, node, ld<u32>(ctx, array + 16));
            LayoutView::active.set(ctx, view, 1);
        }
        u32 backdrop = call(ctx, func_00100670, ra, BackdropTask::size);
        if (backdrop) backdrop_task_construct(ctx, backdrop, ra);
        SavePromptTask::backdrop.set(ctx, task, backdrop);
        if (backdrop) {
            // The backdrop gets its packets, view and preset before it is added as a child task,
            // so it is complete by the time the task system can run it.
            BackdropTask::packets.set(ctx, backdrop, packets.get(ctx, task));
            BackdropTask::view.set(ctx, backdrop, view);
            BackdropTask::preset.set(ctx, backdrop, 24);
            call(ctx, func_0013A470, ra, task, backdrop);
        }
        if (loader.get(ctx, task) == 0) {
            u32 l = call(ctx, func_00100670, ra, loader_size);
            if (l) {
                call(ctx, func_00321210, ra, l);
                // The constructor called is the base's, so the loader's own table has to be
                // written before the first call through it.
                TextPackageLoader::vptr.set(ctx, l, rel(0x004E0530, 0x004E6FB0));
            }
            loader.set(ctx, task, l);
            // The loader takes the packets here, which is why they are made earlier in this step.
            if (l) vcall(ctx, l, TextPackageLoader::vptr.offset, 24, ra, packets.get(ctx, task));
            owns.set(ctx, task, owns.get(ctx, task) | owns_loader);
        }
        step.set(ctx, task, 1);
        s = 1;
    }
    if (s == 1) {
        u32 backdrop = SavePromptTask::backdrop.get(ctx, task);
        // The backdrop's own step is the halfword at its start. Until it reads ready, the screen
        // stays in step 1 and tries again on the next call; then it is told to start.
        if (backdrop && ld<u16>(ctx, backdrop) != BackdropTask::step_ready) return false;
        if (backdrop) st<u16>(ctx, backdrop, (u16)BackdropTask::step_start);
        step.set(ctx, task, 2);
        s = 2;
    }
    if (s != 2) return false;
    u32 l = loader.get(ctx, task);
    // Slot 16 answers 0 once the loader has nothing left to wait for. The step stays at 2, so
    // later calls ask the loader again.
    return !(l && vcall(ctx, l, TextPackageLoader::vptr.offset, 16, ra) != 0);
}

// The unlock notices, built inline over the screen's own members.
u32 menu_screen_start_notices(GuestContext* ctx, u32 task, u32 field, u32 ra) {
    using namespace MenuScreenTask;
    u32 n = call(ctx, func_00100670, ra, notice_size);
    // The address is stored even when it is 0, so the screen's member tells whether there is a
    // notice.
    st<u32>(ctx, task + field, n);
    if (!n) return 0;
    menu_screen_task_base_build(ctx, n, ra);
    const TaskTables& notice = is_jp() ? k_unlock_notice_jp : k_unlock_notice_eu;
    vptr.set(ctx, n, notice.main);
    vptr2.set(ctx, n, notice.second);
    vptr3.set(ctx, n, notice.third);
    st<u32>(ctx, n + 88, 0);
    // The notice uses the screen's packets, layout and loader. No owns bit is set for them here,
    // so releasing them stays with the screen.
    packets.set(ctx, n, packets.get(ctx, task));
    layout.set(ctx, n, layout.get(ctx, task));
    loader.set(ctx, n, loader.get(ctx, task));
    child_count.set(ctx, n, 1);
    u32 list = call(ctx, func_00100530, ra, 4u);
    // The list has one slot, set to empty here. If the list could not be made, child_count is
    // still 1, so code that walks the children has to test the list first.
    if (list) st<u32>(ctx, list, 0);
    children.set(ctx, n, list);
    call(ctx, func_0013A470, ra, task, n);
    return n;
}

void menu_screen_members_release(GuestContext* ctx, u32 task, u32 extra, u32 ra) {
    using namespace MenuScreenTask;
    u32 backdrop = SavePromptTask::backdrop.get(ctx, task);
    // The close request is passed to the backdrop once; the change of step keeps later calls from
    // repeating it.
    if (step.get(ctx, task) == BackdropTask::step_close) {
        if (backdrop) BackdropTask::close.set(ctx, backdrop, 1);
        step.set(ctx, task, BackdropTask::step_closing);
    }
    // In any other step nothing is released, so the function can be called on each frame of the
    // screen's life.
    if (step.get(ctx, task) != BackdropTask::step_closing) return;
    u32 list = children.get(ctx, task);
    s32 count = child_count.get(ctx, task);
    if (list) {
        for (s32 i = 0; i < count; ++i) {
            poll(ctx);
            u32 w = ld<u32>(ctx, list + 4 * (u32)i);
            // The checks for widgets, loader and backdrop all come before the first deletion. An
            // early return therefore leaves the screen whole, and the next call starts the checks
            // again.
            if (w && vcall(ctx, w, MenuWidget::vptr.offset, MenuWidget::slot_finished, ra) == 0) return;
        }
    }
    // For slot 20 a result of 0 means not finished, the reverse of slot 16 in the step function.
    if (u32 l = loader.get(ctx, task); l && vcall(ctx, l, TextPackageLoader::vptr.offset, 20, ra) == 0) return;
    if (backdrop && ld<s32>(ctx, backdrop + state.offset) != 4) return;
    if (list) {
        for (s32 i = 0; i < count; ++i) {
            poll(ctx);
            u32 at = list + 4 * (u32)i;
            if (u32 w = ld<u32>(ctx, at)) delete_task(ctx, w, ra);
            st<u32>(ctx, at, 0);
        }
        call(ctx, func_00100430, ra, list);
        children.set(ctx, task, 0);
    }
    menu_screen_release_owned(ctx, task, ra);
    // The view and the backdrop have no owns bits because the step function always makes them for
    // this task, so they are deleted here without such a test.
    if (u32 v = SavePromptTask::view.get(ctx, task)) vcall(ctx, v, 176, 8, ra, 1u);
    SavePromptTask::view.set(ctx, task, 0);
    if (backdrop) delete_task(ctx, backdrop, ra);
    SavePromptTask::backdrop.set(ctx, task, 0);
    // extra is the byte offset of one more task held by the screen, and 0 says there is none.
    if (extra) {
        if (u32 t = ld<u32>(ctx, task + extra)) delete_task(ctx, t, ra);
        st<u32>(ctx, task + extra, 0);
    }
    // The task is ended last, after its members have been released and their pointers cleared.
    call(ctx, func_00139AB0, ra, task);
}

void menu_screen_release_owned(GuestContext* ctx, u32 task, u32 ra) {
    // The bits stay set, but each pointer is cleared after its deletion, so a second call finds 0
    // and does nothing.
    u32 owns = MenuScreenTask::owns.get(ctx, task);
    if (owns & MenuScreenTask::owns_loader) {
        // The three classes keep their table pointers at different places, at +8, +28 and +176,
        // but in each the deleting destructor is slot 8.
        if (u32 m = MenuScreenTask::loader.get(ctx, task)) vcall(ctx, m, 8, 8, ra, 1u);
        MenuScreenTask::loader.set(ctx, task, 0);
    }
    if (owns & MenuScreenTask::owns_packets) {
        if (u32 m = MenuScreenTask::packets.get(ctx, task)) vcall(ctx, m, 28, 8, ra, 1u);
        MenuScreenTask::packets.set(ctx, task, 0);
    }
    if (owns & MenuScreenTask::owns_layout) {
        if (u32 m = MenuScreenTask::layout.get(ctx, task)) vcall(ctx, m, 176, 8, ra, 1u);
        MenuScreenTask::layout.set(ctx, task, 0);
    }
}

// UnlockNoticeTask.
GUEST_FUNCTION2(0x00368590, 0x1C0, 0x0036E8C0, 0x1C0, func_00368590) {
    destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_unlock_notice_eu, k_unlock_notice_jp, self);
}

// SavePromptTask.
GUEST_FUNCTION2(0x00368750, 0x1C0, 0x0036EA80, 0x1C0, func_00368750) {
    destroy(ctx, arg<0>(ctx), arg<1>(ctx), {0x004E0490, 0x004E0498, 0x004E04A4}, {0x004E6F10, 0x004E6F18, 0x004E6F24},
            self);
}

// ChoiceListTask.
GUEST_FUNCTION2(0x00368910, 0x1C0, 0x0036EC40, 0x1C0, func_00368910) {
    destroy(ctx, arg<0>(ctx), arg<1>(ctx), {0x004E04E0, 0x004E04E8, 0x004E04F4}, {0x004E6F60, 0x004E6F68, 0x004E6F74},
            self);
}

// Returns a fixed data address, which differs between the European and the Japanese program.
GUEST_FUNCTION2(0x00368AD0, 0x10, 0x0036EE00, 0x10, func_00368AD0) { ret(ctx, rel(0x004BBF18, 0x004C27D8)); }

GUEST_FUNCTION2(0x00368AE0, 0x10, 0x0036EE10, 0x10, func_00368AE0) {}

// The this-adjusting entries of the Task's secondary bases (+4 and +24); the flags pass through.
// The Japanese backdrop destructor's address is not known, so its two entries are European only.
GUEST_FUNCTION_EU(0x00368AF0, 0x10, func_00368AF0) { adjusted(ctx, 4, func_002D2830); }
GUEST_FUNCTION_EU(0x00368B00, 0x10, func_00368B00) { adjusted(ctx, 24, func_002D2830); }
GUEST_FUNCTION2(0x00368B10, 0x10, 0x0036EE40, 0x10, func_00368B10) { adjusted(ctx, 4, func_00368910); }
GUEST_FUNCTION2(0x00368B20, 0x10, 0x0036EE50, 0x10, func_00368B20) { adjusted(ctx, 24, func_00368910); }
GUEST_FUNCTION2(0x00368B30, 0x10, 0x0036EE60, 0x10, func_00368B30) { adjusted(ctx, 4, func_00368750); }
GUEST_FUNCTION2(0x00368B40, 0x10, 0x0036EE70, 0x10, func_00368B40) { adjusted(ctx, 24, func_00368750); }
GUEST_FUNCTION2(0x00368B50, 0x10, 0x0036EE80, 0x10, func_00368B50) { adjusted(ctx, 4, func_00368590); }
GUEST_FUNCTION2(0x00368B60, 0x10, 0x0036EE90, 0x10, func_00368B60) { adjusted(ctx, 24, func_00368590); }
GUEST_FUNCTION2(0x00368B70, 0x10, 0x0036EEA0, 0x10, func_00368B70) { adjusted(ctx, 4, func_00365130); }
GUEST_FUNCTION2(0x00368B80, 0x10, 0x0036EEB0, 0x10, func_00368B80) { adjusted(ctx, 24, func_00365130); }

}  // namespace guest
