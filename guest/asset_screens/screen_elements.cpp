// The picture elements of a screen: the element record's create command with its three small
// initialisers, the show command that waits for the element's files and puts it on the layer's
// sprite, and the finish command that snaps it to its target and marks it to be freed.
#include "guest/asset_screens/asset_screens.h"
#include "guest/screens/scripted_scene.h"

namespace guest {

// Keeps one 512-byte record per element in a 48-entry table of the screen and lets script commands
// change it. Create allocates the record and requests its two files in the preparing pass, then
// hands the files over in the run pass. Show answers "loading" until files and layer are ready,
// then copies the record's state to the layer's single sprite. Finish leaves the record in the
// table and notes its index, and the next show frees it. The colour, value, move and quad commands
// change live values or store targets with a start time and duration, first settling a running
// move or quad motion where they would replace it.
GUEST_DECLARE_EU(func_003219B0);   // resource slot release
GUEST_DECLARE_EU(func_00321BE0);   // resource slot still loading
GUEST_DECLARE_EU(func_00321A60);   // resource slot data
GUEST_DECLARE_EU(func_00321EA0);   // resource slot acquire
GUEST_DECLARE_EU(func_00321F90);   // resource slot file index
GUEST_DECLARE_EU(func_001A4060);   // layer images bound
GUEST_DECLARE_EU(func_001A4000);   // layer draw record
GUEST_DECLARE_EU(func_001A4030);   // layer files
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);   // colour red
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);   // colour green
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);   // colour blue
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);   // colour alpha
GUEST_DECLARE2(func_0015F270, 0x0015F270, 0x0015FE70);   // layer colour bytes
GUEST_DECLARE2(func_0015F450, 0x0015F450, 0x00160050);   // layer colour opaque black
GUEST_DECLARE_EU(func_0016E330);   // layer rectangle
GUEST_DECLARE_EU(func_0016E300);   // layer update
GUEST_DECLARE_EU(func_001A3F00);   // finish hook
GUEST_DECLARE_EU(func_001CB020);   // view state reset, clock set
GUEST_DECLARE_EU(func_00157370);   // file index of a name
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);   // the point (0, 0, 0, 1)
GUEST_DECLARE(func_00100670);      // mem_alloc
GUEST_DECLARE(func_001004B0);      // mem_free
GUEST_DECLARE_EU(func_001B0F50);   // position record
GUEST_DECLARE_EU(func_001B0F20);   // colour-pair record
GUEST_DECLARE_EU(func_001B0F10);   // colour word copy
GUEST_DECLARE_EU(func_001CB090);   // the screen clock

