// The item menu: a small vertical menu of task items. The ItemMenu owns the item table; its
// ItemMenuTask, started under the menu's owner, reads the pads and keeps the ListCursor, starts
// the selected item's task on the start button of its release and waits while that task runs.
// Beside it, the readiness-record functions and small class functions of the same unit.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
// Construction leaves the menu empty; func_0013BCD0 then builds the table and the task, and only
// after that can func_0013BBB0 fill slots. The task's step switch calls the input step, whose mode
// is 0 while choosing and 1 while an item's task runs. The chosen task is linked under the menu
// task, so an empty child link is what ends the wait. Destroying the menu takes down the items
// first and the menu task after them.
constexpr u32 item_menu_record_a = 0x00418908, item_menu_record_b = 0x004189A0;

void item_menu_sound(GuestContext* ctx, u32 number, u32 self) {
    call(ctx, func_001B5FF0, self, SystemObject::sound_bank.get(ctx, system_object(ctx)), number, 127u, 64u);
}

// The input step; `start` is the button that starts the selected item.
void item_menu_input(GuestContext* ctx, u32 start, u32 self) {
    // The regional wrappers pass the task only through the guest argument, so it has to be read
    // before any guest call can overwrite it.
    u32 t = arg<0>(ctx);
    u32 menu = ItemMenuTask::menu.get(ctx, t);
    u32 c = t + ItemMenuTask::cursor;
    if (ItemMenuTask::mode.get(ctx, t) == 1) {
        u32 child = Task::child.get(ctx, t);
        // The count starts at 1 for the node it is given, so any child at all keeps the menu
        // waiting.
        if (child != 0 && call(ctx, func_0013C110, self, child + Task::links_part) >= 1) return;
        u32 item = ItemMenu::items.get(ctx, menu) + MenuItem::size * (u32)ListCursor::cursor.get(ctx, c);
        MenuItem::running.set(ctx, item, 0);
        ItemMenuTask::mode.set(ctx, t, 0);
        // Step 1 becomes 2 here. The next run takes input once more and sets the step to 0, and
        // the run after that takes none while it goes back to 1.
        Task::step.set(ctx, t, (u16)(Task::step.get(ctx, t) + 1));
        return;
    }
    if (ItemMenuTask::mode.get(ctx, t) != 0) return;
    u32 pad = call(ctx, func_00138DE0, self);
    u32 repeat = call(ctx, func_0013DFC0, self, pad, -1);
    bool wrap = ListCursor::wrap.get(ctx, c) != 0;
    if (repeat & pad_up) {
        s32 cursor = ListCursor::cursor.get(ctx, c);
        bool at_top = cursor <= 0;
        cursor -= 1;
        ListCursor::cursor.set(ctx, c, (s16)cursor);
        if (ListCursor::cursor.get(ctx, c) < 0) {
            s32 count = ListCursor::count.get(ctx, c);
            // With 12 rows, 10 visible and wrap on, up from row 0 lands on row 11 and the window
            // starts at 12 - 10 = 2. Without wrap both are held at 0.
            ListCursor::cursor.set(ctx, c, (s16)(wrap ? count - 1 : 0));
            ListCursor::first.set(ctx, c, (s16)(wrap ? count - ListCursor::visible.get(ctx, c) : 0));
        }
        list_cursor_follow(ctx, c);
        if (!(at_top && !wrap)) item_menu_sound(ctx, 1, self);
    }
    if (repeat & pad_down) {
        s32 count = ListCursor::count.get(ctx, c);
        s32 cursor = ListCursor::cursor.get(ctx, c);
        bool at_bottom = cursor >= count - 1;
        cursor += 1;
        ListCursor::cursor.set(ctx, c, (s16)cursor);
        cursor = ListCursor::cursor.get(ctx, c);
        if (!(cursor < count)) {
            // With 12 rows, down from row 11 gives 12 - 12 = 0 with wrap. Without it the cursor is
            // held at 11, silently, because at_bottom was taken before the move.
            ListCursor::cursor.set(ctx, c, (s16)(wrap ? cursor - count : count - 1));
            ListCursor::first.set(ctx, c, (s16)(wrap ? 0 : count - ListCursor::visible.get(ctx, c)));
        }
        list_cursor_follow(ctx, c);
        if (!(at_bottom && !wrap)) item_menu_sound(ctx, 1, self);
    }
    u32 pressed = call(ctx, func_0013E020, self, pad, -1);
    if (pressed & start) {
        // The sound plays for an empty slot too; only a filled one starts a task.
        item_menu_sound(ctx, 2, self);
        u32 item = ItemMenu::items.get(ctx, menu) + MenuItem::size * (u32)ListCursor::cursor.get(ctx, c);
        if (MenuItem::used.get(ctx, item) != 0) {
            ItemMenu::started_word.set(ctx, menu, 0);
            call(ctx, func_0013A470, self, t, MenuItem::task.get(ctx, item));
            MenuItem::running.set(ctx, item, 1);
            ItemMenuTask::mode.set(ctx, t, 1);
        }
    }
}

}  // namespace

