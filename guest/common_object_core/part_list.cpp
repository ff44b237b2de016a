// The part list of every factory object (up to 32 part pointers and the words that record how the
// object hangs in the scene), and the attachment of a factory object to a parent node and a draw
// owner, with the calls it passes on to every part.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

namespace {

// The stored count is a signed halfword. Sign extension keeps a negative count negative, so the
// signed loop tests in this file run no pass for it: -1 becomes 0xFFFFFFFF and compares as -1.
u32 part_list_count(GuestContext* ctx, u32 o) { return (u32)(s32)PartList::count.get(ctx, o); }

// Clears the three attachment words only. The part slots and the count stay, so func_001B50F0
// still appends behind the parts already listed.
void part_list_forget_parent(GuestContext* ctx, u32 o) {
    PartList::parent.set(ctx, o, 0);
    PartList::attached.set(ctx, o, 0);
    PartList::word350.set(ctx, o, 0);
}

// Drops the references to the model and its records; nothing is freed here.
void part_list_forget_model(GuestContext* ctx, u32 o) {
    PartList::records.set(ctx, o, 0);
    PartList::record_count.set(ctx, o, 0);
    PartList::model.set(ctx, o, 0);
}

void part_list_register(GuestContext* ctx, u32 o, u32 owner, u32 ra) {
    if (owner == 0) owner = default_draw_owner;
    // The owner is handed the address of the second base, not of the object. part_list_unregister
    // must pass that same address, or the record is not found.
    vcall(ctx, owner, DrawOwner::vtable.offset, DrawOwner::slot_register, ra, o + FactoryObject::second);
}

// The second base's registration undone: out of its owner's list, its owner and link words 0.
void part_list_unregister(GuestContext* ctx, u32 o) {
    u32 owner = FactoryObject::draw_owner.get(ctx, o);
    // The unlink comes before the link word is zeroed, because draw_owner_unlink reads the
    // record's link to join the rest of the list.
    if (owner != 0) draw_owner_unlink(ctx, owner, o + FactoryObject::second);
    FactoryObject::draw_link.set(ctx, o, 0);
    FactoryObject::draw_owner.set(ctx, o, 0);
}

// Calls slot `slot` of every part's table (at part + 8), the count read again after each part.
void part_list_each(GuestContext* ctx, u32 o, u32 slot, u32 word, u32 ra) {
    for (u32 i = 0; (s32)i < (s32)part_list_count(ctx, o); ++i) {
        poll(ctx);
        vcall(ctx, PartList::entry(ctx, o, i), RenderStateObject::vtable.offset, slot, ra, word);
    }
}

}  // namespace

// Takes a record out of a singly linked list: with A, B, C in the list, removing B writes C into
// A's link. The removed record's own link is not changed; part_list_unregister clears it
// afterwards.
void draw_owner_unlink(GuestContext* ctx, u32 owner, u32 record) {
    u32 next = DrawRecord::link.get(ctx, record);
    u32 at = DrawOwner::head.get(ctx, owner);
    // The first record has no predecessor whose link could be changed, so the owner's head word is
    // moved instead.
    if (at == record) {
        DrawOwner::head.set(ctx, owner, next);
        return;
    }
    // A registered record is in its owner's list; a list that does not hold it ends the walk.
    while (at != 0) {
        poll(ctx);
        u32 link = DrawRecord::link.get(ctx, at);
        if (link == record) {
            DrawRecord::link.set(ctx, at, next);
            return;
        }
        at = link;
    }
    // Reached when the list is empty or lacks the record; the list is then unchanged. The static
    // flag limits the message to the first such case of the run.
    static bool logged = false;
    if (!logged) {
        logged = true;
        log_line("guest", "draw owner %08X does not hold record %08X", owner, record);
    }
}

GUEST_FUNCTION2(0x001B5750, 0x10, 0x001B6B80, 0x10, func_001B5750) { part_list_forget_parent(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x001B4FF0, 0x10, func_001B4FF0) { part_list_forget_parent(ctx, arg<0>(ctx)); }

// A full list takes no further part: the game's own code wrote past the list's end here.
GUEST_FUNCTION2(0x001B50F0, 0x20, 0x001B6520, 0x20, func_001B50F0) {
    u32 o = arg<0>(ctx), count = part_list_count(ctx, o);
    // Valid indices are 0 to 31, so a count of 31 still takes a part and 32 does not. A negative
    // count would address memory in front of the list and is refused too.
    if ((s32)count < 0 || count >= PartList::capacity) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_line("guest", "part list of %08X is full: part %08X not appended", o, arg<1>(ctx));
        }
        return;
    }
    // The count is also the index of the first free slot: with a count of 3 the part goes to
    // entries + 12 and the count becomes 4.
    st<u32>(ctx, o + PartList::entries + 4 * count, arg<1>(ctx));
    PartList::count.set(ctx, o, (s16)(count + 1));
}

GUEST_FUNCTION_EU(0x001B56D0, 0x80, func_001B56D0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00240890, self, o, 0u);
    // Every slot is zeroed, not just those below the count, since the schedule code takes a
    // non-zero slot for a part: func_001B4080 skips it and func_001B4EE0 deletes it.
    for (u32 i = 0; i < PartList::capacity; ++i) st<u32>(ctx, o + PartList::entries + 4 * i, 0);  // no poll: 32 words
    PartList::count.set(ctx, o, 0);
    PartList::parent.set(ctx, o, 0);
    PartList::attached.set(ctx, o, 0);
    part_list_forget_model(ctx, o);
}

