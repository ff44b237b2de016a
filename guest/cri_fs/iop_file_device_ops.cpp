// The IOP file device's file operations: open through the IOP file server (or from its file
// list), close, seek, tell, the read request through the drive request block, stop, status,
// the transfer count, the option function and the configuration words.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_iopo_debug_level = 0x003FCD04;
constexpr u32 k_iopo_null_handle = 0x004AD3E0;
constexpr u32 k_iopo_stop_tries = 0x63FFF6;

KV_INLINE void iopo_report(GuestContext* ctx, u32 detail, u32 message, u32 self) {
    call(ctx, func_0025FF68, self, detail, message);
}
KV_INLINE void iopo_progress(GuestContext* ctx, u32 code, u32 self) { call(ctx, func_0025D130, self, code); }

// The transferred bytes of a handle, no more than the file's size.
u64 iopo_transferred_bytes(GuestContext* ctx, u32 h) {
    // The count is in sectors of 2048 bytes and is widened before the shift so large files do not
    // overflow 32 bits. For a 5000-byte file, 3 sectors make 6144, which is cut to 5000.
    u64 b = (u64)((s64)IopDeviceFileHandle::transferred.get(ctx, h) << 11);
    u64 size = IopDeviceFileHandle::bytes.get(ctx, h);
    return b < size ? b : size;
}
}  // namespace

// Returns a handle, or 0 on failure. A name in the loaded list borrows the list's descriptor and
// size; another name has its size queried and is opened here. Only mode 0 is accepted.
GUEST_FUNCTION_EU(0x00260568, 0x178, func_00260568) {
    u32 name = arg<0>(ctx);
    s32 mode = arg<2, s32>(ctx);
    if (name == 0) {
        iopo_report(ctx, 0, 0x004AD2F8, self);
        ret(ctx, 0);
        return;
    }
    if (mode != 0) {
        iopo_report(ctx, 0, 0x004AD320, self);
        ret(ctx, 0);
        return;
    }
    u32 h = call(ctx, func_00260510, self);
    if (h == 0) {
        iopo_report(ctx, 0, 0x004AD348, self);
        ret(ctx, 0);
        return;
    }
    u64 size;
    {
        Frame f(ctx, 16);
        call(ctx, func_002616A8, self, name, f.at(0));
        s32 listed = ld<s32>(ctx, f.at(4));
        // The size decides, not the descriptor: an entry whose size is 0 goes through the ordinary
        // open below. Handles opened on the same listed file share one descriptor, and each keeps
        // its own position.
        if (listed != 0) {
            IopDeviceFileHandle::listed.set(ctx, h, 1);
            IopDeviceFileHandle::descriptor.set(ctx, h, ld<s32>(ctx, f.at(0)));
            size = (u64)(s64)listed;
            IopDeviceFileHandle::bytes.set(ctx, h, size);
        } else {
            size = 0;
        }
    }
    if (size == 0) {
        bool fits = iopdev_full_path(ctx, name, k_iopdev_path, k_iopdev_path_size, self);
        call(ctx, func_0024E858, self, 0x004AD378u, name);
        call(ctx, func_002602D0, self, name);
        // The 64-bit result is taken straight after the call, before another call can replace it.
        size = ret64_of(ctx);
        IopDeviceFileHandle::bytes.set(ctx, h, size);
        // A size of 0 ends the open, so an empty file cannot be opened.
        if (size == 0) {
            ret(ctx, 0);
            return;
        }
        // The size query built its own path into the same buffer.
        fits = fits && iopdev_full_path(ctx, name, k_iopdev_path, k_iopdev_path_size, self);
        s32 d = -1;
        iopo_progress(ctx, 0x4900, self);
        // A path that did not fit skips the server call and leaves d at -1, which takes the same
        // exit as a failed open.
        if (fits) d = (s32)call(ctx, func_0025D440, self, k_iopdev_path, ld<u32>(ctx, k_iopdev_open_mode));
        IopDeviceFileHandle::descriptor.set(ctx, h, d);
        iopo_progress(ctx, 0x4901, self);
        if (d < 0) {
            iopo_report(ctx, 0, 0x004AD3A0, self);
            call(ctx, func_00260548, self, h);
            ret(ctx, 0);
            return;
        }
        IopDeviceFileHandle::listed.set(ctx, h, 0);
    }
    IopDeviceFileHandle::position.set(ctx, h, 0);
    IopDeviceFileHandle::buffer.set(ctx, h, 0);
    IopDeviceFileHandle::requested.set(ctx, h, 0);
    // Rounds up to whole sectors: 5000 bytes give 7047 >> 11 = 3, and exactly 2048 bytes give 1.
    IopDeviceFileHandle::sectors.set(ctx, h, (u32)((size + 0x7FF) >> 11));
    IopDeviceFileHandle::server_status.set(ctx, h, 0);
    IopDeviceFileHandle::status.set(ctx, h, 0);
    // Set last, once size and descriptor are known.
    IopDeviceFileHandle::in_use.set(ctx, h, 1);
    ret(ctx, h);
}

