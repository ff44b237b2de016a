// ADXF file handles: a file by name, a sector range of a file or one file of a loaded AFS
// partition, read by whole sectors into a caller's memory or Sj buffer through the handle's
// stream of the stream layer; reads are started here and advanced by the ADX server pass.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
constexpr s32 adxf_whole_file = 0xFFFFF;
constexpr u32 adxf_stream_kind = 256;

u32 adxf_stream(GuestContext* ctx, u32 h) { return AdxfHandle::stream.get(ctx, h); }
s32 adxf_stream_status(GuestContext* ctx, u32 h, u32 ra) { return (s32)call(ctx, func_002533C0, ra, adxf_stream(ctx, h)); }

void adxf_history(GuestContext* ctx, u32 command, u32 phase, u32 a, u32 b, u32 c, u32 ra) {
    call(ctx, adxf_SetCmdHstry, ra, command, phase, a, b, c);
}

// After a bind: a stream in error gives its file back (-1); otherwise 0.
s32 adxf_bound(GuestContext* ctx, u32 h, u32 ra) {
    if (adxf_stream_status(ctx, h, ra) != 4) return 0;
    call(ctx, func_00253338, ra, adxf_stream(ctx, h));
    return -1;
}
}  // namespace

// The first free handle, index 0 first.
GUEST_FUNCTION2(0x0024A338, 0x58, 0x0024D288, 0x58, func_0024A338) {
    ret(ctx, adx_free_record(ctx, AdxfHandle::used, adxf_handles, AdxfHandle::COUNT, AdxfHandle::SIZE));
}

// Allocation: a free handle with a new stream handle, open and stopped.
GUEST_FUNCTION2(0x0024A390, 0x98, 0x0024D2E0, 0x98, func_0024A390) {
    using namespace AdxfHandle;
    u32 h = call(ctx, func_0024A338, self);
    if (h == 0) {
        adx_error(ctx, self, 0x004AA748);
        return ret(ctx, 0);
    }
    u32 s = call(ctx, func_00253020, self, 0u, adxf_stream_kind);
    stream.set(ctx, h, s);
    if (s == 0) {
        adx_error(ctx, self, 0x004AA780);
        return ret(ctx, 0);
    }
    used.set(ctx, h, 1);
    read_state.set(ctx, h, STOPPED);
    request_start.set(ctx, h, 0);
    request_sectors.set(ctx, h, 0);
    sectors_read.set(ctx, h, 0);
    caller_sj.set(ctx, h, 0);
    dest_sj.set(ctx, h, 0);
    stop_pending.set(ctx, h, 0);
    sectors_per_read.set(ctx, h, 512);
    ret(ctx, h);
}

// Binds a whole file by name (h, name, dir): 0, or -1.
GUEST_FUNCTION2(0x0024A428, 0xB0, 0x0024D378, 0xB0, func_0024A428) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx), name = arg<1>(ctx), dir = arg<2>(ctx);
    if (name == 0) {
        adx_error(ctx, self, 0x004AA7B8);
        return ret(ctx, (u32)-1);
    }
    file_name.set(ctx, h, name);
    AdxfHandle::dir.set(ctx, h, dir);
    position.set(ctx, h, 0);
    call(ctx, func_00253220, self, adxf_stream(ctx, h), name, dir, 0u, (u32)adxf_whole_file);
    if (adxf_bound(ctx, h, self) < 0) return ret(ctx, (u32)-1);
    size_bytes.set(ctx, h, (s32)call(ctx, func_00254090, self, adxf_stream(ctx, h)));
    stream_start.set(ctx, h, 0);
    s32 sectors = (s32)call(ctx, func_002540D0, self, adxf_stream(ctx, h));
    range_sectors.set(ctx, h, sectors);
    size_sectors.set(ctx, h, sectors);
    ret(ctx, 0);
}

