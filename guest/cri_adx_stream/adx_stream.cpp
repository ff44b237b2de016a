// The ADX stream file layer: a sector range of one disc file read through cvFs into an Sj buffer
// ahead of its consumer. Handles and their table, the control bodies that drive the state
// machine (bind, start, stop, release and their waiting forms), the per-handle step, the read
// step and the server passes.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr DataAddr stm_count = 0x003F91F0;
constexpr DataAddr stm_range1 = 0x003F91F4;  // first index, count
constexpr DataAddr stm_range2 = 0x003F91FC;
constexpr DataAddr stm_busy = 0x003F9204;
constexpr DataAddr stm_retry_limit = 0x003F9208;
constexpr DataAddr stm_misses = 0x003F920C;
constexpr DataAddr stm_dvd_hint = 0x003FA600;  // word 1: the next DVD read takes the byte at +4
constexpr DataAddr stm_open_failed_text = 0x004AAFE0;

void stm_lock(GuestContext* ctx, u32 ra) { call(ctx, func_00252C48, ra); }
void stm_unlock(GuestContext* ctx, u32 ra) { call(ctx, func_00252C60, ra); }

void stm_clear_chunk(GuestContext* ctx, u32 h) {
    SjChunk::address.set(ctx, h + AdxStreamHandle::CHUNK, 0);
    SjChunk::count.set(ctx, h + AdxStreamHandle::CHUNK, 0);
}

// Sectors that a byte count covers.
s32 stm_sectors(s32 bytes) { return div32(bytes, 2048) + (rem32(bytes, 2048) > 0 ? 1 : 0); }

// A failed read: retried up to the limit word (for ever when it is negative), then status 4.
void stm_count_failure(GuestContext* ctx, u32 h) {
    using namespace AdxStreamHandle;
    s32 limit = ld<s32>(ctx, stm_retry_limit);
    if (limit < 0) return;
    if (retry_count.get(ctx, h) < limit) retry_count.set(ctx, h, (s8)(retry_count.get(ctx, h) + 1));
    else status.set(ctx, h, FAILED);
}

// The first free handle of a range, set up; the range words are the guest data's, so a range
// past the table is cut at its end.
u32 stm_take(GuestContext* ctx, u32 range, s8 kind, u32 ra) {
    s32 first = ld<s32>(ctx, range), count = ld<s32>(ctx, range + 4);
    for (s32 i = first; i < first + count; ++i) {
        poll(ctx);
        if (i < 0 || i >= (s32)AdxStreamHandle::COUNT) {
            static bool logged = false;
            if (!logged) {
                logged = true;
                log_line("cri", "ADX stream: handle range %d+%d is cut at the table's end", first, count);
            }
            break;
        }
        u32 h = adx_stream_table + AdxStreamHandle::SIZE * (u32)i;
        if (AdxStreamHandle::used.get(ctx, h) != 0) continue;
        call(ctx, func_00252D70, ra, h, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
        AdxStreamHandle::playback_kind.set(ctx, h, kind);
        return h;
    }
    return 0;
}

// Runs the ADX server pass until the handle's byte at the offset has the value (or, with
// chunk_free, also until its chunk is back).
void stm_wait(GuestContext* ctx, u32 h, u32 offset, s8 value, bool chunk_free, u32 ra) {
    for (;;) {
        poll(ctx);
        bool done = ld<s8>(ctx, h + offset) == value;
        if (chunk_free) done = done && SjChunk::address.get(ctx, h + AdxStreamHandle::CHUNK) == 0;
        if (done) return;
        call(ctx, func_0024BC60, ra);
    }
}

// Opening the bound file at a step: the range fixed against the file's size, position 0.
// False when the open failed.
bool stm_open(GuestContext* ctx, u32 h, u32 ra) {
    using namespace AdxStreamHandle;
    u32 name = file_name.get(ctx, h), dir = file_dir.get(ctx, h);
    u32 f = call(ctx, cvFsOpen, ra, name, dir, 0u);
    if (f == 0) {
        adx_error2(ctx, ra, stm_open_failed_text, name);
        status.set(ctx, h, FAILED);
        open_request.set(ctx, h, 0);
        file_open.set(ctx, h, 0);
        return false;
    }
    file.set(ctx, h, f);
    call(ctx, cvFsSeek, ra, f, 0u, 2u);
    s32 sectors = (s32)call(ctx, cvFsTell, ra, f);
    s32 bytes = dir == 0 ? (s32)call(ctx, cvFsGetFileSize, ra, name) : mul32(sectors, 2048);
    call(ctx, cvFsSeek, ra, f, 0u, 0u);
    if (length_bytes.get(ctx, h) == WHOLE_FILE_BYTES) {
        length_bytes.set(ctx, h, bytes);
        length_sectors.set(ctx, h, sectors);
    }
    if (sectors < start_sector.get(ctx, h)) start_sector.set(ctx, h, sectors);
    if (start_sector.get(ctx, h) + length_sectors.get(ctx, h) > sectors) {
        length_sectors.set(ctx, h, sectors - start_sector.get(ctx, h));
        length_bytes.set(ctx, h, length_sectors.get(ctx, h) * 2048);
    }
    call(ctx, func_00253400, ra, h, 0u);
    open_request.set(ctx, h, 0);
    return true;
}
}  // namespace