// Zero items and task let the destructor skip whatever was never built. slots is not set here, but
// the fill function tests items first and so does not read it early.
GUEST_FUNCTION_EU(0x0013BE10, 0x30, func_0013BE10) {
    u32 menu = arg<0>(ctx);
    ItemMenu::vtable.set(ctx, menu, ItemMenu::vt_menu);
    ItemMenu::owner.set(ctx, menu, arg<1>(ctx));
    ItemMenu::items.set(ctx, menu, 0);
    ItemMenu::task.set(ctx, menu, 0);
    ItemMenu::built.set(ctx, menu, 1);
    ret(ctx, menu);
}

GUEST_FUNCTION_EU(0x0013BCD0, 0x120, func_0013BCD0) {
    u32 menu = arg<0>(ctx);
    s32 count = arg<1, s32>(ctx);
    ItemMenu::slots.set(ctx, menu, count);
    u32 block = call(ctx, func_00100530, self, (u32)count * MenuItem::size + 16);
    u32 items = 0;
    // The two addresses are the item constructor func_0013BDF0 and destructor func_0013BC60. If
    // the block is 0, items stays 0 and later fills are refused.
    if (block != 0) items = call(ctx, func_00102580, self, block, 0x0013BDF0u, 0x0013BC60u, MenuItem::size, (u32)count);
    ItemMenu::items.set(ctx, menu, items);
    u32 t = call(ctx, func_00100670, self, ItemMenuTask::size);
    // The task is started under the owner whatever the heap gave.
    if (t == 0) frame_core_out_of_memory(ctx, "item menu: its task", ItemMenuTask::size);
    call(ctx, func_0013A040, self, t, 1536u);
    Task::vtable.set(ctx, t, ItemMenuTask::vt_main);
    Task::vt_items.set(ctx, t, ItemMenuTask::vt_items);
    Task::vt_links.set(ctx, t, ItemMenuTask::vt_links);
    ItemMenuTask::menu.set(ctx, t, menu);
    ItemMenuTask::mode.set(ctx, t, 0);
    u32 c = t + ItemMenuTask::cursor;
    s16 rows = (s16)ItemMenu::slots.get(ctx, menu);
    ListCursor::count.set(ctx, c, rows);
    // At most 10 rows show: 3 items give 3 visible rows, 14 give 10.
    ListCursor::visible.set(ctx, c, (s16)(rows < 10 ? rows : 10));
    ListCursor::cursor.set(ctx, c, 0);
    ListCursor::first.set(ctx, c, 0);
    ListCursor::wrap.set(ctx, c, 0);
    ItemMenu::task.set(ctx, menu, t);
    call(ctx, func_0013A470, self, ItemMenu::owner.get(ctx, menu), t);
    st<u32>(ctx, system_flag_bits, ld<u32>(ctx, system_flag_bits) | 1);
}

GUEST_FUNCTION_EU(0x0013BBB0, 0x30, func_0013BBB0) {
    u32 menu = arg<0>(ctx), slot = arg<1>(ctx);
    u32 items = ItemMenu::items.get(ctx, menu);
    // slot is unsigned, so a negative index arrives as a huge number and fails the same range
    // test. Filling a slot again replaces its task and label without ending the old task.
    if (items == 0 || slot >= (u32)ItemMenu::slots.get(ctx, menu)) {
        static bool told = false;
        if (!told) log_line("menu", "item menu %08X has no slot %u: item not filled (told once)", menu, slot);
        told = true;
        return;
    }
    u32 item = items + MenuItem::size * slot;
    MenuItem::task.set(ctx, item, arg<2>(ctx));
    MenuItem::label.set(ctx, item, arg<3>(ctx));
    MenuItem::used.set(ctx, item, 1);
}

