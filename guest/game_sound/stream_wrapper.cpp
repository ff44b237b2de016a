// StreamWrapper: the game's record around one ADXT playback handle, with its work area, one file
// of the archive in the seamless list, start, stop, pause and loop, and a 0.0 to 1.0 volume. The
// calls that create, destroy, enter, start or stop run under the game ADX semaphore. Beside it,
// two members of PartitionFileSource.
#include "guest/game_sound/game_sound.h"

namespace guest {

namespace {
// The ADXT status (0 to 6) of the wrapper's handle, read outside the semaphore; 7 and above
// (never seen) give -1, which no table entry handles.
s32 stream_wrapper_status(GuestContext* ctx, u32 wrapper, u32 self) {
    u32 status = call(ctx, func_002556F8, self, StreamWrapper::handle.get(ctx, wrapper));
    return status >= 7 ? -1 : (s32)status;
}
// The entry a status table of guest data names for the status, as an offset into its function.
u32 stream_wrapper_dispatch(GuestContext* ctx, u32 table, s32 status, u32 self) {
    return ld<u32>(ctx, table + 4 * (u32)status) - self;
}
u32 stream_wrapper_handle(GuestContext* ctx, u32 wrapper) { return StreamWrapper::handle.get(ctx, wrapper); }
}  // namespace

// Initialise for n channels; the work size follows ADXT's formula with the ADX object's factor.
GUEST_FUNCTION_EU(0x0029D440, 0xC0, func_0029D440) {
    u32 w = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    StreamWrapper::handle.set(ctx, w, 0);
    StreamWrapper::work.set(ctx, w, 0);
    StreamWrapper::table.set(ctx, w, StreamWrapper::vt);
    StreamWrapper::work_size.set(ctx, w, 0);
    StreamWrapper::max_channels.set(ctx, w, n);
    StreamWrapper::loop.set(ctx, w, 0);
    s32 in = div32(1200000 * n, 44);
    in *= ld<s32>(ctx, gs_buffer_factor) + 1;
    in = div32(in + 2048, 2048) * 2048 + 36;
    StreamWrapper::work_size.set(ctx, w, in + 16576 * n + 64);
}

GUEST_FUNCTION_EU(0x0029D390, 0x10, func_0029D390) { ret(ctx, StreamWrapper::work_size.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x0029D2F0, 0xA0, func_0029D2F0) {
    u32 w = arg<0>(ctx), work = arg<1>(ctx);
    if (StreamWrapper::handle.get(ctx, w) != 0) return ret(ctx, 0);
    if (work == 0) {
        // The handle is made over the record's start and size: without a record there is none.
        work = gs_alloc_checked(ctx, func_00100670, AlignedBuffer::size_of, self, "func_0029D2F0");
        call(ctx, func_002AB430, self, work, (u32)StreamWrapper::work_size.get(ctx, w), 64u);
    }
    StreamWrapper::work.set(ctx, w, work);
    gs_adx_wait(ctx, self);
    u32 handle = call(ctx, func_00254B58, self, (u32)StreamWrapper::max_channels.get(ctx, w),
                      AlignedBuffer::start.get(ctx, work), (u32)AlignedBuffer::size.get(ctx, work));
    StreamWrapper::handle.set(ctx, w, handle);
    gs_adx_signal(ctx, self);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0029D3A0, 0xA0, func_0029D3A0) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w == 0) return ret(ctx, 0);
    StreamWrapper::table.set(ctx, w, StreamWrapper::vt);
    gs_adx_wait(ctx, self);
    call(ctx, func_00254FE0, self, stream_wrapper_handle(ctx, w));
    gs_adx_signal(ctx, self);
    u32 work = StreamWrapper::work.get(ctx, w);
    if (work != 0) gs_delete(ctx, work, AlignedBuffer::vtable.offset, self);
    gs_free_by_flags(ctx, w, flags, self);
    ret(ctx, w);
}

