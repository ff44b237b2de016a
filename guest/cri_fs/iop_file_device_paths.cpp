// The IOP file device's path names: a device prefix in front of a name without one, the current
// directory after a prefix of one kind, separators, and every '\' turned into '/'; and its name
// comparison. Nothing here writes past its buffer: a setting or a path that does not fit is
// refused.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_iopp_directory = 0x003FCD08;
// The prefix buffer begins right after these 264 bytes, so a longer directory would run into it.
constexpr u32 k_iopp_directory_size = 264;
constexpr u32 k_iopp_prefix = 0x003FCE10;
constexpr u32 k_iopp_prefix_size = 40;
constexpr u32 k_iopp_default_prefix = 0x004AD630;  // 6 bytes copied as they are
constexpr u32 k_iopp_directory_kind = 0x004AD478;  // the 4-character prefix name
constexpr u32 k_iopp_separator = 0x004AD480;       // one character and its terminator

KV_INLINE bool iopp_is_separator(u8 c) { return c == '/' || c == '\\'; }

void iopp_refused(const char* what, u32 length) {
    // One counter for all kinds of refusal: only the first is logged, later ones are silent.
    static u32 told;
    if (!told++) log_line("cri", "IOP file device: a %s of %u characters does not fit its buffer: refused", what, length);
}
}  // namespace

// Measures the whole path before writing it. A 6-character prefix, directory "/data" and name
// "a.bin" make 6 + 5 + 1 + 5 = 17 characters, so size must be at least 18. The name must not lie
// in out, which is emptied before the name is read for the copy.
bool iopdev_full_path(GuestContext* ctx, u32 name, u32 out, u32 size, u32 ra) {
    u32 n = cri_strlen(ctx, name);
    bool prefixed = call(ctx, func_00260CE8, ra, name) == 0;
    u32 length = prefixed ? cri_strlen(ctx, k_iopp_prefix) : 0;
    bool directory = false, separator = false;
    u32 directory_length = 0;
    if (prefixed && call(ctx, func_00260D58, ra, k_iopp_prefix) == 1) {
        directory = true;
        directory_length = cri_strlen(ctx, k_iopp_directory);
        u8 last = directory_length ? ld<u8>(ctx, k_iopp_directory + directory_length - 1) : 0;
        // A separator is added only where neither side brings one; an empty directory needs none.
        separator = directory_length != 0 && !iopp_is_separator(last) && !iopp_is_separator(ld<u8>(ctx, name));
    }
    length += directory_length + (separator ? 1 : 0) + n;
    // Equality is refused too, since the terminator needs a byte: in 256 bytes, 255 characters
    // fit. The output is left as an empty string.
    if (length >= size) {
        st<u8>(ctx, out, 0);
        iopp_refused("path", length);
        return false;
    }
    // strcat needs a string to append to, and a name with its own device skips the strcpy.
    st<u8>(ctx, out, 0);
    if (prefixed) call(ctx, strcpy, ra, out, k_iopp_prefix);
    if (directory) {
        call(ctx, strcat, ra, out, k_iopp_directory);
        if (separator) call(ctx, strcat, ra, out, k_iopp_separator);
    }
    call(ctx, strcat, ra, out, name);
    for (u32 i = 0; i < length; ++i) {
        poll(ctx);
        if (ld<u8>(ctx, out + i) == '\\') st<u8>(ctx, out + i, '/');
    }
    return true;
}

// A null prefix restores the default.
GUEST_FUNCTION_EU(0x00261938, 0x68, func_00261938) {
    u32 prefix = arg<0>(ctx);
    if (prefix == 0) {
        call(ctx, memcpy, self, k_iopp_prefix, k_iopp_default_prefix, 6u);
    } else if (!cri_copy_fits(ctx, k_iopp_prefix, k_iopp_prefix_size, prefix)) {
        iopp_refused("device prefix", cri_strlen(ctx, prefix));
    }
}
GUEST_FUNCTION_EU(0x002619A0, 0x10, func_002619A0) { ret(ctx, k_iopp_prefix); }

// Stores the directory with a leading separator: "data" becomes "/data". Null clears it, while an
// empty string stores a lone separator. A refused directory leaves the old one in force.
GUEST_FUNCTION_EU(0x002618A8, 0x80, func_002618A8) {
    u32 directory = arg<0>(ctx);
    if (directory == 0) {
        st<u32>(ctx, k_iopp_directory, 0);
        return;
    }
    u32 n = cri_strlen(ctx, directory);
    bool leading = iopp_is_separator(ld<u8>(ctx, directory));
    // The added separator counts: 262 characters fit without a leading one, 263 with it.
    if (n + (leading ? 0 : 1) >= k_iopp_directory_size) {
        iopp_refused("directory", n);
        return;
    }
    if (leading) {
        call(ctx, strcpy, self, k_iopp_directory, directory);
    } else {
        st<u8>(ctx, k_iopp_directory, ld<u8>(ctx, k_iopp_separator));
        call(ctx, strcpy, self, k_iopp_directory + 1, directory);
    }
}
GUEST_FUNCTION_EU(0x00261928, 0x10, func_00261928) { ret(ctx, k_iopp_directory); }

// The caller's buffer must hold k_iopdev_path_size bytes. A refusal shows only as an empty string.
GUEST_FUNCTION_EU(0x00260DB0, 0x118, func_00260DB0) {
    iopdev_full_path(ctx, arg<0>(ctx), arg<1>(ctx), k_iopdev_path_size, self);
}

// Returns 1 if a ':' stands among the first 16 characters; one further along does not make a
// device prefix.
GUEST_FUNCTION_EU(0x00260CE8, 0x70, func_00260CE8) {
    u32 name = arg<0>(ctx);
    u32 n = call(ctx, strlen, self, name);
    if (n > 16) n = 16;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        if (ld<u8>(ctx, name + i) == ':') {
            ret(ctx, 1);
            return;
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00260D58, 0x58, func_00260D58) {
    u32 s = arg<0>(ctx);
    Frame f(ctx, 16);
    u32 head = f.at(0);
    // Only 4 characters are copied, so the zeros after them terminate the string for strcmp, and
    // whatever follows them in the prefix does not matter.
    call(ctx, memset, self, head, 0u, 6u);
    call(ctx, memcpy, self, head, s, 4u);
    ret(ctx, call(ctx, strcmp, self, head, k_iopp_directory_kind) == 0 ? 1 : 0);
}

// Names compare case-sensitively, a backslash and '/' alike.
GUEST_FUNCTION_EU(0x00260F38, 0x98, func_00260F38) {
    ret(ctx, device_names_equal(ctx, arg<0>(ctx), arg<1>(ctx), func_00260EE0, self) ? 0 : (u32)-1);
}

GUEST_FUNCTION_EU(0x00260EE0, 0x58, func_00260EE0) {
    // Read before the first call, because calls reuse the argument registers.
    u32 y = arg<1>(ctx);
    u32 x = call(ctx, func_00260EC8, self, arg<0>(ctx));
    ret(ctx, x == call(ctx, func_00260EC8, self, y) ? 0 : (u32)-1);
}

GUEST_FUNCTION_EU(0x00260EC8, 0x18, func_00260EC8) {
    s8 c = (s8)arg<0>(ctx);
    ret(ctx, (u32)(s32)(c == '\\' ? '/' : c));
}

}  // namespace guest
