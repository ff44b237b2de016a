// ScheduledObject: a factory object whose parts start on a time schedule, each hung from its own
// PartAnchor node, stepped while they run, detached when they finish, rewound when the schedule
// loops; it reports when everything has finished.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

namespace {

u32 scheduled_object_parts(GuestContext* ctx, u32 o) { return (u32)(s32)PartList::count.get(ctx, o); }
u32 scheduled_object_anchor_count(GuestContext* ctx, u32 o) { return (u32)(s32)ScheduledObject::anchor_count.get(ctx, o); }

// Seeks part P of an anchor to the loop start; finished when its seek slot says so.
bool scheduled_object_seek(GuestContext* ctx, u32 part, f32 t, u32 ra) {
    return vcall(ctx, part, RenderStateObject::vtable.offset, PartList::slot_seek, ra, t) != 0;
}

// Only forgets the anchor array. An object that owns one must destroy it first, as func_001B4EE0
// does.
void scheduled_object_reset(GuestContext* ctx, u32 o) {
    using namespace ScheduledObject;
    anchors.set(ctx, o, 0);
    anchor_count.set(ctx, o, 0);
    hook.set(ctx, o, 0);
    mode.set(ctx, o, 0);
    elapsed.set(ctx, o, 0.0f);
    part_matrix.set(ctx, o, 0);
    // -1 stands for no schedule, and func_001B4230 returns at once on it.
    schedule_id.set(ctx, o, -1);
    word378.set(ctx, o, 0);
}

}  // namespace

// One time step: start the parts that are due, step the running ones, then either rewind or test
// for completion. Returns 1 when the object is done and 0 while it must be stepped again.
GUEST_FUNCTION_EU(0x001B4440, 0x2D0, func_001B4440) {
    using namespace ScheduledObject;
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    // An object that is no longer alive reports completion before its time or any part moves.
    if (vcall(ctx, o, FactoryObject::vtable.offset, FactoryObject::slot_alive, self) == 0) return ret(ctx, 1);
    elapsed.set(ctx, o, fadd(elapsed.get(ctx, o), dt));
    for (u32 i = 0; (s32)i < (s32)scheduled_object_anchor_count(ctx, o); ++i) {
        poll(ctx);
        u32 part = PartList::entry(ctx, o, i), a = PartAnchor::at(ctx, o, i);
        // A part started here is also stepped by the next loop, with the whole dt. With start 30,
        // elapsed 29.5 and dt 1, the time becomes 30.5, so the part starts and steps by 1 in the
        // same call.
        if (part != 0 && PartAnchor::state.get(ctx, a) == PartAnchor::waiting &&
            elapsed.get(ctx, o) >= (f32)PartAnchor::start.get(ctx, a)) {
            call(ctx, func_001B4900, self, o, a, part);
            PartAnchor::state.set(ctx, a, PartAnchor::running);
        }
    }
    u32 m = mode.get(ctx, o);
    for (u32 i = 0; (s32)i < (s32)scheduled_object_parts(ctx, o); ++i) {
        poll(ctx);
        u32 part = PartList::entry(ctx, o, i), a = PartAnchor::at(ctx, o, i);
        if (part == 0 || PartAnchor::state.get(ctx, a) != PartAnchor::running) continue;
        if (vcall(ctx, part, RenderStateObject::vtable.offset, PartList::slot_step, self, dt) != 0) {
            // In mode_keep a finished part stays attached. In the other modes it is detached, and
            // a rewind has to attach it again.
            if (m != mode_keep) vcall(ctx, part, RenderStateObject::vtable.offset, PartList::slot_detach, self);
            PartAnchor::state.set(ctx, a, PartAnchor::finished);
        }
    }
    f32 end = (f32)loop_end.get(ctx, o);
    if (m == mode_loop && elapsed.get(ctx, o) >= end) {
        // The rewind works from the loop start and the anchor states, not from the elapsed time,
        // which is set back only afterwards.
        call(ctx, func_001B4710, self, o);
        // The time past the loop end is carried over, so the loop does not drift: start 10, end 60
        // and elapsed 61.5 give 11.5.
        elapsed.set(ctx, o, fadd((f32)loop_start.get(ctx, o), fsub(elapsed.get(ctx, o), end)));
        return ret(ctx, 0);
    }
    // An anchor whose slot holds no part never starts: it counts as finished, so that the object
    // can complete (the game's code waited for it for ever).
    for (u32 i = 0; (s32)i < (s32)scheduled_object_parts(ctx, o); ++i) {
        poll(ctx);
        if (PartList::entry(ctx, o, i) == 0) continue;
        if (PartAnchor::state.get(ctx, PartAnchor::at(ctx, o, i)) != PartAnchor::finished) return ret(ctx, 0);
    }
    // With mode_keep the object does not report completion even when its parts have finished, as
    // they are still attached.
    ret(ctx, m == mode_keep ? 0 : 1);
}

