// cvFs path names: the split into a device part and a file part, the choice of the device
// (the named one, else the default), the volume rewrite, and the operations that take a path.
// The parts live in buffers on the caller's stack, as the devices are handed their address.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_path_copy_limit = 297;  // characters of a path the split keeps in either part
constexpr u32 k_path_make_dir_size = 48;
// cvFsOpen's messages.
constexpr DataAddr path_open_bad_path = 0x004ABB90, path_open_no_handle = 0x004ABBB0,
                   path_open_no_device = 0x004ABBF8, path_open_no_function = 0x004ABC18,
                   path_open_failed = 0x004ABC30;

void path_report(GuestContext* ctx, u32 message, u32 self) { call(ctx, func_0025A0C0, self, message); }

void path_too_long(const char* operation, u32 length, u32 size) {
    static u32 told;
    if (!told++) log_line("cri", "cvFs %s: a path of %u characters does not fit its %u-byte buffer: refused", operation, length, size);
}

// The stack frame of a name operation: the two parts of the split path.
struct PathParts {
    Frame f;
    u32 device, file;
    PathParts(GuestContext* ctx, u32 size) : f(ctx, 2 * size + 16), device(f.at(16)), file(f.at(16 + size)) {}
};

// One operation on a name: the checks, the split and the resolution, then the device function
// with the file part and, when asked, the caller's $a1.
void path_name_op(GuestContext* ctx, u32 slot, bool pass_a1, u32 failure, u32 bad_path, u32 no_device,
                  u32 no_function, u32 size, const char* operation, u32 self) {
    u32 path = arg<0>(ctx), a1 = arg<1>(ctx);
    if (path == 0) {
        path_report(ctx, bad_path, self);
        ret(ctx, failure);
        return;
    }
    u32 length = cri_strlen(ctx, path);
    if (size < k_cvfs_part_size && length >= size) {
        path_too_long(operation, length, size);
        path_report(ctx, bad_path, self);
        ret(ctx, failure);
        return;
    }
    PathParts parts(ctx, size);
    call(ctx, func_0025A990, self, parts.device, parts.file, path);
    if (ld<u8>(ctx, parts.file) == 0) {
        path_report(ctx, bad_path, self);
        ret(ctx, failure);
        return;
    }
    u32 device = cvfs_resolve(ctx, parts.device, parts.file, path, size, self);
    if (device == 0) {
        path_report(ctx, no_device, self);
        ret(ctx, failure);
        return;
    }
    u32 function = ld<u32>(ctx, device + slot);
    if (function == 0) {
        path_report(ctx, no_function, self);
        ret(ctx, failure);
        return;
    }
    if (pass_a1) {
        ret(ctx, call_ptr(ctx, function, self, parts.file, a1));
    } else {
        ret(ctx, call_ptr(ctx, function, self, parts.file));
    }
}
}  // namespace

bool cvfs_rewrite(GuestContext* ctx, u32 device, u32 file_part, u32 size, u32 ra) {
    if (device == 0) device = k_cvfs_default_name;
    if (call(ctx, func_0025BE58, ra, device) != 1) return true;
    call(ctx, strcpy, ra, k_cvfs_work, file_part);
    u32 n = cri_sformat(ctx, file_part, size, k_path_volume_format, device, k_cvfs_work);
    if (n < size) return true;
    static u32 told;
    if (!told++) log_line("cri", "cvFs: a file part rewritten for its volume takes %u characters, more than its buffer holds", n);
    return false;
}

u32 cvfs_resolve(GuestContext* ctx, u32 device_part, u32 file_part, u32 path, u32 size, u32 ra) {
    if (ld<u8>(ctx, device_part) == 0) {
        call(ctx, func_0025AAD8, ra, device_part);
        if (ld<u8>(ctx, device_part) == 0) return 0;
    }
    if (!cvfs_rewrite(ctx, device_part, file_part, size, ra)) return 0;
    u32 device = call(ctx, func_0025A420, ra, device_part);
    if (device != 0) return device;
    // An unregistered device part: the default device gets the whole path as it stands.
    call(ctx, func_0025AAD8, ra, device_part);
    device = call(ctx, func_0025A420, ra, device_part);
    if (device == 0) return 0;
    u32 length = cri_strlen(ctx, path);
    if (length >= size) {
        path_too_long("resolution", length, size);
        return 0;
    }
    call(ctx, strcpy, ra, file_part, path);
    return device;
}

