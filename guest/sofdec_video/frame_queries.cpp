// The player's frame queries: how many decoded frames are due, whether the next one is due, and
// where its user data lie, from the picture list, the play state and the timing module.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_0028F820, 0x0028F820, 0x00292770);
GUEST_DECLARE2(func_0028F668, 0x0028F668, 0x002925B8);
GUEST_DECLARE2(func_0028F788, 0x0028F788, 0x002926D8);

// Whether a picture is due: always without a timing module.
static bool frame_queries_due(GuestContext* ctx, u32 handle, u32 timing, u32 e, u32 self) {
    return timing == 0 || call(ctx, func_002964B0, self, handle, ld<u32>(ctx, e + 56), ld<u32>(ctx, e + 60)) != 0;
}

GUEST_FUNCTION2(0x0028F668, 200, 0x002925B8, 200, func_0028F668) {
    u32 handle = arg<0>(ctx);
    Frame f(ctx, 0x20);
    call(ctx, func_00287C60, self, f.at(0x10));
    call(ctx, func_0028F820, self, handle, f.at(0), f.at(4));
    u32 a = ld<u32>(ctx, f.at(0)), b = ld<u32>(ctx, f.at(4));
    if (SfdHandle::state.get(ctx, handle) != 4) b = 0;
    u32 timing = call(ctx, func_00294A30, self, handle, 15u);
    u32 r;
    if (a == 0 || !frame_queries_due(ctx, handle, timing, a, self)) r = 0;
    else r = b == 0 || !frame_queries_due(ctx, handle, timing, b, self) ? 1 : 2;
    call(ctx, func_00287C78, self);
    ret(ctx, r);
}

GUEST_FUNCTION2(0x0028F5F0, 120, 0x00292540, 120, func_0028F5F0) {
    u32 handle = arg<0>(ctx);
    if (call(ctx, func_00287BC8, self, handle) != 0) {
        call(ctx, func_002879A8, self, 0u, 0xFF000187u);
        return ret(ctx, 0);
    }
    s32 n = (s32)call(ctx, func_0028F668, self, handle);
    if (SfdHandle::frame_mark.get(ctx, handle) == 1 && n > 0) --n;
    ret(ctx, (u32)n);
}

// The picture after the one on display, when it is due.
GUEST_FUNCTION2(0x0028F788, 152, 0x002926D8, 152, func_0028F788) {
    u32 handle = arg<0>(ctx);
    Frame f(ctx, 0x20);
    call(ctx, func_00287C60, self, f.at(0x10));
    u32 b = 0;
    if (SfdHandle::state.get(ctx, handle) == 4) {
        call(ctx, func_0028F820, self, handle, f.at(0), f.at(4));
        b = ld<u32>(ctx, f.at(4));
        u32 timing = call(ctx, func_00294A30, self, handle, 15u);
        if (b != 0 && !frame_queries_due(ctx, handle, timing, b, self)) b = 0;
    }
    call(ctx, func_00287C78, self);
    ret(ctx, b);
}

GUEST_FUNCTION2(0x0028F590, 96, 0x002924E0, 96, func_0028F590) {
    u32 handle = arg<0>(ctx), address = arg<1>(ctx), count = arg<2>(ctx);
    u32 e = call(ctx, func_0028F788, self, handle);
    u32 pair = e != 0 ? VideoPictureEntry::user_pair.get(ctx, e) : 0;
    st<u32>(ctx, address, pair != 0 ? ld<u32>(ctx, pair) : 0);
    st<u32>(ctx, count, pair != 0 ? ld<u32>(ctx, pair + 4) : 0);
}

GUEST_FUNCTION2(0x0028F730, 84, 0x00292680, 84, func_0028F730) {
    u32 handle = arg<0>(ctx);
    if (call(ctx, func_00287BC8, self, handle) != 0) {
        call(ctx, func_002879A8, self, 0u, 0xFF000183u);
        return ret(ctx, 0);
    }
    ret(ctx, call(ctx, func_0028F788, self, handle) != 0 ? 1u : 0u);
}

}  // namespace guest
