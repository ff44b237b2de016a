// The animated picture: a textured element whose task steps its list of effects once a frame,
// deletes each effect that is done, holds the picture hidden for a show delay and answers
// whether an effect is still busy.
#include "guest/menu_objects/menu_objects.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

namespace {

// Runs a fixed array of effect pointers for each picture, where zero marks a free slot.
// func_002DDF90 builds the object without slots, func_002DDE00 allocates them, and
// animated_element_add_effect starts an effect and stores it. From then on func_002DDCC0, the
// task's step, counts down the delay, then updates the effects and deletes those that are done.
// With auto_run set, adding an effect or a delay starts the task, and a step that meets no effect
// passes it to func_00139AB0. func_002DDC10 releases effects and array, and the thunks at the end
// turn a pointer to a part back into the object.
constexpr DataAddr anim_vt_main{0x004DCB30, 0x004E3550}, anim_vt_second{0x004DCB60, 0x004E3580},
    anim_vt_third{0x004DCB74, 0x004E3594}, anim_vt_task{0x004DCBA4, 0x004E35C4},
    anim_vt_task_items{0x004DCBAC, 0x004E35CC}, anim_vt_task_links{0x004DCBB8, 0x004E35D8},
    anim_vt_root{0x004DCC0C, 0x004E362C};
constexpr DataAddr anim_task_record{0x004B2AA0, 0x004B92F0}, anim_class_record{0x004B2B78, 0x004B93C8};
// The root part keeps its table pointer at +16; the other two are byte offsets into that table, so
// 28 selects its eighth word.
constexpr u32 anim_root_vptr = 16, anim_root_show = 28, anim_root_release = 12;

// The list pointer is loaded on each use, so an address from here holds only until the list is
// replaced or released.
u32 anim_slot(GuestContext* ctx, u32 p, u32 i) { return AnimatedElement::effects.get(ctx, p) + 4 * i; }

// Used by both the constructor and the destructor. The root pointer must already be set, because
// the root's table goes through it rather than to a fixed offset.
void anim_tables(GuestContext* ctx, u32 p) {
    u32 root = AnimatedElement::root.get(ctx, p);
    AnimatedElement::vptr.set(ctx, p, anim_vt_main);
    st<u32>(ctx, root + anim_root_vptr, anim_vt_root);
    AnimatedElement::vptr2.set(ctx, p, anim_vt_second);
    AnimatedElement::vptr3.set(ctx, p, anim_vt_third);
    AnimatedElement::task_vptr.set(ctx, p, anim_vt_task);
    AnimatedElement::task_vt_items.set(ctx, p, anim_vt_task_items);
    AnimatedElement::task_vt_links.set(ctx, p, anim_vt_task_links);
    // The distance from where the root really lies to its place in a plain element: 0 when it is
    // at p + root_part, and -32 when a larger object puts it 32 bytes further on. anim_from_root
    // undoes it.
    st<u32>(ctx, root + 20, p + AnimatedElement::root_part - root);
}

// A hide value of 1 hides the picture and 0 shows it again.
void anim_show(GuestContext* ctx, u32 p, u32 hide, u32 self) {
    vcall(ctx, AnimatedElement::root.get(ctx, p), anim_root_vptr, anim_root_show, self, hide);
}

// The effect in slot i, read again for every slot as the guest does (an update may change them).
u32 anim_effect(GuestContext* ctx, u32 p, u32 i) { return ld<u32>(ctx, anim_slot(ctx, p, i)); }
u32 anim_effect_call(GuestContext* ctx, u32 e, u32 slot, u32 self) {
    return vcall(ctx, e, ElementEffect::vptr.offset, slot, self);
}

// The root-part thunks: the object is found from the root's adjustment word.
void anim_from_root(GuestContext* ctx, GuestFunction fn) {
    u32 root = arg<0>(ctx);
    set_reg(ctx, A0, root + (u32)ld<s32>(ctx, root + 20) - AnimatedElement::root_part);
    jump(ctx, fn);
}
// Changes only the first argument, so the target receives the caller's other arguments as they
// were passed.
void anim_adjust(GuestContext* ctx, u32 by, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) - by);
    jump(ctx, fn);
}

}  // namespace

