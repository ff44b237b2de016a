// The text list window: a task that reads a text file of the archive, turns the text block of the
// current variant into rows of two texts and a separator, shows them in a menu widget and ends
// itself once the list is closed.
#include "guest/character_select/character_select.h"
#include "guest/factory_methods_a/stepped_task.h"
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/menu_objects/menu_objects.h"

namespace guest {

namespace {

// Loads a file and builds a list from it, then waits for the list to close. While step is not 1,
// func_002DF390 passes updates to func_002DEF40: its state 0 starts the read, its state 1 polls
// the loader and calls tlw_build. At step 1 a nonzero answer from the widget leads to tlw_release
// and the task's end. func_002DF480 must follow the constructor, since it supplies the file entry
// and the record. Owned pointers are 0 while nothing is held, so the destructor can run
// tlw_release again after a normal end.
constexpr u32 tlw_vt_own[3] = {0x004DCCC0, 0x004DCCC8, 0x004DCCD4};
constexpr u32 tlw_files = 0x004B2AB0, tlw_depth = 0x004B72B0, tlw_record = 0x004B2F90;
constexpr u32 tlw_loader_vptr = 16, tlw_slot_delete = 8, tlw_slot_open = 12, tlw_slot_read = 20, tlw_slot_poll = 24,
              tlw_slot_size = 32;


void tlw_release(GuestContext* ctx, u32 w, u32 self) {
    u32 record = TextListWindow::lent_record.get(ctx, w);
    // A lent record stays the caller's, so only one that is not lent is deleted here; the field is
    // cleared in both cases.
    if (record != 0 && TextListWindow::lent.get(ctx, w) == 0) vcall(ctx, record, 28, 8, self, 1u);
    TextListWindow::lent_record.set(ctx, w, 0);
    if (u32 loader = TextListWindow::loader.get(ctx, w)) vcall(ctx, loader, tlw_loader_vptr, tlw_slot_delete, self, 1u);
    TextListWindow::loader.set(ctx, w, 0);
    call(ctx, func_00100430, self, TextListWindow::buffer.get(ctx, w));
    TextListWindow::buffer.set(ctx, w, 0);
    call(ctx, func_001004B0, self, TextListWindow::holder.get(ctx, w));
    TextListWindow::holder.set(ctx, w, 0);
    if (u32 widget = TextListWindow::widget.get(ctx, w)) vcall(ctx, widget, 56, 44, self, 1u);
    TextListWindow::widget.set(ctx, w, 0);
}

// Runs on each update in state 1 and does nothing until the loader's poll answers 0, as the file
// is not complete in the buffer before that.
void tlw_build(GuestContext* ctx, u32 w, u32 self) {
    u32 loader = TextListWindow::loader.get(ctx, w);
    if ((u8)vcall(ctx, loader, tlw_loader_vptr, tlw_slot_poll, self) != 0) return;
    // The holder is a single word with the buffer's address. The text lookups below take it
    // instead of the buffer, and both stay allocated until tlw_release.
    u32 holder = menu_objects_alloc(ctx, func_00100670, 4, "text list holder", self);
    st<u32>(ctx, holder, TextListWindow::buffer.get(ctx, w));
    TextListWindow::holder.set(ctx, w, holder);
    u32 variant = ld<u16>(ctx, variant_index);

    Frame f(ctx, 0x60);
    u32 view = f.at(0x10), bound = f.at(0x40), place = f.at(0x50);
    u32 block = menu_objects_package_entry(ctx, view, TextListWindow::buffer.get(ctx, w), variant, self);

    s32 n = ld<u16>(ctx, block);
    // n counts the block's texts and text 0 is the separator, so the rest form (n - 1) / 2 rows of
    // three items. For n = 8 that is 3 rows and k = 9: texts 1, 2, 0, then 3, 4, 0, then 5, 6, 0;
    // text 7 has no partner and is dropped.
    u16 k = (u16)(3 * div32(n - 1, 2));
    // One word more than k keeps room for the end marker when k is 0.
    u32 items = menu_objects_alloc(ctx, func_00100530, (k + 1u) * 4, "text list items", self);
    for (u16 i = 0; i < k; ++i) {
        poll(ctx);
        u32 r = i % 3, d = i / 3;
        u32 j = r == 0 ? 2 * d + 1 : r == 1 ? 2 * d + 2 : 0;
        u32 texts = call(ctx, func_002C6480, self, holder, variant);
        call(ctx, func_002C6470, self, bound, texts);
        st<u32>(ctx, items + 4 * i, call(ctx, func_002C6450, self, bound, j));
    }
    // The last separator becomes the end marker; with no complete row the list is empty rather
    // than a marker written before the array.
    st<u32>(ctx, items + 4 * (k > 0 ? k - 1u : 0u), 0);

    u32 widget = menu_objects_alloc(ctx, func_00100670, 196, "text list widget", self);
    call(ctx, func_002265B0, self, widget);
    MenuWidget::set_tables(ctx, widget, ModeMenuWidget::vt_own);
    TextListWindow::widget.set(ctx, w, widget);
    call(ctx, func_00227240, self, widget, 10u, 0u, 0u);
    // The s32 cast extends builder_arg's sign: a stored -1 is passed as 0xFFFFFFFF.
    call(ctx, func_00224180, self, widget, items, 2u, (u32)(s32)TextListWindow::builder_arg.get(ctx, w), 0u, 8u,
         TextListWindow::lent_record.get(ctx, w));
    st_f(ctx, place, 0.0f);
    st_f(ctx, place + 4, 0.0f);
    st_f(ctx, place + 8, fadd(10.0f, ld_f(ctx, tlw_depth)));
    st_f(ctx, place + 12, 1.0f);
    vcall(ctx, widget, 56, 128, self, place);
    if (u32 part = call(ctx, func_00228570, self, widget)) call(ctx, func_0022A4B0, self, part);
    if (u32 part = call(ctx, func_00228570, self, widget)) call(ctx, func_0022A3F0, self, part);
    call(ctx, func_0013BA20, self, widget + 168, 0u);
    st<u16>(ctx, widget + 178, 3);
    call(ctx, func_002284F0, self, widget, menu_objects_scene_list(ctx, self));
    call(ctx, func_00100430, self, items);
    // Comes last, because step 1 makes func_002DF390 poll the widget, which must be stored and
    // filled by then.
    vcall(ctx, w, 56, 80, self, 1u);
}

}  // namespace

GUEST_FUNCTION_EU(0x002DF4B0, 0x90, func_002DF4B0) {
    u32 w = arg<0>(ctx);
    call(ctx, func_0013A040, self, w, 1536u);
    stepped_task_tables(ctx, w);
    TextListWindow::state.set(ctx, w, 0);
    task_level_tables(ctx, w, tlw_vt_own);
    TextListWindow::lent_record.set(ctx, w, 0);
    TextListWindow::loader.set(ctx, w, 0);
    TextListWindow::buffer.set(ctx, w, 0);
    TextListWindow::holder.set(ctx, w, 0);
    TextListWindow::widget.set(ctx, w, 0);
    ret(ctx, w);
}

// A record of 0 leaves lent_record as it was and marks it as not lent, so tlw_release would delete
// whatever the field then holds.
GUEST_FUNCTION_EU(0x002DF480, 0x30, func_002DF480) {
    u32 w = arg<0>(ctx), record = arg<3>(ctx);
    TextListWindow::file_entry.set(ctx, w, (u16)arg<1>(ctx));
    TextListWindow::builder_arg.set(ctx, w, (s16)arg<2>(ctx));
    if (record != 0) TextListWindow::lent_record.set(ctx, w, record);
    TextListWindow::lent.set(ctx, w, record != 0 ? 1 : 0);
    TextListWindow::step.set(ctx, w, 0);
}

GUEST_FUNCTION_EU(0x002DF390, 0xF0, func_002DF390) {
    u32 w = arg<0>(ctx);
    if (TextListWindow::step.get(ctx, w) != 1) {
        call(ctx, func_002DEF40, self, w);
        return;
    }
    if (vcall(ctx, TextListWindow::widget.get(ctx, w), 56, 120, self) == 0) return;
    tlw_release(ctx, w, self);
    call(ctx, func_00139AB0, self, w);
}

GUEST_FUNCTION_EU(0x002DEF40, 0x450, func_002DEF40) {
    u32 w = arg<0>(ctx);
    u16 state = TextListWindow::state.get(ctx, w);
    if (state == 0) {
        u32 loader = menu_objects_alloc(ctx, func_00100670, 20, "text list file", self);
        call(ctx, func_00157630, self, loader);
        TextListWindow::loader.set(ctx, w, loader);
        u32 file = ld<u32>(ctx, tlw_files + 4 * TextListWindow::file_entry.get(ctx, w));
        vcall(ctx, loader, tlw_loader_vptr, tlw_slot_open, self, file);
        u32 bytes = vcall(ctx, loader, tlw_loader_vptr, tlw_slot_size, self);
        u32 buffer = menu_objects_alloc(ctx, func_00100530, bytes, "text list file buffer", self);
        TextListWindow::buffer.set(ctx, w, buffer);
        // The read may still be running on return; state 1 polls for its end, and the buffer must
        // stay in place until then.
        vcall(ctx, loader, tlw_loader_vptr, tlw_slot_read, self, buffer, 0u, 0u);
        vcall(ctx, w, 56, 84, self, (u32)state + 1);
    } else if (state == 1) {
        tlw_build(ctx, w, self);
    }
}

GUEST_FUNCTION_EU(0x002DEE00, 0x140, func_002DEE00) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w == 0) {
        ret(ctx, 0);
        return;
    }
    task_level_tables(ctx, w, tlw_vt_own);
    tlw_release(ctx, w, self);
    stepped_task_tables(ctx, w);
    call(ctx, func_00139F30, self, w, 0u);
    // The flags count as a signed halfword: 1 frees the memory too, while 0 or 0xFFFF (-1) only
    // tears the object down.
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, w);
    ret(ctx, w);
}

// Entry for a pointer 4 bytes into the task: A0 is moved back to the start, and the flags argument
// passes through untouched.
GUEST_FUNCTION_EU(0x002DF540, 0x10, func_002DF540) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002DEE00);
}
GUEST_FUNCTION_EU(0x002DF550, 0x10, func_002DF550) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_002DEE00);
}
GUEST_FUNCTION_EU(0x002DF560, 0x10, func_002DF560) { ret(ctx, tlw_record); }
GUEST_FUNCTION_EU(0x002DF570, 0x10, func_002DF570) {}

}  // namespace guest
