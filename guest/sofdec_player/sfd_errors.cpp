// SFD errors and the SFD lock: the error report that latches the first code in a handle's (or
// the library's) error record and calls its callback, the callback setter, the record's reading
// and clearing, the handle check that makes a handle current, and the lock shared with every
// CRI module.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

// Error report (handle or 0, code) -> the code. The handle is trusted: a positive status is
// negated at the first report, a status of 0 or below stays.
GUEST_FUNCTION_EU(0x002879A8, 0x70, func_002879A8) {
    u32 handle = arg<0>(ctx), code = arg<1>(ctx);
    if (code == 0) return ret(ctx, 0);
    if (handle == 0) {
        call(ctx, func_00287A18, self, sfd_library_errors, code);
        return ret(ctx, code);
    }
    call(ctx, func_00287A18, self, handle + SfdHandle::errors, code);
    s32 status = SfdHandle::state.get(ctx, handle);
    if (status > 0) SfdHandle::state.set(ctx, handle, -status);
    ret(ctx, code);
}

// Records a code (record, code): the first code stays until the record is cleared; every code
// reaches the callback.
GUEST_FUNCTION_EU(0x00287A18, 0x40, func_00287A18) {
    u32 record = arg<0>(ctx), code = arg<1>(ctx);
    if (SfdErrorRecord::code.get(ctx, record) == 0) SfdErrorRecord::code.set(ctx, record, code);
    u32 callback = SfdErrorRecord::callback.get(ctx, record);
    if (code != 0 && callback != 0) call_ptr(ctx, callback, self, SfdErrorRecord::object.get(ctx, record), code);
}

// Sets the error callback (handle or 0 for the library, callback, object) -> 0 or 0xFF000101.
GUEST_FUNCTION_EU(0x00287A58, 0x98, func_00287A58) {
    u32 handle = arg<0>(ctx), callback = arg<1>(ctx), object = arg<2>(ctx);
    u32 record = sfd_library_errors;
    if (handle != 0) {
        if (!sfd_check(ctx, handle, self)) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000101, self));
        record = handle + SfdHandle::errors;
    }
    call(ctx, func_00287AF0, self, record, callback, object);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00287AF0, 0x10, func_00287AF0) {
    u32 record = arg<0>(ctx);
    SfdErrorRecord::object.set(ctx, record, arg<2>(ctx));
    SfdErrorRecord::callback.set(ctx, record, arg<1>(ctx));
}

// Copies an error record (handle or 0 for the library, destination) -> 0 or 0xFF000102.
GUEST_FUNCTION_EU(0x00287B00, 0xC8, func_00287B00) {
    u32 handle = arg<0>(ctx), to = arg<1>(ctx);
    u32 record = sfd_library_errors;
    if (handle != 0) {
        if (!sfd_check(ctx, handle, self)) return ret(ctx, sfd_error_report(ctx, 0, 0xFF000102, self));
        record = handle + SfdHandle::errors;
    }
    st<u64>(ctx, to, ld<u64>(ctx, record));
    st<u64>(ctx, to + 8, ld<u64>(ctx, record + 8));
    st<u32>(ctx, to + 16, ld<u32>(ctx, record + 16));
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00287990, 0x18, func_00287990) {
    u32 record = arg<0>(ctx);
    SfdErrorRecord::word16.set(ctx, record, 0);
    SfdErrorRecord::callback.set(ctx, record, 0);
    SfdErrorRecord::object.set(ctx, record, 0);
    SfdErrorRecord::code.set(ctx, record, 0);
    SfdErrorRecord::word12.set(ctx, record, 0);
}

GUEST_FUNCTION_EU(0x00287978, 0x18, func_00287978) { jump(ctx, func_00287990); }

// Makes the handle current and checks it: 0 for a non-null handle whose status is not 0, else -1.
GUEST_FUNCTION_EU(0x00287BC8, 0x20, func_00287BC8) {
    u32 handle = arg<0>(ctx);
    st<u32>(ctx, sfd_current_handle, handle);
    if (handle == 0 || SfdHandle::state.get(ctx, handle) == 0) return ret(ctx, (u32)-1);
    ret(ctx, 0);
}

// The SFD lock is the server manager's lock 1.
GUEST_FUNCTION_EU(0x00287C60, 0x18, func_00287C60) { jump(ctx, func_00269118); }
GUEST_FUNCTION_EU(0x00287C78, 0x18, func_00287C78) { jump(ctx, func_00269130); }

// Operations module 0 does not provide.
GUEST_FUNCTION_EU(0x00287D40, 0x20, func_00287D40) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000501, self)); }
GUEST_FUNCTION_EU(0x00287D60, 0x20, func_00287D60) { ret(ctx, sfd_error_report(ctx, arg<0>(ctx), 0xFF000501, self)); }

}  // namespace guest
