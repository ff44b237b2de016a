// The labelled window of the menus and message screens: a panel widget frame, a text label in
// it and a corner icon at its lower right corner; its construction and destruction, its small
// methods and thunks, its layout and its frame update.
#include "guest/frame_core/frame_core.h"
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/root_object/clock_tree.h"
#include "guest/scene_objects/scene_objects.h"

namespace guest {

// Builds and runs a window made of a label at its start, a panel widget inside it and a separately
// allocated icon. Construction leaves it in state 0; layout places the three pieces and sets state
// 1, showing sets 2, the update moves on to 3 once the widget is ready and starts the text, and
// hiding sets 4. Most operations are passed on to the label, the widget's active part and the icon
// in turn. Layout has to come before the ready, draw and attach calls, because these use the icon
// without testing it. The thunks at the end turn part addresses back into the window's address.
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry state
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // label: text phase 6000
GUEST_DECLARE2(func_00143130, 0x00143130, 0x00143310);  // TextLabel destructor
GUEST_DECLARE2(func_00143280, 0x00143280, 0x00143460);  // TextLabel constructor
GUEST_DECLARE_EU(func_001433D0);  // label: release its records
GUEST_DECLARE_EU(func_00143470);  // label: visible
GUEST_DECLARE_EU(func_001434C0);  // label: draw step
GUEST_DECLARE_EU(func_001434F0);  // label: attach to a scene
GUEST_DECLARE_EU(func_00143530);  // label: state machine
GUEST_DECLARE_EU(func_00144D20);  // label initialiser
GUEST_DECLARE_EU(func_00145350);  // element group: animate
GUEST_DECLARE_EU(func_00145480);  // element group: shown
GUEST_DECLARE_EU(func_001454D0);  // element group: set-up
GUEST_DECLARE_EU(func_001457B0);  // element group constructor
GUEST_DECLARE_EU(func_00145880);  // label element step
GUEST_DECLARE_EU(func_00146240);  // label: draw entries ready
GUEST_DECLARE2(func_0014DB30, 0x0014DB30, 0x0014DD40);  // element: attach to the current scene
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE_EU(func_0022AC70);  // text holder: data entry
GUEST_DECLARE_EU(func_002283C0);  // widget: timer step
GUEST_DECLARE_EU(func_002284B0);  // widget: hide
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // widget: show
GUEST_DECLARE_EU(func_00228540);  // widget: the active part
GUEST_DECLARE_EU(func_002285F0);  // widget: active part float
GUEST_DECLARE_EU(func_00228760);  // widget: active part size
GUEST_DECLARE_EU(func_002287B0);  // widget: active part position
GUEST_DECLARE_EU(func_00228800);  // widget: active part position set
GUEST_DECLARE_EU(func_00228990);  // widget: parts set-up
GUEST_DECLARE_EU(func_00228DA0);  // widget: release the parts
GUEST_DECLARE_EU(func_00228E20);  // PanelWidget constructor
GUEST_DECLARE_EU(func_00228FC0);  // PanelWidget base destructor
GUEST_DECLARE_EU(func_002BAF20);  // labelled_window_part_position
GUEST_DECLARE_EU(func_002BAFF0);  // labelled_window_update
GUEST_DECLARE_EU(func_002BB160);  // labelled_window_set_visible
GUEST_DECLARE_EU(func_002BB1B0);  // labelled_window_ready
GUEST_DECLARE_EU(func_002BB220);  // labelled_window_draw_request
GUEST_DECLARE_EU(func_002BB2D0);  // labelled_window_attach
GUEST_DECLARE_EU(func_002BB360);  // labelled_window_set_position
GUEST_DECLARE_EU(func_002BB6E0);  // labelled_window_destruct
GUEST_DECLARE_EU(func_002BB850);  // labelled_window_release

namespace {
constexpr u32 lw_extent_record = 0x004B2760;
constexpr u32 lw_icon_size = 480;

KV_INLINE u32 lw_widget(u32 w) { return w + LabelledWindow::widget; }
// The active part is asked for afresh at each use and not kept, so callers follow whichever part
// the widget currently names.
KV_INLINE u32 lw_active_part(GuestContext* ctx, u32 w, u32 ra) { return call(ctx, func_00228540, ra, lw_widget(w)); }
KV_INLINE u32 lw_icon(GuestContext* ctx, u32 w) { return LabelledWindow::icon.get(ctx, w); }
// The widget's margin pair (mx, my), asked once for each component read.
KV_INLINE f32 lw_margin(GuestContext* ctx, u32 w, u32 k, u32 ra) { return ld_f(ctx, vcall(ctx, lw_widget(w), 56, 148, ra) + 4 * k); }

// Makes the object a labelled window for virtual calls. The root word must be valid beforehand,
// since two of the tables and the adjustment are written through it.
void lw_tables(GuestContext* ctx, u32 w) {
    st<u32>(ctx, w + 768, 0x004DBB80);
    st<u32>(ctx, w + 24, 0x004DBB88);
    u32 root = LabelledWindow::root.get(ctx, w);
    st<u32>(ctx, root + 16, 0x004DBD00);
    st<u32>(ctx, w + 232, 0x004DBBB8);
    st<u32>(ctx, w + 236, 0x004DBBCC);
    st<u32>(ctx, w + 868, 0x004DBC40);
    st<u32>(ctx, w + 832, 0x004DBC48);
    st<u32>(ctx, w + 848, 0x004DBC54);
    st<u32>(ctx, w + 884, 0x004DBC90);
    // The adjustment is the distance from the root's actual address to its standard place in this
    // window. It is 0 when the root sits at w + root_offset, and otherwise lets the root thunks
    // still find the window.
    st<u32>(ctx, root + 20, w + LabelledWindow::root_offset - root);
}

// The label's position inside the frame: depth first, then my, then mx, each from its own call.
void lw_label_position(GuestContext* ctx, u32 w, u32 at, u32 v, u32 ra) {
    // The added 0.1 sets the label's depth apart from the frame's. With at = (100, 200, 5) and
    // margins (12, 8) the result is (112, 208, 5.1, 1).
    f32 z = fadd(ld_f(ctx, at + 8), 0.1f);
    f32 y = fadd(ld_f(ctx, at + 4), lw_margin(ctx, w, 1, ra));
    f32 x = fadd(ld_f(ctx, at), lw_margin(ctx, w, 0, ra));
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, 1.0f);
}

void lw_store_vec(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, w);
}