namespace {
constexpr u32 el_elements = 48, el_record_size = 512;
constexpr u32 el_screen_w = 512, el_screen_h = 448;
constexpr u32 el_position_h = 0x004FF978, el_position_v = 0x004FF97C, el_position_depth = 0x004FF980;
// Offsets of the 16-byte vectors that create initialises. The quad motion uses them as start and
// target sets: corners at 256 and 320 (four each), position at 384 and 400, centre at 432 and 448,
// second offset at 464 and 480.
constexpr u32 el_vectors[14] = {256, 272, 288, 304, 320, 336, 352, 368, 384, 400, 432, 448, 464, 480};

u32 el_layer(GuestContext* ctx, u32 s) { return ld<u32>(ctx, s + ScriptedScene::layout_object.offset); }
// Read through the layer on each call, so no sprite pointer is kept in the element record.
u32 el_sprite(GuestContext* ctx, u32 s) { return ld<u32>(ctx, el_layer(ctx, s) + 248); }
bool el_layer_busy(GuestContext* ctx, u32 s, u32 ra) { return vcall(ctx, el_layer(ctx, s), 40, 96, ra) != 0; }

// The table slot of an element index; an index outside the 48 answers 0, logged.
u32 el_slot(u32 s, u32 index) { return s + ScriptedScene::resources + 4 * index; }
bool el_index_ok(u32 index, const char* command) {
    // The index is unsigned, so a script value of -1 becomes a huge number and fails this one
    // test; 47 is the last index accepted.
    if (index < el_elements) return true;
    log_line("guest", "screen command %s: element %d is outside the screen's %u; ignored", command, (s32)index,
             el_elements);
    return false;
}

// Frees a record with the resource slots it holds.
void el_free(GuestContext* ctx, u32 r, u32 ra) {
    const u32 slots[2] = {ScreenElementRecord::slot_a.offset, ScreenElementRecord::slot_b.offset};
    for (u32 at : slots) {  // no poll: the two slots
        s32 slot = ld<s32>(ctx, r + at);
        // A slot of -1 means no file is held. The table entry still points to the record after
        // this function, so both callers store 0 there.
        if (slot != -1) call(ctx, func_003219B0, ra, (u32)slot);
    }
    call(ctx, func_001004B0, ra, r);
}

// A sprite slot that answers 16 bytes through a result area given first.
void el_sprite_value(GuestContext* ctx, u32 sp, u32 slot, u32 out, u32 ra) {
    vcall_args(ctx, sp, 80, slot, ra, out, sp);
}

// The sprite placed at (x, y), and its 16-byte value handed to the layer's four words.
void el_place_sprite(GuestContext* ctx, u32 s, f32 x, f32 y, u32 vec, u32 value, bool update, u32 ra) {
    u32 sp = el_sprite(ctx, s), layer = el_layer(ctx, s);
    // The point is built in guest memory because the sprite's slot 48 takes it by guest pointer.
    st_f(ctx, vec, x);
    st_f(ctx, vec + 4, y);
    st_f(ctx, vec + 8, 0.0f);
    st_f(ctx, vec + 12, 1.0f);
    vcall(ctx, sp, 80, 48, ra, vec);
    // Show passes false because it may still change the layer's rectangle and hands over the value
    // itself afterwards. With true, slot 72 is read after the move, so the layer receives the
    // value for the new position.
    if (!update) return;
    el_sprite_value(ctx, sp, 72, value, ra);
    for (u32 k = 0; k < 4; ++k) st<u32>(ctx, layer + 268 + 4 * k, ld<u32>(ctx, value + 4 * k));  // no poll: four words
    call(ctx, func_0016E300, ra, layer);
}

// Only writes the four channels into a colour record. Callers follow it with the sprite's slot 44
// to apply them; the sprite has one such record at +48 and another at +64.
void el_colour(GuestContext* ctx, u32 record, f32 r, f32 g, f32 b, f32 a, u32 ra) {
    call(ctx, func_00162D00, ra, record, r);
    call(ctx, func_00162CF0, ra, record, g);
    call(ctx, func_00162CE0, ra, record, b);
    call(ctx, func_00162CD0, ra, record, a);
}

// A colour byte: the product truncated to an unsigned integer, its low byte.
u8 el_byte(f32 v) {
    // A signed conversion cannot hold 2^31 or more, so that much is taken off first; it is a
    // multiple of 256 and leaves the low byte unchanged. There is no clamping: 127.5 gives 127,
    // but 300 gives 44.
    if (v >= 2147483648.0f) return (u8)cvt_w_s(fsub(v, 2147483648.0f));
    return (u8)cvt_w_s(v);
}
// Steps 7 to 14 of the show command: the element placed, coloured and cut on the layer's sprite,
// with its locals in the 240-byte frame at `frame`.
void el_show_place(GuestContext* ctx, u32 s, u32 i, u32 table_slot, f32 x, f32 y, u32 n, u32 frame, u32 self) {
    using namespace ScreenElementRecord;
    // An empty entry skips all the drawing work but still reaches the clock reset at the end, and
    // the command counts as done.
    u32 r = ld<u32>(ctx, table_slot);
    if (r != 0) {
        // The locals lie above the saved registers, which end at +136, so an inner entry can still
        // restore them afterwards. The last local is four bytes at +236, which ends the frame at
        // 240.
        u32 value = frame + 144, vec = frame + 160, copy = frame + 176, rect = frame + 208, bytes = frame + 236;
        // Position and target are set alike, because the move and finish commands take any
        // difference between the two pairs as a move still running.
        st_f(ctx, r + 132, x);
        st_f(ctx, r + 136, y);
        st_f(ctx, r + 140, x);
        st_f(ctx, r + 144, y);
        st_f(ctx, r + 148, 0.0f);
        st_f(ctx, r + 164, 1.0f);
        st_f(ctx, r + 168, 0.0f);
        st_f(ctx, r + 196, 0.0f);
        st<u32>(ctx, r + 496, n);
        // These four halfwords fall within the eight words copied from +100 below, so they must be
        // written before the copy is made.
        st<u16>(ctx, r + 112, (u16)cvt_w_s(x));
        st<u16>(ctx, r + 116, (u16)cvt_w_s(x));
        st<u16>(ctx, r + 114, (u16)cvt_w_s(y));
        st<u16>(ctx, r + 118, (u16)cvt_w_s(y));
        st<u8>(ctx, s + ScriptedScene::quad_ready.offset, quad_ready.get(ctx, r));
        ScriptedScene::colour_image.set(ctx, s, (s32)i);
        for (u32 k = 0; k < 32; k += 4) st<u32>(ctx, copy + k, ld<u32>(ctx, r + 100 + k));  // no poll: eight words
        call(ctx, func_001A4000, self, s, copy, r);
        u32 sp = el_sprite(ctx, s), layer = el_layer(ctx, s);
        el_colour(ctx, sp + 48, ld_f(ctx, r + 28), ld_f(ctx, r + 32), ld_f(ctx, r + 36), ld_f(ctx, r + 40), self);
        vcall(ctx, sp, 80, 44, self);
        // The second sprite colour is white with only the alpha of the record's second colour;
        // that colour's red, green and blue go to the layer as bytes just below.
        el_colour(ctx, sp + 64, 1.0f, 1.0f, 1.0f, ld_f(ctx, r + 56), self);
        vcall(ctx, sp, 80, 44, self);
        st<u8>(ctx, bytes, el_byte(fmul(255.0f, ld_f(ctx, r + 44))));
        st<u8>(ctx, bytes + 1, el_byte(fmul(255.0f, ld_f(ctx, r + 48))));
        st<u8>(ctx, bytes + 2, el_byte(fmul(255.0f, ld_f(ctx, r + 52))));
        // Alpha is scaled by 128 and not 255, so a full alpha of 1.0 becomes 128.
        st<u8>(ctx, bytes + 3, el_byte(fmul(128.0f, ld_f(ctx, r + 56))));
        call(ctx, func_0015F270, self, layer, bytes);
        el_place_sprite(ctx, s, x, y, vec, value, false, self);
        if (file_b.get(ctx, r) != 0) {
            el_sprite_value(ctx, sp, 76, rect, self);
            s32 rx = ld<s32>(ctx, rect), ry = ld<s32>(ctx, rect + 4), rw = ld<s32>(ctx, rect + 8),
                rh = ld<s32>(ctx, rect + 12);
            // With the edges on, the rectangle is stretched from the sprite to the chosen screen
            // borders; with 0.0 the sprite's own rectangle is passed on.
            if (!(edges_on.get(ctx, r) == 0.0f)) {
                if (edge_top.get(ctx, r)) {
                    // The bottom edge stays where it was while the top moves to 0: y 100 with
                    // height 200 becomes y 0 with height 300. A bottom beyond the screen is cut at
                    // 448.
                    rh = ry + rh < (s32)el_screen_h ? ry + rh : (s32)el_screen_h;
                    ry = 0;
                }
                // Uses the y left by the top case, so the order matters: with both flags set y is
                // already 0 and the height becomes the full 448. With the bottom flag alone, y 100
                // gives 348.
                if (edge_bottom.get(ctx, r)) rh = (s32)el_screen_h - ry;
                if (edge_left.get(ctx, r)) {
                    // The same rule across the width: x 400 with width 200 would end at 600 and is
                    // cut to 512. The right-hand case then works from the new x.
                    rw = rx + rw < (s32)el_screen_w ? rx + rw : (s32)el_screen_w;
                    rx = 0;
                }
                if (edge_right.get(ctx, r)) rw = (s32)el_screen_w - rx;
            }
            st<s32>(ctx, rect, rx);
            st<s32>(ctx, rect + 4, ry);
            st<s32>(ctx, rect + 8, rw);
            st<s32>(ctx, rect + 12, rh);
            call(ctx, func_0016E330, self, layer, rect, (u32)edge_top.get(ctx, r), (u32)edge_right.get(ctx, r), 1u,
                 ld_f(ctx, r + 96));
            // Read again after the rectangle has been set, so the layer's four words and its
            // update match the final state.
            el_sprite_value(ctx, sp, 72, value, self);
            for (u32 k = 0; k < 4; ++k) st<u32>(ctx, layer + 268 + 4 * k, ld<u32>(ctx, value + 4 * k));  // no poll: four words
            call(ctx, func_0016E300, self, layer);
        }
    }
    call(ctx, func_001CB020, self, s, 0.0f);
    ret(ctx, k_cmd_done);
}

// The show command's frame as its inner entries find it: $ra at +128, $s5 to $s0 at +112 down to
// +32 (128 bits each), $f25 to $f20 at +20 down to +0. Through the body $s2 holds the screen, $s1
// the argument node, $s5 the index, $s4 its table slot, $s0 the integer argument, $f23 and $f22
// the position.
constexpr u32 el_show_frame = 0xF0;
void el_show_leave(GuestContext* ctx, u32 result) {
    // Undoes the guest function's own prologue by hand, since an inner entry arrives with that
    // frame already on the stack. The values are read from the old stack pointer before it is
    // raised by 240 bytes.
    u32 sp = reg(ctx, SP);
    set_reg64(ctx, RA, ld<u64>(ctx, sp + 128));
    const Reg saved[6] = {S0, S1, S2, S3, S4, S5};
    for (u32 k = 0; k < 6; ++k) ctx->gpr[saved[k]] = ld128(ctx, sp + 32 + 16 * k);  // no poll: six registers
    for (u32 k = 0; k < 6; ++k) ctx->fpr[20 + k] = ld_f(ctx, sp + 4 * k);        // no poll: six floats
    set_reg(ctx, SP, sp + el_show_frame);
    ret(ctx, result);
}

// Step 6 and on from an inner entry; `at` is the entry's offset.
void el_show_resume(GuestContext* ctx, u32 at, u32 self) {
    // Nothing can be taken from the argument registers here; the state comes from the saved
    // registers and stack the guest code had set up by this point.
    u32 s = reg(ctx, S2), sp = reg(ctx, SP);
    // This entry lies after the busy test, on its "still busy" side, so no new query is made.
    if (at == 0x1C0) return el_show_leave(ctx, k_cmd_loading);
    if (at <= 0x1B8) {  // the second busy query of step 5, from its load, its call or its test
        u32 busy = at == 0x1B8   ? (u32)reg(ctx, V0)
                   : at == 0x1B0 ? call_ptr(ctx, reg(ctx, T9), self, (u32)reg(ctx, A0))
                                 : (u32)vcall(ctx, el_layer(ctx, s), 40, 96, self);
        if (busy != 0) return el_show_leave(ctx, k_cmd_loading);
    }
    // The reader is opened on an empty list and its node is then set by hand to the argument the
    // entry had reached.
    ScreenArgs a = screen_args(ctx, 0, self, "element show");
    f32 x;
    u32 node = reg(ctx, S1);
    if (at == 0x1EC || at == 0x204) {  // in the reading of arguments 2 and 3
        // At 0x1EC the getter of argument 2 has just returned, so x is still in $f0 and the node
        // has yet to advance. At 0x204 x has been moved to $f23 and the node is already that of
        // argument 3.
        x = at == 0x1EC ? ctx->fpr[0] : ctx->fpr[23];
        if (at == 0x1EC) node = ScriptArg::next.get(ctx, node);
        a.node = node;
    } else {  // from argument 0: argument 1 is skipped, x is argument 2
        // $s1 still points at argument 0 here, so one step and one skip lead to argument 2.
        a.node = node != 0 ? ScriptArg::next.get(ctx, node) : 0;
        sa_skip(a);
        x = sa_float_or(a, 0.0f);
    }
    f32 y;
    if (at == 0x204) {  // the getter of argument 3 through the table in $t9
        call_ptr(ctx, ld<u32>(ctx, reg(ctx, T9) + ScriptArg::slot_float), self, node);
        y = ret_f_of(ctx);
        a.node = ScriptArg::next.get(ctx, node);
    } else {
        y = sa_float_or(a, 0.0f);
    }
    sa_skip(a);
    sa_skip(a);
    u32 n = sa_int_or(a, 0);
    // The guest's existing frame is passed on for the locals, so no second one is allocated.
    el_show_place(ctx, s, reg(ctx, S5), reg(ctx, S4), x, y, n, sp, self);
    el_show_leave(ctx, k_cmd_done);
}
}  // namespace