// Does nothing unless auto_run is set. One occupied slot is taken as proof that the task is
// already going, so callers must come here before they store a new effect.
void animated_element_ensure_running(GuestContext* ctx, u32 p, u32 self) {
    if (AnimatedElement::auto_run.get(ctx, p) == 0) return;
    for (u32 i = 0; i < AnimatedElement::capacity.get(ctx, p); ++i) {
        poll(ctx);
        if (anim_effect(ctx, p, i) != 0) return;
    }
    // A task already in state 2 or 3 is not handed to func_0013A4F0 a second time.
    s32 state = AnimatedElement::task_state.get(ctx, p);
    if (state == 2 || state == 3) return;
    call(ctx, func_0013A4F0, self, call(ctx, func_0013AA20, self), p + AnimatedElement::task);
}

// Takes the lowest free slot. On false the effect was neither started nor stored and remains the
// caller's; a picture with no slots gives false as well, since free_slot and n are then both 0.
bool animated_element_add_effect(GuestContext* ctx, u32 p, u32 e, u32 self) {
    u32 n = AnimatedElement::capacity.get(ctx, p), free_slot = n;
    for (u32 i = 0; i < n && free_slot == n; ++i) {
        poll(ctx);
        if (anim_effect(ctx, p, i) == 0) free_slot = i;
    }
    if (free_slot == n) {
        // Started but never stored, the effect would never be stepped or deleted.
        static bool logged;
        if (!logged) log_line("guest", "animated picture 0x%08X: all %u effect slots taken; effect not started", p, n);
        logged = true;
        return false;
    }
    // Must precede the store below: with the slot filled, the check would find an effect and leave
    // an idle task unstarted.
    animated_element_ensure_running(ctx, p, self);
    // The effect needs its element before slot_start runs.
    ElementEffect::element.set(ctx, e, p);
    anim_effect_call(ctx, e, ElementEffect::slot_start, self);
    st<u32>(ctx, anim_slot(ctx, p, free_slot), e);
    return true;
}

// A nonzero second argument means this is the complete object, which also builds the root part;
// with zero, the root pointer must already have been set by the constructor of the larger object.
GUEST_FUNCTION2(0x002DDF90, 0xE0, 0x002E25D0, 0xE0, func_002DDF90) {
    u32 p = arg<0>(ctx);
    if ((u16)arg<1>(ctx) != 0) {
        AnimatedElement::root.set(ctx, p, p + AnimatedElement::root_part);
        call(ctx, func_00141AA0, self, p + AnimatedElement::root_part);
    }
    call(ctx, func_0014E400, self, p, 0u);
    call(ctx, func_0013A040, self, p + AnimatedElement::task, 1536u);
    // Comes after the part constructors, so this class's tables are the ones that remain.
    anim_tables(ctx, p);
    // With capacity 0 the loops over the slots do nothing until func_002DDE00 has run.
    AnimatedElement::capacity.set(ctx, p, 0);
    AnimatedElement::effects.set(ctx, p, 0);
    AnimatedElement::draw_owner.set(ctx, p, 0);
    AnimatedElement::auto_run.set(ctx, p, 0);
    AnimatedElement::delay_active.set(ctx, p, 0);
    AnimatedElement::delay.set(ctx, p, 0.0f);
    ret(ctx, p);
}

// Allocates n slots of 4 bytes, so 3 effects take 12 bytes. The list pointer is overwritten
// without a release, so func_002DDC10 has to run before a second set-up.
GUEST_FUNCTION2(0x002DDE00, 0x80, 0x002E2440, 0x80, func_002DDE00) {
    u32 p = arg<0>(ctx), n = arg<1>(ctx);
    const u8 auto_run = (u8)arg<2>(ctx);
    AnimatedElement::capacity.set(ctx, p, n);
    u32 list = call(ctx, func_00100530, self, n * 4);
    if (list == 0) menu_objects_out_of_memory(ctx, "animated picture effect list", n * 4);
    AnimatedElement::effects.set(ctx, p, list);
    // The slots must be cleared, because any nonzero word is treated as an effect and called
    // through its table.
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u32>(ctx, list + 4 * i, 0);
    }
    call(ctx, func_0014E1C0, self, p);
    AnimatedElement::delay.set(ctx, p, 0.0f);
    AnimatedElement::delay_active.set(ctx, p, 0);
    AnimatedElement::auto_run.set(ctx, p, auto_run);
}

// Starts or restarts the delay; the new value replaces what was left of an earlier one.
GUEST_FUNCTION2(0x002DDA10, 0xF0, 0x002E2050, 0xF0, func_002DDA10) {
    u32 p = arg<0>(ctx), hide = arg<1>(ctx);
    f32 delay = arg_f<0>(ctx);
    AnimatedElement::delay.set(ctx, p, delay);
    AnimatedElement::delay_active.set(ctx, p, 1);
    // A zero delay does not hide the picture, though the delay still counts as active until the
    // next step ends it.
    if (hide != 0 && delay != 0.0f) anim_show(ctx, p, 1, self);
    animated_element_ensure_running(ctx, p, self);
}

