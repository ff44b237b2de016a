// ADXF partitions: AFS archives bound to partition ids, their file tables loaded once into a
// record in the caller's memory by a non-blocking loader, and files found by arithmetic on it.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
constexpr DataAddr ptn_sizes_stored = 0x003EBA5C;
constexpr DataAddr ptn_handle = 0x003EBA60;
constexpr DataAddr ptn_loading_id = 0x003EBA64;
constexpr DataAddr ptn_state = 0x003EBA68;
constexpr DataAddr ptn_buffer = 0x003EBA70;
constexpr DataAddr ptn_buffer_sectors = 0x003EBA74;
constexpr DataAddr ptn_default_buffer = 0x003EBB00;  // 2048 bytes
constexpr DataAddr ptn_magic = 0x004AA688;           // 3 bytes
constexpr s32 ptn_default_bytes = 2048;
enum PtnState : s32 { PTN_STARTING = 1, PTN_READING = 2, PTN_LOADED = 3, PTN_FAILED = 4 };

u32 ptn_record(GuestContext* ctx, u32 id) { return ld<u32>(ctx, adxf_partitions + 4 * id); }
void ptn_set_state(GuestContext* ctx, s32 state) { st<s32>(ctx, ptn_state, state); }

// The bytes a record needs for n files.
u32 ptn_record_bytes(u32 n, bool wide) { return wide ? n * 4 + 288 : (n * 2 + 284) & ~3u; }

// The common start of the eight starters, with their arguments in its order and the table width.
u32 ptn_start(GuestContext* ctx, u32 id, u32 outer_id, u32 outer_file, u32 name, u32 dir, u32 record, u32 buffer,
              s32 bytes, bool wide, u32 ra) {
    return adx_call9(ctx, func_00249AD0, ra, id, outer_id, outer_file, name, dir, record, buffer, (u32)bytes, wide ? 1u : 0u);
}

// A starter's four arguments with the default buffer after them.
void ptn_default_buffer_start(GuestContext* ctx, GuestFunction start, u32 self) {
    u32 buf = ptn_default_buffer;
    ret(ctx, call(ctx, start, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), buf, (u32)ptn_default_bytes));
}
}  // namespace

// ---- Starters -----------------------------------------------------------------------------------
// By name (id, name, dir, record) or from a file of another partition (id, outer id, outer file,
// record); 16- or 32-bit tables; the default buffer, or the caller's (buffer, bytes) after them.

GUEST_FUNCTION2(0x002495D8, 0x28, 0x0024C528, 0x28, func_002495D8) { ptn_default_buffer_start(ctx, func_00249838, self); }
GUEST_FUNCTION2(0x002496F8, 0x28, 0x0024C648, 0x28, func_002496F8) { ptn_default_buffer_start(ctx, func_002499C8, self); }
GUEST_FUNCTION2(0x00249668, 0x28, 0x0024C5B8, 0x28, func_00249668) { ptn_default_buffer_start(ctx, func_00249908, self); }
GUEST_FUNCTION2(0x00249788, 0x28, 0x0024C6D8, 0x28, func_00249788) { ptn_default_buffer_start(ctx, func_00249A98, self); }
GUEST_FUNCTION2(0x00249838, 0x48, 0x0024C788, 0x48, func_00249838) {
    ret(ctx, ptn_start(ctx, arg<0>(ctx), 0, 0, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5, s32>(ctx), false, self));
}
GUEST_FUNCTION2(0x002499C8, 0x48, 0x0024C918, 0x48, func_002499C8) {
    ret(ctx, ptn_start(ctx, arg<0>(ctx), 0, 0, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5, s32>(ctx), true, self));
}
GUEST_FUNCTION2(0x00249908, 0x38, 0x0024C858, 0x38, func_00249908) {
    ret(ctx, ptn_start(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), 0, 0, arg<3>(ctx), arg<4>(ctx), arg<5, s32>(ctx), false, self));
}
GUEST_FUNCTION2(0x00249A98, 0x38, 0x0024C9E8, 0x38, func_00249A98) {
    ret(ctx, ptn_start(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), 0, 0, arg<3>(ctx), arg<4>(ctx), arg<5, s32>(ctx), true, self));
}