GUEST_FUNCTION_EU(0x0013C360, 0xD0, func_0013C360) {
    u32 menu = arg<0>(ctx), flags = arg<1>(ctx);
    if (menu != 0) {
        ItemMenu::vtable.set(ctx, menu, ItemMenu::vt_menu);
        u32 items = ItemMenu::items.get(ctx, menu);
        if (items != 0) {
            // The table goes before the menu task, so a running item's task is ended while the
            // task it was linked under still exists.
            call(ctx, func_001022C0, self, items, 0x0013BC60u);
            ItemMenu::items.set(ctx, menu, 0);
        }
        u32 t = ItemMenu::task.get(ctx, menu);
        if (t != 0) {
            call(ctx, func_00139AB0, self, t);
            // Read again in case ending the task has cleared the field; deleting through the
            // earlier value could then reach a task that is gone.
            t = ItemMenu::task.get(ctx, menu);
            if (t != 0) vcall(ctx, t, Task::vtable.offset, Task::slot_delete, self, 1u);
            ItemMenu::task.set(ctx, menu, 0);
            item_menu_sound(ctx, 3, self);
        }
        if (frees(flags)) call(ctx, func_001004B0, self, menu);
    }
    ret(ctx, menu);
}

GUEST_FUNCTION_EU(0x0013BDF0, 0x20, func_0013BDF0) {
    u32 item = arg<0>(ctx);
    MenuItem::used.set(ctx, item, 0);
    MenuItem::running.set(ctx, item, 0);
    MenuItem::task.set(ctx, item, 0);
    MenuItem::label.set(ctx, item, 0);
    ret(ctx, item);
}

GUEST_FUNCTION_EU(0x0013BC60, 0x70, func_0013BC60) {
    u32 item = arg<0>(ctx), flags = arg<1>(ctx);
    if (item != 0) {
        // Only a started item has its task ended here; one that was filled but never started
        // leaves its task as it is.
        if (MenuItem::running.get(ctx, item) != 0) {
            call(ctx, func_00139AB0, self, MenuItem::task.get(ctx, item));
            MenuItem::running.set(ctx, item, 0);
        }
        MenuItem::used.set(ctx, item, 0);
        if (frees(flags)) call(ctx, func_001004B0, self, item);
    }
    ret(ctx, item);
}

GUEST_FUNCTION_EU(0x0013C2A0, 0x80, func_0013C2A0) {
    u32 t = arg<0>(ctx);
    ItemMenuTask::running_time.set(ctx, t, fadd(ItemMenuTask::running_time.get(ctx, t), ld_f(ctx, tree_root_step)));
    switch (Task::step.get(ctx, t)) {
        case 0:
            Task::step.set(ctx, t, 1);
            break;
        case 1:
            call(ctx, func_0013BE40, self, t);
            break;
        case 2:
            call(ctx, func_0013BE40, self, t);
            Task::step.set(ctx, t, 0);
            break;
        default:
            break;
    }
}

// Both regions share the input step and differ only in the start button, cross for EU and circle
// for JP.
GUEST_FUNCTION_EU(0x0013BE40, 0x2D0, func_0013BE40) { item_menu_input(ctx, pad_cross, self); }
GUEST_FUNCTION_JP(0x0013BE40, 0x2D0, func_0013BE40) { item_menu_input(ctx, pad_circle, self); }

GUEST_FUNCTION_EU(0x0013BBE0, 0x80, func_0013BBE0) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        Task::vtable.set(ctx, t, ItemMenuTask::vt_main);
        Task::vt_items.set(ctx, t, ItemMenuTask::vt_items);
        Task::vt_links.set(ctx, t, ItemMenuTask::vt_links);
        call(ctx, func_00139F30, self, t, 0u);
        if (frees(flags)) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

