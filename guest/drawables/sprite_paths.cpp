// The table-wide path routines of a sprite transform table: reset the points' spare vectors,
// refresh the paths' positions and lengths from their nodes, and hand new parameters and the
// time step to every record's path step.
#include "guest/drawables/drawables.h"

namespace guest {

namespace {

constexpr u32 sprite_record_size = 128, sprite_point_size = 112, sprite_path = 80;

// The table's record count, 0 for a missing data block.
u32 sprite_path_records(GuestContext* ctx, u32 table) {
    u32 data = ld<u32>(ctx, table);
    return data != 0 ? ld<u16>(ctx, data) : 0u;
}
u32 sprite_path_record(GuestContext* ctx, u32 table, u32 i) { return ld<u32>(ctx, table + 4) + sprite_record_size * i; }

}  // namespace

GUEST_FUNCTION_EU(0x00309FA0, 0xA0, func_00309FA0) {
    u32 table = arg<0>(ctx);
    for (u32 i = 0; i < sprite_path_records(ctx, table); ++i) {
        poll(ctx);
        u32 path = sprite_path_record(ctx, table, i) + sprite_path;
        for (u32 j = 0; j < ld<u16>(ctx, path + 4); ++j) {
            poll(ctx);
            drawables_set_vec(ctx, ld<u32>(ctx, path) + sprite_point_size * j + 48, 0.0f, 0.0f, 0.0f, 1.0f);
        }
    }
}

// Positions from the nodes but the last, the first on the extension of the second segment, and
// the lengths not yet computed. A path of fewer than two points is left alone.
GUEST_FUNCTION_EU(0x0030A040, 0x200, func_0030A040) {
    u32 path = arg<0>(ctx);
    u32 n = ld<u16>(ctx, path + 4);
    if (n < 2) return;
    u32 points = ld<u32>(ctx, path), nodes = ld<u32>(ctx, path + 16);
    auto point = [&](u32 i) { return points + sprite_point_size * i; };
    for (u32 i = 0; i + 1 < n; ++i) {
        poll(ctx);
        drawables_copy_vec(ctx, point(i) + 80, ld<u32>(ctx, nodes + 4 * i) + 112);
    }
    if (n >= 3) {
        u32 p0 = point(0) + 80, p1 = point(1) + 80, p2 = point(2) + 80;
        for (u32 c = 0; c < 3; ++c) {
            poll(ctx);
            st_f(ctx, p0 + 4 * c, fadd(fsub(ld_f(ctx, p1 + 4 * c), ld_f(ctx, p2 + 4 * c)), ld_f(ctx, p1 + 4 * c)));
        }
        st_f(ctx, p0 + 12, 1.0f);
    }
    Frame f(ctx, 0x10);
    for (u32 i = 0; i + 1 < n; ++i) {
        poll(ctx);
        if (ld_f(ctx, point(i)) != 0.0f) continue;
        u32 a = point(i) + 80, b = point(i + 1) + 80;
        drawables_set_vec(ctx, f.at(0), fsub(ld_f(ctx, a), ld_f(ctx, b)), fsub(ld_f(ctx, a + 4), ld_f(ctx, b + 4)),
                          fsub(ld_f(ctx, a + 8), ld_f(ctx, b + 8)), 1.0f);
        call(ctx, func_002AD340, self, f.at(0));
        st_f(ctx, point(i), ret_f_of(ctx));
    }
    if (ld_f(ctx, point(n - 1)) == 0.0f) st_f(ctx, point(n - 1), ld_f(ctx, point(n - 2)));
}

GUEST_FUNCTION_EU(0x0030A240, 0x70, func_0030A240) {
    u32 table = arg<0>(ctx);
    for (u32 i = 0; i < sprite_path_records(ctx, table); ++i) {
        poll(ctx);
        call(ctx, func_0030A040, self, sprite_path_record(ctx, table, i) + sprite_path);
    }
}

GUEST_FUNCTION_EU(0x0030A2B0, 0xD0, func_0030A2B0) {
    u32 table = arg<0>(ctx), block = arg<1>(ctx);
    f32 t = arg_f<0>(ctx);
    for (u32 i = 0; i < sprite_path_records(ctx, table); ++i) {
        poll(ctx);
        u32 r = sprite_path_record(ctx, table, i);
        if (block == 0) {
            st<u32>(ctx, r + 48, 0);
            st<u32>(ctx, r + 52, 0);
            st<u32>(ctx, r + 56, 0);
            st<u16>(ctx, r + 60, 0);
        } else {
            st<u32>(ctx, r + 48, ld<u32>(ctx, block));
            st<u32>(ctx, r + 52, ld<u32>(ctx, block + 4));
            st<u32>(ctx, r + 56, ld<u32>(ctx, block + 8));
            st<u16>(ctx, r + 60, ld<u16>(ctx, block + 12));
            drawables_copy_vec(ctx, r + 64, block + 16);
        }
        call(ctx, func_0030ACD0, self, r + sprite_path, r, t);
    }
}

}  // namespace guest
