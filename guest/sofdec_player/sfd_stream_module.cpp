// Stream records as the SFD Parts share them: ready and end flags, readable and writable totals,
// a stream's module method, the two Sj buffer classes and their transfer counters as 64-bit
// totals, the linked-movie condition and its tests, and the entries of module 0's table.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

GUEST_FUNCTION_EU(0x00285818, 0x20, func_00285818) { SfdStreamRecord::ready.set(ctx, sfd_stream(arg<0>(ctx), arg<1>(ctx)), arg<2, s32>(ctx)); }
GUEST_FUNCTION_EU(0x00285838, 0x20, func_00285838) { ret(ctx, SfdStreamRecord::ready.get(ctx, sfd_stream(arg<0>(ctx), arg<1>(ctx)))); }
GUEST_FUNCTION_EU(0x00285858, 0x20, func_00285858) { SfdStreamRecord::ended.set(ctx, sfd_stream(arg<0>(ctx), arg<1>(ctx)), arg<2, s32>(ctx)); }
GUEST_FUNCTION_EU(0x00285878, 0x20, func_00285878) { ret(ctx, SfdStreamRecord::ended.get(ctx, sfd_stream(arg<0>(ctx), arg<1>(ctx)))); }

// Readable bytes of stream i: both pieces of its data region.
GUEST_FUNCTION_EU(0x00285898, 0x28, func_00285898) {
    Frame f(ctx, 48);
    u32 region = f.at(0);
    call(ctx, func_00284B88, self, arg<0>(ctx), arg<1>(ctx), region);
    ret(ctx, (u32)(SfdRegionDesc::first_size.get(ctx, region) + SfdRegionDesc::second_size.get(ctx, region)));
}

// Writable bytes of stream i: both pieces of its free region.
GUEST_FUNCTION_EU(0x002858C0, 0x28, func_002858C0) {
    Frame f(ctx, 48);
    u32 region = f.at(0);
    call(ctx, func_00284B70, self, arg<0>(ctx), arg<1>(ctx), region);
    ret(ctx, (u32)(SfdRegionDesc::first_size.get(ctx, region) + SfdRegionDesc::second_size.get(ctx, region)));
}

// A stream without a buffer asks its owning module (method 12) for one; either way the handle
// counts as active.
GUEST_FUNCTION_EU(0x002857A8, 0x70, func_002857A8) {
    u32 handle = arg<0>(ctx), record = sfd_stream(handle, arg<1>(ctx)), argument = arg<2>(ctx);
    u32 r = 0;
    if (SfdStreamRecord::has_buffer.get(ctx, record) == 0)
        r = call(ctx, func_00297128, self, handle, (u32)SfdStreamRecord::owner.get(ctx, record), 12u, argument, 0u);
    SfdHandle::activity.set(ctx, handle, 1);
    ret(ctx, r);
}

// Learns the type identifiers of the ring and memory Sj classes from a throw-away object of each.
GUEST_FUNCTION_EU(0x002859A0, 0x90, func_002859A0) {
    Frame f(ctx, 32);
    u32 area = f.at(0);
    u32 ring = call(ctx, func_00266B28, self, area, 8u, 0u);
    if (ring == 0) fatal(ctx, "func_002859A0: no ring Sj buffer over 8 bytes");
    st<u32>(ctx, sfd_sj_ring_type_id, sj_call(ctx, ring, SjInterface::identity, self));
    sj_call(ctx, ring, SjInterface::destroy, self);
    u32 memory = call(ctx, func_00266110, self, area, 8u);
    if (memory == 0) fatal(ctx, "func_002859A0: no memory Sj buffer over 8 bytes");
    st<u32>(ctx, sfd_sj_memory_type_id, sj_call(ctx, memory, SjInterface::identity, self));
    sj_call(ctx, memory, SjInterface::destroy, self);
}

GUEST_FUNCTION_EU(0x00285A30, 0x38, func_00285A30) {
    ret(ctx, sj_call(ctx, arg<0>(ctx), SjInterface::identity, self) == ld<u32>(ctx, sfd_sj_ring_type_id) ? 1 : 0);
}
GUEST_FUNCTION_EU(0x00285A68, 0x38, func_00285A68) {
    ret(ctx, sj_call(ctx, arg<0>(ctx), SjInterface::identity, self) == ld<u32>(ctx, sfd_sj_memory_type_id) ? 1 : 0);
}

