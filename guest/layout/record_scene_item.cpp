// RecordSceneItem: a layout object that shows record-built objects in a projected view of its
// own; its constructor and destructors, readiness, the record set's step, the second record set,
// the build of its members, the set-up from an item record, the detach and the release; its
// RecordSceneElement with the two image-transfer packets, and the object-list handle destructor.
// A member the heap refuses stays 0 (logged) and no step goes through it.
#include "guest/layout/layout.h"
#include "guest/random_records/random_records.h"
#include "guest/render_state/render_state.h"

namespace guest {

// Builds, fills, runs and frees a layout item that holds one record set inside itself and at times
// a second one on the heap, whose entry table starts as a copy of the first. The constructor
// clears the member words, the build allocates the view, scene node, element and optional list
// handle, and the set-up fills the picture from a record. Later steps test those words for 0, so
// the constructor must come first. Calls that arrive with the address of an inner part are shifted
// back to the whole object before the shared function runs.
GUEST_DECLARE_EU(func_0019B430);  // RecordObjectSet constructor
GUEST_DECLARE_EU(func_0019A320);  // its reset (counts)
GUEST_DECLARE_EU(func_0019A1F0);  // its reset (parts)
GUEST_DECLARE_EU(func_00194B20);  // its readiness
GUEST_DECLARE_EU(func_001972A0);  // its step over four entries
GUEST_DECLARE2(func_00197410, 0x00197410, 0x00198420);  // its arrays rebuilt
GUEST_DECLARE2(func_0019A3B0, 0x0019A3B0, 0x0019B570);  // its arrays rebuilt from the entry table
GUEST_DECLARE_EU(func_0019A0F0);  // its record file loaded
GUEST_DECLARE_EU(func_0019B7C0);  // entry table copied
GUEST_DECLARE_EU(func_0019B510);  // entry tables reconciled
GUEST_DECLARE_EU(func_00194CA0);  // its per-frame step
GUEST_DECLARE_EU(func_003B7C20);  // ObjectListHandle constructor
GUEST_DECLARE_EU(func_003B7B50);  // its list created
GUEST_DECLARE_EU(func_003B7B10);  // its list released
GUEST_DECLARE_EU(func_003B78A0);  // its list's readiness
GUEST_DECLARE_EU(func_003B7900);  // its list updated
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // ResourcePackage reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE_EU(func_0015E2A0);  // element sprite depths and packet
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);  // element class constructor
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // its destructor
GUEST_DECLARE2(func_0014C8A0, 0x0014C8A0, 0x0014CAB0);  // its draw request
GUEST_DECLARE2(func_0014C900, 0x0014C900, 0x0014CB10);  // attached to the current scene
GUEST_DECLARE2(func_0014CDF0, 0x0014CDF0, 0x0014D000);  // its word +144 cleared
GUEST_DECLARE(func_001023D0);     // array construct in place
GUEST_DECLARE(func_00102360);     // array destroy in place
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);  // screen width
GUEST_DECLARE_EU(func_0016DFD0);
GUEST_DECLARE_EU(func_0016E9A0);
GUEST_DECLARE_EU(func_0016E620);
GUEST_DECLARE_EU(func_0016E8B0);
GUEST_DECLARE_EU(func_0016EE90);
GUEST_DECLARE2(func_0016E0E0, 0x0016E0E0, 0x0016ECE0);

namespace RecordSceneItem {
// The set_ fields below are offsets from the item, not from the set: set_vtable at 244 is byte 200
// of the set part. A change to this base moves all of them.
constexpr u32 set = 44;  // the RecordObjectSet part
constexpr Field<u32, 104> set_node;
constexpr Field<u32, 124> set_transform;
constexpr Field<u32, 128> set_word;
constexpr Field<u32, 168> set_entries;
constexpr Field<u32, 244> set_vtable;
constexpr Field<u32, 248> picture;
constexpr Field<u32, 252> element;
constexpr Field<u32, 256> view;
constexpr Field<u32, 260> second_set;
constexpr Field<u32, 264> scene_node;
constexpr Field<u32, 284> list_handle;
constexpr Field<u16, 288> state;
constexpr Field<u16, 290> kind;
constexpr Field<u16, 336> flags;
// Set by func_0016EA10 and cleared by func_0016E620, whether or not a second set could be
// allocated.
constexpr u16 second_active = 0x0800;
constexpr u32 size = 352;
inline constexpr DataAddr vt_item = 0x004CA5C0;
inline constexpr DataAddr vt_item_set = 0x004CA5CC;
}  // namespace RecordSceneItem

