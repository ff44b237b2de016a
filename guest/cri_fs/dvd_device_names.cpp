// The DVD device's names: the full disc path, the name comparison, the root directory, the disc
// search, the resolvers that need no disc access (the whole-disc name, sector-address names,
// the file-list table) and the file-list table with its two loaders.
#include "guest/cri_fs/cri_fs.h"
#include "guest/sdk_iop_clients/iop_clients.h"

namespace guest {

namespace {
// Turns file names into sectors and sizes on the disc. dvd_full_path builds the upper-case path
// that func_0025E578 searches for, while func_0025F9C0 first tries what needs no search: the
// whole-disc name, a sector address written as a name, then the list table. That table is filled
// beforehand by the two loaders through dvdn_build_table, which parses the text into name slots
// and then looks each name up on the disc. The table lives in memory the caller provides, and that
// memory has to stay valid until the list is dropped.
constexpr u32 k_dvdn_separator = 0x004ACF60;  // one character and its terminator
constexpr u32 k_dvdn_suffix = 0x004ACF68;     // two characters
constexpr u32 k_dvdn_whole_disc = 0x004AD030;
constexpr u32 k_dvdn_iop_prefix = 0x004ACF70;  // four characters
constexpr u32 k_dvdn_list_text = 0x005257C0;
constexpr u32 k_dvdn_list_bytes = 4096;
constexpr u8 k_dvdn_lf = 0x0A, k_dvdn_cr = 0x0D;


KV_INLINE void dvdn_progress(GuestContext* ctx, u32 code, u32 self) { call(ctx, func_0025D130, self, code); }
KV_INLINE bool dvdn_is_separator(u8 c) { return c == '/' || c == '\\'; }
// The table starts with capacity pairs of 8 bytes (sector, size), and the name slots of length + 1
// bytes follow: with capacity 10 and length 15, slot 2 is at 80 + 32 = 112.
KV_INLINE u32 dvdn_slot(u32 table, s32 capacity, s32 length, s32 i) {
    return table + 8 * (u32)capacity + (u32)i * (u32)(length + 1);
}

void dvdn_wait_drive(GuestContext* ctx, u32 self) {
    while (call(ctx, func_00122F20, self, 1u) == 1) {
        poll(ctx);
    }
}

void dvdn_debug(GuestContext* ctx, u32 message, u32 value, u32 self) { call(ctx, func_0024E858, self, message, value); }

// Both loaders: the old table dropped, the arguments checked, the text parsed and its entries
// looked up on the disc. text 0 means the list file named by name, read into the list buffer.
u32 dvdn_build_table(GuestContext* ctx, u32 name, u32 text, u32 text_length, u32 area, u32 bytes, u32 length,
                     u32 self) {
    // The zeros end the text when the list file is shorter than the buffer. A caller's own text
    // must not lie in this buffer, as it would be wiped before the parse.
    call(ctx, memset, self, k_dvdn_list_text, 0u, k_dvdn_list_bytes);
    // The old table goes before any check, so a load that fails leaves no list rather than the
    // previous one.
    if (FileListDescriptor::table.get(ctx, k_dvd_list) != 0) call(ctx, func_0025F898, self);
    bool from_file = text == 0;
    u32 source = from_file ? name : text;
    if (source == 0 || area == 0 || bytes == 0 || (!from_file && text_length == 0)) {
        call(ctx, func_0025F898, self);
        // A name of 0 is therefore a silent way to drop the list.
        if (source == 0) return 0;
        dvdn_debug(ctx, area == 0 ? 0x004AD060 : 0x004AD090, 0, self);
        return 0;
    }
    if (from_file) {
        // Zeroed so that an entry whose file is not found keeps a size of 0, which the resolvers'
        // callers take as unresolved.
        call(ctx, memset, self, area, 0u, bytes);
        if (call(ctx, func_0025F4B8, self, name, k_dvdn_list_text) == 0) {
            dvdn_debug(ctx, 0x004AD0C0, name, self);
            call(ctx, func_0025E548, self, 0u, 0x004AD0E8u);
            return 0;
        }
        text = k_dvdn_list_text;
        text_length = k_dvdn_list_bytes;
    }
    // Each entry costs 8 bytes for its pair and length + 1 for its name: 1000 bytes with length 15
    // hold 1000 / 24 = 41 entries.
    u32 capacity = divu32(bytes, length + 9);
    u32 count = call(ctx, func_0025F320, self, area, text, text_length, capacity, length);
    u32 found = call(ctx, func_0025F640, self, area, count);
    // Counts all the pairs plus one name slot for each file found: capacity 41, length 15 and 10
    // files give 160 + 328 = 488.
    return found * (length + 1) + capacity * 8;
}
}  // namespace

bool dvd_full_path(GuestContext* ctx, u32 name, u32 out, u32 size, u32 ra) {
    u32 root = cri_strlen(ctx, k_dvd_root), n = cri_strlen(ctx, name);
    bool separator = !dvdn_is_separator(ld<u8>(ctx, name));
    // The 2 is room for the suffix, counted even when the name already ends in it, and >= keeps a
    // byte for the terminator. A root of 5, a separator and a name of 10 make 18, so size must be
    // at least 19.
    if (root + (separator ? 1 : 0) + n + 2 >= size) {
        st<u8>(ctx, out, 0);
        static u32 told;
        if (!told++) log_line("cri", "DVD device: the disc path of a name of %u characters does not fit its buffer", n);
        return false;
    }
    call(ctx, strcpy, ra, out, k_dvd_root);
    if (separator) call(ctx, strcat, ra, out, k_dvdn_separator);
    call(ctx, strcat, ra, out, name);
    u32 length = call(ctx, strlen, ra, out);
    if (length < 2 || call(ctx, strcmp, ra, out + length - 2, k_dvdn_suffix) != 0) call(ctx, strcat, ra, out, k_dvdn_suffix);
    // Run on the assembled path, so the root is converted along with the name.
    call(ctx, func_0025E778, ra, out);
    return true;
}

GUEST_FUNCTION_EU(0x0025E778, 0x78, func_0025E778) {
    u32 s = arg<0>(ctx);
    u32 n = call(ctx, strlen, self, s);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u8 c = ld<u8>(ctx, s + i);
        if (c == '/') c = '\\';
        if (c >= 'a' && c <= 'z') c = (u8)(c - 0x20);
        st<u8>(ctx, s + i, c);
    }
}