// One frame of the task. The effects wait while the delay runs, but on the frame that ends it they
// are already updated.
GUEST_FUNCTION2(0x002DDCC0, 0x140, 0x002E2300, 0x140, func_002DDCC0) {
    u32 p = arg<0>(ctx);
    if (AnimatedElement::delay_active.get(ctx, p) != 0) {
        f32 remaining = fsub(AnimatedElement::delay.get(ctx, p), ld_f(ctx, default_draw_step));
        AnimatedElement::delay.set(ctx, p, remaining);
        // The test is strictly below zero: with a step of 1, a delay of 2 leaves 1, then 0, and
        // ends on the third frame at -1.
        if (remaining < 0.0f) {
            AnimatedElement::delay.set(ctx, p, 0.0f);
            AnimatedElement::delay_active.set(ctx, p, 0);
            anim_show(ctx, p, 0, self);
        }
    }
    // Tested again because the block above may just have cleared it; while it is set,
    // func_0014DDB0 is skipped too.
    if (AnimatedElement::delay_active.get(ctx, p) != 0) return;
    bool none_seen = true;
    for (u32 i = 0; i < AnimatedElement::capacity.get(ctx, p); ++i) {
        poll(ctx);
        u32 e = anim_effect(ctx, p, i);
        if (e == 0) continue;
        none_seen = false;
        anim_effect_call(ctx, e, ElementEffect::slot_update, self);
        // The update may have emptied or replaced the slot, so the old pointer must not be used
        // for the test.
        e = anim_effect(ctx, p, i);
        if (e != 0 && ElementEffect::done.get(ctx, e) != 0) {
            vcall(ctx, e, ElementEffect::vptr.offset, ElementEffect::slot_delete, self, 1u);
            st<u32>(ctx, anim_slot(ctx, p, i), 0);
        }
    }
    call(ctx, func_0014DDB0, self, p);
    // An effect deleted in this step still counted as seen, so the task is given up on a later
    // step at the earliest.
    if (none_seen && AnimatedElement::auto_run.get(ctx, p) != 0) call(ctx, func_00139AB0, self, p + AnimatedElement::task);
}

// Answers 1 at the first effect whose slot_finished gives 0, otherwise 0. A pending delay does not
// count as busy.
GUEST_FUNCTION2(0x002DDB00, 0x90, 0x002E2140, 0x90, func_002DDB00) {
    u32 p = arg<0>(ctx);
    for (u32 i = 0; i < AnimatedElement::capacity.get(ctx, p); ++i) {
        poll(ctx);
        u32 e = anim_effect(ctx, p, i);
        if (e != 0 && anim_effect_call(ctx, e, ElementEffect::slot_finished, self) == 0) {
            ret(ctx, 1);
            return;
        }
    }
    ret(ctx, 0);
}

// Hurries the picture to its end: unfinished effects get slot_finish, but deleting them is left to
// the task's step.
GUEST_FUNCTION2(0x002DD950, 0xB0, 0x002E1F80, 0xB0, func_002DD950) {
    u32 p = arg<0>(ctx);
    for (u32 i = 0; i < AnimatedElement::capacity.get(ctx, p); ++i) {
        poll(ctx);
        u32 e = anim_effect(ctx, p, i);
        if (e != 0 && anim_effect_call(ctx, e, ElementEffect::slot_finished, self) == 0)
            anim_effect_call(ctx, e, ElementEffect::slot_finish, self);
    }
    // The delay stays active at zero, so the next step with a positive frame time ends it and
    // shows the picture.
    if (AnimatedElement::delay_active.get(ctx, p) != 0) AnimatedElement::delay.set(ctx, p, 0.0f);
}

// Calls slot_stop on finished effects too, and leaves the slots and the delay as they are.
GUEST_FUNCTION2(0x002DDB90, 0x80, 0x002E21D0, 0x80, func_002DDB90) {
    u32 p = arg<0>(ctx);
    for (u32 i = 0; i < AnimatedElement::capacity.get(ctx, p); ++i) {
        poll(ctx);
        if (u32 e = anim_effect(ctx, p, i)) anim_effect_call(ctx, e, ElementEffect::slot_stop, self);
    }
}

