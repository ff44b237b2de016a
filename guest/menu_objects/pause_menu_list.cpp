// The pause menu's item list: a menu widget held as a virtual base, with the items of a pause
// item table named by the texts of the list's own text package, a header sprite cut from the
// system data block's picture, and the chosen item's value as its result.
#include "guest/menu_objects/menu_objects.h"
#include "guest/menu_widgets/menu_widgets.h"

namespace guest {

namespace {

// Runs a list object in guest memory through its whole life. func_002E2340 allocates it and copies
// one of two fixed item tables into it, func_002E3170 makes the resource table, and func_002E3270
// needs both to fill the widget and make the header sprite. func_002E2F00 then steps the list,
// reading the widget's words at +104, +180 and +184 to decide when a result is stored, and it
// needs the header to exist. func_002E3610 tears everything down. Calls that come in through the
// widget's own tables enter at the short functions at the end, which turn the pointer back into
// the list.
constexpr u32 pl_vt_widget[4] = {0x004DCF44, 0x004DCF4C, 0x004DCF58, 0x004DCF94};  // at +56, +20, +36, +72
// Indexed by the list kind, 0 or 1, like the arrays below. A pair is 4 bytes, so the 4 pairs of
// kind 0 end at 0x00411FC0, exactly where the table of kind 1 starts.
constexpr u32 pl_tables[2] = {0x00411FB0, 0x00411FC0};
// pl_pairs counts the end marker's pair and pl_items does not, so each pl_pairs entry is one more
// than its pl_items entry.
constexpr u32 pl_pairs[2] = {4, 5}, pl_items[2] = {3, 4}, pl_files[2] = {28, 29}, pl_questions[2] = {3, 5};
constexpr u32 pl_depth = 0x004FFE1C, pl_method_record = 0x004B45E8;
constexpr u16 pl_end_marker = 0xFFFF;
constexpr u32 pl_widget_offset = 40, pl_offset_word = 196;

u32 pl_widget(GuestContext* ctx, u32 l) { return PauseMenuList::widget.get(ctx, l); }

void pl_widget_tables(GuestContext* ctx, u32 vb, const u32 (&v)[4]) {
    st<u32>(ctx, vb + 56, v[0]);
    st<u32>(ctx, vb + 20, v[1]);
    st<u32>(ctx, vb + 36, v[2]);
    st<u32>(ctx, vb + 72, v[3]);
}

// Needs the list's widget pointer to be set already, because the widget's tables are written
// through it. The offset word becomes the distance between the widget's expected place, l + 40,
// and its real one, so it is 0 when the widget lies right inside the list. pl_adjust relies on it.
void pl_own_tables(GuestContext* ctx, u32 l) {
    st<u32>(ctx, l, PauseMenuList::vt_list);
    u32 vb = pl_widget(ctx, l);
    pl_widget_tables(ctx, vb, pl_vt_widget);
    st<u32>(ctx, vb + pl_offset_word, l + pl_widget_offset - vb);
}

// Pairs before the first end marker, looking at no more than `limit` pairs.
u32 pl_item_count(GuestContext* ctx, u32 table, u32 limit) {
    // The marker is looked for in the second half-word of a pair; the first half-word is the
    // item's value. Without a marker the result is `limit` itself.
    u32 n = 0;
    while (n < limit && ld<u16>(ctx, table + 4 * n + 2) != pl_end_marker) {
        poll(ctx);
        ++n;
    }
    return n;
}

u32 pl_sprite(GuestContext* ctx, u32 l) { return PauseMenuList::sprite.get(ctx, l); }
u32 pl_sprite_call(GuestContext* ctx, u32 s, u32 slot, u32 self) { return vcall(ctx, s, 8, slot, self); }

// An entry of the virtual base's tables: $a0 is the sub-object at `o` of the virtual base; the
// offset word there leads back to the list.
void pl_adjust(GuestContext* ctx, u32 o) {
    // With the sub-object at vb + o, the word is read from vb + 196 whatever o is. For o = 24 and
    // a widget at l + 40, $a0 is l + 64, the word is 0, and 64 is taken off again, which leaves l.
    u32 a0 = arg<0>(ctx);
    set_reg(ctx, A0, a0 + (u32)ld<s32>(ctx, a0 + pl_offset_word - o) - (pl_widget_offset + o));
}

// Cuts one half of the picture's height for the header: the upper part for player 0, the part
// starting at 24 for any other. The texture has to be filled before its width and height at +52
// and +54 are read.
void pl_header(GuestContext* ctx, u32 l, u32 player, u32 self) {
    u32 texture = menu_objects_alloc(ctx, func_00100670, 64, "pause list texture", self);
    call(ctx, func_0014F940, self, texture);
    PauseMenuList::texture.set(ctx, l, texture);
    u32 w72 = ld<u32>(ctx, call(ctx, func_00228540, self, pl_widget(ctx, l)) + 72);
    u32 pic = call(ctx, func_0022AC70, self, ld<u32>(ctx, call(ctx, func_00139590, self)), 8u);
    call(ctx, func_0014F0A0, self, texture, pic, w72, 0xFFFFFFFFu, 0u);
    u32 s = menu_objects_alloc(ctx, func_00100670, 384, "pause list header", self);
    call(ctx, func_0014E400, self, s, 1u);
    PauseMenuList::sprite.set(ctx, l, s);
    pl_sprite_call(ctx, s, 20, self);
    f32 w = cvt_s_w(ld<u16>(ctx, texture + 52)), half = cvt_s_w(ld<u16>(ctx, texture + 54) >> 1);
    // The 24 is fixed and not taken from the picture. With a height of 48, `half` is 24, so the
    // cut runs from 0 to 24 for player 0 and from 24 to 48 otherwise.
    f32 top = (s16)player != 0 ? 24.0f : 0.0f;
    st<u32>(ctx, s + 160, texture);
    st_f(ctx, s + 172, 0.0f);
    st_f(ctx, s + 176, top);
    st_f(ctx, s + 180, w);
    st_f(ctx, s + 184, fadd(top, half));
    st_f(ctx, s + 164, w);
    st_f(ctx, s + 168, half);
    call(ctx, func_00162CD0, self, s + 192, 0.0f);
    pl_sprite_call(ctx, s, 36, self);
    pl_sprite_call(ctx, s, 44, self);
}

}  // namespace

// Returns 0 for a kind above 1, before anything is allocated. A nonzero `begin` also calls the
// list's load slot, which has to wait until the items, count, file and question are stored.
GUEST_FUNCTION_EU(0x002E2340, 0x1C0, func_002E2340) {
    u32 kind = arg<0>(ctx), begin = arg<1>(ctx);
    if (kind > 1) {
        ret(ctx, 0);
        return;
    }
    Frame f(ctx, 0x20);
    u32 pairs = f.at(0);
    for (u32 i = 0; i < pl_pairs[kind]; ++i) {
        poll(ctx);
        st<u32>(ctx, pairs + 4 * i, ld<u32>(ctx, pl_tables[kind] + 4 * i));
    }
    u32 l = menu_objects_alloc(ctx, func_00100670, PauseMenuList::size, "pause list", self);
    call(ctx, func_002E37C0, self, l, 1u);
    // The marker pair is copied with the items. A table without one is taken whole rather than
    // read past its end.
    u32 m = 1 + pl_item_count(ctx, pairs, pl_pairs[kind]);
    // For kind 0, a marker in the fourth pair gives a count of 3 and m = 4. With no marker the
    // count is 4 and m would be 5, one pair past the copy on the frame.
    if (m > pl_pairs[kind]) {
        log_line("guest", "pause list: item table 0x%08X has no end marker; its %u pairs are taken as they are",
                 pl_tables[kind], pl_pairs[kind]);
        m = pl_pairs[kind];
    }
    u32 table = menu_objects_alloc(ctx, func_00100530, 4 * m, "pause list items", self);
    PauseMenuList::items.set(ctx, l, table);
    for (u32 i = 0; i < m; ++i) {
        poll(ctx);
        st<u32>(ctx, table + 4 * i, ld<u32>(ctx, pairs + 4 * i));
    }
    PauseMenuList::count.set(ctx, l, (u16)pl_items[kind]);
    PauseMenuList::file.set(ctx, l, pl_files[kind]);
    PauseMenuList::question.set(ctx, l, (u16)pl_questions[kind]);
    if (begin != 0) vcall(ctx, l, 0, PauseMenuBase::slot_load, self);
    ret(ctx, l);
}

// A nonzero second argument means the list is the complete object, so the widget is constructed
// here at l + 40. With 0 the caller must have set the widget pointer beforehand.
GUEST_FUNCTION_EU(0x002E37C0, 0xC0, func_002E37C0) {
    u32 l = arg<0>(ctx);
    if ((s16)arg<1>(ctx) != 0) {
        PauseMenuList::widget.set(ctx, l, l + pl_widget_offset);
        call(ctx, func_002265B0, self, l + pl_widget_offset);
    }
    st<u32>(ctx, l, PauseMenuBase::vt_base);
    pl_own_tables(ctx, l);
    // The release function tests the first three of these pointers, so they must be 0 before a
    // list that was never loaded can be torn down.
    PauseMenuList::sprite.set(ctx, l, 0);
    PauseMenuList::texture.set(ctx, l, 0);
    PauseMenuList::table.set(ctx, l, 0);
    PauseMenuList::items.set(ctx, l, 0);
    ret(ctx, l);
}

GUEST_FUNCTION_EU(0x002E3170, 0x70, func_002E3170) {
    u32 l = arg<0>(ctx);
    // An existing table is kept, so a repeated call neither allocates nor loads again.
    if (PauseMenuList::table.get(ctx, l) != 0) return;
    u32 t = menu_objects_alloc(ctx, func_00100670, ResourceTable::size, "pause list resource table", self);
    call(ctx, func_002DCC30, self, t);
    PauseMenuList::table.set(ctx, l, t);
    call(ctx, func_002DCAB0, self, t, 8u);
    Frame f(ctx, 0x10);
    st<u8>(ctx, f.at(0), 0);
    call(ctx, func_002DC950, self, t, PauseMenuList::file.get(ctx, l), f.at(0), 0u);
}

// With no resource table the answer is 0, and the table is not asked.
GUEST_FUNCTION_EU(0x002E3140, 0x30, func_002E3140) {
    u32 t = PauseMenuList::table.get(ctx, arg<0>(ctx));
    ret(ctx, t != 0 ? call(ctx, func_002DC7D0, self, t, 0xFFFFFFFFu) : 0u);
}

GUEST_FUNCTION_EU(0x002E3270, 0x3A0, func_002E3270) {
    u32 l = arg<0>(ctx), player = arg<1>(ctx), word_a = arg<2>(ctx), word_b = arg<3>(ctx);
    u32 table = PauseMenuList::table.get(ctx, l), w = pl_widget(ctx, l);
    call(ctx, func_002DC7D0, self, table, 0xFFFFFFFFu);
    // The limit is the item count plus one, which is the number of pairs func_002E2340 copied: 3 +
    // 1 = 4 for kind 0. The scan therefore stays inside the list's own copy even when it has no
    // marker.
    u32 n = pl_item_count(ctx, PauseMenuList::items.get(ctx, l), PauseMenuList::count.get(ctx, l) + 1u);
    u32 texts = menu_objects_alloc(ctx, func_00100530, 4 * (n + 1), "pause list texts", self);
    Frame f(ctx, 0x20);
    u32 pkg = f.at(0), bound = f.at(4), pair = f.at(8);
    st<u32>(ctx, pkg, call(ctx, func_002DC6A0, self, table, 0u));
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        // Texts are picked by the item's position in the table, not by its value, so the package's
        // text order has to match the item order.
        u32 block = call(ctx, func_002C6480, self, pkg, (u32)ld<u16>(ctx, variant_index));
        call(ctx, func_002C6470, self, bound, block);
        st<u32>(ctx, texts + 4 * i, call(ctx, func_002C6450, self, bound, i));
    }
    // The array has n + 1 words so that a null can close it.
    st<u32>(ctx, texts + 4 * n, 0);
    // The last two words go on in the opposite order from the one in which they arrived.
    call(ctx, func_00225F70, self, w, (u32)(s32)(s16)player, 1u, texts, 1u, word_b, word_a);
    st<u32>(ctx, pair, 0);
    st<u32>(ctx, pair + 4, 0);
    vcall(ctx, w, 56, 144, self, pair);
    call(ctx, func_00225060, self, w, (u32)(u16)(PauseMenuList::count.get(ctx, l) + 1));
    // The same two words now carry floats; the call before took them as integer zeros.
    st_f(ctx, pair, 0.0f);
    st_f(ctx, pair + 4, 32.0f);
    vcall(ctx, w, 56, 168, self, pair);
    if (u32 part = call(ctx, func_00228570, self, w)) call(ctx, func_0022A4B0, self, part);
    if (u32 part = call(ctx, func_00228570, self, w)) call(ctx, func_0022A3F0, self, part);
    // Frees only the array of pointers, after the widget calls that use it; the texts themselves
    // stay in the package.
    call(ctx, func_00100430, self, texts);
    pl_header(ctx, l, player, self);
}

