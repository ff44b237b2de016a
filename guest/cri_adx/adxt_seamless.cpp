// The ADXT handle's seamless list: files entered by name and sector range or by AFS partition
// and file number, the list started and looped, the single-call loops, the count and the reset.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr u32 seamless_whole_file = 0xFFFFF;

u32 seamless_list(GuestContext* ctx, u32 h) { return AdxtHandle::seamless.get(ctx, h); }
}  // namespace

GUEST_FUNCTION2(0x0024C350, 0x40, 0x0024F2A0, 0x40, func_0024C350) { adx_entry(ctx, self, func_0024C390); }
GUEST_FUNCTION2(0x0024C3B0, 0xD0, 0x0024F300, 0xD0, func_0024C3B0) { adx_entry(ctx, self, adxt_EntryFnameRange); }
GUEST_FUNCTION2(0x0024C480, 0x118, 0x0024F3D0, 0x118, func_0024C480) { adx_entry(ctx, self, adxt_EntryAfs); }
GUEST_FUNCTION2(0x0024C598, 0xE0, 0x0024F4E8, 0xE0, func_0024C598) { adx_entry(ctx, self, adxt_StartSeamless); }
GUEST_FUNCTION2(0x0024C678, 0x70, 0x0024F5C8, 0x70, func_0024C678) { adx_entry(ctx, self, adxt_SetSeamlessLp); }
GUEST_FUNCTION2(0x0024C6E8, 0x40, 0x0024F638, 0x40, func_0024C6E8) { adx_entry(ctx, self, func_0024C728); }
GUEST_FUNCTION2(0x0024C748, 0x110, 0x0024F698, 0x110, func_0024C748) { adx_entry(ctx, self, adxt_StartFnameRangeLp); }
GUEST_FUNCTION2(0x0024C858, 0x100, 0x0024F7A8, 0x100, func_0024C858) { adx_entry(ctx, self, adxt_StartAfsLp); }
GUEST_FUNCTION2(0x0024C960, 0x70, 0x0024F8B0, 0x70, func_0024C960) { adx_entry(ctx, self, adxt_GetNumFiles); }
GUEST_FUNCTION2(0x0024C9D0, 0x70, 0x0024F920, 0x70, func_0024C9D0) { adx_entry(ctx, self, adxt_ResetEntry); }

GUEST_FUNCTION2(0x0024C390, 0x20, 0x0024F2E0, 0x20, func_0024C390) {
    call(ctx, adxt_EntryFnameRange, self, arg<0>(ctx), arg<1>(ctx), 0u, seamless_whole_file);
}

// Appends a file range (handle, name, first sector, sectors); a full list is reported with the name.
GUEST_UNLISTED(adxt_EntryFnameRange) {
    u32 h = arg<0>(ctx), name = arg<1>(ctx), first = arg<2>(ctx), sectors = arg<3>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AAC10);
    if ((s32)call(ctx, func_00261BC8, self, seamless_list(ctx, h), name, 0u, first, sectors) < 0)
        adx_error2(ctx, self, 0x004AAC40, name);
}

// Appends one file of an AFS partition (handle, partition, file), named by the archive's name.
GUEST_UNLISTED(adxt_EntryAfs) {
    u32 h = arg<0>(ctx), pid = arg<1>(ctx), fid = arg<2>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AAC60);
    Frame f(ctx, 0x30);
    u32 p_dir = f.at(0), p_first = f.at(4), p_count = f.at(8), text = f.at(0x10);
    if (call(ctx, func_0024B8D8, self, pid, fid, AdxtHandle::name_buffer.get(ctx, h), p_dir, p_first, p_count) == 0) {
        u32 name = call(ctx, func_0024BAB8, self, pid);
        call(ctx, func_00261BC8, self, seamless_list(ctx, h), name, ld<u32>(ctx, p_dir), ld<u32>(ctx, p_first),
             ld<u32>(ctx, p_count));
    } else {
        call(ctx, func_00249068, self, pid, fid, text, 16u);
        adx_error2(ctx, self, 0x004AAC90, text);
    }
}

// Starts the list: the output and decoder stopped, the start step on the input buffer, then
// the list's own start (which stops a running list first).
GUEST_UNLISTED(adxt_StartSeamless) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AACB8);
    call(ctx, func_00255538, self, h);
    adx_enter(ctx, self);
    call(ctx, func_002552B0, self, h, input_sj.get(ctx, h));
    sj_reset(ctx, play_sj.get(ctx, h), self);
    source.set(ctx, h, SEAMLESS);
    call(ctx, func_002621E8, self, seamless_list(ctx, h), (u32)((s32)reload_sectors.get(ctx, h) * 2048));
    adx_leave(ctx, self);
    call(ctx, func_00261DA0, self, seamless_list(ctx, h));
    call(ctx, func_002577E0, self, h, 1u);
}

GUEST_UNLISTED(adxt_SetSeamlessLp) {
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AACE8);
    call(ctx, func_002622F8, self, seamless_list(ctx, h), arg<1>(ctx) & 0xFF);
}

GUEST_FUNCTION2(0x0024C728, 0x20, 0x0024F678, 0x20, func_0024C728) {
    call(ctx, adxt_StartFnameRangeLp, self, arg<0>(ctx), arg<1>(ctx), 0u, seamless_whole_file);
}

// One file range played in a loop.
GUEST_UNLISTED(adxt_StartFnameRangeLp) {
    u32 h = arg<0>(ctx), name = arg<1>(ctx), first = arg<2>(ctx), sectors = arg<3>(ctx);
    if (h == 0 || name == 0) return adx_error(ctx, self, 0x004AAD18);
    call(ctx, func_00261E08, self, seamless_list(ctx, h));
    call(ctx, adxt_EntryFnameRange, self, h, name, first, sectors);
    call(ctx, func_002622F8, self, seamless_list(ctx, h), 1u);
    call(ctx, adxt_StartSeamless, self, h);
}

// One AFS file played in a loop; only partition 0 and file numbers up to 0x10000.
GUEST_UNLISTED(adxt_StartAfsLp) {
    u32 h = arg<0>(ctx), pid = arg<1>(ctx), fid = arg<2>(ctx);
    if (h == 0 || (s32)pid > 0 || fid > 0x10000) return adx_error(ctx, self, 0x004AAD50);
    call(ctx, func_00261E08, self, seamless_list(ctx, h));
    call(ctx, adxt_EntryAfs, self, h, pid, fid);
    call(ctx, func_002622F8, self, seamless_list(ctx, h), 1u);
    call(ctx, adxt_StartSeamless, self, h);
}

GUEST_UNLISTED(adxt_GetNumFiles) {
    u32 h = arg<0>(ctx);
    if (h == 0) {
        adx_error(ctx, self, 0x004AAD80);
        return ret(ctx, (u32)-1);
    }
    ret(ctx, call(ctx, func_00261F60, self, seamless_list(ctx, h)));
}

// Empties the list, only while the handle is stopped.
GUEST_UNLISTED(adxt_ResetEntry) {
    u32 h = arg<0>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AADB0);
    if (ld<u8>(ctx, h + 1) == 0) call(ctx, func_00261D60, self, seamless_list(ctx, h));
}

GUEST_FUNCTION2(0x0024C958, 0x8, 0x0024F8A8, 0x8, func_0024C958) {}

}  // namespace guest
