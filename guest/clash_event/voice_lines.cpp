// The clash event's voice lines: the key lookup in the two line tables, the matchup line, the
// mash phase's clip list and a side's opening line.
#include "guest/clash_event/clash_event.h"

namespace guest {

namespace {
// These are addresses of words, not of the tables: lines_find loads the table pointer and the
// entry count through them on each lookup. Both tables hold 8-byte entries, one per character id,
// made of a pair count and a pointer to pairs of u16 key and u16 clip.
constexpr u32 lines_a_base = 0x004FFA18, lines_a_count = 0x004FFA20;  // $gp - 32088, $gp - 32080
constexpr u32 lines_b_base = 0x004FFA1C, lines_b_count = 0x004FFA24;  // $gp - 32084, $gp - 32076
// lines_matchups is the table itself, so its records are indexed without loading a pointer first.
constexpr u32 lines_matchups = 0x004A6F40, lines_pool_sizes = 0x004A8248, lines_pools = 0x004FF9C0;
// The two arrays of fifteen words and the index lie back to back: 1624 + 60 = 1684 and 1684 + 60 =
// 1744. A longer list would overwrite its neighbours.
constexpr u32 lines_clips = 1624, lines_keys = 1684, lines_clip_index = 1744, lines_clip_count = 1748;
constexpr u32 lines_open_index = 1832, lines_open_key = 1840, lines_open_timer = 1848;
constexpr u32 lines_none = 362;

u32 lines_find(GuestContext* ctx, u32 base_word, u32 count_word, u32 id, u32 key) {
    if ((s32)id >= ld<s32>(ctx, count_word)) return 0;
    u32 entry = ld<u32>(ctx, base_word) + 8 * id;
    u32 pairs = ld<u32>(ctx, entry + 4);
    if (pairs == 0) return 0;
    s32 n = ld<s32>(ctx, entry);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        if (ld<u16>(ctx, pairs + 4 * (u32)i) == key) return ld<u16>(ctx, pairs + 4 * (u32)i + 2);
    }
    return 0;
}
u32 lines_character(GuestContext* ctx, u32 e, u32 side) { return Fighter::mode_id.get(ctx, ld<u32>(ctx, e + 280 + 4 * side)); }
}  // namespace

GUEST_FUNCTION_EU(0x001BB4B0, 0xC0, func_001BB4B0) {
    u32 id = arg<1>(ctx) & 0xFFFF, key = arg<2>(ctx) & 0xFFFF;
    u32 v = lines_find(ctx, lines_a_base, lines_a_count, id, key);
    // A 0 from the first table means no clip, so the second is asked only then; a clip in the
    // first hides one for the same key in the second.
    ret(ctx, v != 0 ? v : lines_find(ctx, lines_b_base, lines_b_count, id, key));
}

