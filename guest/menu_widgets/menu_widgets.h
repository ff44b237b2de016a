// The menu widgets: the widget classes on the Task with their fade machine and background
// parts, the item lists, and the records they share.
#pragma once
#include "guest/frame_core/frame_core.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100670);      // mem_alloc
GUEST_DECLARE(func_001004B0);      // mem_free
GUEST_DECLARE(func_00100430);      // mem_free_array (the array block's header)
GUEST_DECLARE(func_001022C0);      // array delete (array, element destructor)
GUEST_DECLARE(func_00102580);      // array construction with header
GUEST_DECLARE(func_00139590);   // get_system
GUEST_DECLARE(func_0013A040);   // task_construct
GUEST_DECLARE(func_00139F30);   // task_destruct
GUEST_DECLARE(func_00139AB0);   // task_end
GUEST_DECLARE_EU(func_0013AA20);   // get_scheduler
GUEST_DECLARE_EU(func_0013A4F0);   // task_start
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);   // object_construct (RootObject)
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);   // 2D sprite element constructor
GUEST_DECLARE_EU(func_0022AC70);   // variant package entry by id
GUEST_DECLARE_EU(func_00223D10);   // MenuItemText destructor
GUEST_DECLARE_EU(func_00227950);   // widget_layout
GUEST_DECLARE_EU(func_00228DA0);   // FadeWidget stage body

// A widget: the Task (+0..+55, vptrs +56, +20, +36), its object-tree node at +60, the fade
// stage and the item stage.
namespace MenuWidget {
constexpr Field<u32, 4> item_storage;  // the Task's item storage
constexpr Field<u32, 20> vptr_b;
constexpr Field<u32, 36> vptr_c;
constexpr Field<u32, 48> task_state;
constexpr Field<u32, 56> vptr;
constexpr u32 node = 60;
constexpr Field<u32, 60> node_parent;
constexpr Field<u32, 64> node_next;
constexpr Field<u32, 68> node_child;
constexpr Field<u32, 72> node_vptr;
constexpr Field<u32, 76> node_word76;
constexpr Field<f32, 80> node_float;
constexpr Field<f32, 84> node_step;
constexpr Field<u32, 88> node_word88;
constexpr Field<u8, 92> node_byte;
constexpr Field<u32, 96> node_word96;
constexpr Field<u32, 100> node_word100;
constexpr Field<u16, 104> fade_state;
constexpr Field<u16, 106> selector;
constexpr Field<u32, 108> frame_part;
constexpr Field<u32, 112> image_part;
constexpr Field<f32, 116> widest;
constexpr Field<u16, 120> text_id;
constexpr Field<u32, 124> text_data;
constexpr Field<u32, 128> text_style;
constexpr Field<f32, 132> column_x;
constexpr Field<f32, 136> column_y;
constexpr Field<u32, 140> items;
constexpr Field<f32, 144> row_pitch;
constexpr Field<u16, 148> item_count;
constexpr Field<u16, 150> first_visible;
constexpr Field<u8, 152> items_not_owned;
}  // namespace MenuWidget

// The widget slots the menu screens call (vptr at +56) and the size of an item row.
namespace MenuWidget {
constexpr u32 row_size = 528;
constexpr u32 slot_delete = 44, slot_finished = 120, slot_position = 128, slot_get_position = 132, slot_size = 136,
              slot_extent = 140, slot_close = 160;
// A class level's four tables, stored at +56, +20, +36 and +72 as its constructor stores them; each
// an address or a two-release DataAddr.
template <class Table>
KV_INLINE void set_tables(GuestContext* ctx, u32 w, const Table (&vt)[4]) {
    st<u32>(ctx, w + 56, vt[0]);
    st<u32>(ctx, w + 20, vt[1]);
    st<u32>(ctx, w + 36, vt[2]);
    st<u32>(ctx, w + 72, vt[3]);
}
// The class tables of the widget chain's levels under a list widget's own, each in the order
// +56, +20, +36, +72: the item list's, the plain widget's and the fade widget's.
constexpr DataAddr vt_item_list[4] = {0x004D8C60, 0x004D8C68, 0x004D8C74, 0x004D8CB0};
constexpr DataAddr vt_widget[4] = {0x004D8D90, 0x004D8D98, 0x004D8DA4, 0x004D8DE0};
constexpr DataAddr vt_fade[4] = {0x004D8E50, 0x004D8E58, 0x004D8E64, 0x004D8EA0};
}  // namespace MenuWidget

