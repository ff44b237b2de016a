// The DVD device: the cvFs device that reads the game's files from the disc. Its getter and
// error path, its pool of 40 handles, open, close, seek, tell, status, the size and existence
// queries, its option function and the set-up entries of the ADX layer.
#include "guest/cri_fs/cri_fs.h"
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

namespace {
// Serves the device calls for files on the disc, on handles kept in a fixed pool in guest memory.
// Open and the name queries take the same path: func_0025F9C0 tries to resolve the name without
// the disc, and a size of 0 in the record sends them on to a disc search. Open keeps the record
// inside the handle, while the queries use one in a temporary frame and take no handle. Positions
// and lengths on a handle count sectors of 2048 bytes.
constexpr u32 k_dvdd_debug_level = 0x003FC748;
constexpr u32 k_dvdd_null_handle = 0x004ACED8;

KV_INLINE void dvdd_report(GuestContext* ctx, u32 message, u32 self) { call(ctx, func_0025E548, self, 0u, message); }
KV_INLINE void dvdd_progress(GuestContext* ctx, u32 code, u32 self) { call(ctx, func_0025D130, self, code); }

// The disc search of a name that nothing else resolves: its full path into the path buffer,
// the wait for the drive between two progress codes, the search. A name whose path does not
// fit the buffer is not searched for.
bool dvdd_search(GuestContext* ctx, u32 name, u32 record, u32 code, u32 self) {
    if (!dvd_full_path(ctx, name, k_dvd_path, k_dvd_path_size, self)) return false;
    dvdd_progress(ctx, code, self);
    call(ctx, func_00122F20, self, 0u);
    dvdd_progress(ctx, code + 1, self);
    return call(ctx, func_0025E578, self, record, k_dvd_path) != 0;
}

// The size of a name, from the resolvers or the disc; 0 when it is not found.
u32 dvdd_file_size(GuestContext* ctx, u32 name, u32 code, bool report, u32 self) {
    Frame f(ctx, 0x30);
    u32 record = f.at(0x10);
    call(ctx, func_0025F9C0, self, name, record);
    u32 size = CdFileRecord::size.get(ctx, record);
    // A size of 0 means unresolved, so a file that is found but empty gives the same 0 as a
    // missing one. The whole-disc name returns 0xFFFFFFFF here.
    if (size != 0) return size;
    if (dvdd_search(ctx, name, record, code, self)) return CdFileRecord::size.get(ctx, record);
    call(ctx, func_0024E8D0, self, 0x004ACDA8u, k_dvd_path);
    if (report) dvdd_report(ctx, 0x004ACDD0, self);
    return 0;
}
}  // namespace

const DevicePool k_dvd_pool = {DvdFileHandle::pool, DvdFileHandle::count, DvdFileHandle::size, k_dvd_busy, 0x004ACD50,
                               DvdFileHandle::block.offset, DvdFileHandle::requested.offset,
                               DvdFileHandle::transferred.offset, DvdFileHandle::position.offset};

// Fetching the interface also empties the root directory, because func_0025FDB0 takes 0 as no
// root; a root has to be set after this call.
GUEST_FUNCTION_EU(0x0025E518, 0x30, func_0025E518) {
    call(ctx, func_0025FDB0, self, 0u);
    ret(ctx, k_dvd_interface);
}

GUEST_FUNCTION_EU(0x0025E760, 0x18, func_0025E760) {
    st<u32>(ctx, k_dvd_error_function, arg<0>(ctx));
    st<u32>(ctx, k_dvd_error_function + 4, arg<1>(ctx));
}

// The stored function gets its object first, then the message, then the handle or 0; the last two
// arrive here in the reverse order.
GUEST_FUNCTION_EU(0x0025E548, 0x30, func_0025E548) {
    u32 function = ld<u32>(ctx, k_dvd_error_function);
    if (function != 0) call_ptr(ctx, function, self, ld<u32>(ctx, k_dvd_error_function + 4), arg<1>(ctx), arg<0>(ctx));
}

// The highest free handle.
GUEST_FUNCTION_EU(0x0025E938, 0x38, func_0025E938) { ret(ctx, device_highest_free(ctx, k_dvd_pool)); }

GUEST_FUNCTION_EU(0x0025E970, 0x20, func_0025E970) { call(ctx, memset, self, arg<0>(ctx), 0u, DvdFileHandle::size); }

