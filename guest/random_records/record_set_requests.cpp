// The two scene-wide passes of a record-built scene: one visibility request handed to every element
// set of the scene (its own, the bound object's and every playing actor's), and the step of its
// key-track cursors, which set the display value of the actors their tracks name.
#include "guest/random_records/random_records.h"

namespace guest {

GUEST_FUNCTION_EU(0x00199E40, 0xA0, func_00199E40) {
    u32 set = arg<0>(ctx);
    Frame f(ctx, 0x10);
    u32 r = f.at(0);
    st<u16>(ctx, r, (u16)((arg<1>(ctx) != 0 ? 1 : 0) | (arg<2>(ctx) != 0 ? 2 : 0)));
    u32 bound = RecordSet::bound.get(ctx, set);
    if (bound != 0) call(ctx, func_001E1220, self, bound, r);
    for (u32 i = 0; i < RecordSet::count_sets.get(ctx, set); ++i) {
        poll(ctx);
        call(ctx, func_001F2090, self, RecordSet::sets.get(ctx, set) + PackageElementSet::size * i, r);
    }
    if (RecordSet::overlay_set.get(ctx, set) != 0) call(ctx, func_001F2090, self, RecordSet::overlay_set.get(ctx, set), r);
    u32 table = RecordSet::table.get(ctx, set);
    if (table == 0) return;
    for (s32 c = 0; c < ActorCueTable::count.get(ctx, table); ++c) {
        poll(ctx);
        u32 cue = ActorCueTable::cues.get(ctx, table) + ActorCue::size * (u32)c;
        if (ActorCue::animation.get(ctx, cue) == 0) continue;
        u32 actor = cue_actor(ctx, table, cue);
        if (actor != 0) call(ctx, func_001E5710, self, actor, r);  // an empty slot is skipped
    }
}

// The Japanese program has a copy of it at 0x19B120, which its passes and state machine call.
GUEST_FUNCTION2(0x00199F60, 0x190, 0x0019B120, 0x190, func_00199F60) {
    u32 set = arg<0>(ctx), step = arg<1>(ctx);
    u32 result = 0;
    f32 threshold = ld_f(ctx, key_delay_limit);
    for (u32 k = 0; k < RecordSet::count_keys.get(ctx, set); ++k) {
        poll(ctx);
        u32 c = RecordSet::keys.get(ctx, set) + KeyTrackCursor::size * k;
        u32 track = KeyTrackCursor::track.get(ctx, c);
        u32 key = track != 0 ? ld<u16>(ctx, track + 12) : 255;
        if (key == 99) continue;
        if (!(KeyTrackCursor::index.get(ctx, c) < KeyTrackCursor::count.get(ctx, c))) continue;
        call(ctx, func_002BD880, self, c, ld_f(ctx, step));
        result = 1;
        u32 table = RecordSet::table.get(ctx, set);
        if (table == 0 || KeyTrackCursor::delay.get(ctx, c) > threshold) continue;
        track = KeyTrackCursor::track.get(ctx, c);
        s32 slot = actor_search(ctx, table, track != 0 ? ld<u16>(ctx, track + 12) : 255u);
        if (slot >= 0) call(ctx, func_00157FC0, self, cue_table_actor(ctx, table, (u32)slot), (u32)KeyTrackCursor::code.get(ctx, c));
    }
    ret(ctx, result);
}

}  // namespace guest