GUEST_DECLARE_EU(func_00226380);  // ItemListWidget stage body
GUEST_DECLARE_EU(func_00228060);  // MenuWidget stage body
GUEST_DECLARE_EU(func_00228FC0);  // widget task destructor
// The levels a list widget's subclass destructor runs under its own tables: the item list's, the
// widget's and the fade widget's, each under its tables with its stage body, then the widget's
// task level (which frees nothing).
KV_INLINE void item_list_widget_levels_destroy(GuestContext* ctx, u32 w, u32 ra) {
    MenuWidget::set_tables(ctx, w, MenuWidget::vt_item_list);
    call(ctx, func_00226380, ra, w);
    MenuWidget::set_tables(ctx, w, MenuWidget::vt_widget);
    call(ctx, func_00228060, ra, w);
    MenuWidget::set_tables(ctx, w, MenuWidget::vt_fade);
    call(ctx, func_00228DA0, ra, w);
    call(ctx, func_00228FC0, ra, w, 0u);
}

// Fade states of a widget.
constexpr u16 k_fade_constructed = 0, k_fade_idle = 1, k_fade_in = 2, k_fade_shown = 3, k_fade_out = 4;

// Widget vtable slots (vptr at +56).
constexpr u32 k_mw_slot_shown = 112, k_mw_slot_faded = 116, k_mw_slot_set_level = 152,
              k_mw_slot_level = 156, k_mw_slot_make_items = 180;

// A widget part (frame or image): a 2D header +0..+36 (vptr +36), a RootObject at +48.
namespace WidgetPart {
constexpr Field<f32, 0> x;
constexpr Field<f32, 4> y;
constexpr Field<f32, 8> z;
constexpr Field<f32, 12> w;
constexpr Field<f32, 16> width;
constexpr Field<f32, 20> height;
constexpr Field<f32, 24> cell_w;
constexpr Field<f32, 28> cell_h;
constexpr Field<f32, 32> scale;
constexpr Field<u32, 36> vptr;
constexpr u32 root = 48;
constexpr Field<u32, 64> root_vptr;
constexpr Field<u32, 68> picture;
constexpr Field<u32, 72> record;
constexpr Field<u32, 76> texture;
constexpr u32 element_a = 80, element_b = 464;
constexpr Field<u8, 848> record_not_owned;
constexpr Field<u8, 849> centred;
constexpr Field<u32, 864> cells;            // the FramePart's nine frame elements
constexpr Field<u32, 864> picture_element;  // the ImagePart's own sprite element
constexpr u32 size_of = 880;
}  // namespace WidgetPart

// A MenuItemText, as the widgets measure it.
namespace MenuItemText {
constexpr Field<f32, 440> margin_a;
constexpr Field<f32, 448> margin_b;
constexpr Field<f32, 456> width;
constexpr u32 size_of = 528;
}  // namespace MenuItemText

// The VariantPackage (52 bytes): archive file 1560's buffer and reader, the embedded
// ResourcePackage view of the variant file, the variant file's buffer, the texture of id 3.
namespace VariantPackage {
constexpr Field<u32, 0> file_buffer;
constexpr Field<u32, 4> file_reader;
constexpr u32 view = 8;
constexpr Field<u32, 44> variant_buffer;
constexpr Field<u32, 48> texture;
constexpr u32 size_of = 52;
}  // namespace VariantPackage