GUEST_FUNCTION_EU(0x0025E990, 0x178, func_0025E990) {
    u32 name = arg<0>(ctx);
    s32 mode = arg<2, s32>(ctx);
    if (name == 0) {
        dvdd_report(ctx, 0x004ACE00, self);
        ret(ctx, 0);
        return;
    }
    if (mode != 0) {
        dvdd_report(ctx, 0x004ACE28, self);
        ret(ctx, 0);
        return;
    }
    // The handle is not marked in use until the name is resolved. A failure before that zeroes it
    // again, because the look-up writes into the record inside it.
    u32 h = call(ctx, func_0025E938, self);
    if (h == 0) {
        dvdd_report(ctx, 0x004ACE50, self);
        ret(ctx, 0);
        return;
    }
    u32 record = h + DvdFileHandle::record;
    u32 whole_disc = call(ctx, func_0025F9C0, self, name, record);
    if (CdFileRecord::size.get(ctx, record) != 0) {
        DvdFileHandle::resolved.set(ctx, h, 1);
    } else {
        // The result is tested only after the wait, so the progress codes and the wait happen even
        // for a path that does not fit.
        bool fits = dvd_full_path(ctx, name, k_dvd_path, k_dvd_path_size, self);
        call(ctx, func_0024E8D0, self, 0x004ACE80u, k_dvd_path);
        dvdd_progress(ctx, 0x8300, self);
        call(ctx, func_00122F20, self, 0u);
        dvdd_progress(ctx, 0x8301, self);
        if (!fits || call(ctx, func_0025E578, self, record, k_dvd_path) == 0) {
            dvdd_report(ctx, 0x004ACEA8, self);
            call(ctx, func_0025E970, self, h);
            ret(ctx, 0);
            return;
        }
        DvdFileHandle::resolved.set(ctx, h, 0);
    }
    u32 size = CdFileRecord::size.get(ctx, record);
    // Rounds up to whole sectors: 2048 bytes give 1 and 2049 give 2.
    DvdFileHandle::sectors.set(ctx, h, (size + 0x7FF) >> 11);
    DvdFileHandle::in_use.set(ctx, h, 1);
    DvdFileHandle::bytes.set(ctx, h, size);
    DvdFileHandle::position.set(ctx, h, 0);
    DvdFileHandle::buffer.set(ctx, h, 0);
    DvdFileHandle::requested.set(ctx, h, 0);
    DvdFileHandle::transferred.set(ctx, h, 0);
    DvdFileHandle::status.set(ctx, h, 0);
    DvdFileHandle::block.set(ctx, h, 0);
    // The whole-disc size 0xFFFFFFFF wraps to 0x7FE in the rounding above and gives 0 sectors, so
    // the count is replaced by the largest positive s32, which the signed clamps in seek can still
    // handle.
    if (whole_disc == 1) DvdFileHandle::sectors.set(ctx, h, 0x7FFFFFFF);
    ret(ctx, h);
}

GUEST_FUNCTION_EU(0x0025EB08, 0x58, func_0025EB08) {
    u32 h = arg<0>(ctx);
    if (h == 0) return;
    // A running request is stopped before the handle is zeroed, since its block and buffer are
    // recorded there. Through the unsigned cast a negative status would also count as 2 or more.
    if ((u8)DvdFileHandle::status.get(ctx, h) >= 2) call(ctx, func_0025EDD8, self, h);
    DvdFileHandle::in_use.set(ctx, h, 0);
    call(ctx, func_0025E970, self, h);
}

// Seeks in sectors and returns the new position, clamped to the range from 0 to the sector count.
// In a file of 3 sectors, origin 2 with offset -1 gives 2, and origin 0 with offset 5 gives 3.
// Another origin keeps the current position.
GUEST_FUNCTION_EU(0x0025EB60, 0x98, func_0025EB60) {
    u32 h = arg<0>(ctx);
    s32 offset = arg<1, s32>(ctx), origin = arg<2, s32>(ctx);
    if (h == 0) {
        dvdd_report(ctx, k_dvdd_null_handle, self);
        ret(ctx, 0);
        return;
    }
    s32 position = (s32)DvdFileHandle::position.get(ctx, h);
    s32 sectors = (s32)DvdFileHandle::sectors.get(ctx, h);
    if (origin == 0) position = offset;
    else if (origin == 1) position += offset;
    else if (origin == 2) position = sectors + offset;
    // Without this, func_0025EF00 would go on reporting the bytes of the read before the seek.
    DvdFileHandle::transferred.set(ctx, h, 0);
    if (position >= sectors) position = sectors;
    if (position < 0) position = 0;
    DvdFileHandle::position.set(ctx, h, (u32)position);
    ret(ctx, (u32)position);
}

GUEST_FUNCTION_EU(0x0025EBF8, 0x38, func_0025EBF8) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        dvdd_report(ctx, k_dvdd_null_handle, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, DvdFileHandle::position.get(ctx, h));
}

GUEST_FUNCTION_EU(0x0025EEC0, 0x38, func_0025EEC0) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        dvdd_report(ctx, k_dvdd_null_handle, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, (u32)(s32)DvdFileHandle::status.get(ctx, h));
}

GUEST_FUNCTION_EU(0x0025EEF8, 0x8, func_0025EEF8) { ret(ctx, 2048); }

GUEST_FUNCTION_EU(0x0025EF00, 0x50, func_0025EF00) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        dvdd_report(ctx, k_dvdd_null_handle, self);
        ret(ctx, 0);
        return;
    }
    // Only a finished read (status 1) reports bytes, and it counts whole sectors: a 5000-byte file
    // read in one request reports 6144.
    ret(ctx, DvdFileHandle::status.get(ctx, h) == 1 ? DvdFileHandle::transferred.get(ctx, h) * 2048 : 0);
}

