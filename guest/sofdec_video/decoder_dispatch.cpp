// The dispatch stubs through which the MPEG layer reaches the software video decoder: each reads
// one word of the table of decoder entries and calls the entry it holds with the caller's
// arguments untouched, or answers 0 for an empty word.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

static void decoder_dispatch(GuestContext* ctx, u32 word, u32 self) {
    u32 target = ld<u32>(ctx, sfd_data(ctx, DecoderInterfaceTable::address) + word);
    if (target == 0) {
        ret(ctx, 0);
        return;
    }
    call_ptr(ctx, target, self);  // the argument registers as the stub received them
}

GUEST_FUNCTION2(0x0026BF50, 12, 0x0026EEA0, 12, func_0026BF50) { ret(ctx, DecoderInterfaceTable::registered.get(ctx, sfd_data(ctx, DecoderInterfaceTable::address))); }
GUEST_FUNCTION2(0x0026BF60, 44, 0x0026EEB0, 44, func_0026BF60) { decoder_dispatch(ctx, 4, self); }
GUEST_FUNCTION2(0x0026BF90, 44, 0x0026EEE0, 44, func_0026BF90) { decoder_dispatch(ctx, 8, self); }
GUEST_FUNCTION2(0x0026BFC0, 40, 0x0026EF10, 40, func_0026BFC0) { decoder_dispatch(ctx, 12, self); }
GUEST_FUNCTION2(0x0026BFE8, 40, 0x0026EF38, 40, func_0026BFE8) { decoder_dispatch(ctx, 16, self); }
GUEST_FUNCTION2(0x0026C010, 44, 0x0026EF60, 44, func_0026C010) { decoder_dispatch(ctx, 20, self); }
GUEST_FUNCTION2(0x0026C040, 40, 0x0026EF90, 40, func_0026C040) { decoder_dispatch(ctx, 24, self); }
// The two stubs lie in address order but read words +32 and +28.
GUEST_FUNCTION2(0x0026C068, 40, 0x0026EFB8, 40, func_0026C068) { decoder_dispatch(ctx, 32, self); }
GUEST_FUNCTION2(0x0026C090, 40, 0x0026EFE0, 40, func_0026C090) { decoder_dispatch(ctx, 28, self); }
GUEST_FUNCTION2(0x0026C0B8, 40, 0x0026F008, 40, func_0026C0B8) { decoder_dispatch(ctx, 36, self); }
GUEST_FUNCTION2(0x0026C0E0, 40, 0x0026F030, 40, func_0026C0E0) { decoder_dispatch(ctx, 40, self); }
GUEST_FUNCTION2(0x0026C108, 40, 0x0026F058, 40, func_0026C108) { decoder_dispatch(ctx, 44, self); }
GUEST_FUNCTION2(0x0026C130, 40, 0x0026F080, 40, func_0026C130) { decoder_dispatch(ctx, 48, self); }
GUEST_FUNCTION2(0x0026C158, 40, 0x0026F0A8, 40, func_0026C158) { decoder_dispatch(ctx, 52, self); }
GUEST_FUNCTION2(0x0026C180, 40, 0x0026F0D0, 40, func_0026C180) { decoder_dispatch(ctx, 56, self); }
GUEST_FUNCTION2(0x0026C1A8, 40, 0x0026F0F8, 40, func_0026C1A8) { decoder_dispatch(ctx, 60, self); }
GUEST_FUNCTION2(0x0026C1D0, 44, 0x0026F120, 44, func_0026C1D0) { decoder_dispatch(ctx, 64, self); }
GUEST_FUNCTION2(0x0026C200, 40, 0x0026F150, 40, func_0026C200) { decoder_dispatch(ctx, 68, self); }
GUEST_FUNCTION2(0x0026C228, 40, 0x0026F178, 40, func_0026C228) { decoder_dispatch(ctx, 72, self); }
GUEST_FUNCTION2(0x0026C250, 40, 0x0026F1A0, 40, func_0026C250) { decoder_dispatch(ctx, 76, self); }
GUEST_FUNCTION2(0x0026C278, 40, 0x0026F1C8, 40, func_0026C278) { decoder_dispatch(ctx, 80, self); }

}  // namespace guest