GUEST_FUNCTION_EU(0x001AFE60, 0x764, func_001AFE60) {
    using namespace ScreenElementRecord;
    // Must come before the arguments are read: on an inner entry the argument registers no longer
    // hold the screen and the list.
    if (entry != 0) return el_show_resume(ctx, entry - self, self);
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "element show");
    u32 i = sa_int(a);
    // Frees the record that the finish command left behind. The index is reset to -1, so when this
    // command is run again after "loading" nothing is freed twice. This happens before the
    // command's own index is checked.
    s32 pending = ld<s32>(ctx, s + ScriptedScene::current_resource.offset);
    if (pending != -1) {
        if (el_index_ok((u32)pending, "element show")) {
            u32 r = ld<u32>(ctx, el_slot(s, (u32)pending));
            if (r != 0) el_free(ctx, r, self);
            st<u32>(ctx, el_slot(s, (u32)pending), 0);
        }
        ScriptedScene::current_resource.set(ctx, s, -1);
    }
    if (a.short_list || !el_index_ok(i, "element show")) return ret(ctx, k_cmd_done);
    if (el_layer_busy(ctx, s, self)) return ret(ctx, k_cmd_loading);
    u32 r = ld<u32>(ctx, el_slot(s, i));
    if (r != 0) {  // an empty entry has nothing to wait for or bind
        const u32 slots[2] = {slot_a.offset, slot_b.offset};
        for (u32 at : slots) {  // no poll: the two slots
            s32 slot = ld<s32>(ctx, r + at);
            // Either file still loading ends this pass. Nothing has been placed yet, so the
            // command can simply be run again from its start.
            if (slot != -1 && call(ctx, func_00321BE0, self, (u32)slot) != 0) return ret(ctx, k_cmd_loading);
        }
        // The flag makes the binding happen once although the command may run many times. It is
        // set before the layer is asked again, because binding can be followed by another
        // "loading" answer.
        if (images_bound.get(ctx, r) == 0) {
            u32 d1 = call(ctx, func_00321A60, self, (u32)slot_a.get(ctx, r));
            u32 d2 = call(ctx, func_00321A60, self, (u32)slot_b.get(ctx, r));
            call(ctx, func_001A4060, self, s, d1, d2);
            images_bound.set(ctx, r, 1);
            if (el_layer_busy(ctx, s, self)) return ret(ctx, k_cmd_loading);
        }
    }
    // Argument order: 0 is the index, 2 and 3 are the position and 6 is the integer; 1, 4 and 5
    // are passed over. The inner entries must keep to the same order.
    sa_skip(a);
    f32 x = sa_float_or(a, 0.0f), y = sa_float_or(a, 0.0f);
    sa_skip(a);
    sa_skip(a);
    u32 n = sa_int_or(a, 0);
    Frame f(ctx, el_show_frame);
    el_show_place(ctx, s, i, el_slot(s, i), x, y, n, f.at(0), self);
}
// The inner entries reach the same function, which tells them apart by their distance from its
// start: this one is 0x1A4, the load for the second busy query, and the last is 0x204, the getter
// call of argument 3.
GUEST_ENTRY_EU(0x001B0004, func_001AFE60);
GUEST_ENTRY_EU(0x001B0010, func_001AFE60);
GUEST_ENTRY_EU(0x001B0018, func_001AFE60);
GUEST_ENTRY_EU(0x001B0020, func_001AFE60);
GUEST_ENTRY_EU(0x001B0024, func_001AFE60);
GUEST_ENTRY_EU(0x001B0028, func_001AFE60);
GUEST_ENTRY_EU(0x001B004C, func_001AFE60);
GUEST_ENTRY_EU(0x001B0064, func_001AFE60);

