// TrackSet: up to eight keyframe tracks of a resource package with one play time, advanced each
// frame (clamped, or wrapped when looping) and evaluated into single values or a vector.
#include "guest/game_sound/game_sound.h"

namespace guest {

namespace {
u32 track_set_track(GuestContext* ctx, u32 set, u32 i) { return ld<u32>(ctx, set + TrackSet::tracks + 4 * i); }
// The tracks attached: as many as the data has, at most the set's eight.
u32 track_set_count(GuestContext* ctx, u32 set) {
    s32 n = TrackSetData::count.get(ctx, TrackSet::data.get(ctx, set));
    return n <= 0 ? 0 : n > (s32)TrackSet::capacity ? TrackSet::capacity : (u32)n;
}
f32 track_set_sample(GuestContext* ctx, u32 set, u32 track, u32 interpolate, u32 self) {
    call(ctx, func_0015C970, self, track + Track::first_key, track + 4, set + TrackSet::time.offset, interpolate);
    return ret_f_of(ctx);
}
// The first attached track of a type, searched only when its bit is in the mask; 0 for none.
u32 track_set_find(GuestContext* ctx, u32 set, u32 type) {
    if (((TrackSet::types.get(ctx, set) >> (type & 15)) & 1) == 0 || TrackSet::data.get(ctx, set) == 0) return 0;
    for (u32 i = 0, n = track_set_count(ctx, set); i < n; ++i) {
        poll(ctx);
        u32 t = track_set_track(ctx, set, i);
        if ((u32)Track::type.get(ctx, t) == type) return t;
    }
    return 0;
}
u32 track_set_visible(GuestContext* ctx, u32 set, u32 self) {
    u32 t = track_set_find(ctx, set, eu_ld<u16>(ctx, gs_visibility_type, "track set: the visibility track type"));
    return t != 0 && track_set_sample(ctx, set, t, 0, self) == 0.0f ? 0 : 1;
}
}  // namespace

// Attach: the tracks' addresses and their type bits; more than eight tracks attach the first eight.
GUEST_FUNCTION_EU(0x001B8C20, 0x70, func_001B8C20) {
    u32 set = arg<0>(ctx), data = arg<1>(ctx);
    if (data == 0) return;
    TrackSet::data.set(ctx, set, data);
    s32 n = TrackSetData::count.get(ctx, data);
    if (n > (s32)TrackSet::capacity) {
        log_line("sound", "track set data at %08X has %d tracks: the first eight are attached", data, n);
        n = TrackSet::capacity;
    }
    u32 t = data + TrackSetData::first;
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u32>(ctx, set + TrackSet::tracks + 4 * (u32)i, t);
        TrackSet::types.set(ctx, set, (u16)(TrackSet::types.get(ctx, set) | 1u << (Track::type.get(ctx, t) & 15)));
        t += (u32)Track::size.get(ctx, t);
    }
}

GUEST_FUNCTION_EU(0x001B8C90, 0x10, func_001B8C90) {
    TrackSet::time.set(ctx, arg<0>(ctx), 0.0f);
    TrackSet::loop.set(ctx, arg<0>(ctx), 0);
}

// Advance by half the frame time; a looping set wraps only over a positive end time.
GUEST_FUNCTION2(0x001B8B40, 0xE0, 0x001B9E40, 0xE0, func_001B8B40) {
    u32 set = arg<0>(ctx);
    u32 data = TrackSet::data.get(ctx, set);
    if (data == 0) return;
    f32 time = fadd(TrackSet::time.get(ctx, set), fmul(0.5f, ld_f(ctx, arg<1>(ctx))));
    f32 end = TrackSetData::end.get(ctx, data);
    if (TrackSet::loop.get(ctx, set) != 0) {
        if (end > 0.0f) {
            while (time >= end) {
                poll(ctx);
                time = fsub(time, end);
            }
        }
    } else if (time > end) {
        time = end;
    }
    TrackSet::time.set(ctx, set, time);
}

GUEST_FUNCTION_EU(0x001B8A80, 0xC0, func_001B8A80) { ret(ctx, track_set_visible(ctx, arg<0>(ctx), self)); }

