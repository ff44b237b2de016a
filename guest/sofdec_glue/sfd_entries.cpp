// Entry points of an SFD handle for the player and the decoding layers: the start request, module
// calls, the stream mark, frames taken and released, the picture counters with their hooks, and the
// description of a caller's buffer.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_00292C50);

// Start: the prepared state when parameter 47 is 1, else running.
GUEST_FUNCTION_EU(0x00292BD0, 0x80, func_00292BD0) {
    u32 h = arg<0>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000132)) return;
    if (sfd_param(ctx, h, 47) == 1) call(ctx, func_00291328, self, h);
    else call(ctx, func_00292C50, self, h);
    SfdHandle::activity.set(ctx, h, 1);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00292C50, 0x10, func_00292C50) {
    SfdHandle::requested.set(ctx, arg<0>(ctx), 4);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00293198, 0x70, func_00293198) {
    u32 h = arg<0>(ctx), x = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000134)) return;
    ret(ctx, call(ctx, func_00297128, self, h, 0u, 9u, x, 0u));
}

GUEST_FUNCTION_EU(0x00293208, 0x80, func_00293208) {
    if (entry == self + 0x20)
        fatal(ctx, "func_00293208 entered at 0x%08X: that entry continues a call under way", entry);
    u32 h = arg<0>(ctx), x = arg<1>(ctx), y = arg<2>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000135)) return;
    ret(ctx, call(ctx, func_00297128, self, h, 0u, 10u, x, y));
}
GUEST_ENTRY_EU(0x00293228, func_00293208);

// The stream mark: flag B of the stream module 0 writes.
GUEST_FUNCTION_EU(0x00293288, 0x90, func_00293288) {
    u32 h = arg<0>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000135)) return;
    u32 i = (u32)SfdHandle::slot0_output.get(ctx, h);
    if (call(ctx, func_00285878, self, h, i) != 1) {
        call(ctx, func_00285858, self, h, i, 1u);
        SfdHandle::activity.set(ctx, h, 1);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00293318, 0x20, func_00293318) {
    if (entry == self + 0x10)
        fatal(ctx, "func_00293318 entered at 0x%08X: that entry continues a call under way", entry);
    u32 h = arg<0>(ctx);
    ret(ctx, call(ctx, func_00285878, self, h, (u32)SfdHandle::slot0_output.get(ctx, h)) != 0 ? 1 : 0);
}
GUEST_ENTRY_EU(0x00293328, func_00293318);

// Get frame: module 6 entry 11; the frame mark and the library's frame hook.
GUEST_FUNCTION_EU(0x00293338, 0xB8, func_00293338) {
    u32 h = arg<0>(ctx), frame_word = arg<1>(ctx);
    st<u32>(ctx, frame_word, 0);
    if (sfd_bad_handle(ctx, self, h, 0xFF000136)) return;
    u32 r = call(ctx, func_00297128, self, h, 6u, 11u, frame_word, 0u);
    u32 frame = ld<u32>(ctx, frame_word);
    if (frame != 0) SfdHandle::frame_mark.set(ctx, h, 1);
    u32 hook = ld<u32>(ctx, sfd_frame_hook);
    if (hook != 0) call_ptr(ctx, hook, self, h, frame);
    ret(ctx, r);
}

// Release frame: module 6 entry 12.
GUEST_FUNCTION_EU(0x002933F0, 0x70, func_002933F0) {
    u32 h = arg<0>(ctx), frame = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000137)) return;
    SfdHandle::frame_mark.set(ctx, h, 0);
    ret(ctx, call(ctx, func_00297128, self, h, 6u, 12u, frame, 0u));
}

GUEST_FUNCTION_EU(0x00293460, 0x60, func_00293460) {
    u32 h = arg<0>(ctx), x = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000139)) return;
    ret(ctx, call(ctx, func_002848A8, self, h, x));
}

