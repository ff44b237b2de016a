// The boxed text objects: composite text objects that are also layout boxes, placed from the box
// and run through a small show and hide sequence of their own; the centred class adds centring on
// the display width and a deferred attach.
#include "guest/engine/engine.h"
#include "guest/object_lists/object_lists.h"
#include "guest/root_object/root_object.h"

namespace guest {

GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_00143280, 0x00143280, 0x00143460);  // composite text constructor
GUEST_DECLARE2(func_00143130, 0x00143130, 0x00143310);  // composite text destructor
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // composite text: the ending state
GUEST_DECLARE_EU(func_00143470);  // composite text show step
GUEST_DECLARE_EU(func_001434C0);  // composite text detach request
GUEST_DECLARE_EU(func_001434F0);  // composite text attach
GUEST_DECLARE_EU(func_00143530);  // composite text per-frame state machine
GUEST_DECLARE_EU(func_00144A50);  // composite text width
GUEST_DECLARE_EU(func_00144B00);  // composite text draw-state set-up
GUEST_DECLARE_EU(func_00145880);  // text part position
GUEST_DECLARE_EU(func_00146240);  // text part readiness
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE_EU(func_0016DBE0);  // box per-frame forwarder
GUEST_DECLARE_EU(func_002AAB00);  // the engine's thread loop

namespace {
namespace BoxedText {
constexpr u32 text = 16;
constexpr Field<u32, 24> text_vtable;
// The root's address is kept in the object because its place depends on the class: 948 in a plain
// object, 980 in a centred one.
constexpr Field<u32, 28> root;
constexpr Field<f32, 48> text_x;
constexpr Field<f32, 52> text_y;
constexpr Field<f32, 184> float184;
constexpr Field<f32, 464> half_width;
constexpr Field<u8, 504> ready;
// Bit 0x80 makes the centred placement use the box's left edge unchanged; bit 0x01 is set once the
// set-up in func_00174300 has run.
constexpr Field<u8, 505> flags505;
constexpr Field<u32, 232> part_vtable;
constexpr Field<u32, 236> part_vtable2;
constexpr Field<u32, 768> vtable;
constexpr Field<u16, 808> word808;
// The box is a part inside the object, so the box fields below are its own +0, +4, +8 and +20
// counted from the object's start.
constexpr u32 box = 812;
constexpr Field<u32, 812> box_vtable;
constexpr Field<f32, 816> box_left;
constexpr Field<f32, 820> box_top;
constexpr Field<f32, 832> box_depth;
// Requests store 0, 10, 20, 30 or 40 here; func_001740C0 moves 20 on to 21 and 22.
constexpr Field<u16, 940> state;
constexpr Field<u32, 944> draw_word;
// In a plain object the root starts here. The centred class moves its root to 980 and uses the
// bytes from 948 for its own fields, so those fields must not be touched on a plain object.
constexpr u32 plain_root = 948;
constexpr Field<u32, 948> word948;
constexpr Field<u32, 952> attach_part;
constexpr Field<u8, 956> show_on_attach;
constexpr Field<f32, 960> range_start;
constexpr Field<u32, 964> word964;
constexpr Field<f32, 968> range_end;
constexpr Field<u32, 972> word972;
constexpr Field<u8, 976> byte976;
constexpr u32 centred_root = 980;
constexpr u32 size = 1008;
}  // namespace BoxedText
// One vtable address for each part of the object that carries a vtable word. The two sets below
// must list them in this order.
struct BoxedTextVtables {
    u32 object, text, part, part2, box, root;
};
constexpr BoxedTextVtables boxed_text_plain = {0x004CAA60, 0x004CAA68, 0x004CAA98, 0x004CAAAC, 0x004CAB20, 0x004CABF8};
constexpr BoxedTextVtables boxed_text_centred = {0x004CAC20, 0x004CAC28, 0x004CAC58, 0x004CAC6C, 0x004CACE0,
                                                 0x004CADB8};
constexpr u32 boxed_text_static_record = 0x004957D0;
// Slots of the object's own vtable.
constexpr u32 boxed_slot_destroy = 160, boxed_slot_hook368 = 368, boxed_slot_hook372 = 372, boxed_slot_hook380 = 380,
              boxed_slot_hook388 = 388;
}  // namespace