// The size is assumed, not passed: the caller's buffer must hold k_dvd_path_size bytes.
GUEST_FUNCTION_EU(0x0025F150, 0xA8, func_0025F150) { dvd_full_path(ctx, arg<0>(ctx), arg<1>(ctx), k_dvd_path_size, self); }

// Folds separators towards '/', the reverse of func_0025E778. The result serves only to compare
// names, so that neither case nor the kind of separator matters.
GUEST_FUNCTION_EU(0x0025F1F8, 0x38, func_0025F1F8) {
    s8 c = (s8)arg<0>(ctx);
    if (c >= 'a' && c <= 'z') c = (s8)(c - 0x20);
    if (c == '\\') c = '/';
    ret(ctx, (u32)(s32)c);
}

GUEST_FUNCTION_EU(0x0025F230, 0x58, func_0025F230) {
    u32 b = arg<1>(ctx);
    u32 x = call(ctx, func_0025F1F8, self, arg<0>(ctx));
    u32 y = call(ctx, func_0025F1F8, self, b);
    ret(ctx, x == y ? 0 : (u32)-1);
}

GUEST_FUNCTION_EU(0x0025F288, 0x98, func_0025F288) {
    ret(ctx, device_names_equal(ctx, arg<0>(ctx), arg<1>(ctx), func_0025F230, self) ? 0 : (u32)-1);
}

// The root directory: one leading separator, one trailing separator cut. A root that would run
// past its buffer is refused and the old one kept.
GUEST_FUNCTION_EU(0x0025FDB0, 0xC8, func_0025FDB0) {
    u32 p = arg<0>(ctx);
    if (p == 0) {
        st<u8>(ctx, k_dvd_root, 0);
        return;
    }
    u32 n = cri_strlen(ctx, p);
    bool leading = dvdn_is_separator(ld<u8>(ctx, p));
    if (n + (leading ? 0 : 1) >= k_dvd_root_size) {
        static u32 told;
        if (!told++) log_line("cri", "DVD device: a root directory of %u characters does not fit; the old one stays", n);
        return;
    }
    if (leading) {
        st<u8>(ctx, k_dvd_root, 0);
    } else {
        st<u8>(ctx, k_dvd_root, ld<u8>(ctx, k_dvdn_separator));
        st<u8>(ctx, k_dvd_root + 1, ld<u8>(ctx, k_dvdn_separator + 1));
    }
    call(ctx, strcat, self, k_dvd_root, p);
    // dvd_full_path puts its own separator between root and name, so the root must not end in one:
    // "data/" is kept as a separator and "data". The test of n keeps an empty string from being
    // read before its start.
    if (n > 0 && dvdn_is_separator(ld<u8>(ctx, p + n - 1))) {
        u32 root = call(ctx, strlen, self, k_dvd_root);
        st<u8>(ctx, k_dvd_root + root - 1, 0);
    }
}