// The finish command; the Japanese program's is at 0x1B0AB0, where its event runner looks for it.
GUEST_FUNCTION2(0x001AF680, 0x160, 0x001B0AB0, 0x160, func_001AF680) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "element finish");
    u32 i = sa_int(a);
    if (a.short_list) return ret(ctx, k_cmd_done);
    // These screen changes and the black layer colour are made before the index is checked, so a
    // bad index still gets them; a short argument list does not.
    st<u8>(ctx, s + 1074, 1);
    st<u32>(ctx, s + 1076, 0);
    call(ctx, func_001A3F00, self, s);
    call(ctx, func_0015F450, self, el_layer(ctx, s));
    if (!el_index_ok(i, "element finish")) return ret(ctx, k_cmd_done);
    u32 r = ld<u32>(ctx, el_slot(s, i));
    if (r == 0) return ret(ctx, k_cmd_done);
    // A difference between position and target means a move is still running. The element jumps to
    // the target and the layer is updated with it.
    if (!(ld_f(ctx, r + 140) == ld_f(ctx, r + 132)) || !(ld_f(ctx, r + 144) == ld_f(ctx, r + 136))) {
        st_f(ctx, r + 132, ld_f(ctx, r + 140));
        st_f(ctx, r + 136, ld_f(ctx, r + 144));
        Frame f(ctx, 0x30);
        el_place_sprite(ctx, s, ld_f(ctx, r + 132), ld_f(ctx, r + 136), f.at(0x10), f.at(0x20), true, self);
    }
    ScriptedScene::colour_image.set(ctx, s, -1);
    // The record is neither freed nor taken out of the table here. Its index is left for the next
    // show command, which frees it before doing anything else.
    ScriptedScene::current_resource.set(ctx, s, (s32)i);
    if (ScreenElementRecord::draw_word.get(ctx, r) & 0x8000) st<u32>(ctx, s + 1084, 1);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001B0F50, 0x20, func_001B0F50) {
    u32 p = arg<0>(ctx);
    // Create applies this at record + 92, which gives the position halfwords at +92 and +94 and
    // the depth at +96. The starting values are read from guest memory on each call, not fixed
    // here.
    st<u16>(ctx, p, ld<u16>(ctx, el_position_h));
    st<u16>(ctx, p + 2, ld<u16>(ctx, el_position_v));
    st_f(ctx, p + 4, ld_f(ctx, el_position_depth));
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x001B0F20, 0x30, func_001B0F20) {
    u32 p = arg<0>(ctx);
    // Sets the two colour words at +4 and +8 and leaves the first four bytes alone. Create uses it
    // at record + 100 and then replaces both words with the screen's.
    for (u32 k = 4; k < 12; ++k) st<u8>(ctx, p + k, 128);  // no poll: eight bytes
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x001B0F10, 0x10, func_001B0F10) {
    st<u32>(ctx, arg<0>(ctx), ld<u32>(ctx, arg<1>(ctx)));
    ret(ctx, arg<0>(ctx));
}