GUEST_FUNCTION_EU(0x001B89D0, 0xB0, func_001B89D0) {
    u32 set = arg<0>(ctx);
    u32 t = track_set_find(ctx, set, ld<u16>(ctx, gs_fade_type));
    ret_f(ctx, t == 0 ? 1.0f : fsub(1.0f, track_set_sample(ctx, set, t, 1, self)));
}

namespace {
// The per-type store of the table's entry at `at`.
void track_set_store(GuestContext* ctx, u32 vector, u32 at, f32 v) {
    if (at == 0xB0) st_f(ctx, vector + 0, v);
    else if (at == 0xB8) st_f(ctx, vector + 4, v);
    else if (at == 0xC0) st_f(ctx, vector + 8, v);
    else if (at == 0xC8) st_f(ctx, vector + 12, fsub(1.0f, v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v));
}
// The evaluation loop from track i.
void track_set_eval(GuestContext* ctx, u32 set, u32 vector, u16 mask, u32 i, u32 self) {
    for (u32 n = track_set_count(ctx, set); i < n; ++i) {
        poll(ctx);
        u32 t = track_set_track(ctx, set, i);
        u32 type = (u32)Track::type.get(ctx, t);
        if (((mask >> (type & 15)) & 1) == 0) continue;
        f32 v = track_set_sample(ctx, set, t, 1, self);
        if (type > 10) continue;
        track_set_store(ctx, vector, ld<u32>(ctx, 0x00495BE0 + 4 * type) - self, v);
    }
    ret(ctx, 1);
}
}  // namespace

// Evaluate into a vector: each track whose type is in the mask, stored as the table at 0x495BE0
// sends its type (x, y, z, or 1 - the value clamped to 0..1 in w). A per-type store entered
// through the table stores the value the sample left in $f0 and goes on with the loop from the
// next track, with the loop's values where the function keeps them: $s0 the set, $s1 the vector,
// $s2 the mask and $s3 the track index.
GUEST_FUNCTION_EU(0x001B8870, 0x160, func_001B8870) {
    if (entry != 0) {
        u32 set = (u32)reg(ctx, S0), vector = (u32)reg(ctx, S1);
        track_set_store(ctx, vector, entry - self, ret_f_of(ctx));
        return track_set_eval(ctx, set, vector, (u16)reg(ctx, S2), (u32)reg(ctx, S3) + 1, self);
    }
    u32 set = arg<0>(ctx), vector = arg<1>(ctx);
    u16 mask = ld<u16>(ctx, arg<2>(ctx));
    if ((mask & TrackSet::types.get(ctx, set)) == 0) return ret(ctx, 0);
    track_set_eval(ctx, set, vector, mask, 0, self);
}
GUEST_ENTRY_EU(0x001B8920, func_001B8870);
GUEST_ENTRY_EU(0x001B8928, func_001B8870);
GUEST_ENTRY_EU(0x001B8930, func_001B8870);
GUEST_ENTRY_EU(0x001B8938, func_001B8870);
GUEST_ENTRY_EU(0x001B8988, func_001B8870);

// Apply to a target of the owner: visibility through the owner's object, then the vector read,
// evaluated and written back through the owner's accessor.
// The Japanese copy lies 0x1300 higher, as the track advance's does; it keeps its European size
// (the next copy placed lies beyond the evaluation's).
GUEST_FUNCTION2(0x001B8750, 0x120, 0x001B9A50, 0x120, func_001B8750) {
    u32 owner = arg<0>(ctx), target = arg<1>(ctx);
    u32 visible = track_set_visible(ctx, owner, self);
    vcall(ctx, ld<u32>(ctx, owner + 256), 16, 28, self, visible == 0 ? 1u : 0u);
    u32 accessor = ld<u32>(ctx, owner + 276);
    Frame f(ctx, 32);
    u32 vector = f.at(0);
    call_ptr(ctx, ld<u32>(ctx, accessor + 68), self, vector, target);
    call(ctx, func_001B8870, self, owner, vector, eu_data(ctx, gs_vector_types, "track set: the vector track types"));
    call_ptr(ctx, ld<u32>(ctx, accessor + 64), self, target, vector);
}

}  // namespace guest