// ---- The layer --------------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00252CD0, 0x48, 0x00255C20, 0x48, func_00252CD0) {
    s32 n = ld<s32>(ctx, stm_count) + 1;
    st<s32>(ctx, stm_count, n);
    if (n == 1) call(ctx, memset, self, (u32)adx_stream_table, 0u, AdxStreamHandle::SIZE * AdxStreamHandle::COUNT);
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x00252D20, 0x50, 0x00255C70, 0x50, func_00252D20) {
    s32 n = ld<s32>(ctx, stm_count) - 1;
    st<s32>(ctx, stm_count, n);
    if (n == 0) call(ctx, memset, self, (u32)adx_stream_table, 0u, AdxStreamHandle::SIZE * AdxStreamHandle::COUNT);
}

// ---- Handles ----------------------------------------------------------------------------------------

// Create (Sj, kind): playback handles below kind 256 from range 1, file reads from range 2.
GUEST_FUNCTION2(0x00253068, 0x48, 0x00255FB8, 0x48, func_00253068) {
    GuestFunction take = arg<1, s32>(ctx) < 256 ? func_00252E78 : func_00252F50;
    ret(ctx, call(ctx, take, self, 0u, 0u, 0u, arg<0>(ctx)));
}

GUEST_FUNCTION2(0x00252E78, 0xD8, 0x00255DC8, 0xD8, func_00252E78) { ret(ctx, stm_take(ctx, stm_range1, 1, self)); }
GUEST_FUNCTION2(0x00252F50, 0xD0, 0x00255EA0, 0xD0, func_00252F50) { ret(ctx, stm_take(ctx, stm_range2, 0, self)); }

// Set-up (handle, file, first sector, bytes, Sj), in the critical section.
GUEST_FUNCTION2(0x00252D70, 0x108, 0x00255CC0, 0x108, func_00252D70) {
    using namespace AdxStreamHandle;
    u32 h = arg<0>(ctx), f = arg<1>(ctx), sj_buffer = arg<4>(ctx);
    s32 start = arg<2, s32>(ctx), bytes = arg<3, s32>(ctx);
    adx_enter(ctx, self);
    file.set(ctx, h, f);
    start_sector.set(ctx, h, start);
    max_read_sectors.set(ctx, h, 512);
    read_limit_sectors.set(ctx, h, NO_LIMIT);
    length_sectors.set(ctx, h, stm_sectors(bytes));
    end_position.set(ctx, h, stm_sectors(bytes));
    status.set(ctx, h, STOPPED);
    read_busy.set(ctx, h, 0);
    sj.set(ctx, h, sj_buffer);
    length_bytes.set(ctx, h, bytes);
    position.set(ctx, h, 0);
    if (sj_buffer != 0) {
        s32 n = sj_count(ctx, sj_buffer, k_sj_free, self) + sj_count(ctx, sj_buffer, k_sj_data, self);
        buffer_bytes.set(ctx, h, n);
        reload_bytes.set(ctx, h, n);
        request_bytes.set(ctx, h, n);
    }
    used.set(ctx, h, 1);
    pause.set(ctx, h, 0);
    adx_leave(ctx, self);
}

GUEST_FUNCTION2(0x002530E0, 0x58, 0x00256030, 0x58, func_002530E0) {
    u32 h = arg<0>(ctx);
    if (h == 0) return;
    call(ctx, func_00253690, self, h);
    call(ctx, func_00253338, self, h);
    AdxStreamHandle::used.set(ctx, h, 0);
    call(ctx, memset, self, h, 0u, AdxStreamHandle::SIZE);
}

// ---- Control bodies ---------------------------------------------------------------------------------

