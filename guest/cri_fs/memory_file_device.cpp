// The memory file device: a cvFs device whose files are byte ranges of guest memory, named by
// their address and size in hexadecimal ("00500000.00002000"). A read copies at once, so the
// transfer is complete before the caller first polls it.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace MemFsHandle {
// A fixed pool of 40 records serves as the open files, each holding its name, sector counts,
// position and transfer status. Opening finds a free record, stores the name and derives the size
// from it; a read parses the name again to find the memory and copies it before returning.
// Positions and lengths are counted in sectors, whose size can be changed per handle. Seek, read
// and stop change a record under the lock pair, and errors go to one registered function. The
// pool's 40 * 56 = 2240 bytes end exactly where the message buffer starts, so a larger count would
// overlap it.
constexpr u32 pool = 0x004016E8, size = 56, count = 40;
constexpr Field<u8, 0> in_use;
constexpr Field<s8, 1> status;  // 0 idle, 1 complete, 2 copying
constexpr Field<s32, 4> sector_length;
// The file size in bytes as read from the name; the next field is that size in sectors, rounded
// up.
constexpr Field<s32, 8> bytes;
constexpr Field<s32, 12> sectors;
// Counted in sectors, not bytes, so it has to be converted when the sector length changes.
constexpr Field<s32, 16> position;
constexpr Field<s32, 20> transferred_bytes;
constexpr Field<s32, 24> transferred;
// Room for the 17 characters of a well-formed name and its terminator, with two bytes to spare.
constexpr u32 name = 28, name_size = 20;
constexpr Field<u32, 48> offset;
constexpr Field<s32, 52> request_bytes;
}  // namespace MemFsHandle

namespace {
constexpr u32 k_mem_error_function = 0x00401674;  // {function, object}
constexpr u32 k_mem_interface = 0x00401680;
constexpr u32 k_mem_message = 0x00401FA8;
constexpr u32 k_mem_message_size = 304;
constexpr u32 k_mem_no_handle = 0x004AD9C0;

KV_INLINE void mem_report(GuestContext* ctx, u32 h, u32 message, u32 self) { call(ctx, func_00262978, self, h, message); }

u32 mem_first_free(GuestContext* ctx, u32 self) { return call(ctx, func_00262B50, self); }
}  // namespace

GUEST_FUNCTION_EU(0x00262960, 0x18, func_00262960) { ret(ctx, k_mem_interface); }
// Takes the lock; the next function releases it. The link's command call brackets its work with
// the same two calls.
GUEST_FUNCTION_EU(0x00262930, 0x18, func_00262930) { call(ctx, func_00269118, self); }
GUEST_FUNCTION_EU(0x00262948, 0x18, func_00262948) { call(ctx, func_00269130, self); }

