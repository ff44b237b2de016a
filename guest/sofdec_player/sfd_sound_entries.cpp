// The SFD core's sound entries (pan, volume and speed of a handle's audio through its audio
// operation table), the audio module glue (table installation, flag copies into module 7,
// module events) and the stub entries of the module tables.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

namespace {
// The audio operation slot of a handle, 0 without an audio track.
KV_INLINE u32 sfd_sound_slot(GuestContext* ctx, u32 h, u32 slot) {
    // Two loads: the descriptor address kept in the handle's audio_ops module slot, then the word
    // at that address plus the slot offset. func_00284088 stores the descriptor only while
    // condition 6 is nonzero, so the callers test that condition before they come here.
    return ld<u32>(ctx, SfdModuleSlot::descriptor.get(ctx, sfd_slot(h, SfdModules::audio_ops)) + slot);
}
}  // namespace

// A handle that fails sfd_check is not used for the report; handle 0 stands in and the setter
// returns the report's result. With condition 6 at zero it returns 0 and the table is not touched.
GUEST_FUNCTION_EU(0x00283CD8, 0x90, func_00283CD8) {
    u32 h = arg<0>(ctx), channel = arg<1>(ctx), pan = arg<2>(ctx);
    if (!sfd_check(ctx, h, self)) return ret(ctx, sfd_error_report(ctx, 0, 0xFF0001A1, self));
    if (sfd_condition(ctx, h, 6, self) == 0) return ret(ctx, 0);
    ret(ctx, call_ptr(ctx, sfd_sound_slot(ctx, h, SfdAudioOps::slot_set_pan), self, h, channel, pan));
}
// The result is a pan value, so a bad handle is reported but its error code is not returned. A 0
// can therefore mean a bad handle, condition 6 at zero, or whatever the operation itself returned.
GUEST_FUNCTION_EU(0x00283D68, 0x78, func_00283D68) {
    u32 h = arg<0>(ctx), channel = arg<1>(ctx);
    if (!sfd_check(ctx, h, self)) {
        sfd_error_report(ctx, 0, 0xFF0001A2, self);
        return ret(ctx, 0);
    }
    if (sfd_condition(ctx, h, 6, self) == 0) return ret(ctx, 0);
    ret(ctx, call_ptr(ctx, sfd_sound_slot(ctx, h, SfdAudioOps::slot_get_pan), self, h, channel));
}
// Handles errors as the pan setter does: the report's result comes back to the caller.
GUEST_FUNCTION_EU(0x00283DE0, 0x80, func_00283DE0) {
    u32 h = arg<0>(ctx), volume = arg<1>(ctx);
    if (!sfd_check(ctx, h, self)) return ret(ctx, sfd_error_report(ctx, 0, 0xFF0001A3, self));
    if (sfd_condition(ctx, h, 6, self) == 0) return ret(ctx, 0);
    ret(ctx, call_ptr(ctx, sfd_sound_slot(ctx, h, SfdAudioOps::slot_set_volume), self, h, volume));
}
// Handles errors as the pan getter does: the report is made, then 0 is returned in place of a
// volume.
GUEST_FUNCTION_EU(0x00283E60, 0x70, func_00283E60) {
    u32 h = arg<0>(ctx);
    if (!sfd_check(ctx, h, self)) {
        sfd_error_report(ctx, 0, 0xFF0001A4, self);
        return ret(ctx, 0);
    }
    if (sfd_condition(ctx, h, 6, self) == 0) return ret(ctx, 0);
    ret(ctx, call_ptr(ctx, sfd_sound_slot(ctx, h, SfdAudioOps::slot_get_volume), self, h));
}
GUEST_FUNCTION_EU(0x00283ED0, 0x58, func_00283ED0) {
    u32 h = arg<0>(ctx), speed = arg<1>(ctx);
    if (sfd_condition(ctx, h, 6, self) == 0) return ret(ctx, 0);
    u32 slot = sfd_sound_slot(ctx, h, SfdAudioOps::slot_speed);
    // The speed operation is optional: an empty slot yields 0 without a call, whereas the pan and
    // volume entries call their slot untested.
    if (slot == 0) return ret(ctx, 0);
    ret(ctx, call_ptr(ctx, slot, self, h, speed));
}

// ---- Audio module glue --------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00284088, 0x40, func_00284088) {
    u32 h = arg<0>(ctx);
    if (sfd_condition(ctx, h, 6, self) != 0) {
        // The descriptor points into the handle itself, so each handle has its own operation
        // table. This must have run before the pan, volume and speed entries can find an
        // operation.
        SfdModuleSlot::descriptor.set(ctx, sfd_slot(h, SfdModules::audio_ops), h + SfdHandle::audio_ops);
        call(ctx, func_002840C8, self);
    }
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x002840C8, 0x8, func_002840C8) {}

