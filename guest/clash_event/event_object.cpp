// The clash event's base layer: construction and destruction, the start preparation of each
// clash, the stop method, the screen element's steps, the battle's setters and the side lists.
#include "guest/clash_event/clash_event.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

namespace {
// Makes and takes down the event's base layer and, in between, starts and stops a clash and passes
// small changes to its parts. The start stores a fade holder that the stop releases and clears, so
// a second stop finds no holder to release. The destructor ends the embedded members in the
// reverse order of their making. In a vcall, the first number is where the object keeps its table
// pointer and the second is the method's byte offset in that table.
constexpr u32 event_vt_slot_table = 0x004CD900, event_vt_record_set = 0x004CD1B0;
constexpr u32 event_side_list_ctor = 0x001C4B70, event_side_list_dtor = 0x00139530;
constexpr u32 event_cursor_ctor = 0x001994D0, event_cursor_dtor = 0x0015AAC0;
}  // namespace

GUEST_FUNCTION_EU(0x001C49D0, 0x120, func_001C49D0) {
    u32 o = arg<0>(ctx);
    // The layer below is built before anything of this layer is written, so nothing it stores can
    // replace this layer's table pointer.
    call(ctx, func_0019B430, self, o);
    st<u32>(ctx, o + NovaburstEventBase::vtable, NovaburstEventBase::vt_base);
    for (u32 off = 204; off <= 216; off += 4) st<u32>(ctx, o + off, 0);  // no poll: four words
    st<u32>(ctx, o + 264, event_vt_slot_table);
    call(ctx, func_00157630, self, o + 240);
    call(ctx, func_001C67B0, self, o + NovaburstEventBase::own_table);
    for (u32 off = 268; off <= 276; off += 4) st<u32>(ctx, o + off, 0);  // no poll: three words
    call(ctx, func_001023D0, self, o + NovaburstEventBase::side_lists, event_side_list_ctor, event_side_list_dtor,
         SideObjectList::size, 2u);
    // setup_resting_values clears some of these again at the start step, such as 1476, 1484 and
    // 1596 to 1612. It does not touch 344, 348, 396, 400, 440, 1776 or 1904, which get their first
    // value here.
    const u32 words[] = {344, 348, 396, 400, 440, 1476, 1484, 1596, 1600, 1604, 1612, 1776, 1904};
    const u32 bytes[] = {420, 421, 434, 435, 436, 1492, 1908};
    for (u32 off : words) st<u32>(ctx, o + off, 0);  // no poll: a fixed list
    for (u32 off : bytes) st<u8>(ctx, o + off, 0);   // no poll: a fixed list
    call(ctx, func_002BB8B0, self, o + NovaburstEventBase::panel, 1u);
    call(ctx, func_001023D0, self, o + NovaburstEventBase::cursors, event_cursor_ctor, event_cursor_dtor, 24u, 2u);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x001C48B0, 0x120, func_001C48B0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    // The table pointer is set back to this layer's before the slot 24 call, so that call reaches
    // this layer's method even when a derived object is being destroyed.
    st<u32>(ctx, o + NovaburstEventBase::vtable, NovaburstEventBase::vt_base);
    vcall(ctx, o, NovaburstEventBase::vtable, 24, self);
    // The flag -1 is not above 0, so by the rule tested at the end of this method it asks for no
    // release. The members lie inside the event and have no memory of their own to give back.
    for (u32 k = 2; k-- > 0;) call(ctx, func_0015AAC0, self, o + NovaburstEventBase::cursors + 24 * k, (u32)-1);  // no poll: two
    call(ctx, func_002BB6E0, self, o + NovaburstEventBase::panel, (u32)-1);
    for (u32 k = 2; k-- > 0;) call(ctx, func_00139530, self, o + NovaburstEventBase::side_lists + SideObjectList::size * k, (u32)-1);  // no poll: two
    st<u32>(ctx, o + 264, event_vt_slot_table);
    vcall(ctx, o + NovaburstEventBase::own_table, 44, 12, self);
    call(ctx, func_001575C0, self, o + 240, (u32)-1);
    // From here on the object counts as the layer below: its table pointer changes first, then
    // that layer's slot 24 method is taken straight from the table.
    st<u32>(ctx, o + NovaburstEventBase::vtable, event_vt_record_set);
    call_ptr(ctx, ld<u32>(ctx, event_vt_record_set + 24), self, o);
    st<u32>(ctx, o + 16, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, o);
    call(ctx, func_001575C0, self, o, 0u);
    // Only the low 16 bits count, read as signed: 1 frees the event, while 0 and 0xFFFF (-1) leave
    // its memory to the owner. The address is returned either way and must not be used after a
    // release.
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, o);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x001C4B70, 0x50, func_001C4B70) {
    u32 list = arg<0>(ctx);
    // With the flag at 0 neither the pointer nor the array is set up here. The pointer leads into
    // the list object itself, so a byte copy of the list would still point at the first one's
    // array.
    if ((arg<1>(ctx) & 0xFFFF) != 0) {
        SideObjectList::array.set(ctx, list, list + SideObjectList::header);
        call(ctx, func_002AB2A0, self, list + SideObjectList::header, 16u, 0u);
    }
    ret(ctx, list);
}