// Load start (id, outer id, outer file, name, dir, record, buffer, bytes; table width on the
// stack): a non-null name opens the archive by name, a null one the outer partition's file.
GUEST_FUNCTION2(0x00249AD0, 0x2D0, 0x0024CA20, 0x2D0, func_00249AD0) {
    using namespace AdxfPartitionRecord;
    u32 id = arg<0>(ctx), outer_id = arg<1>(ctx), outer_file = arg<2>(ctx), name = arg<3>(ctx), dir = arg<4>(ctx);
    u32 record = arg<5>(ctx), buffer = arg<6>(ctx);
    s32 bytes = arg<7, s32>(ctx);
    s8 width = (s8)stack_arg(ctx, 0);
    if (ld<s32>(ctx, ptn_state) == PTN_READING) {
        adx_error(ctx, self, 0x004AA558);
        return ret(ctx, (u32)-1);
    }
    u32 h = ld<u32>(ctx, ptn_handle);
    if (h != 0) {
        call(ctx, func_0024A9C8, self, h);
        st<u32>(ctx, ptn_handle, 0);
    }
    st<s32>(ctx, ptn_loading_id, -1);
    ptn_set_state(ctx, PTN_STARTING);
    if (buffer == 0) {
        adx_error(ctx, self, 0x004AA598);
        ptn_set_state(ctx, PTN_FAILED);
        return ret(ctx, (u32)-3);
    }
    if (bytes <= 0) {
        adx_error(ctx, self, 0x004AA5C8);
        ptn_set_state(ctx, PTN_FAILED);
        return ret(ctx, (u32)-3);
    }
    if ((s32)call(ctx, adxf_ChkPrmPt, self, id, record) < 0) {
        ptn_set_state(ctx, PTN_FAILED);
        return ret(ctx, (u32)-3);
    }
    ptn_set_state(ctx, PTN_READING);
    st<u32>(ctx, ptn_loading_id, id);
    st<s32>(ctx, ptn_sizes_stored, 0);
    call(ctx, memset, self, record, 0u, CLEARED);
    st<u32>(ctx, adxf_partitions + 4 * id, record);
    zero.set(ctx, record, 0);
    if (name != 0) {
        h = call(ctx, adxf_Open, self, name, dir);
        st<u32>(ctx, ptn_handle, h);
        call(ctx, strncpy, self, record + NAME, name, 256u);
    } else {
        h = call(ctx, adxf_OpenAfs, self, outer_id, outer_file);
        st<u32>(ctx, ptn_handle, h);
        Frame f(ctx, 0x10);
        u32 p_dir = f.at(0), p_start = f.at(4), p_sectors = f.at(8);
        s32 r = (s32)call(ctx, func_0024B960, self, outer_id, outer_file, record + NAME, p_dir, p_start, p_sectors);
        if (r < 0) {
            ptn_set_state(ctx, PTN_FAILED);
            return ret(ctx, (u32)r);
        }
        base_sector.set(ctx, record, ld<s32>(ctx, p_start));
        dir = ld<u32>(ctx, p_dir);
    }
    if (h == 0) {
        adx_error(ctx, self, 0x004AA620);
        ptn_set_state(ctx, PTN_FAILED);
        return ret(ctx, (u32)-1);
    }
    zero14.set(ctx, record, 0);
    wide.set(ctx, record, width);
    AdxfPartitionRecord::dir.set(ctx, record, dir);
    s32 sectors = div32(bytes, 2048);
    st<u32>(ctx, ptn_buffer, buffer);
    st<s32>(ctx, ptn_buffer_sectors, sectors);
    s32 r = (s32)call(ctx, adxf_ReadNw, self, h, (u32)sectors, buffer);
    if (r < 0) {
        call(ctx, func_0024A9C8, self, h);
        st<u32>(ctx, ptn_handle, 0);
        ptn_set_state(ctx, PTN_FAILED);
        return ret(ctx, (u32)r);
    }
    file_count.set(ctx, record, 0);
    ret(ctx, 0);
}

