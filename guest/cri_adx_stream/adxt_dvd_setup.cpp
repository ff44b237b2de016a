// The cvFs set-up for the disc, the DVD device's set-up entries, plays and opens of a block of
// guest memory through a memory-file name, two settings words of the ADXT layer, the processed
// stereo handle, pass-through entries and a debug print of a handle's buffer levels.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr DataAddr dvd_memory_device = 0x004AB010;
constexpr DataAddr dvd_device = 0x004AB018;
constexpr DataAddr dvd_memory_name_format = 0x004AB020;
constexpr DataAddr dvd_print_sj = 0x004AB030;
constexpr DataAddr dvd_print_iop = 0x004AB050;
constexpr DataAddr dvd_print_total = 0x004AB070;


// The memory-file name of a block (address, bytes) in a 32-byte buffer: the caller's frame.
void dvd_memory_name(GuestContext* ctx, u32 buffer, u32 address, u32 size, u32 ra) {
    call(ctx, sprintf, ra, buffer, (u32)dvd_memory_name_format, address, (size + 2047) / 2048);
}
}  // namespace

// cvFs for ADX: the error call-back, the memory-file device and the DVD device (the default),
// then the DVD device's parameters.
GUEST_UNLISTED(ADXPS2_SetupDvdFs) {
    u32 record = arg<0>(ctx);
    call(ctx, func_0025B940, self, cri_code(0x002545E8), 0u);
    call(ctx, cvFsAddDev, self, (u32)dvd_memory_device, cri_code(0x00262960), 0u);
    call(ctx, func_0025B940, self, cri_code(0x002545E8), 0u);
    call(ctx, cvFsAddDev, self, (u32)dvd_device, cri_code(0x0025E518), 0u);
    call(ctx, cvFsSetDefDev, self, (u32)dvd_device);
    call(ctx, func_002547C8, self, record);
}

GUEST_FUNCTION2(0x00254700, 0x60, 0x00257650, 0x60, func_00254700) {
    u32 r = arg<0>(ctx);
    if (r == 0) {
        call(ctx, func_0025FAA0, self, 0u, 0u, 0u, 0u);
        return ret(ctx, 0);
    }
    ret(ctx, call(ctx, func_0025FAA0, self, ld<u32>(ctx, r), ld<u32>(ctx, r + 8), ld<u32>(ctx, r + 12), ld<u32>(ctx, r + 4)));
}

GUEST_FUNCTION2(0x00254760, 0x68, 0x002576B0, 0x68, func_00254760) {
    u32 r = arg<0>(ctx), x = arg<1>(ctx), y = arg<2>(ctx);
    if (r == 0) {
        call(ctx, func_0025FAA0, self, 0u, 0u, 0u, 0u);
        return ret(ctx, 0);
    }
    ret(ctx, call(ctx, func_0025FC20, self, x, y, ld<u32>(ctx, r + 8), ld<u32>(ctx, r + 12), ld<u32>(ctx, r + 4)));
}

// The DVD device's parameters and root directory from a set-up record (zeros without one).
GUEST_FUNCTION2(0x002547C8, 0x68, 0x00257718, 0x68, func_002547C8) {
    u32 r = arg<0>(ctx);
    if (r == 0) {
        call(ctx, func_0025FD90, self, 0u, 0u, 0u, 0u);
        call(ctx, func_0025FDB0, self, 0u);
        return;
    }
    call(ctx, func_0025FD90, self, ld<u32>(ctx, r + 8), ld<u32>(ctx, r + 12), ld<u32>(ctx, r + 16), ld<u32>(ctx, r + 4));
    call(ctx, func_0025FDB0, self, ld<u32>(ctx, r));
}

GUEST_FUNCTION2(0x00254830, 0x18, 0x00257780, 0x18, func_00254830) { jump(ctx, func_0025FD68); }
GUEST_FUNCTION2(0x00254848, 0x18, 0x00257798, 0x18, func_00254848) { jump(ctx, func_0025EF70); }
GUEST_FUNCTION2(0x00254860, 0x18, 0x002577B0, 0x18, func_00254860) { jump(ctx, func_0025EF90); }
GUEST_FUNCTION2(0x00254878, 0x18, 0x002577C8, 0x18, func_00254878) { jump(ctx, func_0025FE88); }