// Calls through the vtable word at 768, so the function reached depends on which class's vtables
// are stored at that moment.
static void boxed_text_own(GuestContext* ctx, u32 o, u32 slot, u32 ra) {
    vcall(ctx, o, BoxedText::vtable.offset, slot, ra);
}

// A class's vtables into the object and its parts, and the root's adjustment word to its level.
static void boxed_text_store(GuestContext* ctx, u32 o, const BoxedTextVtables& v, u32 level) {
    // The root is found through the stored pointer, so that pointer must be set before this helper
    // runs.
    u32 root = BoxedText::root.get(ctx, o);
    BoxedText::vtable.set(ctx, o, v.object);
    BoxedText::text_vtable.set(ctx, o, v.text);
    st<u32>(ctx, root + 16, v.root);
    BoxedText::part_vtable.set(ctx, o, v.part);
    BoxedText::part_vtable2.set(ctx, o, v.part2);
    BoxedText::box_vtable.set(ctx, o, v.box);
    // The word is the distance from the real root to where this level expects it. With the root at
    // o + 980, level 980 gives 0 and level 948 gives -32; boxed_root uses it to get back to the
    // object.
    st<u32>(ctx, root + 20, o + level - root);
}

// Constructs the centred object from the inside out: root, composite text, box, then the vtables
// of the plain and the centred level.
GUEST_FUNCTION_EU(0x00174660, 0x140, func_00174660) {
    u32 o = arg<0>(ctx), complete = arg<1>(ctx);
    // Only the low 16 bits count. When they are zero the root is not built here, and the caller
    // must already have set the root pointer.
    if ((s16)(u16)complete != 0) {
        BoxedText::root.set(ctx, o, o + BoxedText::centred_root);
        call(ctx, func_00141AA0, self, o + BoxedText::centred_root);
    }
    call(ctx, func_00143280, self, o, 0u);
    call(ctx, func_00174880, self, o + BoxedText::box);
    // The plain level is stored first and the centred one over it, so the object ends with the
    // centred vtables and adjustment word.
    boxed_text_store(ctx, o, boxed_text_plain, BoxedText::plain_root);
    boxed_text_store(ctx, o, boxed_text_centred, BoxedText::centred_root);
    BoxedText::range_start.set(ctx, o, 0.0f);
    BoxedText::word964.set(ctx, o, 0);
    BoxedText::range_end.set(ctx, o, 0.0f);
    BoxedText::word972.set(ctx, o, 0);
    BoxedText::byte976.set(ctx, o, 0);
    // With these two at 0, a state 21 reached before any part was stored attaches part 0 and skips
    // the show step.
    BoxedText::attach_part.set(ctx, o, 0);
    BoxedText::show_on_attach.set(ctx, o, 0);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x00174880, 0x60, func_00174880) {
    object_lists_layout_box_init(ctx, arg<0>(ctx));
    // $a0 is read again for the result, so the helper above has to leave it unchanged.
    ret(ctx, arg<0>(ctx));
}

// Sets up a centred object from a rectangle. The box is filled first because the parameter record
// for the draw state is derived from it.
GUEST_FUNCTION_EU(0x00174300, 0x1F0, func_00174300) {
    u32 o = arg<0>(ctx), rect = arg<1>(ctx), word = arg<2>(ctx);
    BoxedText::byte976.set(ctx, o, 0);
    BoxedText::word948.set(ctx, o, 0);
    boxed_text_own(ctx, o, boxed_slot_hook368, self);
    u32 b = o + BoxedText::box;
    object_lists_box_from_rectangle(ctx, b, rect, 16777215.0f, self);
    vcall(ctx, b, 0, 28, self, 2u);
    BoxedText::range_start.set(ctx, o, 0.0f);
    // The engine object's word at 56 is a signed integer and is converted, not copied: 640 becomes
    // 640.0, and the range used for centring is then 0 to 640.
    BoxedText::range_end.set(ctx, o, cvt_s_w(ld<s32>(ctx, ld<u32>(ctx, engine_object_ptr) + 56)));
    // Clearing bit 0x80 makes func_00174230 take its computed position instead of the box's left
    // edge.
    BoxedText::flags505.set(ctx, o, BoxedText::flags505.get(ctx, o) & 0x7F);
    BoxedText::draw_word.set(ctx, o, word);
    // The record lives on the guest stack because guest code receives its address.
    Frame f(ctx, 0x70);
    u32 record = f.at(0);
    object_lists_box_parameters(ctx, record, b);
    call(ctx, func_00144B00, self, o, record, BoxedText::draw_word.get(ctx, o), 0u);
    // The rectangle is read again after the calls, so it must still be intact here. Values of 40
    // at +4 and 100 at +12 store 60.
    BoxedText::float184.set(ctx, o, fsub(ld_f(ctx, rect + 12), ld_f(ctx, rect + 4)));
    BoxedText::flags505.set(ctx, o, BoxedText::flags505.get(ctx, o) | 1);
    boxed_text_own(ctx, o, boxed_slot_hook388, self);
}