// Phase 2 does nothing, phase 0 uses a record made earlier, and any other phase builds one. All
// the arguments are read first in every phase.
GUEST_FUNCTION_EU(0x001B0A70, 0x4A0, func_001B0A70) {
    using namespace ScreenElementRecord;
    u32 s = arg<0>(ctx), phase = arg<2>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "element create");
    u32 index = sa_int(a);
    // A missing name gives file 0, and the test before the read lets the list end here.
    u32 fa = sa_present(a) ? call(ctx, func_00157370, self, sa_name_or(a, 0), 0u) : 0u;
    u32 fb = sa_present(a) ? call(ctx, func_00157370, self, sa_name_or(a, 0), 0u) : 0u;
    if (a.short_list || phase == 2) return ret(ctx, k_cmd_done);
    u8 b20 = 1, b22 = 0, b21 = 1, b23 = 0;
    f32 f24 = 1.0f;
    if (sa_present(a)) {
        u32 v = sa_int_or(a, 0);
        // The choice picks the vertical edges: 0 gives bottom only, 1 gives top only, and any
        // other value gives both. Without the argument the result is the same as for 1.
        b20 = v != 0;
        b22 = v != 1;
    }
    if (sa_present(a)) {
        u32 v = sa_int_or(a, 0);
        // The same coding for the sides: 0 gives left only, 1 gives right only, other values give
        // both, and a missing argument gives right.
        b21 = v != 0;
        b23 = v != 1;
    }
    if (sa_present(a)) f24 = sa_int_or(a, 0) != 0 ? 1.0f : 0.0f;
    if (!el_index_ok(index, "element create")) return ret(ctx, k_cmd_done);
    u32 slot = el_slot(s, index);
    if (phase == 0) {
        u32 r = ld<u32>(ctx, slot);
        // The run pass never allocates: without a record from the preparing pass there are no
        // files to hand to the layer.
        if (r == 0) {
            log_line("guest", "screen command element create: element %u has no record in the run pass", index);
            return ret(ctx, k_cmd_done);
        }
        u32 ia = call(ctx, func_00321F90, self, (u32)slot_a.get(ctx, r));
        u32 ib = call(ctx, func_00321F90, self, (u32)slot_b.get(ctx, r));
        call(ctx, func_001A4030, self, s, ia, ib);
        return ret(ctx, k_cmd_done);
    }
    u32 old = ld<u32>(ctx, slot);
    // Creating an index twice replaces the record. The old one gives back its resource slots
    // first, and the entry is emptied so that a failed allocation leaves no dangling pointer.
    if (old != 0) {
        el_free(ctx, old, self);
        st<u32>(ctx, slot, 0);
    }
    u32 r = call(ctx, func_00100670, self, el_record_size);
    if (r == 0) return ret(ctx, k_cmd_done);
    call(ctx, func_001B0F50, self, r + 92);
    call(ctx, func_001B0F20, self, r + 100);
    for (u32 v : el_vectors) {  // no poll: fourteen vectors
        call(ctx, func_00149480, self, r + v);
    }
    call(ctx, func_001B0F10, self, r + 104, s + 244);
    call(ctx, func_001B0F10, self, r + 108, s + 248);
    // The screen's default colours: eight floats for the two colours at +28 and +44, then four for
    // the third at +60. A colour command with index 0 stores them, so it also affects elements
    // created later.
    for (u32 k = 0; k < 12; ++k) st<u32>(ctx, r + 28 + 4 * k, ld<u32>(ctx, s + 1624 + 4 * k));  // no poll: twelve words
    // Pointers into the record itself, to its corners at +76 and its position at +92. They would
    // still point at the old memory if a record were copied or moved byte by byte.
    st<u32>(ctx, r + 120, r + 76);
    st<u32>(ctx, r + 124, 0);
    st<u32>(ctx, r + 128, r + 92);
    const u32 zeros[] = {132, 136, 140, 144, 164, 196, 216, 220, 224, 228, 232, 236};
    for (u32 z : zeros) st<u32>(ctx, r + z, 0);  // no poll: a dozen words
    // Clears the running flags: +184 belongs to the second timed value and +242 to the quad and
    // offset motions.
    st<u8>(ctx, r + 184, 0);
    st<u8>(ctx, r + 242, 0);
    st<u8>(ctx, r + 240, 1);
    st<u8>(ctx, r + 241, 1);
    st<u8>(ctx, r + 1, 0);
    st<u32>(ctx, slot, r);
    file_a.set(ctx, r, fa);
    file_b.set(ctx, r, fb);
    // The result is kept as a signed number because -1 stands for no slot, which the show command
    // and the freeing code both test for.
    slot_a.set(ctx, r, (s32)call(ctx, func_00321EA0, self, fa, 1u));
    slot_b.set(ctx, r, (s32)call(ctx, func_00321EA0, self, fb, 1u));
    edge_top.set(ctx, r, b20);
    edge_right.set(ctx, r, b21);
    edge_bottom.set(ctx, r, b22);
    edge_left.set(ctx, r, b23);
    edges_on.set(ctx, r, f24);
    quad_ready.set(ctx, r, 0);
    st<u8>(ctx, s + ScriptedScene::quad_ready.offset, 0);
    // Two names can lead to the same resource slot. The test for -1 keeps two missing files from
    // being taken as a shared one.
    if (slot_a.get(ctx, r) == slot_b.get(ctx, r) && slot_a.get(ctx, r) != -1) st<u8>(ctx, s + 1088, 1);
    st<u8>(ctx, s + 1089, 0);
    st<u32>(ctx, s + 1084, 0);
    st<u8>(ctx, s + 1074, 0);
    st<u8>(ctx, s + 1080, 0);
    st<u8>(ctx, s + 1090, 0);
    ret(ctx, k_cmd_done);
}

namespace {
// The sprite's colour record +64 set to a colour, then applied.
void el_colour_b(GuestContext* ctx, u32 s, const f32 c[4], u32 ra) {
    // The colour command and the two-colour command both end here; only the +64 record is touched,
    // not the one at +48.
    u32 sp = el_sprite(ctx, s);
    el_colour(ctx, sp + 64, c[0], c[1], c[2], c[3], ra);
    vcall(ctx, sp, 80, 44, ra);
}

void el_store4(GuestContext* ctx, u32 at, const f32 c[4]) {
    for (u32 k = 0; k < 4; ++k) st_f(ctx, at + 4 * k, c[k]);  // no poll: four floats
}

// The record of index i for the colour and timed commands, or 0.
u32 el_record(GuestContext* ctx, u32 s, u32 i, const char* command) {
    // 0 covers two cases: an index out of range, which is logged, and an empty entry, which is
    // not. Callers treat both as nothing to do.
    return el_index_ok(i, command) ? ld<u32>(ctx, el_slot(s, i)) : 0;
}

f32 el_seconds(GuestContext* ctx, u32 s, u32 ra) {
    call(ctx, func_001CB090, ra, s);
    // The clock is divided by 1000 before it is stored as a start time: 2500 becomes 2.5.
    return fdiv(ret_f_of(ctx), 1000.0f);
}

// The rate of a timed value or move from its parameter k.
f32 el_rate(f32 k) { return fdiv(fmsub(100.0f, fmul(k, 0.5f), 100.0f), 10.0f); }

// A running move finished at once: the position takes the target, the sprite follows.
void el_snap(GuestContext* ctx, u32 s, u32 r, f32 x, f32 y, u32 ra) {
    // After this, position equals target, which is how the move and finish commands recognise that
    // no move is running.
    st_f(ctx, r + 132, x);
    st_f(ctx, r + 136, y);
    Frame f(ctx, 0x30);
    el_place_sprite(ctx, s, x, y, f.at(0x10), f.at(0x20), true, ra);
}

void el_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, 1.0f);
}

