// The IOP file device's file list: a text file through the IOP file server names files, one a
// line; loading it keeps up to 13 of them open, and open and the size queries find them by
// name. Its text reader also serves the DVD device's list files.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_iopl_list = 0x003FCCF0;  // {table, entries, capacity, name length}
// The list text is staged here at a fixed address, so a second load overwrites it. func_002616F8
// zeroes it before each read, and those zeros end the text.
constexpr u32 k_iopl_text = 0x005267C0;
constexpr u32 k_iopl_text_bytes = 4096;
// Entries past this limit keep their name but get no descriptor and a size of 0, so a lookup of
// such a name looks like a miss to callers that test the size.
constexpr u32 k_iopl_open_max = 13;
constexpr u32 k_iopl_path_size = 256;


// Codes come in pairs around a file server call: the even one just before it and that value plus
// one just after, such as 0x6000 and 0x6001 around an open.
KV_INLINE void iopl_progress(GuestContext* ctx, u32 code, u32 self) { call(ctx, func_0025D130, self, code); }
KV_INLINE bool iopl_break(u8 c) { return c == 0x0A || c == 0x0D; }
KV_INLINE u32 iopl_name(GuestContext* ctx, u32 table, s32 i) { return file_list_name(ctx, k_iopl_list, table, i); }

// A zeroed path buffer on the stack with the full path of a name in it.
struct IoplPath {
    // Declared before path because members are set up in declaration order and path is an address
    // inside this frame. The path is for use only while the object lives.
    Frame f;
    u32 path;
    // False when the full path is too long. The path is then an empty string, and code that opens
    // files must test this and count it as a failed open.
    bool fits;
    IoplPath(GuestContext* ctx, u32 name, u32 self) : f(ctx, k_iopl_path_size + 16), path(f.at(16)) {
        call(ctx, memset, self, path, 0u, k_iopl_path_size);
        fits = iopdev_full_path(ctx, name, path, k_iopl_path_size, self);
    }
};
}  // namespace

// Reads up to 4096 bytes of the named file into the buffer and returns 1, or 0 on failure. Every
// failure after the open closes the descriptor first. The byte count is not passed on and no
// terminator is written, so the caller has to zero the buffer beforehand.
GUEST_FUNCTION_EU(0x00261170, 0x160, func_00261170) {
    u32 name = arg<0>(ctx), buffer = arg<1>(ctx);
    IoplPath p(ctx, name, self);
    s32 d = -1;
    iopl_progress(ctx, 0x6000, self);
    if (p.fits) d = (s32)call(ctx, func_0025D440, self, p.path, 1u);
    iopl_progress(ctx, 0x6001, self);
    if (d < 0) {
        ret(ctx, 0);
        return;
    }
    iopl_progress(ctx, 0x6100, self);
    // Origin 2 with offset 0 gives the size; the same call with origin 0 then goes back to the
    // start, without which the read would begin at the end.
    s32 size = (s32)call(ctx, func_0025D310, self, (u32)d, (u64)0, 2u);
    iopl_progress(ctx, 0x6101, self);
    if (size < 0) {
        call(ctx, func_0025D4A8, self, (u32)d);
        ret(ctx, 0);
        return;
    }
    iopl_progress(ctx, 0x6200, self);
    s32 r = (s32)call(ctx, func_0025D310, self, (u32)d, (u64)0, 0u);
    iopl_progress(ctx, 0x6201, self);
    // A list of 5000 bytes is read as its first 4096, which then fill the buffer with no
    // terminator; the line scan has its own bound for that.
    if (size > (s32)k_iopl_text_bytes) size = (s32)k_iopl_text_bytes;
    if (r < 0) {
        call(ctx, func_0025D4A8, self, (u32)d);
        ret(ctx, 0);
        return;
    }
    iopl_progress(ctx, 0x6300, self);
    s32 k = (s32)call(ctx, func_0025D500, self, (u32)d, buffer, (u32)size);
    iopl_progress(ctx, 0x6301, self);
    if (k < 0) {
        iopl_progress(ctx, 0x6500, self);
        call(ctx, func_0025D4A8, self, (u32)d);
        iopl_progress(ctx, 0x6501, self);
        ret(ctx, 0);
        return;
    }
    iopl_progress(ctx, 0x6400, self);
    call(ctx, func_0025D4A8, self, (u32)d);
    iopl_progress(ctx, 0x6401, self);
    ret(ctx, 1);
}