// Shared by both placements, which differ just in x; the height and depth come from the box. The
// position is stored before the text part's own position call runs.
static void boxed_text_place(GuestContext* ctx, u32 o, f32 x, u32 ra) {
    BoxedText::text_x.set(ctx, o, x);
    BoxedText::text_y.set(ctx, o, BoxedText::box_top.get(ctx, o));
    call(ctx, func_0014E7A0, ra, o + BoxedText::text, BoxedText::box_depth.get(ctx, o));
    call(ctx, func_00145880, ra, o + BoxedText::text);
}

GUEST_FUNCTION_EU(0x00174230, 0xD0, func_00174230) {
    u32 o = arg<0>(ctx);
    f32 x = BoxedText::box_left.get(ctx, o);
    if ((BoxedText::flags505.get(ctx, o) & 0x80) == 0) {
        // Half the length of the range. With a range of 0 to 640, a left edge of 10, a text width
        // of 50 and a half_width of 20, x becomes 320 + 10 - 50 - 40 = 240.
        f32 range = fmul(fsub(BoxedText::range_end.get(ctx, o), BoxedText::range_start.get(ctx, o)), 0.5f);
        call(ctx, func_00144A50, self, o);
        // The width is picked up right after the call, before another call can replace the float
        // result.
        f32 width = ret_f_of(ctx);
        x = fsub(fsub(fadd(range, x), width), fmul(2.0f, BoxedText::half_width.get(ctx, o)));
    }
    boxed_text_place(ctx, o, x, self);
}

GUEST_FUNCTION_EU(0x001749C0, 0x50, func_001749C0) {
    u32 o = arg<0>(ctx);
    // The plain class takes the box's left edge as it is and ignores the range.
    boxed_text_place(ctx, o, BoxedText::box_left.get(ctx, o), self);
}

// One frame of the object: the composite text and the box advance first, then the placement hook
// slot 388 runs, then the state is acted on.
GUEST_FUNCTION_EU(0x001740C0, 0x140, func_001740C0) {
    u32 o = arg<0>(ctx);
    f32 factor = arg_f<0>(ctx);
    call(ctx, func_00143530, self, o, factor);
    call(ctx, func_0016DBE0, self, o + BoxedText::box, factor);
    boxed_text_own(ctx, o, boxed_slot_hook388, self);
    // The state is read after the three calls, so a change they make takes effect in this same
    // frame.
    switch (BoxedText::state.get(ctx, o)) {
    case 30:
        boxed_text_own(ctx, o, boxed_slot_hook368, self);
        break;
    case 22:
        // The state stays 22 here, so the hook is called again on each frame with the bit set
        // until something changes the state.
        if (BoxedText::ready.get(ctx, o) & 1) boxed_text_own(ctx, o, boxed_slot_hook380, self);
        break;
    case 21:
        // Attaches the part last remembered by func_00174AD0.
        call(ctx, func_001434F0, self, o, BoxedText::attach_part.get(ctx, o));
        if (BoxedText::show_on_attach.get(ctx, o) != 0) call(ctx, func_00143470, self, o, 1u);
        // Stored after the calls, so it replaces any state they may have written.
        BoxedText::state.set(ctx, o, 22);
        break;
    case 20:
        // Puts the attach off by one frame: a request of 20 becomes 21 now, attaches on the next
        // frame, and looks at the ready bit on the one after.
        BoxedText::state.set(ctx, o, 21);
        break;
    case 10:
        // The ending state comes first, then the class's hook, then the detach request. No new
        // state is stored in this case itself.
        call(ctx, func_00143100, self, o);
        boxed_text_own(ctx, o, boxed_slot_hook372, self);
        call(ctx, func_001434C0, self, o);
        break;
    default:
        break;
    }
}