// Load step and state (id): the header of the first buffer, then the sizes of each buffer read,
// until every file's size is stored (3) or the load fails (4).
GUEST_FUNCTION2(0x00249EB8, 0x430, 0x0024CE08, 0x430, func_00249EB8) {
    using namespace AdxfPartitionRecord;
    s32 id = arg<0, s32>(ctx);
    if (id != ld<s32>(ctx, ptn_loading_id)) {
        adx_error(ctx, self, 0x004AA650);
        return ret(ctx, (u32)-3);
    }
    u32 h = ld<u32>(ctx, ptn_handle);
    if (h == 0 && id != -1) return ret(ctx, (u32)ld<s32>(ctx, ptn_state));
    s32 state = (s32)call(ctx, adxf_GetStat, self, h);
    ptn_set_state(ctx, state);
    if (state != PTN_LOADED) return ret(ctx, (u32)state);
    u32 record = ptn_record(ctx, (u32)id), buffer = ld<u32>(ctx, ptn_buffer);
    bool is_wide = wide.get(ctx, record) == 1;
    u32 w = 1;
    if (file_count.get(ctx, record) == 0) {
        if (!adx_same(ctx, buffer, ptn_magic, 3)) {
            adx_error(ctx, self, 0x004AA690);
            ptn_set_state(ctx, PTN_FAILED);
            call(ctx, adxf_CloseLdptnwHn, self);
            return ret(ctx, (u32)ld<s32>(ctx, ptn_state));
        }
        s32 n = ld<s32>(ctx, buffer + 4);
        if (n > 65536) {
            adx_error(ctx, self, 0x004AA6C8);
            ptn_set_state(ctx, PTN_FAILED);
            call(ctx, adxf_CloseLdptnwHn, self);
            return ret(ctx, (u32)ld<s32>(ctx, ptn_state));
        }
        u32 c = (u32)n & 0xFFFF;
        file_count16.set(ctx, record, (u16)c);
        file_count.set(ctx, record, (s32)c);
        record_bytes.set(ctx, record, ptn_record_bytes(c, is_wide));
        s32 first = div32(ld<s32>(ctx, buffer + 8), 2048);
        if (is_wide) st<u32>(ctx, record + FIRST_SECTOR, (u32)first);
        else st<u16>(ctx, record + FIRST_SECTOR, (u16)first);
        w = 3;
    }
    u32 words = (u32)ld<s32>(ctx, ptn_buffer_sectors) * 512;
    for (; w < words; w += 2) {
        poll(ctx);
        s32 s = (s32)call(ctx, func_002492B0, self, ld<u32>(ctx, buffer + 4 * w));
        if (!is_wide && s >= 65536) {
            adx_error(ctx, self, 0x004AA700);
            ptn_set_state(ctx, PTN_FAILED);
            call(ctx, adxf_CloseLdptnwHn, self);
            return ret(ctx, PTN_FAILED);
        }
        s32 k = ld<s32>(ctx, ptn_sizes_stored);
        if (is_wide) st<u32>(ctx, record + SIZES_WIDE + 4 * (u32)k, (u32)s);
        else st<u16>(ctx, record + SIZES_NARROW + 2 * (u32)k, (u16)s);
        st<s32>(ctx, ptn_sizes_stored, ++k);
        if (k >= file_count.get(ctx, record)) {
            ptn_set_state(ctx, PTN_LOADED);
            call(ctx, adxf_CloseLdptnwHn, self);
            return ret(ctx, PTN_LOADED);
        }
    }
    if ((s32)call(ctx, adxf_ReadNw, self, h, (u32)ld<s32>(ctx, ptn_buffer_sectors), buffer) < 0) {
        ptn_set_state(ctx, PTN_FAILED);
        call(ctx, adxf_CloseLdptnwHn, self);
        return ret(ctx, PTN_FAILED);
    }
    state = AdxfHandle::read_state.get(ctx, h);
    ptn_set_state(ctx, state);
    ret(ctx, (u32)state);
}

GUEST_FUNCTION2(0x00249E68, 0x18, 0x0024CDB8, 0x18, func_00249E68) { jump(ctx, func_00249EB8); }

// Closing the loader's handle: its counters cleared; the state and the id stay.
GUEST_UNLISTED(adxf_CloseLdptnwHn) {
    u32 h = ld<u32>(ctx, ptn_handle);
    if (h != 0) call(ctx, func_0024A9C8, self, h);
    st<u32>(ctx, ptn_handle, 0);
    st<s32>(ctx, ptn_sizes_stored, 0);
    st<s32>(ctx, ptn_buffer_sectors, 0);
}

// Stopping a load: its read stopped and the handle closed; the state keeps its last value.
GUEST_FUNCTION2(0x00249DC8, 0x68, 0x0024CD18, 0x68, func_00249DC8) {
    u32 h = ld<u32>(ctx, ptn_handle);
    if (h == 0 || ld<s32>(ctx, ptn_loading_id) < 0) return;
    if ((s32)call(ctx, adxf_GetStat, self, h) != 1) call(ctx, func_0024B018, self, h);
    call(ctx, adxf_CloseLdptnwHn, self);
}