// Answers 1 when func_001419B0 gives 3 or 0 for the root and no effect is unfinished; an empty
// list passes.
GUEST_FUNCTION2(0x002DD760, 0xD0, 0x002E1D90, 0xD0, func_002DD760) {
    u32 p = arg<0>(ctx);
    u32 s = call(ctx, func_001419B0, self, AnimatedElement::root.get(ctx, p));
    if (s != 3 && s != 0) {
        ret(ctx, 0);
        return;
    }
    for (u32 i = 0; i < AnimatedElement::capacity.get(ctx, p); ++i) {
        poll(ctx);
        u32 e = anim_effect(ctx, p, i);
        if (e != 0 && anim_effect_call(ctx, e, ElementEffect::slot_finished, self) == 0) {
            ret(ctx, 0);
            return;
        }
    }
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x002DD830, 0x80, 0x002E1E60, 0x80, func_002DD830) {
    u32 p = arg<0>(ctx);
    call(ctx, func_0014DAD0, self, p);
    for (u32 i = 0; i < AnimatedElement::capacity.get(ctx, p); ++i) {
        poll(ctx);
        if (u32 e = anim_effect(ctx, p, i)) anim_effect_call(ctx, e, ElementEffect::slot_stop, self);
    }
}

// Looks the owner up on first use and keeps it for later draws.
GUEST_FUNCTION2(0x002DD8C0, 0x60, 0x002E1EF0, 0x60, func_002DD8C0) {
    u32 p = arg<0>(ctx);
    if (AnimatedElement::draw_owner.get(ctx, p) == 0)
        AnimatedElement::draw_owner.set(ctx, p, ld<u32>(ctx, call(ctx, func_00139590, self) + 8));
    u32 owner = AnimatedElement::draw_owner.get(ctx, p);
    // A missing owner is passed on as 0; adding 672 to it would make a false address.
    call(ctx, func_0014DB90, self, p, owner != 0 ? owner + 672 : 0u);
}

// Sets the owner explicitly. Passing 0 clears it, so the next func_002DD8C0 looks it up again.
GUEST_FUNCTION2(0x002DD920, 0x30, 0x002E1F50, 0x30, func_002DD920) {
    u32 p = arg<0>(ctx), owner = arg<1>(ctx);
    AnimatedElement::draw_owner.set(ctx, p, owner);
    call(ctx, func_0014DB90, self, p, owner != 0 ? owner + 672 : 0u);
}

// Effects go first, while the list that names them still exists; the capacity is then zeroed so
// later loops do not read through the cleared list pointer.
GUEST_FUNCTION2(0x002DDC10, 0xB0, 0x002E2250, 0xB0, func_002DDC10) {
    u32 p = arg<0>(ctx);
    for (u32 i = 0; i < AnimatedElement::capacity.get(ctx, p); ++i) {
        poll(ctx);
        if (u32 e = anim_effect(ctx, p, i)) {
            vcall(ctx, e, ElementEffect::vptr.offset, ElementEffect::slot_delete, self, 1u);
            st<u32>(ctx, anim_slot(ctx, p, i), 0);
        }
    }
    call(ctx, func_00100430, self, AnimatedElement::effects.get(ctx, p));
    AnimatedElement::effects.set(ctx, p, 0);
    AnimatedElement::draw_owner.set(ctx, p, 0);
    AnimatedElement::capacity.set(ctx, p, 0);
    call(ctx, func_0014E7D0, self, p);
}

// The flags choose how far it goes: 0 leaves the root part to the larger object, a negative value
// such as 0xFFFF also releases the root, and a positive one hands the memory to func_001004B0 as
// well.
GUEST_FUNCTION2(0x002DDE80, 0x110, 0x002E24C0, 0x110, func_002DDE80) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) {
        ret(ctx, 0);
        return;
    }
    // A derived class may have left its own tables here; restoring these makes the virtual call
    // below reach this class's functions.
    anim_tables(ctx, p);
    vcall(ctx, p, AnimatedElement::vptr.offset, 24, self);
    call(ctx, func_00139F30, self, p + AnimatedElement::task, 0u);
    call(ctx, func_0014E280, self, p, 0u);
    if (flags != 0) {
        AnimatedElement::root_vptr.set(ctx, p, RootObject::vt_root);
        vcall(ctx, p + AnimatedElement::root_part, anim_root_vptr, anim_root_release, self);
    }
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, p);
    ret(ctx, p);
}

// Flips the picture vertically by swapping its texture edges; a second call restores it.
GUEST_FUNCTION2(0x002DD720, 0x20, 0x002E1D50, 0x20, func_002DD720) {
    u32 p = arg<0>(ctx);
    f32 top = AnimatedElement::tex_top.get(ctx, p), bottom = AnimatedElement::tex_bottom.get(ctx, p);
    AnimatedElement::tex_top.set(ctx, p, bottom);
    AnimatedElement::tex_bottom.set(ctx, p, top);
}

