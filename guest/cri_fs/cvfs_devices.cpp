// cvFs, the CRI middleware's virtual file system: the table of 32 devices, the pool of 40
// file handles, the error call-back, and the operations on an open handle, each forwarded to
// its device's interface table.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_cvfs_callback = 0x003FA57C;  // {function, object}
constexpr u32 k_cvfs_init_count = 0x003FA584;
constexpr u32 k_cvfs_handle_count = 40;
constexpr u32 k_cvfs_device_count = 32;
constexpr u32 k_cvfs_entry_size = 16;
// An entry is one word with the interface address, then the name: 4 + 12 bytes fill the 16.
constexpr u32 k_cvfs_entry_name = 4;
constexpr u32 k_cvfs_name_room = 12;  // with the terminator
// Eight characters and the terminator. This is shorter than a table name, so an 11-character
// device name is cut to 8 here; look-ups compare by prefix, so the cut name can still match its
// entry.
constexpr u32 k_cvfs_default_room = 9;

KV_INLINE u32 cvfs_entry(u32 i) { return k_cvfs_devices + k_cvfs_entry_size * i; }

void cvfs_report(GuestContext* ctx, u32 message, u32 self) { call(ctx, func_0025A0C0, self, message); }

// Copies a device name into a field of room bytes, cut to fit: the descriptions give the names no
// length, and a longer one would run into the next entry.
void cvfs_copy_name(GuestContext* ctx, u32 field, u32 room, u32 name, const char* what) {
    u32 n = cri_strlen(ctx, name);
    if (n >= room) {
        // Just the first cut is logged, whichever field it concerns.
        static u32 told;
        if (!told++) log_line("cri", "cvFs: a %s of %u characters is cut to %u", what, n, room - 1);
        // A 14-character name in a 12-byte field keeps 11 characters, and the terminator goes to
        // offset 11, the last byte of the field.
        n = room - 1;
    }
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        st<u8>(ctx, field + i, ld<u8>(ctx, name + i));
    }
    st<u8>(ctx, field + n, 0);
}

// The common form of the handle operations: checks, then the device function with the
// device's handle and the caller's $a1-$a3. Returns false (with the report made) on failure.
bool cvfs_forward(GuestContext* ctx, u32 slot, u32 null_message, u32 missing_message, u32 self) {
    // All four arguments are read before any nested call, since such a call passes its own
    // arguments in the same registers.
    u32 h = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx), a3 = arg<3>(ctx);
    if (h == 0) {
        cvfs_report(ctx, null_message, self);
        return false;
    }
    u32 function = ld<u32>(ctx, CvFsHandle::device.get(ctx, h) + slot);
    if (function == 0) {
        cvfs_report(ctx, missing_message, self);
        return false;
    }
    // The device function gets the device's own file handle in place of the cvFs handle. Its
    // result is left in the result register, so on success nothing here or in the callers sets
    // one.
    u32 file = CvFsHandle::file.get(ctx, h);
    call_ptr(ctx, function, self, file, a1, a2, a3);  // hands on $a1, $a2, $a3: the device function's own
    return true;
}
// Writes the failure value only when nothing was forwarded; otherwise the device function's result
// stands.
void cvfs_handle_op(GuestContext* ctx, u32 slot, u32 failure, u32 null_message, u32 missing_message, u32 self) {
    if (!cvfs_forward(ctx, slot, null_message, missing_message, self)) ret(ctx, failure);
}
}  // namespace

// ---- Set-up and registry ---------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0025A0E8, 0xC8, func_0025A0E8) {
    // Initialisation is counted. Only a call that finds the count at 0 clears the tables; later
    // ones just raise the count and so keep open handles and registered devices.
    if (ld<s32>(ctx, k_cvfs_init_count) == 0) {
        for (u32 i = 0; i < k_cvfs_handle_count; ++i) {
            poll(ctx);
            st<u32>(ctx, k_cvfs_handles + CvFsHandle::size * i, 0);
            st<u32>(ctx, k_cvfs_handles + CvFsHandle::size * i + 4, 0);
        }
        for (s32 i = (s32)k_cvfs_device_count - 1; i >= 0; --i) {
            poll(ctx);
            // An empty name marks an entry as free. The interface word is left alone, so code that
            // walks the table by interface must not take it as proof of registration.
            st<u8>(ctx, cvfs_entry((u32)i) + k_cvfs_entry_name, 0);
        }
        call(ctx, memset, self, k_cvfs_default_name, 0u, k_cvfs_default_room);
    }
    st<s32>(ctx, k_cvfs_init_count, ld<s32>(ctx, k_cvfs_init_count) + 1);
}

