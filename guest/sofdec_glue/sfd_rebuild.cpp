// The rebuild of a stopped handle in place: the settings the game made survive, saved in the
// frame before the handle is released and applied again through the setters the API uses.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

namespace SfdRebuildFrame {
// Offsets into the frame. The areas must not overlap: table ends at 0x60 + 400 = 0x1F0, where
// decoder begins, and decoder's 64 bytes end at 0x230, where record begins.
constexpr u32 size_of = 0x2A0;
constexpr u32 params = 0x10;   // 68 bytes
constexpr u32 table = 0x60;    // 400 bytes
constexpr u32 decoder = 0x1F0;  // 16 words
constexpr u32 record = 0x230;   // 24 bytes
constexpr u32 block = 0x250;    // 12 bytes
}  // namespace SfdRebuildFrame

// $a0 the handle: 0, the first failing step's result, or 0xFF000202 when the build fails.
GUEST_FUNCTION_EU(0x00292DC8, 0x3D0, func_00292DC8) {
    // The second entry, registered at the end, lies 0x360 bytes in, where the frame and the saved
    // values would already have to exist. Here they are locals that such an entry would not have
    // filled, so it stops with an error.
    if (entry == self + 0x360)
        fatal(ctx, "func_00292DC8 entered at 0x%08X: that entry continues a rebuild under way", entry);
    namespace F = SfdRebuildFrame;
    u32 h = arg<0>(ctx);
    Frame f(ctx, F::size_of);
    u32 params = f.at(F::params), table = f.at(F::table), decoder = f.at(F::decoder), record = f.at(F::record),
        block = f.at(F::block);
    // The creation parameters sit at the very start of the handle and are what the build below
    // works from.
    sfd_copy(ctx, params, h, SfdCreateParams::size_of);
    s32 saved_w = 0;
    s32 p8 = sfd_param(ctx, h, 8);
    if (p8 != 0) {
        call(ctx, func_00293198, self, h, record);
        // Kept apart because the second func_00293198 call is given the same record, and its word
        // at 20 is read again afterwards.
        saved_w = ld<s32>(ctx, record + 20);
    }
    call(ctx, func_00286CC0, self, h + SfdHandle::header);
    call(ctx, func_00284580, self, h);

    u32 hook = SfdErrorRecord::callback.get(ctx, h + SfdHandle::errors), hook_object = SfdErrorRecord::object.get(ctx, h + SfdHandle::errors);
    sfd_copy(ctx, block, h + SfdHandle::audio_hook_arg, 12);
    u32 rate = SfdHandle::header_block_owner.get(ctx, h);
    s32 app_rate = 0, app_amount = 0, app_count = 0, app_unit = 0, amount_offset = 0;
    if (rate != 0) {
        // These five values are read out one by one and later go back through the setters. The
        // gathered and measured values are not saved.
        app_rate = SfdRateInfo::app_rate.get(ctx, rate);
        app_amount = SfdRateInfo::app_amount.get(ctx, rate);
        app_count = SfdRateInfo::app_count.get(ctx, rate);
        app_unit = SfdRateInfo::app_unit.get(ctx, rate);
        amount_offset = SfdRateInfo::amount_offset.get(ctx, rate);
    }
    s32 wrap = SfdTimingRecord::ext_wrap.get(ctx, sfd_timing(h));
    u32 user_source = ld<u32>(ctx, h + SfdHandle::time_block + SfdTimingRecord::sources + 4 * 4);
    u32 ext_function = SfdTimingRecord::ext_function.get(ctx, sfd_timing(h)), ext_argument = SfdTimingRecord::ext_argument.get(ctx, sfd_timing(h));
    u32 source6 = SfdTimingRecord::source6.get(ctx, sfd_timing(h));
    s32 speed = SfdTimingRecord::speed.get(ctx, sfd_timing(h));
    u32 buffer = SfdHandle::buffer_address.get(ctx, h);
    // The size is held in units of 16 bytes, while func_002934D8 gets bytes: 4096 units make
    // 65536.
    s32 buffer_bytes = SfdHandle::buffer_units.get(ctx, h) * 16;
    u32 count = call(ctx, func_0028A0A8, self, h, decoder, 64u);

    // Everything read from the old handle so far had to be saved before this release. A failure
    // ends the rebuild here with that result.
    u32 r = call(ctx, func_00292BA8, self, h);
    if (r != 0) return ret(ctx, r);
    // Must be read before the build, which sets up the new handle in place of the old one.
    sfd_copy(ctx, table, h + SfdHandle::retained, 400);
    u32 n = call(ctx, func_002926A8, self, params, 0u);
    if (n == 0) return ret(ctx, call(ctx, func_002879A8, self, 0u, 0xFF000202u));
    // Both tables start from the retained one, so changes made just to the working table, such as
    // parameter 47 set by the prepare call, do not survive. The copy follows the build so that it
    // replaces the values the build put there.
    sfd_copy(ctx, n + SfdHandle::word_table, table, 400);
    sfd_copy(ctx, n + SfdHandle::retained, table, 400);
    call(ctx, func_0028A130, self, n, decoder, count);
    if (p8 != 0) {
        // Takes the record of the new handle, so that func_00293208 can be given the old and the
        // new word at 20 together.
        r = call(ctx, func_00293198, self, n, record);
        if (r != 0) return ret(ctx, r);
        r = call(ctx, func_00293208, self, n, saved_w, ld<s32>(ctx, record + 20));
        if (r != 0) return ret(ctx, r);
        call(ctx, func_00293288, self, n);
    }
    if (hook != 0) call(ctx, func_00287A58, self, n, hook, hook_object);
    if (user_source != 0) call(ctx, func_00295B68, self, n, user_source);
    if (ext_function != 0) call(ctx, func_00295BF0, self, n, ext_function, wrap, ext_argument);
    if (source6 != 0) call(ctx, func_00295AF8, self, n, source6);
    // A speed of 1000 is not set again; any other goes back through its setter.
    if (speed != 1000) call(ctx, func_00291338, self, n, speed);
    if (ld<u32>(ctx, block) != 0) {
        sfd_copy(ctx, n + SfdHandle::audio_hook_arg, block, 12);
        u32 restore = ld<u32>(ctx, sfd_restore_hook);
        // The hook gets the address of the frame's copy, which is valid just for the length of
        // this call.
        if (restore != 0) call_ptr(ctx, restore, self, block);
    }
    if (rate != 0) {
        // Attaching comes first, because the setters below do nothing on a handle without a
        // record. The rate is worked out again by each of the next three calls, so it is settled
        // once the time is in.
        call(ctx, func_00293AB0, self, n, rate);
        call(ctx, func_00294458, self, n, app_rate);
        call(ctx, func_00294360, self, n, app_amount);
        call(ctx, func_002943D0, self, n, app_count, app_unit);
        call(ctx, func_002944C8, self, n, amount_offset);
    }
    if (buffer != 0) call(ctx, func_002934D8, self, n, buffer, buffer_bytes);
    ret(ctx, 0);
}
GUEST_ENTRY_EU(0x00293128, func_00292DC8);

}  // namespace guest
