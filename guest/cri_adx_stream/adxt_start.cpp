// The ADXT start variants: an AFS entry, a file name with a sector range or alone (opened by the
// server's first pass), a block of memory with or without its length, and one entry of an
// indexed memory container (decoded from a memory Sj buffer at once).
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr u32 start_whole_file = 0xFFFFF;
constexpr u32 start_open_length = 0x40000000;

// A memory play from an Sj buffer over (address, length), in the critical section; a failed
// buffer is reported after it has been left.
void start_memory(GuestContext* ctx, u32 h, u32 address, u32 length, DataAddr failure, u32 ra) {
    adx_enter(ctx, ra);
    u32 sj = call(ctx, func_00266110, ra, address, length);
    if (sj == 0) {
        adx_leave(ctx, ra);
        return adx_error(ctx, ra, failure);
    }
    call(ctx, func_002552B0, ra, h, sj);
    AdxtHandle::source.set(ctx, h, AdxtHandle::MEMORY);
    call(ctx, func_002577E0, ra, h, 0u);
    adx_leave(ctx, ra);
}
}  // namespace

GUEST_FUNCTION2(0x00257F40, 0x148, 0x0025AE90, 0x148, func_00257F40) { adx_entry(ctx, self, adxt_StartAfs); }
GUEST_FUNCTION2(0x00258088, 0x118, 0x0025AFD8, 0x118, func_00258088) { adx_entry(ctx, self, adxt_StartFnameRange); }
GUEST_FUNCTION2(0x002581A0, 0x40, 0x0025B0F0, 0x40, func_002581A0) { adx_entry(ctx, self, func_002581E0); }
GUEST_FUNCTION2(0x00258258, 0x130, 0x0025B1A8, 0x130, func_00258258) { adx_entry(ctx, self, adxt_StartMem2); }
GUEST_FUNCTION2(0x00258200, 0x40, 0x0025B150, 0x40, func_00258200) { adx_entry(ctx, self, func_00258240); }
GUEST_FUNCTION2(0x00258388, 0x1C0, 0x0025B2D8, 0x1C0, func_00258388) { adx_entry(ctx, self, adxt_StartMemIdx); }

// Start by AFS entry (handle, partition, file): the entry's range of the archive opened by the
// server; a handle without a stream goes to status 6.
GUEST_UNLISTED(adxt_StartAfs) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx), pid = arg<1>(ctx), fid = arg<2>(ctx);
    if (h == 0) return adx_error(ctx, self, 0x004AB818);
    call(ctx, func_00255608, self, h);
    Frame f(ctx, 0x30);
    u32 p_dir = f.at(0), p_first = f.at(4), p_count = f.at(8), text = f.at(0x10);
    if (call(ctx, func_0024B8D8, self, pid, fid, name_buffer.get(ctx, h), p_dir, p_first, p_count) != 0) return;
    if (stream.get(ctx, h) == 0) {
        call(ctx, func_00249068, self, pid, fid, text, 16u);
        adx_error2(ctx, self, 0x004AB848, text);
        error_code.set(ctx, h, -1);
        status.set(ctx, h, FAILED);
        return;
    }
    file_dir.set(ctx, h, ld<u32>(ctx, p_dir));
    file_name.set(ctx, h, name_buffer.get(ctx, h));
    file_start_sector.set(ctx, h, ld<s32>(ctx, p_first));
    file_sectors.set(ctx, h, ld<s32>(ctx, p_count));
    source.set(ctx, h, AFS);
    status.set(ctx, h, STARTED);
    open_pending.set(ctx, h, 1);
    call(ctx, func_002577E0, self, h, 0u);
}

// Start by file name and range (handle, name, first sector, sectors). The name is copied into
// the 256-byte name buffer: a name of 256 characters or more, which would run past it, is
// refused with the argument message.
GUEST_UNLISTED(adxt_StartFnameRange) {
    using namespace AdxtHandle;
    u32 h = arg<0>(ctx), name = arg<1>(ctx), first = arg<2>(ctx), count = arg<3>(ctx);
    if (h == 0 || name == 0 || call(ctx, strlen, self, name) >= 256) return adx_error(ctx, self, 0x004AB870);
    call(ctx, func_00255608, self, h);
    call(ctx, strcpy, self, name_buffer.get(ctx, h), name);
    file_start_sector.set(ctx, h, (s32)first);
    file_sectors.set(ctx, h, (s32)count);
    file_name.set(ctx, h, name_buffer.get(ctx, h));
    open_pending.set(ctx, h, 1);
    file_dir.set(ctx, h, 0);
    status.set(ctx, h, STARTED);
    source.set(ctx, h, FILE_NAME);
    call(ctx, func_002577E0, self, h, 0u);
}

GUEST_FUNCTION2(0x002581E0, 0x20, 0x0025B130, 0x20, func_002581E0) {
    call(ctx, adxt_StartFnameRange, self, arg<0>(ctx), arg<1>(ctx), 0u, start_whole_file);
}

// Start from memory (handle, address, length in bytes).
GUEST_UNLISTED(adxt_StartMem2) {
    u32 h = arg<0>(ctx), address = arg<1>(ctx);
    s32 length = arg<2, s32>(ctx);
    if (h == 0 || address == 0 || length < 0) return adx_error(ctx, self, 0x004AB8A0);
    call(ctx, func_00255608, self, h);
    start_memory(ctx, h, address, (u32)length, 0x004AB8D0, self);
}

GUEST_FUNCTION2(0x00258240, 0x18, 0x0025B190, 0x18, func_00258240) {
    call(ctx, adxt_StartMem2, self, arg<0>(ctx), arg<1>(ctx), start_open_length);
}

// Start from entry i of an indexed container (handle, container, index): the entry's data
// offset is the big-endian word at +8 + 8i; an index not below the count is ignored.
GUEST_UNLISTED(adxt_StartMemIdx) {
    u32 h = arg<0>(ctx), container = arg<1>(ctx);
    s32 index = arg<2, s32>(ctx);
    if (h == 0 || container == 0 || index < 0) return adx_error(ctx, self, 0x004AB900);
    call(ctx, func_00255608, self, h);
    if ((u32)index >= be32(ctx, container + 4)) return;
    u32 offset = be32(ctx, container + 8 + 8 * (u32)index);
    start_memory(ctx, h, container + offset, start_open_length, 0x004AB930, self);
}

}  // namespace guest
