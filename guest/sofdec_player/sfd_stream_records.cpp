// The eight stream records of an SFD handle and the partition of the caller's work area among
// them: byte streams with or without a ring of their own, unit queues over the shared entry pool,
// PCM rings and the item record; caller buffers attached to input byte streams; the release of
// the rings made at creation.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
// The work-area description the creation passes: base, eight area sizes, area 0's unit.
constexpr u32 sfd_records_base = 4, sfd_records_sizes = 8, sfd_records_unit = 40;
constexpr u32 sfd_records_pool_entries = 16, sfd_records_pool_entry = 136;
}  // namespace

// Partition (handle, record 0, description) -> 0 or the first error code.
GUEST_FUNCTION_EU(0x002842B0, 0x138, func_002842B0) {
    u32 handle = arg<0>(ctx), records = arg<1>(ctx), description = arg<2>(ctx);
    Frame f(ctx, 48);
    u32 addresses = f.at(0);  // eight words
    u32 sizes = description + sfd_records_sizes;
    call(ctx, func_002843E8, self, addresses, sizes, ld<u32>(ctx, description + sfd_records_base));
    s32 unit = ld<s32>(ctx, description + sfd_records_unit);
    if (unit == 0) {
        // A zero unit would divide by zero; such a work area is refused.
        static u32 told;
        if (!told++) log_line("sofdec", "SFD work area with a zero unit refused");
        return ret(ctx, sfd_error_report(ctx, 0, 0xFF00040C, self));
    }
    s32 extra0 = rem32(ld<s32>(ctx, sizes), unit);
    const s32 extras[3] = {extra0, 2048, 0};
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        u32 r = call(ctx, func_00284428, self, records, addresses, sizes, k, extras[k]);
        if (r != 0) return ret(ctx, r);
    }
    call(ctx, func_00284628, self, handle, records, addresses, sizes, 3u);
    call(ctx, func_002846E0, self, records, addresses, sizes, 4u);
    call(ctx, func_00284628, self, handle, records, addresses, sizes, 5u);
    call(ctx, func_002846E0, self, records, addresses, sizes, 6u);
    call(ctx, func_00284808, self, records, addresses, sizes, 7u);
    ret(ctx, 0);
}

// Area k starts at the base plus the sizes of areas 0 to k-1 (no alignment).
GUEST_FUNCTION_EU(0x002843E8, 0x40, func_002843E8) {
    if (entry == self + 0x38) return;  // the return alone
    u32 out = arg<0>(ctx), sizes = arg<1>(ctx), address = arg<2>(ctx);
    for (u32 k = 0; k < 8; ++k) {
        poll(ctx);
        st<u32>(ctx, out + 4 * k, address);
        address += ld<u32>(ctx, sizes + 4 * k);
    }
}
GUEST_ENTRY_EU(0x00284420, func_002843E8);

// One byte stream (record 0, addresses, sizes, k, extra size) -> 0 or an error code.
GUEST_FUNCTION_EU(0x00284428, 0xC0, func_00284428) {
    u32 records = arg<0>(ctx), addresses = arg<1>(ctx), sizes = arg<2>(ctx), k = arg<3>(ctx);
    s32 extra = arg<4, s32>(ctx);
    u32 record = records + SfdStreamRecord::size_of * k;
    s32 size = ld<s32>(ctx, sizes + 4 * k);
    if (size == 0) {
        call(ctx, func_00284858, self, record, SfdStreamRecord::kind_no_buffer, 0u);
        return ret(ctx, 0);
    }
    Frame f(ctx, 48);
    u32 desc = f.at(0);
    u32 r = call(ctx, func_002844E8, self, desc, ld<u32>(ctx, addresses + 4 * k), (u32)size, (u32)extra);
    if (r != 0) return ret(ctx, r);
    call(ctx, func_00284A08, self, record + SfdStreamRecord::desc, desc, record, 1u);
    call(ctx, func_00284858, self, record, SfdStreamRecord::kind_ring, 1u);
    ret(ctx, 0);
}