namespace {
void event_start(GuestContext* ctx, u32 self) {
    u32 e = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    s32 state = NovaburstEventBase::state.get(ctx, e);
    // States 0 to 2 and 5 to 9 fill the side lists; 3, 4 and anything from 10 up skip that, as
    // does the resting 362. States 8 and 9 therefore get both the fade and the lists.
    bool lists = (state >= 0 && state <= 2) || (state >= 5 && state <= 9);
    if (state == 8 || state == 9) {
        u32 holder = call(ctx, func_00100670, self, ScreenFadeHolder::size);
        if (holder == 0) {
            // Without the holder the clash runs without its fade; nothing else uses it here.
            log_line("guest", "clash event start: no memory for the 1168-byte fade holder; the clash runs without its fade");
        } else {
            screen_fade_holder_build(ctx, holder, self);
            NovaburstEventBase::fade.set(ctx, e, holder);
            call(ctx, func_00172D00, self, holder);
            u32 layer = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
            call(ctx, func_00173150, self, holder + ScreenFadeHolder::fade_part, layer != 0 ? layer + 672 : 0u, 0.02f);
        }
    }
    if (lists) {
        for (u32 s = 0; s < 2; ++s) {
            poll(ctx);
            u32 f = NovaburstEventBase::fighter.get(ctx, e + 4 * s);
            if (f == 0) continue;
            u32 list = ld<u32>(ctx, e + NovaburstEventBase::side_lists + SideObjectList::size * s);
            u32 own = ld<u32>(ctx, ld<u32>(ctx, f + 368));
            s32 n = ld<s32>(ctx, own + 16);
            for (s32 i = 0; i < n; ++i) {
                poll(ctx);
                u32 item = call(ctx, func_002AAE30, self, own, (u32)i);
                // The list's count at that moment is the insert position, so items go to the end.
                // A list holding 2 that takes 3 more fills positions 2, 3 and 4, provided each
                // insert raises the count by one.
                call(ctx, func_002AB090, self, list, item, ld<u32>(ctx, list + 16));
            }
            // The count is read again after the inserts, so items that were in the list before
            // this start are also passed to the fighter's display part.
            s32 m = ld<s32>(ctx, list + 16);
            for (s32 i = 0; i < m; ++i) {
                poll(ctx);
                u32 item = call(ctx, func_002AAE30, self, list, (u32)i);
                vcall(ctx, f + Fighter::display_part, 276, 144, self, item);
            }
            call(ctx, func_002A56C0, self, f + 160);
        }
    }
    u32 set = NovaburstEventBase::record_set.get(ctx, e);
    if (set != 0) vcall(ctx, set, 200, 56, self, a, b);
    call(ctx, func_00195060, self, e, a, b);
    if (is_jp()) clash_character_step(ctx, e, self);
}
}  // namespace

