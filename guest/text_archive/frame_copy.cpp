// Frame copy packets: the two local-to-local transfers of a FrameCopyElement, each copying the
// screen rectangle of one display frame buffer into the other.
#include "guest/text_archive/text_archive.h"

namespace guest {

GUEST_FUNCTION_EU(0x0015E2A0, 0x130, func_0015E2A0) {
    u32 element = arg<0>(ctx);
    u32 psm = arg<1>(ctx) != 0 ? 1 : 0;
    Frame f(ctx, 0x10);
    u32 rect = f.at(0);
    ta_set_rect(ctx, rect, ta_screen(ctx, 48), ta_screen(ctx, 52), ta_screen(ctx, 56), ta_screen(ctx, 60));
    u32 bw = (u32)div32(ld<s32>(ctx, rect + 8), 64);
    auto base = [&](u32 j) {
        return (u32)((ld<s32>(ctx, FrameBufferImage::memory.get(ctx, ta_frame_buffer(ctx, j)) + 12) >> 11) * 32);
    };
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        ta_fill_transfer(ctx, element + 272 + 96 * i, base(i), bw, psm, rect, base(1 - i), bw, psm, rect, self);
    }
    RootObject::entry_flag.set(ctx, Element2D::root.get(ctx, element), 1);
    call(ctx, func_0014E7A0, self, element, 16777216.0f);
    vcall(ctx, element, 8, 36, self);
}

}  // namespace guest