// Enter the file of a source: a partition file by its packed id, a named file by its name.
GUEST_FUNCTION_EU(0x0029D200, 0xE0, func_0029D200) {
    u32 w = arg<0>(ctx), source = arg<1>(ctx);
    s32 kind = gs_source_kind(ctx, source, self);
    if (kind == 1) {
        u32 value = gs_source_value(ctx, source, self);
        gs_adx_wait(ctx, self);
        call(ctx, func_0024C480, self, stream_wrapper_handle(ctx, w), value & 0xFF, (value >> 8) & 0xFFFF);
        gs_adx_signal(ctx, self);
    } else if (kind == 0) {
        gs_adx_wait(ctx, self);
        u32 name = gs_source_value(ctx, source, self);
        call(ctx, func_0024C350, self, stream_wrapper_handle(ctx, w), name);
        gs_adx_signal(ctx, self);
    }
}

// Volume: 0.0 to 1.0 as ADXT's -999 to 0.
GUEST_FUNCTION_EU(0x0029CED0, 0x80, func_0029CED0) {
    f32 v = arg_f<0>(ctx);
    if (v > 1.0f) v = 1.0f;
    if (v < 0.0f) v = 0.0f;
    s32 a = cvt_w_s(fmul(fsub(v, 1.0f), 999.0f));
    call(ctx, func_00256410, self, stream_wrapper_handle(ctx, arg<0>(ctx)), (u32)a);
}

GUEST_FUNCTION_EU(0x0029CE50, 0x80, func_0029CE50) {
    s32 a = (s32)call(ctx, func_002564C0, self, stream_wrapper_handle(ctx, arg<0>(ctx)));
    f32 v = fadd(fdiv(cvt_s_w(a), 999.0f), 1.0f);
    ret_f(ctx, v > 1.0f ? 1.0f : v < 0.0f ? 0.0f : v);
}