// Root thunks: the RootObject's adjustment word (also left in $t9) takes it back to the window.
void lw_root_thunk(GuestContext* ctx, u32 constant) {
    u32 part = arg<0>(ctx), word = ld<u32>(ctx, part + 20);
    set_reg(ctx, T9, word);
    set_reg(ctx, A0, part + word - constant);
}
}  // namespace

// A nonzero low half of the second argument means this call also has to build the root. With 0 the
// caller must already have set the root word, because lw_tables reads it.
GUEST_FUNCTION_EU(0x002BB8B0, 0x100, func_002BB8B0) {
    u32 w = arg<0>(ctx);
    if ((s16)(arg<1>(ctx) & 0xFFFF) != 0) {
        LabelledWindow::root.set(ctx, w, w + LabelledWindow::root_offset);
        call(ctx, func_00141AA0, self, w + LabelledWindow::root_offset);
    }
    call(ctx, func_00143280, self, w, 0u);
    call(ctx, func_00228E20, self, lw_widget(w));
    // Stored after the label and widget constructors, so that the window's own tables are the ones
    // left in place.
    lw_tables(ctx, w);
    LabelledWindow::state.set(ctx, w, 0);
    LabelledWindow::icon.set(ctx, w, 0);
    LabelledWindow::icon_enabled.set(ctx, w, 1);
    LabelledWindow::offset.set(ctx, w, 0);
    LabelledWindow::frozen.set(ctx, w, 0);
    ret(ctx, w);
}

// Undoes construction in reverse: widget, label, then root. The low half of flags picks the
// extent: 0 destroys neither the root nor the block, 0xFFFF (-1) destroys the root but keeps the
// memory, and 1 does both.
GUEST_FUNCTION_EU(0x002BB6E0, 0x170, func_002BB6E0) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w == 0) return ret(ctx, 0);
    // Restoring the window's tables first makes the virtual call below run at this class level,
    // even when a derived destructor led here.
    lw_tables(ctx, w);
    vcall(ctx, w, 768, 160, self);
    MenuWidget::set_tables(ctx, lw_widget(w), MenuWidget::vt_fade);
    call(ctx, func_00228DA0, self, lw_widget(w));
    call(ctx, func_00228FC0, self, lw_widget(w), 0u);
    call(ctx, func_00143130, self, w, 0u);
    if ((flags & 0xFFFF) != 0) {
        // The root's own table has to be in place before the call through it, since the label and
        // widget are gone by then.
        st<u32>(ctx, w + LabelledWindow::root_offset + 16, RootObject::vt_root);
        vcall(ctx, w + LabelledWindow::root_offset, 16, 12, self);
    }
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, w);
    ret(ctx, w);
}