// Keeps the widget's x and y and replaces only its depth, with the global base depth plus the
// float argument.
GUEST_FUNCTION_EU(0x002E3070, 0xD0, func_002E3070) {
    u32 l = arg<0>(ctx), show = arg<1>(ctx), w = pl_widget(ctx, l);
    f32 depth = arg_f<0>(ctx);
    // func_002E2F00 takes no decision while this byte is 0, so an answer left from an earlier
    // showing is not picked up.
    st<u8>(ctx, w + 180, 0);
    u32 pos = call(ctx, func_002287B0, self, w);
    Frame f(ctx, 0x10);
    u32 at = f.at(0);
    st<u32>(ctx, at, ld<u32>(ctx, pos));
    st<u32>(ctx, at + 4, ld<u32>(ctx, pos + 4));
    st_f(ctx, at + 8, fadd(ld_f(ctx, pl_depth), depth));
    st_f(ctx, at + 12, 1.0f);
    call(ctx, func_002253B0, self, w, at);
    call(ctx, func_002284F0, self, w, show);
}

// The widget is stepped first, because the header is placed from the widget's current size and
// position.
GUEST_FUNCTION_EU(0x002E2F00, 0x150, func_002E2F00) {
    u32 l = arg<0>(ctx), w = pl_widget(ctx, l), s = pl_sprite(ctx, l);
    call(ctx, func_00224300, self, w);
    f32 ew = ld_f(ctx, s + 164);
    f32 pw = ld_f(ctx, call(ctx, func_00228710, self, w));
    // Centres the header over the widget's width: for widths of 200 and 100, dx is 100 - 50 = 50.
    f32 dx = fsub(fmul(pw, 0.5f), fmul(ew, 0.5f));
    u32 p = call(ctx, func_002287B0, self, w);
    Frame f(ctx, 0x10);
    u32 at = f.at(0);
    st_f(ctx, at, fadd(ld_f(ctx, p), dx));
    st_f(ctx, at + 4, fadd(ld_f(ctx, p + 4), 32.0f));
    st_f(ctx, at + 8, fadd(ld_f(ctx, p + 8), 2.0f));
    st_f(ctx, at + 12, 1.0f);
    call(ctx, func_0014E770, self, s, at);
    call(ctx, func_002285A0, self, w);
    call(ctx, func_00162CD0, self, s + 192, ret_f_of(ctx));
    pl_sprite_call(ctx, s, 36, self);
    u16 state = ld<u16>(ctx, w + 104);
    if (state == 1 || state == 4 || ld<u8>(ctx, w + 180) == 0) return;
    vcall(ctx, l, 0, PauseMenuBase::slot_decision, self);
    // Read after the decision slot has run. An answer of -1 stores 0; otherwise the answer is an
    // index into the pairs, so 2 takes the half-word at byte 8 of the items.
    s16 answer = ld<s16>(ctx, w + 184);
    PauseMenuList::result.set(ctx, l, answer == -1 ? 0u : ld<u16>(ctx, PauseMenuList::items.get(ctx, l) + 4 * (u32)(s32)answer));
}