GUEST_FUNCTION_EU(0x00283F38, 0x40, func_00283F38) {
    u32 h = arg<0>(ctx);
    // Without condition 6 the flags stay as they are; the result is 0 either way.
    if (sfd_condition(ctx, h, 6, self) != 0) call(ctx, func_00283F78, self, h);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00283F78, 0x30, func_00283F78) {
    u32 h = arg<0>(ctx);
    // The two copies are independent: neither result is looked at, so the end flag is tried even
    // when ready was not copied.
    call(ctx, func_00283FA8, self, h);
    call(ctx, func_00284018, self, h);
    ret(ctx, 0);
}

// Flag copies from module 7's input stream into its flag words (ready into the first, end into
// the second): set once, never cleared.
GUEST_FUNCTION_EU(0x00283FA8, 0x70, func_00283FA8) {
    u32 h = arg<0>(ctx), stream = (u32)SfdModuleSlot::input.get(ctx, sfd_slot(h, SfdModules::audio_flags));
    // A flag word already at 1 ends the call before the stream is looked at, which makes repeated
    // calls harmless.
    if (call(ctx, func_00297190, self, h, SfdModules::audio_flags) == 1) return;
    // Only a ready value of exactly 1 is copied; any other value leaves the flag word for a later
    // call.
    if (call(ctx, func_00285838, self, h, stream) == 1) call(ctx, func_00297178, self, h, SfdModules::audio_flags, 1u);
}
GUEST_FUNCTION_EU(0x00284018, 0x70, func_00284018) {
    u32 h = arg<0>(ctx), stream = (u32)SfdModuleSlot::input.get(ctx, sfd_slot(h, SfdModules::audio_flags));
    if (call(ctx, func_002971C0, self, h, SfdModules::audio_flags) == 1) return;
    if (call(ctx, func_00285878, self, h, stream) == 1) call(ctx, func_002971A8, self, h, SfdModules::audio_flags, 1u);
}

namespace {
// Sends the event to the audio module through func_00297128 with a last argument of 0. Its result
// is passed on; condition 6 at zero gives 0 and sends nothing.
u32 sfd_sound_event(GuestContext* ctx, u32 h, u32 event, u32 value, u32 ra) {
    if (sfd_condition(ctx, h, 6, ra) == 0) return 0;
    return call(ctx, func_00297128, ra, h, (u32)SfdModules::audio, event, value, 0u);
}
}  // namespace

GUEST_FUNCTION_EU(0x002840D8, 0x48, func_002840D8) { ret(ctx, sfd_sound_event(ctx, arg<0>(ctx), 5, 0, self)); }
GUEST_FUNCTION_EU(0x00284120, 0x48, func_00284120) { ret(ctx, sfd_sound_event(ctx, arg<0>(ctx), 6, 0, self)); }
GUEST_FUNCTION_EU(0x00284168, 0x48, func_00284168) { ret(ctx, sfd_sound_event(ctx, arg<0>(ctx), 7, 0, self)); }
GUEST_FUNCTION_EU(0x002841B0, 0x58, func_002841B0) {
    // Entering at 0x002841B0 + 0x50 = 0x00284200 must not send event 8, so it returns before any
    // argument is read.
    if (entry == self + 0x50) return;  // the stack release at the end
    ret(ctx, sfd_sound_event(ctx, arg<0>(ctx), 8, arg<1>(ctx), self));
}
GUEST_ENTRY_EU(0x00284200, func_002841B0);

// Marks the handle active without moving any data, the same mark the PCM commits leave.
GUEST_FUNCTION_EU(0x00285740, 0x10, func_00285740) {
    SfdHandle::activity.set(ctx, arg<0>(ctx), 1);
    ret(ctx, 0);
}

// The library sub-module at SfdLibraryWork +444.
GUEST_FUNCTION_EU(0x00284290, 0x18, func_00284290) { call(ctx, func_002859A0, self); }
// Nothing to undo: func_002859A0 destroys both of its temporary objects itself.
GUEST_FUNCTION_EU(0x002842A8, 0x8, func_002842A8) {}

// Stubs.
GUEST_FUNCTION_EU(0x00283F28, 0x8, func_00283F28) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00283F30, 0x8, func_00283F30) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002840D0, 0x8, func_002840D0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00284288, 0x8, func_00284288) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00285738, 0x8, func_00285738) { ret(ctx, 0); }
// Unlike the stubs above, which return 0, this one and the next three report 0xFF000A01 on the
// given handle and return the report's result.
GUEST_FUNCTION_EU(0x00284208, 0x20, func_00284208) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000A01, self)); }
GUEST_FUNCTION_EU(0x00284228, 0x20, func_00284228) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000A01, self)); }
GUEST_FUNCTION_EU(0x00284248, 0x20, func_00284248) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000A01, self)); }
GUEST_FUNCTION_EU(0x00284268, 0x20, func_00284268) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000A01, self)); }

}  // namespace guest