GUEST_FUNCTION_EU(0x0025A1B0, 0x198, func_0025A1B0) {
    s32 count = ld<s32>(ctx, k_cvfs_init_count) - 1;
    st<s32>(ctx, k_cvfs_init_count, count);
    // Tear-down waits for the call that brings the count to 0: after two initialisations the first
    // call leaves 1 and returns here.
    if (count != 0) return;
    for (u32 i = 0; i < k_cvfs_handle_count; ++i) {
        poll(ctx);
        u32 h = k_cvfs_handles + CvFsHandle::size * i;
        u32 device = CvFsHandle::device.get(ctx, h);
        // Handles still open are closed through their device before the words are cleared. A
        // device without a close function just loses its handle entry.
        if (device != 0) {
            u32 close = ld<u32>(ctx, device + CvFsDeviceInterface::close);
            if (close != 0) call_ptr(ctx, close, self, CvFsHandle::file.get(ctx, h));
        }
        CvFsHandle::device.set(ctx, h, 0);
        CvFsHandle::file.set(ctx, h, 0);
    }
    for (u32 i = 0; i < k_cvfs_device_count; ++i) {
        poll(ctx);
        st<u8>(ctx, cvfs_entry(i) + k_cvfs_entry_name, 0);
    }
    call(ctx, memset, self, k_cvfs_default_name, 0u, k_cvfs_default_room);
}

// Registers the device, then hands its interface the address of func_0025A090, so that errors
// raised inside the device reach the same call-back as those of cvFs. An interface without that
// slot is still registered.
GUEST_UNLISTED_EU(cvFsAddDev) {
    u32 name = arg<0>(ctx), getter = arg<1>(ctx);
    if (name == 0) {
        cvfs_report(ctx, 0x004ABAA0, self);
        return;
    }
    if (getter == 0) {
        cvfs_report(ctx, 0x004ABAC8, self);
        return;
    }
    u32 device = call(ctx, func_0025A348, self, name, getter);
    // Zero means that the getter gave no interface or that the table was full; the second case has
    // already been reported.
    if (device == 0) return;
    u32 entry_function = ld<u32>(ctx, device + CvFsDeviceInterface::error_entry);
    if (entry_function != 0) call_ptr(ctx, entry_function, self, 0x0025A090u, 0u);
}

// Registration: a name already found keeps its first registration; the new interface is
// still the result, and still gets the error entry.
GUEST_FUNCTION_EU(0x0025A348, 0xD8, func_0025A348) {
    u32 name = arg<0>(ctx), getter = arg<1>(ctx);
    // The name is upper-cased in the caller's own memory, so it must be writable. The getter runs
    // before the duplicate check, hence also for a name that is already registered.
    call(ctx, func_0025A4B8, self, name);
    u32 device = call_ptr(ctx, getter, self);
    if (call(ctx, func_0025A420, self, name) != 0) {
        ret(ctx, device);
        return;
    }
    for (u32 i = 0; i < k_cvfs_device_count; ++i) {
        poll(ctx);
        u32 e = cvfs_entry(i);
        // The first free entry is taken, including one released by cvFsDelDev, whose old interface
        // word is overwritten here.
        if (ld<u8>(ctx, e + k_cvfs_entry_name) != 0) continue;
        st<u32>(ctx, e, device);
        cvfs_copy_name(ctx, e + k_cvfs_entry_name, k_cvfs_name_room, name, "device name");
        ret(ctx, device);
        return;
    }
    cvfs_report(ctx, 0x004ABAF0, self);
    ret(ctx, 0);
}

// Works in place up to the terminator. Only 'a' to 'z' change, by 0x20: 'a' (0x61) becomes 'A'
// (0x41). Comparisons in the table are case-sensitive, so names need this step before a look-up.
GUEST_FUNCTION_EU(0x0025A4B8, 0x200, func_0025A4B8) {
    for (u32 p = arg<0>(ctx);; ++p) {
        poll(ctx);
        u8 c = ld<u8>(ctx, p);
        if (c == 0) break;
        if (c >= 'a' && c <= 'z') st<u8>(ctx, p, (u8)(c - 0x20));
    }
}

// Look-up by prefix: the first entry whose name begins with the given one.
GUEST_FUNCTION_EU(0x0025A420, 0x98, func_0025A420) {
    u32 name = arg<0>(ctx);
    // The length of the given name sets how much is compared: "AB" finds an entry "ABC", but "ABC"
    // does not find "AB". An empty name compares nothing and so matches entry 0, which is why path
    // resolution fills in the default name first.
    u32 n = call(ctx, strlen, self, name);
    for (u32 i = 0; i < k_cvfs_device_count; ++i) {
        poll(ctx);
        if (call(ctx, strncmp, self, name, cvfs_entry(i) + k_cvfs_entry_name, n) == 0) {
            ret(ctx, ld<u32>(ctx, cvfs_entry(i)));
            return;
        }
    }
    ret(ctx, 0);
}

