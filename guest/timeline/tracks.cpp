// The player and its tracks: creation from a relocated block, the constructors and destructors
// of the two track classes with their virtual bases, and the per-frame steps that fire due
// events through the interpreter.
#include "guest/root_object/root_object.h"
#include "guest/timeline/timeline.h"

namespace guest {

namespace {

// The picture's curves in the orders the destructor, the constructor and the step take them.
constexpr u32 tracks_teardown_curves[] = {2064, 1984, 1904, 1824, 1744, 1664};
constexpr u32 tracks_build_curves[] = {1664, 1744, 1824, 1904, 1984, 2064};
constexpr u32 tracks_step_curves[] = {1984, 2064, 1664, 1744, 1824, 1904};
// The TimelineTrack's curves: position, the four opacity channels, scale, rotation.
constexpr u32 tracks_value_curves[] = {0, 144, 224, 304, 384, 464, 544};

// The final vtables of a sprite track and its construction displacements, as its constructor
// leaves them and its destructor stores them again.
void tracks_sprite_tables(GuestContext* ctx, u32 t) {
    // Both bases are reached through the pointers kept in the object, not at fixed offsets,
    // because they stand at different places in a plain track and in a sprite track.
    u32 runner = TimelineTrack::runner.get(ctx, t);
    u32 target = TimelineRunner::target.get(ctx, runner);
    TimelineTrack::vtable.set(ctx, t, 0x004D96B0);
    TimelineRunner::vtable.set(ctx, runner, 0x004D9900);
    TimelineTarget::vtable.set(ctx, target, 0x004D97E8);
    TimelineTrack::node_vtable.set(ctx, t, 0x004D96B8);
    TimelineSpriteTrack::image_vtable.set(ctx, t, 0x004D9798);
    TimelineSpriteTrack::element_vtable.set(ctx, t, 0x004D97B0);
    u32 root = TimelineSpriteTrack::element_root.get(ctx, t);
    st<u32>(ctx, root + 16, 0x004D9944);
    // The displacement is where the sprite layout puts the target minus where it really is: 0 for
    // a target at t + TimelineSpriteTrack::target, which is where the in-charge constructor places
    // it.
    TimelineTarget::displacement.set(ctx, target, (s32)(t + TimelineSpriteTrack::target - target));
    st<s32>(ctx, root + 20, (s32)(t + TimelineSpriteTrack::root - root));
}

// The TimelineImageTrack stage's vtables; its target displacement is where its own layout puts
// the target.
void tracks_image_tables(GuestContext* ctx, u32 t) {
    u32 runner = TimelineTrack::runner.get(ctx, t);
    u32 target = TimelineRunner::target.get(ctx, runner);
    TimelineTrack::vtable.set(ctx, t, 0x004D9450);
    TimelineRunner::vtable.set(ctx, runner, 0x004D9668);
    TimelineTarget::vtable.set(ctx, target, 0x004D9550);
    TimelineTrack::node_vtable.set(ctx, t, 0x004D9458);
    TimelineSpriteTrack::image_vtable.set(ctx, t, 0x004D9538);
    // In a sprite track the target stands at TimelineSpriteTrack::target, so this comes to element
    // - target until tracks_sprite_tables stores 0 over it.
    TimelineTarget::displacement.set(ctx, target, (s32)(t + TimelineSpriteTrack::element - target));
}

// The TimelineImageTrack part's teardown: curves, colour curves, picture, TimelineTrack part.
void tracks_image_teardown(GuestContext* ctx, u32 self, u32 t) {
    // The tables go back to this stage first, so that a virtual call made during the teardown
    // can't land in a derived part the caller has already torn down.
    tracks_image_tables(ctx, t);
    for (u32 c : tracks_teardown_curves) {
        poll(ctx);
        call(ctx, func_001F1A30, self, t + c, -1);
    }
    // Twelve curves destroyed as an array: the three groups of four that func_0022E000 steps one
    // by one.
    call(ctx, func_00102360, self, t + TimelineSpriteTrack::colours, 0x001F1A30u, KeyframeCurve::size, 12u);
    call(ctx, func_0014F8D0, self, t + TimelineSpriteTrack::image, 0u);
    // Passed 0 rather than the caller's flags: both callers handle the shared bases and the
    // freeing themselves once this returns.
    call(ctx, func_0022EC80, self, t, 0u);
}

// The runner's tests before a step: 1 when the track may run this frame (counting down the
// start delay otherwise).
bool tracks_may_run(GuestContext* ctx, u32 self, u32 r) {
    if (vcall(ctx, r, 28, 36, self) != 0) return false;
    // The constructors clear the flags, so a new track stands still until bit 0 is set.
    if ((TimelineRunner::flags.get(ctx, r) & 1) == 0) return false;
    f32 delay = TimelineRunner::start_delay.get(ctx, r);
    // The delay has to drop below 0, so a delay of 0 still costs a frame. With a step of 1.0, a
    // delay of 2.0 goes to 1, 0 and -1 over three waiting frames and the track runs on the fourth;
    // from then on the delay is left alone.
    if (!(delay < 0.0f)) {
        TimelineRunner::start_delay.set(ctx, r, fsub(delay, ld_f(ctx, default_draw_step)));
        return false;
    }
    return true;
}

}  // namespace

// Makes the player and one track per block entry, linked in entry order under their parents.
GUEST_FUNCTION_EU(0x0022C190, 0x260, func_0022C190) {
    u32 h = arg<0>(ctx), b = arg<1>(ctx);
    u32 p = timeline_alloc(ctx, TimelineTrack::size, self, "timeline player");
    call(ctx, func_0022EDE0, self, p, 1u);
    TimelineScriptHolder::player.set(ctx, h, p);
    vcall(ctx, p, 624, 20, self);
    // -2 can't be taken for an entry's index or for the -1 that hangs an entry directly under the
    // player.
    TimelineTrack::id.set(ctx, p, -2);
    u32 tail = 0;
    for (s32 i = 0; i < TimelineScriptBlock::count.get(ctx, b); ++i) {
        poll(ctx);
        u32 t;
        if (call(ctx, func_0022B810, self, b, (u32)i) == 0) {
            t = timeline_alloc(ctx, TimelineTrack::size, self, "timeline track");
            call(ctx, func_0022EDE0, self, t, 1u);
        } else {
            t = timeline_alloc(ctx, TimelineSpriteTrack::size, self, "timeline sprite track");
            call(ctx, func_0022E3B0, self, t, 1u, TimelineScriptHolder::element_word.get(ctx, h));
        }
        u32 n = t + TimelineTrack::node;
        p = TimelineScriptHolder::player.get(ctx, h);
        // On the first round the list is empty and the player's own node serves as the tail, so
        // the first track is linked behind it; later rounds append to the node linked last.
        if (TimelineTrack::first_node.get(ctx, p) == 0) tail = p + TimelineTrack::node;
        TimelineNode::next.set(ctx, tail, n);
        TimelineNode::prev.set(ctx, n, tail);
        tail = n;
        u32 a = TimelineNode::target.get(ctx, n);
        timeline_slot(ctx, a, 12, self);
        timeline_slot(ctx, a, 24, self);
        TimelineNode::id.set(ctx, n, (s16)i);
        TimelineNode::parent_id.set(ctx, n, (s16)call(ctx, func_0022B7D0, self, b, (u32)i));
        s16 pid = (s16)call(ctx, func_0022B7D0, self, b, (u32)i);
        u32 parent = 0;
        if (pid == -1) {
            parent = p + TimelineTrack::node;
        } else {
            // Only tracks linked so far are searched, so a parent must come before its children in
            // the block. Entry 2 with parent 0 finds the first track; with parent 5 it finds
            // nothing and its parent stays 0.
            for (u32 m = TimelineTrack::first_node.get(ctx, p); m != 0; m = TimelineNode::next.get(ctx, m)) {
                poll(ctx);
                if (TimelineNode::id.get(ctx, m) == pid) {
                    parent = m;
                    break;
                }
            }
        }
        TimelineNode::parent.set(ctx, n, parent);
        timeline_slot(ctx, a, 164, self, (u32)(u16)call(ctx, func_0022B7B0, self, b, (u32)i));
        timeline_slot(ctx, a, 44, self, call(ctx, func_0022B7F0, self, b, (u32)i));
        timeline_slot(ctx, a, 52, self, TimelineScriptHolder::target_word.get(ctx, h));
        timeline_slot(ctx, a, 48, self);
        TimelineScriptHolder::track_count.set(ctx, h, (s16)(TimelineScriptHolder::track_count.get(ctx, h) + 1));
    }
}

// TimelineTrack constructor; in charge, it builds its TimelineTarget and TimelineRunner bases.
GUEST_FUNCTION_EU(0x0022EDE0, 0x160, func_0022EDE0) {
    u32 t = arg<0>(ctx);
    if ((s16)arg<1>(ctx) != 0) {
        // These pointers come first because the steps below read the target back through them. A
        // sprite track passes 0 instead, having placed the bases at its own offsets.
        st<u32>(ctx, t + TimelineTrack::runner_part, t + TimelineTrack::target);
        TimelineTrack::node_target.set(ctx, t, t + TimelineTrack::target);
        TimelineTrack::runner.set(ctx, t, t + TimelineTrack::runner_part);
        TimelineTarget::vtable.set(ctx, t + TimelineTrack::target, timeline_vt_target_base);
        TimelineRunner::vtable.set(ctx, t + TimelineTrack::runner_part, timeline_vt_runner_own);
        u32 a = TimelineRunner::target.get(ctx, t + TimelineTrack::runner_part);
        TimelineTarget::vtable.set(ctx, a, timeline_vt_runner_target);
        TimelineTarget::displacement.set(ctx, a, (s32)(t + TimelineTrack::runner_part + TimelineRunner::own_target - a));
        TimelineRunner::flags.set(ctx, t + TimelineTrack::runner_part, 0);
        TimelineRunner::events.set(ctx, t + TimelineTrack::runner_part, 0);
        TimelineRunner::pictures.set(ctx, t + TimelineTrack::runner_part, 0);
    }
    call(ctx, func_001F1A80, self, t);
    TimelineTrack::node_vtable.set(ctx, t, timeline_vt_node_own);
    // Read through the pointer, since under a sprite track the target isn't at
    // TimelineTrack::target.
    u32 a = TimelineTrack::node_target.get(ctx, t);
    TimelineTarget::vtable.set(ctx, a, timeline_vt_node_target);
    TimelineTarget::displacement.set(ctx, a, (s32)(t + TimelineTrack::node + TimelineNode::own_target - a));
    u32 n = t + TimelineTrack::node;
    TimelineNode::prev.set(ctx, n, 0);
    TimelineNode::next.set(ctx, n, 0);
    TimelineNode::parent.set(ctx, n, 0);
    TimelineNode::kind.set(ctx, n, -1);
    TimelineNode::id.set(ctx, n, 0);
    TimelineNode::parent_id.set(ctx, n, 0);
    TimelineTrack::vtable.set(ctx, t, TimelineTrack::vt_track);
    u32 runner = TimelineTrack::runner.get(ctx, t);
    TimelineRunner::vtable.set(ctx, runner, TimelineTrack::vt_runner);
    TimelineTarget::vtable.set(ctx, TimelineRunner::target.get(ctx, runner), TimelineTrack::vt_target);
    TimelineTrack::node_vtable.set(ctx, t, TimelineTrack::vt_node);
    // 0 in a complete TimelineTrack; under a sprite track it holds the difference until the later
    // stages store their own.
    TimelineTarget::displacement.set(ctx, a, (s32)(t + TimelineTrack::target - a));
    call(ctx, func_001023D0, self, t + TimelineTrack::opacity, 0x001F1A80u, 0x001F1A30u, KeyframeCurve::size, 4u);
    call(ctx, func_001F1A80, self, t + TimelineTrack::scale);
    call(ctx, func_001F1A80, self, t + TimelineTrack::rotation);
    ret(ctx, t);
}

// TimelineSpriteTrack constructor: the TimelineTrack part, then the TimelineImageTrack stage,
// then the 2D element and the final tables.
GUEST_FUNCTION_EU(0x0022E3B0, 0x21C, func_0022E3B0) {
    u32 t = arg<0>(ctx), w = arg<2>(ctx);
    if ((s16)arg<1>(ctx) != 0) {
        st<u32>(ctx, t + TimelineSpriteTrack::runner_part, t + TimelineSpriteTrack::target);
        TimelineTrack::node_target.set(ctx, t, t + TimelineSpriteTrack::target);
        TimelineTrack::runner.set(ctx, t, t + TimelineSpriteTrack::runner_part);
        TimelineSpriteTrack::element_root.set(ctx, t, t + TimelineSpriteTrack::root);
        TimelineTarget::vtable.set(ctx, t + TimelineSpriteTrack::target, timeline_vt_target_base);
        TimelineRunner::vtable.set(ctx, t + TimelineSpriteTrack::runner_part, timeline_vt_runner_own);
        u32 a = TimelineRunner::target.get(ctx, t + TimelineSpriteTrack::runner_part);
        TimelineTarget::vtable.set(ctx, a, timeline_vt_runner_target);
        TimelineTarget::displacement.set(ctx, a, (s32)(t + TimelineSpriteTrack::root - a));
        TimelineRunner::flags.set(ctx, t + TimelineSpriteTrack::runner_part, 0);
        TimelineRunner::events.set(ctx, t + TimelineSpriteTrack::runner_part, 0);
        TimelineRunner::pictures.set(ctx, t + TimelineSpriteTrack::runner_part, 0);
        // The root is built here, before the parts that share it; the element's constructor
        // further down is passed 0, which in these constructors means that the bases are already
        // in place.
        call(ctx, func_00141AA0, self, t + TimelineSpriteTrack::root);
    }
    // With 1 this would point the track at a plain track's base positions and undo the placing
    // above.
    call(ctx, func_0022EDE0, self, t, 0u);
    call(ctx, func_0014F940, self, t + TimelineSpriteTrack::image);
    tracks_image_tables(ctx, t);
    call(ctx, func_0022E800, self, t + 692);
    call(ctx, func_001023D0, self, t + TimelineSpriteTrack::colours, 0x001F1A80u, 0x001F1A30u, KeyframeCurve::size, 12u);
    for (u32 c : tracks_build_curves) {
        poll(ctx);
        call(ctx, func_001F1A80, self, t + c);
    }
    // Called while the TimelineImageTrack stage's tables are in place; after tracks_sprite_tables
    // the same call would look in the final tables.
    vcall(ctx, t, 624, 20, self);
    call(ctx, func_0014C680, self, t + TimelineSpriteTrack::element, 0u);
    tracks_sprite_tables(ctx, t);
    TimelineSpriteTrack::owner_word.set(ctx, t, w);
    ret(ctx, t);
}

// Destructor of a sprite track, undoing func_0022E3B0 backwards: element, picture stage, then the
// bases. Flags of 0 destroy the parts but leave bases and memory, -1 also takes the bases back,
// and 1 does that and frees the memory. A null track returns 0 with nothing touched.
GUEST_FUNCTION_EU(0x0022E180, 0x224, func_0022E180) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    tracks_sprite_tables(ctx, t);
    call(ctx, func_0014C530, self, t + TimelineSpriteTrack::element, 0u);
    tracks_image_teardown(ctx, self, t);
    if (flags != 0) {
        // The vtable must be stored before the call, which looks up its function through that same
        // word at root + 16.
        st<u32>(ctx, t + TimelineSpriteTrack::root + 16, RootObject::vt_root);
        vcall(ctx, t + TimelineSpriteTrack::root, 16, 12, self);
        TimelineRunner::vtable.set(ctx, t + TimelineSpriteTrack::runner_part, timeline_vt_runner_own);
        u32 a = TimelineRunner::target.get(ctx, TimelineTrack::runner.get(ctx, t));
        TimelineTarget::vtable.set(ctx, a, timeline_vt_runner_target);
        TimelineTarget::displacement.set(ctx, a, (s32)(t + TimelineSpriteTrack::root - a));
        TimelineRunner::events.set(ctx, t + TimelineSpriteTrack::runner_part, 0);
        TimelineRunner::pictures.set(ctx, t + TimelineSpriteTrack::runner_part, 0);
    }
    // Freeing comes last, as the steps above still read and write the object; the address returned
    // is then only a number.
    if ((s16)flags > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

// Destructor of a track that ends at the TimelineImageTrack stage: the same flags as
// func_0022E180, but no element or root to undo.
GUEST_FUNCTION_EU(0x0022E5D0, 0x164, func_0022E5D0) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    tracks_image_teardown(ctx, self, t);
    if (flags != 0) {
        // In this layout the runner part starts at 2152 with the pointer to its target, so 2180 is
        // its vtable at 28, the same offset tracks_may_run calls through.
        st<u32>(ctx, t + 2180, timeline_vt_runner_own);
        u32 a = ld<u32>(ctx, t + 2152);
        TimelineTarget::vtable.set(ctx, a, timeline_vt_runner_target);
        TimelineTarget::displacement.set(ctx, a, (s32)(t + 2184 - a));
        st<u32>(ctx, t + 2172, 0);
        st<u32>(ctx, t + 2176, 0);
    }
    if ((s16)flags > 0) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

// One frame of a track: count the delays down, fire every due event, step the curves.
GUEST_FUNCTION_EU(0x0022EAE0, 0x19C, func_0022EAE0) {
    u32 t = arg<0>(ctx);
    u32 r = TimelineTrack::runner.get(ctx, t);
    if (!tracks_may_run(ctx, self, r)) return;
    TimelineRunner::time_left.set(ctx, r, fsub(TimelineRunner::time_left.get(ctx, r), ld_f(ctx, default_draw_step)));
    while (TimelineRunner::time_left.get(ctx, r) <= 0.0f) {
        poll(ctx);
        // Asked again before each event, because the one just fired may have changed the answer.
        // Leaving the loop skips the remaining events, but the curves below still move this frame.
        if (vcall(ctx, r, 28, 36, self) != 0) break;
        if (vcall(ctx, r, 28, 36, self) != 0) break;
        // The overshoot is 0 or negative and is added to the wait the event leaves, so lateness
        // doesn't build up. With 0.5 left and a step of 1.0, over is -0.5; a next wait of 3.0
        // becomes 2.5.
        f32 over = TimelineRunner::time_left.get(ctx, r);
        call(ctx, func_0022EF70, self, r);
        TimelineRunner::time_left.set(ctx, r, fadd(TimelineRunner::time_left.get(ctx, r), over));
    }
    for (u32 c : tracks_value_curves) {
        poll(ctx);
        call(ctx, func_001F1AB0, self, t + c, ld_f(ctx, default_draw_step));
    }
}

// One frame of a sprite track: the TimelineTrack step and the picture's curves; a loaded picture
// is brought up to date every frame, even on a stopped track.
GUEST_FUNCTION_EU(0x0022E000, 0x148, func_0022E000) {
    u32 t = arg<0>(ctx);
    if (tracks_may_run(ctx, self, TimelineTrack::runner.get(ctx, t))) {
        // func_0022EAE0 runs the same tests again. That doesn't count the delay twice: it is
        // already below 0 here, and a negative delay isn't changed.
        call(ctx, func_0022EAE0, self, t);
        for (u32 g = 0; g < 3; ++g) {
            poll(ctx);
            for (u32 k = 0; k < 4; ++k) {
                poll(ctx);
                // 320 is four curves of 80: group 2, curve 3 is at 640 + 240 = 880, the last of
                // the twelve.
                call(ctx, func_0022E150, self, t + TimelineSpriteTrack::colours + 320 * g + 80 * k);
            }
        }
        for (u32 c : tracks_step_curves) {
            poll(ctx);
            call(ctx, func_0022E150, self, t + c);
        }
    }
    if (TimelineSpriteTrack::picture_flags.get(ctx, t) & 1) vcall(ctx, t, 624, 48, self);
}

// Sets bit 2 of the runner's flags for a non-zero argument and clears it for 0; the other bits,
// bit 0 among them, keep their values.
GUEST_FUNCTION_EU(0x0022EF40, 0x28, func_0022EF40) {
    u32 r = arg<0>(ctx);
    u8 f = TimelineRunner::flags.get(ctx, r);
    TimelineRunner::flags.set(ctx, r, arg<1>(ctx) == 0 ? (u8)(f & ~4u) : (u8)(f | 4u));
}

GUEST_FUNCTION_EU(0x0022BA30, 0x8, func_0022BA30) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x0022BCB0, 0x8, func_0022BCB0) { ret_f(ctx, KeyframeCurve::x.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0022BCC0, 0x8, func_0022BCC0) { ret_f(ctx, KeyframeCurve::y.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0022C550, 0x8, func_0022C550) {}
GUEST_FUNCTION_EU(0x0022C6C0, 0x8, func_0022C6C0) {}

}  // namespace guest