// The split: the device part up to the first ':' (upper-cased), the file part after it; a
// one-character device part (a drive letter) leaves the whole path as the file part.
GUEST_FUNCTION_EU(0x0025A990, 0x148, func_0025A990) {
    u32 device = arg<0>(ctx), file = arg<1>(ctx), path = arg<2>(ctx);
    if (path == 0) return;
    s32 separator = -1;
    u32 i = 0;
    if (ld<u8>(ctx, path) == ':') {
        separator = 0;
    } else {
        for (;; ++i) {
            poll(ctx);
            u8 c = ld<u8>(ctx, path + i);
            if (c == ':') {
                separator = (s32)i;
                break;
            }
            if (c == 0) break;
            if (i == k_path_copy_limit) {
                separator = (s32)i;
                break;
            }
            st<u8>(ctx, device + i, c);
        }
    }
    if (separator < 0) {
        st<u8>(ctx, device + i, 0);
        call(ctx, strcpy, self, file, device);
        st<u8>(ctx, device, 0);
        return;
    }
    u32 k = (u32)separator;
    st<u8>(ctx, device + k, 0);
    u32 start = k + 1;
    if (k == 1) {
        st<u8>(ctx, device, 0);
        start = 0;
    }
    u32 n = 0;
    for (u32 j = start; j < k_path_copy_limit; ++j) {
        poll(ctx);
        u8 c = ld<u8>(ctx, path + j);
        if (c == 0) break;
        st<u8>(ctx, file + n++, c);
    }
    st<u8>(ctx, file + n, 0);
    call(ctx, func_0025A4B8, self, device);
}

GUEST_FUNCTION_EU(0x0025AAD8, 0x2D8, func_0025AAD8) { call(ctx, strcpy, self, arg<0>(ctx), k_cvfs_default_name); }

GUEST_FUNCTION_EU(0x0025BE58, 0x50, func_0025BE58) {
    u32 device = call(ctx, func_0025A420, self, arg<0>(ctx));
    u32 option = device != 0 ? ld<u32>(ctx, device + CvFsDeviceInterface::option1) : 0;
    ret(ctx, option != 0 ? call_ptr(ctx, option, self, 0u, 100u, 0u, 0u) : 0);
}

GUEST_FUNCTION_EU(0x0025BEA8, 0x98, func_0025BEA8) {
    cvfs_rewrite(ctx, arg<0>(ctx), arg<1>(ctx), k_cvfs_part_size, self);
}

GUEST_FUNCTION_EU(0x0025A748, 0xA8, func_0025A748) {
    ret(ctx, cvfs_resolve(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), k_cvfs_part_size, self));
}