// Starts one part: builds the anchor's local matrix, picks the node the anchor hangs from by
// attach mode, and attaches the part to the anchor.
GUEST_FUNCTION_EU(0x001B4900, 0x3C0, func_001B4900) {
    u32 o = arg<0>(ctx), a = arg<1>(ctx), part = arg<2>(ctx);
    Frame f(ctx, 0xC0);
    u32 m = f.at(0), r = f.at(0x40), point = f.at(0x80), p0 = f.at(0x90);
    static_identity_ensure(ctx, self);
    matrix_copy(ctx, m, static_identity_matrix);
    // Bytes 48 to 63 are the matrix's translation row, so the identity becomes a pure shift by the
    // anchor's offset.
    st_f(ctx, m + 48, PartAnchor::offset_x.get(ctx, a));
    st_f(ctx, m + 52, PartAnchor::offset_y.get(ctx, a));
    st_f(ctx, m + 56, PartAnchor::offset_z.get(ctx, a));
    st_f(ctx, m + 60, 1.0f);
    u32 rec = 0, parent = 0;
    u32 k = PartAnchor::record_index.get(ctx, a), attach = PartAnchor::attach_mode.get(ctx, a);
    // Indices above 22 name no record. rec then stays 0, and the attach modes below fall back to
    // the object itself.
    if (k <= 22) {
        u32 model = PartList::model.get(ctx, o);
        if (model == 0) {
            // Without a model the records are an array with a stride of 288 bytes: index 2 lies at
            // +576.
            rec = PartList::records.get(ctx, o) + 288 * k;
        } else {
            rec = call(ctx, func_00158A30, self, model, k);
            if (attach != 2) call(ctx, func_002ABB90, self, m, m, call(ctx, func_001E5400, self, model, k));
        }
    }
    switch (attach) {
    case 2:
        if (rec == 0) {
            parent = o;
        } else {
            // The four lanes are 0, 0, 0, 1.0. Taken through the record's world matrix, this point
            // gives the record's position in p0.
            st128(ctx, point, u128{0, (u64)0x3F800000 << 32});
            call(ctx, func_002ACE80, self, p0, point, rec + Node::world);
            // The turn comes from the first record and the position from the chosen one, by
            // overwriting the translation row with p0. The result is a world matrix, so the anchor
            // goes under the default parent node.
            matrix_copy(ctx, r, PartList::records.get(ctx, o) + Node::world);
            st128(ctx, r + 48, ld128(ctx, p0));
            call(ctx, func_002ABB90, self, m, m, r);
            parent = default_parent_node;
        }
        break;
    case 1:
        // The matrix stays local and the anchor hangs from the record, so the part follows the
        // record as it moves.
        parent = rec != 0 ? rec : o;
        break;
    case 0:
        if (rec == 0) {
            parent = o;
        } else {
            // The record's world matrix is worked in once, at the start. Hung from the default
            // parent, the part does not follow the record afterwards.
            call(ctx, func_002ABB90, self, m, m, rec + Node::world);
            parent = default_parent_node;
        }
        break;
    default:
        break;
    }
    if (parent != 0) call(ctx, func_00240980, self, parent, a);
    matrix_copy(ctx, a + Node::local, m);
    call(ctx, func_002A1E20, self, a);
    // The part's parent is the anchor, not the object, and the matrix is the one func_001B4E60
    // kept. The anchor's node has its new local matrix by this point.
    vcall(ctx, part, RenderStateObject::vtable.offset, PartList::slot_attach, self, ScheduledObject::part_matrix.get(ctx, o), a);
}