GUEST_FUNCTION_EU(0x001C2280, 0x330, func_001C2280) { event_start(ctx, self); }
// The Japanese program's set-up adds the character step after the record set's start.
GUEST_FUNCTION_JP(0x001C3950, 980, func_001C2280) { event_start(ctx, self); }

GUEST_FUNCTION_EU(0x001C1CB0, 0xB0, func_001C1CB0) {
    u32 e = arg<0>(ctx);
    if (NovaburstEventBase::record_set.get(ctx, e) != 0) {
        vcall(ctx, NovaburstEventBase::record_set.get(ctx, e), 200, 36, self);
        // The pointer is read again because the slot 36 call could have changed it; the release
        // must not use a stale copy.
        u32 set = NovaburstEventBase::record_set.get(ctx, e);
        if (set != 0) vcall(ctx, set, 200, 20, self, 1u);
        NovaburstEventBase::record_set.set(ctx, e, 0);
    }
    u32 holder = NovaburstEventBase::fade.get(ctx, e);
    if (holder != 0) {
        vcall(ctx, holder, ScreenFadeHolder::vtable.offset, 8, self, 1u);
        NovaburstEventBase::fade.set(ctx, e, 0);
    }
    call(ctx, func_0019A360, self, e);
    u32 obj = NovaburstEventBase::record_object.get(ctx, e);
    if (obj != 0) {
        vcall(ctx, obj, 68, 8, self, 1u);
        NovaburstEventBase::record_object.set(ctx, e, 0);
    }
}

// The new value goes in before slot 36 is called, the same order setup_display uses for its
// display_depth. Without an element nothing happens.
GUEST_FUNCTION_EU(0x001C1530, 0x50, func_001C1530) {
    u32 el = NovaburstEventBase::screen_element.get(ctx, arg<0>(ctx));
    if (el == 0) return;
    call(ctx, func_0014E7A0, self, el, arg_f<0>(ctx));
    vcall(ctx, el, 8, 36, self);
}

namespace {
u32 event_draw_state(GuestContext* ctx, u32 el, u32 self) { return call(ctx, func_001419B0, self, ld<u32>(ctx, el + 12)); }
}  // namespace

// Acts only in draw state 1, while the next method acts only in the other states. For one state
// just one of the two reaches the element, so repeating a call whose state is already reached does
// nothing.
GUEST_FUNCTION_EU(0x001C1580, 0x50, func_001C1580) {
    u32 el = NovaburstEventBase::screen_element.get(ctx, arg<0>(ctx));
    if (el != 0 && event_draw_state(ctx, el, self) == 1) vcall(ctx, el, 8, 44, self);
}

GUEST_FUNCTION_EU(0x001C15D0, 0x50, func_001C15D0) {
    u32 el = NovaburstEventBase::screen_element.get(ctx, arg<0>(ctx));
    if (el != 0 && event_draw_state(ctx, el, self) != 1) vcall(ctx, el, 8, 40, self);
}

GUEST_FUNCTION_EU(0x001C4060, 0x20, func_001C4060) {
    u32 e = arg<0>(ctx), word = arg<1>(ctx);
    u32 meter = NovaburstEventBase::meter.get(ctx, e);
    // The meter is optional, as setup_prompt can leave it 0. The event keeps the word in that case
    // too.
    if (meter != 0) st<u32>(ctx, meter + 32, word);
    NovaburstEventBase::context.set(ctx, e, word);
}

GUEST_FUNCTION_EU(0x001C4080, 0x30, func_001C4080) {
    u32 e = arg<0>(ctx), side = arg<1>(ctx), f = arg<2>(ctx);
    st<u32>(ctx, e + 280 + 4 * side, f);
    // The fighter is read without a test, so it must not be 0, and the side must be 0 or 1. Side 1
    // writes the fighter at 284 and its word at 120.
    st<u32>(ctx, e + 112 + 4 * (side + 1), ld<u32>(ctx, f + 4128));
}

}  // namespace guest
