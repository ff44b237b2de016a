// Match side records filled from the stage data's side descriptions, the stage flow task's
// destructor, the count of the level-0 stage table and two one-line methods of its class.
#include "guest/front_end/front_end.h"

namespace guest {

// Groups small routines that share little state: a task destructor, the clearing and filling of
// side records, and a table count. A record is cleared when constructed; the fill clears its words
// again, so it can be reused.
GUEST_DECLARE_EU(func_00351040);  // the options level factor into a float

GUEST_FUNCTION_EU(0x002BDE60, 0x80, func_002BDE60) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    // The class's own tables go back in before the base destructor runs. The block is released
    // last, and only for a positive low halfword of the flags: 1 frees it, 0 and 0xFFFF do not.
    StageFlowTask::vtable.set(ctx, t, StageFlowTask::vt_main);
    StageFlowTask::vt_items.set(ctx, t, StageFlowTask::vt_items_table);
    StageFlowTask::vt_links.set(ctx, t, StageFlowTask::vt_links_table);
    call(ctx, func_00139F30, self, t, 0u);
    if (fe_frees(flags)) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002BDEE0, 0x10, func_002BDEE0) { ret(ctx, 0x004B27D8); }
GUEST_FUNCTION_EU(0x002BDEF0, 0x10, func_002BDEF0) {}

GUEST_FUNCTION_EU(0x002BDF00, 0x80, func_002BDF00) {
    u32 r = arg<0>(ctx);
    for (u32 i = 0; i < 8; ++i) {
        poll(ctx);
        st<u16>(ctx, r + 2 * i, 0);
    }
    for (u32 off = 16; off <= 44; off += 4) {
        poll(ctx);
        st<u32>(ctx, r + off, 0);
    }
    call(ctx, func_00351040, self, r + MatchSideRecord::level_factor);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x002BDF80, 0xE0, func_002BDF80) {
    u32 flag = arg<1>(ctx) != 0 ? 1 : 0, d = arg<2>(ctx), s = arg<3>(ctx);
    MatchSideRecord::id.set(ctx, d, (u16)ld<u32>(ctx, s));
    MatchSideRecord::flag_a.set(ctx, d, (u16)flag);
    MatchSideRecord::flag_b.set(ctx, d, (u16)flag);
    MatchSideRecord::flag_c.set(ctx, d, (u16)flag);
    st<u16>(ctx, d + 8, 0);
    st<u16>(ctx, d + 10, ld<u16>(ctx, s + 4));
    st<u16>(ctx, d + 12, ld<u16>(ctx, s + 6));
    for (u32 off = 16; off <= 44; off += 4) {
        poll(ctx);
        st<u32>(ctx, d + off, 0);
    }
    // Has to follow the clearing loop, which covers +20 as well.
    st<u32>(ctx, d + 20, ld<u32>(ctx, s + 8));
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        f32 x = ld_f(ctx, s + 12 + 4 * i);
        // Each value owns two words, one per sign, and the other stays 0: -2.5 at s + 16 puts 2.5
        // into d + 36 and leaves d + 32 at 0.
        if (0.0f > x) st_f(ctx, d + 28 + 8 * i, fneg(x));
        else st_f(ctx, d + 24 + 8 * i, x);
    }
}

GUEST_FUNCTION_EU(0x002BE060, 0x30, func_002BE060) {
    s32 n = 0;
    // The table ends at an entry whose first byte is 0.
    for (u32 a = StageEntry::level0_table; ld<u8>(ctx, a) != 0; a += StageEntry::size_of) {
        poll(ctx);
        ++n;
    }
    ret(ctx, n);
}

}  // namespace guest