// The quad's arguments: corners, position and depth, mode, second offset.
struct ElQuad {
    // The corners are stored as x, y pairs: c[2k] is the x of corner k and c[2k + 1] its y.
    f32 c[8], px, py, pz, ox, oy;
    u32 mode;
};
// Takes fourteen arguments in a fixed order shared by the quad and quad motion commands. Missing
// ones default to 0, except the depth and the mode, which default to 1.
void el_read_quad(ScreenArgs& a, ElQuad& q) {
    for (u32 k = 0; k < 8; ++k) q.c[k] = sa_float_or(a, 0.0f);  // no poll: eight values
    q.px = sa_float_or(a, 0.0f);
    q.py = sa_float_or(a, 0.0f);
    q.pz = sa_float_or(a, 1.0f);
    q.mode = sa_int_or(a, 1);
    q.ox = sa_float_or(a, 0.0f);
    q.oy = sa_float_or(a, 0.0f);
}
f32 el_centre(const ElQuad& q, u32 axis) {
    // The mean of the four corners on one axis, 0 for x and 1 for y. Corner x values of 10, 20, 20
    // and 10 give 15.
    return fdiv(fadd(fadd(fadd(q.c[axis], q.c[2 + axis]), q.c[4 + axis]), q.c[6 + axis]), 4.0f);
}
}  // namespace

GUEST_FUNCTION_EU(0x001AE250, 0x240, func_001AE250) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "element colour 3");
    u32 i = sa_int(a);
    sa_skip(a);
    f32 c[4];
    c[0] = sa_float_or(a, 0.0f);
    c[1] = sa_float_or(a, 0.0f);
    c[2] = sa_float_or(a, 0.0f);
    c[3] = sa_float_or(a, 1.0f);
    if (a.short_list) return ret(ctx, k_cmd_done);
    // Index 0 addresses the whole screen, not element 0 alone: the colour becomes the default for
    // new records, goes to the sprite and is stored in every existing record.
    if (i == 0) {
        el_store4(ctx, s + 1656, c);
        el_colour_b(ctx, s, c, self);
        for (u32 k = 0; k < el_elements; ++k) {
            poll(ctx);
            u32 r = ld<u32>(ctx, el_slot(s, k));
            if (r != 0) el_store4(ctx, r + 60, c);
        }
        return ret(ctx, k_cmd_done);
    }
    u32 r = el_record(ctx, s, i, "element colour 3");
    if (r != 0) {
        el_store4(ctx, r + 60, c);
        el_colour_b(ctx, s, c, self);
        st<u8>(ctx, r + 241, 1);
    }
    ret(ctx, k_cmd_done);
}

