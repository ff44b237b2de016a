// Deleting destructors of the smaller classes the select scene owns (the resource holder, the
// slot data loader and its records, the companion task), a copy of the base object's destructor,
// and the float accessors of the select's 2D classes.
#include "guest/character_select/character_select.h"
#include "guest/base_objects/base_object.h"

namespace guest {

GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE_EU(func_003102C0);  // loader record release
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE_EU(func_00178250);


// The base object's levels: each stores its table and calls its own slot +12.
static void member_base_object_destroy(GuestContext* ctx, u32 o, u32 self) {
    base_object_levels_destroy(ctx, o, self);
}

// The base class's own deleting destructor, so no derived table is stored before the levels run.
GUEST_FUNCTION_EU(0x00177830, 0x90, func_00177830) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        member_base_object_destroy(ctx, o, self);
        if (select_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00178090, 0xA0, func_00178090) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        // The class's table is restored before the base levels, which then put their own in its
        // place.
        st<u32>(ctx, o + 8, 0x004CB050);
        member_base_object_destroy(ctx, o, self);
        if (select_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

// Releases the members first and the Task base last, and clears each pointer field after its
// release.
GUEST_FUNCTION_EU(0x00178130, 0x120, func_00178130) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        Task::vtable.set(ctx, t, 0x004CB000);
        Task::vt_items.set(ctx, t, 0x004CB008);
        Task::vt_links.set(ctx, t, 0x004CB014);
        // The last argument is the guest address of func_00178250 below, which runs as the
        // destructor of the array's elements.
        call(ctx, func_001022C0, self, ld<u32>(ctx, t + 124), 0x00178250u);
        st<u32>(ctx, t + 124, 0);
        // The test is needed because the loop reads through the pointer. The 45 blocks go before
        // the table that holds their addresses.
        if (u32 blocks = ld<u32>(ctx, t + 120); blocks != 0) {
            for (u32 i = 0; i < 45; ++i) {
                poll(ctx);
                call(ctx, func_00100430, self, ld<u32>(ctx, blocks + 4 * i));
                st<u32>(ctx, blocks + 4 * i, 0);
            }
            call(ctx, func_00100430, self, blocks);
            st<u32>(ctx, t + 120, 0);
        }
        call(ctx, func_00100430, self, ld<u32>(ctx, t + 116));
        st<u32>(ctx, t + 116, 0);
        // This array lies inside the task at +60, so its own address is passed and there is no
        // pointer to clear.
        call(ctx, func_00102360, self, t + 60, 0x001575C0u, 20u, 2u);
        // Flags of 0 leave the memory alone in the base destructor; the free below, decided by the
        // caller's flags, has to be the only one.
        call(ctx, func_00139F30, self, t, 0u);
        if (select_frees(flags)) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

// The flags decide whether the record's memory goes too, which lets the same function serve for
// records inside an array.
GUEST_FUNCTION_EU(0x00178250, 0x60, func_00178250) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r != 0) {
        call(ctx, func_003102C0, self, r);
        if (select_frees(flags)) call(ctx, func_001004B0, self, r);
    }
    ret(ctx, r);
}

// This task has no members of its own to release: it restores its three tables, runs the Task
// destructor without freeing, and then frees if asked.
GUEST_FUNCTION_EU(0x001782B0, 0x80, func_001782B0) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        Task::vtable.set(ctx, t, 0x004DC600);
        Task::vt_items.set(ctx, t, 0x004DC608);
        Task::vt_links.set(ctx, t, 0x004DC614);
        call(ctx, func_00139F30, self, t, 0u);
        if (select_frees(flags)) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

// Float accessors of the select's 2D classes.
GUEST_FUNCTION_EU(0x00177900, 0x10, func_00177900) { st_f(ctx, arg<0>(ctx) + 232, arg_f<0>(ctx)); }
// Reads +208, while the setter just above writes +232. Neighbouring accessors aren't pairs on one
// field, so check the offset before using them together. None of them tests the object for null.
GUEST_FUNCTION_EU(0x00177910, 0x10, func_00177910) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 208)); }
GUEST_FUNCTION_EU(0x00179310, 0x10, func_00179310) { st_f(ctx, arg<0>(ctx) + 236, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x00179320, 0x10, func_00179320) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 212)); }
GUEST_FUNCTION_EU(0x00179870, 0x10, func_00179870) { st_f(ctx, arg<0>(ctx) + 264, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x00179880, 0x10, func_00179880) { st_f(ctx, arg<0>(ctx) + 212, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x00179890, 0x10, func_00179890) { st_f(ctx, arg<0>(ctx) + 208, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x001798A0, 0x10, func_001798A0) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 236)); }
GUEST_FUNCTION_EU(0x001798B0, 0x10, func_001798B0) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 232)); }

}  // namespace guest