// The same prefix search with the length supplied by the caller. It answers 1 or 0 from the names
// alone and never reads the interface word.
GUEST_FUNCTION_EU(0x0025A6B8, 0x80, func_0025A6B8) {
    u32 name = arg<0>(ctx), n = arg<1>(ctx);
    for (u32 i = 0; i < k_cvfs_device_count; ++i) {
        poll(ctx);
        if (call(ctx, strncmp, self, name, cvfs_entry(i) + k_cvfs_entry_name, n) == 0) {
            ret(ctx, 1);
            return;
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0025BF40, 0xB8, func_0025BF40) { ret(ctx, call(ctx, func_0025A420, self, arg<0>(ctx)) != 0 ? 1 : 0); }

GUEST_UNLISTED_EU(cvFsDelDev) {
    u32 name = arg<0>(ctx);
    u32 n = call(ctx, strlen, self, name);
    for (u32 i = 0; i < k_cvfs_device_count; ++i) {
        poll(ctx);
        if (call(ctx, strncmp, self, name, cvfs_entry(i) + k_cvfs_entry_name, n) == 0) {
            // Clearing the first character frees the entry for reuse and hides it from look-ups by
            // a non-empty name. The interface word stays, so the device pass goes on calling its
            // server function.
            st<u8>(ctx, cvfs_entry(i) + k_cvfs_entry_name, 0);
            return;
        }
    }
}

GUEST_UNLISTED_EU(cvFsSetDefDev) {
    u32 name = arg<0>(ctx);
    if (name == 0) {
        cvfs_report(ctx, 0x004ABB40, self);
        return;
    }
    // An empty name removes the default device; paths without a device part then fail to resolve.
    if (ld<u8>(ctx, name) == 0) {
        st<u8>(ctx, k_cvfs_default_name, 0);
        return;
    }
    call(ctx, func_0025A4B8, self, name);
    u32 n = call(ctx, strlen, self, name);
    // Only a name that matches a registered device becomes the default. Otherwise the error is
    // reported and the previous default stays in force.
    if (call(ctx, func_0025A6B8, self, name, n) != 0) {
        cvfs_copy_name(ctx, k_cvfs_default_name, k_cvfs_default_room, name, "default device name");
    } else {
        cvfs_report(ctx, 0x004ABB68, self);
    }
}

// Hands out the address of the buffer itself, so the caller sees later changes of the default.
GUEST_FUNCTION_EU(0x0025A738, 0x10, func_0025A738) { ret(ctx, k_cvfs_default_name); }

GUEST_UNLISTED_EU(cvFsGetDevName) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        cvfs_report(ctx, 0x004AC390, self);
        ret(ctx, 0);
        return;
    }
    u32 device = CvFsHandle::device.get(ctx, h);
    for (u32 i = 0; i < k_cvfs_device_count; ++i) {
        poll(ctx);
        // Searches backwards from interface to name. When two entries share an interface, the
        // lower one gives the name; the result points into the table.
        if (ld<u32>(ctx, cvfs_entry(i)) == device) {
            ret(ctx, cvfs_entry(i) + k_cvfs_entry_name);
            return;
        }
    }
    ret(ctx, 0);
}

// The device pass: every entry with an interface, freed ones included.
GUEST_FUNCTION_EU(0x0025ADB0, 0x5E0, func_0025ADB0) {
    for (u32 i = 0; i < k_cvfs_device_count; ++i) {
        poll(ctx);
        u32 device = ld<u32>(ctx, cvfs_entry(i));
        if (device == 0) continue;
        u32 server = ld<u32>(ctx, device + CvFsDeviceInterface::server);
        if (server != 0) call_ptr(ctx, server, self);
    }
}

