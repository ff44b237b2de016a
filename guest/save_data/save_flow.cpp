// The memory-card task: waits for its package, builds the caption that carries the status line,
// runs one step of the selected card flow a frame, opens the flows' yes/no window and releases
// everything it holds when it ends.
#include "guest/character_select/character_select.h"
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/root_object/clock_tree.h"
#include "guest/save_data/save_data.h"

namespace guest {

namespace {

// The task runs as a small state machine on its step field. Set-up opens the card socket, starts
// the package read and leaves step at 0; the begin step is then repeated until the read is over,
// builds the caption and moves step to 1, after which the run step calls the flow that mode
// selects. Memory comes from two allocators, a plain one and an array one, and the release routine
// hands each block back to the matching free.
constexpr u32 save_flow_caption_position = 0x004B2790, save_flow_caption_extent = 0x004B2770;
constexpr u32 save_flow_caption_size = 976;
constexpr u32 save_flow_caption_vptr = 768;
// The window's class levels, the most derived first, each at +56, +20, +36 and +72.
constexpr u32 save_flow_window_tables[2][4] = {{0x004DC9F0, 0x004DC9F8, 0x004DCA04, 0x004DCA40},
                                               {ModeMenuWidget::vt_own[0].eu, ModeMenuWidget::vt_own[1].eu, ModeMenuWidget::vt_own[2].eu, ModeMenuWidget::vt_own[3].eu}};

// The result needs no test: a failed allocation ends in save_data_out_of_memory, which does not
// return.
u32 save_flow_alloc(GuestContext* ctx, u32 bytes, const char* what, u32 self) {
    u32 p = call(ctx, func_00100670, self, bytes);
    if (p == 0) save_data_out_of_memory(ctx, what, bytes);
    return p;
}

// The scene's draw list, or 0 when there is no scene.
u32 save_flow_draw_owner(GuestContext* ctx, u32 self) {
    // The test keeps a missing scene as 0; adding 672 to a null scene would give an address that
    // looks usable.
    u32 scene = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self));
    return scene != 0 ? scene + 672 : 0;
}

}  // namespace

void save_data_out_of_memory(GuestContext* ctx, const char* what, u32 bytes) {
    fatal(ctx, "%s: the game heap has no block of %u bytes", what, bytes);
}

// One call handles one step, so a step changed by the begin routine takes effect on the next call.
// Values above 2 do nothing.
GUEST_FUNCTION_EU(0x002D9C50, 0x80, func_002D9C50) {
    u32 flow = arg<0>(ctx);
    switch (SaveFlow::step.get(ctx, flow)) {
    case 0: call(ctx, func_002D99B0, self, flow); break;
    case 1: call(ctx, func_002D98E0, self, flow); break;
    case 2:
        vcall(ctx, flow, Task::vtable.offset, 104, self);
        call(ctx, func_00139AB0, self, flow);
        break;
    default: break;
    }
}

// The package has to be opened before its size is asked for, and the buffer has to exist before
// the read starts. The read may still be going on when this returns, which is why the begin step
// asks about it first.
GUEST_FUNCTION_EU(0x002D9D90, 0xA0, func_002D9D90) {
    u32 flow = arg<0>(ctx), package = flow + SaveFlow::package;
    call(ctx, func_002DD160, self, flow + SaveFlow::work);
    u32 vt = ResourcePackage::vtable.offset;
    vcall(ctx, package, vt, ResourcePackage::slot_open, self, SaveFlow::package_file);
    u32 bytes = vcall(ctx, package, vt, ResourcePackage::slot_size, self);
    u32 buffer = call(ctx, func_00100530, self, bytes);
    if (buffer == 0) save_data_out_of_memory(ctx, "memory-card package", bytes);
    SaveFlow::package_buffer.set(ctx, flow, buffer);
    vcall(ctx, package, vt, ResourcePackage::slot_read, self, buffer, 0u, 0u);
    SaveFlow::wait.set(ctx, flow, 0.0f);
    SaveFlow::status.set(ctx, flow, 0xFFFF);
    SaveFlow::operation.set(ctx, flow, 0xFFFF);
    SaveFlow::previous_mode.set(ctx, flow, 0xFFFF);
    // 0xFFFF matches no case in the run step, so no flow runs until a real mode is stored here.
    SaveFlow::mode.set(ctx, flow, 0xFFFF);
    SaveFlow::file_written.set(ctx, flow, 0);
    SaveFlow::message.set(ctx, flow, 0xFFFF);
    SaveFlow::step.set(ctx, flow, 0);
}