// Sets the first two colours of an element, or of the whole screen for index 0. Arguments left out
// give opaque white for the first and opaque black for the second.
GUEST_FUNCTION_EU(0x001AE8D0, 0x6A0, func_001AE8D0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "element colours");
    u32 i = sa_int(a);
    sa_skip(a);
    f32 c[8];
    const f32 defaults[8] = {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (u32 k = 0; k < 8; ++k) c[k] = sa_float_or(a, defaults[k]);  // no poll: eight values
    if (a.short_list) return ret(ctx, k_cmd_done);
    // Stays 0 in the whole-screen case, which is what keeps the single-record writes further down
    // from running.
    u32 r = 0;
    if (i == 0) {
        for (u32 k = 0; k < 8; ++k) st_f(ctx, s + 1624 + 4 * k, c[k]);  // no poll: eight floats
    } else {
        r = el_record(ctx, s, i, "element colours");
        if (r == 0) return ret(ctx, k_cmd_done);
        el_store4(ctx, r + 28, c);
    }
    u32 sp = el_sprite(ctx, s), layer = el_layer(ctx, s);
    el_colour(ctx, sp + 48, c[0], c[1], c[2], c[3], self);
    vcall(ctx, sp, 80, 44, self);
    if (r != 0) el_store4(ctx, r + 44, c + 4);
    // Repeats what show does with the stored record, so a colour changed while the element is
    // visible looks the same as one set beforehand.
    const f32 white[4] = {1.0f, 1.0f, 1.0f, c[7]};
    el_colour_b(ctx, s, white, self);
    Frame f(ctx, 0x20);
    u32 bytes = f.at(0x10);
    st<u8>(ctx, bytes, el_byte(fmul(255.0f, c[4])));
    st<u8>(ctx, bytes + 1, el_byte(fmul(255.0f, c[5])));
    st<u8>(ctx, bytes + 2, el_byte(fmul(255.0f, c[6])));
    st<u8>(ctx, bytes + 3, el_byte(fmul(128.0f, c[7])));
    call(ctx, func_0015F270, self, layer, bytes);
    if (i == 0) {
        for (u32 k = 0; k < el_elements; ++k) {
            poll(ctx);
            u32 x = ld<u32>(ctx, el_slot(s, k));
            if (x == 0) continue;
            // Fills both colours in one run, +28 to +56, in the same layout the screen's defaults
            // use from +1624.
            for (u32 j = 0; j < 8; ++j) st_f(ctx, x + 28 + 4 * j, c[j]);  // no poll: eight floats
            st<u8>(ctx, x + 241, 1);
        }
    } else {
        st<u8>(ctx, r + 241, 1);
    }
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AF7E0, 0x190, func_001AF7E0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "element value 2");
    u32 i = sa_int(a);
    f32 ta = sa_float_or(a, 0.0f), tb = sa_float_or(a, 0.0f);
    f32 target = sa_float_or(a, 0.0f), p = sa_float_or(a, 0.0f), q = sa_float_or(a, 0.0f);
    // A short list is ruled out before the lookup, so its incomplete index is neither used nor
    // logged.
    u32 r = a.short_list ? 0 : el_record(ctx, s, i, "element value 2");
    if (r == 0) return ret(ctx, k_cmd_done);
    // The current value becomes the start, so a new change carries on from wherever the previous
    // one had got to.
    st_f(ctx, r + 200, ld_f(ctx, r + 196));
    st_f(ctx, r + 204, target);
    st_f(ctx, r + 188, p);
    st_f(ctx, r + 192, q);
    st_f(ctx, r + 208, el_seconds(ctx, s, self));
    // Only the length of the interval is kept, not its ends: times 2 and 5 give a duration of 3,
    // counted from the clock read just above.
    st_f(ctx, r + 212, fsub(tb, ta));
    st<u8>(ctx, r + 184, 1);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AF970, 0x1C0, func_001AF970) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "element value 1");
    u32 i = sa_int(a);
    f32 ta = sa_float_or(a, 0.0f), tb = sa_float_or(a, 0.0f);
    f32 v = sa_float_or(a, 1.0f), k = sa_float_or(a, 0.0f);
    u32 n = sa_int_or(a, 0);
    u32 r = a.short_list ? 0 : el_record(ctx, s, i, "element value 1");
    if (r == 0) return ret(ctx, k_cmd_done);
    st_f(ctx, r + 164, v);
    st_f(ctx, r + 168, k);
    st_f(ctx, r + 172, el_rate(k));
    st_f(ctx, r + 176, el_seconds(ctx, s, self));
    st_f(ctx, r + 180, fsub(tb, ta));
    // The move and show commands write this same word, so the last of them to run decides its
    // value.
    st<u32>(ctx, r + 496, n);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AFB30, 0x330, func_001AFB30) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "element move");
    u32 i = sa_int(a);
    f32 ta = sa_float_or(a, 0.0f), tb = sa_float_or(a, 0.0f);
    f32 x = sa_float_or(a, 0.0f), y = sa_float_or(a, 0.0f), k = sa_float_or(a, 0.0f);
    u32 n = sa_int_or(a, 0);
    u32 r = a.short_list ? 0 : el_record(ctx, s, i, "element move");
    if (r == 0) return ret(ctx, k_cmd_done);
    // A move still running is completed first, so the new one begins at the old target. This has
    // to happen before the target is overwritten below.
    if (!(ld_f(ctx, r + 140) == ld_f(ctx, r + 132)) || !(ld_f(ctx, r + 144) == ld_f(ctx, r + 136)))
        el_snap(ctx, s, r, ld_f(ctx, r + 140), ld_f(ctx, r + 144), self);
    st_f(ctx, r + 140, x);
    st_f(ctx, r + 144, y);
    st_f(ctx, r + 148, k);
    st_f(ctx, r + 152, el_rate(k));
    st_f(ctx, r + 156, el_seconds(ctx, s, self));
    st_f(ctx, r + 160, fsub(tb, ta));
    st<u32>(ctx, r + 496, n);
    // An interval of zero or less leaves no time to move in, so the element goes straight to the
    // target.
    if (ld_f(ctx, r + 160) <= 0.0f) el_snap(ctx, s, r, x, y, self);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001B05D0, 0x4A0, func_001B05D0) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "element quad");
    u32 i = sa_int(a);
    ElQuad q;
    el_read_quad(a, q);
    u32 r = a.short_list ? 0 : el_record(ctx, s, i, "element quad");
    if (r == 0) return ret(ctx, k_cmd_done);
    f32 cx = el_centre(q, 0), cy = el_centre(q, 1);
    st_f(ctx, r + 416, cx);
    st_f(ctx, r + 420, cy);
    // Corners are kept as whole offsets from the centre, even entries for x and odd for y,
    // truncated towards zero. Corner x values of 10, 20, 20 and 10 around 15 become -5, 5, 5 and
    // -5.
    for (u32 k = 0; k < 8; ++k)  // no poll: eight offsets
        st<u16>(ctx, r + 76 + 2 * k, (u16)cvt_w_s(fsub(q.c[k], k % 2 == 0 ? cx : cy)));
    st<u16>(ctx, r + 92, (u16)cvt_w_s(q.px));
    st<u16>(ctx, r + 94, (u16)cvt_w_s(q.py));
    st_f(ctx, r + 96, q.pz);
    st_f(ctx, r + 216, q.ox);
    st_f(ctx, r + 220, q.oy);
    st<u32>(ctx, r + 232, 0);
    st<u32>(ctx, r + 236, 0);
    st<u16>(ctx, r + 102, 4);
    // Overwrites the whole halfword, which also clears a 0x8000 left by an earlier quad; the bit
    // is added again at the end only if the scan calls for it.
    st<u16>(ctx, r + 100, 5);
    st<u8>(ctx, r + 240, q.mode == 1 ? 1 : 0);
    st<u8>(ctx, r + 241, 1);
    // The quad is marked ready at first, and the scan below withdraws that if a create command is
    // still to come.
    st<u8>(ctx, r + 0, 1);
    st<u8>(ctx, s + ScriptedScene::quad_ready.offset, 1);
    bool no_op = false;
    // The events of list A after the one running now: the runner moves its cursor past an event
    // only once the command is done.
    u32 current = ScriptedScene::cursor_a.get(ctx, s);
    for (u32 e = current != 0 ? SceneEvent::next.get(ctx, current) : 0; e != 0; e = SceneEvent::next.get(ctx, e)) {
        poll(ctx);
        u32 handler = ld<u32>(ctx, SceneEvent::node.get(ctx, e) + 12);
        // This is the create command's handler. The scan ends here, so a matching event after the
        // next create has no effect, while one already passed still counts.
        if (handler == 0x001B0A70) {
            st<u8>(ctx, r + 0, 0);
            st<u8>(ctx, s + ScriptedScene::quad_ready.offset, 0);
            break;
        }
        if (handler == 0x001AE240) no_op = true;
    }
    // Must follow the store of 5 above, which would otherwise wipe the bit; the halfword becomes
    // 0x8005.
    if (no_op) st<u16>(ctx, r + 100, (u16)(ld<u16>(ctx, r + 100) | 0x8000));
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AEF70, 0x710, func_001AEF70) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "element quad motion");
    u32 i = sa_int(a);
    f32 t0 = sa_float_or(a, 0.0f), t1 = sa_float_or(a, 0.0f);
    ElQuad q;
    el_read_quad(a, q);
    u32 r = a.short_list ? 0 : el_record(ctx, s, i, "element quad motion");
    if (r == 0) return ret(ctx, k_cmd_done);
    st_f(ctx, r + 244, t0);
    st_f(ctx, r + 248, fsub(t1, t0));
    // The old targets are copied into the live values before new targets replace them. The start
    // vectors below are read from those live values, so the new motion begins where the old one
    // was to end.
    if (ld<u8>(ctx, r + 242) != 0) {  // a running motion jumps to its end first
        for (u32 k = 0; k < 4; ++k) {  // no poll: four corners
            st<u16>(ctx, r + 76 + 4 * k, (u16)cvt_w_s(ld_f(ctx, r + 320 + 16 * k)));
            st<u16>(ctx, r + 78 + 4 * k, (u16)cvt_w_s(ld_f(ctx, r + 324 + 16 * k)));
        }
        st_f(ctx, r + 416, ld_f(ctx, r + 448));
        st_f(ctx, r + 420, ld_f(ctx, r + 452));
        st<u16>(ctx, r + 92, (u16)cvt_w_s(ld_f(ctx, r + 400)));
        st<u16>(ctx, r + 94, (u16)cvt_w_s(ld_f(ctx, r + 404)));
        st_f(ctx, r + 96, ld_f(ctx, r + 408));
        st_f(ctx, r + 216, ld_f(ctx, r + 480));
        st_f(ctx, r + 220, ld_f(ctx, r + 484));
    }
    f32 cx = el_centre(q, 0), cy = el_centre(q, 1);
    for (u32 k = 0; k < 4; ++k) {  // no poll: four corners
        // Start corners come from the live offsets and target corners from the arguments, each set
        // relative to its own centre. The centres travel separately, in the vectors at +432 and
        // +448.
        el_vec(ctx, r + 256 + 16 * k, cvt_s_w(ld<s16>(ctx, r + 76 + 4 * k)), cvt_s_w(ld<s16>(ctx, r + 78 + 4 * k)),
               0.0f);
        el_vec(ctx, r + 320 + 16 * k, fsub(q.c[2 * k], cx), fsub(q.c[2 * k + 1], cy), 0.0f);
    }
    el_vec(ctx, r + 384, cvt_s_w(ld<s16>(ctx, r + 92)), cvt_s_w(ld<s16>(ctx, r + 94)), ld_f(ctx, r + 96));
    el_vec(ctx, r + 464, ld_f(ctx, r + 216), ld_f(ctx, r + 220), 0.0f);
    el_vec(ctx, r + 432, ld_f(ctx, r + 416), ld_f(ctx, r + 420), 0.0f);
    el_vec(ctx, r + 400, q.px, q.py, q.pz);
    el_vec(ctx, r + 448, cx, cy, 0.0f);
    el_vec(ctx, r + 480, q.ox, q.oy, 0.0f);
    st<u32>(ctx, r + 232, 0);
    st<u32>(ctx, r + 236, 0);
    st<u8>(ctx, r + 240, q.mode == 1 ? 1 : 0);
    st<u8>(ctx, r + 241, 1);
    // Marks the motion as running, which makes a later quad motion command settle this one first.
    st<u8>(ctx, r + 242, 1);
    ret(ctx, k_cmd_done);
}