// Binds a sector range of a file (h, name, dir, first sector, sectors): 0, or -1. Entered at +0x40
// the bind is taken as made, and the status test and the sizes follow with the same arguments.
GUEST_FUNCTION2(0x0024A5C0, 0x80, 0x0024D510, 0x80, func_0024A5C0) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx), name = arg<1>(ctx), dir = arg<2>(ctx);
    s32 start = arg<3, s32>(ctx), sectors = arg<4, s32>(ctx);
    if (entry != self + 0x40) {
        AdxfHandle::dir.set(ctx, h, dir);
        stream_start.set(ctx, h, start);
        file_name.set(ctx, h, name);
        range_start.set(ctx, h, start);
        range_sectors.set(ctx, h, sectors);
        position.set(ctx, h, 0);
        call(ctx, func_00253220, self, adxf_stream(ctx, h), name, dir, (u32)start, (u32)sectors);
    }
    if (adxf_bound(ctx, h, self) < 0) return ret(ctx, (u32)-1);
    size_bytes.set(ctx, h, sectors * 2048);
    size_sectors.set(ctx, h, sectors);
    ret(ctx, 0);
}
GUEST_ENTRY_EU(0x0024A600, func_0024A5C0);

// Binds one file of a loaded partition (h, partition id, file id): 0, -1, or -3 when the
// look-up fails. The name is the partition record's, so that it outlives the call.
GUEST_FUNCTION2(0x0024A768, 0xD8, 0x0024D6B8, 0xD8, func_0024A768) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx), pid = arg<1>(ctx), fid = arg<2>(ctx);
    Frame f(ctx, 0x120);
    u32 name = f.at(0x10), p_dir = f.at(0x110), p_start = f.at(0x114), p_sectors = f.at(0x118);
    if ((s32)call(ctx, func_0024B960, self, pid, fid, name, p_dir, p_start, p_sectors) < 0) return ret(ctx, (u32)-3);
    s32 start = ld<s32>(ctx, p_start), sectors = ld<s32>(ctx, p_sectors);
    u32 d = ld<u32>(ctx, p_dir);
    dir.set(ctx, h, d);
    range_start.set(ctx, h, start);
    position.set(ctx, h, 0);
    range_sectors.set(ctx, h, sectors);
    file_name.set(ctx, h, call(ctx, adxf_GetFnameFromPt, self, pid));
    stream_start.set(ctx, h, start);
    call(ctx, func_00253220, self, adxf_stream(ctx, h), file_name.get(ctx, h), d, (u32)start, (u32)sectors);
    if (adxf_bound(ctx, h, self) < 0) return ret(ctx, (u32)-1);
    size_sectors.set(ctx, h, sectors);
    size_bytes.set(ctx, h, sectors * 2048);
    ret(ctx, 0);
}

// The opens: history, a handle, its binding (closed again when the binding fails), history.
GUEST_UNLISTED(adxf_Open) {
    u32 name = arg<0>(ctx), dir = arg<1>(ctx);
    adxf_history(ctx, 1, 0, name, dir, (u32)-1, self);
    u32 h = call(ctx, func_0024A390, self);
    if (h != 0 && (s32)call(ctx, func_0024A428, self, h, name, dir) < 0) {
        call(ctx, func_0024A9C8, self, h);
        h = 0;
    }
    adxf_history(ctx, 1, 1, name, dir, (u32)-1, self);
    ret(ctx, h);
}

GUEST_UNLISTED(adxf_OpenRange) {
    u32 name = arg<0>(ctx), dir = arg<1>(ctx), start = arg<2>(ctx), sectors = arg<3>(ctx);
    adxf_history(ctx, 1, 0, name, dir, (u32)-1, self);
    u32 h = call(ctx, func_0024A390, self);
    if (h != 0 && (s32)call(ctx, func_0024A5C0, self, h, name, dir, start, sectors) < 0) {
        call(ctx, func_0024A9C8, self, h);
        h = 0;
    }
    adxf_history(ctx, 1, 1, name, dir, (u32)-1, self);
    ret(ctx, h);
}

