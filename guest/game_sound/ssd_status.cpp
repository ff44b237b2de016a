// The sound-driver client's status records (call-back 87) with their queries, and the table the
// driver hands over in call-back 195, printed line by line.
#include "guest/game_sound/game_sound.h"

namespace guest {

namespace {
constexpr u32 ssd_status_text_bytes = 1024;
constexpr u32 ssd_status_flush_at = 512;  // an entry's line is far shorter than what is left then

u32 ssd_status_record(u32 i) { return k_ssd + SsdClientState::status_records + SsdStatusRecord::size_of * i; }
u32 ssd_status_count(GuestContext* ctx) { return SsdClientState::status_count.get(ctx, k_ssd); }
}  // namespace

GUEST_FUNCTION_EU(0x00243578, 0x48, func_00243578) {
    u32 record = arg<0>(ctx);
    s32 n = (s32)SsdCallbackRecord::w0.get(ctx, record);
    if (n > (s32)SsdStatusRecord::capacity) n = SsdStatusRecord::capacity;
    SsdClientState::status_count.set(ctx, k_ssd, (u16)n);
    call(ctx, func_002425C8, self, ssd_status_record(0), record + SsdCallbackRecord::payload,
         (u32)n * SsdStatusRecord::size_of);
}

GUEST_FUNCTION_EU(0x002435C0, 0x48, func_002435C0) {
    for (u32 i = 0, n = ssd_status_count(ctx); i < n; ++i) {
        poll(ctx);
        if (SsdStatusRecord::active.get(ctx, ssd_status_record(i)) != 0) return ret(ctx, 1);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00243608, 0x90, func_00243608) {
    u32 key = arg<0>(ctx), key2 = arg<1>(ctx);
    for (u32 i = 0, n = ssd_status_count(ctx); i < n; ++i) {
        poll(ctx);
        u32 r = ssd_status_record(i);
        if (SsdStatusRecord::active.get(ctx, r) == 0 || SsdStatusRecord::key.get(ctx, r) != key) continue;
        if (key2 == 0 || SsdStatusRecord::key2.get(ctx, r) == key2) return ret(ctx, 1);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00243698, 0x58, func_00243698) {
    u16 key = (u16)arg<0>(ctx);
    for (u32 i = 0, n = ssd_status_count(ctx); i < n; ++i) {
        poll(ctx);
        u32 r = ssd_status_record(i);
        if (SsdStatusRecord::active.get(ctx, r) != 0 && SsdStatusRecord::key_high.get(ctx, r) == key) return ret(ctx, 1);
    }
    ret(ctx, 0);
}

// Lists the active records into the caller's 48, one per distinct (+4, +8) pair.
GUEST_FUNCTION_EU(0x002436F0, 0x120, func_002436F0) {
    u32 out = arg<0>(ctx);
    if (out == 0) {
        call(ctx, func_00111888, self, 0x004A9B48u);
        return ret(ctx, -1);
    }
    for (u32 i = 0; i < SsdStatusRecord::capacity; ++i) {
        poll(ctx);
        SsdStatusRecord::active.set(ctx, out + SsdStatusRecord::size_of * i, 0);
    }
    s32 count = 0;
    for (u32 i = 0, n = ssd_status_count(ctx); i < n; ++i) {
        poll(ctx);
        u32 r = ssd_status_record(i);
        if (SsdStatusRecord::active.get(ctx, r) == 0) continue;
        for (u32 j = 0; j < SsdStatusRecord::capacity; ++j) {
            poll(ctx);
            u32 o = out + SsdStatusRecord::size_of * j;
            if (SsdStatusRecord::active.get(ctx, o) == 0) {
                gs_copy_bytes(ctx, o, r, SsdStatusRecord::size_of);
                ++count;
                break;
            }
            if (SsdStatusRecord::key.get(ctx, o) == SsdStatusRecord::key.get(ctx, r) &&
                SsdStatusRecord::key2.get(ctx, o) == SsdStatusRecord::key2.get(ctx, r))
                break;
        }
    }
    ret(ctx, count);
}

// Call-back 195: the heading, the entries' lines, the summary. The lines gather in a 1024-byte
// buffer on the stack, which is printed and begun again whenever it is half full, so a long table
// prints in pieces instead of running past it.
GUEST_FUNCTION_EU(0x002418E0, 0x140, func_002418E0) {
    u32 record = arg<0>(ctx);
    call(ctx, func_00111888, self, 0x004A99C8u);
    Frame f(ctx, ssd_status_text_bytes + 16);
    u32 text = f.at(0), end = text;
    for (u32 i = 0; i < ld<u32>(ctx, record + 44); ++i) {
        poll(ctx);
        if (end - text > ssd_status_flush_at) {
            st<u8>(ctx, end, 0);
            call(ctx, func_00111888, self, text);
            end = text;
        }
        u32 e = record + 48 + 16 * i;
        u32 start = ld<u32>(ctx, e), stop = ld<u32>(ctx, e + 4), type = ld<u32>(ctx, e + 8);
        call(ctx, sprintf, self, end, 0x004A99F0u, i, start, stop, stop - start, ld<u32>(ctx, 0x003E9A00 + 4 * type));
        end = call(ctx, func_00241A20, self, end);
        if (type == 9) {
            call(ctx, sprintf, self, end, 0x004A9A28u, ld<u32>(ctx, e + 12));
            end = call(ctx, func_00241A20, self, end);
        }
        st<u8>(ctx, end, 10);
        end += 1;
    }
    st<u8>(ctx, end, 0);
    call(ctx, func_00111888, self, text);
    call(ctx, func_00111888, self, 0x004A9A38u, ld<u32>(ctx, record + 36), ld<u32>(ctx, record + 32),
         ld<u32>(ctx, record + 40));
}

GUEST_FUNCTION_EU(0x00241A20, 0x28, func_00241A20) {
    u32 p = arg<0>(ctx);
    while (ld<u8>(ctx, p) != 0) {
        poll(ctx);
        ++p;
    }
    ret(ctx, p);
}

}  // namespace guest
