// The per-side view of the select: a layout screen with an optional effect set, three node parts
// and a sub-task it can start under a parent.
#include "guest/character_select/character_select.h"
#include "guest/character_select/side_panel_view.h"
#include "guest/render_state/render_state.h"
#include "guest/screens/light_set.h"

namespace guest {

GUEST_DECLARE_EU(func_0013B6E0);  // end a task
GUEST_DECLARE_EU(func_0013B700);  // start a task once under a parent
GUEST_DECLARE2(func_00161A80, 0x00161A80, 0x00162680);  // LayoutScreen destructor
GUEST_DECLARE_EU(func_002B2FE0);
GUEST_DECLARE_EU(func_002B30A0);
GUEST_DECLARE_EU(func_002B31D0);
GUEST_DECLARE_EU(func_00177EF0);
GUEST_DECLARE_EU(func_00178010);

// Starts or ends the free camera task, with bit 0x100 recording which state holds. Repeating a
// request does nothing, and a view that did not start the task does not end it. Only that bit
// changes, so the camera mode in the same word survives: 0x102 becomes 0x002 on a stop. The parent
// matters only for a start.
GUEST_FUNCTION_EU(0x00178010, 0x80, func_00178010) {
    u32 v = arg<0>(ctx), on = arg<1>(ctx), parent = arg<2>(ctx);
    u32 flags = SidePanelView::flags.get(ctx, v);
    if (on == 0) {
        if (flags & SidePanelView::flag_running) {
            SidePanelView::flags.set(ctx, v, flags & ~SidePanelView::flag_running);
            call(ctx, func_0013B6E0, self, (u32)free_camera);
        }
    } else if (!(flags & SidePanelView::flag_running)) {
        SidePanelView::flags.set(ctx, v, flags | SidePanelView::flag_running);
        call(ctx, func_0013B700, self, (u32)free_camera, parent, v + SidePanelView::transform, 0u);
    }
}

// Parts count from 1: part 1 reads the first pointer and part 3 the one at +8, while 0 or less
// gives the view's own node. A positive part needs an existing array that holds it, as no bound is
// tested here.
GUEST_FUNCTION_EU(0x001778C0, 0x40, func_001778C0) {
    u32 v = arg<0>(ctx);
    s32 part = arg<1, s32>(ctx);
    if (part > 0)
        ret(ctx, ld<u32>(ctx, SidePanelView::parts.get(ctx, v) + 4 * (u32)(part - 1)));
    else
        ret(ctx, v != 0 ? v + SidePanelView::node : 0u);
}

// Tears down in order: the camera task, which was given the view's transform, then the light set,
// the parts and the base class. The view's memory goes last, and only if the flags ask for it.
GUEST_FUNCTION_EU(0x00177DD0, 0x120, func_00177DD0) {
    u32 v = arg<0>(ctx), flags = arg<1>(ctx);
    if (v != 0) {
        side_panel_view_tables(ctx, v);
        call(ctx, func_00178010, self, v, 0u, 0u);
        // A borrowed light set is left to its owner. An owned one may be 0, since func_00177EF0
        // does nothing with a null pointer.
        if (SidePanelView::effects_borrowed.get(ctx, v) == 0) {
            call(ctx, func_00177EF0, self, SidePanelView::effects.get(ctx, v), 1u);
            SidePanelView::effects.set(ctx, v, 0);
        }
        // The nodes go before the array that lists them. Empty slots are skipped, and each slot is
        // cleared once its node is destroyed.
        if (u32 parts = SidePanelView::parts.get(ctx, v); parts != 0) {
            for (s32 i = 0; i < SidePanelView::part_count.get(ctx, v); ++i) {
                poll(ctx);
                u32 at = parts + 4 * (u32)i;
                if (u32 node = ld<u32>(ctx, at); node != 0) vcall(ctx, node, 144, 8, self, 1u);
                st<u32>(ctx, at, 0);
            }
            call(ctx, func_00100430, self, parts);
            SidePanelView::parts.set(ctx, v, 0);
        }
        // The base destructor gets flags of 0, because the caller's flags decide about the memory
        // on the next line.
        call(ctx, func_00161A80, self, v, 0u);
        if (select_frees(flags)) call(ctx, func_001004B0, self, v);
    }
    ret(ctx, v);
}

// Destroys a light set: the slots are emptied first, then the lights go. The lights lie inside the
// set's own block, so the ambient and point ones are destroyed with flags of 0 and only the whole
// block can be freed.
GUEST_FUNCTION_EU(0x00177EF0, 0xC0, func_00177EF0) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e != 0) {
        for (u32 i = 0; i < 3; ++i) {  // no poll: three slots, each entry then its kind
            st<u32>(ctx, e + LayerLightSet::slots + 4 * i, 0);
            st<u32>(ctx, e + LayerLightSet::kinds + 4 * i, 0);
        }
        st<u32>(ctx, e + LayerLightSet::ambient + KindParam::table.offset, KindParam::vt_kind0);
        call(ctx, func_002B30A0, self, e + LayerLightSet::ambient, 0u);
        st<u32>(ctx, e + LayerLightSet::point + KindParam::table.offset, KindParam::vt_kind2);
        call(ctx, func_002B31D0, self, e + LayerLightSet::point, 0u);
        // The three directional lights form an array, so one call receives the element destructor,
        // the element size and the count.
        call(ctx, func_00102360, self, e + LayerLightSet::directional, (u32)KindParam::kind1_dtor, LayerLightSet::directional_size, 3u);
        if (select_frees(flags)) call(ctx, func_001004B0, self, e);
    }
    ret(ctx, e);
}

// The Japanese destructor at 0x178E60 is the same over that program's class table (the
// European size).
GUEST_FUNCTION2(0x00177FB0, 0x60, 0x00178E60, 0x60, func_00177FB0) {
    u32 m = arg<0>(ctx), flags = arg<1>(ctx);
    if (m != 0) {
        st<u32>(ctx, m + 32, KindParam::vt_kind1);
        call(ctx, func_002B2FE0, self, m, 0u);
        if (select_frees(flags)) call(ctx, func_001004B0, self, m);
    }
    // The address comes back even when the block has just been freed, so it must not be followed
    // after a freeing call.
    ret(ctx, m);
}

}  // namespace guest
