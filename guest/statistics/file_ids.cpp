// File indices of the current variant, and the file-name lookup with an optional suffix.
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE_EU(func_00157370);  // the file-name search

namespace {
constexpr u32 k_variant_offsets = 0x00414600;
constexpr u32 k_file_name_buffer = 256;

// Copies a guest text into the buffer after `used` characters; false when the whole would not
// fit the buffer with its terminator.
bool file_ids_append(GuestContext* ctx, u32 buffer, u32& used, u32 text) {
    for (u32 at = text;; ++at) {
        poll(ctx);
        u8 c = ld<u8>(ctx, at);
        if (used >= k_file_name_buffer - 1 && c != 0) return false;
        st<u8>(ctx, buffer + used, c);
        if (c == 0) return true;
        ++used;
    }
}
}  // namespace

GUEST_FUNCTION_EU(0x0035C810, 0x20, func_0035C810) {
    u32 v = ld<u16>(ctx, variant_index);
    ret(ctx, arg<0>(ctx) + ld<u32>(ctx, k_variant_offsets + 4 * v));
}

// The name and its suffix go through a 256-byte buffer on the stack; a longer combination is
// refused rather than written past it.
GUEST_FUNCTION_EU(0x0035C830, 0x70, func_0035C830) {
    u32 name = arg<0>(ctx), suffix = arg<1>(ctx);
    Frame f(ctx, 0x110);
    u32 buffer = f.at(0);
    u32 used = 0;
    bool fits = file_ids_append(ctx, buffer, used, name);
    if (fits && ld<u8>(ctx, buffer) == '.') {
        ret(ctx, 0);
        return;
    }
    if (fits && suffix != 0) fits = file_ids_append(ctx, buffer, used, suffix);
    if (!fits) {
        char head[40];
        guest_string(ctx, name, head, sizeof head);
        log_line("files", "file name \"%s...\" with its suffix is longer than %u characters; not looked up", head,
                 k_file_name_buffer - 1);
        ret(ctx, 0);
        return;
    }
    ret(ctx, call(ctx, func_00157370, self, buffer, 0u));
}

}  // namespace guest
