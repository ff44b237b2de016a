// The spline trail: the anchor trail smoothed by a key path through the last few anchor
// positions; each drawn frame after an update commits points sampled on the newest span.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

// Keeps a short history of anchor positions, newest first, and turns it into extra trail points.
// The update only marks that a key is due; the draw step consumes the mark, inserts the current
// anchor position, rebuilds the key path and samples its last span. Set-up allocates the history,
// which has to exist before the first update or draw. A restart empties it by resetting its count,
// and tear-down frees it together with the path.
GUEST_DECLARE2(func_0014A1A0, 0x0014A1A0, 0x0014A3A0);  // size a key path
GUEST_DECLARE2(func_0014A250, 0x0014A250, 0x0014A450);  // free a key path
GUEST_DECLARE2(func_0014A030, 0x0014A030, 0x0014A230);  // clear its keys
GUEST_DECLARE2(func_0014A0E0, 0x0014A0E0, 0x0014A2E0);  // open or closed
GUEST_DECLARE2(func_0014A0F0, 0x0014A0F0, 0x0014A2F0);  // add a key
GUEST_DECLARE2(func_0014A040, 0x0014A040, 0x0014A240);  // finish the path
GUEST_DECLARE2(func_00149C50, 0x00149C50, 0x00149E50);  // evaluate the path

namespace {
namespace ST = SplineTrailEmitter;

// Entry 0 is the newest position; the index is not checked against the capacity.
u32 spline_trail_entry(GuestContext* ctx, u32 obj, s32 i) { return ST::history.get(ctx, obj) + 16 * (u32)i; }

// Entries move one place up over the whole capacity, P becomes entry 0, the count grows to at
// most the capacity.
void spline_trail_insert(GuestContext* ctx, u32 obj, u32 p) {
    s32 capacity = ST::capacity.get(ctx, obj);
    // Copying from the top down moves each entry before it is overwritten; counting up would
    // spread entry 0 over the whole history. The entry at capacity - 1 drops out.
    for (s32 i = capacity - 2; i >= 0; --i) {
        poll(ctx);
        st128(ctx, spline_trail_entry(ctx, obj, i + 1), ld128(ctx, spline_trail_entry(ctx, obj, i)));
    }
    st128(ctx, spline_trail_entry(ctx, obj, 0), ld128(ctx, p));
    s32 count = ST::count.get(ctx, obj) + 1;
    ST::count.set(ctx, obj, count > capacity ? capacity : count);
}

u32 spline_trail_anchor(GuestContext* ctx, Frame& f, u32 at, u32 obj) {
    u32 p = f.at(at);
    st128(ctx, p, ld128(ctx, AnchorTrailEmitter::anchor.get(ctx, obj) + NodeWorld::translation));
    return p;
}

}  // namespace

GUEST_FUNCTION_EU(0x001D27D0, 0xE0, func_001D27D0) {
    u32 obj = arg<0>(ctx), keys = arg<1>(ctx), rect = arg<2>(ctx);
    s32 capacity = arg<3, s32>(ctx), samples = arg<4, s32>(ctx);
    f32 width = arg_f<0>(ctx);
    call(ctx, func_0014A1A0, self, obj + ST::path, (u32)capacity);
    // The update and the draw step write the history unchecked: without it they cannot run.
    u32 block = pe_alloc_checked(ctx, func_00100530, (u32)capacity * 16 + 16, self, "func_001D27D0");
    ST::history.set(ctx, obj, call(ctx, func_00102580, self, block, 0x00149480u, 0u, 16u, (u32)capacity));
    ST::count.set(ctx, obj, 0);
    ST::capacity.set(ctx, obj, capacity);
    ST::samples.set(ctx, obj, samples);
    // The point count handed on is scaled by samples + 1: 10 keys with 3 samples ask for 40.
    call(ctx, func_001D2B40, self, obj, keys * (u32)(samples + 1), rect, width);
}

// The zero count makes the next update with non-zero time fill the whole history from the new
// anchor, so no span reaches back to the old one.
GUEST_FUNCTION_EU(0x001D2630, 0x80, func_001D2630) {
    u32 obj = arg<0>(ctx);
    AnchorTrailEmitter::step_timer.set(ctx, obj, 0.0f);
    TrailElement::count.set(ctx, AnchorTrailEmitter::element.get(ctx, obj), 0);
    AnchorTrailEmitter::anchor.set(ctx, obj, arg<2>(ctx));
    call(ctx, func_001ED6F0, self, obj, arg<1>(ctx), 0u);
    ST::count.set(ctx, obj, 0);
    ST::new_key.set(ctx, obj, 0);
}