// The CursorHighlight (53888 bytes): a RootObject (vptr +16), the band's place and size, the
// band element, and the HighlightSpritePool at +64.
namespace CursorHighlight {
constexpr Field<u32, 16> vptr;
constexpr Field<f32, 20> phase;
constexpr Field<f32, 32> x;
constexpr Field<f32, 36> y;
constexpr Field<f32, 40> depth;
constexpr Field<f32, 48> width;
constexpr Field<f32, 52> height;
constexpr Field<u32, 56> band;
constexpr u32 pool = 64;
constexpr u32 size_of = 53888;
}  // namespace CursorHighlight

// The HighlightSpritePool: 160 HighlightSprites, then its vectors, words and vptr.
namespace HighlightSpritePool {
constexpr u32 sprites = 160;
constexpr u32 vector_a = 53760, vector_b = 53792;
constexpr Field<f32, 53776> scale;
constexpr Field<u32, 53780> word_a;
constexpr Field<u32, 53784> word_b;
constexpr Field<u8, 53808> flag;
constexpr Field<u32, 53812> vptr;
}  // namespace HighlightSpritePool

// A HighlightSprite (336 bytes): state, its sprite element at +16 (vptr at +24), its own vptr.
namespace HighlightSprite {
constexpr Field<u16, 0> state;
constexpr u32 element = 16;
constexpr Field<f32, 320> scale;
constexpr Field<u32, 324> vptr;
constexpr u32 size_of = 336;
}  // namespace HighlightSprite

// The ItemListWidget's list fields, after the MenuWidget's; the frame core's ListCursor is embedded at +168.
namespace ItemListWidget {
constexpr Field<u32, 156> highlight;
constexpr Field<u32, 160> curve;
constexpr Field<u16, 164> port;
constexpr Field<u8, 166> highlight_on;
constexpr Field<u8, 167> input_enabled;
constexpr u32 cursor_record = 168;  // ListCursor; the widget's own methods read its words unsigned
constexpr Field<u16, cursor_record + ListCursor::count.offset> count;
constexpr Field<u16, cursor_record + ListCursor::visible.offset> rows;
constexpr Field<u16, cursor_record + ListCursor::cursor.offset> cursor;
constexpr Field<u16, cursor_record + ListCursor::first.offset> first;
constexpr Field<u8, cursor_record + ListCursor::wrap.offset> wrap;
constexpr Field<u16, 178> repeat;
constexpr Field<u8, 180> decided;
constexpr Field<u8, 181> confirm_locked;
constexpr Field<u8, 182> cancel_locked;
constexpr Field<u8, 183> page_keys;
constexpr Field<s16, 184> decision;
constexpr Field<u32, 188> enabled;
constexpr Field<u8, 192> size_locked;
constexpr Field<u8, 193> fixed_rows_asked;
constexpr Field<u16, 194> fixed_rows;
constexpr u32 size_of = 196;
}  // namespace ItemListWidget

// The ModelElementList's own fields beside its composite element (element list from +0, its
// VertexStream at +288, the RootObject side's base at +928).
namespace ModelElementList {
constexpr Field<u32, 256> root;
constexpr Field<u16, 264> count;
constexpr Field<f32, 268> opacity;
constexpr Field<u32, 272> records;
constexpr u32 stream = 288;
constexpr Field<u16, 898> owner_word;
constexpr Field<u32, 912> owner;
constexpr Field<u32, 916> colour;
constexpr Field<u32, 920> direction;
constexpr Field<u32, 924> matrix;
constexpr u32 root_base = 928;
}  // namespace ModelElementList

// A destructor's delete flag: its low 16 bits, read as signed, above 0 free the object.
KV_INLINE bool mw_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }

// The active part: the ImagePart for selector 2, the FramePart for 1, else none.
KV_INLINE u32 mw_active_part(GuestContext* ctx, u32 w) {
    u16 s = MenuWidget::selector.get(ctx, w);
    if (s == 2) return MenuWidget::image_part.get(ctx, w);
    if (s == 1) return MenuWidget::frame_part.get(ctx, w);
    return 0;
}