GUEST_FUNCTION_EU(0x0025E578, 0x58, func_0025E578) {
    u32 record = arg<0>(ctx), path = arg<1>(ctx);
    dvdn_progress(ctx, 0x8000, self);
    u32 r = call(ctx, func_001229E0, self, record, path, ld<u32>(ctx, k_dvd_search_mode));
    dvdn_progress(ctx, 0x8001, self);
    ret(ctx, r);
}

// Resolution without the disc: 1 only for the whole-disc name; a size of 0 resolves nothing.
GUEST_FUNCTION_EU(0x0025F9C0, 0xE0, func_0025F9C0) {
    u32 name = arg<0>(ctx), record = arg<1>(ctx);
    if (call(ctx, strcmp, self, name, k_dvdn_whole_disc) == 0) {
        // All ones is a marker, not a real size: it passes the callers' test for 0, and open swaps
        // in its own sector count. With a start sector of 0, positions on such a handle are
        // absolute disc sectors.
        CdFileRecord::size.set(ctx, record, 0xFFFFFFFF);
        CdFileRecord::sector.set(ctx, record, 0);
        call(ctx, func_0024E8D0, self, 0x004AD038u);
        ret(ctx, 1);
        return;
    }
    if (call(ctx, func_0025F8C0, self, name) == 1) {
        Frame f(ctx, 16);
        call(ctx, func_0025F900, self, name, f.at(0), f.at(4));
        // The second number counts sectors: 00012345.00000010 means sector 0x12345 and 0x10
        // sectors, or 0x8000 bytes. A count of 0 reads as unresolved to the callers.
        CdFileRecord::size.set(ctx, record, ld<u32>(ctx, f.at(4)) << 11);
        CdFileRecord::sector.set(ctx, record, ld<u32>(ctx, f.at(0)));
        ret(ctx, 0);
        return;
    }
    CdFileRecord::sector.set(ctx, record, 0);
    CdFileRecord::size.set(ctx, record, 0);
    u32 table = FileListDescriptor::table.get(ctx, k_dvd_list);
    if (table != 0)
        call(ctx, func_0025F7D0, self, record, name, table, (u32)FileListDescriptor::entries.get(ctx, k_dvd_list));
    ret(ctx, 0);
}

// Only the length and the dot at index 8 are checked, not the digits, so an ordinary file name of
// this shape is taken for a sector address and never looked up in the list.
GUEST_FUNCTION_EU(0x0025F8C0, 0x40, func_0025F8C0) {
    u32 name = arg<0>(ctx);
    ret(ctx, call(ctx, strlen, self, name) == 17 && ld<u8>(ctx, name + 8) == '.' ? 1 : 0);
}

GUEST_FUNCTION_EU(0x0025F900, 0xC0, func_0025F900) {
    u32 name = arg<0>(ctx), out_start = arg<1>(ctx), out_count = arg<2>(ctx);
    Frame f(ctx, 16);
    u32 end = f.at(0);
    u32 start = call(ctx, strtoul, self, name, end, 16u);
    u32 p = ld<u32>(ctx, end);
    // Steps over the dot, but stays on a terminator so that the second number is not read from
    // beyond the string.
    if (ld<u8>(ctx, p) != 0) ++p;
    u32 count = 0;
    if (out_count != 0) {
        count = call(ctx, strtoul, self, p, end, 16u);
        st<u32>(ctx, out_count, count);
    }
    if (out_start != 0) st<u32>(ctx, out_start, start);
    dvdn_debug(ctx, 0x004ACFF0, name, self);
    dvdn_debug(ctx, 0x004AD008, start, self);
    dvdn_debug(ctx, 0x004AD018, count, self);
    ret(ctx, 1);
}

