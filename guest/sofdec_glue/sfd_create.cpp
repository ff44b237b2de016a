// SFD handle creation: checks the creation record, takes a free entry of the handle table and
// builds the handle in the caller's work area.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_00292600);
GUEST_DECLARE_EU(func_00292668);
GUEST_DECLARE_EU(func_002928D0);
GUEST_DECLARE_EU(func_00292938);
GUEST_DECLARE_EU(func_002929B0);
GUEST_DECLARE_EU(func_002929C0);
GUEST_DECLARE_EU(func_00292AF0);

// Create: $a0 creation record, $a1 passed on to the module set-up.
GUEST_FUNCTION_EU(0x00292568, 0x98, func_00292568) {
    u32 params = arg<0>(ctx), extra = arg<1>(ctx);
    if (call(ctx, func_00292600, self, params) != 0) return ret(ctx, 0);
    s32 index = (s32)call(ctx, func_00292668, self);
    if (index == -1) {
        call(ctx, func_002879A8, self, 0u, 0xFF000206u);
        return ret(ctx, 0);
    }
    u32 h = call(ctx, func_002926A8, self, params, extra);
    st<u32>(ctx, sfd_handle_slots + 4 * (u32)index, h);
    ret(ctx, h);
}

// The creation record's check.
GUEST_FUNCTION_EU(0x00292600, 0x68, func_00292600) {
    u32 params = arg<0>(ctx);
    if (SfdCreateParams::buffer.get(ctx, params) == 0) return ret(ctx, call(ctx, func_002879A8, self, 0u, 0xFF000204u));
    if (SfdCreateParams::work_size.get(ctx, params) < SfdHandle::min_work)
        return ret(ctx, call(ctx, func_002879A8, self, 0u, 0xFF000205u));
    ret(ctx, 0);
}

// The first free entry of the handle table, or -1.
GUEST_FUNCTION_EU(0x00292668, 0x40, func_00292668) {
    for (u32 i = 0; i < SfdLibraryWork::slot_count; ++i) {
        poll(ctx);
        if (ld<u32>(ctx, sfd_handle_slots + 4 * i) == 0) return ret(ctx, i);
    }
    ret(ctx, (u32)-1);
}

// Build: the handle at the work area rounded up to 32, every record of it set up.
GUEST_FUNCTION_EU(0x002926A8, 0x228, func_002926A8) {
    u32 params = arg<0>(ctx), extra = arg<1>(ctx);
    u32 work = SfdCreateParams::work_area.get(ctx, params);
    u32 size = SfdCreateParams::work_size.get(ctx, params);
    if (work == 0) return ret(ctx, 0);
    if (size - 1 > SfdHandle::max_work - 1) return ret(ctx, 0);
    u32 known = ld<u32>(ctx, sfd_work_size);
    if (known != 0 && known != size) return ret(ctx, 0);
    st<u32>(ctx, sfd_work_size, size);
    call(ctx, func_00272320, self, work, 0u, size / 4);
    SfdCreateParams::buffer.set(ctx, params, (SfdCreateParams::buffer.get(ctx, params) + 31) & ~31u);
    u32 h = (work + 31) & ~31u;
    SfdHandle::requested.set(ctx, h, 0);
    SfdHandle::state.set(ctx, h, 0);
    sfd_copy(ctx, h, params, SfdCreateParams::size_of);  // the record may stand at any alignment
    SfdHandle::pause_hold.set(ctx, h, 0);
    SfdHandle::activity.set(ctx, h, 1);
    SfdHandle::pause_count.set(ctx, h, 0);
    call(ctx, func_00286CA8, self, h + SfdHandle::header);
    call(ctx, func_002928D0, self, h + SfdHandle::stream_info);
    call(ctx, func_00292938, self, h + SfdHandle::picture_record);
    call(ctx, func_002929C0, self, h + SfdHandle::decode_time_stats);
    call(ctx, func_00287990, self, h + SfdHandle::errors);
    call(ctx, func_00271EB0, self, h + SfdHandle::word_table, sfd_work, 400u);
    call(ctx, func_00271EB0, self, h + SfdHandle::retained, sfd_work, 400u);
    call(ctx, func_00294E18, self, h, h + SfdHandle::time_block);
    if (call(ctx, func_002842B0, self, h, h + SfdHandle::streams, params) != 0) return ret(ctx, 0);
    call(ctx, func_00296B28, self, h, h + SfdHandle::modules, params, extra);
    call(ctx, func_00293920, self, h + SfdHandle::header_block_owner.offset);
    if (call(ctx, func_00292AF0, self, h) != 0) return ret(ctx, 0);
    SfdHandle::state.set(ctx, h, 1);
    SfdHandle::requested.set(ctx, h, 1);
    ret(ctx, h);
}

// The 64-byte information record at +2316.
GUEST_FUNCTION_EU(0x002928D0, 0x68, func_002928D0) {
    u32 r = arg<0>(ctx);
    call(ctx, func_00272320, self, r, 0u, 16u);
    st<s32>(ctx, r + 44, -1);
    st<s32>(ctx, r + 28, 1);
    for (u32 o = 0; o <= 24; o += 4) {
        poll(ctx);
        st<s32>(ctx, r + o, 0);
    }
    st<s32>(ctx, r + 32, 0);
    st<s32>(ctx, r + 36, -1);
    st<s32>(ctx, r + 40, -1);
}

// The 160-byte picture-decoding record at +2384.
GUEST_FUNCTION_EU(0x00292938, 0x78, func_00292938) {
    u32 r = arg<0>(ctx);
    call(ctx, func_00272320, self, r, 0u, 40u);
    for (u32 o = 0; o <= 44; o += 4) {
        poll(ctx);
        if (o != 20) st<s32>(ctx, r + o, 0);
    }
    for (u32 o = 48; o <= 120; o += 24) {
        poll(ctx);
        call(ctx, func_002929B0, self, r + o);
    }
}

GUEST_FUNCTION_EU(0x002929B0, 0x10, func_002929B0) {
    u32 r = arg<0>(ctx);
    st<u64>(ctx, r + 16, 0);
    st<u64>(ctx, r + 0, 0);
    st<u64>(ctx, r + 8, 0);
}

// The six time-statistics records.
GUEST_FUNCTION_EU(0x002929C0, 0x60, func_002929C0) {
    u32 r = arg<0>(ctx);
    call(ctx, func_00272320, self, r, 0u, 48u);
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        call(ctx, func_00296998, self, r + SfdTimeStats::size_of * i);
    }
}

// Module event 3, the set-up of every module.
GUEST_FUNCTION_EU(0x00292AF0, 0x18, func_00292AF0) { ret(ctx, call(ctx, func_00297090, self, arg<0>(ctx), 3u)); }

}  // namespace guest