namespace RecordSceneElement {
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 12> root;
// The two packets fill 272 + 2 * 96 = 464, exactly where the root part begins, so neither the
// count nor the size can grow without moving root_part.
constexpr u32 packets = 272, packet_size = 96, root_part = 464, member = 160;
constexpr u32 size = 496;
inline constexpr DataAddr vt_element = 0x004CA640;
inline constexpr DataAddr vt_member_a = 0x004CA670;
inline constexpr DataAddr vt_member_b = 0x004CA684;
inline constexpr DataAddr vt_root = 0x004CA6B4;
inline constexpr u32 packet_constructor = 0x002B1240, packet_destructor = 0x002B11E0;
}  // namespace RecordSceneElement

namespace {
constexpr DataAddr item_list_handle_vtable = 0x004CA6D8;

// Only reports the refusal; the caller is the one that leaves the member at 0 and skips its steps.
void item_refused(u32 item, const char* what, u32 size) {
    log_line("layout", "record scene item %08X: no memory for its %s (%u bytes): left out", item, what, size);
}
KV_INLINE u32 item_set_call(GuestContext* ctx, u32 set, u32 slot, u32 self) {
    return vcall(ctx, set, RecordSet::vtable.offset, slot, self);
}
// The steps of the RecordObjectSet destructor without the free.
void item_destroy_set(GuestContext* ctx, u32 set, u32 self) {
    // The vtable goes back one class level before each stage, so the virtual call reaches the
    // set's own method and not the one the item put in its place. Whether the memory is freed is
    // left to the caller, since the set may be a part of an item.
    RecordSet::vtable.set(ctx, set, RecordSet::vt_set);
    item_set_call(ctx, set, RecordSet::slot_first, self);
    ResourcePackage::vtable.set(ctx, set, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, set);
    call(ctx, func_001575C0, self, set, 0u);
}
// The element's vtables and the distance word of its RootObject part.
void item_element_level(GuestContext* ctx, u32 e) {
    RecordSceneElement::vtable.set(ctx, e, RecordSceneElement::vt_element);
    // The root is reached through the element's pointer, because it need not lie at root_part when
    // the element is part of a larger object. The distance stored last is 0 when it does lie
    // there, and item_element_entry uses it to get back to the element.
    u32 root = RecordSceneElement::root.get(ctx, e);
    RootObject::vtable.set(ctx, root, RecordSceneElement::vt_root);
    st<u32>(ctx, e + 168, RecordSceneElement::vt_member_a);
    st<u32>(ctx, e + 172, RecordSceneElement::vt_member_b);
    RootObject::adjust.set(ctx, root, (s32)(e + RecordSceneElement::root_part - root));
}
// word is the member's offset in the item, vtable the offset of the vtable word in the member, and
// slot its deleting method. Clearing the word afterwards makes a repeated release pass over it.
KV_INLINE void item_delete(GuestContext* ctx, u32 item, u32 word, u32 vtable, u32 slot, u32 self) {
    u32 o = ld<u32>(ctx, item + word);
    if (o != 0) vcall(ctx, o, vtable, slot, self, 1u);
    st<u32>(ctx, item + word, 0);
}
KV_INLINE u32 item_system_view(GuestContext* ctx, u32 self) { return SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self)); }

