// SFD module 6, enabled by parameter 5: its server step moves the stream record's flags into the
// module slot, and it forwards data requests and releases to the module that feeds its stream.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_00298268);
GUEST_DECLARE_EU(func_002982E8);
GUEST_DECLARE_EU(func_00298330);
GUEST_DECLARE_EU(func_002983B0);
GUEST_DECLARE_EU(func_002983B8);
GUEST_DECLARE_EU(func_00285750);  // data request of the module that feeds a stream record
GUEST_DECLARE_EU(func_002857A8);  // data release
GUEST_DECLARE_EU(func_002968F0);
GUEST_DECLARE_EU(func_00296478);

GUEST_FUNCTION_EU(0x00298210, 0x58, func_00298210) {
    u32 h = arg<0>(ctx);
    if (call(ctx, func_00294A30, self, h, 5u) != 0) {
        call(ctx, func_00298268, self, h);
        call(ctx, func_002983B8, self, h);
        call(ctx, func_00298330, self, h);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00298268, 0x80, func_00298268) {
    sfd_module_flag(ctx, self, arg<0>(ctx), 6, func_002971C0, func_002971A8, func_00285878, func_002982E8);
}
GUEST_FUNCTION_EU(0x00298330, 0x80, func_00298330) {
    sfd_module_flag(ctx, self, arg<0>(ctx), 6, func_00297190, func_00297178, func_00285838, func_002983B0);
}

// Flag B waits for the next picture's time unless parameter 15 is 0.
GUEST_FUNCTION_EU(0x002982E8, 0x48, func_002982E8) {
    u32 h = arg<0>(ctx);
    if (call(ctx, func_00294A30, self, h, 15u) == 0) return ret(ctx, 1);
    ret(ctx, call(ctx, func_002968F0, self, h) != 0 ? 1 : 0);
}
GUEST_FUNCTION_EU(0x002983B0, 0x8, func_002983B0) { ret(ctx, 1); }
GUEST_FUNCTION_EU(0x002983B8, 0x8, func_002983B8) { ret(ctx, 0); }

// Data request, in states 3 and 4 only; a frame whose time has not come is held back.
GUEST_FUNCTION_EU(0x00298430, 0x78, func_00298430) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    s32 s = SfdHandle::state.get(ctx, h);
    if (s != 3 && s != 4) {
        st<u32>(ctx, out, 0);
        return ret(ctx, 0);
    }
    u32 stream = (u32)SfdModuleSlot::input.get(ctx, sfd_slot(h, 6));
    u32 r = call(ctx, func_00285750, self, h, stream, out);
    if (r != 0) return ret(ctx, r);
    if (call(ctx, func_00296478, self, h, ld<u32>(ctx, out)) == 0) st<u32>(ctx, out, 0);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002984A8, 0x20, func_002984A8) {
    u32 h = arg<0>(ctx);
    ret(ctx, call(ctx, func_002857A8, self, h, (u32)SfdModuleSlot::input.get(ctx, sfd_slot(h, 6)), arg<1>(ctx)));
}

GUEST_FUNCTION_EU(0x002983C0, 0x8, func_002983C0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002983C8, 0x8, func_002983C8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002983D0, 0x8, func_002983D0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002983D8, 0x8, func_002983D8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002983E0, 0x8, func_002983E0) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002983E8, 0x8, func_002983E8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002984C8, 0x8, func_002984C8) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002983F0, 0x20, func_002983F0) { ret(ctx, call(ctx, func_002879A8, self, arg<0>(ctx), 0xFF000701u)); }
GUEST_FUNCTION_EU(0x00298410, 0x20, func_00298410) { ret(ctx, call(ctx, func_002879A8, self, arg<0>(ctx), 0xFF000701u)); }

}  // namespace guest