// The sprite goes before the texture because it holds the texture's address at +160. Clearing the
// pointers lets a second call skip the deletions. Only func_002E2340 fills the items, so loading
// again after this does not bring them back.
GUEST_FUNCTION_EU(0x002E31E0, 0x90, func_002E31E0) {
    u32 l = arg<0>(ctx);
    if (u32 s = PauseMenuList::sprite.get(ctx, l)) vcall(ctx, s, 8, 8, self, 1u);
    if (u32 t = PauseMenuList::texture.get(ctx, l)) vcall(ctx, t, 60, 8, self, 1u);
    if (u32 t = PauseMenuList::table.get(ctx, l)) vcall(ctx, t, ResourceTable::vptr.offset, 8, self, 1u);
    call(ctx, func_00100430, self, PauseMenuList::items.get(ctx, l));
    PauseMenuList::sprite.set(ctx, l, 0);
    PauseMenuList::texture.set(ctx, l, 0);
    PauseMenuList::table.set(ctx, l, 0);
    PauseMenuList::items.set(ctx, l, 0);
}

// The flags choose how much goes: 0 leaves the widget alone, any nonzero value destroys it too,
// and only a positive low half-word also frees the memory. So 0xFFFFFFFF, which is -1, destroys
// without freeing. A null list is skipped and returned as it is.
GUEST_FUNCTION_EU(0x002E3610, 0x1B0, func_002E3610) {
    u32 l = arg<0>(ctx), flags = arg<1>(ctx);
    if (l != 0) {
        // Put back first so that the release slot called next is the list's own; the base's
        // release follows after the switch to the base table.
        pl_own_tables(ctx, l);
        vcall(ctx, l, 0, PauseMenuBase::slot_release, self);
        st<u32>(ctx, l, PauseMenuBase::vt_base);
        call_ptr(ctx, ld<u32>(ctx, PauseMenuBase::vt_base + PauseMenuBase::slot_release), self, l);
        if (flags != 0) {
            item_list_widget_levels_destroy(ctx, l + pl_widget_offset, self);
        }
        if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, l);
    }
    ret(ctx, l);
}