// Gives up what layout and the offset set-up acquired but keeps the window object itself. State,
// icon and offset return to 0, so a later update skips both its icon block and its offset block.
GUEST_FUNCTION_EU(0x002BB850, 0x60, func_002BB850) {
    u32 w = arg<0>(ctx);
    call(ctx, func_001433D0, self, w);
    call(ctx, func_00228DA0, self, lw_widget(w));
    LabelledWindow::state.set(ctx, w, 0);
    u32 icon = lw_icon(ctx, w);
    if (icon != 0) vcall(ctx, icon, 8, 8, self, 1u);
    LabelledWindow::icon.set(ctx, w, 0);
    call(ctx, func_001004B0, self, LabelledWindow::offset.get(ctx, w));
    LabelledWindow::offset.set(ctx, w, 0);
}

// State 2 means the panel has been told to show but the text has not started. func_002BAFF0 makes
// the step to 3.
GUEST_FUNCTION_EU(0x002BAFC0, 0x30, func_002BAFC0) {
    u32 w = arg<0>(ctx);
    call(ctx, func_002284F0, self, lw_widget(w));
    LabelledWindow::state.set(ctx, w, 2);
}

// State 4 also makes the next update hide the icon, which is not touched here.
GUEST_FUNCTION_EU(0x002BAF80, 0x40, func_002BAF80) {
    u32 w = arg<0>(ctx);
    call(ctx, func_002284B0, self, lw_widget(w));
    call(ctx, func_001434C0, self, w);
    LabelledWindow::state.set(ctx, w, 4);
}

// Passes the flag to the label and the active part, and returns the active part's answer. The icon
// is left alone; its visibility is decided in func_002BAFF0.
GUEST_FUNCTION_EU(0x002BB160, 0x50, func_002BB160) {
    u32 w = arg<0>(ctx), flag = arg<1>(ctx);
    call(ctx, func_00143470, self, w, flag);
    ret(ctx, vcall(ctx, lw_active_part(ctx, w, self), 36, 100, self, flag));
}

// Answers 0 at the first piece that is not ready, so the icon is asked only after the label and
// the active part have both agreed. The icon must exist by then.
GUEST_FUNCTION_EU(0x002BB1B0, 0x70, func_002BB1B0) {
    u32 w = arg<0>(ctx);
    if (call(ctx, func_00146240, self, w + LabelledWindow::label_part) == 0) return ret(ctx, 0);
    if (vcall(ctx, lw_active_part(ctx, w, self), 36, 96, self) == 0) return ret(ctx, 0);
    ret(ctx, vcall(ctx, lw_icon(ctx, w), 8, 140, self));
}

// The three pieces are tested separately, so one that is not due to draw does not hold back the
// others. The label's entry state is read through the window's root, the active part's at its own
// +48.
GUEST_FUNCTION_EU(0x002BB220, 0xB0, func_002BB220) {
    u32 w = arg<0>(ctx);
    if (call(ctx, func_001419B0, self, LabelledWindow::root.get(ctx, w)) == 1) call(ctx, func_001434C0, self, w);
    u32 part = lw_active_part(ctx, w, self);
    if (call(ctx, func_001419B0, self, part + 48) == 1) vcall(ctx, part, 36, 92, self);
    u32 icon = lw_icon(ctx, w);
    if (vcall(ctx, icon, 8, 136, self) != 0) vcall(ctx, icon, 8, 44, self);
}

// The label and the active part join the given scene, but the icon is attached to the system
// object's layout view, or to 0 when there is none. It starts hidden, and a later update may show
// it.
GUEST_FUNCTION_EU(0x002BB2D0, 0x90, func_002BB2D0) {
    u32 w = arg<0>(ctx), scene = arg<1>(ctx);
    call(ctx, func_001434F0, self, w, scene);
    vcall(ctx, lw_active_part(ctx, w, self), 36, 88, self, scene);
    u32 view = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self));
    u32 icon = lw_icon(ctx, w);
    vcall(ctx, icon, 8, 112, self, view != 0 ? view + 672 : 0u);
    call(ctx, func_00145480, self, icon, 0u);
}