// Close: a file of the file list keeps its descriptor open.
GUEST_FUNCTION_EU(0x002606E0, 0xA0, func_002606E0) {
    u32 h = arg<0>(ctx);
    if (h == 0) return;
    // A read in progress is stopped before its descriptor is closed. The cast makes a negative
    // status count as 2 or more, so it takes this way too.
    if ((u8)IopDeviceFileHandle::status.get(ctx, h) >= 2) call(ctx, func_002609E0, self, h);
    if (IopDeviceFileHandle::listed.get(ctx, h) == 0) {
        iopo_progress(ctx, 0x5000, self);
        s32 r = (s32)call(ctx, func_0025D4A8, self, (u32)IopDeviceFileHandle::descriptor.get(ctx, h));
        iopo_progress(ctx, 0x5001, self);
        // A failed close is reported but does not keep the handle from being given back.
        if (r < 0) call(ctx, func_0024E858, self, 0x004AD3C8u);
    }
    IopDeviceFileHandle::in_use.set(ctx, h, 0);
    call(ctx, func_00260548, self, h);
}

// Moves the position, counted in sectors, and returns it. The result is held between 0 and the
// sector count: in a file of 3 sectors, origin 2 with offset -1 gives 2, and origin 0 with offset
// 5 gives 3. An unknown origin keeps the old position.
GUEST_FUNCTION_EU(0x00260780, 0x98, func_00260780) {
    u32 h = arg<0>(ctx);
    s32 offset = arg<1, s32>(ctx), origin = arg<2, s32>(ctx);
    if (h == 0) {
        iopo_report(ctx, 0, k_iopo_null_handle, self);
        ret(ctx, 0);
        return;
    }
    s32 position = IopDeviceFileHandle::position.get(ctx, h);
    s32 sectors = (s32)IopDeviceFileHandle::sectors.get(ctx, h);
    if (origin == 0) position = offset;
    else if (origin == 2) position = sectors + offset;
    else if (origin == 1) position += offset;
    // A seek also drops the count of the last read, so the transfer queries give 0 until another
    // read completes.
    IopDeviceFileHandle::transferred.set(ctx, h, 0);
    if (position >= sectors) position = sectors;
    if (position < 0) position = 0;
    IopDeviceFileHandle::position.set(ctx, h, position);
    ret(ctx, (u32)position);
}

GUEST_FUNCTION_EU(0x00260818, 0x38, func_00260818) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        iopo_report(ctx, 0, k_iopo_null_handle, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, (u32)IopDeviceFileHandle::position.get(ctx, h));
}