// The tasks of a subtree and of the later siblings, counted from a link part.
GUEST_FUNCTION_EU(0x0013C110, 0x190, func_0013C110) {
    u32 links = arg<0>(ctx);
    u32 n = 1;
    // The links hold task addresses, so links_part is added to reach each link part. A node with
    // one child and one later sibling counts 1 + 1 + 1 = 3.
    u32 next = ld<u32>(ctx, links + 4), child = ld<u32>(ctx, links + 8);
    if (next != 0) n += call(ctx, func_0013C110, self, next + Task::links_part);
    if (child != 0) n += call(ctx, func_0013C110, self, child + Task::links_part);
    ret(ctx, n);
}

GUEST_FUNCTION_EU(0x0013B9C0, 0x30, func_0013B9C0) {
    u32 menu = arg<0>(ctx);
    // Needs a built menu, as neither the task nor the table is tested for 0.
    u32 i = ld<u16>(ctx, ItemMenu::task.get(ctx, menu) + ItemMenuTask::cursor + ListCursor::cursor.offset);
    ret(ctx, MenuItem::running.get(ctx, ItemMenu::items.get(ctx, menu) + MenuItem::size * i));
}

GUEST_FUNCTION_EU(0x0013B9F0, 0x30, func_0013B9F0) {
    u32 menu = arg<0>(ctx);
    call(ctx, func_0013BA20, self, ItemMenu::task.get(ctx, menu) + ItemMenuTask::cursor, (u32)(u16)arg<1>(ctx));
}

// Readiness records: s32 +0 state, u8 +8 flag, s32 +12 frame stamp.
GUEST_FUNCTION_EU(0x0013C430, 0x10, func_0013C430) {
    u32 r = arg<0>(ctx);
    st<u8>(ctx, r + 8, 0);
    st<u32>(ctx, r, 1);
}

GUEST_FUNCTION_EU(0x0013C440, 0x50, func_0013C440) {
    u32 r = arg<0>(ctx);
    // Any answer but 1 leaves both state and stamp alone, so a stamp is written only together with
    // state 2.
    if (call(ctx, func_001419B0, self, r) != 1) return;
    st<u32>(ctx, r, 2);
    st<s32>(ctx, r + 12, SystemObject::frame_counter.get(ctx, system_object(ctx)));
}

GUEST_FUNCTION_EU(0x0013C490, 0x50, func_0013C490) {
    u32 state = call(ctx, func_001419B0, self, arg<0>(ctx));
    // Answers 0 and 3 give 1; the values 1 and 2, which the two functions above store, give 0.
    ret(ctx, state == 3 || state == 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x0013C4E0, 0x10, func_0013C4E0) { st<u8>(ctx, arg<0>(ctx) + 8, (u8)arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0013C4F0, 0x10, func_0013C4F0) { ret(ctx, ld<u8>(ctx, arg<0>(ctx) + 8)); }

GUEST_FUNCTION_EU(0x0013C500, 0x10, func_0013C500) { ret(ctx, item_menu_record_a); }
GUEST_FUNCTION_EU(0x0013C560, 0x10, func_0013C560) { ret(ctx, item_menu_record_b); }
GUEST_FUNCTION_EU(0x0013C510, 0x10, func_0013C510) {}
GUEST_FUNCTION_EU(0x0013C570, 0x10, func_0013C570) {}
// A call through a secondary vtable arrives with a pointer to a part inside the task, so it is
// moved back to the task's start before the full destructor runs. The three below do the same for
// the other part and for the camera.
GUEST_FUNCTION_EU(0x0013C520, 0x10, func_0013C520) { this_adjust(ctx, Task::items_part, func_0013BBE0); }
GUEST_FUNCTION_EU(0x0013C530, 0x10, func_0013C530) { this_adjust(ctx, Task::links_part, func_0013BBE0); }
GUEST_FUNCTION_EU(0x0013C540, 0x10, func_0013C540) { this_adjust(ctx, Task::items_part, func_0013AA90); }
GUEST_FUNCTION_EU(0x0013C550, 0x10, func_0013C550) { this_adjust(ctx, Task::links_part, func_0013AA90); }

}  // namespace guest
