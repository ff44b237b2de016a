// The menu widget's three stages (WidgetTask, FadeWidget, MenuWidget): construction, the stage
// bodies and destructors, the object-tree node, the fade machine, the active-part forwarders and
// the part set-up.
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

// Constructs and destroys widgets in stages, fades them in and out, and routes calls to the
// background part the selector picks. Each stage stores its tables before its own work, and the
// destructors go back through the stages in reverse, so virtual calls land in the stage that is
// still alive. func_00228990 builds a part, selects it and starts the task; func_002284F0 and
// func_002284B0 then set the fade state that func_002283C0 advances. selector, the two part fields
// and fade_state are the state these methods share.
GUEST_DECLARE_EU(func_00228FC0);   // WidgetTask stage destructor

namespace {
constexpr u32 mw_style = 0x0041A4D0;

void mw_store_vtables(GuestContext* ctx, u32 w, u32 main) {
    // The four tables of a stage lie at fixed distances from the main one: 0x004D8D90 gives
    // 0x004D8D98, 0x004D8DA4 and 0x004D8DE0. A new stage must keep this spacing to use the helper.
    MenuWidget::vptr.set(ctx, w, main);
    MenuWidget::vptr_b.set(ctx, w, main + 0x08);
    MenuWidget::vptr_c.set(ctx, w, main + 0x14);
    MenuWidget::node_vptr.set(ctx, w, main + 0x50);
}
constexpr u32 mw_task_vt = 0x004D8F00, mw_fade_vt = 0x004D8E50, mw_widget_vt = 0x004D8D90;

// The WidgetTask and FadeWidget stages of both constructors.
void mw_construct_fade(GuestContext* ctx, u32 w, u32 ra) {
    using namespace MenuWidget;
    call(ctx, func_0013A040, ra, w, 1536u);
    // The embedded node is built in two levels, the link table with empty links first and then the
    // node table. A parent of 0 tells func_00228F10 that there is nothing to unlink.
    node_vptr.set(ctx, w, ClockNode::vt_link);
    node_parent.set(ctx, w, 0);
    node_next.set(ctx, w, 0);
    node_child.set(ctx, w, 0);
    node_vptr.set(ctx, w, ClockNode::vt_node);
    node_word76.set(ctx, w, 0);
    node_float.set(ctx, w, 1.0f);
    // The fade distance is a tenth of this step, so a fade stands still until the step becomes
    // nonzero.
    node_step.set(ctx, w, 0.0f);
    node_word88.set(ctx, w, 0);
    node_word100.set(ctx, w, 0);
    node_word96.set(ctx, w, 0);
    node_byte.set(ctx, w, 0);
    mw_store_vtables(ctx, w, mw_task_vt);
    mw_store_vtables(ctx, w, mw_fade_vt);
    fade_state.set(ctx, w, 0);
    // Selector 0 means no active part, and the zero part fields let a teardown skip parts that
    // were never built.
    selector.set(ctx, w, 0);
    frame_part.set(ctx, w, 0);
    image_part.set(ctx, w, 0);
}

// The WidgetTask stage's teardown, steps shared by both destructors.
u32 mw_destroy_task(GuestContext* ctx, u32 w, u32 flags, u32 ra) {
    // Going back to the task tables first keeps virtual calls made during task_end out of the
    // stages already torn down.
    mw_store_vtables(ctx, w, mw_task_vt);
    call(ctx, func_00139AB0, ra, w);
    MenuWidget::node_vptr.set(ctx, w, ClockNode::vt_node);
    // The slot is called while the node table is in place; the link table follows only afterwards,
    // mirroring the construction.
    vcall(ctx, w + MenuWidget::node, 12, 20, ra);
    MenuWidget::node_vptr.set(ctx, w, ClockNode::vt_link);
    // The 0 keeps the task destructor from freeing the block, which is left to the caller's flags
    // on the next step.
    call(ctx, func_00139F30, ra, w, 0u);
    if (mw_frees(flags)) call(ctx, func_001004B0, ra, w);
    return w;
}

void mw_release_part(GuestContext* ctx, u32 field, u32 ra) {
    // The argument is the address of the field, not the part, so the pointer can be cleared after
    // the delete. A second release then finds 0 and makes no call.
    u32 part = ld<u32>(ctx, field);
    if (part != 0) vcall(ctx, part, WidgetPart::vptr.offset, 8, ra, 1u);
    st<u32>(ctx, field, 0);
}

// The widget's forwarders: the active part's slot, the second integer argument passed on or
// replaced by the part. A widget with no active part answers 0 without a call.
void mw_forward(GuestContext* ctx, u32 slot, bool pass_second, u32 ra) {
    u32 part = mw_active_part(ctx, arg<0>(ctx));
    if (part == 0) {
        log_line("guest", "menu widget %08X: no active part for slot +%u", arg<0>(ctx), slot);
        ret(ctx, 0);
        return;
    }
    // Slots that take no argument from the caller get the part itself as their second one.
    u32 second = pass_second ? arg<1>(ctx) : part;
    vcall(ctx, part, WidgetPart::vptr.offset, slot, ra, second);
}

// Builds a widget part in a fresh 880-byte block, the stages run inline.
void mw_build_part(GuestContext* ctx, u32 p, u32 final_vt, u32 final_root_vt, u32 ra) {
    using namespace WidgetPart;
    // The table word is written four times, once for each class level, and final_vt is the one
    // that stays. The last two writes are what make the block a frame or an image part.
    vptr.set(ctx, p, 0x004D8C00);
    x.set(ctx, p, 0.0f);
    y.set(ctx, p, 0.0f);
    z.set(ctx, p, 0.0f);
    w.set(ctx, p, 1.0f);
    width.set(ctx, p, 0.0f);
    height.set(ctx, p, 0.0f);
    cell_w.set(ctx, p, 0.0f);
    cell_h.set(ctx, p, 0.0f);
    scale.set(ctx, p, 1.0f);
    vptr.set(ctx, p, 0x004D8C30);
    // The root is constructed before root_vptr is written, so the part's table for it is not
    // overwritten by the constructor.
    call(ctx, func_00141AA0, ra, p + root);
    vptr.set(ctx, p, 0x004D9050);
    root_vptr.set(ctx, p, 0x004D907C);
    picture.set(ctx, p, 0);
    record.set(ctx, p, 0);
    texture.set(ctx, p, 0);
    call(ctx, func_0014E400, ra, p + element_a, 1u);
    call(ctx, func_0014E400, ra, p + element_b, 1u);
    // With 0 here, mw_part_release deletes a record it finds; the value 1 makes it just drop the
    // pointer.
    record_not_owned.set(ctx, p, 0);
    centred.set(ctx, p, 0);
    vptr.set(ctx, p, final_vt);
    root_vptr.set(ctx, p, final_root_vt);
    // cells and picture_element are the same word at +864, so this one store clears it for both
    // kinds of part.
    cells.set(ctx, p, 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x00228100, 0x150, func_00228100) {
    using namespace MenuWidget;
    u32 w = arg<0>(ctx);
    mw_construct_fade(ctx, w, self);
    mw_store_vtables(ctx, w, mw_widget_vt);
    text_id.set(ctx, w, 0);
    u32 system = call(ctx, func_00139590, self);
    // The default text data is the package entry with id 4, looked up through the first word of
    // the system object. func_00227240 can replace it, and text_id 0 keeps it unused until then.
    text_data.set(ctx, w, call(ctx, func_0022AC70, self, ld<u32>(ctx, system), 4u));
    text_style.set(ctx, w, mw_style);
    column_x.set(ctx, w, 0.0f);
    column_y.set(ctx, w, 0.0f);
    items.set(ctx, w, 0);
    row_pitch.set(ctx, w, 0.0f);
    item_count.set(ctx, w, 0);
    first_visible.set(ctx, w, 0);
    items_not_owned.set(ctx, w, 0);
    ret(ctx, w);
}

GUEST_FUNCTION_EU(0x00228E20, 0xE0, func_00228E20) {
    u32 o = arg<0>(ctx);
    // This stops at the fade stage, so the item fields from text_id on are not initialised here.
    mw_construct_fade(ctx, o, self);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00228FC0, 0xD0, func_00228FC0) {
    u32 w = arg<0>(ctx);
    ret(ctx, w == 0 ? 0u : mw_destroy_task(ctx, w, arg<1>(ctx), self));
}

GUEST_FUNCTION_EU(0x00228250, 0x170, func_00228250) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w == 0) {
        ret(ctx, 0);
        return;
    }
    mw_store_vtables(ctx, w, mw_fade_vt);
    call(ctx, func_00228DA0, self, w);
    ret(ctx, mw_destroy_task(ctx, w, flags, self));
}