GUEST_FUNCTION_EU(0x001B53B0, 0x1A0, func_001B53B0) {
    u32 o = arg<0>(ctx), parent = arg<1>(ctx), owner = arg<2>(ctx), matrix = arg<3>(ctx);
    // The substitute for a zero parent is stored, not just used, so that func_001B52A0 later
    // unlinks the object from the node it was really hung on.
    PartList::parent.set(ctx, o, parent != 0 ? parent : (u32)default_parent_node);
    part_list_register(ctx, o, owner, self);
    call(ctx, func_00240980, self, PartList::parent.get(ctx, o), o);
    {
        Frame f(ctx, 0x40);
        u32 local = f.at(0);
        // The shared identity must be set up before it is copied. The object's own matrix slot
        // receives a copy in the frame, so a class that overrides the slot handles the reset
        // itself.
        static_identity_ensure(ctx, self);
        matrix_copy(ctx, local, static_identity_matrix);
        vcall(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_set_matrix, self, local);
    }
    FactoryObject::float184.set(ctx, o, 0.0f);
    for (u32 i = 0; (s32)i < (s32)part_list_count(ctx, o); ++i) {
        poll(ctx);
        // Each part gets the caller's matrix and this object as its parent. With a count of 0
        // nothing attaches here, which func_001B4E60 relies on.
        vcall(ctx, PartList::entry(ctx, o, i), RenderStateObject::vtable.offset, PartList::slot_attach, self, matrix, o);
    }
    // Set only after the parts have attached, so func_001B5210 answers 0 while the loop above
    // runs.
    PartList::attached.set(ctx, o, 1);
    PartList::word350.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x001B52A0, 0x80, func_001B52A0) {
    u32 o = arg<0>(ctx);
    u32 parent = PartList::parent.get(ctx, o);
    // A zero parent means the object hangs nowhere; the test lets a second detach pass without
    // another unlink.
    if (parent != 0) call(ctx, func_00240930, self, parent, o);
    PartList::parent.set(ctx, o, 0);
    for (u32 i = 0; (s32)i < (s32)part_list_count(ctx, o); ++i) {
        poll(ctx);
        // The parts are detached but stay in the list with the count unchanged, so a later attach
        // reaches them again.
        vcall(ctx, PartList::entry(ctx, o, i), RenderStateObject::vtable.offset, PartList::slot_detach, self);
    }
    part_list_unregister(ctx, o);
    PartList::attached.set(ctx, o, 0);
    part_list_forget_model(ctx, o);
    PartList::word350.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x001B5030, 0xC0, func_001B5030) {
    u32 o = arg<0>(ctx), owner = arg<1>(ctx);
    // A record has one link word and can be in one owner's list at a time, so it leaves the old
    // list before it joins the new one. An owner of 0 selects the default owner.
    part_list_unregister(ctx, o);
    part_list_register(ctx, o, owner, self);
}

GUEST_FUNCTION_EU(0x001B5000, 0x30, func_001B5000) {
    u32 o = arg<0>(ctx), model = arg<1>(ctx);
    // The model is stored before the records slot runs. That slot gets the word at model + 900 and
    // the unsigned halfword at model + 898.
    PartList::model.set(ctx, o, model);
    vcall(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_records, self, ld<u32>(ctx, model + 900),
          (u32)ld<u16>(ctx, model + 898));
}

GUEST_FUNCTION_EU(0x001B55D0, 0x80, func_001B55D0) { part_list_each(ctx, arg<0>(ctx), PartList::slot_word80, arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x001B5550, 0x80, func_001B5550) { part_list_each(ctx, arg<0>(ctx), PartList::slot_word84, arg<1>(ctx), self); }

GUEST_FUNCTION_EU(0x001B5170, 0xA0, func_001B5170) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 all = 1;
    for (u32 i = 0; (s32)i < (s32)part_list_count(ctx, o); ++i) {
        poll(ctx);
        // A zero result does not end the loop: all parts must advance by dt. Results of 1, 0, 1
        // give 0, and an empty list gives 1.
        if (vcall(ctx, PartList::entry(ctx, o, i), RenderStateObject::vtable.offset, PartList::slot_step, self, dt) == 0) all = 0;
    }
    ret(ctx, all);
}

GUEST_FUNCTION_EU(0x001B5220, 0x80, func_001B5220) {
    u32 o = arg<0>(ctx), word = arg<1>(ctx);
    for (u32 i = 0; (s32)i < (s32)part_list_count(ctx, o); ++i) {
        poll(ctx);
        u32 part = PartList::entry(ctx, o, i);
        // The call is made on the RootObject inside the part, through that object's own table, so
        // the part's address is moved by the root offset.
        vcall(ctx, part + RenderStateObject::root, RootObject::vtable.offset, 28, self, word);
    }
}

GUEST_FUNCTION_EU(0x001B5650, 0x80, func_001B5650) {
    u32 o = arg<0>(ctx);
    for (u32 i = 0; (s32)i < (s32)part_list_count(ctx, o); ++i) {
        poll(ctx);
        u32 part = PartList::entry(ctx, o, i);
        // Unlike the step above, this stops at the first part that answers 0, and later parts are
        // not asked. An empty list gives 1.
        if (vcall(ctx, part + RenderStateObject::root, RootObject::vtable.offset, 24, self) == 0) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001B5210, 0x10, func_001B5210) { ret(ctx, PartList::attached.get(ctx, arg<0>(ctx)) != 0 ? 1 : 0); }

GUEST_FUNCTION_EU(0x001B5110, 0x20, func_001B5110) {
    u32 o = arg<0>(ctx);
    if (PartList::attached.get(ctx, o) == 0) return;
    // The slot gets the stored float, and a non-zero answer makes the object release itself
    // through its own table. An unattached object has already returned.
    if (vcall(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_float, self, FactoryObject::float184.get(ctx, o)) != 0)
        vcall(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_release, self);
}

GUEST_FUNCTION_EU(0x001B5160, 0x10, func_001B5160) {}

}  // namespace guest