// A second RecordObjectSet for the item, its entries copied from the own set; 0 when refused.
u32 item_second_set(GuestContext* ctx, u32 item, u32 self) {
    // Nothing is changed in the item when the allocation fails, and both callers then skip the
    // load.
    u32 s = call(ctx, func_00100670, self, RecordSet::size);
    if (s == 0) {
        item_refused(item, "second record set", RecordSet::size);
        return 0;
    }
    // The constructor and reset run before the fields are filled, so that neither can undo the
    // values written below.
    call(ctx, func_0019B430, self, s);
    call(ctx, func_0019A320, self, s);
    RecordSet::context.set(ctx, s, RecordSceneItem::set_word.get(ctx, item));
    // The same three words of both sets: 156 in the item is 44 + 112.
    for (u32 w = 0; w < 12; w += 4) st<u32>(ctx, s + 112 + w, ld<u32>(ctx, item + 156 + w));  // no poll: three words
    RecordSceneItem::second_set.set(ctx, item, s);
    u32 view = RecordSceneItem::view.get(ctx, item);
    // The item's own view may have been refused; the set then gets 0 instead of a small false
    // address made from the offset alone.
    RecordSet::holder.set(ctx, s, view != 0 ? view + LayoutView::transform : 0u);
    // The second set works on its own copy of the entry table, marked as owned, so its changes
    // stay apart until func_0016E620 reconciles the two tables.
    RecordSet::table.set(ctx, s, call(ctx, func_0019B7C0, self, RecordSceneItem::set_entries.get(ctx, item)));
    RecordSet::owns_table.set(ctx, s, 1);
    return s;
}
}  // namespace

// Constructs the slot base and then the set part, and writes the item's vtables last so that they
// replace those of the two constructors.
GUEST_FUNCTION_EU(0x0016EE00, 0x90, func_0016EE00) {
    u32 item = arg<0>(ctx);
    call(ctx, func_0015F9E0, self, item);
    call(ctx, func_0019B430, self, item + RecordSceneItem::set);
    LayoutSlot::vtable.set(ctx, item, RecordSceneItem::vt_item);
    RecordSceneItem::set_vtable.set(ctx, item, RecordSceneItem::vt_item_set);
    // Covers the words from picture to list_handle, which later code tests for 0. The loops do not
    // reach state, kind and flags; func_0016EBC0 gives those their first values here.
    for (u32 w = 248; w <= 284; w += 4) st<u32>(ctx, item + w, 0);  // no poll: ten words
    for (u32 w = 304; w <= 332; w += 4) st<u32>(ctx, item + w, 0);  // no poll: eight words
    ret(ctx, item);
}

// Destructor. The vtables are set back to this class first so that slot +100 runs at the item's
// level, then the set part and the slot base are taken down in the reverse order of construction.
// An item of 0 is returned untouched.
GUEST_FUNCTION_EU(0x0016DF00, 0xD0, func_0016DF00) {
    u32 item = arg<0>(ctx), flags = arg<1>(ctx);
    if (item != 0) {
        LayoutSlot::vtable.set(ctx, item, RecordSceneItem::vt_item);
        RecordSceneItem::set_vtable.set(ctx, item, RecordSceneItem::vt_item_set);
        vcall(ctx, item, LayoutSlot::vtable.offset, 100, self);
        item_destroy_set(ctx, item + RecordSceneItem::set, self);
        call(ctx, func_0015F980, self, item, 0u);
        // Only the low 16 bits count, taken as signed: 1 frees the memory, while 0 and 0xFFFF (-1)
        // leave it to the caller.
        if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, item);
    }
    ret(ctx, item);
}

// Destructor for a set on its own address, with the same flag rule as the item's; it has no test
// for 0, so the set must exist.
GUEST_FUNCTION_EU(0x0016E6B0, 0x90, func_0016E6B0) {
    u32 set = arg<0>(ctx), flags = arg<1>(ctx);
    item_destroy_set(ctx, set, self);
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, set);
    ret(ctx, set);
}

// Readiness is asked in turn of the picture, the object list and the set, stopping at the first
// that answers 0. A picture or list that does not exist does not hold the item back.
GUEST_FUNCTION_EU(0x0016DFD0, 0x80, func_0016DFD0) {
    u32 item = arg<0>(ctx);
    u32 pic = LayoutSlot::item.get(ctx, item);
    if (pic != 0 && vcall(ctx, pic, LayoutItem::vtable.offset, 40, self) == 0) return ret(ctx, 0);
    u32 handle = RecordSceneItem::list_handle.get(ctx, item);
    if (handle != 0 && call(ctx, func_003B78A0, self, handle) == 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_00194B20, self, item + RecordSceneItem::set));
}

