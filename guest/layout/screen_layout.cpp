// The cell layout's destructor, transform reset and chain hiding, and the PositionTween's step.
#include "guest/root_object/root_object.h"
#include "guest/layout/cell_layout_level.h"
#include "guest/layout/layout.h"

namespace guest {

GUEST_FUNCTION2(0x00162F60, 0xE0, 0x00163B60, 0xE0, func_00162F60) {
    u32 layout = arg<0>(ctx), flags = arg<1>(ctx);
    if (layout != 0) {
        cell_layout_level_destroy(ctx, layout, self);
        e2d_free_by_flags(ctx, layout, flags, self);
    }
    ret(ctx, layout);
}

// The node's local matrix made the identity, from the static one built on first use.
GUEST_FUNCTION2(0x00162E80, 0xE0, 0x00163A80, 0xE0, func_00162E80) {
    u32 layout = arg<0>(ctx);
    static_identity_ensure(ctx, self);
    for (u32 row = 0; row < 4; ++row) {  // no poll: four rows
        st128(ctx, layout + CellLayout::node + 16 * row, ld128(ctx, static_identity_matrix + 16 * row));
    }
    call(ctx, func_002A1E20, self, layout + CellLayout::node);
}

// Slot +108 with the flag on every element of the chains whose head records are flagged.
GUEST_FUNCTION2(0x00162D70, 0x110, 0x00163970, 0x110, func_00162D70) {
    u32 layout = arg<0>(ctx), flag = arg<1>(ctx);
    u32 records = CellLayout::records_a.get(ctx, layout), elements = CellLayout::groups_a.get(ctx, layout);
    u32 count = CellLayout::count_a.get(ctx, layout);
    auto hide = [&](u32 i) {
        vcall(ctx, ld<u32>(ctx, elements + 4 * i), LayeredModel::vtable.offset, LayeredModel::slot_visible, self, flag);
    };
    for (u32 i = 0; i < CellLayout::count_a.get(ctx, layout); ++i) {
        poll(ctx);
        if ((ld<u16>(ctx, records + PlacementRecord::size * i + PlacementRecord::flags.offset) & 2) != 0) hide(i);
        // A chain that comes back on itself would never end: it is cut once it has been longer than
        // the records there are.
        u32 steps = 0;
        for (u32 j = ld<u16>(ctx, records + PlacementRecord::size * i + PlacementRecord::value.offset); j != 0xFFFF;
             j = ld<u16>(ctx, records + PlacementRecord::size * j + PlacementRecord::value.offset)) {
            poll(ctx);
            if (++steps > count) fatal(ctx, "screen layout %08X: record chain from %u does not end", layout, i);
            hide(j);
        }
    }
}

// Each step moves the object by the fraction t of its remaining distance, t growing by 0.04 of
// the frame time; the step after t reaches 1.0 ends the tween.
GUEST_FUNCTION2(0x00160A10, 0x100, 0x00161610, 0x100, func_00160A10) {
    u32 tween = arg<0>(ctx);
    if (PositionTween::active.get(ctx, tween) == 0) return;
    f32 t = PositionTween::progress.get(ctx, tween);
    if (!(t < 1.0f)) {
        PositionTween::progress.set(ctx, tween, 1.0f);
        PositionTween::active.set(ctx, tween, 0);
        return;
    }
    t = fadd(t, fmul(ld_f(ctx, default_draw_step), 0.04f));
    PositionTween::progress.set(ctx, tween, t);
    Frame f(ctx, 0x20);
    u32 p = f.at(0), q = f.at(0x10);
    // The getter takes the result record in $a0 and the tween in $a1.
    call_ptr(ctx, ld<u32>(ctx, PositionTween::vtable.get(ctx, tween) + PositionTween::slot_get), self, p, tween);
    for (u32 i = 0; i < 3; ++i) {  // no poll: x, y, z
        f32 c = ld_f(ctx, p + 4 * i);
        st_f(ctx, q + 4 * i, fadd(c, fmul(fsub(ld_f(ctx, tween + PositionTween::target + 4 * i), c), t)));
    }
    st_f(ctx, q + 12, 1.0f);
    vcall(ctx, tween, PositionTween::vtable.offset, PositionTween::slot_set, self, q);
}

GUEST_FUNCTION2(0x00160B10, 0x10, 0x00161710, 0x10, func_00160B10) { st<u8>(ctx, arg<0>(ctx), (u8)arg<1>(ctx)); }

}  // namespace guest