// The read: one read of the whole device at a time; the byte count is limited by the file's
// size, not by the bytes after the position.
GUEST_FUNCTION_EU(0x00260850, 0x190, func_00260850) {
    u32 h = arg<0>(ctx), buffer = arg<2>(ctx);
    s32 k = arg<1, s32>(ctx);
    if (h == 0) {
        iopo_report(ctx, 0, k_iopo_null_handle, self);
        ret(ctx, 0);
        return;
    }
    if (k < 0) {
        iopo_report(ctx, h, 0x004AD3F8, self);
        ret(ctx, 0);
        return;
    }
    if (buffer == 0) {
        iopo_report(ctx, h, 0x004AD418, self);
        ret(ctx, 0);
        return;
    }
    // A busy device returns 0 with the handle untouched, so the caller can ask again later.
    if (call(ctx, func_0025FF98, self) == 1 || IopDeviceFileHandle::status.get(ctx, h) == 2) {
        ret(ctx, 0);
        return;
    }
    // A read of nothing counts as complete at once and takes no request block.
    if (k == 0) {
        IopDeviceFileHandle::status.set(ctx, h, 1);
        ret(ctx, 0);
        return;
    }
    u32 block = call(ctx, func_0025C200, self);
    IopDeviceFileHandle::block.set(ctx, h, block);
    if (block == 0) {
        ret(ctx, 0);
        return;
    }
    s32 remaining = (s32)IopDeviceFileHandle::sectors.get(ctx, h) - IopDeviceFileHandle::position.get(ctx, h);
    // In sectors, n is what is left after the position: with 3 sectors and position 2, a request
    // for 4 gives 1. It becomes the return value, while the byte count below starts from k.
    s32 n = k < remaining ? k : remaining;
    IopDeviceFileHandle::buffer.set(ctx, h, buffer);
    IopDeviceFileHandle::requested.set(ctx, h, n);
    // k is widened before the multiplication, since k * 2048 can exceed 32 bits.
    u64 bytes = (u64)k * 2048, size = IopDeviceFileHandle::bytes.get(ctx, h);
    if (size < bytes) bytes = size;
    call(ctx, func_00260050, self, h);
    u64 sector = (u64)(s64)IopDeviceFileHandle::position.get(ctx, h);
    if (call(ctx, func_0025C418, self, block, (u32)IopDeviceFileHandle::descriptor.get(ctx, h), sector, bytes, buffer) == 0) {
        ret(ctx, 0);
        return;
    }
    // With open mode 1 the read is completed inside this call: the position advances, the block is
    // given back and the status becomes 1. Otherwise the status is 2, the block stays with the
    // handle, and neither position nor transfer count moves here.
    if (ld<u32>(ctx, k_iopdev_open_mode) == 1) {
        call(ctx, func_0025CDB8, self);
        call(ctx, func_0025CCA8, self);
        IopDeviceFileHandle::position.set(ctx, h, IopDeviceFileHandle::position.get(ctx, h) + n);
        call(ctx, func_0025C288, self, block);
        IopDeviceFileHandle::block.set(ctx, h, 0);
        IopDeviceFileHandle::status.set(ctx, h, 1);
        IopDeviceFileHandle::transferred.set(ctx, h, n);
    } else {
        IopDeviceFileHandle::status.set(ctx, h, 2);
        IopDeviceFileHandle::transferred.set(ctx, h, 0);
    }
    IopDeviceFileHandle::server_status.set(ctx, h, 0);
    // Returns the sectors asked for, which is not proof that they have arrived; with status 2 the
    // caller has to follow the status.
    ret(ctx, (u32)IopDeviceFileHandle::requested.get(ctx, h));
}

GUEST_FUNCTION_EU(0x002609E0, 0xF8, func_002609E0) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        iopo_report(ctx, 0, 0x004AD440, self);
        return;
    }
    // Below 2 there is nothing to wait for, which makes a repeated stop harmless.
    if ((u8)IopDeviceFileHandle::status.get(ctx, h) < 2) return;
    // The wait gets the status query func_00260AD8 and an upper limit of tries along with the
    // handle.
    device_stop_wait(ctx, h, k_iopdev_pool, {func_00260178, func_00260AD8, func_0025FF38, k_iopo_stop_tries, 0x004AD458},
                     self);
}