GUEST_FUNCTION_EU(0x00228DA0, 0x80, func_00228DA0) {
    u32 w = arg<0>(ctx);
    // The selector is cleared before the parts are deleted, so a forwarder called meanwhile finds
    // no active part. Every field released here ends at 0, which lets a destructor chain run this
    // body twice.
    MenuWidget::selector.set(ctx, w, 0);
    mw_release_part(ctx, w + MenuWidget::frame_part.offset, self);
    mw_release_part(ctx, w + MenuWidget::image_part.offset, self);
    u32 storage = MenuWidget::item_storage.get(ctx, w);
    // item_storage points past a 16-byte header, so the block to free starts 16 bytes earlier:
    // 0x1010 is freed as 0x1000.
    if (storage != 0) call(ctx, func_00100430, self, storage - 16);
    MenuWidget::item_storage.set(ctx, w, 0);
}

GUEST_FUNCTION_EU(0x00228060, 0xA0, func_00228060) {
    u32 w = arg<0>(ctx);
    // An array owned elsewhere is neither deleted nor cleared from items, but the count below goes
    // to 0 in both cases, so item loops stop at once.
    if (MenuWidget::items_not_owned.get(ctx, w) == 0) {
        call(ctx, func_001022C0, self, MenuWidget::items.get(ctx, w), 0x00223D10u);
        MenuWidget::items.set(ctx, w, 0);
    }
    MenuWidget::item_count.set(ctx, w, 0);
    call(ctx, func_00228DA0, self, w);
}

