// The part sequence: a factory object that plays up to four timed parts one after another, each
// for a set time or until it is no longer busy; its steps, attach, detach, clean-up, init, ready
// query and value hand-out, its destructor and the destructor of its parts.
#include "guest/common_object_core/common_object_core.h"
#include "guest/asset_screens/asset_screens.h"

namespace guest {

// Plays the parts embedded in one object through a single shared cursor: current, started and
// elapsed describe only the part now playing and are cleared when it ends. Steps are appended
// first, since the step routine compares current with count to know when it is finished. Attaching
// resets the cursor and keeps the context that each part receives when its turn comes. Detaching
// ends the parts, leaves the parent and unlinks the sequence from its owner's list. The destructor
// cleans up, destroys the embedded parts and then runs the root teardown.
GUEST_DECLARE(func_00102360);      // array destroy in place
GUEST_DECLARE(func_001004B0);      // mem_free
GUEST_DECLARE_EU(func_002409D0);   // Node destructor
GUEST_DECLARE_EU(func_00240930);   // Node child removal
GUEST_DECLARE_EU(func_00240890);   // Node children off
GUEST_DECLARE_EU(func_001B53B0);   // FactoryObject attach

namespace {
constexpr u32 ps_vt = 0x004CD5A0, ps_vt_b = 0x004CD5B8;
constexpr u32 ps_part_dtor = 0x001B1080;

u32 ps_part(u32 s, u32 i) { return s + PartSequence::parts + ScheduledObject::size * i; }
u32 ps_slot(GuestContext* ctx, u32 o, u32 slot, u32 ra) { return vcall(ctx, o, 144, slot, ra); }

// The FactoryObject root's teardown, as the destructors run it inline.
void ps_destroy_root(GuestContext* ctx, u32 o, u32 ra) {
    // The root's tables go in first so that the slot 52 call reaches the root's clean-up; the
    // derived one has already been run by the destructor that called here. The table at +172 then
    // steps down base by base, and the call on o + 160 finds it there because 160 + 12 = 172.
    st<u32>(ctx, o + 144, FactoryObject::vt_factory);
    st<u32>(ctx, o + 172, FactoryObject::vt_factory_second);
    ps_slot(ctx, o, 52, ra);
    st<u32>(ctx, o + 172, ClockNode::vt_node);
    vcall(ctx, o + 160, 12, 20, ra);
    st<u32>(ctx, o + 172, ClockNode::vt_link);
    call(ctx, func_002409D0, ra, o, 0u);
}
}  // namespace

// Fills the first unused part: with a count of 2 it writes part 2 and leaves the count at 3. A
// full sequence keeps its steps unchanged. The last argument matters only in loop mode, where the
// step routine uses it as the loop end.
GUEST_FUNCTION_EU(0x001B1730, 0x40, func_001B1730) {
    u32 s = arg<0>(ctx), id = arg<1>(ctx), mode = arg<2>(ctx), extra = arg<3>(ctx);
    f32 duration = arg_f<0>(ctx);
    u8 n = PartSequence::count.get(ctx, s);
    if (n >= PartSequence::most) {
        log_line("guest", "part sequence %08X: a step past its %u; refused", s, PartSequence::most);
        return;
    }
    PartSequence::count.set(ctx, s, (u8)(n + 1));
    u32 p = ps_part(s, n);
    st<u16>(ctx, p + 388, (u16)id);
    st<u32>(ctx, p + 384, mode);
    st_f(ctx, p + 392, duration);
    st<u16>(ctx, p + 396, (u16)extra);
}

GUEST_FUNCTION_EU(0x001B16A0, 0x90, func_001B16A0) {
    u32 s = arg<0>(ctx);
    st<u32>(ctx, s + 332, 0);
    st<u16>(ctx, s + 348, 0);
    st<u16>(ctx, s + 350, 0);
    for (u32 i = 0; i < PartSequence::count.get(ctx, s); ++i) {
        poll(ctx);
        u32 p = ps_part(s, i);
        ps_slot(ctx, p, 48, self);
        // Written after the slot 48 call, so the step's id and mode stand whatever that call
        // leaves in the part. The id is sign-extended: 0xFFFF becomes -1.
        ScheduledObject::schedule_id.set(ctx, p, (s16)ld<u16>(ctx, p + 388));
        ScheduledObject::mode.set(ctx, p, ld<u32>(ctx, p + 384));
    }
}

GUEST_FUNCTION_EU(0x001B1440, 0x40, func_001B1440) {
    using namespace PartSequence;
    u32 s = arg<0>(ctx), context = arg<3>(ctx);
    call(ctx, func_001B53B0, self, s, arg<1>(ctx), arg<2>(ctx), context);
    // Kept because a part is given this context only when its turn comes, in the step routine.
    PartSequence::context.set(ctx, s, context);
    elapsed.set(ctx, s, 0.0f);
    current.set(ctx, s, 0);
    started.set(ctx, s, 0);
}

// Advances the part at the cursor. Returns 0 while a part is playing and 1 once the cursor has
// reached the count, so a sequence without steps is finished on its first call.
GUEST_FUNCTION_EU(0x001B1180, 0x180, func_001B1180) {
    using namespace PartSequence;
    u32 s = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (current.get(ctx, s) >= count.get(ctx, s)) return ret(ctx, 1);
    u32 p = ps_part(s, current.get(ctx, s));
    // A part is started on its own first step. That step updates the part but does not add its dt
    // to elapsed.
    if (started.get(ctx, s) == 0) {
        started.set(ctx, s, 1);
        vcall(ctx, p, 144, 84, self, s, s + 160, PartSequence::context.get(ctx, s));
        if (ld<s32>(ctx, p + 384) == (s32)ScheduledObject::mode_loop) {
            ScheduledObject::loop_start.set(ctx, p, 0);
            ScheduledObject::loop_end.set(ctx, p, ld<u16>(ctx, p + 396));
        }
        vcall(ctx, p, 144, 108, self, dt);
        return ret(ctx, 0);
    }
    f32 duration = ld_f(ctx, p + 392);
    bool done;
    // A duration of 0 means no time limit: the part lasts until its slot 96 answers 0 in the low
    // byte.
    if (duration == 0.0f) {
        done = (vcall(ctx, p, 144, 96, self, dt) & 0xFF) == 0;
    } else {
        // Elapsed is tested before dt is added. With a duration of 1.0 and steps of 0.5, the part
        // is updated on its starting step and again at elapsed 0 and 0.5; the fourth step finds
        // 1.0 and ends it.
        done = !(elapsed.get(ctx, s) < duration);
        elapsed.set(ctx, s, fadd(elapsed.get(ctx, s), dt));
    }
    if (!done) {
        vcall(ctx, p, 144, 108, self, dt);
        return ret(ctx, 0);
    }
    ps_slot(ctx, p, 88, self);
    // The cursor moves on before the sequence calls its own slot 100, so that call already finds
    // the next part, not yet started. It gets the same dt, and its answer becomes this step's
    // answer.
    elapsed.set(ctx, s, 0.0f);
    started.set(ctx, s, 0);
    current.set(ctx, s, (u16)(current.get(ctx, s) + 1));
    ret(ctx, vcall(ctx, s, 144, 100, self, dt));
}

GUEST_FUNCTION_EU(0x001B1520, 0xC0, func_001B1520) {
    u32 s = arg<0>(ctx);
    // Asks the full set of parts, including those with no step, and stops at the first that is not
    // ready. The listed entries are asked only after that.
    for (u32 i = 0; i < PartSequence::most; ++i) {
        poll(ctx);
        if ((ps_slot(ctx, ps_part(s, i), 80, self) & 0xFF) == 0) return ret(ctx, 0);
    }
    for (s16 i = 0; i < PartList::count.get(ctx, s); ++i) {
        poll(ctx);
        u32 e = PartList::entry(ctx, s, (u32)i);
        if (vcall(ctx, e + 144, 16, 24, self) == 0) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001B1490, 0x90, func_001B1490) {
    u32 s = arg<0>(ctx), source = arg<1>(ctx);
    for (u32 i = 0; i < PartSequence::count.get(ctx, s); ++i) {
        poll(ctx);
        // The source is asked once per part, so a source that changes its answer gives each part a
        // different value.
        u32 v = vcall(ctx, source, 28, 8, self);
        vcall(ctx, ps_part(s, i), 144, 128, self, v);
    }
}

GUEST_FUNCTION_EU(0x001B1480, 0x10, func_001B1480) {}

GUEST_FUNCTION_EU(0x001B1300, 0x140, func_001B1300) {
    u32 s = arg<0>(ctx);
    for (u32 i = 0; i < PartSequence::count.get(ctx, s); ++i) {
        poll(ctx);
        // The same slot the step routine calls when a part's time is up; here it is called for
        // every added part, played or not.
        ps_slot(ctx, ps_part(s, i), 88, self);
    }
    u32 parent = ld<u32>(ctx, s + 332);
    if (parent != 0) call(ctx, func_00240930, self, parent, s);
    st<u32>(ctx, s + 332, 0);
    for (s16 i = 0; i < PartList::count.get(ctx, s); ++i) {
        poll(ctx);
        u32 e = PartList::entry(ctx, s, (u32)i);
        vcall(ctx, e, 8, 92, self);
    }
    u32 owner = ld<u32>(ctx, s + 160), base = s + 160;
    if (owner != 0) {
        u32 link = ld<u32>(ctx, s + 164);
        u32 at = ld<u32>(ctx, owner + 8);
        // The owner's list is singly linked from owner + 8, each node holding its successor at +4;
        // the sequence's node is its base at +160, so its successor is at +164. For a list A,
        // this, C the walk stops at A and writes C into A + 4.
        if (at == base) {
            st<u32>(ctx, owner + 8, link);
        } else {
            // The walk ends at the end of the owner's list when the sequence is not in it.
            while (at != 0 && ld<u32>(ctx, at + 4) != base) {
                poll(ctx);
                at = ld<u32>(ctx, at + 4);
            }
            if (at != 0)
                st<u32>(ctx, at + 4, link);
            else
                log_line("guest", "part sequence %08X: not in its owner's list", s);
        }
        st<u32>(ctx, s + 164, 0);
    }
    st<u32>(ctx, s + 160, 0);
    st<u16>(ctx, s + 348, 0);
    st<u32>(ctx, s + 340, 0);
    st<u16>(ctx, s + 346, 0);
    st<u32>(ctx, s + 336, 0);
    st<u16>(ctx, s + 350, 0);
}

GUEST_FUNCTION_EU(0x001B15E0, 0xC0, func_001B15E0) {
    u32 s = arg<0>(ctx);
    call(ctx, func_00240890, self, s, 0u);
    for (u32 k = 0; k < 32; ++k) {
        poll(ctx);
        st<u32>(ctx, s + PartList::entries + 4 * k, 0);
    }
    PartList::count.set(ctx, s, 0);
    st<u32>(ctx, s + 332, 0);
    st<u16>(ctx, s + 348, 0);
    st<u32>(ctx, s + 340, 0);
    st<u16>(ctx, s + 346, 0);
    st<u32>(ctx, s + 336, 0);
    // Cleans the full set of parts, used or not. The step count is not written in this routine.
    for (u32 i = 0; i < PartSequence::most; ++i) {
        poll(ctx);
        ps_slot(ctx, ps_part(s, i), 52, self);
    }
    PartSequence::context.set(ctx, s, 0);
}

GUEST_FUNCTION_EU(0x001B0F70, 0x110, func_001B0F70) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s == 0) return ret(ctx, 0);
    st<u32>(ctx, s + 144, ps_vt);
    st<u32>(ctx, s + 172, ps_vt_b);
    ps_slot(ctx, s, 52, self);
    // The parts lie inside this object, so they are destroyed after its own clean-up and before
    // the root teardown and the release of the memory.
    call(ctx, func_00102360, self, s + PartSequence::parts, ps_part_dtor, ScheduledObject::size, PartSequence::most);
    ps_destroy_root(ctx, s, self);
    // Only a positive low half frees the memory: 1 frees it, while 0 and 0xFFFF (-1) destroy the
    // object in place.
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, s);
    ret(ctx, s);
}

GUEST_FUNCTION_EU(0x001B1080, 0x100, func_001B1080) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return ret(ctx, 0);
    st<u32>(ctx, p + 144, ScheduledObject::vt_scheduled);
    st<u32>(ctx, p + 172, ScheduledObject::vt_scheduled_second);
    // The part's own tables were stored just above, so this runs the part's clean-up before the
    // root's.
    ps_slot(ctx, p, 52, self);
    ps_destroy_root(ctx, p, self);
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, p);
    ret(ctx, p);
}

}  // namespace guest