// While the second set reports that it is loading, the result is 1 and the item's own set is not
// stepped; otherwise the result is that of the own set's step.
GUEST_FUNCTION_EU(0x0016E9A0, 0x60, func_0016E9A0) {
    u32 item = arg<0>(ctx);
    u32 second = RecordSceneItem::second_set.get(ctx, item);
    if (second != 0 && item_set_call(ctx, second, RecordSet::slot_loading, self) != 0) return ret(ctx, 1);
    ret(ctx, call(ctx, func_001972A0, self, item + RecordSceneItem::set));
}

// Ends the use of the second set. Its entry table must be reconciled with the item's before the
// set is deleted, and the item's arrays are rebuilt only after that, so they are made from the
// reconciled entries. Without a second set the rebuild and the flag change still happen.
GUEST_FUNCTION_EU(0x0016E620, 0x90, func_0016E620) {
    u32 item = arg<0>(ctx);
    u32 second = RecordSceneItem::second_set.get(ctx, item);
    if (second != 0) {
        item_set_call(ctx, second, RecordSet::slot_reset_a, self);
        call(ctx, func_0019B510, self, RecordSceneItem::set_entries.get(ctx, item), RecordSet::table.get(ctx, second));
        vcall(ctx, second, RecordSet::vtable.offset, RecordSet::slot_delete, self, 1u);
        RecordSceneItem::second_set.set(ctx, item, 0);
    }
    call(ctx, func_0019A3B0, self, item + RecordSceneItem::set);
    RecordSceneItem::flags.set(ctx, item, (u16)(RecordSceneItem::flags.get(ctx, item) & ~RecordSceneItem::second_active));
}

GUEST_FUNCTION_EU(0x0016DEF0, 0x10, func_0016DEF0) { ret(ctx, RecordSet::started.get(ctx, arg<0>(ctx))); }
// This and the next four have empty bodies: they change nothing and leave the result register as
// it was.
GUEST_FUNCTION_EU(0x0016E300, 0x10, func_0016E300) {}
GUEST_FUNCTION_EU(0x0016E310, 0x10, func_0016E310) {}
GUEST_FUNCTION_EU(0x0016E320, 0x10, func_0016E320) {}
GUEST_FUNCTION_EU(0x0016E330, 0x10, func_0016E330) {}
GUEST_FUNCTION_EU(0x0016EA00, 0x10, func_0016EA00) {}

namespace {
// Turns the address of the set part into that of the item: 0x102C becomes 0x1000. Only A0 is
// changed, so the other arguments reach the target as they came.
KV_INLINE void item_entry(GuestContext* ctx, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) - RecordSceneItem::set);
    jump(ctx, fn);
}
}  // namespace
// These four take the set part's address and continue in the functions that expect the item.
GUEST_FUNCTION_EU(0x0016EF30, 0x10, func_0016EF30) { item_entry(ctx, func_0016DFD0); }
GUEST_FUNCTION_EU(0x0016EF40, 0x10, func_0016EF40) { item_entry(ctx, func_0016E0E0); }
GUEST_FUNCTION_EU(0x0016EF50, 0x10, func_0016EF50) { item_entry(ctx, func_0016E9A0); }
GUEST_FUNCTION_EU(0x0016EF60, 0x10, func_0016EF60) { item_entry(ctx, func_0016E620); }