GUEST_FUNCTION_EU(0x00262978, 0x30, func_00262978) {
    u32 function = ld<u32>(ctx, k_mem_error_function);
    // The registered object comes first, then the message, then the handle, which is 0 when no
    // handle applies. With no function registered the report is dropped, and the caller still sees
    // the failure in the result.
    if (function != 0) call_ptr(ctx, function, self, ld<u32>(ctx, k_mem_error_function + 4), arg<1>(ctx), arg<0>(ctx));
}
GUEST_FUNCTION_EU(0x00262B18, 0x18, func_00262B18) {
    st<u32>(ctx, k_mem_error_function, arg<0>(ctx));
    st<u32>(ctx, k_mem_error_function + 4, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x002629A8, 0x18, func_002629A8) { jump(ctx, strtoul); }

// The name's two numbers; a malformed name is reported and parsed all the same.
GUEST_FUNCTION_EU(0x002629C0, 0xF8, func_002629C0) {
    u32 name = arg<0>(ctx), size_out = arg<1>(ctx);
    // Eight digits, the point and eight digits make 17 characters.
    if (call(ctx, strlen, self, name) != 17) {
        cri_sformat(ctx, k_mem_message, k_mem_message_size, 0x004AD818, name);
        mem_report(ctx, 0, k_mem_message, self);
    }
    if (ld<u8>(ctx, name + 8) != '.') {
        cri_sformat(ctx, k_mem_message, k_mem_message_size, 0x004AD858, name);
        mem_report(ctx, 0, k_mem_message, self);
    }
    Frame f(ctx, 16);
    // The end pointer must lie in guest memory for strtoul to write it, hence the small stack
    // frame.
    u32 end = f.at(0);
    u32 address = call(ctx, func_002629A8, self, name, end, 16u);
    u32 p = ld<u32>(ctx, end);
    // Steps over one separator, whatever it is, unless the name ended. "00500000.00002000" gives
    // address 0x00500000, then size 0x2000; "500000.2000" is reported but gives the same two
    // numbers.
    if (ld<u8>(ctx, p) != 0) ++p;
    if (size_out != 0) st<u32>(ctx, size_out, call(ctx, func_002629A8, self, p, end, 16u));
    ret(ctx, address);
}

GUEST_FUNCTION_EU(0x00262B30, 0x20, func_00262B30) {
    Frame f(ctx, 16);
    // Parses the whole name but hands back just the size; the address is dropped.
    call(ctx, func_002629C0, self, arg<0>(ctx), f.at(0));
    ret(ctx, ld<u32>(ctx, f.at(0)));
}

GUEST_FUNCTION_EU(0x00262B50, 0x58, func_00262B50) {
    for (u32 i = 0; i < MemFsHandle::count; ++i) {
        poll(ctx);
        u32 h = MemFsHandle::pool + MemFsHandle::size * i;
        // Returns the lowest free record without claiming it. It counts as taken once
        // func_00262BC8 sets in_use, so a second search before that finds the same record.
        if (MemFsHandle::in_use.get(ctx, h) == 0) {
            ret(ctx, h);
            return;
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00262BA8, 0x20, func_00262BA8) { call(ctx, memset, self, arg<0>(ctx), 0u, MemFsHandle::size); }

GUEST_FUNCTION_EU(0x00262BC8, 0x70, func_00262BC8) {
    u32 h = arg<0>(ctx);
    MemFsHandle::sector_length.set(ctx, h, 2048);
    // The size comes from the name inside the record, so the name must be stored before this call.
    s32 bytes = (s32)call(ctx, func_00262B30, self, h + MemFsHandle::name);
    MemFsHandle::bytes.set(ctx, h, bytes);
    // Rounds up, so a partly filled last sector counts: 4097 bytes give (4097 + 2047) / 2048 = 3
    // sectors, and 0 bytes give 0.
    MemFsHandle::sectors.set(ctx, h, div32(bytes + 2047, 2048));
    MemFsHandle::in_use.set(ctx, h, 1);
    MemFsHandle::position.set(ctx, h, 0);
    MemFsHandle::transferred.set(ctx, h, 0);
    MemFsHandle::transferred_bytes.set(ctx, h, 0);
    MemFsHandle::status.set(ctx, h, 0);
}

GUEST_FUNCTION_EU(0x00262AB8, 0x8, func_00262AB8) {}
GUEST_FUNCTION_EU(0x00262AC0, 0x58, func_00262AC0) {
    for (u32 i = 0; i < MemFsHandle::count; ++i) {
        poll(ctx);
        u32 h = MemFsHandle::pool + MemFsHandle::size * i;
        // The per-handle step is empty, as a read finishes its copy before it returns; this pass
        // leaves the handles unchanged.
        if (MemFsHandle::in_use.get(ctx, h) != 0) call(ctx, func_00262AB8, self, h);
    }
}

GUEST_FUNCTION_EU(0x00262C38, 0xA0, func_00262C38) {
    u32 name = arg<0>(ctx);
    s32 mode = arg<2, s32>(ctx);
    if (name == 0) {
        mem_report(ctx, 0, 0x004AD898, self);
        ret(ctx, 0);
        return;
    }
    // Mode 0 is the one mode accepted; others are reported and give no handle.
    if (mode != 0) {
        mem_report(ctx, 0, 0x004AD8C0, self);
        ret(ctx, 0);
        return;
    }
    u32 h = mem_first_free(ctx, self);
    if (h == 0) {
        mem_report(ctx, 0, 0x004AD8E8, self);
        ret(ctx, 0);
        return;
    }
    call(ctx, strncpy, self, h + MemFsHandle::name, name, MemFsHandle::name_size - 1);
    // strncpy writes no terminator when the name fills its 19 characters, so the last byte is set
    // by hand; a longer name is cut there.
    st<u8>(ctx, h + MemFsHandle::name + MemFsHandle::name_size - 1, 0);
    call(ctx, func_00262BC8, self, h);
    ret(ctx, h);
}

GUEST_FUNCTION_EU(0x00263118, 0x88, func_00263118) {
    s32 number = arg<0, s32>(ctx);
    s32 mode = arg<2, s32>(ctx);
    if (number <= 0) {
        mem_report(ctx, 0, 0x004ADA08, self);
        ret(ctx, 0);
        return;
    }
    if (mode != 0) {
        mem_report(ctx, 0, 0x004ADA38, self);
        ret(ctx, 0);
        return;
    }
    u32 h = mem_first_free(ctx, self);
    if (h == 0) {
        mem_report(ctx, 0, 0x004ADA60, self);
        ret(ctx, 0);
        return;
    }
    call(ctx, func_00262BC8, self, h);
    ret(ctx, h);
}

GUEST_FUNCTION_EU(0x00262CD8, 0x48, func_00262CD8) {
    u32 h = arg<0>(ctx);
    if (h == 0) return;
    // Sets the status to idle first. The record is then cleared if still in use, so closing it
    // twice does no further harm to the pool.
    call(ctx, func_00262FA0, self, h);
    if (MemFsHandle::in_use.get(ctx, h) == 1) {
        MemFsHandle::in_use.set(ctx, h, 0);
        call(ctx, func_00262BA8, self, h);
    }
}

GUEST_FUNCTION_EU(0x00262D20, 0xC0, func_00262D20) {
    u32 h = arg<0>(ctx);
    s32 offset = arg<1, s32>(ctx), origin = arg<2, s32>(ctx);
    if (h == 0) {
        mem_report(ctx, 0, 0x004AD918, self);
        ret(ctx, 0);
        return;
    }
    call(ctx, func_00262930, self);
    s32 position = MemFsHandle::position.get(ctx, h), sectors = MemFsHandle::sectors.get(ctx, h);
    // Origin 0 counts from the start, 1 from the current position and 2 from the end, in sectors;
    // another origin keeps the position.
    if (origin == 0) position = offset;
    else if (origin == 2) position = sectors + offset;
    else if (origin == 1) position += offset;
    // Keeps the result in 0 to sectors. In a file of 10 sectors, origin 2 with offset 5 gives 15,
    // cut to 10; origin 1 from 3 with offset -8 gives -5, raised to 0.
    if (position > sectors) position = sectors;
    if (position < 0) position = 0;
    MemFsHandle::position.set(ctx, h, position);
    call(ctx, func_00262948, self);
    ret(ctx, (u32)MemFsHandle::position.get(ctx, h));
}

GUEST_FUNCTION_EU(0x00262DE0, 0x38, func_00262DE0) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        mem_report(ctx, 0, 0x004AD938, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, (u32)MemFsHandle::position.get(ctx, h));
}

// The read: whole sectors into the buffer, the bytes past the file's end as zeros; the copy
// runs outside the lock.
GUEST_FUNCTION_EU(0x00262E18, 0x188, func_00262E18) {
    u32 h = arg<0>(ctx), buffer = arg<2>(ctx);
    s32 n = arg<1, s32>(ctx);
    if (h == 0) {
        mem_report(ctx, 0, 0x004AD958, self);
        ret(ctx, 0);
        return;
    }
    if (n < 0) {
        mem_report(ctx, h, 0x004AD978, self);
        ret(ctx, 0);
        return;
    }
    if (buffer == 0) {
        mem_report(ctx, h, 0x004AD998, self);
        ret(ctx, 0);
        return;
    }
    if (n == 0) {
        // An empty request counts as complete at once; the transfer counts of the previous read
        // stay.
        MemFsHandle::status.set(ctx, h, 1);
        ret(ctx, 0);
        return;
    }
    // A copy is still running on this handle, so the new read is turned away and its record fields
    // are left alone.
    if (MemFsHandle::status.get(ctx, h) == 2) {
        ret(ctx, 0);
        return;
    }
    call(ctx, func_00262930, self);
    MemFsHandle::transferred_bytes.set(ctx, h, 0);
    // The sectors left in the file limit the request. At the end this gives 0 bytes, and the read
    // completes with a result of 0.
    s32 k = MemFsHandle::sectors.get(ctx, h) - MemFsHandle::position.get(ctx, h);
    if (n < k) k = n;
    if (k < 0) k = 0;
    MemFsHandle::transferred.set(ctx, h, k);
    s32 length = MemFsHandle::sector_length.get(ctx, h);
    s32 bytes = k * length;
    if (bytes == 0) {
        MemFsHandle::status.set(ctx, h, 1);
        call(ctx, func_00262948, self);
        ret(ctx, 0);
        return;
    }
    s32 offset = MemFsHandle::position.get(ctx, h) * length;
    MemFsHandle::offset.set(ctx, h, (u32)offset);
    MemFsHandle::request_bytes.set(ctx, h, bytes);
    // Set while the lock is held, so that another read arriving during the unlocked copy finds the
    // handle busy.
    MemFsHandle::status.set(ctx, h, 2);
    Frame f(ctx, 16);
    u32 address = call(ctx, func_002629C0, self, h + MemFsHandle::name, f.at(0));
    s32 size = ld<s32>(ctx, f.at(0));
    // The part of the request that lies in the file. With 5000 bytes, position 2 and 4 sectors
    // asked, 1 sector remains: offset 4096, 904 bytes copied and 1144 zeros after them.
    s32 inside = size - offset < bytes ? size - offset : bytes;
    call(ctx, func_00262948, self);
    if (inside > 0) call(ctx, memcpy, self, buffer, address + (u32)offset, (u32)inside);
    if (inside < 0) inside = 0;
    if (bytes > inside) call(ctx, memset, self, buffer + (u32)inside, 0u, (u32)(bytes - inside));
    call(ctx, func_00262930, self);
    MemFsHandle::status.set(ctx, h, 1);
    // Adds to the position as it stands now, so a seek made during the copy is carried along
    // rather than overwritten.
    MemFsHandle::position.set(ctx, h, MemFsHandle::position.get(ctx, h) + k);
    MemFsHandle::transferred_bytes.set(ctx, h, k * length);
    call(ctx, func_00262948, self);
    // The result counts sectors; func_002630E0 gives the same transfer in bytes.
    ret(ctx, (u32)MemFsHandle::transferred.get(ctx, h));
}

GUEST_FUNCTION_EU(0x00262FA0, 0x50, func_00262FA0) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        mem_report(ctx, 0, k_mem_no_handle, self);
        return;
    }
    call(ctx, func_00262930, self);
    // Marks the handle idle and leaves its position and transfer counts as they were.
    MemFsHandle::status.set(ctx, h, 0);
    call(ctx, func_00262948, self);
}