// Steps 2 to 4 of both destructors: the plain class's level, the composite part, the root's
// release hook and the memory.
static void boxed_text_destroy_plain(GuestContext* ctx, u32 o, u32 flags, u32 root, u32 ra) {
    // Going back to the plain vtables makes virtual calls from here on reach the plain level,
    // since the centred level is already torn down.
    boxed_text_store(ctx, o, boxed_text_plain, BoxedText::plain_root);
    call(ctx, func_00143130, ra, o, 0u);
    // Nonzero flags mean the object owns its root, which is then released here. With 0 the root is
    // left alone and the address passed in is not used.
    if (flags != 0) {
        // The root gets its own vtable first, so that slot 12 resolves to the root's hook and not
        // to this class's.
        st<u32>(ctx, root + 16, RootObject::vt_root);
        vcall(ctx, root, 16, 12, ra);
    }
    // The memory goes last because the root lies inside the same block. Freeing is decided apart
    // from the root's release.
    if (object_lists_frees(flags)) call(ctx, func_001004B0, ra, o);
}

GUEST_FUNCTION_EU(0x00174500, 0x160, func_00174500) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    // A null object is accepted: nothing is done and 0 is returned.
    if (o == 0) return ret(ctx, 0);
    // The centred vtables must be in place before the destroy slot is called, and that call must
    // come before the step down to the plain level.
    boxed_text_store(ctx, o, boxed_text_centred, BoxedText::centred_root);
    boxed_text_own(ctx, o, boxed_slot_destroy, self);
    boxed_text_destroy_plain(ctx, o, flags, o + BoxedText::centred_root, self);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x001747A0, 0xE0, func_001747A0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    // Here the root sits at 948, and the destroy slot is not called.
    boxed_text_destroy_plain(ctx, o, flags, o + BoxedText::plain_root, self);
    ret(ctx, o);
}