// ---- Building, set-up and release ------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0016EBC0, 0x120, func_0016EBC0) {
    u32 item = arg<0>(ctx), with_list = arg<1>(ctx);
    // Each size comes back in the float result register, so it is read and converted before the
    // next call can overwrite it.
    call(ctx, func_002BF970, self);
    s32 height = cvt_w_s(ret_f_of(ctx));
    call(ctx, func_002BF9A0, self);
    s32 width = cvt_w_s(ret_f_of(ctx));
    Frame frame(ctx, 0x10);
    // The rectangle is made of integers, not floats: for a 640 by 448 screen the words are 0, 0,
    // 640, 448.
    u32 rect = e2d_put_words(ctx, frame.at(0), 0, 0, (u32)width, (u32)height);
    u32 view = call(ctx, func_00100670, self, LayoutView::size);
    if (view != 0) {
        call(ctx, func_001626E0, self, view, layout_engine(ctx), 0x4000u);
    } else {
        item_refused(item, "view", LayoutView::size);
    }
    // The word is stored even when it is 0, and the steps on the view are guarded separately, so a
    // refused view does not stop the rest of the build.
    RecordSceneItem::view.set(ctx, item, view);
    if (view != 0) {
        call(ctx, func_00162290, self, view, rect);
        st<u8>(ctx, LayoutView::held.get(ctx, view) + 324, 0);
        LayoutView::active.set(ctx, view, 0);
    }
    u32 node = call(ctx, func_00100670, self, 496u);
    if (node != 0) {
        system_root_node_build(ctx, node, 32u, 64u, 32u, self);
    } else {
        item_refused(item, "scene node", 496);
    }
    RecordSceneItem::scene_node.set(ctx, item, node);
    // Linking needs both objects; if one was refused the other stays in the item unlinked and is
    // still deleted by the release.
    if (view != 0 && node != 0) layout_append(ctx, LayoutView::nodes.get(ctx, view), node, self);
    // The list is optional. Without it list_handle keeps the 0 from the constructor, and the
    // readiness, per-item calls and release skip it.
    if (with_list != 0) {
        u32 handle = call(ctx, func_00100670, self, 8u);
        if (handle != 0) call(ctx, func_003B7C20, self, handle);
        RecordSceneItem::list_handle.set(ctx, item, handle);
        if (handle != 0) {
            call(ctx, func_003B7B50, self, handle);
        } else {
            item_refused(item, "object list handle", 8);
        }
    }
    call(ctx, func_0015F500, self, item);
    // The reset comes before the three fields below are filled, in the same order as in
    // item_second_set.
    call(ctx, func_0019A320, self, item + RecordSceneItem::set);
    RecordSceneItem::set_word.set(ctx, item, LayoutSlot::textures.get(ctx, item));
    // This is an address inside the slot's view, not a copy of the transform, so that view has to
    // stay allocated while the set uses it.
    RecordSceneItem::set_transform.set(ctx, item, LayoutSlot::view.get(ctx, item) + LayoutView::transform);
    RecordSceneItem::set_node.set(ctx, item, LayoutSlot::node_b.get(ctx, item));
    // The system view gets 0 here and 1 in the release, func_0016E740, so the two calls belong
    // together.
    call(ctx, func_001624B0, self, item_system_view(ctx, self), 0u);
    RecordSceneItem::flags.set(ctx, item, 0);
    RecordSceneItem::kind.set(ctx, item, 0);
    RecordSceneItem::state.set(ctx, item, 0);
    u32 e = call(ctx, func_00100670, self, RecordSceneElement::size);
    if (e != 0) {
        // item_element_level reads this pointer, so it must be set before that call. The root part
        // and the element class are constructed first and the vtables written after them, which
        // lets this class's own vtables stand.
        RecordSceneElement::root.set(ctx, e, e + RecordSceneElement::root_part);
        call(ctx, func_00141AA0, self, e + RecordSceneElement::root_part);
        call(ctx, func_0014CFE0, self, e, 0u);
        item_element_level(ctx, e);
        // Constructs the two 96-byte packets in place at +272 and +368; func_0016E8B0 destroys
        // them with the same size and count.
        call(ctx, func_001023D0, self, e + RecordSceneElement::packets, RecordSceneElement::packet_constructor,
             RecordSceneElement::packet_destructor, RecordSceneElement::packet_size, 2u);
        RecordSceneItem::element.set(ctx, item, e);
        call(ctx, func_0015E2A0, self, e, 1u);
    } else {
        item_refused(item, "element", RecordSceneElement::size);
        RecordSceneItem::element.set(ctx, item, 0);
    }
}

