// Small routines beside the text sprite: the TriangleRecord builder and the Vector4 component
// readers the battle and mode code use together, an 8-byte record copy, a primitive count, and
// the methods of the frame core's 68-byte flow task.
#include "guest/text_archive/text_archive.h"

namespace guest {

namespace {
constexpr u32 flow_task_name = 0x0041A8F0;
constexpr u32 flow_vt_56 = 0x004C9660, flow_vt_20 = 0x004C9668, flow_vt_36 = 0x004C9674;
}  // namespace

GUEST_DECLARE_EU(func_00156790);  // FlowTask destructor

GUEST_FUNCTION_EU(0x00156620, 0x10, func_00156620) { ret_f(ctx, Vector4::x.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00156610, 0x10, func_00156610) { ret_f(ctx, Vector4::y.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00156630, 0x10, func_00156630) { ret_f(ctx, Vector4::z.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00156640, 0x10, func_00156640) { ret_f(ctx, Vector4::w.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00156720, 0x10, func_00156720) { ret(ctx, arg<0>(ctx)); }

GUEST_FUNCTION_EU(0x00156650, 0x20, func_00156650) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx);
    st<u32>(ctx, to, ld<u32>(ctx, from));
    st<u16>(ctx, to + 4, ld<u16>(ctx, from + 4));
    st<u16>(ctx, to + 6, ld<u16>(ctx, from + 6));
    ret(ctx, to);
}

// TriangleRecord: rows (0, 0, 0, 1), then the three points, then the unit normal in row 3.
GUEST_FUNCTION_EU(0x00156670, 0xB0, func_00156670) {
    u32 record = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx), c = arg<3>(ctx);
    for (u32 row = record; row < record + 64; row += 16) ta_set_vec(ctx, row, 0.0f, 0.0f, 0.0f, 1.0f);  // no poll: four rows
    ta_copy_qword(ctx, record, a);
    ta_copy_qword(ctx, record + 16, b);
    ta_copy_qword(ctx, record + 32, c);
    call(ctx, func_00149600, self, record);
    ret(ctx, record);
}

GUEST_FUNCTION_EU(0x00156730, 0x60, func_00156730) {
    u32 r = arg<0>(ctx);
    u16 type = ld<u16>(ctx, r), count = ld<u16>(ctx, r + 2);
    if (type == 1) {
        ret(ctx, count / 3u);
    } else if (type == 2) {
        ret(ctx, (u16)(count - ld<u16>(ctx, r + 6)));
    } else {
        ret(ctx, 0);
    }
}

// ---- FlowTask ----------------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x00156790, 0x80, func_00156790) {
    u32 task = arg<0>(ctx), flags = arg<1>(ctx);
    if (task != 0) {
        Task::vtable.set(ctx, task, flow_vt_56);
        Task::vt_items.set(ctx, task, flow_vt_20);
        Task::vt_links.set(ctx, task, flow_vt_36);
        call(ctx, func_00139F30, self, task, 0u);
        ta_free_by_flags(ctx, task, flags, self);
    }
    ret(ctx, task);
}

GUEST_FUNCTION_EU(0x00156810, 0x10, func_00156810) { ret(ctx, flow_task_name); }
GUEST_FUNCTION_EU(0x00156820, 0x10, func_00156820) {}
GUEST_FUNCTION_EU(0x00156830, 0x20, func_00156830) { call(ctx, func_00139AB0, self, arg<0>(ctx)); }

GUEST_FUNCTION_EU(0x00156850, 0x10, func_00156850) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_00156790);
}
GUEST_FUNCTION_EU(0x00156860, 0x10, func_00156860) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_00156790);
}

}  // namespace guest