GUEST_FUNCTION2(0x0029CF50, 0x20, 0x0029FEA0, 0x20, func_0029CF50) {
    ret(ctx, call(ctx, func_002573E8, self, stream_wrapper_handle(ctx, arg<0>(ctx))) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x0029D070, 0x50, func_0029D070) {
    u32 handle = stream_wrapper_handle(ctx, arg<0>(ctx));
    if (call(ctx, func_002573E8, self, handle) == 0) call(ctx, func_00257278, self, handle, 1u);
}

// Is-playing query, dispatched on the status through the table at 0x4B2060. Each of the four
// status-dispatched functions, entered at a continuation its table names, runs that continuation
// on the wrapper it keeps in $s0 (and the loop flag in $s1), as a table word would send it there.
GUEST_FUNCTION_EU(0x0029CF70, 0x70, func_0029CF70) {
    if (entry != 0) return ret(ctx, entry - self == 0x34 ? 1 : 0);
    s32 status = stream_wrapper_status(ctx, arg<0>(ctx), self);
    if (status < 0) return ret(ctx, 0);
    ret(ctx, stream_wrapper_dispatch(ctx, 0x004B2060, status, self) == 0x34 ? 1 : 0);
}
GUEST_ENTRY_EU(0x0029CFA4, func_0029CF70);
GUEST_ENTRY_EU(0x0029CFAC, func_0029CF70);
GUEST_ENTRY_EU(0x0029CFB4, func_0029CF70);
GUEST_ENTRY_EU(0x0029CFBC, func_0029CF70);
GUEST_ENTRY_EU(0x0029CFC4, func_0029CF70);

// Stop, through the table at 0x4B2080: nothing, or stop and reset the seamless entries.
GUEST_FUNCTION_EU(0x0029CFE0, 0x90, func_0029CFE0) {
    u32 w = entry != 0 ? (u32)reg(ctx, S0) : arg<0>(ctx);
    if (entry != 0) {
        if (entry - self != 0x48) return;
    } else {
        s32 status = stream_wrapper_status(ctx, w, self);
        if (status < 0 || stream_wrapper_dispatch(ctx, 0x004B2080, status, self) != 0x48) return;
    }
    gs_adx_wait(ctx, self);
    call(ctx, func_00255608, self, stream_wrapper_handle(ctx, w));
    call(ctx, func_0024C9D0, self, stream_wrapper_handle(ctx, w));
    gs_adx_signal(ctx, self);
}
GUEST_ENTRY_EU(0x0029D020, func_0029CFE0);
GUEST_ENTRY_EU(0x0029D028, func_0029CFE0);

// Loop flag, through the table at 0x4B20A0.
GUEST_FUNCTION_EU(0x0029D0C0, 0x90, func_0029D0C0) {
    u32 w = entry != 0 ? (u32)reg(ctx, S0) : arg<0>(ctx), loop = (entry != 0 ? (u32)reg(ctx, S1) : arg<1>(ctx)) & 0xFF;
    u32 at = entry - self;
    if (entry == 0) {
        s32 status = stream_wrapper_status(ctx, w, self);
        if (status < 0) return;
        at = stream_wrapper_dispatch(ctx, 0x004B20A0, status, self);
    }
    u32 handle = stream_wrapper_handle(ctx, w);
    if (at == 0x44) {
        call(ctx, func_0024C678, self, handle, loop);
        StreamWrapper::loop.set(ctx, w, (u8)loop);
    } else if (at == 0x58 && loop == 0) {
        call(ctx, func_0024C678, self, handle, 0u);
        call(ctx, func_0024C958, self, handle);
        StreamWrapper::loop.set(ctx, w, 0);
    }
}
GUEST_ENTRY_EU(0x0029D104, func_0029D0C0);
GUEST_ENTRY_EU(0x0029D118, func_0029D0C0);
GUEST_ENTRY_EU(0x0029D138, func_0029D0C0);

// Start or resume, through the table at 0x4B20C0: seamless play started, or un-paused.
GUEST_FUNCTION_EU(0x0029D150, 0xB0, func_0029D150) {
    u32 w = entry != 0 ? (u32)reg(ctx, S0) : arg<0>(ctx);
    u32 at = entry - self;
    if (entry == 0) {
        s32 status = stream_wrapper_status(ctx, w, self);
        if (status < 0) return;
        at = stream_wrapper_dispatch(ctx, 0x004B20C0, status, self);
    }
    u32 handle = stream_wrapper_handle(ctx, w);
    if (at == 0x3C) {
        gs_adx_wait(ctx, self);
        call(ctx, func_0024C598, self, handle);
        if (StreamWrapper::loop.get(ctx, w) == 0) call(ctx, func_0024C958, self, handle);
        gs_adx_signal(ctx, self);
    } else if (at == 0x78) {
        if (call(ctx, func_002573E8, self, handle) != 0) call(ctx, func_00257278, self, handle, 0u);
    }
}
GUEST_ENTRY_EU(0x0029D18C, func_0029D150);
GUEST_ENTRY_EU(0x0029D1C8, func_0029D150);
GUEST_ENTRY_EU(0x0029D1E4, func_0029D150);

GUEST_FUNCTION_EU(0x0029D2E0, 0x10, func_0029D2E0) { ret(ctx, 0); }

// PartitionFileSource: the packed id (file << 8 | partition), and the deleting destructor.
GUEST_FUNCTION_EU(0x0029D500, 0x20, func_0029D500) {
    u32 source = arg<0>(ctx);
    ret(ctx, PartitionFileSource::file.get(ctx, source) << 8 | PartitionFileSource::partition.get(ctx, source));
}

GUEST_FUNCTION_EU(0x0029D520, 0x60, func_0029D520) {
    u32 source = arg<0>(ctx), flags = arg<1>(ctx);
    if (source != 0) {
        PartitionFileSource::table.set(ctx, source, PartitionFileSource::vt);
        call(ctx, func_002AD5C0, self, source, 0u);
        gs_free_by_flags(ctx, source, flags, self);
    }
    ret(ctx, source);
}

}  // namespace guest