// A ring descriptor and its ring (out descriptor, address, size, extra) -> 0 or an error code.
GUEST_FUNCTION_EU(0x002844E8, 0x98, func_002844E8) {
    u32 out = arg<0>(ctx), address = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx), extra = arg<3, s32>(ctx);
    s32 ring = size - extra;
    SfdBufferDesc::type.set(ctx, out, 0);
    SfdBufferDesc::area.set(ctx, out, address);
    SfdBufferDesc::ring_size.set(ctx, out, ring);
    if (ring <= 0) return ret(ctx, sfd_error_report(ctx, 0, 0xFF00040C, self));
    SfdBufferDesc::extra.set(ctx, out, extra);
    SfdBufferDesc::last.set(ctx, out, 0);
    u32 sj = call(ctx, func_00266B28, self, address, (u32)ring, (u32)extra);
    SfdBufferDesc::sj.set(ctx, out, sj);
    if (sj == 0) return ret(ctx, sfd_error_report(ctx, 0, 0xFF00040A, self));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00284858, 0x20, func_00284858) {
    u32 record = arg<0>(ctx);
    SfdStreamRecord::kind.set(ctx, record, arg<1, s32>(ctx));
    SfdStreamRecord::second_owner.set(ctx, record, SfdStreamRecord::none);
    SfdStreamRecord::has_buffer.set(ctx, record, arg<2, s32>(ctx));
    SfdStreamRecord::ready.set(ctx, record, 0);
    SfdStreamRecord::ended.set(ctx, record, 0);
    SfdStreamRecord::owner.set(ctx, record, SfdStreamRecord::none);
}

// A unit queue over the shared pool of 16 entries (handle, record 0, addresses, sizes, k).
GUEST_FUNCTION_EU(0x00284628, 0xB8, func_00284628) {
    u32 handle = arg<0>(ctx), records = arg<1>(ctx), addresses = arg<2>(ctx), sizes = arg<3>(ctx), k = arg<4>(ctx);
    u32 record = records + SfdStreamRecord::size_of * k;
    u32 size = ld<u32>(ctx, sizes + 4 * k);
    call(ctx, func_00284858, self, record, SfdStreamRecord::kind_queue, size != 0 ? 1u : 0u);
    SfdStreamRecord::queue_area.set(ctx, record, ld<u32>(ctx, addresses + 4 * k));
    SfdStreamRecord::queue_size.set(ctx, record, (s32)size);
    st<u32>(ctx, record + 0x18, 0);
    st<u32>(ctx, record + 0x1C, 0);
    SfdStreamRecord::queue_pool.set(ctx, record, handle + SfdHandle::frame_records);
    for (s32 e = sfd_records_pool_entries - 1; e >= 0; --e) {
        poll(ctx);
        st<u32>(ctx, handle + SfdHandle::frame_records + sfd_records_pool_entry * (u32)e, 0);
    }
}

// A PCM ring: its area, format and positions cleared (records, addresses, sizes, k).
GUEST_FUNCTION_EU(0x002846E0, 0xA0, func_002846E0) {
    u32 records = arg<0>(ctx), addresses = arg<1>(ctx), sizes = arg<2>(ctx), k = arg<3>(ctx);
    u32 record = records + SfdStreamRecord::size_of * k;
    u32 size = ld<u32>(ctx, sizes + 4 * k);
    call(ctx, func_00284858, self, record, SfdStreamRecord::kind_pcm, size != 0 ? 1u : 0u);
    SfdStreamRecord::pcm_area.set(ctx, record, ld<u32>(ctx, addresses + 4 * k));
    SfdStreamRecord::pcm_area_size.set(ctx, record, (s32)size);
    for (u32 w = 0x18; w <= 0x3C; w += 4) {
        poll(ctx);
        st<u32>(ctx, record + w, 0);
    }
}

GUEST_FUNCTION_EU(0x00284808, 0x50, func_00284808) {
    u32 record = arg<0>(ctx) + SfdStreamRecord::size_of * arg<3>(ctx);
    call(ctx, func_00284858, self, record, SfdStreamRecord::kind_items, 1u);
    call(ctx, func_00284878, self, record + SfdStreamRecord::desc);
}

GUEST_FUNCTION_EU(0x00284878, 0x30, func_00284878) {
    u32 items = arg<0>(ctx);
    for (u32 w = 0; w < 48; w += 4) {
        poll(ctx);
        st<u32>(ctx, items + w, 0);
    }
}