// The widest item from the first visible one on: width plus the two margins it is measured with.
KV_INLINE f32 mw_widest(GuestContext* ctx, u32 w) {
    f32 best = 0.0f;
    for (u16 i = MenuWidget::first_visible.get(ctx, w); i < MenuWidget::item_count.get(ctx, w); ++i) {
        poll(ctx);
        u32 item = MenuWidget::items.get(ctx, w) + MenuItemText::size_of * i;
        f32 width = fadd(fadd(MenuItemText::width.get(ctx, item), MenuItemText::margin_b.get(ctx, item)),
                         MenuItemText::margin_a.get(ctx, item));
        if (width > best) best = width;
    }
    return best;
}

// Hide: the fade-out restarts at 1.0 unless one is running.
KV_INLINE void mw_hide(GuestContext* ctx, u32 w, u32 ra) {
    if (MenuWidget::fade_state.get(ctx, w) == k_fade_out) return;
    MenuWidget::fade_state.set(ctx, w, k_fade_out);
    vcall(ctx, w, MenuWidget::vptr.offset, k_mw_slot_set_level, ra, 1.0f);
}

// A part's release of its source: the picture, the packet record unless the caller supplied it,
// and the texture.
KV_INLINE void mw_part_release(GuestContext* ctx, u32 part, u32 ra) {
    using namespace WidgetPart;
    picture.set(ctx, part, 0);
    if (record_not_owned.get(ctx, part) == 1) {
        record.set(ctx, part, 0);
        record_not_owned.set(ctx, part, 0);
    } else {
        u32 r = record.get(ctx, part);
        if (r != 0) vcall(ctx, r, 28, 8, ra, 1u);
        record.set(ctx, part, 0);
    }
    u32 t = texture.get(ctx, part);
    if (t != 0) vcall(ctx, t, 60, 8, ra, 1u);
    texture.set(ctx, part, 0);
}

// Slot `slot` of a part element's RootObject (its pointer at element +12, the root's vptr at +16).
KV_INLINE u32 mw_element_root_call(GuestContext* ctx, u32 element, u32 slot, u32 ra, u32 value) {
    return vcall(ctx, ld<u32>(ctx, element + 12), 16, slot, ra, value);
}

GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);   // draw_entry_ready

// What every part does for its own RootObject and its two text elements; the frame and image
// parts add their own elements around it.
KV_INLINE void mw_part_flag(GuestContext* ctx, u32 p, u32 b, u32 ra) {
    st<u8>(ctx, p + 56, (u8)b);
    mw_element_root_call(ctx, p + WidgetPart::element_a, 28, ra, b);
    mw_element_root_call(ctx, p + WidgetPart::element_b, 28, ra, b);
}

// 1 when the part's draw entry (3 or 0) and both elements are ready; both are always asked.
KV_INLINE u32 mw_part_ready(GuestContext* ctx, u32 p, u32 ra) {
    u32 r = 1;
    u32 s = call(ctx, func_001419B0, ra, p + WidgetPart::root);
    if (s != 3 && s != 0) r = 0;
    if ((mw_element_root_call(ctx, p + WidgetPart::element_a, 24, ra, 0) & 0xFF) == 0) r = 0;
    if ((mw_element_root_call(ctx, p + WidgetPart::element_b, 24, ra, 0) & 0xFF) == 0) r = 0;
    return r;
}

// The draw step: a reset entry is stamped with the frame counter, then both elements step.
KV_INLINE void mw_part_draw(GuestContext* ctx, u32 p, u32 ra) {
    if (call(ctx, func_001419B0, ra, p + WidgetPart::root) == 1) {
        st<u32>(ctx, p + 48, 2);
        st<u32>(ctx, p + 60, ld<u32>(ctx, call(ctx, func_00139590, ra) + 40));
    }
    vcall(ctx, p + WidgetPart::element_a, 8, 44, ra);
    vcall(ctx, p + WidgetPart::element_b, 8, 44, ra);
}

