// Where a flying prompt lands: every prompt that will be in the column when the marker arrives is
// predicted (listed ones moving down, pending spawns entering at the top, other flying ones
// landing), the heights are sorted, and the marker lands in the middle of the largest gap.
#include "guest/option_classes/clash_panels.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

namespace {

namespace P = ClashSidePanel;
namespace R = PromptRecord;
constexpr u32 placement_durations = 0x004BB3F0;  // the marker's grow, fly and shrink times
constexpr u32 placement_speeds = 0x004BB360;     // column speed per level
constexpr u32 placement_lower_bound = 0x004FFFF0;
constexpr u32 placement_starts = 0x004FFFF4;  // {x, y} for side 0, then side 1

// The work area of the panel, bounded to its 41 pairs: the list head follows it.
struct PlacementArea {
    GuestContext* ctx;
    u32 at;
    u32 count = 0;
    bool full_logged = false;

    u32 pair(u32 i) const { return at + PlacementPair::size * i; }
    f32 height(u32 i) const { return PlacementPair::height.get(ctx, pair(i)); }
    // Writes the pair at the next free place; it stays when `stays`.
    void put(f32 h, u32 record, bool stays) {
        if (count >= PlacementPair::capacity) {
            if (!full_logged) log_line("guest", "prompt placement: more than %u heights; the rest are left out", PlacementPair::capacity);
            full_logged = true;
            return;
        }
        PlacementPair::height.set(ctx, pair(count), h);
        PlacementPair::record.set(ctx, pair(count), record);
        if (stays) ++count;
    }
    bool full() const { return count >= PlacementPair::capacity; }
};

// The countdown as the guest converts it: to an unsigned integer by truncation and back.
f32 placement_whole(f32 v) {
    u32 n = v < 2147483648.0f ? (u32)cvt_w_s(v) : (u32)cvt_w_s(fsub(v, 2147483648.0f)) ^ 0x80000000u;
    return (f32)n;
}

}  // namespace

// $a0 the panel, $a1 the start vector, $a2 the landing vector, $f12 the icon's x, $f13 the
// record's preferred height; $f0 the lead time of the flight.
GUEST_FUNCTION_EU(0x00354FC0, 0x4B0, func_00354FC0) {
    u32 panel = arg<0>(ctx), start = arg<1>(ctx), landing = arg<2>(ctx);
    f32 x = arg_f<0>(ctx), preferred = arg_f<1>(ctx);
    u32 records = P::prompts.get(ctx, panel);
    f32 big = ld_f(ctx, ld<u32>(ctx, records + R::icon.offset) + PromptSprite::height.offset);
    f32 half = fdiv(big, 2.0f);
    f32 lead = fadd(fadd(ld_f(ctx, placement_durations + 4), ld_f(ctx, placement_durations)), ld_f(ctx, placement_durations + 8));
    f32 g = ld_f(ctx, default_draw_step);
    f32 tg = fmul(ld_f(ctx, placement_speeds + 4 * P::value.get(ctx, panel)), g);
    f32 v = fsub(preferred, 20.0f), lo = ld_f(ctx, placement_lower_bound), hi = fsub(394.0f, big);
    f32 bound = lo > v ? lo : (hi < v ? hi : v);
    PlacementArea area{ctx, panel + P::pairs};
    area.put(bound, 0, true);

    f32 left = lead;
    for (s32 at = P::head.get(ctx, panel); at != -1;) {
        poll(ctx);
        u32 r = records + R::size * (u32)at;
        f32 h = fadd(PromptSprite::y.get(ctx, R::icon.get(ctx, r)), fmul(tg, fdiv(lead, g)));
        area.put(h, r, h < bound);
        if (h < bound && h < 0.0f) {
            left = 0.0f;
            break;
        }
        at = R::next.get(ctx, r);
    }

    left = fsub(left, fsub(placement_whole(P::countdown.get(ctx, panel)), 1.0f));
    if (left > 0.0f) {
        u32 ring = panel + P::pending;
        u16 capacity = PanelBuffer::capacity.get(ctx, ring);
        // One turn of the ring at most: further on the index runs past its array (and with
        // intervals of 0 the pass would never end).
        for (u32 k = 0; k < capacity; ++k) {
            poll(ctx);
            f32 h = fadd(-32.0f, fmul(tg, fdiv(left, g)));
            s32 j = (s16)(u16)(PanelBuffer::read.get(ctx, ring) + k);
            if (j >= (s32)capacity) j -= capacity;
            left = fsub(left, cvt_s_w(ld<u16>(ctx, PanelBuffer::values.get(ctx, ring) + 2 * (u32)j)));
            bool below = h < bound, gone = below && h < -32.0f;
            area.put(h, 0, below && !gone);
            if (gone) break;
            if (left <= 0.0f) break;
        }
    }

    if (area.count == 1 || area.height(area.count - 1) > 0.0f) area.put(0.0f, 0, true);

    for (u32 k = 0; k < P::prompt_count; ++k) {
        poll(ctx);
        u32 r = records + R::size * k;
        if ((R::flags.get(ctx, r) & R::flying) == 0) continue;
        f32 end_y = ld_f(ctx, R::marker.get(ctx, r) + PromptMarker::end + 4);
        f32 h = fadd(end_y, fmul(tg, fdiv(fsub(lead, R::flight.get(ctx, r)), g)));
        area.put(h, r, h < bound);
    }

    u32 count = area.count;
    for (u32 i = 0; i + 1 < count; ++i) {
        poll(ctx);
        for (u32 j = i + 1; j < count; ++j) {
            poll(ctx);
            if (area.height(j) > area.height(i)) {
                for (u32 w = 0; w < PlacementPair::size; w += 4) {  // no poll: two words
                    u32 a = ld<u32>(ctx, area.pair(i) + w);
                    st<u32>(ctx, area.pair(i) + w, ld<u32>(ctx, area.pair(j) + w));
                    st<u32>(ctx, area.pair(j) + w, a);
                }
            }
        }
    }

    // With every gap 0.0 (all heights equal) the first gap is taken.
    f32 best = 0.0f;
    u32 chosen = 1;
    for (u32 p = 1; p < count; ++p) {
        poll(ctx);
        f32 gap = fabs_(fsub(area.height(p - 1), area.height(p)));
        if (gap > best) {
            best = gap;
            chosen = p;
        }
    }
    st_f(ctx, landing, x);
    st_f(ctx, landing + 4, fsub(fdiv(fadd(area.height(chosen - 1), area.height(chosen)), 2.0f), half));
    u32 side = P::side.get(ctx, panel);
    if (side <= 1) {
        st_f(ctx, start, ld_f(ctx, placement_starts + 8 * side));
        st_f(ctx, start + 4, ld_f(ctx, placement_starts + 8 * side + 4));
    }
    ret_f(ctx, lead);
}

}  // namespace guest