GUEST_UNLISTED(adxf_OpenAfs) {
    u32 pid = arg<0>(ctx), fid = arg<1>(ctx);
    adxf_history(ctx, 2, 0, pid, fid, (u32)-1, self);
    u32 h = call(ctx, func_0024A390, self);
    if (h != 0 && (s32)call(ctx, func_0024A768, self, h, pid, fid) < 0) {
        call(ctx, func_0024A9C8, self, h);
        h = 0;
    }
    adxf_history(ctx, 2, 1, pid, fid, (u32)-1, self);
    ret(ctx, h);
}

// Close: a running read stopped, the stream handle destroyed, the record cleared.
GUEST_FUNCTION2(0x0024A9C8, 0xB8, 0x0024D918, 0xB8, func_0024A9C8) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx);
    adxf_history(ctx, 3, 0, h, (u32)-1, (u32)-1, self);
    if (h == 0) return;
    if (read_state.get(ctx, h) == READING) call(ctx, func_0024B018, self, h);
    u32 s = stream.get(ctx, h);
    if (s != 0) {
        used.set(ctx, h, 0);
        stream.set(ctx, h, 0);
        call(ctx, func_00253338, self, s);
        call(ctx, func_002530B0, self, s);
    }
    call(ctx, memset, self, h, 0u, SIZE);
    adxf_history(ctx, 3, 1, h, (u32)-1, (u32)-1, self);
}

GUEST_FUNCTION2(0x0024AAA8, 0x60, 0x0024D9F8, 0x60, func_0024AAA8) {
    adx_each_in_use(ctx, AdxfHandle::used, adxf_handles, AdxfHandle::COUNT, AdxfHandle::SIZE, func_0024A9C8, self);
}

// Request core (h, sectors, Sj): the smaller of the count and what remains of the file, read
// from the position into the Sj; 0 (read end at once) when nothing remains.
GUEST_FUNCTION2(0x0024AB08, 0x100, 0x0024DA58, 0x100, func_0024AB08) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx), sj = arg<2>(ctx);
    s32 sectors = arg<1, s32>(ctx);
    u32 s = stream.get(ctx, h);
    if (adxf_stream_status(ctx, h, self) != 1) call(ctx, func_00253690, self, s);
    adx_enter(ctx, self);
    sectors_read.set(ctx, h, 0);
    s32 remaining = size_sectors.get(ctx, h) - position.get(ctx, h);
    s32 n = sectors < remaining ? sectors : remaining;
    request_start.set(ctx, h, position.get(ctx, h) + range_start.get(ctx, h));
    request_sectors.set(ctx, h, n);
    s32 result = 0;
    if (n == 0) {
        read_state.set(ctx, h, READ_END);
    } else {
        call(ctx, func_00253770, self, s, (u32)-1);
        call(ctx, func_00254340, self, s, sj);
        call(ctx, func_00254030, self, s, (u32)sectors_per_read.get(ctx, h));
        read_state.set(ctx, h, READING);
        stop_pending.set(ctx, h, 0);
        call(ctx, func_00254160, self, s, 0u);
        call(ctx, func_00253400, self, s, (u32)position.get(ctx, h));
        call(ctx, func_00253568, self, s, (u32)request_sectors.get(ctx, h));
        result = request_sectors.get(ctx, h);
    }
    adx_leave(ctx, self);
    ret(ctx, (u32)result);
}

// Read into the caller's Sj (h, sectors, Sj).
GUEST_UNLISTED(adxf_ReadSj32) {
    u32 h = arg<0>(ctx), sj = arg<2>(ctx);
    s32 sectors = arg<1, s32>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AA7F8);
        return ret(ctx, (u32)-3);
    }
    if (sectors < 0) {
        adx_error(ctx, self, 0x004AA820);
        return ret(ctx, (u32)-3);
    }
    if (sj == 0) {
        adx_error(ctx, self, 0x004AA850);
        return ret(ctx, (u32)-3);
    }
    if (AdxfHandle::read_state.get(ctx, h) == AdxfHandle::READING) return ret(ctx, 0);
    u32 r = call(ctx, func_0024AB08, self, h, (u32)sectors, sj);
    AdxfHandle::caller_sj.set(ctx, h, 1);
    ret(ctx, r);
}