// The reset: the draw entry back to 1, both elements reset with the value and hidden.
KV_INLINE void mw_part_reset(GuestContext* ctx, u32 p, u32 value, u32 ra) {
    st<u8>(ctx, p + 56, 0);
    st<u32>(ctx, p + 48, 1);
    vcall(ctx, p + WidgetPart::element_a, 8, 112, ra, value);
    vcall(ctx, p + WidgetPart::element_b, 8, 112, ra, value);
    mw_element_root_call(ctx, p + WidgetPart::element_a, 28, ra, 1u);
    mw_element_root_call(ctx, p + WidgetPart::element_b, 28, ra, 1u);
}

// What a widget owns, released: the item array (unless another object owns it), the count, the
// selector, both parts (deleted through slot +8) and the Task's item storage.
KV_INLINE void mw_release_contents(GuestContext* ctx, u32 w, u32 ra) {
    using namespace MenuWidget;
    if (items_not_owned.get(ctx, w) == 0) {
        call(ctx, func_001022C0, ra, items.get(ctx, w), 0x00223D10u);
        items.set(ctx, w, 0);
    }
    item_count.set(ctx, w, 0);
    selector.set(ctx, w, 0);
    const u32 parts[2] = {frame_part.offset, image_part.offset};
    for (u32 field : parts) {  // no poll: two parts
        u32 part = ld<u32>(ctx, w + field);
        if (part != 0) vcall(ctx, part, WidgetPart::vptr.offset, 8, ra, 1u);
        st<u32>(ctx, w + field, 0);
    }
    u32 storage = item_storage.get(ctx, w);
    if (storage != 0) call(ctx, func_00100430, ra, storage - 16);
    item_storage.set(ctx, w, 0);
}

}  // namespace guest

namespace guest {

GUEST_DECLARE(func_00100530);      // mem_alloc_array
GUEST_DECLARE_EU(func_00147190);   // text element constructor
GUEST_DECLARE_EU(func_00147070);   // text layout defaults
GUEST_DECLARE_EU(func_00145F50);   // text parts from a data block
GUEST_DECLARE_EU(func_001467C0);   // text set-up from character codes
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);   // Element2D set_position
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);   // colour record alpha
GUEST_DECLARE_EU(func_00228990);   // widget part set-up

// The rest of a MenuItemText (vptr at +8, RootObject virtual base at +496).
namespace MenuItemTextFields {
constexpr Field<u32, 8> vptr;
constexpr Field<u32, 12> root;
constexpr u32 colour = 192;
constexpr Field<u32, 216> vptr_b;
constexpr Field<u32, 220> vptr_c;
constexpr Field<u32, 416> refresh_word;
constexpr Field<f32, 452> margin_c;
constexpr Field<f32, 460> height;
constexpr Field<u16, 488> layout_flags;
constexpr Field<s32, 492> indent;
constexpr u32 own_root = 496;
}  // namespace MenuItemTextFields

// The set-up with created items: the part, the owned item array from the widget's slot +180, the
// widest item, the column offsets cleared, then the layout.
KV_INLINE void mw_setup_with_items(GuestContext* ctx, u32 w, u32 list, u32 mode, u32 source, u32 record, u32 ra) {
    call(ctx, func_00228990, ra, w, mode, source, record);
    MenuWidget::items_not_owned.set(ctx, w, 0);
    MenuWidget::items.set(ctx, w, vcall(ctx, w, MenuWidget::vptr.offset, k_mw_slot_make_items, ra, list, record));
    MenuWidget::widest.set(ctx, w, mw_widest(ctx, w));
    MenuWidget::column_x.set(ctx, w, 0.0f);
    MenuWidget::column_y.set(ctx, w, 0.0f);
    MenuWidget::row_pitch.set(ctx, w, 0.0f);
    call(ctx, func_00227950, ra, w);
}

}  // namespace guest