// The one function of this area whose Japanese address is given (the European one plus 0x2F50): its
// messages are CRI texts, which the layout moves; the functions it calls have no Japanese records,
// so the Japanese program ends at the first of them.
GUEST_FUNCTION2(0x0025A7F0, 0x128, 0x0025D740, 0x128, cvFsOpen) {
    u32 path = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    if (path == 0) {
        path_report(ctx, path_open_bad_path, self);
        ret(ctx, 0);
        return;
    }
    PathParts parts(ctx, k_cvfs_part_size);
    call(ctx, func_0025A990, self, parts.device, parts.file, path);
    if (ld<u8>(ctx, parts.file) == 0) {
        path_report(ctx, path_open_bad_path, self);
        ret(ctx, 0);
        return;
    }
    u32 h = call(ctx, func_0025A918, self);
    if (h == 0) {
        path_report(ctx, path_open_no_handle, self);
        ret(ctx, 0);
        return;
    }
    u32 device = cvfs_resolve(ctx, parts.device, parts.file, path, k_cvfs_part_size, self);
    CvFsHandle::device.set(ctx, h, device);
    if (device == 0) {
        call(ctx, func_0025A980, self, h);
        path_report(ctx, path_open_no_device, self);
        ret(ctx, 0);
        return;
    }
    u32 open = ld<u32>(ctx, device + CvFsDeviceInterface::open);
    if (open == 0) {
        call(ctx, func_0025A980, self, h);
        path_report(ctx, path_open_no_function, self);
        ret(ctx, 0);
        return;
    }
    u32 file = call_ptr(ctx, open, self, parts.file, a1, a2);
    CvFsHandle::file.set(ctx, h, file);
    if (file == 0) {
        call(ctx, func_0025A980, self, h);
        path_report(ctx, path_open_failed, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, h);
}

GUEST_UNLISTED_EU(cvFsGetFileSize) {
    path_name_op(ctx, CvFsDeviceInterface::file_size, false, 0, 0x004ABDE0, 0x004ABE30, 0x004ABE58,
                 k_cvfs_part_size, "file size", self);
}
GUEST_UNLISTED_EU(cvFsGetFileSizeEx) {
    path_name_op(ctx, CvFsDeviceInterface::file_size_ex, true, 0, 0x004ABE78, 0x004ABED0, 0x004ABEF8,
                 k_cvfs_part_size, "file size", self);
}
GUEST_UNLISTED_EU(cvFsChangeDir) {
    path_name_op(ctx, CvFsDeviceInterface::change_dir, false, (u32)-1, 0x004AC050, 0x004AC0A0, 0x004AC0C8,
                 k_cvfs_part_size, "change directory", self);
}
// The name query: a null path is refused here too (it would be split from address 0).
GUEST_FUNCTION_EU(0x0025B390, 0xA8, func_0025B390) {
    path_name_op(ctx, CvFsDeviceInterface::name_query, false, 0, 0x004AC0E8, 0x004AC138, 0x004AC160,
                 k_cvfs_part_size, "name query", self);
}
GUEST_UNLISTED_EU(cvFsMakeDir) {
    path_name_op(ctx, CvFsDeviceInterface::make_dir, false, (u32)-1, 0x004AC1D0, 0x004AC220, 0x004AC240,
                 k_path_make_dir_size, "make directory", self);
}
GUEST_UNLISTED_EU(cvFsRemoveDir) {
    path_name_op(ctx, CvFsDeviceInterface::remove_dir, false, (u32)-1, 0x004AC260, 0x004AC2B0, 0x004AC2D8,
                 k_cvfs_part_size, "remove directory", self);
}
GUEST_UNLISTED_EU(cvFsDeleteFile) {
    path_name_op(ctx, CvFsDeviceInterface::delete_file, false, (u32)-1, 0x004AC2F8, 0x004AC348, 0x004AC370,
                 k_cvfs_part_size, "delete file", self);
}

// Free size of every device whose name begins with the given one; the last answer counts.
GUEST_UNLISTED_EU(cvFsGetFreeSize) {
    u32 given = arg<0>(ctx);
    Frame f(ctx, k_cvfs_part_size + 16);
    u32 name = f.at(16);
    if (given == 0 || ld<u8>(ctx, given) == 0) {
        if (ld<u8>(ctx, k_cvfs_default_name) == 0) {
            path_report(ctx, 0x004ABF48, self);
            ret(ctx, 0);
            return;
        }
        call(ctx, strcpy, self, name, k_cvfs_default_name);
    } else if (!cri_copy_fits(ctx, name, k_cvfs_part_size, given)) {
        path_too_long("free size", cri_strlen(ctx, given), k_cvfs_part_size);
        ret(ctx, 0);
        return;
    }
    u32 n = call(ctx, strlen, self, name);
    u32 result = 0;
    for (u32 i = 0; i < 32; ++i) {
        poll(ctx);
        u32 record = k_cvfs_devices + 16 * i;
        if (call(ctx, strncmp, self, name, record + 4, n) != 0) continue;
        u32 device = ld<u32>(ctx, record);
        if (device == 0) {
            path_report(ctx, 0x004ABF70, self);
            ret(ctx, 0);
            return;
        }
        u32 function = ld<u32>(ctx, device + CvFsDeviceInterface::free_size);
        if (function != 0) result = call_ptr(ctx, function, self);
    }
    ret(ctx, result);
}

// The path operation: the device part (or the default) chooses the device, which gets the
// whole path; a null path is refused.
GUEST_FUNCTION_EU(0x0025B548, 0x3F8, func_0025B548) {
    u32 path = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    if (path == 0) {
        ret(ctx, 0);
        return;
    }
    PathParts parts(ctx, k_cvfs_part_size);
    call(ctx, func_0025A990, self, parts.device, parts.file, path);
    if (ld<u8>(ctx, parts.device) == 0) {
        call(ctx, func_0025AAD8, self, parts.device);
        if (ld<u8>(ctx, parts.device) == 0) {
            path_report(ctx, 0x004AC110, self);
            ret(ctx, 0);
            return;
        }
    }
    cvfs_rewrite(ctx, parts.device, parts.file, k_cvfs_part_size, self);
    u32 device = call(ctx, func_0025A420, self, parts.device);
    u32 function = device != 0 ? ld<u32>(ctx, device + CvFsDeviceInterface::path_operation) : 0;
    ret(ctx, function != 0 ? call_ptr(ctx, function, self, path, a1, a2) : 0);
}

}  // namespace guest