// A block of memory played, played in a loop, or opened for ADXF (handle or dir, address, size).
GUEST_FUNCTION2(0x00254890, 0x50, 0x002577E0, 0x50, func_00254890) {
    u32 h = arg<0>(ctx), address = arg<1>(ctx), size = arg<2>(ctx);
    Frame f(ctx, 0x30);
    dvd_memory_name(ctx, f.at(0x10), address, size, self);
    call(ctx, func_002581A0, self, h, f.at(0x10));
}

GUEST_FUNCTION2(0x002548E0, 0x50, 0x00257830, 0x50, func_002548E0) {
    u32 h = arg<0>(ctx), address = arg<1>(ctx), size = arg<2>(ctx);
    Frame f(ctx, 0x30);
    dvd_memory_name(ctx, f.at(0x10), address, size, self);
    call(ctx, func_0024C6E8, self, h, f.at(0x10));
}

GUEST_FUNCTION2(0x00254930, 0x50, 0x00257880, 0x50, func_00254930) {
    u32 address = arg<0>(ctx), size = arg<1>(ctx), x = arg<2>(ctx);
    Frame f(ctx, 0x30);
    dvd_memory_name(ctx, f.at(0x10), address, size, self);
    ret(ctx, call(ctx, func_0024A4D8, self, f.at(0x10), x));
}

GUEST_FUNCTION2(0x00254980, 0x10, 0x002578D0, 0x10, func_00254980) { st<u32>(ctx, adxt_read_mode, arg<0>(ctx)); }
GUEST_FUNCTION2(0x00254990, 0x10, 0x002578E0, 0x10, func_00254990) { ret(ctx, ld<u32>(ctx, adxt_read_mode)); }
GUEST_FUNCTION2(0x002549A0, 0x10, 0x002578F0, 0x10, func_002549A0) { ret(ctx, ld<u32>(ctx, adxt_end_position)); }
GUEST_FUNCTION2(0x002549B0, 0x10, 0x00257900, 0x10, func_002549B0) { st<u32>(ctx, adxt_end_position, arg<0>(ctx)); }

GUEST_FUNCTION2(0x002549C0, 0x30, 0x00257910, 0x30, func_002549C0) { adx_entry(ctx, self, func_002549F0); }
GUEST_FUNCTION2(0x002549F0, 0x18, 0x00257940, 0x18, func_002549F0) { jump(ctx, func_0024EE88); }
GUEST_FUNCTION2(0x00254A08, 0x38, 0x00257958, 0x38, func_00254A08) { adx_entry(ctx, self, func_00254A40); }
GUEST_FUNCTION2(0x00254A40, 0x18, 0x00257990, 0x18, func_00254A40) { jump(ctx, func_0024EEA0); }

// A two-channel handle behind a 1024-byte per-sample processor at the work area's start.
GUEST_FUNCTION2(0x00254EC8, 0x48, 0x00257E18, 0x48, func_00254EC8) { adx_entry(ctx, self, func_00254F10); }
GUEST_FUNCTION2(0x00254F10, 0x58, 0x00257E60, 0x58, func_00254F10) {
    u32 work = arg<0>(ctx), size = arg<1>(ctx);
    u32 h = call(ctx, adxt_Create, self, 2u, work + 1024, size - 1024);
    if (h != 0) call(ctx, func_00263B30, self, h, work, 1024u);
    ret(ctx, h);
}

// Debug print of a handle's buffer levels: the output's Sj, the IOP's two counts, the total.
GUEST_FUNCTION2(0x00254A58, 0x100, 0x002579A8, 0x100, func_00254A58) {
    u32 h = arg<0>(ctx);
    u32 out = AdxtHandle::output.get(ctx, h);
    u32 iop = call(ctx, func_00265E68, self, out, 0u);
    u32 j = call(ctx, func_00265E28, self, out, 0u);
    s32 a = j != 0 ? sj_count(ctx, j, k_sj_data, self) : 0;
    s32 f = j != 0 ? sj_count(ctx, j, k_sj_free, self) : 0;
    call(ctx, func_00111888, self, (u32)dvd_print_sj, (u32)a, (u32)f, (u32)(a + f));
    s32 p = (s32)call(ctx, func_002689B8, self, iop, 1u), q = (s32)call(ctx, func_002689B8, self, iop, 0u);
    call(ctx, func_00111888, self, (u32)dvd_print_iop, (u32)p, (u32)q, (u32)(p + q));
    call(ctx, func_00111888, self, (u32)dvd_print_total, (u32)(s32)AdxtHandle::status.get(ctx, h), (u32)((p + f) + (q + a)));
}

}  // namespace guest