// Judges by the start sector, so the whole-disc name gives 0, as does a name that only a disc
// search would find.
GUEST_FUNCTION_EU(0x0025FD68, 0x28, func_0025FD68) {
    Frame f(ctx, 0x30);
    u32 record = f.at(0x10);
    call(ctx, func_0025F9C0, self, arg<0>(ctx), record);
    ret(ctx, CdFileRecord::sector.get(ctx, record) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x0025F898, 0x28, func_0025F898) { call(ctx, memset, self, k_dvd_list, 0u, 16u); }

// The list text: lines ended by LF (a CR before it dropped), each into its name slot. A line
// longer than the slot is cut to it, and the scan never reads past the text's length nor
// before its start.
GUEST_FUNCTION_EU(0x0025F320, 0x198, func_0025F320) {
    // The text is changed in place, so it must be writable. A line is stored only once its LF is
    // met, so a last line without one is left out.
    u32 table = arg<0>(ctx), text = arg<1>(ctx), text_length = arg<2>(ctx);
    s32 capacity = arg<3, s32>(ctx), length = arg<4, s32>(ctx);
    auto at = [&](u32 k) -> u8 { return k < text_length ? ld<u8>(ctx, text + k) : 0; };
    s32 count = 0;
    bool cut_told = false;
    if (at(0) != 0 && capacity > 0) {
        u32 start = 0;
        for (u32 i = 0; i < text_length && ld<u8>(ctx, text + i) != 0;) {
            poll(ctx);
            if (ld<u8>(ctx, text + i) != k_dvdn_lf) {
                ++i;
                continue;
            }
            u8 next = at(i + 1);
            // An LF right after the line's own is swallowed with it, so A LF LF B LF gives two
            // entries. A blank line made of CR LF gives an empty slot instead, which func_0025F640
            // skips.
            u32 e = (next == k_dvdn_lf || next == 0) ? i + 1 : i;
            u32 span_end = e == i + 1 ? i + 1 : i;  // one past the span's last character
            // Only the last two bytes of the span can be its line end, and the test against start
            // keeps a short line from touching the one before it.
            for (u32 k = span_end >= 2 ? span_end - 2 : 0; k < span_end; ++k) {
                poll(ctx);
                if (k < start) continue;
                u8 c = ld<u8>(ctx, text + k);
                if (c == k_dvdn_cr || c == k_dvdn_lf) st<u8>(ctx, text + k, 0);
            }
            u32 slot = dvdn_slot(table, capacity, length, count);
            // The zeroed line-end bytes still count in n: with length 8, a name of 8 characters
            // and a CR has n = 9 and is cut to 8 without losing a character.
            u32 n = span_end - start;
            if (n > (u32)length) {
                if (!cut_told) log_line("cri", "DVD device: a list line of %u characters is cut to %d", n, length);
                cut_told = true;
                n = (u32)length;
            }
            if (n > 0) call(ctx, memcpy, self, slot, text + start, n);
            st<u8>(ctx, slot + n, 0);
            call(ctx, func_0025E778, self, slot);
            ++count;
            start = e + 1;
            i = e + 1;
            if (count >= capacity) break;
        }
    }
    // Done before the disc look-up, because func_0025F640 finds the name slots through this
    // descriptor.
    file_list_describe(ctx, k_dvd_list, table, count, capacity, length);
    ret(ctx, (u32)count);
}

GUEST_FUNCTION_EU(0x0025F640, 0x190, func_0025F640) {
    u32 table = arg<0>(ctx);
    s32 m = arg<1, s32>(ctx);
    u32 found = 0, missing = 0;
    Frame f(ctx, 0x30);
    u32 record = f.at(0x10);
    for (s32 i = 0; i < m; ++i) {
        poll(ctx);
        u32 slot = file_list_name(ctx, k_dvd_list, table, i);
        if (ld<u8>(ctx, slot) == 0) continue;
        bool fits = dvd_full_path(ctx, slot, k_dvd_loader_path, k_dvd_loader_path_size, self);
        dvdn_progress(ctx, 0x9400, self);
        dvdn_wait_drive(ctx, self);
        dvdn_progress(ctx, 0x9401, self);
        dvdn_progress(ctx, 0x9500, self);
        if (fits && call(ctx, func_0025E578, self, record, k_dvd_loader_path) == 1) {
            ++found;
            dvdn_progress(ctx, 0x9501, self);
            st<u32>(ctx, table + 8 * (u32)i, CdFileRecord::sector.get(ctx, record));
            st<u32>(ctx, table + 8 * (u32)i + 4, CdFileRecord::size.get(ctx, record));
            dvdn_debug(ctx, 0x004ACF78, slot, self);
        } else {
            ++missing;
            dvdn_progress(ctx, 0x9502, self);
            dvdn_debug(ctx, 0x004ACF90, slot, self);
        }
    }
    dvdn_debug(ctx, 0x004ACFA8, found, self);
    if (missing != 0) call(ctx, func_0024E8D0, self, 0x004ACFC0u, 10u);
    ret(ctx, found);
}

GUEST_FUNCTION_EU(0x0025F7D0, 0xC8, func_0025F7D0) {
    u32 record = arg<0>(ctx), name = arg<1>(ctx), table = arg<2>(ctx);
    s32 count = arg<3, s32>(ctx);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 slot = file_list_name(ctx, k_dvd_list, table, i);
        if (call(ctx, func_0025F288, self, name, slot) == 0) {
            CdFileRecord::sector.set(ctx, record, ld<u32>(ctx, table + 8 * (u32)i));
            CdFileRecord::size.set(ctx, record, ld<u32>(ctx, table + 8 * (u32)i + 4));
            return;
        }
    }
    CdFileRecord::size.set(ctx, record, 0);
    CdFileRecord::sector.set(ctx, record, 0);
}