// The status is sign-extended, so a negative one reaches the caller as a negative 32-bit number.
GUEST_FUNCTION_EU(0x00260AD8, 0x38, func_00260AD8) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        iopo_report(ctx, 0, k_iopo_null_handle, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, (u32)(s32)IopDeviceFileHandle::status.get(ctx, h));
}

// The sector size in bytes. The shifts by 11 and the factors of 2048 in this device depend on the
// same value and must change with it.
GUEST_FUNCTION_EU(0x00260B10, 0x8, func_00260B10) { ret(ctx, 2048); }

// Bytes of a completed read, 0 for any other status. It counts whole sectors: after 3 sectors of a
// 5000-byte file it gives 6144, where func_00260BA0 gives 5000.
GUEST_FUNCTION_EU(0x00260B18, 0x50, func_00260B18) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        iopo_report(ctx, 0, k_iopo_null_handle, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, IopDeviceFileHandle::status.get(ctx, h) == 1 ? (u32)IopDeviceFileHandle::transferred.get(ctx, h) * 2048 : 0);
}

// The meaning of a0 depends on the code: a handle for 200 and 201, a file name for 202 to 205.
// Each 64-bit value takes two calls, the even code for the upper half and the odd one for the
// lower. An unknown code or a zero a0 gives 0.
GUEST_FUNCTION_EU(0x00260C20, 0xC8, func_00260C20) {
    u32 a0 = arg<0>(ctx), code = arg<1>(ctx);
    if (a0 == 0) {
        ret(ctx, 0);
        return;
    }
    switch (code) {
    case 200: ret(ctx, call(ctx, func_00260B80, self, a0)); break;
    case 201: ret(ctx, call(ctx, func_00260BA0, self, a0)); break;
    case 202:
    case 204: ret(ctx, call(ctx, func_00260BD0, self, a0)); break;
    case 203:
    case 205: ret(ctx, call(ctx, func_00260BF0, self, a0)); break;
    case 299: ret(ctx, 1); break;
    default: ret(ctx, 0); break;
    }
}

GUEST_FUNCTION_EU(0x00260B80, 0x20, func_00260B80) { ret(ctx, (u32)(iopo_transferred_bytes(ctx, arg<0>(ctx)) >> 32)); }
GUEST_FUNCTION_EU(0x00260BA0, 0x30, func_00260BA0) { ret(ctx, (u32)iopo_transferred_bytes(ctx, arg<0>(ctx))); }
// Hands over with the arguments and the 64-bit result unchanged; the two functions below split
// that result.
GUEST_FUNCTION_EU(0x00260B68, 0x18, func_00260B68) { jump(ctx, func_002602D0); }
GUEST_FUNCTION_EU(0x00260BD0, 0x20, func_00260BD0) {
    call(ctx, func_00260B68, self, arg<0>(ctx));
    ret(ctx, (u32)(ret64_of(ctx) >> 32));
}
GUEST_FUNCTION_EU(0x00260BF0, 0x30, func_00260BF0) {
    call(ctx, func_00260B68, self, arg<0>(ctx));
    ret(ctx, (u32)ret64_of(ctx));
}

// Any argument but 1 selects 0x8001. The read tests this word as it is at that moment, not the
// mode its file was opened with, so a change also affects files already open.
GUEST_FUNCTION_EU(0x00261878, 0x30, func_00261878) { st<u32>(ctx, k_iopdev_open_mode, arg<0, s32>(ctx) == 1 ? 1 : 0x8001); }
GUEST_FUNCTION_EU(0x002619B0, 0x10, func_002619B0) { ret(ctx, ld<u32>(ctx, k_iopdev_open_mode)); }
GUEST_FUNCTION_EU(0x002619C0, 0x10, func_002619C0) { st<u32>(ctx, k_iopo_debug_level, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x002619D0, 0x10, func_002619D0) { ret(ctx, ld<u32>(ctx, k_iopo_debug_level)); }

}  // namespace guest