GUEST_FUNCTION_EU(0x002D99B0, 0x2A0, func_002D99B0) {
    u32 flow = arg<0>(ctx), package = flow + SaveFlow::package;
    u32 vt = ResourcePackage::vtable.offset;
    // Leaving with step still 0 makes the next call ask again. Nothing has been allocated yet, so
    // the repeated calls leave nothing behind.
    if (vcall(ctx, package, vt, ResourcePackage::slot_reading, self) != 0) return;
    vcall(ctx, package, vt, ResourcePackage::slot_finish, self);
    u32 cell = save_flow_alloc(ctx, 4, "memory-card caption cell", self);
    u32 base = SaveFlow::package_base.get(ctx, flow);
    // The package's offsets are relative to its base, and +4 picks the second word of the table.
    // With an offset of 0x200 there and a base of 0x1000, the cell receives 0x1200.
    st<u32>(ctx, cell, ld<u32>(ctx, SaveFlow::package_offsets.get(ctx, flow) + 4) + base);
    SaveFlow::caption_cell.set(ctx, flow, cell);

    u32 caption = save_flow_alloc(ctx, save_flow_caption_size, "memory-card caption", self);
    call(ctx, func_002BB8B0, self, caption, 1u);
    SaveFlow::caption.set(ctx, flow, caption);
    u32 text_block = SystemObject::text_holder.get(ctx, call(ctx, func_00139590, self));

    // The caption data holds one entry per text variant, seen through a view on the stack.
    Frame f(ctx, 0x70);
    u32 view = f.at(0x10), position = f.at(0x40), extent = f.at(0x50);
    call(ctx, func_00157630, self, view);
    ResourcePackage::vtable.set(ctx, view, ResourcePackage::vt_package);
    ResourcePackage::offsets.set(ctx, view, 0);
    ResourcePackage::base.set(ctx, view, 0);
    ResourcePackage::types.set(ctx, view, 0);
    ResourcePackage::count.set(ctx, view, 0);
    ResourcePackage::flags.set(ctx, view, 0);
    call(ctx, func_001569F0, self, view, ld<u32>(ctx, cell));
    u32 variant = ld<u16>(ctx, variant_index);
    // Variant 2 reads the offset word at +8. The sum is a full guest address, and it has to be
    // taken here, while the view is still attached, because the next two calls take the view down.
    u32 data = ResourcePackage::base.get(ctx, view) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, view) + 4 * variant);
    call(ctx, func_00156AD0, self, view);
    call(ctx, func_001575C0, self, view, 0u);

    for (u32 i = 0; i < 16; i += 4) {
        poll(ctx);
        st<u32>(ctx, position + i, ld<u32>(ctx, save_flow_caption_position + i));
    }
    st<u32>(ctx, extent, ld<u32>(ctx, save_flow_caption_extent));
    st<u32>(ctx, extent + 4, ld<u32>(ctx, save_flow_caption_extent + 4));
    u32 text = call(ctx, func_0022ACB0, self, text_block, 0u);
    call(ctx, func_002BB420, self, caption, position, extent, 1u, text, data, 0u, 0u);
    // The caption is given the address of the message field, not the 0xFFFF it was set to at
    // set-up.
    vcall(ctx, caption, save_flow_caption_vptr, 188, self, flow + SaveFlow::message.offset);
    vcall(ctx, caption, save_flow_caption_vptr, 172, self, save_flow_draw_owner(ctx, self));
    st<u32>(ctx, caption + 776, 78);
    // Step moves on only once the caption is complete, so its allocations are made a single time.
    SaveFlow::step.set(ctx, flow, 1);
}

GUEST_FUNCTION_EU(0x002D98E0, 0xD0, func_002D98E0) {
    u32 flow = arg<0>(ctx);
    f32 wait = SaveFlow::wait.get(ctx, flow);
    if (wait > 0.0f) {
        // The call that uses up the wait still returns without running a flow: with a wait of 1.0
        // and a draw step of 1.0 it stores 0, and the flow runs on the next call. A result below
        // zero also counts as expired.
        SaveFlow::wait.set(ctx, flow, fsub(wait, ld_f(ctx, default_draw_step)));
        return;
    }
    switch (SaveFlow::mode.get(ctx, flow)) {
    case 4: call(ctx, func_002D5F50, self, flow); break;
    case 3: call(ctx, func_002D6FB0, self, flow); break;
    // Modes 2 and 0 share the load flow.
    case 2:
    case 0: call(ctx, func_002D7490, self, flow); break;
    case 1: call(ctx, func_002D8330, self, flow); break;
    default: break;
    }
}