// Fills the item from a record. The picture is made on the first call and reused later, so the
// halfword at +2 of the record counts only when the picture is created.
GUEST_FUNCTION_EU(0x0016E340, 0x2E0, func_0016E340) {
    u32 item = arg<0>(ctx), rec = arg<1>(ctx);
    u32 pic = RecordSceneItem::picture.get(ctx, item);
    if (pic == 0) {
        pic = call(ctx, func_00100670, self, 112u);
        if (pic != 0) call(ctx, func_00160730, self, pic);
        RecordSceneItem::picture.set(ctx, item, pic);
        // The item's slot, kind and state are left as they were, and since picture stays 0 the
        // next call tries the allocation again.
        if (pic == 0) {
            item_refused(item, "picture", 112);
            return;
        }
        call(ctx, func_00160090, self, pic, (u32)ld<u16>(ctx, rec + 2));
    }
    Frame frame(ctx, 0x10);
    // The signed 16-bit coordinates become a float vector with third part 0 and fourth part 1; f2u
    // passes the bit patterns, because the helper stores plain words.
    u32 point = e2d_put_words(ctx, frame.at(0), f2u(cvt_s_w(ld<s16>(ctx, rec + 12))), f2u(cvt_s_w(ld<s16>(ctx, rec + 14))), 0, f2u(1.0f));
    vcall(ctx, pic, LayoutItem::vtable.offset, 48, self, point);
    // A nonzero word at +28 takes precedence; the one at +24 is used only when +28 is 0.
    if (ld<u32>(ctx, rec + 28) != 0) {
        call(ctx, func_00160610, self, pic, ld<u32>(ctx, rec + 20), ld<u32>(ctx, rec + 28));
    } else {
        call(ctx, func_00160510, self, pic, ld<u32>(ctx, rec + 20), ld<u32>(ctx, rec + 24));
    }
    // A second point is written only when it differs from the first in at least one coordinate:
    // (10, 20) and (10, 30) count as different. For equal points these picture fields are not
    // touched.
    if (ld<s16>(ctx, rec + 16) != ld<s16>(ctx, rec + 12) || ld<s16>(ctx, rec + 18) != ld<s16>(ctx, rec + 14)) {
        e2d_put_words(ctx, pic + 16, f2u(cvt_s_w(ld<s16>(ctx, rec + 16))), f2u(cvt_s_w(ld<s16>(ctx, rec + 18))), 0, f2u(1.0f));
        st<u8>(ctx, pic + 1, 1);
        st<u32>(ctx, pic + 4, 0);
    }
    // Only bit 0 of the halfword matters here, passed as 0 or 1, so 2 gives 0 and 3 gives 1. The
    // whole halfword is kept as kind below.
    vcall(ctx, pic, LayoutItem::vtable.offset, 68, self, (ld<u16>(ctx, rec) & 1) != 0 ? 1u : 0u);
    u32 colour = pic + 48;
    // The four bytes are scaled so that 128 is 1.0: 64 gives 0.5, and 255 gives about 1.99, so
    // values above 1 are possible.
    call(ctx, func_00162D00, self, colour, fdiv(cvt_s_w(ld<u8>(ctx, rec + 4)), 128.0f));
    call(ctx, func_00162CF0, self, colour, fdiv(cvt_s_w(ld<u8>(ctx, rec + 5)), 128.0f));
    call(ctx, func_00162CE0, self, colour, fdiv(cvt_s_w(ld<u8>(ctx, rec + 6)), 128.0f));
    call(ctx, func_00162CD0, self, colour, fdiv(cvt_s_w(ld<u8>(ctx, rec + 7)), 128.0f));
    vcall(ctx, pic, LayoutItem::vtable.offset, 44, self);
    call(ctx, func_0015F270, self, item, rec + 8);
    // The slot receives the picture only after it has been set up; the readiness check in
    // func_0016DFD0 reads it from there and not from the picture member.
    LayoutSlot::item.set(ctx, item, pic);
    RecordSceneItem::kind.set(ctx, item, ld<u16>(ctx, rec));
    RecordSceneItem::state.set(ctx, item, 0);
}

