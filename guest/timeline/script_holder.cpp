// The timeline script holder: the Task that owners keep, its five-step life, and the calls that
// reach its tracks by id (-2 stands for every track).
#include "guest/timeline/timeline.h"

namespace guest {

namespace {

constexpr s32 holder_every_track = -2;

// The first track's node, or 0 for a holder without a player or a player without tracks.
KV_INLINE u32 holder_first(GuestContext* ctx, u32 h) {
    u32 p = TimelineScriptHolder::player.get(ctx, h);
    return p != 0 ? TimelineTrack::first_node.get(ctx, p) : 0;
}

KV_INLINE u32 holder_target(GuestContext* ctx, u32 node) { return TimelineNode::target.get(ctx, node); }

// The first track whose id is `id`, or 0.
u32 holder_find(GuestContext* ctx, u32 h, s32 id) {
    for (u32 n = holder_first(ctx, h); n != 0; n = TimelineNode::next.get(ctx, n)) {
        poll(ctx);
        if (TimelineNode::id.get(ctx, n) == id) return n;
    }
    return 0;
}

// Slot `slot` with $a1 = value on every track (id -2) or on the first track with the id.
void holder_each_or_first(GuestContext* ctx, u32 self, u32 h, s32 id, u32 slot, u32 value) {
    if (id != holder_every_track) {
        u32 n = holder_find(ctx, h, id);
        if (n != 0) timeline_slot(ctx, holder_target(ctx, n), slot, self, value);
        return;
    }
    for (u32 n = holder_first(ctx, h); n != 0; n = TimelineNode::next.get(ctx, n)) {
        poll(ctx);
        timeline_slot(ctx, holder_target(ctx, n), slot, self, value);
    }
}

// Slot `slot` with $a1 = value on every track with the id (every track for -2).
void holder_each_with(GuestContext* ctx, u32 self, u32 h, s32 id, u32 slot, u32 value) {
    for (u32 n = holder_first(ctx, h); n != 0; n = TimelineNode::next.get(ctx, n)) {
        poll(ctx);
        if (id == holder_every_track || TimelineNode::id.get(ctx, n) == id)
            timeline_slot(ctx, holder_target(ctx, n), slot, self, value);
    }
}

// 1 when every sprite track answers slot +236 with a non-zero low byte (all are asked).
u32 holder_sprites_done(GuestContext* ctx, u32 self, u32 h) {
    u32 done = 1;
    for (u32 n = holder_first(ctx, h); n != 0; n = TimelineNode::next.get(ctx, n)) {
        poll(ctx);
        if (TimelineNode::kind.get(ctx, n) != 2) continue;
        if ((u8)timeline_slot(ctx, holder_target(ctx, n), 236, self) == 0) done = 0;
    }
    return done;
}

void holder_set_tables(GuestContext* ctx, u32 h) {
    TimelineScriptHolder::vtable.set(ctx, h, TimelineScriptHolder::vt_holder);
    u32 t = TimelineScriptHolder::task.get(ctx, h);
    st<u32>(ctx, t + 56, TimelineScriptHolder::vt_task);
    st<u32>(ctx, t + 20, TimelineScriptHolder::vt_task_items);
    st<u32>(ctx, t + 36, TimelineScriptHolder::vt_task_links);
    st<u32>(ctx, t + 60, h + TimelineScriptHolder::task_part - t);
}

}  // namespace

GUEST_FUNCTION_EU(0x0022C610, 0xA4, func_0022C610) {
    u32 h = arg<0>(ctx);
    if ((s16)arg<1>(ctx) != 0) {
        TimelineScriptHolder::task.set(ctx, h, h + TimelineScriptHolder::task_part);
        call(ctx, func_0013A040, self, h + TimelineScriptHolder::task_part, 1536u);
    }
    holder_set_tables(ctx, h);
    TimelineScriptHolder::target_word.set(ctx, h, 0);
    TimelineScriptHolder::byte12.set(ctx, h, 0);
    TimelineScriptHolder::word16.set(ctx, h, 0);
    TimelineScriptHolder::player.set(ctx, h, 0);
    TimelineScriptHolder::track_count.set(ctx, h, 0);
    TimelineScriptHolder::element_word.set(ctx, h, 0);
    ret(ctx, h);
}

// The destructor leaves the tracks alone: the end step deletes them.
GUEST_FUNCTION_EU(0x0022C560, 0xA4, func_0022C560) {
    u32 h = arg<0>(ctx), flags = arg<1>(ctx);
    if (h == 0) {
        ret(ctx, 0);
        return;
    }
    holder_set_tables(ctx, h);
    if (flags != 0) call(ctx, func_00139F30, self, h + TimelineScriptHolder::task_part, 0u);
    if ((s16)flags > 0) call(ctx, func_001004B0, self, h);
    ret(ctx, h);
}

GUEST_FUNCTION_EU(0x0022C3F0, 0x18, func_0022C3F0) {
    u32 h = arg<0>(ctx);
    TimelineScriptHolder::track_count.set(ctx, h, 0);
    TimelineScriptHolder::loaded.set(ctx, h, 0);
    st<u16>(ctx, TimelineScriptHolder::task.get(ctx, h), 0);
    TimelineScriptHolder::element_word.set(ctx, h, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x0022BE40, 0x8, func_0022BE40) { TimelineScriptHolder::target_word.set(ctx, arg<0>(ctx), arg<1>(ctx)); }

// Primes every track; a sprite track is also shown.
GUEST_FUNCTION_EU(0x0022BF30, 0x6C, func_0022BF30) {
    for (u32 n = holder_first(ctx, arg<0>(ctx)); n != 0; n = TimelineNode::next.get(ctx, n)) {
        poll(ctx);
        timeline_slot(ctx, holder_target(ctx, n), 16, self);
        if (TimelineNode::kind.get(ctx, n) == 2) timeline_slot(ctx, holder_target(ctx, n), 124, self, 1u);
    }
}

GUEST_FUNCTION_EU(0x0022BCD0, 0x50, func_0022BCD0) {
    holder_each_with(ctx, self, arg<0>(ctx), holder_every_track, 124, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x0022BAC0, 0x9C, func_0022BAC0) {
    holder_each_or_first(ctx, self, arg<0>(ctx), arg<1, s32>(ctx), 124, arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x0022BC10, 0x9C, func_0022BC10) {
    holder_each_or_first(ctx, self, arg<0>(ctx), arg<1, s32>(ctx), 160, arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x0022BD20, 0x88, func_0022BD20) {
    holder_each_with(ctx, self, arg<0>(ctx), arg<1, s32>(ctx), 136, 0u);
}

GUEST_FUNCTION_EU(0x0022BDB0, 0x88, func_0022BDB0) {
    holder_each_with(ctx, self, arg<0>(ctx), arg<1, s32>(ctx), 136, 1u);
}

// Slot +140 of the track with the id (its answer unchanged), or of every track until one says 0.
GUEST_FUNCTION_EU(0x0022BB60, 0xA4, func_0022BB60) {
    u32 h = arg<0>(ctx);
    s32 id = arg<1, s32>(ctx);
    if (id != holder_every_track) {
        u32 n = holder_find(ctx, h, id);
        ret(ctx, n != 0 ? timeline_slot(ctx, holder_target(ctx, n), 140, self) : 1u);
        return;
    }
    for (u32 n = holder_first(ctx, h); n != 0; n = TimelineNode::next.get(ctx, n)) {
        poll(ctx);
        if (timeline_slot(ctx, holder_target(ctx, n), 140, self) == 0) {
            ret(ctx, 0);
            return;
        }
    }
    ret(ctx, 1);
}

// Source rectangle of a track; for -2 the player's own class slot. An absent id does nothing.
GUEST_FUNCTION_EU(0x0022BA40, 0x7C, func_0022BA40) {
    u32 h = arg<0>(ctx), value = arg<1>(ctx);
    s32 id = (s16)arg<2>(ctx);
    if (id == holder_every_track) {
        u32 p = TimelineScriptHolder::player.get(ctx, h);
        vcall(ctx, p, 624, 56, self, value);
        return;
    }
    u32 n = holder_find(ctx, h, id);
    if (n != 0) timeline_slot(ctx, holder_target(ctx, n), 248, self, value);
}

// 1 unless the track with the id is a sprite track whose picture is not loaded yet.
GUEST_FUNCTION_EU(0x0022B9A0, 0x90, func_0022B9A0) {
    s32 id = (s16)arg<1>(ctx);
    u32 n = id == holder_every_track ? 0 : holder_find(ctx, arg<0>(ctx), id);
    if (n == 0 || vcall(ctx, n, 24, 8, self) == 0) {
        ret(ctx, 1);
        return;
    }
    ret(ctx, TimelineSpriteTrack::picture_flags.get(ctx, n - TimelineTrack::node) & 1u);
}

GUEST_FUNCTION_EU(0x0022BED0, 0x54, func_0022BED0) {
    for (u32 n = holder_first(ctx, arg<0>(ctx)); n != 0; n = TimelineNode::next.get(ctx, n)) {
        poll(ctx);
        if (TimelineNode::kind.get(ctx, n) == 2) timeline_slot(ctx, holder_target(ctx, n), 232, self);
    }
}

GUEST_FUNCTION_EU(0x0022BE50, 0x80, func_0022BE50) {
    u32 h = arg<0>(ctx);
    ret(ctx, TimelineScriptHolder::player.get(ctx, h) == 0 ? 1u : holder_sprites_done(ctx, self, h));
}

// The Task's step: 0 start, 1 load, 2 start the tracks, 3 wait for the sprites, 4 end.
GUEST_FUNCTION_EU(0x0022BFA0, 0x1F0, func_0022BFA0) {
    u32 h = arg<0>(ctx);
    u32 task = TimelineScriptHolder::task.get(ctx, h);
    u16 step = ld<u16>(ctx, task);
    if (step == 0) {
        st<u16>(ctx, task, 1);
        return;
    }
    if (step == 1) {
        for (u32 n = holder_first(ctx, h); n != 0; n = TimelineNode::next.get(ctx, n)) {
            poll(ctx);
            timeline_slot(ctx, holder_target(ctx, n), 32, self);
            if (timeline_slot(ctx, holder_target(ctx, n), 240, self) != 0) TimelineScriptHolder::loaded.set(ctx, h, 1);
        }
        if (TimelineScriptHolder::loaded.get(ctx, h) == 0) return;
        st<u16>(ctx, task, 2);
        step = 2;
    }
    if (step == 2) {
        for (u32 n = holder_first(ctx, h); n != 0; n = TimelineNode::next.get(ctx, n)) {
            poll(ctx);
            timeline_slot(ctx, holder_target(ctx, n), 20, self);
            if (TimelineNode::kind.get(ctx, n) == 2) timeline_slot(ctx, holder_target(ctx, n), 124, self, 0u);
        }
        for (u32 n = holder_first(ctx, h); n != 0; n = TimelineNode::next.get(ctx, n)) {
            poll(ctx);
            if (TimelineNode::kind.get(ctx, n) == 2) timeline_slot(ctx, holder_target(ctx, n), 232, self);
        }
        st<u16>(ctx, task, 3);
        return;
    }
    if (step == 3) {
        if (TimelineScriptHolder::player.get(ctx, h) != 0 && holder_sprites_done(ctx, self, h) == 0) return;
        st<u16>(ctx, task, 4);
        step = 4;
    }
    if (step == 4) {
        call(ctx, func_0022C410, self, h);
        call(ctx, func_00139AB0, self, TimelineScriptHolder::task.get(ctx, h));
    }
}

// Deletes the counted tracks from the last made to the first, then the player.
GUEST_FUNCTION_EU(0x0022C410, 0x140, func_0022C410) {
    u32 h = arg<0>(ctx);
    u32 p = TimelineScriptHolder::player.get(ctx, h);
    u32 n = p != 0 ? p + TimelineTrack::node : 0;
    while (n != 0 && TimelineNode::next.get(ctx, n) != 0) {
        poll(ctx);
        n = TimelineNode::next.get(ctx, n);
    }
    for (s32 i = 0; i < TimelineScriptHolder::track_count.get(ctx, h) && n != 0; ++i) {
        poll(ctx);
        s32 kind = TimelineNode::kind.get(ctx, n);
        u32 prev = TimelineNode::prev.get(ctx, n);
        u32 t = n - TimelineTrack::node;
        if (kind == 2) {
            vcall(ctx, t, 624, 208, self);
            vcall(ctx, t, 624, 252, self, 1u);
        } else if (kind == 1) {
            vcall(ctx, t, 624, 208, self);
            call(ctx, func_0022EC80, self, t, 1u);
        }
        n = prev;
    }
    call(ctx, func_0022EC80, self, p, 1u);
    TimelineScriptHolder::player.set(ctx, h, 0);
    TimelineScriptHolder::target_word.set(ctx, h, 0);
}

GUEST_FUNCTION_EU(0x0022B980, 0x8, func_0022B980) {}

GUEST_FUNCTION_EU(0x0022B990, 0xC, func_0022B990) { ret(ctx, 0x004A9238u); }

}  // namespace guest