// The same swap for left and right, which mirrors the picture.
GUEST_FUNCTION2(0x002DD740, 0x20, 0x002E1D70, 0x20, func_002DD740) {
    u32 p = arg<0>(ctx);
    f32 left = AnimatedElement::tex_left.get(ctx, p), right = AnimatedElement::tex_right.get(ctx, p);
    AnimatedElement::tex_left.set(ctx, p, right);
    AnimatedElement::tex_right.set(ctx, p, left);
}

// The class's small virtual entries.
GUEST_FUNCTION2(0x002DD250, 0x10, 0x002E1880, 0x10, func_002DD250) {}
GUEST_FUNCTION2(0x002DD260, 0x10, 0x002E1890, 0x10, func_002DD260) { ret(ctx, (u32)anim_task_record); }
GUEST_FUNCTION2(0x002DD270, 0x10, 0x002E18A0, 0x10, func_002DD270) { ret(ctx, 1); }
GUEST_FUNCTION2(0x002DD280, 0x10, 0x002E18B0, 0x10, func_002DD280) {}
GUEST_FUNCTION2(0x002DD8B0, 0x10, 0x002E1EE0, 0x10, func_002DD8B0) {}
GUEST_FUNCTION2(0x002DDA00, 0x10, 0x002E2030, 0x10, func_002DDA00) {}
GUEST_FUNCTION2(0x002DEDF0, 0x10, 0x002E3430, 0x10, func_002DEDF0) {}
GUEST_FUNCTION2(0x002DEDE0, 0x10, 0x002E3420, 0x10, func_002DEDE0) { ret(ctx, (u32)anim_class_record); }
// Nonzero while a delay is pending. It has only a Japanese address, between those of func_002DDA00
// and func_002DDA10.
GUEST_FUNCTION_JP(0x002E2040, 0x10, func_002E2040) { ret(ctx, AnimatedElement::delay_active.get(ctx, arg<0>(ctx))); }

// This-adjusting entries of the root part, the element's other tables and the task.
GUEST_FUNCTION2(0x002DED20, 0x10, 0x002E3360, 0x10, func_002DED20) { anim_from_root(ctx, func_002DD760); }
GUEST_FUNCTION2(0x002DED30, 0x10, 0x002E3370, 0x10, func_002DED30) { anim_from_root(ctx, func_002DD830); }
GUEST_FUNCTION2(0x002DED40, 0x10, 0x002E3380, 0x10, func_002DED40) { anim_from_root(ctx, func_002DD8C0); }
GUEST_FUNCTION2(0x002DED50, 0x10, 0x002E3390, 0x10, func_002DED50) { anim_from_root(ctx, func_002DDC10); }
GUEST_FUNCTION2(0x002DED60, 0x10, 0x002E33A0, 0x10, func_002DED60) { anim_from_root(ctx, func_002DDE80); }
// The number is the offset of the part whose pointer arrives: 208 here, and 360 and 380 for the
// task's two inner tables at +4 and +24 from 356.
GUEST_FUNCTION2(0x002DED70, 0x10, 0x002E33B0, 0x10, func_002DED70) { anim_adjust(ctx, 208, func_002DDE80); }
GUEST_FUNCTION2(0x002DED80, 0x10, 0x002E33C0, 0x10, func_002DED80) { anim_adjust(ctx, 360, func_002DDE80); }
GUEST_FUNCTION2(0x002DED90, 0x10, 0x002E33D0, 0x10, func_002DED90) { anim_adjust(ctx, 380, func_002DDE80); }
GUEST_FUNCTION2(0x002DEDA0, 0x10, 0x002E33E0, 0x10, func_002DEDA0) { anim_adjust(ctx, 356, func_002DDCC0); }
GUEST_FUNCTION2(0x002DEDB0, 0x10, 0x002E33F0, 0x10, func_002DEDB0) { anim_adjust(ctx, 356, func_002DD250); }
GUEST_FUNCTION2(0x002DEDC0, 0x10, 0x002E3400, 0x10, func_002DEDC0) { anim_adjust(ctx, 356, func_002DD260); }
GUEST_FUNCTION2(0x002DEDD0, 0x10, 0x002E3410, 0x10, func_002DEDD0) { anim_adjust(ctx, 356, func_002DDE80); }

}  // namespace guest