GUEST_FUNCTION_EU(0x001B4710, 0x1F0, func_001B4710) {
    u32 o = arg<0>(ctx);
    f32 s = (f32)ScheduledObject::loop_start.get(ctx, o);
    for (u32 i = 0; (s32)i < (s32)scheduled_object_anchor_count(ctx, o); ++i) {
        poll(ctx);
        u32 part = PartList::entry(ctx, o, i), a = PartAnchor::at(ctx, o, i);
        if (part == 0) continue;
        f32 start = (f32)PartAnchor::start.get(ctx, a);
        u32 state = PartAnchor::state.get(ctx, a);
        if (state == PartAnchor::running) {
            // The part began inside the loop, so it is taken off and waits until the elapsed time
            // reaches its start again.
            if (start >= s) {
                vcall(ctx, part, RenderStateObject::vtable.offset, PartList::slot_detach, self);
                PartAnchor::state.set(ctx, a, PartAnchor::waiting);
            } else if (scheduled_object_seek(ctx, part, fsub(s, start), self)) {
                PartAnchor::state.set(ctx, a, PartAnchor::finished);
            }
        } else if (state == PartAnchor::finished) {
            // A finished part was detached when it ended in mode_loop, so it is placed and
            // attached again before the seek. Waiting parts need no change.
            call(ctx, func_001B4900, self, o, a, part);
            bool done = scheduled_object_seek(ctx, part, fsub(s, start), self);
            PartAnchor::state.set(ctx, a, done ? PartAnchor::finished : PartAnchor::running);
        }
    }
}

// The parts attach one by one as their anchors start: the object's own attach sees none.
GUEST_FUNCTION_EU(0x001B4E60, 0x50, func_001B4E60) {
    u32 o = arg<0>(ctx), matrix = arg<3>(ctx);
    s16 count = PartList::count.get(ctx, o);
    // func_001B53B0 loops over the count, so 0 hides the parts from it. The slots keep their
    // pointers, and the count must be put back right after the call.
    PartList::count.set(ctx, o, 0);
    call(ctx, func_001B53B0, self, o, arg<1>(ctx), arg<2>(ctx), matrix);
    PartList::count.set(ctx, o, count);
    // Kept because the parts attach later, one at a time, and func_001B4900 hands them this
    // matrix.
    ScheduledObject::part_matrix.set(ctx, o, matrix);
    ScheduledObject::elapsed.set(ctx, o, 0.0f);
}

GUEST_FUNCTION_EU(0x001B4CC0, 0x20, func_001B4CC0) {
    u32 o = arg<0>(ctx);
    for (u32 i = 0; (s32)i < (s32)scheduled_object_parts(ctx, o); ++i) {
        poll(ctx);
        u32 a = PartAnchor::at(ctx, o, i);
        PartAnchor::state.set(ctx, a, PartAnchor::waiting);
        call(ctx, func_002AC130, self, a + Node::local);
        call(ctx, func_002A1E20, self, a);
        u32 parent = Node::parent.get(ctx, a);
        // Only an anchor whose part has started hangs from a node; the others have no parent to
        // leave.
        if (parent != 0) call(ctx, func_00240930, self, parent, a);
    }
    ScheduledObject::part_matrix.set(ctx, o, 0);
    ScheduledObject::elapsed.set(ctx, o, 0.0f);
    // The general detach comes last. It detaches the listed parts and forgets the model and its
    // records, while the parts and anchors remain.
    call(ctx, func_001B52A0, self, o);
}

GUEST_FUNCTION2(0x001B4EB0, 0x30, 0x001B62E0, 0x30, func_001B4EB0) { scheduled_object_reset(ctx, arg<0>(ctx)); }

GUEST_FUNCTION_EU(0x001B4EE0, 0x20, func_001B4EE0) {
    u32 o = arg<0>(ctx);
    // Walks all slots instead of the count, because func_001B4080 can leave gaps: with slot 0
    // empty and slot 1 filled, the count is 1.
    for (u32 i = 0; i < PartList::capacity; ++i) {
        poll(ctx);
        u32 part = PartList::entry(ctx, o, i);
        if (part == 0) continue;
        vcall(ctx, part, RenderStateObject::vtable.offset, PartList::slot_delete, self, 1u);
        st<u32>(ctx, o + PartList::entries + 4 * i, 0);
    }
    call(ctx, func_00240890, self, o, 0u);
    for (u32 i = 0; i < PartList::capacity; ++i) st<u32>(ctx, o + PartList::entries + 4 * i, 0);  // no poll: 32 words
    PartList::count.set(ctx, o, 0);
    PartList::parent.set(ctx, o, 0);
    PartList::attached.set(ctx, o, 0);
    PartList::records.set(ctx, o, 0);
    PartList::record_count.set(ctx, o, 0);
    PartList::model.set(ctx, o, 0);
    // The parts go before the anchors they may be attached to. The array must be destroyed before
    // the reset below, which zeroes its pointer.
    call(ctx, func_001022C0, self, ScheduledObject::anchors.get(ctx, o), PartAnchor::destructor);
    scheduled_object_reset(ctx, o);
}

}  // namespace guest