// The result is the guest address of the position vector, not a copy; func_002BAFF0 reads its
// components through it.
GUEST_FUNCTION_EU(0x002BAF20, 0x20, func_002BAF20) { ret(ctx, call(ctx, func_002287B0, self, lw_widget(arg<0>(ctx)))); }

// Creates the pair that turns on the offset block of the update. If allocation fails the field
// becomes 0, which the update treats as no offset. The window owns the pair, and func_002BB850
// releases it.
GUEST_FUNCTION_EU(0x002BAF40, 0x40, func_002BAF40) {
    u32 w = arg<0>(ctx);
    u32 pair = call(ctx, func_00100670, self, 8u);
    if (pair != 0) {
        st<u32>(ctx, pair, 0);
        st<u32>(ctx, pair + 4, 0);
    }
    LabelledWindow::offset.set(ctx, w, pair);
}

// Lays out the window from a position and a size. The widget's parts are set up before its
// position and size are given, because those setters act on the active part.
GUEST_FUNCTION_EU(0x002BB420, 0x2C0, func_002BB420) {
    u32 w = arg<0>(ctx), at = arg<1>(ctx), size = arg<2>(ctx), mode = arg<3>(ctx);
    u32 style = arg<4>(ctx), text = arg<5>(ctx), extra = arg<6>(ctx), label_size = arg<7>(ctx);
    u32 widget = lw_widget(w);
    call(ctx, func_00228990, self, widget, mode, style, extra);
    call(ctx, func_00228800, self, widget, at);
    call(ctx, func_00228760, self, widget, size);
    call(ctx, func_002285F0, self, widget, 1.0f);
    vcall(ctx, lw_active_part(ctx, w, self), 36, 104, self, 1u);
    vcall(ctx, widget, 56, 144, self, lw_extent_record);
    LabelledWindow::label_flags.set(ctx, w, 0x4000);
    f32 lw, lh;
    // A caller's label size is used as it is. Otherwise the label fills the panel less a margin on
    // both sides: a 400 by 120 panel with margins 16 and 10 leaves 368 by 100.
    if (label_size != 0) {
        lw = fadd(ld_f(ctx, label_size), 0.0f);
        lh = fadd(ld_f(ctx, label_size + 4), 0.0f);
    } else {
        lw = fsub(ld_f(ctx, size), fmul(2.0f, lw_margin(ctx, w, 0, self)));
        lh = fsub(ld_f(ctx, size + 4), fmul(2.0f, lw_margin(ctx, w, 1, self)));
    }
    Frame f(ctx, 0x30);
    u32 label_at = f.at(0), rect = f.at(0x10), corner = f.at(0x20);
    lw_label_position(ctx, w, at, label_at, self);
    // The rectangle starts at 0, 0 because the label's place is passed separately in label_at.
    lw_store_vec(ctx, rect, 0.0f, 0.0f, lw, lh);
    call(ctx, func_00144D20, self, w, label_at, rect, text, extra);
    LabelledWindow::state.set(ctx, w, 1);

    u32 icon = call(ctx, func_00100670, self, lw_icon_size);
    // The icon is set up and shown through this address unchecked.
    if (icon == 0) fatal(ctx, "func_002BB420: no memory for %u bytes", lw_icon_size);
    call(ctx, func_001457B0, self, icon, 1u);
    // This overwrites the icon word without destroying an earlier icon; that is done by
    // func_002BB850.
    LabelledWindow::icon.set(ctx, w, icon);
    // The icon's origin lies 48 units in from the lower right corner, one unit of depth beyond the
    // frame. A panel at (100, 200) of size 400 by 120 puts it at (452, 272).
    lw_store_vec(ctx, corner, fsub(fadd(ld_f(ctx, at), ld_f(ctx, size)), 48.0f), fsub(fadd(ld_f(ctx, at + 4), ld_f(ctx, size + 4)), 48.0f),
                 fadd(ld_f(ctx, at + 8), 1.0f), 1.0f);
    u32 icon_data = call(ctx, func_0022AC70, self, SystemObject::text_holder.get(ctx, call(ctx, func_00139590, self)), 4u);
    call(ctx, func_001454D0, self, icon, icon_data, corner, extra);
    call(ctx, func_00145480, self, icon, 1u);
}

