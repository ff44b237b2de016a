// cvFs volumes and option-coded queries: everything a device answers through its option
// function 1 with an operation code, and the 64-bit size and transfer queries built from two
// such answers.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
// Five words, of which volume_request fills three; the last two stay zero.
constexpr u32 k_vol_request_size = 20;

void volume_report(GuestContext* ctx, u32 message, u32 self) { call(ctx, func_0025A0C0, self, message); }

// A null device gives 0 just like a missing function, so callers need one test for both.
u32 volume_option(GuestContext* ctx, u32 device) {
    return device != 0 ? ld<u32>(ctx, device + CvFsDeviceInterface::option1) : 0;
}

// A 64-bit answer from a high and a low code.
u64 volume_pair(GuestContext* ctx, u32 option, u32 a0, u32 high_code, u32 low_code, u32 a2, u32 a3, u32 self) {
    // Both calls take the same arguments apart from the code. The low half is unsigned, so it
    // never disturbs the high one: high 1 and low 0x80000000 give 0x180000000.
    u32 high = call_ptr(ctx, option, self, a0, high_code, a2, a3);
    u32 low = call_ptr(ctx, option, self, a0, low_code, a2, a3);
    return ((u64)high << 32) + (u64)low;
}

// The volume functions: the device name, then the required arguments, then the look-up; the
// request record on the stack is cleared and filled; -1 without option function 1.
struct VolumeWords {
    u32 w0, w4, w8;
};
void volume_request(GuestContext* ctx, u32 code, const VolumeWords& words, u32 no_device, u32 self) {
    // The device name is read from $a0 again, not passed in. Callers must therefore make no guest
    // call before this one on the path that succeeds; their checks call out only when they fail.
    u32 device_name = arg<0>(ctx);
    u32 device = call(ctx, func_0025A420, self, device_name);
    if (device == 0) {
        volume_report(ctx, no_device, self);
        ret(ctx, (u32)-1);
        return;
    }
    Frame f(ctx, 32);
    u32 request = f.at(0);
    // The record lies in stack memory, so it is cleared first; words 3 and 4 would otherwise reach
    // the device with old contents.
    call(ctx, memset, self, request, 0u, k_vol_request_size);
    st<u32>(ctx, request + 0, words.w0);
    st<u32>(ctx, request + 4, words.w4);
    st<u32>(ctx, request + 8, words.w8);
    u32 option = volume_option(ctx, device);
    // A known device without the option function gives -1 with no report, unlike an unknown device
    // name.
    ret(ctx, option != 0 ? call_ptr(ctx, option, self, request, code, 0u, 0u) : (u32)-1);
}
// Returns true every time, so that a caller can chain it after its test with && and leave in the
// same statement.
bool volume_fail(GuestContext* ctx, u32 message, u32 self) {
    volume_report(ctx, message, self);
    ret(ctx, (u32)-1);
    return true;
}
}  // namespace

GUEST_UNLISTED_EU(cvFsSetCurVolume) {
    u32 device = arg<0>(ctx), a1 = arg<1>(ctx);
    if (device == 0 && volume_fail(ctx, 0x004AC430, self)) return;
    if (a1 == 0 && volume_fail(ctx, 0x004AC458, self)) return;
    // Code 1 is the one request here that puts the single argument in the first word; codes 3 and
    // 6 put it in the second.
    volume_request(ctx, 1, {a1, 0, 0}, 0x004AC488, self);
}

// The record's first two words take the arguments crosswise.
GUEST_UNLISTED_EU(cvFsAddVolumeEx) {
    u32 device = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx);
    if (device == 0 && volume_fail(ctx, 0x004AC4B0, self)) return;
    if (a1 == 0 && volume_fail(ctx, 0x004AC4D8, self)) return;
    if (a2 == 0 && volume_fail(ctx, 0x004AC500, self)) return;
    // With $a1 = 0x100, $a2 = 0x200 and $a3 = 0x300 the words are 0x200, 0x100, 0x300. $a3 is not
    // checked, so it may be 0.
    volume_request(ctx, 2, {a2, a1, a3}, 0x004AC528, self);
}

GUEST_UNLISTED_EU(cvFsDelVolume) {
    u32 device = arg<0>(ctx), a1 = arg<1>(ctx);
    if (device == 0 && volume_fail(ctx, 0x004AC550, self)) return;
    if (a1 == 0 && volume_fail(ctx, 0x004AC578, self)) return;
    volume_request(ctx, 3, {0, a1, 0}, 0x004AC5A0, self);
}

GUEST_UNLISTED_EU(cvFsGetVolumeInfo) {
    u32 device = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    if (device == 0 && volume_fail(ctx, 0x004AC5C8, self)) return;
    if (a1 == 0 && volume_fail(ctx, 0x004AC5F8, self)) return;
    // The third argument is passed on unchecked in the third word; only the device name and $a1
    // must be non-zero.
    volume_request(ctx, 5, {0, a1, a2}, 0x004AC628, self);
}

GUEST_UNLISTED_EU(cvFsSetDefVol) {
    u32 device = arg<0>(ctx), a1 = arg<1>(ctx);
    if (device == 0 && volume_fail(ctx, 0x004AC650, self)) return;
    if (a1 == 0 && volume_fail(ctx, 0x004AC678, self)) return;
    volume_request(ctx, 6, {0, a1, 0}, 0x004AC6A0, self);
}