// ---- Small operations ---------------------------------------------------------------------------------
static void boxed_text_set_state(GuestContext* ctx, u16 v) { BoxedText::state.set(ctx, arg<0>(ctx), v); }
// State 0 has no case in the per-frame switch, so the object's sequence rests.
GUEST_FUNCTION_EU(0x00174200, 0x10, func_00174200) { boxed_text_set_state(ctx, 0); }
GUEST_FUNCTION_EU(0x00174930, 0x10, func_00174930) { boxed_text_set_state(ctx, 10); }
// Starts the deferred attach, which runs through 20, 21 and 22.
GUEST_FUNCTION_EU(0x00174220, 0x10, func_00174220) { boxed_text_set_state(ctx, 20); }
GUEST_FUNCTION_EU(0x00174940, 0x10, func_00174940) { boxed_text_set_state(ctx, 30); }
// State 40 has no case in the switch either; what sets it apart from 0 is the value that
// func_00174920 reports.
GUEST_FUNCTION_EU(0x00174210, 0x10, func_00174210) { boxed_text_set_state(ctx, 40); }
GUEST_FUNCTION_EU(0x00174920, 0x10, func_00174920) { ret(ctx, BoxedText::state.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00174900, 0x10, func_00174900) { ret_f(ctx, BoxedText::box_left.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00174910, 0x10, func_00174910) { ret_f(ctx, BoxedText::box_top.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x00174950, 0x10, func_00174950) { BoxedText::word808.set(ctx, arg<0>(ctx), (u16)arg<1>(ctx)); }

// Takes the object from $a0, so an entry must not change that register before calling it.
static void boxed_text_detach(GuestContext* ctx, u32 ra) { call(ctx, func_001434C0, ra, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00174960, 0x20, func_00174960) { boxed_text_detach(ctx, self); }
GUEST_FUNCTION_EU(0x00174A30, 0x20, func_00174A30) { boxed_text_detach(ctx, self); }
GUEST_FUNCTION_EU(0x00174AB0, 0x20, func_00174AB0) { boxed_text_detach(ctx, self); }

static void boxed_text_ready(GuestContext* ctx, u32 ra) {
    // The question goes to the text part at +16, and its answer is passed on unchanged.
    ret(ctx, call(ctx, func_00146240, ra, arg<0>(ctx) + BoxedText::text));
}
GUEST_FUNCTION_EU(0x00174A10, 0x20, func_00174A10) { boxed_text_ready(ctx, self); }
GUEST_FUNCTION_EU(0x00174A90, 0x20, func_00174A90) { boxed_text_ready(ctx, self); }

GUEST_FUNCTION_EU(0x00174980, 0x40, func_00174980) {
    u32 o = arg<0>(ctx);
    // Attaches the default part without remembering it, so attach_part keeps its earlier value for
    // state 21.
    call(ctx, func_001434F0, self, o, object_lists_default_part(ctx, self));
}

GUEST_FUNCTION_EU(0x00174AD0, 0x20, func_00174AD0) {
    u32 o = arg<0>(ctx), part = arg<1>(ctx);
    // The part is remembered as well as attached, so that state 21 can attach it again later.
    BoxedText::attach_part.set(ctx, o, part);
    call(ctx, func_001434F0, self, o, part);
}

GUEST_FUNCTION_EU(0x00174A50, 0x30, func_00174A50) { boxed_text_own(ctx, arg<0>(ctx), boxed_slot_hook388, self); }

GUEST_FUNCTION_EU(0x001744F0, 0x10, func_001744F0) {}
GUEST_FUNCTION_EU(0x001748E0, 0x10, func_001748E0) {}
GUEST_FUNCTION_EU(0x001748F0, 0x10, func_001748F0) {}
GUEST_FUNCTION_EU(0x00174A80, 0x10, func_00174A80) {}
GUEST_FUNCTION_EU(0x00174CF0, 0x10, func_00174CF0) {}
GUEST_FUNCTION_EU(0x00174CE0, 0x10, func_00174CE0) { ret(ctx, boxed_text_static_record); }

// ---- Entries from the parts' vtables ----------------------------------------------------------------
// A fixed entry lowers $a0 by the part's offset; a root entry adds the root's adjustment word and
// subtracts the level of the class.
static void boxed_fixed(GuestContext* ctx, u32 delta, GuestFunction body) {
    // A caller that holds the box has $a0 = o + 812; taking off 812 gives o. The jump leaves the
    // return address alone, so the body returns straight to that caller.
    set_reg(ctx, A0, arg<0>(ctx) - delta);
    jump(ctx, body);
}
static void boxed_root(GuestContext* ctx, u32 level, GuestFunction body) {
    u32 a0 = arg<0>(ctx);
    // For a centred object at level 980 the word is 0, and (o + 980) + 0 - 980 = o. While level
    // 948 is in force the word is -32, and (o + 980) - 32 - 948 is again o.
    set_reg(ctx, A0, a0 + ld<u32>(ctx, a0 + 20) - level);
    jump(ctx, body);
}

// Level 980 belongs to the centred class and 948 to the plain one. The level must match the
// adjustment word stored last, or $a0 misses the object by 32 bytes.
GUEST_FUNCTION_EU(0x00174AF0, 0x10, func_00174AF0) { boxed_root(ctx, 980, func_00143470); }
GUEST_FUNCTION_EU(0x00174B00, 0x10, func_00174B00) { boxed_root(ctx, 980, func_00174A90); }
GUEST_FUNCTION_EU(0x00174B10, 0x10, func_00174B10) { boxed_root(ctx, 980, func_00174AB0); }
GUEST_FUNCTION_EU(0x00174B20, 0x10, func_00174B20) { boxed_root(ctx, 980, func_00174980); }
GUEST_FUNCTION_EU(0x00174B30, 0x10, func_00174B30) { boxed_root(ctx, 980, func_001744F0); }
GUEST_FUNCTION_EU(0x00174B40, 0x10, func_00174B40) { boxed_root(ctx, 980, func_00174500); }
GUEST_FUNCTION_EU(0x00174BE0, 0x10, func_00174BE0) { boxed_root(ctx, 948, func_00143470); }
GUEST_FUNCTION_EU(0x00174BF0, 0x10, func_00174BF0) { boxed_root(ctx, 948, func_00174A10); }
GUEST_FUNCTION_EU(0x00174C00, 0x10, func_00174C00) { boxed_root(ctx, 948, func_00174A30); }
GUEST_FUNCTION_EU(0x00174C10, 0x10, func_00174C10) { boxed_root(ctx, 948, func_00174980); }
GUEST_FUNCTION_EU(0x00174C20, 0x10, func_00174C20) { boxed_root(ctx, 948, func_00174A80); }
GUEST_FUNCTION_EU(0x00174C30, 0x10, func_00174C30) { boxed_root(ctx, 948, func_001747A0); }
// The part at 224 keeps its vtable word at its +8, which is part_vtable at 232, just as the text
// part at 16 keeps its own at 24.
GUEST_FUNCTION_EU(0x00174B50, 0x10, func_00174B50) { boxed_fixed(ctx, 224, func_00174500); }
GUEST_FUNCTION_EU(0x00174C40, 0x10, func_00174C40) { boxed_fixed(ctx, 224, func_001747A0); }
GUEST_FUNCTION_EU(0x00174B60, 0x10, func_00174B60) { boxed_fixed(ctx, 16, func_00174230); }
GUEST_FUNCTION_EU(0x00174B70, 0x10, func_00174B70) { boxed_fixed(ctx, 16, func_00174A90); }
GUEST_FUNCTION_EU(0x00174B80, 0x10, func_00174B80) { boxed_fixed(ctx, 16, func_00174AB0); }
GUEST_FUNCTION_EU(0x00174B90, 0x10, func_00174B90) { boxed_fixed(ctx, 16, func_00174AD0); }
GUEST_FUNCTION_EU(0x00174BA0, 0x10, func_00174BA0) { boxed_fixed(ctx, 16, func_001744F0); }
GUEST_FUNCTION_EU(0x00174BB0, 0x10, func_00174BB0) { boxed_fixed(ctx, 16, func_00174500); }
GUEST_FUNCTION_EU(0x00174C50, 0x10, func_00174C50) { boxed_fixed(ctx, 16, func_00174980); }
GUEST_FUNCTION_EU(0x00174C60, 0x10, func_00174C60) { boxed_fixed(ctx, 16, func_001749C0); }
GUEST_FUNCTION_EU(0x00174C70, 0x10, func_00174C70) { boxed_fixed(ctx, 16, func_00174A10); }
GUEST_FUNCTION_EU(0x00174C80, 0x10, func_00174C80) { boxed_fixed(ctx, 16, func_00174A30); }
GUEST_FUNCTION_EU(0x00174C90, 0x10, func_00174C90) { boxed_fixed(ctx, 16, func_00174A80); }
GUEST_FUNCTION_EU(0x00174CA0, 0x10, func_00174CA0) { boxed_fixed(ctx, 16, func_001747A0); }
// The per-frame step is reached through the box, so the object advances when its box is stepped.
GUEST_FUNCTION_EU(0x00174BC0, 0x10, func_00174BC0) { boxed_fixed(ctx, 812, func_001740C0); }
GUEST_FUNCTION_EU(0x00174BD0, 0x10, func_00174BD0) { boxed_fixed(ctx, 812, func_001744F0); }
GUEST_FUNCTION_EU(0x00174CB0, 0x10, func_00174CB0) { boxed_fixed(ctx, 812, func_00174A50); }
GUEST_FUNCTION_EU(0x00174CC0, 0x10, func_00174CC0) { boxed_fixed(ctx, 812, func_00174A80); }
GUEST_FUNCTION_EU(0x00174CD0, 0x10, func_00174CD0) { boxed_fixed(ctx, 32, func_002AAB00); }

}  // namespace guest