// The list file: through the IOP file device when its name has that device's prefix, else two
// sectors from the disc.
GUEST_FUNCTION_EU(0x0025F4B8, 0x188, func_0025F4B8) {
    u32 name = arg<0>(ctx), buffer = arg<1>(ctx);
    Frame f(ctx, 0x40);
    u32 prefix = f.at(0x10), record = f.at(0x18), mode = f.at(0x38);
    // strncpy writes no terminator when the name has four or more characters, so the zeroed bytes
    // after them supply it.
    call(ctx, memset, self, prefix, 0u, 8u);
    call(ctx, strncpy, self, prefix, name, 4u);
    if (call(ctx, strcasecmp, self, prefix, k_dvdn_iop_prefix) == 0) {
        ret(ctx, call(ctx, func_00261170, self, name + 4, buffer));
        return;
    }
    call(ctx, memset, self, k_dvd_loader_path, 0u, k_dvd_loader_path_size);
    bool fits = dvd_full_path(ctx, name, k_dvd_loader_path, k_dvd_loader_path_size, self);
    dvdn_progress(ctx, 0x9000, self);
    dvdn_wait_drive(ctx, self);
    dvdn_progress(ctx, 0x9001, self);
    dvdn_progress(ctx, 0x9100, self);
    if (!fits || call(ctx, func_0025E578, self, record, k_dvd_loader_path) == 0) {
        dvdn_progress(ctx, 0x9101, self);
        ret(ctx, 0);
        return;
    }
    dvdn_progress(ctx, 0x9102, self);
    st<u32>(ctx, mode, 0x00000100);
    dvdn_progress(ctx, 0x9200, self);
    // Two sectors are 4096 bytes, exactly the list buffer, so text beyond that is not read.
    if (call(ctx, func_00123930, self, CdFileRecord::sector.get(ctx, record), 2u, buffer, mode) == 0) {
        dvdn_progress(ctx, 0x9201, self);
        ret(ctx, 0);
        return;
    }
    dvdn_progress(ctx, 0x9202, self);
    dvdn_progress(ctx, 0x9300, self);
    // The wait comes before the result of 1, because the caller starts parsing the buffer as soon
    // as this returns.
    dvdn_wait_drive(ctx, self);
    dvdn_progress(ctx, 0x9301, self);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0025FAA0, 0x180, func_0025FAA0) {
    ret(ctx, dvdn_build_table(ctx, arg<0>(ctx), 0, 0, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), self));
}

GUEST_FUNCTION_EU(0x0025FC20, 0x148, func_0025FC20) {
    u32 text = arg<0>(ctx), text_length = arg<1>(ctx), area = arg<2>(ctx), bytes = arg<3>(ctx), length = arg<4>(ctx);
    if (text == 0) {
        // As the loader from a file: the old table is dropped first.
        call(ctx, memset, self, k_dvdn_list_text, 0u, k_dvdn_list_bytes);
        call(ctx, func_0025F898, self);
        ret(ctx, 0);
        return;
    }
    ret(ctx, dvdn_build_table(ctx, 0, text, text_length, area, bytes, length, self));
}

}  // namespace guest