GUEST_FUNCTION_EU(0x0025BAF8, 0x360, func_0025BAF8) { ret(ctx, 0); }

// The device query: the first device whose name begins with the given one and can answer.
GUEST_FUNCTION_EU(0x0025B438, 0x110, func_0025B438) {
    u32 name = arg<0>(ctx);
    u32 n = call(ctx, strlen, self, name);
    for (u32 i = 0; i < 32; ++i) {
        poll(ctx);
        u32 record = k_cvfs_devices + 16 * i;
        if (call(ctx, strncmp, self, name, record + 4, n) != 0) continue;
        u32 device = ld<u32>(ctx, record);
        // func_0025BE58 puts code 100 to the device it finds by name, which is the first match and
        // not necessarily entry i. An answer of 0 selects the plain query slot, any other the
        // option function with code 4.
        if (call(ctx, func_0025BE58, self, name) == 0) {
            u32 query = device != 0 ? ld<u32>(ctx, device + CvFsDeviceInterface::device_query) : 0;
            if (query != 0) {
                ret(ctx, call_ptr(ctx, query, self));
                return;
            }
        } else {
            u32 option = volume_option(ctx, device);
            // A matching entry without the needed function does not end the search; the loop goes
            // on to the next match, and 0 is returned when none can answer.
            if (option != 0) {
                Frame f(ctx, 32);
                // For code 4 the name goes into the record's second word, where the delete and
                // default requests carry their argument too.
                st<u32>(ctx, f.at(4), name);
                ret(ctx, call_ptr(ctx, option, self, f.at(0), 4u, 0u, 0u));
                return;
            }
        }
    }
    ret(ctx, 0);
}

GUEST_UNLISTED_EU(cvFsGetNumTr64) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        volume_report(ctx, 0x004AC6D0, self);
        ret64(ctx, 0);
        return;
    }
    u32 option = volume_option(ctx, CvFsHandle::device.get(ctx, h));
    if (option == 0) {
        ret64(ctx, 0);
        return;
    }
    u32 high = call_ptr(ctx, option, self, CvFsHandle::file.get(ctx, h), 200u, 0u, 0u);
    // The option function is read again from the handle, so the second half follows the handle as
    // the first call left it.
    option = volume_option(ctx, CvFsHandle::device.get(ctx, h));
    u32 low = call_ptr(ctx, option, self, CvFsHandle::file.get(ctx, h), 201u, 0u, 0u);
    ret64(ctx, ((u64)high << 32) + (u64)low);
}

GUEST_FUNCTION_EU(0x0025BFF8, 0xB8, func_0025BFF8) {
    u32 path = arg<0>(ctx);
    Frame f(ctx, 2 * k_cvfs_part_size + 16);
    u32 device_part = f.at(16), file_part = f.at(16 + k_cvfs_part_size);
    call(ctx, func_0025A990, self, device_part, file_part, path);
    // Resolution may replace the default device name and rewrite the file part in these buffers,
    // so it must come before the query. If it fails, the device is 0 and so is the answer.
    u32 device = cvfs_resolve(ctx, device_part, file_part, path, k_cvfs_part_size, self);
    u32 option = volume_option(ctx, device);
    // The option function receives the whole path first and the resolved file part third, under
    // codes 202 and 203.
    ret64(ctx, option != 0 ? volume_pair(ctx, option, path, 202, 203, file_part, 0, self) : 0);
}

GUEST_FUNCTION_EU(0x0025C0B0, 0x120, func_0025C0B0) {
    u32 name = arg<0>(ctx), a1 = arg<1>(ctx);
    // The device is looked up with the whole name as given, before the split. The split then only
    // supplies the file part; its device part plays no role in the choice.
    u32 device = call(ctx, func_0025A420, self, name);
    if (device == 0) {
        ret64(ctx, 0);
        return;
    }
    Frame f(ctx, 2 * k_cvfs_part_size + 16);
    u32 device_part = f.at(16), file_part = f.at(16 + k_cvfs_part_size);
    call(ctx, func_0025A990, self, device_part, file_part, name);
    u32 option = volume_option(ctx, device);
    // Codes 204 and 205 differ from the path query above in that the caller's $a1 travels along as
    // fourth argument.
    ret64(ctx, option != 0 ? volume_pair(ctx, option, name, 204, 205, file_part, a1, self) : 0);
}

GUEST_UNLISTED_EU(cvFsGetFsys64Info) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        volume_report(ctx, 0x004AC6F0, self);
        ret(ctx, 0);
        return;
    }
    u32 option = volume_option(ctx, CvFsHandle::device.get(ctx, h));
    // The device gets its own file handle with code 299. A missing option function gives 0 without
    // a report, the same value as a null handle.
    ret(ctx, option != 0 ? call_ptr(ctx, option, self, CvFsHandle::file.get(ctx, h), 299u, 0u, 0u) : 0);
}

GUEST_UNLISTED_EU(cvFsGetFileSizeByHndl) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        volume_report(ctx, 0x004ABF18, self);
        ret(ctx, (u32)-1);
        return;
    }
    u32 option = volume_option(ctx, CvFsHandle::device.get(ctx, h));
    // The two failures differ: a null handle is reported and gives -1, while a device without the
    // option function silently gives 0x7FFFFFFF, the largest signed 32-bit value.
    ret(ctx, option != 0 ? call_ptr(ctx, option, self, CvFsHandle::file.get(ctx, h), 300u, 0u, 0u) : 0x7FFFFFFF);
}

}  // namespace guest