GUEST_FUNCTION_EU(0x001D23A0, 0x290, func_001D23A0) {
    u32 obj = arg<0>(ctx);
    // A step of zero time leaves the key mark as it is, so it adds no key by itself.
    if (arg_f<0>(ctx) == 0.0f) {
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 0x10);
    u32 p = spline_trail_anchor(ctx, f, 0, obj);
    ST::new_key.set(ctx, obj, 1);
    if (ST::count.get(ctx, obj) == 0) {
        // Each pass inserts the same position, so a capacity of 4 gives four equal keys and a
        // count of 4. From then on the count stays at the capacity until a restart.
        for (s32 i = 0; i < ST::capacity.get(ctx, obj); ++i) {
            poll(ctx);
            spline_trail_insert(ctx, obj, p);
        }
        u32 element = AnchorTrailEmitter::element.get(ctx, obj);
        call(ctx, func_0018C3C0, self, element, p);
        call(ctx, func_0018C2D0, self, element, 1u);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001D1FE0, 0x3C0, func_001D1FE0) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    // A hidden root leaves the key mark set, so the key is inserted at the next visible draw.
    // Several updates between two draws still add a single key.
    if (vcall(ctx, obj + ParticleEmitter::root, 16, ParticleEmitter::root_slot_hidden, self) != 0) return;
    Frame f(ctx, 0x70);
    u32 p = spline_trail_anchor(ctx, f, 0, obj);
    u32 w = f.at(0x10);
    st128(ctx, w, ld128(ctx, p));
    u32 element = AnchorTrailEmitter::element.get(ctx, obj);
    u32 path = obj + ST::path;
    if (ST::new_key.get(ctx, obj) != 0) {
        ST::new_key.set(ctx, obj, 0);
        spline_trail_insert(ctx, obj, p);
        s32 count = ST::count.get(ctx, obj);
        if (count >= 3) {
            call(ctx, func_0014A030, self, path);
            call(ctx, func_0014A0E0, self, path, 0u);
            // Entry 0 is the newest, so counting down adds the keys from oldest to newest and puts
            // the newest at the end of the path.
            for (s32 i = count - 1; i >= 0; --i) {
                poll(ctx);
                call(ctx, func_0014A0F0, self, path, spline_trail_entry(ctx, obj, i), 0.3f, 0.3f);
            }
            call(ctx, func_0014A040, self, path);
        }
        s32 samples = ST::samples.get(ctx, obj);
        // The path runs from 0 to 1 over count - 1 spans. With 4 keys and 3 samples the span is
        // 1/3 and the step 1/12, so t takes about 0.75, 0.833 and 0.917: inside the last span,
        // short of its end.
        f32 span = fdiv(1.0f, cvt_s_w(count - 1));
        f32 step = fdiv(span, cvt_s_w(samples + 1));
        f32 t = fadd(fsub(1.0f, span), step);
        for (s32 k = 0; k < samples; ++k) {
            poll(ctx);
            call(ctx, func_00149C50, self, w, path, -1, t);
            call(ctx, func_0018C3C0, self, element, w);
            call(ctx, func_0018C2D0, self, element, 1u);
            t = fadd(t, step);
        }
    }
    // W holds the last sample if any were taken in this draw, otherwise the anchor position copied
    // above.
    call(ctx, func_0018C3C0, self, element, w);
    u32 m = f.at(0x20);
    call(ctx, func_002AC130, self, m);
    matrix_copy(ctx, m, obj + ParticleEmitter::world_matrix);
    call(ctx, func_0018B840, self, element, m);
    call(ctx, func_001ED570, self, obj, a1, a2);
}

GUEST_FUNCTION_EU(0x001D26B0, 0x80, func_001D26B0) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_0014A250, self, obj + ST::path);
    // The array starts 16 bytes into its block, as the extra 16 bytes in the set-up's allocation
    // allow for, so the block to free begins 16 bytes below the stored address. The cleared
    // pointer makes a second tear-down skip this.
    if (u32 history = ST::history.get(ctx, obj)) call(ctx, func_00100430, self, history - 16);
    ST::history.set(ctx, obj, 0);
    call(ctx, func_001D2AE0, self, obj);
}

}  // namespace guest
