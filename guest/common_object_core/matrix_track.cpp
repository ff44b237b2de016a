// The MatrixTrack's methods: it steps through the cells of a sheet laid out in rows and writes the
// current cell's offset into the translation row of its matrix.
#include "guest/common_object_core/common_object_core.h"

namespace guest {

GUEST_FUNCTION_EU(0x001E9D30, 0x160, func_001E9D30) {
    u32 t = arg<0>(ctx), d = MatrixTrack::data.get(ctx, t);
    if (d == 0) return;
    u32 frames = CellAnimation::frames.get(ctx, d), duration = CellAnimation::duration.get(ctx, d);
    s32 per_row = CellAnimation::cells_per_row.get(ctx, d);
    // A description without frames, duration or cells would wrap for ever or divide by zero: it
    // changes nothing.
    if (frames == 0 || duration == 0 || per_row == 0) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            log_line("guest", "matrix track %08X: cell animation %08X has no frames, duration or cells", t, d);
        }
        return;
    }
    f32 time = fadd(MatrixTrack::time.get(ctx, t), arg_f<0>(ctx));
    MatrixTrack::time.set(ctx, t, time);
    f32 total = fmul((f32)duration, (f32)frames);
    while (!(time < total)) {
        poll(ctx);
        time = fsub(time, total);
        MatrixTrack::time.set(ctx, t, time);
    }
    s32 n = cvt_w_s(fdiv(time, (f32)duration));
    s32 row = div32(n, per_row), column = rem32(n, per_row);
    f32 x = fmul((f32)column, CellAnimation::cell_width.get(ctx, d));
    f32 y = fmul((f32)row, CellAnimation::cell_height.get(ctx, d));
    st128(ctx, t + MatrixTrack::offset_row, u128{(u64)f2u(y) << 32 | f2u(x), (u64)0x3F800000 << 32});
}

GUEST_FUNCTION_EU(0x001E9E90, 0x10, func_001E9E90) { MatrixTrack::data.set(ctx, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x001E9EA0, 0x10, func_001E9EA0) { MatrixTrack::data.set(ctx, arg<0>(ctx), 0); }
GUEST_FUNCTION_EU(0x001E9D20, 0x10, func_001E9D20) { MatrixTrack::time.set(ctx, arg<0>(ctx), 0.0f); }
GUEST_FUNCTION_EU(0x001E9EB0, 0xC0, func_001E9EB0) {
    u32 t = arg<0>(ctx);
    static_identity_ensure(ctx, self);
    MatrixTrack::time.set(ctx, t, 0.0f);
}

}  // namespace guest