GUEST_FUNCTION2(0x0024AD48, 0x18, 0x0024DC98, 0x18, func_0024AD48) { jump(ctx, adxf_ReadSj32); }

// Read into memory (h, sectors, buffer): the buffer must be 64-byte aligned.
GUEST_UNLISTED(adxf_ReadNw) {
    if (arg<2>(ctx) & 63) {
        adx_error(ctx, self, 0x004AA928);
        return ret(ctx, (u32)-3);
    }
    jump(ctx, func_0024ADB8);
}

// Read into memory without the alignment check: a ring Sj over the buffer, then the request.
GUEST_FUNCTION2(0x0024ADB8, 0x190, 0x0024DD08, 0x190, func_0024ADB8) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx), buf = arg<2>(ctx);
    s32 sectors = arg<1, s32>(ctx);
    adxf_history(ctx, 4, 0, h, (u32)sectors, buf, self);
    if (h == 0) {
        adx_error(ctx, self, 0x004AA878);
        return ret(ctx, (u32)-3);
    }
    if (sectors < 0) {
        adx_error(ctx, self, 0x004AA8A0);
        return ret(ctx, (u32)-3);
    }
    if (buf == 0) {
        adx_error(ctx, self, 0x004AA8D0);
        return ret(ctx, (u32)-3);
    }
    if (read_state.get(ctx, h) == READING) return ret(ctx, 0);
    if (dest_sj.get(ctx, h) != 0) {
        adx_error(ctx, self, 0x004AA8F8);
        return ret(ctx, (u32)-1);
    }
    s32 bytes = sectors * 2048;
    u32 sj = call(ctx, func_00266B28, self, buf, (u32)bytes, 0u);
    if (sj == 0) return ret(ctx, (u32)-2);
    adx_enter(ctx, self);
    buffer.set(ctx, h, buf);
    dest_sj.set(ctx, h, sj);
    buffer_bytes.set(ctx, h, bytes);
    if (ld<s32>(ctx, adxf_cache_flag) == 1) call(ctx, func_002490F0, self, buf, (u32)bytes);
    adx_leave(ctx, self);
    s32 r = (s32)call(ctx, func_0024AB08, self, h, (u32)sectors, dest_sj.get(ctx, h));
    if (r < 1) {
        adx_enter(ctx, self);
        u32 attached = dest_sj.get(ctx, h);
        if (attached != 0) sj_destroy(ctx, attached, self);
        dest_sj.set(ctx, h, 0);
        adx_leave(ctx, self);
    }
    caller_sj.set(ctx, h, 0);
    adxf_history(ctx, 4, 1, h, (u32)sectors, buf, self);
    ret(ctx, (u32)r);
}

namespace {
// The opening both stops share: the history entry, a null handle refused (-3), a handle stopped
// or at its read end answered with its position, one without a stream refused (-1). The stream
// when the stop goes on, else 0 with the result set.
u32 adxf_stop_begin(GuestContext* ctx, u32 h, u32 op, DataAddr null_message, DataAddr no_stream_message, u32 self) {
    using namespace AdxfHandle;
    adxf_history(ctx, op, 0, h, (u32)-1, (u32)-1, self);
    if (h == 0) {
        adx_error(ctx, self, null_message);
        ret(ctx, (u32)-3);
        return 0;
    }
    s8 state = read_state.get(ctx, h);
    if (state == STOPPED || state == READ_END) {
        if (state == READ_END) read_state.set(ctx, h, STOPPED);
        ret(ctx, (u32)position.get(ctx, h));
        return 0;
    }
    u32 s = stream.get(ctx, h);
    if (s == 0) {
        adx_error(ctx, self, no_stream_message);
        ret(ctx, (u32)-1);
    }
    return s;
}
}  // namespace