GUEST_FUNCTION_EU(0x001BB0F0, 0x120, func_001BB0F0) {
    u32 own = arg<1>(ctx) & 0xFFFF, opponent = arg<2>(ctx) & 0xFFFF, key_out = arg<3>(ctx), file_out = arg<4>(ctx);
    st<u32>(ctx, key_out, lines_none);
    st<u32>(ctx, file_out, 0);
    if (own <= 48) {
        u32 rec = lines_matchups + 8 * own, pairs = ld<u32>(ctx, rec + 4);
        s32 n = ld<s32>(ctx, rec);
        for (s32 i = 0; pairs != 0 && i < n; ++i) {
            poll(ctx);
            u32 p = pairs + 4 * (u32)i;
            if (ld<u16>(ctx, p) != opponent) continue;
            u32 key = ld<u16>(ctx, p + 2);
            u32 file = call(ctx, func_001BB4B0, self, 0u, own, key);
            // A pair whose key has no clip for this character does not end the search; a later
            // pair for the same opponent can still match.
            if (file == 0) continue;
            st<u32>(ctx, key_out, key);
            st<u32>(ctx, file_out, file);
            return ret(ctx, 1);
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001BAE50, 0x160, func_001BAE50) {
    u32 e = arg<0>(ctx);
    // State 8 gives s = 0 and lead key 324; state 9 gives s = 1 and lead key 329.
    u32 s = (u32)(NovaburstEventBase::state.get(ctx, e) - 8) & 1;
    u32 key = 324 + 5 * s;
    u32 own = lines_character(ctx, e, ld<u32>(ctx, e + 404));
    u32 first = call(ctx, func_001BB4B0, self, 0u, own, key);
    st<u32>(ctx, e + lines_clips, first);
    st<u32>(ctx, e + lines_keys, key);
    s32 index = first == 0 ? -1 : 0;
    st<s32>(ctx, e + lines_clip_index, index);
    st<s32>(ctx, e + lines_clip_count, 15);
    u32 size = ld<u32>(ctx, lines_pool_sizes + 4 * s), pool = ld<u32>(ctx, lines_pools + 4 * s);
    // A pool without two distinct clips could never give a clip other than the last one.
    bool varied = false;
    for (u32 k = 1; k < size && !varied; ++k) {
        poll(ctx);
        varied = ld<u16>(ctx, pool + 2 * k) != ld<u16>(ctx, pool);
    }
    for (s32 i = index + 1; i < 15; ++i) {
        poll(ctx);
        u32 at = 4 * (u32)i;
        // Slots 0, 3, 6, 9 and 12 take the lead clip, even when it is 0. Slot 0 therefore never
        // gets to the read of the previous slot, which would lie before the array.
        if (i % 3 == 0) {
            st<u32>(ctx, e + lines_clips + at, first);
            st<u32>(ctx, e + lines_keys + at, key);
            continue;
        }
        u32 previous = ld<u32>(ctx, e + lines_clips + at - 4);
        for (;;) {
            poll(ctx);
            u32 r = size != 0 ? remu32(call(ctx, func_00194460, self), size) : 0;
            u32 clip = size != 0 ? ld<u16>(ctx, pool + 2 * r) : 0;
            st<u32>(ctx, e + lines_clips + at, clip);
            // Draw r carries the key r + 1 past the lead key: s = 1 and r = 2 give 329 + 2 + 1 =
            // 332. A redraw overwrites both words.
            st<u32>(ctx, e + lines_keys + at, key + r + 1);
            if (clip != previous) break;
            if (!varied) {
                static bool logged = false;
                if (!logged) {
                    logged = true;
                    log_line("guest", "clash voice pool %u holds fewer than two distinct clips; its clip repeats", s);
                }
                break;
            }
        }
    }
}

GUEST_FUNCTION_EU(0x001BB210, 0x2A0, func_001BB210) {
    u32 e = arg<0>(ctx), s = arg<1>(ctx), side_a = arg<2>(ctx), side_b = arg<3>(ctx);
    bool flag1 = arg<4>(ctx) != 0, flag2 = arg<5>(ctx) != 0;
    u32 at = 4 * s;
    if (flag1 && flag2) {
        u32 id = lines_character(ctx, e, s);
        u32 file = 0, key = 0;
        if (id == 41) file = 12013, key = 342;
        else if (id == 44 || id == 15 || id == 10 || id == 5 || id == 0) file = 5872, key = 356;
        if (file != 0) {
            st<u32>(ctx, e + lines_open_index + at, file);
            st<u32>(ctx, e + lines_open_key + at, key);
            st_f(ctx, e + lines_open_timer + at, -1.0f);
            return;
        }
    }
    u32 own = lines_character(ctx, e, s == 0 ? side_a : side_b), opponent = lines_character(ctx, e, s == 0 ? side_b : side_a);
    st<u32>(ctx, e + lines_open_key + at, lines_none);
    st<u32>(ctx, e + lines_open_index + at, 0);
    Frame f(ctx, 0x30);
    u32 keys = f.at(0), files = f.at(16);
    u32 n = 0;
    bool matchup = call(ctx, func_001BB0F0, self, e, own, opponent, keys, files) != 0;
    if (matchup) n = 1;
    // A matchup line competes with the generic ones unless flag1 is set, which leaves it as the
    // sole candidate. At most three candidates arise, so each array fits its 16 bytes of the
    // frame.
    if (!matchup || !flag1) {
        const u32 generic[] = {339, 340};
        for (u32 key : generic) {  // no poll: two keys
            u32 file = call(ctx, func_001BB4B0, self, 0u, own, key);
            if (file == 0) continue;
            st<u32>(ctx, keys + 4 * n, key);
            st<u32>(ctx, files + 4 * n, file);
            ++n;
        }
    }
    // The key stays 362 and the clip 0 as stored above, and the timer is not touched.
    if (n == 0) return;
    u32 r = remu32(call(ctx, func_00194460, self), n);
    u32 key = ld<u32>(ctx, keys + 4 * r);
    st<u32>(ctx, e + lines_open_key + at, key);
    st<u32>(ctx, e + lines_open_index + at, ld<u32>(ctx, files + 4 * r));
    st_f(ctx, e + lines_open_timer + at, -1.0f);
    // Keys 307 to 359 map to 160 to 212, so 339 becomes 192. The subtractions are unsigned: a
    // smaller key wraps to a huge value and fails the test. Keys outside both ranges make no call.
    u32 k = key - 307 < 53 ? key - 147 : key;
    if (k - 160 < 53) call(ctx, func_001C7100, self, NovaburstEventBase::side_tables.get(ctx, e) + 48 * s, k, 0u);
}

}  // namespace guest