// Gives 1 only if both the widget and the header's root object answer nonzero; the header is not
// asked when the widget says 0.
GUEST_FUNCTION_EU(0x002E2E20, 0x50, func_002E2E20) {
    u32 l = arg<0>(ctx);
    u32 r = 0;
    if (call(ctx, func_00225550, self, pl_widget(ctx, l)) != 0) {
        u32 root = ld<u32>(ctx, pl_sprite(ctx, l) + 12);
        r = vcall(ctx, root, 16, 24, self) != 0 ? 1 : 0;
    }
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x002E2E70, 0x40, func_002E2E70) {
    u32 l = arg<0>(ctx);
    call(ctx, func_00225740, self, pl_widget(ctx, l));
    // The result is the header's; what the widget's call returned is dropped.
    ret(ctx, pl_sprite_call(ctx, pl_sprite(ctx, l), 44, self));
}

GUEST_FUNCTION_EU(0x002E2EB0, 0x50, func_002E2EB0) {
    u32 l = arg<0>(ctx), a1 = arg<1>(ctx);
    call(ctx, func_00225880, self, pl_widget(ctx, l), a1);
    vcall(ctx, pl_sprite(ctx, l), 8, 112, self, a1);
}

GUEST_FUNCTION_EU(0x002E3050, 0x20, func_002E3050) { call(ctx, func_002284B0, self, pl_widget(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x002E3880, 0x10, func_002E3880) {}
GUEST_FUNCTION_EU(0x002E3890, 0x30, func_002E3890) {
    // Takes the target from +80 of the list's own table and leaves the argument registers
    // untouched, so the target receives this call's arguments.
    u32 target = ld<u32>(ctx, ld<u32>(ctx, arg<0>(ctx)) + 80);
    set_reg(ctx, RA, self);
    guest_call(ctx, target);
}
GUEST_FUNCTION_EU(0x002E38C0, 0x10, func_002E38C0) { ret(ctx, PauseMenuList::result.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x002E38D0, 0x10, func_002E38D0) { ret(ctx, pl_widget(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x002E38E0, 0x20, func_002E38E0) {
    ret(ctx, call(ctx, func_002DC6A0, self, PauseMenuList::table.get(ctx, arg<0>(ctx)), 0u));
}
GUEST_FUNCTION_EU(0x002E3900, 0x10, func_002E3900) {
    // Sign-extended from 16 bits, so a stored 0xFFFF would come back as -1.
    ret(ctx, (u32)(s32)(s16)PauseMenuList::question.get(ctx, arg<0>(ctx)));
}
GUEST_FUNCTION_EU(0x002E3910, 0x10, func_002E3910) {}
GUEST_FUNCTION_EU(0x002E3920, 0x10, func_002E3920) { ret(ctx, pl_method_record); }

// This and the entries below fix $a0 and then jump, so the other arguments pass through unchanged.
// The number given to pl_adjust must be the offset of the sub-object whose table holds the entry.
GUEST_FUNCTION_EU(0x002E3960, 0x10, func_002E3960) {
    pl_adjust(ctx, 0);
    jump(ctx, func_002E2F00);
}
GUEST_FUNCTION_EU(0x002E3970, 0x10, func_002E3970) {
    pl_adjust(ctx, 0);
    jump(ctx, func_002E3910);
}
GUEST_FUNCTION_EU(0x002E3980, 0x10, func_002E3980) {
    pl_adjust(ctx, 0);
    jump(ctx, func_002E3920);
}
GUEST_FUNCTION_EU(0x002E3990, 0x10, func_002E3990) {
    pl_adjust(ctx, 0);
    jump(ctx, func_002E2E20);
}
GUEST_FUNCTION_EU(0x002E39A0, 0x10, func_002E39A0) {
    pl_adjust(ctx, 0);
    jump(ctx, func_002E2E70);
}
GUEST_FUNCTION_EU(0x002E39B0, 0x10, func_002E39B0) {
    pl_adjust(ctx, 0);
    jump(ctx, func_002E2EB0);
}
GUEST_FUNCTION_EU(0x002E39C0, 0x10, func_002E39C0) {
    pl_adjust(ctx, 0);
    jump(ctx, func_002E3610);
}
// This and the next two reach the same destructor as the entry above, but from sub-objects at 4,
// 24 and 60 in the widget.
GUEST_FUNCTION_EU(0x002E3930, 0x10, func_002E3930) {
    pl_adjust(ctx, 4);
    jump(ctx, func_002E3610);
}
GUEST_FUNCTION_EU(0x002E3940, 0x10, func_002E3940) {
    pl_adjust(ctx, 24);
    jump(ctx, func_002E3610);
}
GUEST_FUNCTION_EU(0x002E3950, 0x10, func_002E3950) {
    pl_adjust(ctx, 60);
    jump(ctx, func_002E3610);
}

}  // namespace guest