// Moves the label and the frame together, working out the label's margins again from the new
// position. The icon is not moved here.
GUEST_FUNCTION_EU(0x002BB360, 0xC0, func_002BB360) {
    u32 w = arg<0>(ctx), at = arg<1>(ctx);
    Frame f(ctx, 0x10);
    u32 v = f.at(0);
    lw_label_position(ctx, w, at, v, self);
    call(ctx, func_0014E770, self, w + LabelledWindow::label_part, v);
    call(ctx, func_00228800, self, lw_widget(w), at);
}

// The order matters: the widget's timer runs first, so a panel that becomes ready in this step can
// start the text at once, and the icon is then judged by the updated state.
GUEST_FUNCTION_EU(0x002BAFF0, 0x170, func_002BAFF0) {
    u32 w = arg<0>(ctx);
    call(ctx, func_002283C0, self, lw_widget(w));
    // frozen stops only the label's state machine; the widget, the icon and the offset block still
    // run.
    if (LabelledWindow::frozen.get(ctx, w) == 0) call(ctx, func_00143530, self, w);
    // Moving to state 3 makes this a one-time step, so the text phase is not started again on
    // later updates.
    if (LabelledWindow::state.get(ctx, w) == 2 && ld<u16>(ctx, lw_widget(w) + 104) == 3) {
        call(ctx, func_00143100, self, w);
        LabelledWindow::state.set(ctx, w, 3);
    }
    u32 icon = lw_icon(ctx, w);
    if (icon != 0) {
        // The icon animates only while bit 0x40 of the label's status is set, the icon is enabled
        // and the window is not hiding. When one of these fails it is hidden again on each update.
        bool runs = (LabelledWindow::label_status.get(ctx, w) & 0x40) != 0 && LabelledWindow::icon_enabled.get(ctx, w) != 0 &&
                    LabelledWindow::state.get(ctx, w) != 4;
        if (runs) {
            call(ctx, func_00145480, self, icon, 1u);
            call(ctx, func_00145350, self, icon, ld_f(ctx, default_draw_step));
        } else {
            call(ctx, func_00145480, self, icon, 0u);
        }
    }
    u32 pair = LabelledWindow::offset.get(ctx, w);
    if (pair == 0) return;
    // The offset is added to the frame's current position, not to the label's last one, so it does
    // not build up over frames. With pair x 30, 8 at w + 464 and the frame at x 100, the label
    // goes to 114. Note the crossed order: x uses +464 and y uses +456.
    f32 dx = fsub(ld_f(ctx, pair), fmul(2.0f, ld_f(ctx, w + 464)));
    f32 dy = fsub(ld_f(ctx, pair + 4), fmul(2.0f, ld_f(ctx, w + 456)));
    u32 a = call(ctx, func_002287B0, self, lw_widget(w));
    Frame f(ctx, 0x10);
    u32 v = f.at(0);
    // Depth is the frame's own, without the 0.1 that lw_label_position adds, and the margins play
    // no part either.
    lw_store_vec(ctx, v, fadd(ld_f(ctx, a), dx), fadd(ld_f(ctx, a + 4), dy), fadd(ld_f(ctx, a + 8), 0.0f), 1.0f);
    call(ctx, func_0014E770, self, w + LabelledWindow::label_part, v);
    call(ctx, func_00145880, self, w + LabelledWindow::label_part);
}