GUEST_FUNCTION_EU(0x002239A0, 0x150, func_002239A0) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w == 0) return ret(ctx, 0);
    mw_store_vtables(ctx, w, mw_widget_vt);
    mw_release_contents(ctx, w, self);
    mw_store_vtables(ctx, w, mw_fade_vt);
    // mw_release_contents has already emptied these fields, so this pass finds zeros and releases
    // nothing more.
    call(ctx, func_00228DA0, self, w);
    // The task level gets 0 and leaves the block alone; freeing is decided once, below, from the
    // caller's flags.
    call(ctx, func_00228FC0, self, w, 0u);
    if (mw_frees(flags)) call(ctx, func_001004B0, self, w);
    ret(ctx, w);
}

GUEST_FUNCTION_EU(0x00228F90, 0x30, func_00228F90) {
    // The tree links nodes, so the address passed is the node inside the widget, 60 bytes in.
    vcall(ctx, clock_tree_root, 12, 12, self, arg<0>(ctx) + MenuWidget::node);
}

GUEST_FUNCTION_EU(0x00228F10, 0x80, func_00228F10) {
    u32 w = arg<0>(ctx), n = w + MenuWidget::node;
    u32 parent = MenuWidget::node_parent.get(ctx, w);
    if (parent != 0) {
        u32 next = MenuWidget::node_next.get(ctx, w);
        // A node holds its next sibling at +4 and its first child at +8. A first child is replaced
        // in the parent; otherwise the walk stops at the sibling before it. Removing B from A, B,
        // C stops at A and points A at C.
        if (ld<u32>(ctx, parent + 8) == n) {
            st<u32>(ctx, parent + 8, next);
        } else {
            // The walk ends at the end of the child list when the node is not in it.
            u32 at = ld<u32>(ctx, parent + 8);
            while (at != 0 && ld<u32>(ctx, at + 4) != n) {
                poll(ctx);
                at = ld<u32>(ctx, at + 4);
            }
            if (at != 0)
                st<u32>(ctx, at + 4, next);
            else
                log_line("guest", "menu widget %08X: node not in its parent's child list", w);
        }
    }
    // Both links are cleared even when the node was not found, so a repeated call sees no parent
    // and skips the search. The node's own children stay attached.
    MenuWidget::node_next.set(ctx, w, 0);
    MenuWidget::node_parent.set(ctx, w, 0);
}