// The two transfer counters of an Sj object (object, out first, out second).
GUEST_FUNCTION_EU(0x002858E8, 0xB8, func_002858E8) {
    u32 sj = arg<0>(ctx), out_a = arg<1>(ctx), out_b = arg<2>(ctx);
    u32 a = 0, b = 0;
    if (call(ctx, func_00285A30, self, sj) == 1) {
        a = call(ctx, func_002675B0, self, sj, 1u, 1u);
        b = call(ctx, func_002675B0, self, sj, 0u, 1u);
    } else if (call(ctx, func_00285A68, self, sj) == 1) {
        a = call(ctx, func_002669B8, self, sj);
        b = a - sj_call(ctx, sj, SjInterface::bytes, self, 1u);
    }
    st<u32>(ctx, out_a, a);
    st<u32>(ctx, out_b, b);
}

// A 64-bit total that follows a 32-bit counter across its wraps (previous total, counter).
GUEST_FUNCTION_EU(0x00285AA0, 0x38, func_00285AA0) {
    u64 previous = arg64<0>(ctx);
    u32 counter = arg<1>(ctx);
    u64 high = (previous >> 32) + (counter < (u32)previous ? 1 : 0);
    ret64(ctx, high << 32 | counter);
}

// Marks the handle's input as linked to a following movie (condition 49).
GUEST_FUNCTION_EU(0x00285AD8, 0x60, func_00285AD8) {
    u32 handle = arg<0>(ctx);
    if (!sfd_check(ctx, handle, self)) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000161, self));
    sfd_set_condition(ctx, handle, 49, 1, self);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00285B38, 0x20, func_00285B38) { ret(ctx, sfd_condition(ctx, arg<0>(ctx), 49, self) != 0 ? 1 : 0); }
GUEST_FUNCTION_EU(0x00285B58, 0x48, func_00285B58) {
    u32 h = arg<0>(ctx);
    ret(ctx, sfd_condition(ctx, h, 49, self) != 0 || sfd_condition(ctx, h, 56, self) != 0 ? 1 : 0);
}
GUEST_FUNCTION_EU(0x00285BA0, 0x48, func_00285BA0) {
    u32 h = arg<0>(ctx);
    ret(ctx, sfd_condition(ctx, h, 49, self) != 0 || sfd_condition(ctx, h, 57, self) != 0 ? 1 : 0);
}

// ---- Module 0's table: its output stream index is at handle +7996 -------------------------------
KV_INLINE u32 sfd_stream_module_output(GuestContext* ctx, u32 h) { return (u32)SfdModuleSlot::output0.get(ctx, sfd_slot(h, 0)); }

GUEST_FUNCTION_EU(0x00287CA0, 0x28, func_00287CA0) {
    u32 h = arg<0>(ctx);
    call(ctx, func_00285818, self, h, sfd_stream_module_output(ctx, h), 1u);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00287CF8, 0x20, func_00287CF8) {
    u32 h = arg<0>(ctx);
    ret(ctx, call(ctx, func_00284B70, self, h, sfd_stream_module_output(ctx, h), arg<1>(ctx)));
}
GUEST_FUNCTION_EU(0x00287D18, 0x28, func_00287D18) {
    u32 h = arg<0>(ctx);
    ret(ctx, call(ctx, func_00284C48, self, h, sfd_stream_module_output(ctx, h), arg<1>(ctx), arg<2>(ctx)));
}
GUEST_FUNCTION_EU(0x00287C90, 0x8, func_00287C90) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00287C98, 0x8, func_00287C98) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00287CC8, 0x8, func_00287CC8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00287CD0, 0x8, func_00287CD0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00287CD8, 0x8, func_00287CD8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00287CE0, 0x8, func_00287CE0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00287CE8, 0x8, func_00287CE8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00287CF0, 0x8, func_00287CF0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00287D80, 0x8, func_00287D80) { ret(ctx, 0); }

}  // namespace guest