GUEST_FUNCTION_EU(0x00262FF0, 0x38, func_00262FF0) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        mem_report(ctx, 0, k_mem_no_handle, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, (u32)(s32)MemFsHandle::status.get(ctx, h));
}

GUEST_FUNCTION_EU(0x00263028, 0x38, func_00263028) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        mem_report(ctx, 0, 0x004AD9D8, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, (u32)MemFsHandle::sector_length.get(ctx, h));
}

GUEST_FUNCTION_EU(0x00263060, 0x80, func_00263060) {
    u32 h = arg<0>(ctx);
    s32 length = arg<1, s32>(ctx);
    if (h == 0) {
        mem_report(ctx, 0, 0x004AD9F0, self);
        return;
    }
    // The old length is needed below to turn the position into bytes before dividing by the new
    // one.
    s32 old = MemFsHandle::sector_length.get(ctx, h);
    MemFsHandle::sector_length.set(ctx, h, length);
    // The sector count is rounded up and the position down. Going from 2048 to 512 with 5000 bytes
    // at position 2 gives (5000 + 511) / 512 = 10 sectors and position 2 * 2048 / 512 = 8.
    MemFsHandle::sectors.set(ctx, h, div32(MemFsHandle::bytes.get(ctx, h) + length - 1, length));
    MemFsHandle::position.set(ctx, h, div32(MemFsHandle::position.get(ctx, h) * old, length));
    MemFsHandle::transferred_bytes.set(ctx, h, length * MemFsHandle::transferred.get(ctx, h));
}

GUEST_FUNCTION_EU(0x002630E0, 0x38, func_002630E0) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        mem_report(ctx, 0, k_mem_no_handle, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, (u32)MemFsHandle::transferred_bytes.get(ctx, h));
}

GUEST_FUNCTION_EU(0x002631A0, 0x80, func_002631A0) {
    u32 a0 = arg<0>(ctx), code = arg<1>(ctx);
    if (a0 == 0) {
        ret(ctx, 0);
        return;
    }
    // The first argument depends on the code: a handle for 201, which gives the bytes transferred,
    // but the address of a name for 203 and 205, which give the size written in that name.
    if (code == 201) {
        ret(ctx, call(ctx, func_002630E0, self, a0));
    } else if (code == 203 || code == 205) {
        ret(ctx, call(ctx, func_00262B30, self, a0));
    } else {
        ret(ctx, 0);
    }
}

}  // namespace guest