// Bind (handle, name, dir, first sector, sectors): opened at the next step.
GUEST_FUNCTION2(0x002531A8, 0x78, 0x002560F8, 0x78, func_002531A8) {
    using namespace AdxStreamHandle;
    u32 h = arg<0>(ctx), name = arg<1>(ctx), dir = arg<2>(ctx);
    s32 start = arg<3, s32>(ctx), sectors = arg<4, s32>(ctx);
    stm_lock(ctx, self);
    file_name.set(ctx, h, name);
    file_dir.set(ctx, h, dir);
    start_sector.set(ctx, h, start);
    length_sectors.set(ctx, h, sectors);
    length_bytes.set(ctx, h, (s32)((u32)sectors * 2048));
    open_request.set(ctx, h, 1);
    stm_unlock(ctx, self);
}

GUEST_FUNCTION2(0x00253290, 0x38, 0x002561E0, 0x38, func_00253290) {
    u32 h = arg<0>(ctx);
    call(ctx, func_00253138, self, h, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx));
    stm_wait(ctx, h, AdxStreamHandle::open_request.offset, 0, false, self);
}

GUEST_FUNCTION2(0x002534B8, 0x38, 0x00256408, 0x38, func_002534B8) {
    using namespace AdxStreamHandle;
    u32 h = arg<0>(ctx);
    bytes_read.set(ctx, h, 0);
    retry_count.set(ctx, h, 0);
    status.set(ctx, h, length_sectors.get(ctx, h) == 0 ? END : READING);
    read_busy.set(ctx, h, 0);
    stm_clear_chunk(ctx, h);
    started.set(ctx, h, 1);
}

GUEST_FUNCTION2(0x00253528, 0x40, 0x00256478, 0x40, func_00253528) {
    u32 h = arg<0>(ctx);
    adx_enter(ctx, self);
    call(ctx, func_002534B8, self, h);
    AdxStreamHandle::read_limit_sectors.set(ctx, h, AdxStreamHandle::NO_LIMIT);
    adx_leave(ctx, self);
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x002535B0, 0x48, 0x00256500, 0x48, func_002535B0) {
    u32 h = arg<0>(ctx), limit = arg<1>(ctx);
    adx_enter(ctx, self);
    call(ctx, func_002534B8, self, h);
    AdxStreamHandle::read_limit_sectors.set(ctx, h, (s32)limit);
    adx_leave(ctx, self);
    ret(ctx, 1);
}

// Stop: with a read outstanding the step finishes it once the read is collected.
GUEST_FUNCTION2(0x00253628, 0x68, 0x00256578, 0x68, func_00253628) {
    using namespace AdxStreamHandle;
    u32 h = arg<0>(ctx);
    stm_lock(ctx, self);
    if ((ld<u32>(ctx, h) & 0xFFFF00) == 0x010200) {
        stop_pending.set(ctx, h, 1);
        if (started.get(ctx, h) == 1) started.set(ctx, h, 0);
    } else {
        status.set(ctx, h, STOPPED);
    }
    stm_unlock(ctx, self);
}

GUEST_FUNCTION2(0x002536C0, 0x50, 0x00256610, 0x50, func_002536C0) {
    u32 h = arg<0>(ctx);
    call(ctx, func_002535F8, self, h);
    stm_wait(ctx, h, AdxStreamHandle::status.offset, AdxStreamHandle::STOPPED, true, self);
}

// Release: stopped, and the file closed at the next step.
GUEST_FUNCTION2(0x002532F8, 0x40, 0x00256248, 0x40, func_002532F8) {
    using namespace AdxStreamHandle;
    u32 h = arg<0>(ctx);
    call(ctx, func_002535F8, self, h);
    stm_lock(ctx, self);
    if (file_open.get(ctx, h) == 1) close_request.set(ctx, h, 1);
    open_request.set(ctx, h, 0);
    stm_unlock(ctx, self);
}

GUEST_FUNCTION2(0x00253368, 0x50, 0x002562B8, 0x50, func_00253368) {
    u32 h = arg<0>(ctx);
    call(ctx, func_00253690, self, h);
    call(ctx, func_002532C8, self, h);
    stm_wait(ctx, h, AdxStreamHandle::file_open.offset, 0, false, self);
}

