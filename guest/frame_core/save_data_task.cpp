// The save-data screen task of the top-level flow: construction, start and destruction of its
// class and base class (its behaviour belongs to the save-data area, reached through the second
// base at +60), the AxisLimitRecord filler, the bit-0 setter the training mode hooks, and the
// unit's class functions and this-adjusting entries.
#include "guest/frame_core/frame_core.h"
#include "guest/text_archive/resource_package.h"
#include "port/hooks.h"

namespace guest {

namespace {
// Builds, starts and tears down the save-data task, an object with several table pointers: three
// for the Task and one for the second base. Construction leaves the base class's tables in place,
// and both task destructors end in save_data_destroy_base, which swaps tables as it goes so that
// each virtual call reaches the level being destroyed. The destructors accept a null pointer and
// free the storage only when the flags ask for it. The AxisLimitRecord filler and the bit-0
// functions work on separate data.
constexpr u32 save_data_start_value = 0x004FF79C;  // u16
constexpr u32 save_data_record_a = 0x00418998, save_data_record_b = 0x00418A10;

// Leaves freeing the storage to the caller, because the package at +1208 of a task lies inside the
// task's own block.
void save_data_package_down(GuestContext* ctx, u32 package, u32 self) {
    st<u32>(ctx, package + 16, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, package);
    call(ctx, func_001575C0, self, package, 0u);
}

// Steps 1 to 5 of the base destructor, once the class's own tables are stored.
void save_data_destroy_base(GuestContext* ctx, u32 t, u32 flags, u32 self) {
    // The base tables must be in place before the virtual call below, or it would dispatch through
    // the derived class's table.
    Task::vtable.set(ctx, t, SaveFlow::vt_base_main);
    Task::vt_items.set(ctx, t, SaveFlow::vt_base_items);
    Task::vt_links.set(ctx, t, SaveFlow::vt_base_links);
    SaveFlow::vt_part.set(ctx, t, SaveFlow::vt_part_base);
    vcall(ctx, t, Task::vtable.offset, 104, self);
    save_data_package_down(ctx, t + SaveFlow::package, self);
    SaveFlow::vt_part.set(ctx, t, SaveFlow::vt_part_own);
    // The call gets the second base's own pointer, so the table offset is counted from there: 1204
    // - 60 = 1144.
    vcall(ctx, t + SaveFlow::work, SaveFlow::vt_part.offset - SaveFlow::work, 16, self);
    call(ctx, func_00139F30, self, t, 0u);
    // Comes last because the steps above still use the task's memory.
    if (frees(flags)) call(ctx, func_001004B0, self, t);
}

// The value split of an AxisLimitRecord: the first word holds it when it is 0 or more, the second
// its absolute value when it is negative.
void save_data_split(GuestContext* ctx, u32 at, f32 v) {
    // Writes just one word of the pair, so the caller must have zeroed both. For -2.5 the second
    // word becomes 2.5 and the first stays 0; a v of 0 goes to the first word.
    if (0.0f > v) {
        st_f(ctx, at + 4, fneg(v));
    } else {
        st_f(ctx, at, v);
    }
}
}  // namespace

// The caller supplies the storage, which must not be null: unlike the destructors, this does not
// test it.
GUEST_FUNCTION_EU(0x0013CF80, 0xE0, func_0013CF80) {
    u32 t = arg<0>(ctx);
    save_flow_build(ctx, t, self);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x0013CF50, 0x30, func_0013CF50) {
    u32 t = arg<0>(ctx);
    // Selects operation 0, load; the flow state, retry count and file-written word are cleared
    // below.
    st<u16>(ctx, t + 1276, 0);
    // The old mode must be saved before the start value replaces it.
    SaveFlow::previous_mode.set(ctx, t, SaveFlow::mode.get(ctx, t));
    SaveFlow::mode.set(ctx, t, ld<u16>(ctx, save_data_start_value));
    st<u16>(ctx, t + 1278, 0);
    st<u16>(ctx, t + 1280, 0);
    st<u16>(ctx, t + 1286, 0);
}

GUEST_FUNCTION_EU(0x0013CE60, 0xF0, func_0013CE60) {
    u32 t = arg<0>(ctx);
    if (t != 0) save_data_destroy_base(ctx, t, arg<1>(ctx), self);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x0013DAD0, 0x120, func_0013DAD0) {
    u32 t = arg<0>(ctx);
    if (t != 0) {
        // The derived tables go in first, then the shared base steps replace them before making a
        // virtual call.
        Task::vtable.set(ctx, t, SaveFlow::vt_main);
        Task::vt_items.set(ctx, t, SaveFlow::vt_items);
        Task::vt_links.set(ctx, t, SaveFlow::vt_links);
        SaveFlow::vt_part.set(ctx, t, SaveFlow::vt_part_derived);
        save_data_destroy_base(ctx, t, arg<1>(ctx), self);
    }
    ret(ctx, t);
}

// Takes a pointer to the second base, not to the task, so a free here releases the block starting
// at that part.
GUEST_FUNCTION_EU(0x0013D0D0, 0x70, func_0013D0D0) {
    u32 part = arg<0>(ctx), flags = arg<1>(ctx);
    if (part != 0) {
        u32 vt_offset = SaveFlow::vt_part.offset - SaveFlow::work;
        st<u32>(ctx, part + vt_offset, SaveFlow::vt_part_own);
        vcall(ctx, part, vt_offset, 16, self, flags);
        if (frees(flags)) call(ctx, func_001004B0, self, part);
    }
    ret(ctx, part);
}

GUEST_FUNCTION_EU(0x0013D060, 0x70, func_0013D060) {
    u32 package = arg<0>(ctx), flags = arg<1>(ctx);
    if (package != 0) {
        save_data_package_down(ctx, package, self);
        if (frees(flags)) call(ctx, func_001004B0, self, package);
    }
    ret(ctx, package);
}

GUEST_FUNCTION_EU(0x0013C6B0, 0xD0, func_0013C6B0) {
    u32 r = arg<0>(ctx);
    // The integer arguments are cut to their low 16 bits and fill +0 to +14 in order.
    st<u16>(ctx, r + 0, (u16)arg<1>(ctx));
    st<u16>(ctx, r + 2, (u16)arg<2>(ctx));
    st<u16>(ctx, r + 4, (u16)arg<3>(ctx));
    st<u16>(ctx, r + 6, (u16)arg<4>(ctx));
    st<u16>(ctx, r + 8, (u16)arg<5>(ctx));
    st<u16>(ctx, r + 10, (u16)arg<6>(ctx));
    st<u16>(ctx, r + 12, (u16)arg<7>(ctx));
    st<u16>(ctx, r + 14, (u16)ld<u32>(ctx, reg(ctx, SP)));  // the ninth argument, on the stack
    // Must run before the float stores, since each split below leaves one word of its pair
    // untouched. The word at +16 stays 0.
    for (u32 off = 16; off <= 44; off += 4) st<u32>(ctx, r + off, 0);  // no poll: eight words
    st_f(ctx, r + 20, arg_f<0>(ctx));
    save_data_split(ctx, r + 24, arg_f<1>(ctx));
    save_data_split(ctx, r + 32, arg_f<2>(ctx));
    save_data_split(ctx, r + 40, arg_f<3>(ctx));
    call(ctx, func_00351040, self, r + 48);
    ret(ctx, r);
}

GUEST_FUNCTION2(0x0013DC10, 0x10, 0x0013DDF0, 0x10, func_0013DC10) {
    training_mode_chosen(ctx);
    u32 w = arg<0>(ctx);
    st<u32>(ctx, w, ld<u32>(ctx, w) | 1);
}

// Undoes func_0013DC10 on the same kind of word and keeps the other bits: 7 becomes 6.
GUEST_FUNCTION_EU(0x0013DC20, 0x20, func_0013DC20) {
    u32 w = arg<0>(ctx);
    st<u32>(ctx, w, ld<u32>(ctx, w) & ~1u);
}

GUEST_FUNCTION_EU(0x0013DBF0, 0x10, func_0013DBF0) { ret(ctx, save_data_record_a); }
GUEST_FUNCTION_EU(0x0013DCB0, 0x10, func_0013DCB0) { ret(ctx, save_data_record_b); }
GUEST_FUNCTION_EU(0x0013DC00, 0x10, func_0013DC00) {}
GUEST_FUNCTION_EU(0x0013DCC0, 0x10, func_0013DCC0) {}
// This entry and the next two lead to one destructor, so destroying the object through an inner
// part still tears down the whole task; the pointer must be adjusted because func_0013DAD0 uses
// offsets from the task's start.
GUEST_FUNCTION_EU(0x0013DC40, 0x10, func_0013DC40) { this_adjust(ctx, Task::items_part, func_0013DAD0); }
GUEST_FUNCTION_EU(0x0013DC50, 0x10, func_0013DC50) { this_adjust(ctx, Task::links_part, func_0013DAD0); }
GUEST_FUNCTION_EU(0x0013DC80, 0x10, func_0013DC80) { this_adjust(ctx, SaveFlow::work, func_0013DAD0); }
GUEST_FUNCTION_EU(0x0013DC60, 0x10, func_0013DC60) { this_adjust(ctx, SaveFlow::work, func_002D9CD0); }
GUEST_FUNCTION_EU(0x0013DC70, 0x10, func_0013DC70) { this_adjust(ctx, SaveFlow::work, func_002D9D90); }
GUEST_FUNCTION_EU(0x0013DC90, 0x10, func_0013DC90) { this_adjust(ctx, Task::items_part, func_00138EF0); }
GUEST_FUNCTION_EU(0x0013DCA0, 0x10, func_0013DCA0) { this_adjust(ctx, Task::links_part, func_00138EF0); }

}  // namespace guest