// The message field must hold the question's code before this is called, since the window's text
// items are chosen from it.
GUEST_FUNCTION_EU(0x002D9790, 0x150, func_002D9790) {
    u32 flow = arg<0>(ctx), cursor = arg<1>(ctx);
    u32 w = save_flow_alloc(ctx, SaveMessageWindow::size, "memory-card message window", self);
    call(ctx, func_002265B0, self, w);
    // Both levels write the same four table slots, so the order matters: the base level goes first
    // and the derived level's tables are the ones that stay.
    MenuWidget::set_tables(ctx, w, save_flow_window_tables[1]);
    MenuWidget::set_tables(ctx, w, save_flow_window_tables[0]);
    SaveFlow::window.set(ctx, flow, w);
    call(ctx, func_00223E40, self, w, 2u, (u32)SaveFlow::message.get(ctx, flow));
    call(ctx, func_0013BA20, self, w + SaveMessageWindow::cursor, cursor);
    Frame f(ctx, 0x20);
    u32 place = f.at(0x10);
    const f32 at[4] = {0.0f, 80.0f, 10000.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) st_f(ctx, place + 4 * i, at[i]);  // no poll: four floats
    vcall(ctx, w, 56, 128, self, place);
    u32 part = call(ctx, func_00228570, self, w);
    if (part != 0) call(ctx, func_0022A4B0, self, part);
    call(ctx, func_002284F0, self, w, save_flow_draw_owner(ctx, self));
}

// Each pointer is cleared once its object is released, so a second call skips the window, the
// caption and the child.
GUEST_FUNCTION_EU(0x002D9CD0, 0xC0, func_002D9CD0) {
    u32 flow = arg<0>(ctx);
    call(ctx, func_001004B0, self, SaveFlow::buffer.get(ctx, flow));
    SaveFlow::buffer.set(ctx, flow, 0);
    if (u32 w = SaveFlow::window.get(ctx, flow)) vcall(ctx, w, 56, Task::slot_delete, self, 1u);
    SaveFlow::window.set(ctx, flow, 0);
    call(ctx, func_001004B0, self, SaveFlow::caption_cell.get(ctx, flow));
    SaveFlow::caption_cell.set(ctx, flow, 0);
    if (u32 caption = SaveFlow::caption.get(ctx, flow)) {
        vcall(ctx, caption, save_flow_caption_vptr, 156, self, 1u);
        SaveFlow::caption_kept.set(ctx, flow, 0);
        SaveFlow::caption.set(ctx, flow, 0);
    }
    // This buffer came from the array allocator and so goes to the array free. It is released
    // after the caption, whose data was located through the package.
    call(ctx, func_00100430, self, SaveFlow::package_buffer.get(ctx, flow));
    SaveFlow::package_buffer.set(ctx, flow, 0);
    if (u32 child = SaveFlow::child.get(ctx, flow)) vcall(ctx, child, Task::vtable.offset, Task::slot_delete, self, 1u);
    SaveFlow::child.set(ctx, flow, 0);
}

// The tables are put back in the reverse of the construction order, so the shared lower levels are
// destroyed with the base tables in place. The block is freed only when the flags ask for it, and
// the address returned afterwards is then just a value, not a live window.
GUEST_FUNCTION_EU(0x002D6E30, 0x180, func_002D6E30) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w == 0) {
        ret(ctx, 0);
        return;
    }
    MenuWidget::set_tables(ctx, w, save_flow_window_tables[0]);
    MenuWidget::set_tables(ctx, w, save_flow_window_tables[1]);
    item_list_widget_levels_destroy(ctx, w, self);
    if (frees(flags)) call(ctx, func_001004B0, self, w);
    ret(ctx, w);
}

// These three entries shift the object address by 4, 24 or 60 bytes before the destructor runs; it
// needs the start of the window, because it writes tables at fixed offsets and may free that
// address.
GUEST_FUNCTION_EU(0x002DABF0, 0x10, func_002DABF0) { this_adjust(ctx, 4, func_002D6E30); }
GUEST_FUNCTION_EU(0x002DAC00, 0x10, func_002DAC00) { this_adjust(ctx, 24, func_002D6E30); }
GUEST_FUNCTION_EU(0x002DAC10, 0x10, func_002DAC10) { this_adjust(ctx, 60, func_002D6E30); }
// The same three adjustments, leading to func_0013CE60 instead.
GUEST_FUNCTION_EU(0x002DAC20, 0x10, func_002DAC20) { this_adjust(ctx, 4, func_0013CE60); }
GUEST_FUNCTION_EU(0x002DAC30, 0x10, func_002DAC30) { this_adjust(ctx, 24, func_0013CE60); }
GUEST_FUNCTION_EU(0x002DAC40, 0x10, func_002DAC40) { this_adjust(ctx, 60, func_0013CE60); }

}  // namespace guest