// Open now: the bound file opened by stepping the handle, between other server passes.
GUEST_FUNCTION2(0x00254560, 0x88, 0x002574B0, 0x88, func_00254560) {
    using namespace AdxStreamHandle;
    u32 h = arg<0>(ctx);
    if (file_name.get(ctx, h) == 0 || file.get(ctx, h) != 0) return;
    open_request.set(ctx, h, 1);
    while (open_request.get(ctx, h) != 0) {
        poll(ctx);
        if (call(ctx, func_00252C78, self, (u32)stm_busy) == 1) {
            call(ctx, adxstmf_stat_exec, self, h);
            st<u32>(ctx, stm_busy, 0);
        }
    }
}

// ---- Stepping ---------------------------------------------------------------------------------------

// One step of one handle: an outstanding read collected, a pending stop, close and open
// requests taken, then the next read.
GUEST_UNLISTED(adxstmf_stat_exec) {
    using namespace AdxStreamHandle;
    u32 h = arg<0>(ctx);
    if (read_busy.get(ctx, h) != 0) {
        if (status.get(ctx, h) == READING && file_open.get(ctx, h) == 1) call(ctx, func_002537E0, self, h);
        return;
    }
    if (stop_pending.get(ctx, h) == 1) {
        stop_pending.set(ctx, h, 0);
        if (started.get(ctx, h) == 0) status.set(ctx, h, STOPPED);
    }
    if (close_request.get(ctx, h) == 1) {
        u32 f = file.get(ctx, h);
        if (f != 0) {
            file.set(ctx, h, 0);
            call(ctx, cvFsClose, self, f);
        }
        close_request.set(ctx, h, 0);
        file_open.set(ctx, h, 0);
    }
    stm_lock(ctx, self);
    if (open_request.get(ctx, h) == 1) {
        file_open.set(ctx, h, 1);
        stm_unlock(ctx, self);
        if (file.get(ctx, h) == 0 && !stm_open(ctx, h, self)) return;
    } else {
        stm_unlock(ctx, self);
    }
    if (started.get(ctx, h) == 1) started.set(ctx, h, 0);
    if (status.get(ctx, h) == READING && file_open.get(ctx, h) == 1) call(ctx, func_002537E0, self, h);
}