// The text's lines into the name fields: a pair of line breaks is one break. A line longer than
// a field is cut to it, and the scan ends at the list buffer's end when it holds no terminator.
GUEST_FUNCTION_EU(0x00260FD0, 0x1A0, func_00260FD0) {
    u32 table = arg<0>(ctx), text = arg<1>(ctx);
    s32 capacity = arg<2, s32>(ctx), length = arg<3, s32>(ctx);
    // Reads past the buffer count as a terminator, so looking one byte ahead from offset 4095 ends
    // the text.
    auto at = [&](u32 k) -> u8 { return k < k_iopl_text_bytes ? ld<u8>(ctx, text + k) : 0; };
    s32 n = 0;
    bool cut_told = false;
    // Capacity is tested here because the loop compares n with it only after a name has been
    // stored.
    if (at(0) != 0 && capacity > 0) {
        u32 s = 0;
        for (u32 i = 0;;) {
            poll(ctx);
            if (ld<u8>(ctx, text + i) == '\\') st<u8>(ctx, text + i, '/');
            // A name is stored when its line break is reached. For "a", CR, LF the break is at 1
            // and i moves to 2; the CR becomes 0 and two bytes, "a" and the 0, are copied. For
            // "a", LF, "b" one byte is copied and the terminator is added after it.
            if (iopl_break(ld<u8>(ctx, text + i))) {
                u8 second = at(i + 1);
                bool pair = second == 0x0A || second == 0x0D || second == 0;
                if (pair) ++i;
                // The test against s keeps this within the current line, and i >= 1 stops the
                // unsigned i - 1 from wrapping.
                if (i >= 1 && i - 1 >= s && iopl_break(ld<u8>(ctx, text + i - 1))) st<u8>(ctx, text + i - 1, 0);
                // The table starts with capacity slots of 8 bytes, descriptor then size, followed
                // by name fields of length + 1 bytes.
                u32 field = table + 8 * (u32)capacity + (u32)n * (u32)(length + 1);
                u32 copy = i - s;
                if (copy > (u32)length) {
                    if (!cut_told) log_line("cri", "IOP file device: a list line of %u characters is cut to %d", copy, length);
                    cut_told = true;
                    copy = (u32)length;
                }
                if (copy > 0) call(ctx, memcpy, self, field, text + s, copy);
                if (copy > 0 && ld<u8>(ctx, field + copy - 1) != 0) st<u8>(ctx, field + copy, 0);
                if (copy == 0) st<u8>(ctx, field, 0);
                ++n;
                s = i + 1;
                // When the break is the last character, i already stands on the terminator, and
                // another step would carry the scan past it.
                if (n == capacity || (pair && second == 0)) break;
            }
            ++i;
            if (at(i) == 0) break;
        }
    }
    // The descriptor must be in place before func_002612D0 runs, since iopl_name has only it to
    // learn the capacity and name length from.
    file_list_describe(ctx, k_iopl_list, table, n, capacity, length);
    ret(ctx, (u32)n);
}

// Opens each listed file twice: with mode 1 to take its size, then, after a close, with the
// configured open mode for the descriptor that stays in the slot. Returns how many files passed
// the first open.
GUEST_FUNCTION_EU(0x002612D0, 0x1B8, func_002612D0) {
    u32 table = arg<0>(ctx);
    s32 k = arg<1, s32>(ctx);
    if (k > (s32)k_iopl_open_max) k = (s32)k_iopl_open_max;
    u32 opened = 0, failed = 0;
    for (s32 i = 0; i < k; ++i) {
        poll(ctx);
        u32 name = iopl_name(ctx, table, i);
        // A blank line still holds an entry. Its slot stays as the loader zeroed it, and the
        // indexes of later names do not shift.
        if (ld<u8>(ctx, name) == 0) continue;
        IoplPath p(ctx, name, self);
        iopl_progress(ctx, 0x6600, self);
        s32 d = p.fits ? (s32)call(ctx, func_0025D440, self, p.path, 1u) : -1;
        iopl_progress(ctx, 0x6601, self);
        if (d < 0) {
            ++failed;
            call(ctx, func_0024E858, self, 0x004AD488u, p.path);
            continue;
        }
        u32 slot = table + 8 * (u32)i;
        st<s32>(ctx, slot, d);
        ++opened;
        st<u32>(ctx, slot + 4, call(ctx, func_00260488, self, (u32)d));
        call(ctx, func_0024E858, self, 0x004AD4B0u, name);
        iopl_progress(ctx, 0x6800, self);
        call(ctx, func_0025D4A8, self, (u32)d);
        iopl_progress(ctx, 0x6801, self);
        iopl_progress(ctx, 0x6700, self);
        st<u32>(ctx, slot, call(ctx, func_0025D440, self, p.path, ld<u32>(ctx, k_iopdev_open_mode)));
        iopl_progress(ctx, 0x6701, self);
    }
    call(ctx, func_0024E858, self, 0x004AD4D0u, opened);
    if (failed != 0) call(ctx, func_0024E8D0, self, 0x004AD4E8u, 10u);
    ret(ctx, opened);
}