// Attaches a descriptor (record + 16, source, record, flag) inside the SFD lock.
GUEST_FUNCTION_EU(0x00284A08, 0xA0, func_00284A08) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx), record = arg<2>(ctx);
    s32 flag = arg<3, s32>(ctx);
    sfd_lock(ctx, self);
    SfdStreamRecord::has_buffer.set(ctx, record, flag);
    for (u32 b = 0; b < SfdBufferDesc::size_of; b += 4) {
        poll(ctx);
        st<u32>(ctx, to + b, ld<u32>(ctx, from + b));  // the source may be unaligned
    }
    call(ctx, func_00284AA8, self, record + 0x28);
    SfdStreamRecord::committed.set(ctx, record, 0);
    SfdStreamRecord::consumed.set(ctx, record, 0);
    call(ctx, func_002934C0, self, record + SfdStreamRecord::stamps);
    sfd_unlock(ctx, self);
}

GUEST_FUNCTION_EU(0x00284AA8, 0x10, func_00284AA8) {
    st<u32>(ctx, arg<0>(ctx), 0);
    st<u32>(ctx, arg<0>(ctx) + 4, 0);
}

GUEST_FUNCTION_EU(0x00284580, 0x40, func_00284580) {
    u32 handle = arg<0>(ctx);
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        call(ctx, func_002845C0, self, handle, k);
    }
}

// Destroys the ring a byte stream got at creation; a caller's buffer (kind 4) stays.
GUEST_FUNCTION_EU(0x002845C0, 0x68, func_002845C0) {
    u32 record = sfd_stream(arg<0>(ctx), arg<1>(ctx));
    if (SfdStreamRecord::kind.get(ctx, record) != (s32)SfdStreamRecord::kind_ring) return;
    u32 sj = SfdStreamRecord::sj.get(ctx, record);
    if (sj == 0) return;
    sj_call(ctx, sj, SjInterface::destroy, self);
    SfdStreamRecord::sj.set(ctx, record, 0);
}

// A caller's buffer for the first input byte stream whose module exists (handle, descriptor).
GUEST_FUNCTION_EU(0x002848A8, 0xA8, func_002848A8) {
    u32 handle = arg<0>(ctx), desc = arg<1>(ctx);
    if (call(ctx, func_00284950, self, desc) != 0) return ret(ctx, sfd_error_report(ctx, handle, 0xFF000408, self));
    u32 index = 0;
    if (call(ctx, func_002971D8, self, handle, 1u) != 0) index = 0;
    else if (call(ctx, func_002971D8, self, handle, 2u) != 0) index = 1;
    else if (call(ctx, func_002971D8, self, handle, 3u) != 0) index = 2;
    ret(ctx, call(ctx, func_00284998, self, handle, desc, index));
}

// Descriptor check: 0 valid, -1 invalid.
GUEST_FUNCTION_EU(0x00284950, 0x48, func_00284950) {
    u32 desc = arg<0>(ctx);
    s32 r = 0;
    if (SfdBufferDesc::sj.get(ctx, desc) == 0) r = -1;
    else if (SfdBufferDesc::type.get(ctx, desc) != 0) r = 0;
    else if (SfdBufferDesc::area.get(ctx, desc) == 0 || SfdBufferDesc::ring_size.get(ctx, desc) <= 0 ||
             SfdBufferDesc::last.get(ctx, desc) > 0)
        r = -1;
    ret(ctx, (u32)r);
}

GUEST_FUNCTION_EU(0x00284998, 0x70, func_00284998) {
    u32 handle = arg<0>(ctx), desc = arg<1>(ctx), record = sfd_stream(handle, arg<2>(ctx));
    if (SfdStreamRecord::kind.get(ctx, record) != (s32)SfdStreamRecord::kind_no_buffer)
        return ret(ctx, sfd_error_report(ctx, handle, 0xFF000409, self));
    u32 flag = SfdBufferDesc::sj.get(ctx, desc) != 0 ? 1 : 0;
    call(ctx, func_00284A08, self, record + SfdStreamRecord::desc, desc, record, flag);
    ret(ctx, 0);
}

// A stream without a buffer asks its owning module for one (event 11).
GUEST_FUNCTION_EU(0x00285750, 0x58, func_00285750) {
    u32 handle = arg<0>(ctx), record = sfd_stream(handle, arg<1>(ctx));
    if (SfdStreamRecord::has_buffer.get(ctx, record) != 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_00297128, self, handle, (u32)SfdStreamRecord::owner.get(ctx, record), 11u, arg<2>(ctx), 0u));
}

}  // namespace guest
