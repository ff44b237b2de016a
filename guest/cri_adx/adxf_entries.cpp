// ADXF's public entries (the inner functions between ADXF's empty lock stubs), its start-up and
// finish, the command history ring, the busy wait, the data-cache switch and small utilities.
#include "guest/cri_adx/cri_adx.h"

namespace guest {

namespace {
constexpr DataAddr adxf_history_ring = 0x003EB938;  // 16 entries of 16 bytes
// Sixteen counters chosen by the low four bits of a command, so commands 1 and 17 would share one.
constexpr DataAddr adxf_history_counts = 0x003EBA38;  // u16[16]
// Holds the slot for the next entry. It can stand at 16 between calls, because the wrap is done
// when the next entry is written.
constexpr DataAddr adxf_history_index = 0x003EBA58;
constexpr DataAddr adxf_loading_id = 0x003EBA64;
constexpr DataAddr adxf_load_state = 0x003EBA68;
constexpr DataAddr adxf_sizes_stored = 0x003EBA5C;
constexpr DataAddr adxf_loader_handle = 0x003EBA60;
constexpr DataAddr adxf_text_word = 0x00524FF8;
constexpr DataAddr adxf_text = 0x004AA4A0;
constexpr DataAddr adxf_number_text = 0x00524FD8;  // 32 bytes
constexpr DataAddr adxf_separator = 0x004AA498;

// Shared body of the public entries: adx_bracket gets the inner function with the two lock stubs,
// so the entries below differ only in the function they name.
void adxf_entry(GuestContext* ctx, u32 self, GuestFunction inner) { adx_bracket(ctx, self, func_0024BC50, inner, func_0024BC58); }

// A zeroed handle record has its used flag at 0 and no stream. Open handles must therefore be
// closed first, or their streams can no longer be found.
void adxf_clear_tables(GuestContext* ctx, u32 ra) {
    call(ctx, memset, ra, (u32)adxf_handles, 0u, AdxfHandle::SIZE * AdxfHandle::COUNT);
    call(ctx, memset, ra, (u32)adxf_partitions, 0u, 1024u);
}
void adxf_clear_history(GuestContext* ctx, u32 ra) {
    // Filling with 0xFF gives unwritten entries the command byte 255, whereas zeros would read as
    // command 0 in phase 0.
    call(ctx, memset, ra, (u32)adxf_history_ring, 0xFFu, 256u);
    call(ctx, memset, ra, (u32)adxf_history_counts, 0u, 32u);
}
}  // namespace

// ---- Public entries -------------------------------------------------------------------------------

GUEST_FUNCTION2(0x00249400, 0x68, 0x0024C350, 0x68, func_00249400) { adxf_entry(ctx, self, func_00249468); }
GUEST_FUNCTION2(0x00249488, 0xE8, 0x0024C3D8, 0xE8, func_00249488) { adxf_entry(ctx, self, adxf_LoadPartitionEx); }
GUEST_FUNCTION2(0x00249570, 0x68, 0x0024C4C0, 0x68, func_00249570) { adxf_entry(ctx, self, func_002495D8); }
GUEST_FUNCTION2(0x00249600, 0x68, 0x0024C550, 0x68, func_00249600) { adxf_entry(ctx, self, func_00249668); }
GUEST_FUNCTION2(0x00249690, 0x68, 0x0024C5E0, 0x68, func_00249690) { adxf_entry(ctx, self, func_002496F8); }
GUEST_FUNCTION2(0x00249720, 0x68, 0x0024C670, 0x68, func_00249720) { adxf_entry(ctx, self, func_00249788); }
GUEST_FUNCTION2(0x002497B0, 0x88, 0x0024C700, 0x88, func_002497B0) { adxf_entry(ctx, self, func_00249838); }
GUEST_FUNCTION2(0x00249880, 0x88, 0x0024C7D0, 0x88, func_00249880) { adxf_entry(ctx, self, func_00249908); }
GUEST_FUNCTION2(0x00249940, 0x88, 0x0024C890, 0x88, func_00249940) { adxf_entry(ctx, self, func_002499C8); }
GUEST_FUNCTION2(0x00249A10, 0x88, 0x0024C960, 0x88, func_00249A10) { adxf_entry(ctx, self, func_00249A98); }
GUEST_FUNCTION2(0x00249DA0, 0x28, 0x0024CCF0, 0x28, func_00249DA0) { adxf_entry(ctx, self, func_00249DC8); }
GUEST_FUNCTION2(0x00249E30, 0x38, 0x0024CD80, 0x38, func_00249E30) { adxf_entry(ctx, self, func_00249E68); }
GUEST_FUNCTION2(0x00249E80, 0x38, 0x0024CDD0, 0x38, func_00249E80) { adxf_entry(ctx, self, func_00249EB8); }
GUEST_FUNCTION2(0x0024A2E8, 0x38, 0x0024D238, 0x38, func_0024A2E8) { adxf_entry(ctx, self, func_0024A320); }
GUEST_FUNCTION2(0x0024A4D8, 0xE8, 0x0024D428, 0xE8, func_0024A4D8) { adxf_entry(ctx, self, adxf_Open); }
GUEST_FUNCTION2(0x0024A640, 0x128, 0x0024D590, 0x128, func_0024A640) { adxf_entry(ctx, self, adxf_OpenRange); }
GUEST_FUNCTION2(0x0024A840, 0xE8, 0x0024D790, 0xE8, func_0024A840) { adxf_entry(ctx, self, adxf_OpenAfs); }
// Closing handle 0 only leaves a begin entry in the history. A handle still reading is stopped,
// with a wait, before its record is cleared.
GUEST_FUNCTION2(0x0024A998, 0x30, 0x0024D8E8, 0x30, func_0024A998) { adxf_entry(ctx, self, func_0024A9C8); }
// Closes the handles in use. The finish below goes through this entry as well.
GUEST_FUNCTION2(0x0024AA80, 0x28, 0x0024D9D0, 0x28, func_0024AA80) { adxf_entry(ctx, self, func_0024AAA8); }
GUEST_FUNCTION2(0x0024AC08, 0xE8, 0x0024DB58, 0xE8, func_0024AC08) { adxf_entry(ctx, self, adxf_ReadSj32); }
// Ends in the same read as the entry above, since func_0024AD48 jumps to adxf_ReadSj32.
GUEST_FUNCTION2(0x0024ACF0, 0x58, 0x0024DC40, 0x58, func_0024ACF0) { adxf_entry(ctx, self, func_0024AD48); }
GUEST_FUNCTION2(0x0024AD60, 0x58, 0x0024DCB0, 0x58, func_0024AD60) { adxf_entry(ctx, self, func_0024ADB8); }
// Refuses a buffer that is not 64-byte aligned with -3, then joins the read that func_0024AD60
// starts without that test.
GUEST_FUNCTION2(0x0024AF48, 0x98, 0x0024DE98, 0x98, func_0024AF48) { adxf_entry(ctx, self, adxf_ReadNw); }
GUEST_FUNCTION2(0x0024AFE0, 0x38, 0x0024DF30, 0x38, func_0024AFE0) { adxf_entry(ctx, self, func_0024B018); }
// Returns before the read has ended. The stop is completed by a later pass of func_0024B2D0, which
// also moves running reads on.
GUEST_FUNCTION2(0x0024B108, 0x38, 0x0024E058, 0x38, func_0024B108) { adxf_entry(ctx, self, func_0024B140); }
GUEST_FUNCTION2(0x0024B2D0, 0x28, 0x0024E220, 0x28, func_0024B2D0) { adxf_entry(ctx, self, func_0024B2F8); }
GUEST_FUNCTION2(0x0024B358, 0x58, 0x0024E2A8, 0x58, func_0024B358) { adxf_entry(ctx, self, func_0024B3B0); }
GUEST_FUNCTION2(0x0024B4C8, 0x38, 0x0024E418, 0x38, func_0024B4C8) { adxf_entry(ctx, self, func_0024B500); }
// Besides returning the size, this stores it in the handle as the limit that later seeks and reads
// use.
GUEST_FUNCTION2(0x0024B530, 0x38, 0x0024E480, 0x38, func_0024B530) { adxf_entry(ctx, self, func_0024B568); }
GUEST_FUNCTION2(0x0024B5A8, 0x38, 0x0024E4F8, 0x38, func_0024B5A8) { adxf_entry(ctx, self, func_0024B5E0); }
GUEST_FUNCTION2(0x0024B658, 0x98, 0x0024E5A8, 0x98, func_0024B658) { adxf_entry(ctx, self, adxf_GetNumReqSct); }
GUEST_FUNCTION2(0x0024B6F0, 0x38, 0x0024E640, 0x38, func_0024B6F0) { adxf_entry(ctx, self, func_0024B728); }
GUEST_FUNCTION2(0x0024B758, 0x158, 0x0024E6A8, 0x158, func_0024B758) { adxf_entry(ctx, self, adxf_GetStat); }
GUEST_UNLISTED(ADXF_GetFnameRange) { adxf_entry(ctx, self, func_0024B8B0); }
GUEST_FUNCTION2(0x0024B8D8, 0x88, 0x0024E828, 0x88, func_0024B8D8) { adxf_entry(ctx, self, func_0024B960); }
GUEST_FUNCTION2(0x0024BAB8, 0x50, 0x0024EA08, 0x50, func_0024BAB8) { adxf_entry(ctx, self, adxf_GetFnameFromPt); }
// Reports an error and changes nothing while the handle is reading.
GUEST_FUNCTION2(0x0024BB18, 0x78, 0x0024EA68, 0x78, func_0024BB18) { adxf_entry(ctx, self, adxf_SetReqRdSct); }
GUEST_FUNCTION2(0x0024BB90, 0x70, 0x0024EAE0, 0x70, func_0024BB90) { adxf_entry(ctx, self, adxf_GetStatRead); }
GUEST_FUNCTION2(0x0024BC00, 0x38, 0x0024EB50, 0x38, func_0024BC00) { adxf_entry(ctx, self, func_0024BC38); }

// With both stubs empty the bracket excludes nobody, so inner functions that need exclusion call
// adx_enter and adx_leave themselves.
GUEST_FUNCTION2(0x0024BC50, 0x8, 0x0024EBA0, 0x8, func_0024BC50) {}
GUEST_FUNCTION2(0x0024BC58, 0x8, 0x0024EBA8, 0x8, func_0024BC58) {}

// ---- Start-up and finish --------------------------------------------------------------------------

GUEST_FUNCTION2(0x00249110, 0xD8, 0x0024C060, 0xD8, func_00249110) {
    st<u32>(ctx, adxf_text_word, adxf_text);
    s32 n = ld<s32>(ctx, adxf_count);
    // Starts are counted and only the first one clears the state. A nested start must leave the
    // tables alone, since handles may already be open.
    if (n == 0) {
        adxf_clear_tables(ctx, self);
        adxf_clear_history(ctx, self);
        st<s32>(ctx, adxf_loading_id, -1);
        st<s32>(ctx, adxf_load_state, 1);
        st<s32>(ctx, adxf_history_index, 0);
        st<s32>(ctx, adxf_cache_flag, 0);
        st<s32>(ctx, adxf_sizes_stored, 0);
        st<u32>(ctx, adxf_loader_handle, 0);
    }
    st<s32>(ctx, adxf_count, n + 1);
}

GUEST_FUNCTION2(0x002491E8, 0xC8, 0x0024C138, 0xC8, func_002491E8) {
    s32 n = ld<s32>(ctx, adxf_count) - 1;
    st<s32>(ctx, adxf_count, n);
    // With two starts outstanding, the first finish takes the count from 2 to 1 and leaves here;
    // the second reaches 0 and tears down.
    if (n != 0) return;
    // Must come before the clearing below: closing reads each record's stream, consults the cache
    // flag when it releases a buffer, and writes history entries.
    call(ctx, func_0024AA80, self);
    st<s32>(ctx, adxf_load_state, 1);
    st<s32>(ctx, adxf_loading_id, -1);
    st<u32>(ctx, adxf_loader_handle, 0);
    st<s32>(ctx, adxf_sizes_stored, 0);
    st<s32>(ctx, adxf_cache_flag, 0);
    st<s32>(ctx, adxf_history_index, 0);
    adxf_clear_history(ctx, self);
    adxf_clear_tables(ctx, self);
}

// ---- Command history ------------------------------------------------------------------------------

// One entry (command, phase, a, b, c) in the ring of the last 16; the command's begin count.
GUEST_UNLISTED(adxf_SetCmdHstry) {
    u32 command = arg<0>(ctx) & 0xFF, phase = arg<1>(ctx) & 0xFF;
    // Wraps the stored index: after slot 15 it holds 16, which becomes slot 0 here, so the oldest
    // entry is overwritten.
    s32 slot = rem32(ld<s32>(ctx, adxf_history_index), 16);
    st<s32>(ctx, adxf_history_index, slot);
    u32 counter = adxf_history_counts + 2 * (command & 15);
    // Only phase 0 counts. The phase 1 entry then carries the same number as its begin, unless
    // another begin on that counter came between. The count wraps from 65535 to 0.
    if (phase == 0) st<u16>(ctx, counter, (u16)(ld<u16>(ctx, counter) + 1));
    u32 e = adxf_history_ring + 16 * (u32)(slot & 15);
    st<u8>(ctx, e, (u8)command);
    st<u8>(ctx, e + 1, (u8)phase);
    st<u32>(ctx, e + 12, arg<4>(ctx));
    st<u32>(ctx, e + 4, arg<2>(ctx));
    st<u32>(ctx, e + 8, arg<3>(ctx));
    st<s32>(ctx, adxf_history_index, slot + 1);
    // Completes the 16-byte entry: command at 0, phase at 1, count at 2, then a, b and c at 4, 8
    // and 12. It follows the increment, so a begin holds its own number.
    st<u16>(ctx, e + 2, ld<u16>(ctx, counter));
    ret(ctx, ld<u16>(ctx, counter));
}

// ---- Utilities ------------------------------------------------------------------------------------

// Busy wait: a count of 50,000 with the kernel poll at its back edge; no clock is read.
GUEST_UNLISTED(adxf_wait_1ms) {
    for (s32 i = 49999; i >= 0; --i) {
        poll(ctx);
    }
    ret(ctx, 0);
}

// The value 1 makes memory reads call func_002490F0 on their buffer, before the request and again
// when the destination Sj is released. Other values skip both calls.
GUEST_FUNCTION2(0x0024BB08, 0x10, 0x0024EA58, 0x10, func_0024BB08) { st<u32>(ctx, adxf_cache_flag, arg<0>(ctx)); }

GUEST_FUNCTION2(0x0024BC38, 0x18, 0x0024EB88, 0x18, func_0024BC38) { jump(ctx, func_00254110); }

GUEST_FUNCTION2(0x002490F0, 0x20, 0x0024C040, 0x20, func_002490F0) {
    u32 address = arg<0>(ctx);
    // The second address is the last byte, not one past it: 2048 bytes at 0x1000 give 0x1000 and
    // 0x17FF.
    call(ctx, func_00110098, self, address, address + arg<1>(ctx) - 1);
}

// Sectors of a byte count: rounded up for counts from 0, truncated for negative ones.
GUEST_FUNCTION2(0x002492B0, 0x150, 0x0024C200, 0x150, func_002492B0) {
    s32 bytes = arg<0, s32>(ctx);
    s32 q = div32(bytes, 2048);
    // 2048 bytes give 1 sector and 2049 give 2. For -1 the remainder is negative, so the quotient
    // 0 stands.
    if (rem32(bytes, 2048) > 0) ++q;
    ret(ctx, (u32)q);
}

// Text of a number (value, text, size). The digits go into the static text the way the
// original writes them back out, least significant first; as the original stands it never
// stores them there and leaves an empty text, so the number never showed in its messages.
GUEST_FUNCTION2(0x00248F60, 0x108, 0x0024BEB0, 0x108, func_00248F60) {
    s32 value = arg<0, s32>(ctx), size = arg<2, s32>(ctx);
    u32 text = arg<1>(ctx), t = adxf_number_text;
    u32 n = 0;
    s32 v = value;
    // The test for zero comes after a digit is stored, so 0 yields "0". The limit of 31 keeps a
    // byte for the terminator.
    for (s32 step = 0; step < 32 && n < 31; ++step) {
        poll(ctx);
        s32 digit = rem32(v, 10);
        // The sign is removed digit by digit, because negating the whole value would overflow for
        // -2147483648.
        st<u8>(ctx, t + n++, (u8)('0' + (digit < 0 ? -digit : digit)));
        v = div32(v, 10);
        if (v == 0) break;
    }
    // The sign goes last because the text is still reversed: -305 is held as "503-".
    if (value < 0 && n < 31) st<u8>(ctx, t + n++, '-');
    st<u8>(ctx, t + n, 0);
    if (size <= 0) return;
    // Room for the terminator is taken off first. When the text is too long its front is kept:
    // -305 with size 3 becomes "-3".
    u32 k = n < (u32)(size - 1) ? n : (u32)(size - 1);
    for (u32 i = 0; i < k; ++i) {
        poll(ctx);
        // Reads from the last stored character backwards, which puts the sign and the highest
        // digit first.
        st<u8>(ctx, text + i, ld<u8>(ctx, t + n - 1 - i));
    }
    st<u8>(ctx, text + k, 0);
}

// Text of two numbers joined by the separator (a, b, text, size), within size bytes. The second
// number gets the room the buffer has left, not the 4 - length bytes the original gives it.
GUEST_FUNCTION2(0x00249068, 0x88, 0x0024BFB8, 0x88, func_00249068) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx), text = arg<2>(ctx);
    s32 size = arg<3, s32>(ctx);
    // Size must be at least 1: with less, this call writes nothing, and strlen would then read
    // whatever the buffer held.
    call(ctx, func_00248F60, self, a, text, (u32)size);
    s32 used = (s32)call(ctx, strlen, self, text);
    // The limit of strncat leaves out the terminator it adds, hence the 1 taken off. With size 8
    // and "12" in place, at most 5 separator characters fit.
    if (size - used - 1 > 0) call(ctx, strncat, self, text, (u32)adxf_separator, (u32)(size - used - 1));
    // Measured again, since the separator may have been cut short or left out.
    used = (s32)call(ctx, strlen, self, text);
    // Starts on the old terminator, and the room passed includes a new one. In a full buffer that
    // room is 1, so only the terminator is written.
    call(ctx, func_00248F60, self, b, text + (u32)used, (u32)(size - used));
}

}  // namespace guest