// Closes the files of the current list and forgets it. A failed close is only reported; the result
// is 1 whenever there was a list, 0 when there was none.
GUEST_FUNCTION_EU(0x00261488, 0x130, func_00261488) {
    u32 table = FileListDescriptor::table.get(ctx, k_iopl_list);
    if (table == 0) {
        ret(ctx, 0);
        return;
    }
    u32 closed = 0;
    for (s32 i = 0; i < FileListDescriptor::entries.get(ctx, k_iopl_list); ++i) {
        poll(ctx);
        u32 name = iopl_name(ctx, table, i);
        // The path serves the reports alone; the close uses the slot's descriptor.
        IoplPath p(ctx, name, self);
        if (ld<u8>(ctx, name) == 0) continue;
        iopl_progress(ctx, 0x6900, self);
        s32 r = (s32)call(ctx, func_0025D4A8, self, ld<u32>(ctx, table + 8 * (u32)i));
        iopl_progress(ctx, 0x6901, self);
        if (r >= 0) {
            ++closed;
            call(ctx, func_0024E8D0, self, 0x004AD540u, p.path);
        } else {
            call(ctx, func_0024E8D0, self, 0x004AD518u, p.path);
        }
    }
    call(ctx, func_0024E8D0, self, 0x004AD560u, closed);
    call(ctx, func_00261680, self);
    ret(ctx, 1);
}

// A null table address is what marks "no list" for lookup and unload. The table's own memory is
// left as it is.
GUEST_FUNCTION_EU(0x00261680, 0x28, func_00261680) { call(ctx, memset, self, k_iopl_list, 0u, 16u); }

GUEST_FUNCTION_EU(0x002616A8, 0x50, func_002616A8) {
    u32 name = arg<0>(ctx), out = arg<1>(ctx);
    st<u32>(ctx, out, 0);
    st<u32>(ctx, out + 4, 0);
    u32 table = FileListDescriptor::table.get(ctx, k_iopl_list);
    if (table != 0) call(ctx, func_002615B8, self, out, name, table, (u32)FileListDescriptor::entries.get(ctx, k_iopl_list));
}

// Linear search where the first match wins, so a duplicate name further down is not reached. The
// comparison returns 0 for equal names.
GUEST_FUNCTION_EU(0x002615B8, 0xC8, func_002615B8) {
    u32 out = arg<0>(ctx), name = arg<1>(ctx), table = arg<2>(ctx);
    s32 count = arg<3, s32>(ctx);
    for (s32 k = 0; k < count; ++k) {
        poll(ctx);
        if (call(ctx, func_00260F38, self, iopl_name(ctx, table, k), name) == 0) {
            st<u32>(ctx, out, ld<u32>(ctx, table + 8 * (u32)k));
            st<u32>(ctx, out + 4, ld<u32>(ctx, table + 8 * (u32)k + 4));
            return;
        }
    }
    st<u32>(ctx, out, 0);
    st<u32>(ctx, out + 4, 0);
}

GUEST_FUNCTION_EU(0x00261850, 0x28, func_00261850) {
    Frame f(ctx, 16);
    call(ctx, func_002616A8, self, arg<0>(ctx), f.at(0));
    ret(ctx, ld<u32>(ctx, f.at(4)) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002616F8, 0x158, func_002616F8) {
    u32 name = arg<0>(ctx), table = arg<1>(ctx), bytes = arg<2>(ctx), length = arg<3>(ctx);
    call(ctx, memset, self, k_iopl_text, 0u, k_iopl_text_bytes);
    if (FileListDescriptor::table.get(ctx, k_iopl_list) == 0) call(ctx, func_00261680, self);
    // The old files are closed before any argument is tested, so a null name just unloads the
    // list. It must also come before the table is zeroed, because a reused table still holds their
    // descriptors.
    call(ctx, func_00261488, self);
    if (name == 0) {
        ret(ctx, 0);
        return;
    }
    if (table == 0) {
        call(ctx, func_0024E858, self, 0x004AD578u);
        ret(ctx, 0);
        return;
    }
    if (bytes == 0) {
        call(ctx, func_0024E858, self, 0x004AD5A8u);
        ret(ctx, 0);
        return;
    }
    call(ctx, memset, self, table, 0u, bytes);
    if (call(ctx, func_00261170, self, name, k_iopl_text) == 0) {
        call(ctx, func_0024E858, self, 0x004AD5D8u, name);
        call(ctx, func_0025FF68, self, 0u, 0x004AD600u);
        ret(ctx, 0);
        return;
    }
    // Each entry costs an 8-byte slot and a name field of length + 1. With 1000 bytes and length
    // 63 that is 72 each, so 13 entries.
    u32 capacity = divu32(bytes, length + 9);
    u32 n = call(ctx, func_00260FD0, self, table, k_iopl_text, capacity, length);
    u32 m = call(ctx, func_002612D0, self, table, n);
    ret(ctx, m * (length + 1) + 8 * capacity);
}

}  // namespace guest