GUEST_FUNCTION_EU(0x00228F00, 0x10, func_00228F00) {}

GUEST_FUNCTION2(0x002284F0, 0x50, 0x0022A3D0, 0x50, func_002284F0) {
    u32 w = arg<0>(ctx);
    // Unlike the hide there is no test of the current state, so showing a widget that is already
    // visible starts again from level 0.
    MenuWidget::fade_state.set(ctx, w, k_fade_in);
    vcall(ctx, w, MenuWidget::vptr.offset, k_mw_slot_shown, self);
    vcall(ctx, w, MenuWidget::vptr.offset, k_mw_slot_set_level, self, 0.0f);
}

// Hiding during a fade-in first jumps to 1.0: a widget at 0.4 goes to full level and falls from
// there.
GUEST_FUNCTION_EU(0x002284B0, 0x40, func_002284B0) { mw_hide(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION_EU(0x002283C0, 0xD0, func_002283C0) {
    u32 w = arg<0>(ctx);
    // A node step of 1 moves the level by 0.1 per call. States other than fading in or out ask for
    // the level and change nothing.
    f32 d = fmul(0.1f, MenuWidget::node_step.get(ctx, w));
    vcall(ctx, w, MenuWidget::vptr.offset, k_mw_slot_level, self);
    // The float result is picked up straight after the call, before another call can replace it.
    f32 v = ret_f_of(ctx);
    u16 state = MenuWidget::fade_state.get(ctx, w);
    if (state == k_fade_in) {
        f32 n = fadd(v, d);
        // The last step is clamped: 0.95 + 0.1 is not below 1.0, so the state becomes shown and
        // the level exactly 1.0.
        if (1.0f > n) {
            vcall(ctx, w, MenuWidget::vptr.offset, k_mw_slot_set_level, self, n);
        } else {
            MenuWidget::fade_state.set(ctx, w, k_fade_shown);
            vcall(ctx, w, MenuWidget::vptr.offset, k_mw_slot_set_level, self, 1.0f);
        }
    } else if (state == k_fade_out) {
        f32 n = fsub(v, d);
        // From 0.05 the next step would be -0.05, so the faded slot is called in place of a level
        // change. It still sees the fade-out state, and idle is stored after it returns, replacing
        // any state it set.
        if (0.0f >= n) {
            vcall(ctx, w, MenuWidget::vptr.offset, k_mw_slot_faded, self);
            MenuWidget::fade_state.set(ctx, w, k_fade_idle);
        } else {
            vcall(ctx, w, MenuWidget::vptr.offset, k_mw_slot_set_level, self, n);
        }
    }
}

GUEST_FUNCTION_EU(0x00228540, 0x30, func_00228540) { ret(ctx, mw_active_part(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x00228570, 0x30, 0x0022A450, 0x30, func_00228570) { ret(ctx, mw_active_part(ctx, arg<0>(ctx))); }

// The slot numbers are byte offsets into the part's table. func_00228710 and func_00227F20 below
// are two entries to the same slot, +24.
GUEST_FUNCTION_EU(0x00228800, 0x50, func_00228800) { mw_forward(ctx, 12, true, self); }
GUEST_FUNCTION_EU(0x002287B0, 0x50, func_002287B0) { mw_forward(ctx, 16, false, self); }
GUEST_FUNCTION_EU(0x00228760, 0x50, func_00228760) { mw_forward(ctx, 20, true, self); }
GUEST_FUNCTION_EU(0x00228710, 0x50, func_00228710) { mw_forward(ctx, 24, false, self); }
GUEST_FUNCTION_EU(0x00227F20, 0x50, func_00227F20) { mw_forward(ctx, 24, false, self); }
GUEST_FUNCTION_EU(0x002286A0, 0x50, func_002286A0) { mw_forward(ctx, 28, true, self); }
GUEST_FUNCTION_EU(0x00228640, 0x50, func_00228640) { mw_forward(ctx, 32, false, self); }
GUEST_FUNCTION_EU(0x002285F0, 0x50, func_002285F0) { mw_forward(ctx, 36, false, self); }
GUEST_FUNCTION_EU(0x002285A0, 0x50, func_002285A0) { mw_forward(ctx, 40, false, self); }
GUEST_FUNCTION_EU(0x00228940, 0x50, func_00228940) { mw_forward(ctx, 88, true, self); }
GUEST_FUNCTION_EU(0x002288F0, 0x50, func_002288F0) { mw_forward(ctx, 92, false, self); }
GUEST_FUNCTION_EU(0x002288A0, 0x50, func_002288A0) { mw_forward(ctx, 96, false, self); }
GUEST_FUNCTION_EU(0x00228850, 0x50, func_00228850) { mw_forward(ctx, 100, true, self); }

GUEST_FUNCTION_EU(0x00228990, 0x280, func_00228990) {
    u32 w = arg<0>(ctx), mode = arg<1>(ctx), source = arg<2>(ctx), record = arg<3>(ctx);
    MenuWidget::fade_state.set(ctx, w, k_fade_idle);
    if (mode == 1 || mode == 2) {
        u32 p = call(ctx, func_00100670, self, WidgetPart::size_of);
        if (p != 0) {
            if (mode == 1)
                mw_build_part(ctx, p, 0x004D8FE0, 0x004D900C, self);
            else
                mw_build_part(ctx, p, 0x004D8F70, 0x004D8F9C, self);
        }
        // The field is overwritten without deleting an earlier part, so a widget being set up
        // again needs func_00228DA0 first. After a failed allocation it holds 0.
        st<u32>(ctx, w + (mode == 1 ? MenuWidget::frame_part.offset : MenuWidget::image_part.offset), p);
    }
    // mw_active_part reads the selector, so it has to be stored before the lookup. A mode other
    // than 1 or 2 builds nothing and selects no part, yet the level and the task are still handled
    // below.
    MenuWidget::selector.set(ctx, w, (u16)mode);
    u32 a = mw_active_part(ctx, w);
    if (a != 0)
        vcall(ctx, a, WidgetPart::vptr.offset, 84, self, source, record);
    else
        log_line("guest", "menu widget %08X: part set-up with mode %u has no part", w, mode);
    vcall(ctx, w, MenuWidget::vptr.offset, k_mw_slot_set_level, self, 0.0f);
    u32 state = MenuWidget::task_state.get(ctx, w);
    // A task in state 2 or 3 is not handed to the scheduler again; any other state goes on to be
    // started.
    if (state == 2 || state == 3) return;
    call(ctx, func_0013A4F0, self, call(ctx, func_0013AA20, self), w);
}

GUEST_FUNCTION_EU(0x00227F70, 0xF0, func_00227F70) {
    // The order is widget, list, mode, source, record. The record goes both to the part set-up and
    // to the slot that makes the items, and the layout runs last, once the items have been
    // measured.
    mw_setup_with_items(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), self);
}

}  // namespace guest