// Thunks of the window's vtables.
GUEST_FUNCTION_EU(0x002BB9B0, 0x10, func_002BB9B0) {
    lw_root_thunk(ctx, 948);
    jump(ctx, func_002BB160);
}
GUEST_FUNCTION_EU(0x002BB9C0, 0x10, func_002BB9C0) {
    lw_root_thunk(ctx, 948);
    jump(ctx, func_002BB1B0);
}
GUEST_FUNCTION_EU(0x002BB9D0, 0x10, func_002BB9D0) {
    lw_root_thunk(ctx, 948);
    jump(ctx, func_002BB220);
}
// Uses 932, not 948, because the target works on the element 16 bytes into the window and not on
// the window itself.
GUEST_FUNCTION_EU(0x002BB9E0, 0x10, func_002BB9E0) {
    lw_root_thunk(ctx, 932);
    jump(ctx, func_0014DB30);
}
GUEST_FUNCTION_EU(0x002BB9F0, 0x10, func_002BB9F0) {
    lw_root_thunk(ctx, 948);
    jump(ctx, func_002BB850);
}
GUEST_FUNCTION_EU(0x002BBA00, 0x10, func_002BBA00) {
    lw_root_thunk(ctx, 948);
    jump(ctx, func_002BB6E0);
}
// The remaining entries change only A0, so flags, scene or position arguments pass through to the
// target untouched.
GUEST_FUNCTION_EU(0x002BBA10, 0x10, func_002BBA10) {
    set_reg(ctx, A0, arg<0>(ctx) - 224);
    jump(ctx, func_002BB6E0);
}
// This group serves the element at +16, the same distance that the 932 thunk leaves.
GUEST_FUNCTION_EU(0x002BBA20, 0x10, func_002BBA20) {
    set_reg(ctx, A0, arg<0>(ctx) - 16);
    jump(ctx, func_002BB160);
}
GUEST_FUNCTION_EU(0x002BBA30, 0x10, func_002BBA30) {
    set_reg(ctx, A0, arg<0>(ctx) - 16);
    jump(ctx, func_002BB1B0);
}
GUEST_FUNCTION_EU(0x002BBA40, 0x10, func_002BBA40) {
    set_reg(ctx, A0, arg<0>(ctx) - 16);
    jump(ctx, func_002BB220);
}
GUEST_FUNCTION_EU(0x002BBA50, 0x10, func_002BBA50) {
    set_reg(ctx, A0, arg<0>(ctx) - 16);
    jump(ctx, func_002BB2D0);
}
GUEST_FUNCTION_EU(0x002BBA60, 0x10, func_002BBA60) {
    set_reg(ctx, A0, arg<0>(ctx) - 16);
    jump(ctx, func_002BB850);
}
GUEST_FUNCTION_EU(0x002BBA70, 0x10, func_002BBA70) {
    set_reg(ctx, A0, arg<0>(ctx) - 16);
    jump(ctx, func_002BB6E0);
}
GUEST_FUNCTION_EU(0x002BBA80, 0x10, func_002BBA80) {
    set_reg(ctx, A0, arg<0>(ctx) - 816);
    jump(ctx, func_002BB6E0);
}
GUEST_FUNCTION_EU(0x002BBA90, 0x10, func_002BBA90) {
    set_reg(ctx, A0, arg<0>(ctx) - 836);
    jump(ctx, func_002BB6E0);
}
GUEST_FUNCTION_EU(0x002BBAA0, 0x10, func_002BBAA0) {
    set_reg(ctx, A0, arg<0>(ctx) - 872);
    jump(ctx, func_002BB6E0);
}
// Calls made on the part at +812 arrive here. The set includes the position functions and the
// update, which the groups above do not forward.
GUEST_FUNCTION_EU(0x002BBAB0, 0x10, func_002BBAB0) {
    set_reg(ctx, A0, arg<0>(ctx) - 812);
    jump(ctx, func_002BB360);
}
GUEST_FUNCTION_EU(0x002BBAC0, 0x10, func_002BBAC0) {
    set_reg(ctx, A0, arg<0>(ctx) - 812);
    jump(ctx, func_002BAF20);
}
GUEST_FUNCTION_EU(0x002BBAD0, 0x10, func_002BBAD0) {
    set_reg(ctx, A0, arg<0>(ctx) - 812);
    jump(ctx, func_002BB160);
}
GUEST_FUNCTION_EU(0x002BBAE0, 0x10, func_002BBAE0) {
    set_reg(ctx, A0, arg<0>(ctx) - 812);
    jump(ctx, func_002BB1B0);
}
GUEST_FUNCTION_EU(0x002BBAF0, 0x10, func_002BBAF0) {
    set_reg(ctx, A0, arg<0>(ctx) - 812);
    jump(ctx, func_002BB220);
}
GUEST_FUNCTION_EU(0x002BBB00, 0x10, func_002BBB00) {
    set_reg(ctx, A0, arg<0>(ctx) - 812);
    jump(ctx, func_002BB2D0);
}
GUEST_FUNCTION_EU(0x002BBB10, 0x10, func_002BBB10) {
    set_reg(ctx, A0, arg<0>(ctx) - 812);
    jump(ctx, func_002BB6E0);
}
GUEST_FUNCTION_EU(0x002BBB20, 0x10, func_002BBB20) {
    set_reg(ctx, A0, arg<0>(ctx) - 812);
    jump(ctx, func_002BAFF0);
}

}  // namespace guest
