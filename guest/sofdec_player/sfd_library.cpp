// The SFD library: its work block with the default conditions and the handle slots, the size
// check, initialisation and finish, two constant queries, and the MPEG layer's decoder units.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

GUEST_FUNCTION_EU(0x00287788, 0x10, func_00287788) { ret(ctx, arg<1>(ctx) == SfdHandle::size_of ? 1 : 0); }

// Initialise (parameter block) -> 0, or the upper modules' code.
GUEST_FUNCTION_EU(0x00287798, 0x68, func_00287798) {
    u32 params = arg<0>(ctx);
    st<u32>(ctx, sfd_version_text_ptr, sfd_version_text);
    st<u32>(ctx, sfd_handle_size, SfdHandle::size_of);
    call(ctx, func_00287BE8, self);
    u32 r = call(ctx, func_00287800, self, params);
    if (r == 0) {
        call(ctx, func_00287C18, self);
        call(ctx, func_00287C50, self);
    }
    ret(ctx, r);
}

// Sets up the work block from the parameter block (word 0 the upper modules' list, word 1 the
// block at +432).
GUEST_FUNCTION_EU(0x00287800, 0xC0, func_00287800) {
    u32 params = arg<0>(ctx);
    call(ctx, func_00272320, self, sfd_work, 0u, 137u);
    call(ctx, func_00271EB0, self, sfd_work, sfd_default_conditions, 400u);
    u32 word0 = ld<u32>(ctx, params), word1 = ld<u32>(ctx, params + 4);  // any alignment
    SfdLibraryWork::param0.set(ctx, sfd_work, word0);
    SfdLibraryWork::param1.set(ctx, sfd_work, word1);
    SfdLibraryWork::status_summary.set(ctx, sfd_work, 0);
    call(ctx, func_00287978, self, sfd_work + SfdLibraryWork::errors);
    call(ctx, func_00294E00, self, sfd_work + SfdLibraryWork::time_record, word1);
    call(ctx, func_00284290, self, sfd_work + SfdLibraryWork::sub_module);
    call(ctx, func_002878C0, self, sfd_work);
    for (s32 i = SfdLibraryWork::slot_count - 1; i >= 0; --i) {
        poll(ctx);
        st<u32>(ctx, sfd_work + SfdLibraryWork::slots + 4 * (u32)i, 0);
    }
    ret(ctx, call(ctx, func_002969F8, self, sfd_work + SfdLibraryWork::module_list, word0));
}

GUEST_FUNCTION_EU(0x002878C0, 0x10, func_002878C0) {
    u32 work = arg<0>(ctx);
    SfdLibraryWork::kept_player.set(ctx, work, 0);
    SfdLibraryWork::reuse_player.set(ctx, work, 0);
}

// Finish: destroys the open handles, then releases the sub-modules; the ring Sj class last.
GUEST_FUNCTION_EU(0x002878D0, 0xA8, func_002878D0) {
    u32 d = 0;
    for (u32 i = 0; i < SfdLibraryWork::slot_count; ++i) {
        poll(ctx);
        u32 handle = ld<u32>(ctx, sfd_work + SfdLibraryWork::slots + 4 * i);
        if (handle != 0) d = call(ctx, func_00292B08, self, handle);
    }
    call(ctx, func_00294E10, self, sfd_work + SfdLibraryWork::time_record);
    call(ctx, func_002842A8, self, sfd_work + SfdLibraryWork::sub_module);
    u32 r = call(ctx, func_00296A90, self, sfd_work + SfdLibraryWork::module_list);
    call(ctx, func_00287C58, self);
    call(ctx, func_00287C38, self);
    call(ctx, func_00287C00, self);
    ret(ctx, r != 0 ? r : d);
}

GUEST_FUNCTION_EU(0x00287778, 0x10, func_00287778) { ret(ctx, sfd_version_text); }
GUEST_FUNCTION_EU(0x00287710, 0x8, func_00287710) { ret(ctx, 2); }

// The MPEG layer's decoder units: eight over the work area at 0x534AE0.
GUEST_FUNCTION_EU(0x00287E68, 0x70, func_00287E68) {
    call(ctx, func_00287ED8, self);
    if (call(ctx, func_002744D8, self, 8u, sfd_unit_work) != 0) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000D01, self));
    st<u32>(ctx, sfd_lost_bytes_count, 0);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00287ED8, 0x8, func_00287ED8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00287EE0, 0x20, func_00287EE0) {
    call(ctx, func_002745E0, self);
    ret(ctx, 0);
}

// Forwarding entries of the set-up and finish sequences.
GUEST_FUNCTION_EU(0x00287BE8, 0x18, func_00287BE8) { jump(ctx, func_00266A28); }
GUEST_FUNCTION_EU(0x00287C00, 0x18, func_00287C00) { jump(ctx, func_00266AA8); }
GUEST_FUNCTION_EU(0x00287C18, 0x20, func_00287C18) {
    call(ctx, func_00291488, self);
    call(ctx, func_00286C70, self);
}
GUEST_FUNCTION_EU(0x00287C38, 0x18, func_00287C38) { call(ctx, func_00286C90, self); }
GUEST_FUNCTION_EU(0x00286C70, 0x20, func_00286C70) { call(ctx, func_002984F0, self, 32u, sfd_block_area); }
GUEST_FUNCTION_EU(0x00286C90, 0x18, func_00286C90) { call(ctx, func_00298580, self); }
GUEST_FUNCTION_EU(0x00287C50, 0x8, func_00287C50) {}
GUEST_FUNCTION_EU(0x00287C58, 0x8, func_00287C58) {}

}  // namespace guest