// Stop and wait (h): the position reached, -1 without a stream, -3 for a null handle.
GUEST_FUNCTION2(0x0024B018, 0xF0, 0x0024DF68, 0xF0, func_0024B018) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx);
    u32 s = adxf_stop_begin(ctx, h, 5, 0x004AA960, 0x004AA988, self);
    if (s == 0) return;
    call(ctx, func_00253690, self, s);
    adx_enter(ctx, self);
    sectors_read.set(ctx, h, (s32)call(ctx, func_00253468, self, s) - position.get(ctx, h));
    call(ctx, func_0024A928, self, h);
    read_state.set(ctx, h, STOPPED);
    adx_leave(ctx, self);
    adxf_history(ctx, 5, 1, h, (u32)-1, (u32)-1, self);
    ret(ctx, (u32)position.get(ctx, h));
}

// Stop without waiting (h): the server step finishes it once the stream has stopped.
GUEST_FUNCTION2(0x0024B140, 0xC8, 0x0024E090, 0xC8, func_0024B140) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx);
    u32 s = adxf_stop_begin(ctx, h, 7, 0x004AA9B8, 0x004AA9E0, self);
    if (s == 0) return;
    call(ctx, func_002535F8, self, s);
    stop_pending.set(ctx, h, 1);
    adxf_history(ctx, 7, 1, h, (u32)-1, (u32)-1, self);
    ret(ctx, (u32)position.get(ctx, h));
}

// Release of the destination Sj that ADXF made (the caller's is never destroyed).
GUEST_FUNCTION2(0x0024A928, 0x70, 0x0024D878, 0x70, func_0024A928) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx);
    u32 sj = dest_sj.get(ctx, h);
    if (sj == 0 || caller_sj.get(ctx, h) != 0) return;
    if (ld<s32>(ctx, adxf_cache_flag) == 1) call(ctx, func_002490F0, self, buffer.get(ctx, h), (u32)buffer_bytes.get(ctx, h));
    dest_sj.set(ctx, h, 0);
    sj_destroy(ctx, sj, self);
}

// Server step of one handle: the stream's status copied while reading, the position moved at
// the end of a read, a pending stop finished once the stream has stopped.
GUEST_FUNCTION2(0x0024B208, 0xC8, 0x0024E158, 0xC8, func_0024B208) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx);
    u32 s = stream.get(ctx, h);
    if (read_state.get(ctx, h) == READING) {
        s32 state = adxf_stream_status(ctx, h, self);
        read_state.set(ctx, h, (s8)state);
        s32 p = (s32)call(ctx, func_00253468, self, s);
        sectors_read.set(ctx, h, p - position.get(ctx, h));
        if (state == READ_END || state == FAILED) {
            position.set(ctx, h, p);
            call(ctx, func_0024A928, self, h);
        }
    }
    if (stop_pending.get(ctx, h) == 1 && adxf_stream_status(ctx, h, self) == 1) {
        sectors_read.set(ctx, h, (s32)call(ctx, func_00253468, self, s) - position.get(ctx, h));
        call(ctx, func_0024A928, self, h);
        read_state.set(ctx, h, STOPPED);
        stop_pending.set(ctx, h, 0);
    }
}

GUEST_FUNCTION2(0x0024B2F8, 0x60, 0x0024E248, 0x60, func_0024B2F8) {
    adx_enter(ctx, self);
    adx_each_in_use(ctx, AdxfHandle::used, adxf_handles, AdxfHandle::COUNT, AdxfHandle::SIZE, func_0024B208, self);
    adx_leave(ctx, self);
}