// ---- Handles ---------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0025A918, 0x68, func_0025A918) {
    for (u32 i = 0; i < k_cvfs_handle_count; ++i) {
        poll(ctx);
        u32 h = k_cvfs_handles + CvFsHandle::size * i;
        // A handle is free while its file word is 0. Finding one does not reserve it: cvFsOpen
        // stores the device word first and the file word only after the device's open returns, so
        // until then another search can return the same handle.
        if (CvFsHandle::file.get(ctx, h) == 0) {
            ret(ctx, h);
            return;
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0025A980, 0x10, func_0025A980) {
    CvFsHandle::device.set(ctx, arg<0>(ctx), 0);
    CvFsHandle::file.set(ctx, arg<0>(ctx), 0);
}

// ---- Error path ------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0025B940, 0x1B8, func_0025B940) {
    u32 function = arg<0>(ctx);
    st<u32>(ctx, k_cvfs_callback, function);
    // Removing the call-back also clears its object, whatever the caller passed with it.
    st<u32>(ctx, k_cvfs_callback + 4, function != 0 ? arg<1>(ctx) : 0);
}

GUEST_FUNCTION_EU(0x0025A090, 0x30, func_0025A090) {
    u32 function = ld<u32>(ctx, k_cvfs_callback);
    // The first argument received is replaced by the registered object; the second and third go
    // through unchanged. Without a call-back the error is dropped silently.
    if (function != 0) call_ptr(ctx, function, self, ld<u32>(ctx, k_cvfs_callback + 4), arg<1>(ctx), arg<2>(ctx));
}

// Moves the message from the first argument to the second, because func_0025A090 ignores its
// first.
GUEST_FUNCTION_EU(0x0025A0C0, 0x28, func_0025A0C0) { call(ctx, func_0025A090, self, 0u, arg<0>(ctx), 0u); }

// ---- Handle operations -----------------------------------------------------------------------
GUEST_UNLISTED_EU(cvFsClose) {
    // The handle is kept before forwarding, which reuses the argument registers. It is released
    // only if the device had a close function to call; after a report its words stay as they were.
    u32 h = arg<0>(ctx);
    if (cvfs_forward(ctx, CvFsDeviceInterface::close, 0x004ABC48, 0x004ABC68, self)) call(ctx, func_0025A980, self, h);
}
GUEST_UNLISTED_EU(cvFsTell) {
    cvfs_handle_op(ctx, CvFsDeviceInterface::tell, 0, 0x004ABC80, 0x004ABCA0, self);
}
GUEST_UNLISTED_EU(cvFsSeek) {
    cvfs_handle_op(ctx, CvFsDeviceInterface::seek, 0, 0x004ABCB8, 0x004ABCD8, self);
}
GUEST_UNLISTED_EU(cvFsReqRd) {
    cvfs_handle_op(ctx, CvFsDeviceInterface::read, 0, 0x004ABCF0, 0x004ABD10, self);
}
GUEST_UNLISTED_EU(cvFsReqWr) {
    cvfs_handle_op(ctx, CvFsDeviceInterface::write, 0, 0x004ABD28, 0x004ABD48, self);
}
GUEST_UNLISTED_EU(cvFsStopTr) {
    // Uses the forward directly: a failure is reported, but no failure value is set, unlike in the
    // operations built on cvfs_handle_op.
    cvfs_forward(ctx, CvFsDeviceInterface::stop, 0x004ABD60, 0x004ABD80, self);
}
GUEST_UNLISTED_EU(cvFsGetStat) {
    // The failure value here is 3, where the neighbouring queries give 0.
    cvfs_handle_op(ctx, CvFsDeviceInterface::status, 3, 0x004ABDA0, 0x004ABDC0, self);
}
GUEST_UNLISTED_EU(cvFsGetSctLen) {
    cvfs_handle_op(ctx, CvFsDeviceInterface::get_sector_length, 0, 0x004ABF90, 0x004ABFB0, self);
}
GUEST_UNLISTED_EU(cvFsSetSctLen) {
    cvfs_forward(ctx, CvFsDeviceInterface::set_sector_length, 0x004ABFD0, 0x004ABFF0, self);
}
GUEST_UNLISTED_EU(cvFsGetNumTr) {
    cvfs_handle_op(ctx, CvFsDeviceInterface::transferred, 0, 0x004AC010, 0x004AC030, self);
}
GUEST_UNLISTED_EU(cvFsGetMaxByteRate) {
    cvfs_handle_op(ctx, CvFsDeviceInterface::max_byte_rate, 0, 0x004AC180, 0x004AC1A8, self);
}
GUEST_UNLISTED_EU(cvFsOptFn1) {
    // This is the slot the volume queries call with an operation code as second argument; here
    // that code comes straight from the caller's $a1.
    cvfs_handle_op(ctx, CvFsDeviceInterface::option1, 0, 0x004AC3B0, 0x004AC3D0, self);
}
GUEST_UNLISTED_EU(cvFsOptFn2) {
    cvfs_handle_op(ctx, CvFsDeviceInterface::option2, 0, 0x004AC3F0, 0x004AC410, self);
}

}  // namespace guest