GUEST_FUNCTION_EU(0x0025E878, 0xC0, func_0025E878) {
    u32 name = arg<0>(ctx);
    if (name == 0) {
        dvdd_report(ctx, 0x004ACD78, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, dvdd_file_size(ctx, name, 0x8200, true, self));
}

// The result of the disc search decides here, not the size, so an empty file on the disc exists
// although the size query gives 0 for it.
GUEST_FUNCTION_EU(0x0025E7F0, 0x88, func_0025E7F0) {
    u32 name = arg<0>(ctx);
    if (name == 0) {
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 0x30);
    u32 record = f.at(0x10);
    call(ctx, func_0025F9C0, self, name, record);
    if (CdFileRecord::size.get(ctx, record) != 0) {
        ret(ctx, 1);
        return;
    }
    ret(ctx, dvdd_search(ctx, name, record, 0x8100, self) ? 1 : 0);
}

GUEST_FUNCTION_EU(0x0025EFA0, 0x98, func_0025EFA0) { ret(ctx, dvdd_file_size(ctx, arg<0>(ctx), 0x8400, false, self)); }
GUEST_FUNCTION_EU(0x0025F070, 0x18, func_0025F070) { ret(ctx, call(ctx, func_0025EFA0, self, arg<0>(ctx))); }
// Together with func_0025F048 this splits the byte count into two words: sectors times 2048,
// shifted down by 32, is sectors shifted down by 21. A count of 0x200000 sectors gives 1 here and
// 0 there.
GUEST_FUNCTION_EU(0x0025F038, 0x10, func_0025F038) {
    ret(ctx, (u32)((s32)DvdFileHandle::transferred.get(ctx, arg<0>(ctx)) >> 21));
}
GUEST_FUNCTION_EU(0x0025F048, 0x20, func_0025F048) { ret(ctx, DvdFileHandle::transferred.get(ctx, arg<0>(ctx)) << 11); }
GUEST_FUNCTION_EU(0x0025F068, 0x8, func_0025F068) { ret(ctx, 0); }

// The first argument is a handle for codes 200 and 201 but a name for 203 and 205. An argument of
// 0 gives 0 for every code, 299 included.
GUEST_FUNCTION_EU(0x0025F088, 0xC8, func_0025F088) {
    u32 a0 = arg<0>(ctx), code = arg<1>(ctx);
    if (a0 == 0) {
        ret(ctx, 0);
        return;
    }
    switch (code) {
    case 200: ret(ctx, call(ctx, func_0025F038, self, a0)); break;
    case 201: ret(ctx, call(ctx, func_0025F048, self, a0)); break;
    case 203:
    case 205: ret(ctx, call(ctx, func_0025F070, self, a0)); break;
    case 299: ret(ctx, 1); break;
    default: ret(ctx, 0); break;
    }
}

// Configuration from the ADX layer.
GUEST_FUNCTION_EU(0x0025FD90, 0x20, func_0025FD90) {
    // A read copies these three bytes into its handle when it starts, so a change reaches later
    // reads only. The word after them makes a read wait for its end when it is 1.
    st<u8>(ctx, k_dvd_read_mode + 0, (u8)arg<0>(ctx));
    st<u8>(ctx, k_dvd_read_mode + 1, (u8)arg<1>(ctx));
    st<u8>(ctx, k_dvd_read_mode + 2, (u8)arg<2>(ctx));
    st<u32>(ctx, k_dvd_sync, arg<3>(ctx));
}
GUEST_FUNCTION_EU(0x0025EF70, 0x20, func_0025EF70) {
    u32 mode = arg<0>(ctx);
    st<u32>(ctx, k_dvd_search_mode, mode < 2 ? mode : 0);
}
GUEST_FUNCTION_EU(0x0025EF90, 0x10, func_0025EF90) { ret(ctx, ld<u32>(ctx, k_dvd_search_mode)); }
GUEST_FUNCTION_EU(0x0025EF50, 0x10, func_0025EF50) { st<u32>(ctx, k_dvdd_debug_level, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0025EF60, 0x10, func_0025EF60) { ret(ctx, ld<u32>(ctx, k_dvdd_debug_level)); }
GUEST_FUNCTION_EU(0x0025FE78, 0x10, func_0025FE78) { ret(ctx, k_dvd_root); }

// Pass-through entries to the drive layer's command and switches.
GUEST_FUNCTION_EU(0x0025FE88, 0x18, func_0025FE88) { jump(ctx, func_0025D288); }
GUEST_FUNCTION_EU(0x0025FEA0, 0x18, func_0025FEA0) { jump(ctx, func_0025D160); }
GUEST_FUNCTION_EU(0x0025FEB8, 0x18, func_0025FEB8) { jump(ctx, func_0025D1A0); }
GUEST_FUNCTION_EU(0x0025FED0, 0x18, func_0025FED0) { jump(ctx, func_0025D1B0); }
GUEST_FUNCTION_EU(0x0025FEE8, 0x18, func_0025FEE8) { jump(ctx, func_0025D208); }

}  // namespace guest