// The read step: a completed transfer put into the Sj's data (the end call-back at the end
// position), a failed one given back and counted; then, while the buffered data is below the
// reload threshold, the next request. After the retry limit (status 4) no request is issued: it
// would never be collected and its chunk would stay out of the buffer.
GUEST_FUNCTION2(0x002537E0, 0x5D8, 0x00256730, 0x5D8, func_002537E0) {
    using namespace AdxStreamHandle;
    u32 h = arg<0>(ctx);
    u32 f = file.get(ctx, h), buffer = sj.get(ctx, h), chunk = h + CHUNK;
    s32 cvstat = (s32)call(ctx, cvFsGetStat, self, f);
    stm_lock(ctx, self);
    bool locked = true;
    if (read_busy.get(ctx, h) == 1) {
        if (cvstat == 1) {
            read_busy.set(ctx, h, 0);
            stm_unlock(ctx, self);
            locked = false;
            Frame fr(ctx, 0x10);
            u32 filled = fr.at(0), rest = fr.at(8);
            s32 sectors = request_sectors.get(ctx, h);
            sj_split(ctx, chunk, sectors * 2048, filled, rest, self);
            sj_put(ctx, buffer, k_sj_data, filled, self);
            sj_unget(ctx, buffer, k_sj_free, rest, self);
            bytes_read.set(ctx, h, bytes_read.get(ctx, h) + sectors * 2048);
            position.set(ctx, h, position.get(ctx, h) + sectors);
            stm_clear_chunk(ctx, h);
            s32 length = length_sectors.get(ctx, h);
            if (position.get(ctx, h) == end_position.get(ctx, h) && end_callback.get(ctx, h) != 0)
                call_ptr(ctx, end_callback.get(ctx, h), self, end_callback_arg.get(ctx, h));
            s32 limit = read_limit_sectors.get(ctx, h);
            if (position.get(ctx, h) >= length) status.set(ctx, h, END);
            else if (limit >= 0 && limit <= 0xFFFFE && ((u32)bytes_read.get(ctx, h) >> 11) >= (u32)limit)
                status.set(ctx, h, END);
            retry_count.set(ctx, h, 0);
        } else if (cvstat == 3) {
            read_busy.set(ctx, h, 0);
            stm_unlock(ctx, self);
            locked = false;
            sj_unget(ctx, buffer, k_sj_free, chunk, self);
            stm_clear_chunk(ctx, h);
            stm_count_failure(ctx, h);
            if (status.get(ctx, h) == FAILED) return;
        } else {
            return stm_unlock(ctx, self);
        }
    }
    read_busy.set(ctx, h, 1);
    stm_clear_chunk(ctx, h);
    if (locked) stm_unlock(ctx, self);
    if (pause.get(ctx, h) == 1 || stop_pending.get(ctx, h) == 1) return read_busy.set(ctx, h, 0);
    if (length_sectors.get(ctx, h) == 0) {
        read_busy.set(ctx, h, 0);
        status.set(ctx, h, END);
        request_sectors.set(ctx, h, 0);
        return;
    }
    if (buffer == 0 || ld<u32>(ctx, buffer) == 0) {
        read_busy.set(ctx, h, 0);
        call(ctx, func_002537C8, self);
        return;
    }
    s32 free = sj_count(ctx, buffer, k_sj_free, self);
    if (!(reload_bytes.get(ctx, h) > buffer_bytes.get(ctx, h) - free)) return read_busy.set(ctx, h, 0);
    Frame fr(ctx, 0x10);
    u32 local = fr.at(0);
    sj_get(ctx, buffer, k_sj_free, request_bytes.get(ctx, h), local, self);
    s32 n = div32(SjChunk::count.get(ctx, local), 2048);
    s32 pos = position.get(ctx, h);
    if (end_position.get(ctx, h) - pos < n) n = end_position.get(ctx, h) - pos;
    if (length_sectors.get(ctx, h) - pos < n) n = length_sectors.get(ctx, h) - pos;
    if (max_read_sectors.get(ctx, h) < n) n = max_read_sectors.get(ctx, h);
    call(ctx, cvFsSeek, self, f, (u32)(start_sector.get(ctx, h) + pos), 0u);
    if (ld<s32>(ctx, adxt_read_mode) == 1) {
        st<u32>(ctx, stm_dvd_hint, 1);
        st<u8>(ctx, stm_dvd_hint + 4, playback_kind.get(ctx, h) == 1 ? 0 : 1);
    }
    s32 limit = read_limit_sectors.get(ctx, h);
    if (limit != NO_LIMIT) {
        s32 left = limit - div32(bytes_read.get(ctx, h), 2048);
        if (left < n) n = left;
    }
    s32 result = (s32)call(ctx, cvFsReqRd, self, f, (u32)n, SjChunk::address.get(ctx, local));
    SjChunk::address.set(ctx, chunk, SjChunk::address.get(ctx, local));
    SjChunk::count.set(ctx, chunk, SjChunk::count.get(ctx, local));
    request_sectors.set(ctx, h, result);
    if (result > 0) return;
    sj_unget(ctx, buffer, k_sj_free, chunk, self);
    stm_clear_chunk(ctx, h);
    read_busy.set(ctx, h, 0);
    if ((s32)call(ctx, cvFsGetStat, self, f) == 3) stm_count_failure(ctx, h);
}

// Stream server pass: every handle in use, unless a pass or an open already holds the flag.
GUEST_FUNCTION2(0x00253DE0, 0x80, 0x00256D30, 0x80, func_00253DE0) {
    if (call(ctx, func_00252C78, self, (u32)stm_busy) == 0) return;
    for (u32 i = 0; i < AdxStreamHandle::COUNT; ++i) {
        poll(ctx);
        u32 h = adx_stream_table + AdxStreamHandle::SIZE * i;
        if (AdxStreamHandle::used.get(ctx, h) == 1) call(ctx, adxstmf_stat_exec, self, h);
    }
    st<u32>(ctx, stm_busy, 0);
}

GUEST_FUNCTION2(0x00253E88, 0x18, 0x00256DD8, 0x18, func_00253E88) { call(ctx, func_0025ADB0, self); }

GUEST_FUNCTION2(0x002537C8, 0x18, 0x00256718, 0x18, func_002537C8) {
    st<s32>(ctx, stm_misses, ld<s32>(ctx, stm_misses) + 1);
}

// ---- Stream lock ------------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00252C48, 0x18, 0x00255B98, 0x18, func_00252C48) { jump(ctx, func_00269118); }
GUEST_FUNCTION2(0x00252C60, 0x18, 0x00255BB0, 0x18, func_00252C60) { jump(ctx, func_00269130); }
GUEST_FUNCTION2(0x00252C78, 0x18, 0x00255BC8, 0x18, func_00252C78) { jump(ctx, func_00269CD0); }

}  // namespace guest
