// The playback speed and the channel numbers of an SFD handle.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Speed in thousandths of the normal speed; any value is stored and handed to the audio side.
GUEST_FUNCTION_EU(0x00291338, 0x70, func_00291338) {
    u32 h = arg<0>(ctx);
    s32 speed = arg<1, s32>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000144)) return;
    call(ctx, func_00296988, self, h, speed);
    call(ctx, func_00283ED0, self, h, speed);
    ret(ctx, 0);
}

// Audio channel number: parameter 30.
GUEST_FUNCTION_EU(0x002913A8, 0x70, func_002913A8) {
    u32 h = arg<0>(ctx), channel = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000145)) return;
    call(ctx, func_00294740, self, h, 30u, channel);
    ret(ctx, 0);
}

// Video channel number: parameter 29.
GUEST_FUNCTION_EU(0x00291418, 0x70, func_00291418) {
    u32 h = arg<0>(ctx), channel = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000146)) return;
    call(ctx, func_00294740, self, h, 29u, channel);
    ret(ctx, 0);
}

}  // namespace guest