// Passes one call to each member in turn: element, view, second set, slot base, own set and list.
// Members that were refused or never made are skipped, while the own set, being part of the item,
// is called without a test.
GUEST_FUNCTION_EU(0x0016E050, 0x90, func_0016E050) {
    u32 item = arg<0>(ctx);
    u32 e = RecordSceneItem::element.get(ctx, item);
    if (e != 0) vcall(ctx, e, RecordSceneElement::vtable.offset, 44, self);
    u32 view = RecordSceneItem::view.get(ctx, item);
    if (view != 0) call(ctx, func_00162440, self, view);
    u32 second = RecordSceneItem::second_set.get(ctx, item);
    if (second != 0) vcall(ctx, second, RecordSet::vtable.offset, RecordSet::slot_stop, self, RecordSceneItem::scene_node.get(ctx, item));
    call(ctx, func_0015F290, self, item);
    call(ctx, func_00194CA0, self, item + RecordSceneItem::set, 0u);
    u32 handle = RecordSceneItem::list_handle.get(ctx, item);
    if (handle != 0) call(ctx, func_003B7900, self, handle);
}

// Releases what the build and set-up made. The item's slot +104, the set reset and the slot base's
// step all run while the members still exist; only then are they deleted and their words cleared.
GUEST_FUNCTION_EU(0x0016E740, 0x110, func_0016E740) {
    u32 item = arg<0>(ctx);
    u32 view = item_system_view(ctx, self);
    vcall(ctx, view, LayoutView::vtable.offset, 52, self);
    call(ctx, func_001624B0, self, view, 1u);
    vcall(ctx, item, LayoutSlot::vtable.offset, 104, self);
    call(ctx, func_0019A1F0, self, item + RecordSceneItem::set);
    call(ctx, func_0015F7F0, self, item);
    item_delete(ctx, item, RecordSceneItem::element.offset, RecordSceneElement::vtable.offset, 8, self);
    item_delete(ctx, item, RecordSceneItem::picture.offset, LayoutItem::vtable.offset, 108, self);
    item_delete(ctx, item, RecordSceneItem::view.offset, LayoutView::vtable.offset, 8, self);
    item_delete(ctx, item, RecordSceneItem::scene_node.offset, Node::vtable.offset, 8, self);
    // The handle keeps its vtable word at +4, where func_0016E850 writes it, so the offset is
    // given as a number.
    item_delete(ctx, item, RecordSceneItem::list_handle.offset, 4, 8, self);
}

GUEST_FUNCTION_EU(0x0016EA10, 0xD0, func_0016EA10) {
    u32 item = arg<0>(ctx), run = arg<1>(ctx), argument = arg<2>(ctx);
    RecordSceneItem::flags.set(ctx, item, (u16)(RecordSceneItem::flags.get(ctx, item) | RecordSceneItem::second_active));
    // The rebuild of the own arrays comes before item_second_set, which copies the entry table
    // from the item.
    if (run != 0) call(ctx, func_00197410, self, item + RecordSceneItem::set);
    // The flag stays set even though no second set is made in this case.
    if (argument == 0) return;
    u32 s = item_second_set(ctx, item, self);
    if (s != 0) vcall(ctx, s, RecordSet::vtable.offset, RecordSet::slot_load, self, argument);
}

GUEST_FUNCTION_EU(0x0016EAE0, 0xE0, func_0016EAE0) {
    u32 item = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    // The own set loads first, so the second set copies the entry table as this load leaves it.
    call(ctx, func_0019A0F0, self, item + RecordSceneItem::set, a, b);
    // a and b point to words. A second set is needed only when b's word is nonzero and differs
    // from a's: 5 and 7 make one, 5 and 5 or 5 and 0 do not.
    if (ld<u32>(ctx, b) == 0 || ld<u32>(ctx, b) == ld<u32>(ctx, a)) return;
    u32 s = item_second_set(ctx, item, self);
    if (s != 0) vcall(ctx, s, RecordSet::vtable.offset, RecordSet::slot_read, self, b);
}

