// The start and stop of a record-built scene. The start binds the set to a draw owner and a
// parent, puts every visual part on screen and fast-forwards the whole scene to its start offset;
// the stop takes everything off screen again.
#include "guest/engine/interrupt_dispatcher.h"
#include "guest/random_records/random_records.h"

namespace guest {

namespace {
constexpr u32 start_step_a = 0x004FF944, start_step_b = 0x004FF948;  // f32 steps after the offset
constexpr u32 stop_draw_mode = 0x004FF8C0;                          // u16

// A long fast-forward would feed the pad's vertical-blank callback stale frames: it is taken out
// for the start's duration. The result is the byte that remembers, or 0 when none was allocated.
u32 start_callback_out(GuestContext* ctx, u32 set, u32 self) {
    // An offset of exactly 60 takes the callback out, 59.9 leaves it alone. The negated comparison
    // also sends a NaN offset down the early return.
    if (!(RecordSet::start_offset.get(ctx, set) >= 60.0f)) return 0;
    u32 byte = call(ctx, func_00100670, self, 1u);
    if (byte == 0) return 0;
    u32 device = call(ctx, func_002A44B0, self);
    u32 callback = device != 0 ? device + 148 : 0;
    u32 owner = ld<u32>(ctx, interrupt_dispatcher_ptr);
    bool present = call(ctx, func_002AADE0, self, InterruptDispatcher::vblank_callbacks.get(ctx, owner), callback) != 0;
    // The byte is inverted: 0 means the callback was registered and is now removed, 1 means it was
    // not there. start_callback_back registers it again only on 0, so a start never adds a
    // callback that was absent before.
    st<u8>(ctx, byte, present ? 0 : 1);
    if (present) call(ctx, func_002A8FB0, self, owner, callback);
    return byte;
}

// Undoes start_callback_out and must get the byte that call returned. The byte is given up whether
// or not the callback goes back, and the callback address is worked out again as device + 148,
// which has to match the address removed.
void start_callback_back(GuestContext* ctx, u32 byte, u32 self) {
    if (byte == 0) return;
    if (ld<u8>(ctx, byte) == 0) {
        u32 device = call(ctx, func_002A44B0, self);
        call(ctx, func_002A9030, self, ld<u32>(ctx, interrupt_dispatcher_ptr), device != 0 ? device + 148 : 0u, 0u);
    }
    call(ctx, func_001004B0, self, byte);
}

// Steps the keyframe holder by `step`, through a stack word.
void start_holder_step(GuestContext* ctx, u32 holder, f32 step, u32 self) {
    Frame f(ctx, 0x10);
    st_f(ctx, f.at(0), step);
    // The callee takes the address of the step. The float it returns is dropped here, while
    // play_step carries it on as the step for the rest of the frame.
    call(ctx, func_0015C070, self, holder, f.at(0));
}

// For every light record of type 300 and every active cue's actor.
template <class F>
void start_lights_on_actors(GuestContext* ctx, u32 set, u32 table, F&& each) {
    u32 lights = RecordSet::lights300.get(ctx, set);
    for (u32 i = 0; i < RecordSet::count300.get(ctx, set); ++i) {
        poll(ctx);
        u32 light = LightRecord::light.get(ctx, lights + LightRecord::size * i);
        // The cues are walked again for each light, so two lights and three playing actors give
        // six calls, grouped by light. If two cues lead to the same actor, it gets each light
        // twice.
        for (s32 c = 0; c < ActorCueTable::count.get(ctx, table); ++c) {
            poll(ctx);
            u32 cue = ActorCueTable::cues.get(ctx, table) + ActorCue::size * (u32)c;
            if (ActorCue::animation.get(ctx, cue) == 0) continue;
            u32 actor = cue_actor(ctx, table, cue);
            if (actor != 0) each(actor, light);
        }
    }
}

// The overlay element, or 0.
KV_INLINE u32 start_overlay_element(GuestContext* ctx, u32 set) {
    u32 holder = RecordSet::overlay.get(ctx, set);
    return holder != 0 ? ld<u32>(ctx, holder) : 0;
}
// Only an answer of exactly 1 counts as attached; any other value, non-zero ones included, reads
// as detached.
KV_INLINE bool start_attached(GuestContext* ctx, u32 root, u32 self) { return call(ctx, func_001419B0, self, root) == 1; }
}  // namespace

GUEST_FUNCTION2(0x00195060, 0x490, 0x00195FA0, 0x490, func_00195060) {
    u32 set = arg<0>(ctx), owner_in = arg<1>(ctx), parent_in = arg<2>(ctx);
    u32 byte = start_callback_out(ctx, set, self);
    // The gate's answer is ignored here, whereas the stop returns early when it is 0.
    vcall(ctx, set, RecordSet::vtable.offset, RecordSet::slot_gate, self);
    RecordSet::started.set(ctx, set, 1);
    u32 system = call(ctx, func_00139590, self);
    // Owner and parent are stored before anything is attached, because the overlay and the attach
    // slot below read them back from the set. The fallbacks reach only these fields: the calls
    // that take owner_in directly still get 0 when the caller passed 0.
    RecordSet::owner.set(ctx, set, owner_in != 0 ? owner_in : SystemObject::root_node.get(ctx, system));
    RecordSet::parent.set(ctx, set, parent_in != 0 ? parent_in : SystemObject::layout_view.get(ctx, system));
    f32 offset = RecordSet::start_offset.get(ctx, set);
    u32 holder = RecordSet::holder.get(ctx, set);
    // A set without a holder has nothing to attach its keyframe data to.
    if (RecordSet::keyframes.get(ctx, set) != 0 && holder != 0) {
        call(ctx, func_0015C310, self, holder, RecordSet::keyframes.get(ctx, set));
        // The last stretch of a long offset is left to two separate small steps. An offset of 10
        // steps the holder by 8, then by the two constants, and ends with func_0015CEB0; an offset
        // of 1.5 is one step of 1.5 without that call. At exactly 2 the first step is 0.
        if (offset >= 2.0f) {
            start_holder_step(ctx, holder, fsub(offset, 2.0f), self);
            start_holder_step(ctx, holder, eu_ld<f32>(ctx, start_step_a, "record set start: its first step"), self);
            start_holder_step(ctx, holder, eu_ld<f32>(ctx, start_step_b, "record set start: its second step"), self);
            call(ctx, func_0015CEB0, self, holder);
        } else {
            start_holder_step(ctx, holder, offset, self);
        }
    }
    u32 element = start_overlay_element(ctx, set);
    // An element that is already attached is not attached a second time. The test on the parent
    // keeps a null one from being passed on as the address 672.
    if (element != 0 && !start_attached(ctx, ld<u32>(ctx, element + 12), self)) {
        u32 parent = RecordSet::parent.get(ctx, set);
        vcall(ctx, element, 8, 112, self, parent != 0 ? parent + 672 : 0u);
    }
    // The steps below take a pointer, so the address of the set's own field is shared by the
    // lights, the actor table, the clock and the bound object. The field must keep its value until
    // the last of them has run.
    u32 start = RecordSet::start_offset.addr(set);
    for (u32 i = 0; i < RecordSet::count300.get(ctx, set); ++i) {
        poll(ctx);
        call(ctx, func_001CA560, self, RecordSet::lights300.get(ctx, set) + LightRecord::size * i, start);
    }
    for (u32 i = 0; i < RecordSet::count301.get(ctx, set); ++i) {
        poll(ctx);
        call(ctx, func_001CA560, self, RecordSet::lights301.get(ctx, set) + LightRecord::size * i, start);
    }
    vcall(ctx, set, RecordSet::vtable.offset, RecordSet::slot_attach, self, RecordSet::owner.get(ctx, set));
    u32 table = RecordSet::table.get(ctx, set);
    if (table != 0) {
        call(ctx, func_0019CAD0, self, table, set);
        start_lights_on_actors(ctx, set, table, [&](u32 actor, u32 light) {
            // For a light whose word at +16 is 2, slot 148 is called on the actor before slot 140
            // hands the light over.
            if (ld<u32>(ctx, light + 16) == 2) vcall(ctx, actor, ModeManager::vtable.offset, 148, self, 1u);
            vcall(ctx, actor, ModeManager::vtable.offset, 140, self, light);
        });
        call(ctx, func_0019C020, self, table, owner_in);
        call(ctx, func_0019C400, self, table, start, 0u);
    }
    // The returned float is not used, so the bound object below is stepped by the full start
    // offset. In play_step the clock runs before the lights and its result replaces the step.
    call(ctx, func_00198A20, self, set, start);
    u32 bound = RecordSet::bound.get(ctx, set);
    if (RecordSet::bound_flag.get(ctx, set) != 0 && bound != 0) {
        // The float at +4 of this data is the one play_step compares with the holder's +112 to
        // tell whether the keyframes still run.
        u32 data = holder != 0 ? ld<u32>(ctx, holder + 64) : 0;
        st_f(ctx, bound + 216, 0.0f);
        st_f(ctx, bound + 220, data != 0 ? ld_f(ctx, data + 4) : 0.0f);  // no holder: no length to give
        u32 record = ld<u32>(ctx, bound + 148);
        if (record != 0) call(ctx, func_001E2670, self, record, RecordSet::parent.get(ctx, set));
        u32 owner2 = RecordSet::owner2.get(ctx, set);
        call(ctx, func_001E2FB0, self, bound, owner2, owner2);
        call(ctx, func_001E1690, self, bound, start, owner_in);
        if (holder != 0) {
            Frame f(ctx, 0x20);
            // The holder was already fast-forwarded above, so these two quadwords belong to the
            // start offset. They are passed as copies in the frame, as play_step does each frame.
            st128(ctx, f.at(0), ld128(ctx, holder + 16));
            st128(ctx, f.at(16), ld128(ctx, holder + 32));
            call(ctx, func_001E11B0, self, bound, f.at(0), f.at(16));
        }
    }
    // Every path through the start has to end here; a return added further up would leave the
    // callback unregistered and the byte unreturned.
    start_callback_back(ctx, byte, self);
}

GUEST_FUNCTION_EU(0x00194CA0, 0x2A0, func_00194CA0) {
    u32 set = arg<0>(ctx), owner_in = arg<1>(ctx);
    // A gate answer of 0 makes the whole stop a no-op, and the started flag keeps its value.
    if (vcall(ctx, set, RecordSet::vtable.offset, RecordSet::slot_gate, self) == 0) return;
    RecordSet::started.set(ctx, set, 0);
    // This owner, the caller's or else the stored one, goes only to the actors' slot 24. The lists
    // and the detach slot are given the stored owner.
    u32 owner = owner_in != 0 ? owner_in : RecordSet::owner.get(ctx, set);
    for (u32 k = 0; k < 3; ++k) {  // no poll: three lists
        u32 list = record_set_list(ctx, set, k);
        if (list != 0) call(ctx, func_0016F380, self, list, RecordSet::owner.get(ctx, set));
    }
    u32 bound = RecordSet::bound.get(ctx, set);
    if (RecordSet::bound_flag.get(ctx, set) != 0 && bound != 0) {
        u32 owner2 = RecordSet::owner2.get(ctx, set);
        call(ctx, func_001E2D80, self, bound, owner2, owner2);
    }
    u32 table = RecordSet::table.get(ctx, set);
    if (table != 0) {
        for (s32 c = 0; c < ActorCueTable::count.get(ctx, table); ++c) {
            poll(ctx);
            u32 cue = ActorCueTable::cues.get(ctx, table) + ActorCue::size * (u32)c;
            u32 actor = cue_actor(ctx, table, cue);
            if (actor == 0 || ActorCue::animation.get(ctx, cue) == 0) continue;
            u32 root = ModeManager::root.get(ctx, actor);
            // An actor that is not attached is skipped, so its draw mode and colour stay as they
            // are.
            if (!start_attached(ctx, root, self)) continue;
            vcall(ctx, actor, ModeManager::vtable.offset, 24, self, owner);
            // The root is read again after slot 24 has run instead of reusing the value tested
            // above.
            RootObject::entry_flag.set(ctx, ModeManager::root.get(ctx, actor), 0);
            ModeManager::draw_mode.set(ctx, actor, ld<u16>(ctx, stop_draw_mode));
            Frame f(ctx, 0x10);
            for (u32 i = 0; i < 4; ++i) st_f(ctx, f.at(4 * i), 1.0f);  // no poll: white
            vcall(ctx, actor, ModeManager::vtable.offset, 64, self, f.at(0));
            call(ctx, func_001E50B0, self, actor);
        }
        // Counterpart of the slot 140 calls in the start. It covers the actors of all cues with an
        // animation, including those the loop above skipped as not attached.
        start_lights_on_actors(ctx, set, table,
                               [&](u32 actor, u32 light) { vcall(ctx, actor, ModeManager::vtable.offset, 144, self, light); });
    }
    u32 element = start_overlay_element(ctx, set);
    // Mirrors the start: the element is taken off only if it is attached.
    if (element != 0 && start_attached(ctx, ld<u32>(ctx, element + 12), self)) vcall(ctx, element, 8, 44, self);
    vcall(ctx, set, RecordSet::vtable.offset, RecordSet::slot_detach, self, RecordSet::owner.get(ctx, set));
    if (RecordSet::object_list.get(ctx, set) != 0) call(ctx, func_003B7880, self, RecordSet::object_list.get(ctx, set), 0u);
}

}  // namespace guest