// Attach a caller's buffer to the handle.
GUEST_FUNCTION_EU(0x002934D8, 0x88, func_002934D8) {
    u32 h = arg<0>(ctx), buffer = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx);
    if (buffer != 0 && size > 0) {
        if (sfd_bad_handle(ctx, self, h, 0xFF000165)) return;
        call(ctx, func_00293560, self, h + SfdHandle::buffer_record, buffer, size);
    }
    ret(ctx, 0);
}

// The picture counters with their hooks (parameters 36 and 37).
GUEST_FUNCTION_EU(0x00292A20, 0x68, func_00292A20) {
    u32 h = arg<0>(ctx), user = arg<2>(ctx);
    SfdHandle::decoded_pictures.set(ctx, h, SfdHandle::decoded_pictures.get(ctx, h) + arg<1, s32>(ctx));
    u32 hook = (u32)sfd_param(ctx, h, 36);
    if (hook == 0) return ret(ctx, 0);
    ret(ctx, call_ptr(ctx, hook, self, h, user, h + SfdHandle::picture_record));
}

GUEST_FUNCTION_EU(0x00292A88, 0x68, func_00292A88) {
    u32 h = arg<0>(ctx), user = arg<2>(ctx);
    SfdHandle::skipped_pictures.set(ctx, h, SfdHandle::skipped_pictures.get(ctx, h) + arg<1, s32>(ctx));
    u32 hook = (u32)sfd_param(ctx, h, 37);
    if (hook == 0) return ret(ctx, 0);
    ret(ctx, call_ptr(ctx, hook, self, h, user, h + SfdHandle::picture_record));
}

// A supplied buffer record (the one at handle +5044): {address, 16-byte units, three words}.
namespace SfdSuppliedBuffer {
constexpr Field<u32, 0> address;
constexpr Field<s32, 4> units;
constexpr Field<s32, 8> word8;
constexpr Field<s32, 12> word12;
constexpr Field<s32, 16> word16;
}  // namespace SfdSuppliedBuffer

GUEST_FUNCTION_EU(0x002934C0, 0x18, func_002934C0) {
    u32 r = arg<0>(ctx);
    SfdSuppliedBuffer::word16.set(ctx, r, 0);
    SfdSuppliedBuffer::address.set(ctx, r, 0);
    SfdSuppliedBuffer::units.set(ctx, r, 0);
    SfdSuppliedBuffer::word8.set(ctx, r, 0);
    SfdSuppliedBuffer::word12.set(ctx, r, 0);
}

GUEST_FUNCTION_EU(0x00293560, 0x80, func_00293560) {
    u32 r = arg<0>(ctx), address = arg<1>(ctx);
    s32 size = arg<2, s32>(ctx);
    u32 aligned = (address + 7) & ~7u;
    s32 usable = (s32)(address + (u32)size - aligned);
    call(ctx, memset, self, aligned, 0u, usable);
    SfdSuppliedBuffer::address.set(ctx, r, aligned);
    SfdSuppliedBuffer::word16.set(ctx, r, 0);
    SfdSuppliedBuffer::units.set(ctx, r, usable / 16);
    SfdSuppliedBuffer::word8.set(ctx, r, 0);
    SfdSuppliedBuffer::word12.set(ctx, r, 0);
}

// Appends a time stamp to stream i's stamp ring.
GUEST_FUNCTION_EU(0x002935E0, 0x90, func_002935E0) {
    u32 h = arg<0>(ctx), i = arg<1>(ctx), stamp = arg<2>(ctx), full = arg<3>(ctx);
    st<u32>(ctx, full, 0);
    if (ld<s64>(ctx, stamp) < 0) return ret(ctx, 0);
    u32 ring = sfd_stream(h, i) + SfdStreamRecord::stamps;
    if (ld<u32>(ctx, ring) == 0) return ret(ctx, 0);
    if ((s32)call(ctx, func_00293670, self, ring, stamp, full) == -1)
        return ret(ctx, call(ctx, func_002879A8, self, h, 0xFF000421u));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00291510, 0x8, func_00291510) {}

}  // namespace guest