// Seek (h, offset, origin 0 start, 1 position, 2 end): the new position, within the file.
GUEST_FUNCTION2(0x0024B3B0, 0x118, 0x0024E300, 0x118, func_0024B3B0) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx), origin = arg<2>(ctx);
    s32 offset = arg<1, s32>(ctx);
    adxf_history(ctx, 6, 0, h, (u32)offset, origin, self);
    if (h == 0) {
        adx_error(ctx, self, 0x004AAA10);
        return ret(ctx, (u32)-3);
    }
    if (read_state.get(ctx, h) == READING) call(ctx, func_0024B018, self, h);
    s32 p;
    if (origin == 0) p = offset;
    else if (origin == 1) p = position.get(ctx, h) + offset;
    else if (origin == 2) p = size_sectors.get(ctx, h) + offset;
    else {
        adx_error(ctx, self, 0x004AAA38);
        return ret(ctx, (u32)-3);
    }
    if (p < 0) p = 0;
    if (p > size_sectors.get(ctx, h)) p = size_sectors.get(ctx, h);
    position.set(ctx, h, p);
    adxf_history(ctx, 6, 1, h, (u32)offset, origin, self);
    ret(ctx, (u32)p);
}

GUEST_FUNCTION2(0x0024B500, 0x30, 0x0024E450, 0x30, func_0024B500) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AAA60);
        return ret(ctx, (u32)-3);
    }
    ret(ctx, (u32)AdxfHandle::position.get(ctx, h));
}

// Size in sectors: the size in bytes rounded up (the error results give 0).
GUEST_FUNCTION2(0x0024B568, 0x40, 0x0024E4B8, 0x40, func_0024B568) {
    u32 h = arg<0>(ctx);
    s32 bytes = (s32)call(ctx, func_0024B5E0, self, h);
    s32 sectors = div32(bytes + 2047, 2048);
    if (h != 0) AdxfHandle::size_sectors.set(ctx, h, sectors);
    ret(ctx, (u32)sectors);
}

// Size in bytes, fetched from the stream on every call; the file is opened first while the
// size still holds the stream layer's whole-file value.
GUEST_FUNCTION2(0x0024B5E0, 0x78, 0x0024E530, 0x78, func_0024B5E0) {
    using namespace AdxfHandle;
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AAA88);
        return ret(ctx, (u32)-3);
    }
    u32 s = stream.get(ctx, h);
    if (size_bytes.get(ctx, h) > 0x7FFFF7FF) {
        call(ctx, func_00254530, self, s);
        if (adxf_stream_status(ctx, h, self) == 4) return ret(ctx, (u32)-5);
    }
    size_bytes.set(ctx, h, (s32)call(ctx, func_00254090, self, s));
    ret(ctx, (u32)size_bytes.get(ctx, h));
}

GUEST_UNLISTED(adxf_GetNumReqSct) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AAAB8);
        st<s32>(ctx, out, 0);
        return ret(ctx, (u32)-3);
    }
    st<s32>(ctx, out, AdxfHandle::request_start.get(ctx, h));
    ret(ctx, (u32)AdxfHandle::request_sectors.get(ctx, h));
}

GUEST_FUNCTION2(0x0024B728, 0x30, 0x0024E678, 0x30, func_0024B728) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AAAE8);
        return ret(ctx, (u32)-3);
    }
    ret(ctx, (u32)AdxfHandle::sectors_read.get(ctx, h));
}

GUEST_UNLISTED(adxf_GetStat) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AAB18);
        return ret(ctx, (u32)-3);
    }
    ret(ctx, (u32)(s32)AdxfHandle::read_state.get(ctx, h));
}

GUEST_UNLISTED(adxf_SetReqRdSct) {
    u32 h = arg<0>(ctx);
    if (AdxfHandle::read_state.get(ctx, h) == AdxfHandle::READING) return adx_error(ctx, self, 0x004AAB90);
    AdxfHandle::sectors_per_read.set(ctx, h, arg<1, s32>(ctx));
}

GUEST_UNLISTED(adxf_GetStatRead) {
    u32 h = arg<0>(ctx);
    if (h == 0 || AdxfHandle::stream.get(ctx, h) == 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_002544F0, self, AdxfHandle::stream.get(ctx, h)));
}

}  // namespace guest