GUEST_FUNCTION_EU(0x001AE520, 0x3B0, func_001AE520) {
    u32 s = arg<0>(ctx);
    ScreenArgs a = screen_args(ctx, arg<1>(ctx), self, "element offset motion");
    u32 i = sa_int(a);
    f32 t0 = sa_float_or(a, 0.0f), t1 = sa_float_or(a, 0.0f), ox = sa_float_or(a, 0.0f), oy = sa_float_or(a, 0.0f);
    u32 r = a.short_list ? 0 : el_record(ctx, s, i, "element offset motion");
    if (r == 0) return ret(ctx, k_cmd_done);
    st_f(ctx, r + 244, t0);
    st_f(ctx, r + 248, fsub(t1, t0));
    // Corners and position get the same start and target, so only the second offset has any
    // distance to cover.
    for (u32 k = 0; k < 4; ++k) {  // no poll: four corners
        f32 x = cvt_s_w(ld<s16>(ctx, r + 76 + 4 * k)), y = cvt_s_w(ld<s16>(ctx, r + 78 + 4 * k));
        el_vec(ctx, r + 256 + 16 * k, x, y, 0.0f);
        el_vec(ctx, r + 320 + 16 * k, x, y, 0.0f);
    }
    f32 px = cvt_s_w(ld<s16>(ctx, r + 92)), py = cvt_s_w(ld<s16>(ctx, r + 94)), pz = ld_f(ctx, r + 96);
    el_vec(ctx, r + 384, px, py, pz);
    el_vec(ctx, r + 400, px, py, pz);
    el_vec(ctx, r + 464, ld_f(ctx, r + 216), ld_f(ctx, r + 220), 0.0f);
    el_vec(ctx, r + 480, ox, oy, 0.0f);
    // The flag is shared with the quad motion command, so that command will settle this motion
    // from the target vectors written here.
    st<u8>(ctx, r + 242, 1);
    ret(ctx, k_cmd_done);
}

}  // namespace guest
