// Subsystem creation: the SystemObject's long-lived objects (sound bank, stream manager, service
// tasks, archive reader, system layout view and root node, text-data holder) in their fixed
// order, and the destructors of the objects that exist only for the SystemObject.
#include "guest/frame_core/frame_core.h"

namespace guest {

namespace {
// Builds the objects that live as long as the SystemObject and supplies destructors for several of
// them. Most are built the same way: allocate, construct in place, store the address in the owner,
// initialise, and for a task start it on the scheduler. The scheduler and its node pool must
// therefore exist first, and the SystemObject must be allocated. The destructors also share a
// shape: accept a null address, put back the class's own tables where it has them, tear down the
// parts, free the block only if the flags ask for it, and return the address they were given.
constexpr u32 creation_first_banner = 0x004188B0;
constexpr u32 creation_second_banner = 0x004188D0;
constexpr u32 creation_vt_sound_layer_main = 0x004CD870, creation_vt_sound_layer_items = 0x004CD878,
              creation_vt_sound_layer_links = 0x004CD884;
constexpr u32 creation_vt_view_176 = 0x004C9DD0, creation_vt_view_196 = 0x004C9DE0;

// Every allocation of the creation is used whatever it returned: without it the game cannot run.
u32 creation_alloc(GuestContext* ctx, u32 bytes, const char* what, u32 self) {
    // A zero result is reported with the object's name and its byte count, so the callers below
    // make no null test of their own.
    u32 block = call(ctx, func_00100670, self, bytes);
    if (block == 0) frame_core_out_of_memory(ctx, what, bytes);
    return block;
}

// The inner call fetches the current scheduler. Starting only links the task and marks it started;
// a scheduler run then activates it after its stepping pass, so its first step comes one run
// later.
void creation_start(GuestContext* ctx, u32 task, u32 self) {
    call(ctx, func_0013A4F0, self, call(ctx, func_0013AA20, self), task);
}

// Deletes the previous text-data holder and loads a new one.
void creation_text_holder(GuestContext* ctx, u32 o, u32 self) {
    // Receives whatever the slot holds. The old holder goes before the new block is requested, so
    // the two never exist side by side.
    call(ctx, func_0022ADD0, self, SystemObject::text_holder.get(ctx, o), 1u);
    // Cleared at once, so that nothing called during the allocation and construction below can
    // reach the deleted holder through the SystemObject.
    SystemObject::text_holder.set(ctx, o, 0);
    u32 h = creation_alloc(ctx, 52, "subsystem creation: the text-data holder", self);
    call(ctx, func_0022AE60, self, h);
    SystemObject::text_holder.set(ctx, o, h);
    // Runs after the store, so code that looks the holder up through the SystemObject already
    // finds the new one.
    call(ctx, func_0022ACF0, self, h);
}
}  // namespace

// Creates everything in dependency order. Each task is stored in its owner before it is started,
// and the layout view exists before the root node is added to its array.
GUEST_FUNCTION_EU(0x001391A0, 0x320, func_001391A0) {
    u32 o = arg<0>(ctx);
    call(ctx, printf, self, creation_first_banner);
    st<u32>(ctx, system_flag_bits, 0);
    call(ctx, func_0013C340, self, 0u);

    u32 bank = creation_alloc(ctx, 76, "subsystem creation: the SoundBank", self);
    call(ctx, func_001B6630, self, bank);
    SystemObject::sound_bank.set(ctx, o, bank);
    // The bank keeps its table pointer at +72; the method called is the one at +12 of that table,
    // with 4 as argument.
    vcall(ctx, bank, 72, 12, self, 4u);

    u32 streams = creation_alloc(ctx, 32, "subsystem creation: the StreamManager", self);
    call(ctx, func_001B7D80, self, streams);
    SystemObject::stream_manager.set(ctx, o, streams);
    call(ctx, func_001B7C80, self, streams);

    u32 layer = creation_alloc(ctx, 80, "subsystem creation: the SoundLayerTask", self);
    // The base constructor writes the base class's three tables, so the stores below must follow
    // it. Without them the scheduler would call the base slots instead of this task's own.
    call(ctx, func_0013A040, self, layer, 1536u);
    Task::vtable.set(ctx, layer, creation_vt_sound_layer_main);
    Task::vt_items.set(ctx, layer, creation_vt_sound_layer_items);
    Task::vt_links.set(ctx, layer, creation_vt_sound_layer_links);
    call(ctx, func_001B6E30, self, layer);
    SystemObject::sound_layer_task.set(ctx, o, layer);
    call(ctx, func_001B6E30, self, layer);
    creation_start(ctx, layer, self);

    call(ctx, func_001002C0, self, 0u);

    u32 table = creation_alloc(ctx, SystemTaskTable::size, "subsystem creation: the SystemTaskTable", self);
    // The fields are cleared before the table is published in the SystemObject: readers then see
    // either 0 or a constructed task, and the table's destructor skips a zero entry.
    SystemTaskTable::vtable.set(ctx, table, SystemTaskTable::vt_table);
    SystemTaskTable::pad_task.set(ctx, table, 0);
    SystemTaskTable::flow_task.set(ctx, table, 0);
    SystemTaskTable::archive_reader.set(ctx, table, 0);
    SystemObject::task_table.set(ctx, o, table);

    u32 pad = creation_alloc(ctx, PadTask::size, "subsystem creation: the PadTask", self);
    call(ctx, func_0013E1E0, self, pad);
    SystemTaskTable::pad_task.set(ctx, table, pad);
    call(ctx, func_0013E190, self, pad);
    creation_start(ctx, pad, self);

    u32 flow = creation_alloc(ctx, FlowTask::size, "subsystem creation: the FlowTask", self);
    call(ctx, func_0013DA70, self, flow);
    SystemTaskTable::flow_task.set(ctx, table, flow);
    call(ctx, func_0013DA50, self, flow);
    creation_start(ctx, flow, self);

    u32 reader = creation_alloc(ctx, 80, "subsystem creation: the ArchiveReader", self);
    call(ctx, func_00156FB0, self, reader);
    SystemTaskTable::archive_reader.set(ctx, table, reader);
    call(ctx, func_00156E60, self, reader);
    creation_start(ctx, reader, self);

    // The frame step subtracts this value from the counter. Seeding it with the current count
    // makes the first frame measure from here: created at 500 and first stepped at 502, it sees 2
    // blanks, not 502.
    SystemObject::vblank_last.set(ctx, o, ld<u32>(ctx, vblank_counter));
    // Zero means that the frame step does not wait for the next vertical blank at its end.
    SystemObject::request_30fps.set(ctx, o, 0);
    SystemObject::frame_counter.set(ctx, o, 0);
    call(ctx, func_00194960, self, 1u);
    call(ctx, func_00157040, self);

    call(ctx, func_002BF970, self);
    // The float result must be read before the next call, which returns its own value the same
    // way. Height is fetched first but stored last: results of 640.0 for width and 448.0 for
    // height give the words 0, 0, 640, 448.
    s32 height = cvt_w_s(ret_f_of(ctx));
    call(ctx, func_002BF9A0, self);
    s32 width = cvt_w_s(ret_f_of(ctx));
    Frame f(ctx, 0x20);
    u32 rect = f.at(0);
    st<s32>(ctx, rect + 0, 0);
    st<s32>(ctx, rect + 4, 0);
    st<s32>(ctx, rect + 8, width);
    st<s32>(ctx, rect + 12, height);

    u32 view = creation_alloc(ctx, 928, "subsystem creation: the LayoutView", self);
    // The constructor is handed the engine object, so engine_object_ptr must be set before this
    // creation runs.
    call(ctx, func_001626E0, self, view, ld<u32>(ctx, engine_object_ptr), 6144u);
    SystemObject::layout_view.set(ctx, o, view);
    call(ctx, func_00162290, self, view, rect);

    u32 node = creation_alloc(ctx, SystemRootNode::size, "subsystem creation: the SystemRootNode", self);
    system_root_node_build(ctx, node, 100u, 100u, 100u, self);
    SystemObject::root_node.set(ctx, o, node);

    // The node goes in with the array's present count as its position: with 3 entries the argument
    // is 3, the place after the last one.
    u32 items = ld<u32>(ctx, view + 560);
    call(ctx, func_002AB090, self, items, node, (u32)PointerArray::count.get(ctx, items));

    creation_text_holder(ctx, o, self);
    call(ctx, printf, self, creation_second_banner);
}

// Replaces the text-data holder alone and leaves the other subsystems as they are.
GUEST_FUNCTION_EU(0x00139140, 0x60, func_00139140) { creation_text_holder(ctx, arg<0>(ctx), self); }

// Destroys the task table and the tasks it owns. The loop covers the words at +0, +4 and +8, which
// lie before the table pointer at +12.
GUEST_FUNCTION_EU(0x00138DF0, 0x100, func_00138DF0) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        SystemTaskTable::vtable.set(ctx, t, SystemTaskTable::vt_table);
        for (u32 off = 0; off < 12; off += 4) {  // no poll: three tasks
            u32 task = ld<u32>(ctx, t + off);
            if (task == 0) continue;
            // Ends the task and its children while its own class's tables are still in place, so
            // its own end slots run. The base destructor alone would reach only the base versions.
            call(ctx, func_00139AB0, self, task);
            // Read again because the end slots run arbitrary task code, which may have cleared or
            // replaced the entry.
            task = ld<u32>(ctx, t + off);
            if (task != 0) vcall(ctx, task, Task::vtable.offset, Task::slot_delete, self, 1u);
            st<u32>(ctx, t + off, 0);
        }
        if (frees(flags)) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

// Tears down the two embedded parts before the base node. The base destructor gets flags 0, which
// leaves the freeing of the whole block to this method.
GUEST_FUNCTION_EU(0x00139790, 0x90, func_00139790) {
    u32 n = arg<0>(ctx), flags = arg<1>(ctx);
    if (n != 0) {
        Node::vtable.set(ctx, n, SystemRootNode::vt_root_node);
        call(ctx, func_002A5950, self, n + SystemRootNode::member, -1);
        call(ctx, func_002AB240, self, n + SystemRootNode::array, 0u);
        call(ctx, func_002A3600, self, n, 0u);
        if (frees(flags)) call(ctx, func_001004B0, self, n);
    }
    ret(ctx, n);
}

// Destroys the same two kinds of part as the root node's destructor, the one at +32 before the one
// at +4, but has no table to restore and no base to call.
GUEST_FUNCTION_EU(0x001394C0, 0x70, func_001394C0) {
    u32 core = arg<0>(ctx), flags = arg<1>(ctx);
    if (core != 0) {
        call(ctx, func_002A5950, self, core + 32, -1);
        call(ctx, func_002AB240, self, core + 4, 0u);
        if (frees(flags)) call(ctx, func_001004B0, self, core);
    }
    ret(ctx, core);
}

// Unlike its neighbours, this one leaves even the part at +4 alone when the flags are 0.
GUEST_FUNCTION_EU(0x00139530, 0x60, func_00139530) {
    u32 core = arg<0>(ctx), flags = arg<1>(ctx);
    if (core != 0) {
        if (flags != 0) call(ctx, func_002AB240, self, core + 4, 0u);
        if (frees(flags)) call(ctx, func_001004B0, self, core);
    }
    ret(ctx, core);
}

// Restores both tables first, so calls made during the teardown resolve to this class. The part at
// +784 goes before the one at +672, and the base comes last with flags 0.
GUEST_FUNCTION_EU(0x001390A0, 0xA0, func_001390A0) {
    u32 v = arg<0>(ctx), flags = arg<1>(ctx);
    if (v != 0) {
        st<u32>(ctx, v + 176, creation_vt_view_176);
        st<u32>(ctx, v + 196, creation_vt_view_196);
        call(ctx, func_001623C0, self, v);
        call(ctx, func_0015CDD0, self, v + 784, -1);
        call(ctx, func_0014AEC0, self, v + 672, -1);
        call(ctx, func_002A1130, self, v, 0u);
        if (frees(flags)) call(ctx, func_001004B0, self, v);
    }
    ret(ctx, v);
}

GUEST_FUNCTION_EU(0x00138F70, 0xA0, func_00138F70) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        Task::vtable.set(ctx, t, PadTask::vt_main);
        Task::vt_items.set(ctx, t, PadTask::vt_items);
        Task::vt_links.set(ctx, t, PadTask::vt_links);
        // Destroys the two port records through the record destructor, passed by its guest address
        // 0x00139010. This must precede the base destructor, since the records belong to the
        // derived part.
        call(ctx, func_00102360, self, t + PadTask::records, 0x00139010u, PadPortRecord::size, 2u);
        call(ctx, func_00139F30, self, t, 0u);
        if (frees(flags)) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

// Destroys one port record. The actuator is a separate object and is deleted through its own
// table; the ring is embedded and is only torn down in place.
GUEST_FUNCTION_EU(0x00139010, 0x90, func_00139010) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r != 0) {
        PadPortRecord::vtable.set(ctx, r, PadPortRecord::vt_record);
        u32 a = PadPortRecord::actuator.get(ctx, r);
        if (a != 0) {
            vcall(ctx, a, 0, 8, self, 1u);
            // Cleared so that the deleted actuator cannot be reached or deleted again through the
            // record.
            PadPortRecord::actuator.set(ctx, r, 0);
        }
        call(ctx, func_0013E3F0, self, r + PadPortRecord::ring);
        if (frees(flags)) call(ctx, func_001004B0, self, r);
    }
    ret(ctx, r);
}

}  // namespace guest