// Blocking load (id, name, dir, record): 0 loaded, -1 failed, or the start's negative result.
// The read advances in server class 5, which runs the ADX server pass.
GUEST_UNLISTED(adxf_LoadPartitionEx) {
    u32 id = arg<0>(ctx);
    s32 r = (s32)call(ctx, func_002495D8, self, id, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
    if (r < 0) return ret(ctx, (u32)r);
    for (;;) {
        poll(ctx);
        s32 state = (s32)call(ctx, func_00249E68, self, id);
        if (state == PTN_LOADED) return ret(ctx, 0);
        if (state == PTN_FAILED) return ret(ctx, (u32)-1);
        call(ctx, func_0024E118, self);
        call(ctx, adxf_wait_1ms, self);
    }
}

GUEST_FUNCTION2(0x00249468, 0x20, 0x0024C3B8, 0x20, func_00249468) {
    ret(ctx, call(ctx, adxf_LoadPartitionEx, self, arg<0>(ctx), arg<1>(ctx), 0u, arg<2>(ctx)));
}

GUEST_FUNCTION2(0x0024A320, 0x18, 0x0024D270, 0x18, func_0024A320) {
    ret(ctx, AdxfPartitionRecord::record_bytes.get(ctx, ptn_record(ctx, arg<0>(ctx))));
}

// Look-up (id, file, name out, dir out, start out, sectors out): 0, or -3 with dir 0 and the
// start and sectors -1. The start sums the sizes of the files before this one.
GUEST_FUNCTION2(0x0024B960, 0x158, 0x0024E8B0, 0x158, func_0024B960) {
    using namespace AdxfPartitionRecord;
    u32 id = arg<0>(ctx), name = arg<2>(ctx), p_dir = arg<3>(ctx), p_start = arg<4>(ctx), p_sectors = arg<5>(ctx);
    s32 fid = arg<1, s32>(ctx);
    s32 r = (s32)call(ctx, adxf_ChkPrmGfr, self, id, (u32)fid);
    if (r < 0) {
        st<u32>(ctx, p_dir, 0);
        st<s32>(ctx, p_start, -1);
        st<s32>(ctx, p_sectors, -1);
        return ret(ctx, (u32)r);
    }
    u32 record = ptn_record(ctx, id);
    bool is_wide = wide.get(ctx, record) == 1;
    s32 start = is_wide ? (s32)ld<u32>(ctx, record + FIRST_SECTOR) : (s32)ld<u16>(ctx, record + FIRST_SECTOR);
    for (s32 i = 0; i < fid; ++i) {
        poll(ctx);
        start += is_wide ? (s32)ld<u32>(ctx, record + SIZES_WIDE + 4 * (u32)i)
                         : (s32)ld<u16>(ctx, record + SIZES_NARROW + 2 * (u32)i);
    }
    s32 sectors = is_wide ? (s32)ld<u32>(ctx, record + SIZES_WIDE + 4 * (u32)fid)
                          : (s32)ld<u16>(ctx, record + SIZES_NARROW + 2 * (u32)fid);
    st<s32>(ctx, p_sectors, sectors);
    call(ctx, strncpy, self, name, record + NAME, 256u);
    st<u32>(ctx, p_dir, AdxfPartitionRecord::dir.get(ctx, record));
    st<s32>(ctx, p_start, start + base_sector.get(ctx, record));
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x0024B8B0, 0x28, 0x0024E800, 0x28, func_0024B8B0) {
    Frame f(ctx, 0x10);
    ret(ctx, call(ctx, func_0024B960, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), f.at(0), arg<3>(ctx), arg<4>(ctx)));
}

GUEST_UNLISTED(adxf_GetFnameFromPt) { ret(ctx, ptn_record(ctx, arg<0>(ctx)) + AdxfPartitionRecord::NAME); }

GUEST_UNLISTED(adxf_ChkPrmPt) {
    if (arg<0>(ctx) >= 256) {
        adx_error(ctx, self, 0x004AA4F0);
        return ret(ctx, (u32)-3);
    }
    if (arg<1>(ctx) == 0) {
        adx_error(ctx, self, 0x004AA528);
        return ret(ctx, (u32)-3);
    }
    ret(ctx, 0);
}

GUEST_UNLISTED(adxf_ChkPrmGfr) {
    u32 id = arg<0>(ctx);
    s32 fid = arg<1, s32>(ctx);
    if (id >= 256 || ptn_record(ctx, id) == 0) {
        adx_error(ctx, self, 0x004AAB40);
        return ret(ctx, (u32)-3);
    }
    if (fid < 0 || fid >= AdxfPartitionRecord::file_count.get(ctx, ptn_record(ctx, id))) {
        adx_error(ctx, self, 0x004AAB68);
        return ret(ctx, (u32)-3);
    }
    ret(ctx, 0);
}

}  // namespace guest