// ---- The record scene element and the object-list handle ------------------------------------------------
GUEST_FUNCTION_EU(0x0016E8B0, 0xF0, func_0016E8B0) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e != 0) {
        // Puts the vtables and the root distance back to this class before the packets and the
        // base class are destroyed.
        item_element_level(ctx, e);
        call(ctx, func_00102360, self, e + RecordSceneElement::packets, RecordSceneElement::packet_destructor,
             RecordSceneElement::packet_size, 2u);
        call(ctx, func_0014CEA0, self, e, 0u);
        // The root part is destroyed for any nonzero flag, but the memory is freed only when the
        // low 16 bits are positive: 0xFFFFFFFF does the first alone, 1 does both, and 0 leaves the
        // root to the caller.
        if (flags != 0) {
            // 480 is the vtable word of the root part, 464 + 16. The destructor is then taken
            // straight from that vtable's slot +12.
            st<u32>(ctx, e + 480, RootObject::vt_root);
            call_ptr(ctx, ld<u32>(ctx, RootObject::vt_root + 12), self, e + RecordSceneElement::root_part);
        }
        if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, e);
    }
    ret(ctx, e);
}

// Picks the packet that goes with the current display half and calls its slot +16. The half must
// be 0 or 1, giving +272 or +368, since only two packets exist.
GUEST_FUNCTION_EU(0x0016EE90, 0x40, func_0016EE90) {
    u32 e = arg<0>(ctx);
    u32 half = ld<u32>(ctx, ld<u32>(ctx, display_buffers_ptr) + 40);
    u32 packet = e + RecordSceneElement::packets + RecordSceneElement::packet_size * half;
    vcall(ctx, packet, 8, 16, self);
}

namespace {
// Gets from the root part to the element with the distance kept at +20. If the root lies at
// element + 464 the distance is 0 and the result is p - 464; if it lies elsewhere the distance
// makes up the difference.
KV_INLINE void item_element_entry(GuestContext* ctx, GuestFunction fn) {
    u32 p = arg<0>(ctx);
    set_reg(ctx, A0, p + ld<u32>(ctx, p + 20) - RecordSceneElement::root_part);
    jump(ctx, fn);
}
// The member part lies at a fixed place in the element, so a plain subtraction of 160 is enough.
KV_INLINE void item_member_entry(GuestContext* ctx, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) - RecordSceneElement::member);
    jump(ctx, fn);
}
}  // namespace
// The first four of these entries take the address of the root part and the last two that of the
// member part; the two ways to func_0016E8B0 reach the same destructor.
GUEST_FUNCTION_EU(0x0016EED0, 0x10, func_0016EED0) { item_element_entry(ctx, func_0014C8A0); }
GUEST_FUNCTION_EU(0x0016EEE0, 0x10, func_0016EEE0) { item_element_entry(ctx, func_0014C900); }
GUEST_FUNCTION_EU(0x0016EEF0, 0x10, func_0016EEF0) { item_element_entry(ctx, func_0014CDF0); }
GUEST_FUNCTION_EU(0x0016EF00, 0x10, func_0016EF00) { item_element_entry(ctx, func_0016E8B0); }
GUEST_FUNCTION_EU(0x0016EF10, 0x10, func_0016EF10) { item_member_entry(ctx, func_0016EE90); }
GUEST_FUNCTION_EU(0x0016EF20, 0x10, func_0016EF20) { item_member_entry(ctx, func_0016E8B0); }

// Destructor of the object-list handle, also reached with 0, which it returns unchanged. The list
// is released before the handle's memory, and the memory is freed only for a positive low halfword
// of the flags.
GUEST_FUNCTION_EU(0x0016E850, 0x60, func_0016E850) {
    u32 h = arg<0>(ctx), flags = arg<1>(ctx);
    if (h != 0) {
        st<u32>(ctx, h + 4, item_list_handle_vtable);
        call(ctx, func_003B7B10, self, h);
        if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, h);
    }
    ret(ctx, h);
}

}  // namespace guest
