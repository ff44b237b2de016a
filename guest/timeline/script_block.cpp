// The loaded timeline script block: relocation of its offsets in place, and the scan for the
// picture command that decides a track's class.
#include "guest/timeline/timeline.h"

namespace guest {

// Turns the block's entry and command-list offsets into addresses, once. A 0 offset stays 0,
// and an entry left at 0 has no events to relocate.
GUEST_FUNCTION_EU(0x0022B8A0, 0xD8, func_0022B8A0) {
    u32 b = arg<0>(ctx);
    if (TimelineScriptBlock::relocated.get(ctx, b) != 0) return;
    for (s32 i = 0; i < TimelineScriptBlock::count.get(ctx, b); ++i) {
        poll(ctx);
        u32 at = b + TimelineScriptBlock::entries + 4 * (u32)i;
        if (ld<u32>(ctx, at) != 0) st<u32>(ctx, at, ld<u32>(ctx, at) + b);
    }
    for (s32 i = 0; i < TimelineScriptBlock::count.get(ctx, b); ++i) {
        poll(ctx);
        u32 e = ld<u32>(ctx, b + TimelineScriptBlock::entries + 4 * (u32)i);
        if (e == 0) continue;
        s32 m = TimelineEntry::event_count.get(ctx, e);
        for (s32 j = 0; j < m; ++j) {
            poll(ctx);
            u32 at = e + TimelineEntry::events + TimelineEvent::size * (u32)j + 4;
            if (ld<u32>(ctx, at) != 0) st<u32>(ctx, at, ld<u32>(ctx, at) + e);
        }
    }
    TimelineScriptBlock::relocated.set(ctx, b, 1);
}

// 1 when some command of entry i is the picture command (opcode 5), read as integers whatever
// the track's coding. An event without a command list has no commands.
GUEST_FUNCTION_EU(0x0022B810, 0x84, func_0022B810) {
    u32 b = arg<0>(ctx);
    u32 e = ld<u32>(ctx, b + TimelineScriptBlock::entries + 4 * arg<1>(ctx));
    s32 m = e != 0 ? TimelineEntry::event_count.get(ctx, e) : 0;
    for (s32 j = 0; j < m; ++j) {
        poll(ctx);
        u32 list = TimelineEvent::commands.get(ctx, e + TimelineEntry::events + TimelineEvent::size * (u32)j);
        if (list == 0) continue;
        s32 k = ld<s32>(ctx, list);
        u32 p = list + 4;
        for (s32 c = 0; c < k; ++c) {
            poll(ctx);
            if (ld<s32>(ctx, p) == 5) {
                ret(ctx, 1);
                return;
            }
            p += 8 + 4 * ld<u32>(ctx, p + 4);
        }
    }
    ret(ctx, 0);
}

}  // namespace guest
