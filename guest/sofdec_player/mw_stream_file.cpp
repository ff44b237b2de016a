// The player's glue to the ADX stream layer: the stream handle that reads a movie file into the
// player's input buffer, opened on a file region, started, queried, stopped and seeked in
// 2048-byte sectors, and the entries that return at once.
#include "guest/sofdec_player/sfd_core.h"

namespace guest {

GUEST_FUNCTION_EU(0x00282018, 0x18, func_00282018) { ret(ctx, call(ctx, func_00253020, self, arg<0>(ctx), 0u)); }
GUEST_FUNCTION_EU(0x00282030, 0x18, func_00282030) { ret(ctx, call(ctx, func_002530B0, self, arg<0>(ctx))); }

// Opens a region of a file (stream, file, word, first sector, sector count).
GUEST_FUNCTION_EU(0x002820A0, 0x78, func_002820A0) {
    u32 stream = arg<0>(ctx), file = arg<1>(ctx), word = arg<2>(ctx), first = arg<3>(ctx), count = arg<4>(ctx);
    // The stream first gets the call that also ends func_00282130, then the new region, and only
    // then func_00253770 with the sector count, whose result is returned.
    call(ctx, func_002532C8, self, stream);
    call(ctx, func_00253138, self, stream, file, word, first, count);
    ret(ctx, call(ctx, func_00253770, self, stream, count));
}
GUEST_FUNCTION_EU(0x00282048, 0x58, func_00282048) {
    u32 stream = arg<0>(ctx), file = arg<1>(ctx);
    call(ctx, func_002532C8, self, stream);
    // The whole-file form of the region open: word 0, first sector 0 and 0xFFFFF sectors. That is
    // 1048575 * 2048 = 2147481600 bytes, just below the signed 32-bit limit.
    call(ctx, func_00253138, self, stream, file, 0u, 0u, 0xFFFFFu);
    ret(ctx, call(ctx, func_00253770, self, stream, 0xFFFFFu));
}

GUEST_FUNCTION_EU(0x00282118, 0x18, func_00282118) { ret(ctx, call(ctx, func_002534F0, self, arg<0>(ctx))); }
// Makes the same call as func_00282118 but drops its result and always answers 0.
GUEST_FUNCTION_EU(0x00281F48, 0x20, func_00281F48) {
    call(ctx, func_002534F0, self, arg<0>(ctx));
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00282180, 0x18, func_00282180) { ret(ctx, call(ctx, func_002533C0, self, arg<0>(ctx))); }
// Turns the stream status into a flag: 1 for status 4, 0 for all others.
GUEST_FUNCTION_EU(0x00281F68, 0x28, BtlSeq_IsFinish) { ret(ctx, call(ctx, func_002533C0, self, arg<0>(ctx)) == 4 ? 1 : 0); }
GUEST_FUNCTION_EU(0x00282130, 0x28, func_00282130) {
    // The stream is saved before the first call, because a guest call may overwrite the argument
    // registers and the second call needs it too. func_00282158 does the same with another pair of
    // calls.
    const u32 in0 = arg<0>(ctx);
    call(ctx, func_002535F8, self, arg<0>(ctx));
    ret(ctx, call(ctx, func_002532C8, self, in0));
}
GUEST_FUNCTION_EU(0x00282158, 0x28, func_00282158) {
    const u32 in0 = arg<0>(ctx);
    call(ctx, func_00253690, self, arg<0>(ctx));
    ret(ctx, call(ctx, func_00253338, self, in0));
}

// Seek (stream, offset in sectors, origin 0 start, 1 current, 2 end) -> 0.
GUEST_FUNCTION_EU(0x00281EA8, 0xA0, func_00281EA8) {
    u32 stream = arg<0>(ctx), origin = arg<2>(ctx);
    s32 offset = arg<1, s32>(ctx);
    if (origin == 0) {
        call(ctx, func_00253400, self, stream, offset);
    } else if (origin == 1) {
        // The offset is signed and added to the present sector: -2 at sector 10 seeks to 8. The
        // sum is not limited here.
        s32 at = (s32)call(ctx, func_00253468, self, stream);
        call(ctx, func_00253400, self, stream, offset + at);
    } else if (origin == 2) {
        s32 bytes = (s32)call(ctx, func_00254090, self, stream);
        // The length in bytes is rounded up to whole sectors before the offset is added. For 5000
        // bytes that is 7047 / 2048 = 3, so an offset of -1 seeks to sector 2, the last one.
        call(ctx, func_00253400, self, stream, offset + (bytes + 2047) / 2048);
    }
    // An origin other than 0, 1 or 2 moves nothing and still gives 0, so the result does not show
    // whether a seek took place.
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00281F98, 0x28, func_00281F98) {
    u32 stream = arg<0>(ctx);
    if (stream != 0) ret(ctx, call(ctx, func_00253FC8, self, stream, arg<1>(ctx), arg<2>(ctx)));
}
GUEST_FUNCTION_EU(0x00281FC0, 0x18, func_00281FC0) { ret(ctx, call(ctx, func_00253F18, self, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx))); }
GUEST_FUNCTION_EU(0x00281FD8, 0x28, func_00281FD8) {
    // The output address is taken before the call that may overwrite its register. The stored
    // length is in bytes, the value that the seek from the end rounds to sectors.
    u32 out = arg<1>(ctx);
    st<u32>(ctx, out, call(ctx, func_00254090, self, arg<0>(ctx)));
}
GUEST_FUNCTION_EU(0x00282000, 0x18, func_00282000) { ret(ctx, call(ctx, func_002544F0, self, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00281E78, 0x28, func_00281E78) {
    u32 stream = arg<0>(ctx);
    if (stream != 0) call(ctx, func_00254030, self, stream, arg<1>(ctx));
    // The result is 0 with or without a stream; a zero stream only skips the call.
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00281E58, 0x8, func_00281E58) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00281E60, 0x8, func_00281E60) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00281E68, 0x8, func_00281E68) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00281E70, 0x8, func_00281E70) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x00281EA0, 0x8, func_00281EA0) { ret(ctx, 0); }
// Unlike the five entries above, this one sets no result and leaves the return register as it is.
GUEST_FUNCTION_EU(0x00281F90, 0x8, func_00281F90) {}

}  // namespace guest
