// The key-track cursor: plays a track of timed 16-bit codes after its start delay, once per reset.
#include "guest/front_end/front_end.h"

namespace guest {

// Advances a cursor by the frame time and publishes the current key's code. The reset must come
// first, as it copies delay and count from the track; with no track the count is 0 and playing
// returns at once.
GUEST_FUNCTION2(0x002BD880, 0xD0, 0x002C07D0, 0xD0, func_002BD880) {
    u32 c = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 delay = KeyTrackCursor::delay.get(ctx, c);
    if (!(delay <= 0.0f)) {  // a NaN delay counts as still running
        f32 rem = fsub(delay, dt);
        KeyTrackCursor::delay.set(ctx, c, rem);
        // The overshoot is carried into the clock: a delay of 0.5 with a step of 0.75 leaves
        // -0.25, so the clock gains 0.25.
        if (rem <= 0.0f) KeyTrackCursor::clock.set(ctx, c, fsub(KeyTrackCursor::clock.get(ctx, c), rem));
        return;
    }
    u16 index = KeyTrackCursor::index.get(ctx, c), count = KeyTrackCursor::count.get(ctx, c);
    if (index >= count) return;
    f32 clock = fadd(KeyTrackCursor::clock.get(ctx, c), dt);
    KeyTrackCursor::clock.set(ctx, c, clock);
    u32 key = KeyTrack::keys.get(ctx, KeyTrackCursor::track.get(ctx, c)) + KeyTrack::key_size * index;
    // Taken before the keys are passed: with ends 1.0 and 2.0 and the clock at 1.5, this call
    // still gives the first key's code and the next call the second's.
    KeyTrackCursor::code.set(ctx, c, ld<u16>(ctx, key));
    while (index < count && !(ld_f(ctx, key + 4) >= clock)) {  // a NaN end time is passed
        poll(ctx);
        ++index;
        KeyTrackCursor::index.set(ctx, c, index);
        key += KeyTrack::key_size;
    }
    if (index == count) KeyTrackCursor::code.set(ctx, c, KeyTrackCursor::no_code);
}

GUEST_FUNCTION_EU(0x002BD950, 0x50, func_002BD950) {
    u32 c = arg<0>(ctx);
    KeyTrackCursor::clock.set(ctx, c, 0.0f);
    KeyTrackCursor::index.set(ctx, c, 0);
    KeyTrackCursor::code.set(ctx, c, KeyTrackCursor::no_code);
    u32 track = KeyTrackCursor::track.get(ctx, c);
    if (track != 0) {
        KeyTrackCursor::delay.set(ctx, c, KeyTrack::delay.get(ctx, track));
        KeyTrackCursor::count.set(ctx, c, (u16)KeyTrack::count.get(ctx, track));
    } else {
        KeyTrackCursor::count.set(ctx, c, 0);
        KeyTrackCursor::delay.set(ctx, c, 0.0f);
    }
}

}  // namespace guest
