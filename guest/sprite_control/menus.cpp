// Small menus: the battle's in-match menu task, which loads its texts, shows a mode menu and
// returns the chosen item; the item-table builders; and the direct-choice menu picked by pad
// button, with its confirmation sounds and blinking.
#include "guest/character_select/character_select.h"
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/frame_core/frame_core.h"
#include "guest/screens/screens.h"
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00100320);     // allocation with the allocator flag
GUEST_DECLARE(func_00100430);     // release an array block
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00138DE0);  // the pad state block
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE(func_00139AB0);     // end a task
GUEST_DECLARE_EU(func_00157510);  // ArchiveFile: open by index
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE_EU(func_0013BA20);  // cursor move
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons pressed this frame
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_001A12E0);  // DirectChoiceMenu destructor
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // play an effect
GUEST_DECLARE_EU(func_00224050);  // item set-up from a text table
GUEST_DECLARE2(func_00224180, 0x00224180, 0x00225FC0);  // item list
GUEST_DECLARE_EU(func_00224300);  // item-list update
GUEST_DECLARE_EU(func_00225410);
GUEST_DECLARE_EU(func_00225880);
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);  // MenuWidget constructor
GUEST_DECLARE_EU(func_00227240);  // the widget's text id
GUEST_DECLARE_EU(func_002284B0);  // hide
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // show
GUEST_DECLARE2(func_00228570, 0x00228570, 0x0022A450);  // the active part
GUEST_DECLARE2(func_0022A4B0, 0x0022A4B0, 0x0022C390);  // place a part
GUEST_DECLARE_EU(func_002EF270);  // BattleMenuTask destructor
GUEST_DECLARE_EU(func_0035C810);  // the variant's resource id
GUEST_DECLARE2(func_00311B20, 0x00311B20, 0x00316960);  // item table from records

namespace {

// Guest address of four mask words; the frame step tests word j to see whether the button for item
// j was pressed.
constexpr u32 menu_button_masks = 0x004122C0;

// The battle menu task's fields.
constexpr u32 bm_choice = 60, bm_widget = 64, bm_texts = 68, bm_file = 72, bm_archive = 76, bm_style = 96,
              bm_scene = 100;

// Frees what the task holds and zeroes each word as it goes, so a second call finds no widget and
// skips that part. The widget goes first because it was set up from the text table, whose entries
// point into the file block. The two block words are passed on even when they are 0.
void battle_menu_release(GuestContext* ctx, u32 self, u32 task) {
    u32 widget = ld<u32>(ctx, task + bm_widget);
    if (widget != 0) {
        vcall(ctx, widget, 56, 44, self, 1u);
        st<u32>(ctx, task + bm_widget, 0);
    }
    call(ctx, func_00100430, self, ld<u32>(ctx, task + bm_texts));
    st<u32>(ctx, task + bm_texts, 0);
    call(ctx, func_00100430, self, ld<u32>(ctx, task + bm_file));
    st<u32>(ctx, task + bm_file, 0);
}

// The direct-choice menu's fields.
// The direct-choice menu is the scenes' IconChoiceWidget; these are the MenuWidget words it uses.
constexpr u32 dc_state_word = 104, dc_items = 140, dc_count = 148, dc_port = 164, dc_chosen = 184, dc_marks = 188;
// Item i starts at the items pointer + 528 * i, so item 2 is 1056 bytes in.
constexpr u32 dc_item_size = 528;

bool g_menus_alloc_logged = false;

// One flag serves both the item tables and the lit table, so after the first shortage of either
// kind later ones go unlogged.
void menus_no_memory(u32 bytes, const char* what) {
    if (g_menus_alloc_logged) return;
    g_menus_alloc_logged = true;
    log_line("guest", "menu: no memory for %u bytes of %s; the steps that use it are skipped", bytes, what);
}

// Pushes the lit state to every item. A nonzero all_lit overrides the byte table, and without a
// table the items count as unlit. Bytes 0, 1, 0 give 0, 1, 0 with all_lit clear and 1, 1, 1 with
// it set.
void direct_choice_lit(GuestContext* ctx, u32 self, u32 menu) {
    u32 lit = IconChoiceWidget::array.get(ctx, menu);
    for (u32 i = 0; i < ld<u16>(ctx, menu + dc_count); ++i) {
        poll(ctx);
        u32 on = IconChoiceWidget::all_lit.get(ctx, menu) != 0 ? 1 : (lit != 0 && ld<u8>(ctx, lit + i) != 0) ? 1 : 0;
        vcall(ctx, ld<u32>(ctx, menu + dc_items) + dc_item_size * i, 8, 136, self, on);
    }
}

void direct_choice_sound(GuestContext* ctx, u32 self, u32 sound) {
    call(ctx, func_001B5FF0, self, SystemObject::sound_bank.get(ctx, call(ctx, func_00139590, self)), sound, 127u, 64u);
}

// count + 1 words at widget + 196; 0 without memory.
u32 menus_text_table(GuestContext* ctx, u32 self, u32 widget, s32 count) {
    // The extra word holds the 0 that ends the list, so three items take 16 bytes. The callers
    // write that 0 themselves.
    u32 bytes = (u32)(count + 1) * 4;
    u32 table = call(ctx, func_00100530, self, bytes);
    // Stored even when it is 0, which replaces the earlier pointer; callers have to test the
    // returned value before they fill the table.
    ChoiceWidget::array.set(ctx, widget, table);
    if (table == 0) menus_no_memory(bytes, "an item table");
    return table;
}

}  // namespace

// ---- Battle menu task --------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x003107E0, 0x70, func_003107E0) {
    u32 task = arg<0>(ctx);
    call(ctx, func_0013A040, self, task, 1536u);
    st<u32>(ctx, task + 56, 0x004DDBE0);
    st<u32>(ctx, task + 20, 0x004DDBE8);
    st<u32>(ctx, task + 36, 0x004DDBF4);
    call(ctx, func_00157630, self, task + bm_archive);
    // These three words must start at 0, because battle_menu_release can run before the step has
    // filled them and tells by the 0 that there is no widget.
    st<u32>(ctx, task + bm_widget, 0);
    st<u32>(ctx, task + bm_texts, 0);
    st<u32>(ctx, task + bm_file, 0);
    ret(ctx, task);
}

// Sets the style and scene that the step reads in state 1, when it builds the widget. The
// constructor leaves both words alone, so this has to run before that state; a later call has no
// effect on the menu already built.
GUEST_FUNCTION_EU(0x00310770, 0x10, func_00310770) {
    st<u32>(ctx, arg<0>(ctx) + bm_style, arg<1>(ctx));
    st<u32>(ctx, arg<0>(ctx) + bm_scene, arg<2>(ctx));
}

// Releases the menu without storing a choice or ending the task. State 256 uses the widget word
// without testing it, so the task must not be stepped in that state afterwards.
GUEST_FUNCTION_EU(0x00310780, 0x60, func_00310780) { battle_menu_release(ctx, self, arg<0>(ctx)); }

// The step: request the text file, build the menu once it is read, wait for the choice.
GUEST_FUNCTION_EU(0x003104D0, 0x2A0, func_003104D0) {
    u32 task = arg<0>(ctx);
    u32 file = task + bm_archive;
    // The halfword at the start of the task is the state: 0 requests the file, 1 waits for it and
    // builds the menu, 256 waits for the choice. Other values do nothing.
    switch (ld<u16>(ctx, task)) {
    case 0: {
        u32 id = call(ctx, func_0035C810, self, 3501u);
        // By the file's index: the file's +12 opens by name, which finds nothing for an index.
        call(ctx, func_00157510, self, file, id);
        // The size comes from the opened file, so this has to follow the open and precede the
        // allocation.
        u32 size = vcall(ctx, file, 16, 32, self);
        u32 buffer = call(ctx, func_00100320, self, size);
        // Kept in the task because state 1 finds the texts through it and the release frees it
        // from there.
        st<u32>(ctx, task + bm_file, buffer);
        vcall(ctx, file, 16, 20, self, buffer, 0u, 0u);
        st<u16>(ctx, task, 1);
        return;
    }
    case 1: {
        // A nonzero answer means the read is still going on; the state stays 1 and the next step
        // asks again.
        if (vcall(ctx, file, 16, 24, self) != 0) return;
        vcall(ctx, file, 16, 28, self);
        // Four words: three text pointers and the closing 0.
        u32 texts = call(ctx, func_00100530, self, 16u);
        if (texts == 0) fatal(ctx, "battle menu: no memory for its 16-byte text table (func_003104D0)");
        st<u32>(ctx, task + bm_texts, texts);
        u32 data = ld<u32>(ctx, task + bm_file);
        for (u32 i = 0; i < 3; ++i) {  // no poll: three texts
            // The file holds halfword offsets from byte 2 on, counted in units of two bytes from
            // the start of the file. A halfword of 0x0010 at data + 2 puts text 0 at data + 0x20.
            // The pointers lead into the file block, so that block must outlive their use.
            st<u32>(ctx, texts + 4 * i, data + 2 * ld<u16>(ctx, data + 2 + 2 * i));
        }
        st<u32>(ctx, texts + 12, 0);
        u32 widget = call(ctx, func_00100670, self, 196u);
        // Every later step of the menu works on the widget.
        if (widget == 0) fatal(ctx, "battle menu: no memory for its 196-byte menu widget (func_003104D0)");
        call(ctx, func_002265B0, self, widget);
        MenuWidget::set_tables(ctx, widget, ModeMenuWidget::vt_own);
        st<u32>(ctx, task + bm_widget, widget);
        call(ctx, func_00224180, self, widget, texts, 2u, (u32)-1, 1u, 3u, ld<u32>(ctx, task + bm_style));
        call(ctx, func_0013BA20, self, widget + 168, 0u);
        // The callee receives an address, so the four floats have to lie in guest memory; the
        // frame provides room for them on the guest stack.
        Frame f(ctx, 0x20);
        u32 pos = f.at(0x10);
        st_f(ctx, pos, 20.0f);
        st_f(ctx, pos + 4, 128.0f);
        st_f(ctx, pos + 8, 150001.0f);
        st_f(ctx, pos + 12, 1.0f);
        vcall(ctx, widget, 56, 128, self, pos);
        u32 part = call(ctx, func_00228570, self, widget);
        if (part != 0) call(ctx, func_0022A4B0, self, part);
        st<u8>(ctx, widget + 182, 1);
        u32 scene = ld<u32>(ctx, task + bm_scene);
        // A missing scene is passed as 0; adding 672 to it would give a pointer that looks valid.
        call(ctx, func_002284F0, self, widget, scene != 0 ? scene + 672 : 0u);
        st<u16>(ctx, task, 256);
        return;
    }
    case 256: {
        u32 widget = ld<u32>(ctx, task + bm_widget);
        // The widget answers 0 until it has finished, and until then the task simply stays in this
        // state.
        if (vcall(ctx, widget, 56, 120, self) == 0) return;
        // Copied out before the release, which gives up the widget. The signed load keeps a
        // negative choice negative: 0xFFFF is stored as -1.
        st<s32>(ctx, task + bm_choice, ld<s16>(ctx, widget + 184));
        battle_menu_release(ctx, self, task);
        call(ctx, func_00139AB0, self, task);
        return;
    }
    default: return;
    }
}

// Entry for a pointer to the part 4 bytes into the task: it steps back to the task's start and
// jumps to the destructor. Being a jump, it leaves the other arguments in place and the destructor
// returns straight to the caller.
GUEST_FUNCTION_EU(0x00312070, 0x10, func_00312070) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002EF270);
}
// The same adjustment for a pointer to the part at + 24.
GUEST_FUNCTION_EU(0x00312080, 0x10, func_00312080) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_002EF270);
}

// ---- Item tables and the direct-choice menu ----------------------------------------------------

GUEST_FUNCTION2(0x00311B20, 0x210, 0x00316960, 0x210, func_00311B20) {
    u32 widget = arg<0>(ctx), records = arg<1>(ctx);
    s32 count = arg<2, s32>(ctx);
    u32 p3 = arg<3>(ctx), p4 = arg<4>(ctx), p5 = arg<5>(ctx), p6 = arg<6>(ctx), p7 = arg<7>(ctx);
    u32 table = menus_text_table(ctx, self, widget, count);
    // Without a table the item set-up is skipped altogether, so the widget's items are not touched
    // here.
    if (table == 0) return;
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        // Records are 12 bytes long with the text pointer at + 4, so the text of record 2 is read
        // from records + 28.
        st<u32>(ctx, table + 4 * (u32)i, ld<u32>(ctx, records + 12 * (u32)i + 4));
    }
    // A negative count skips both loops and is clamped here, so the closing 0 goes into word 0.
    st<u32>(ctx, table + 4 * (u32)(count < 0 ? 0 : count), 0);
    call(ctx, func_00224050, self, widget, table, p3, p4, p5, p6, p7);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        // A record whose first word is 0 has its item's mark cleared. This must follow the set-up
        // call, since the marks pointer is read from the widget afterwards.
        if (ld<u32>(ctx, records + 12 * (u32)i) == 0) st<u8>(ctx, ld<u32>(ctx, widget + dc_marks) + (u32)i, 0);
    }
}

GUEST_FUNCTION2(0x00311D30, 0x2C0, 0x00316B70, 0x2C0, func_00311D30) {
    u32 widget = arg<0>(ctx), file = arg<1>(ctx);
    s32 first = arg<2, s32>(ctx), count = arg<3, s32>(ctx);
    u32 p4 = arg<4>(ctx), p5 = arg<5>(ctx), p6 = arg<6>(ctx), p7 = arg<7>(ctx);
    u32 p8 = ld<u32>(ctx, reg(ctx, SP) + 0);  // the ninth argument, on the caller's stack
    u32 table = menus_text_table(ctx, self, widget, count);
    if (table == 0) return;
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        // The text number wraps at 16 bits: first 0xFFFF with i 1 gives text 0.
        u32 k = (u32)(first + i) & 0xFFFF;
        // Same layout as the battle menu's text file. With first 5 and i 2, k is 7 and the
        // halfword is read from file + 16.
        st<u32>(ctx, table + 4 * (u32)i, file + 2 * ld<u16>(ctx, file + 2 + 2 * k));
    }
    st<u32>(ctx, table + 4 * (u32)(count < 0 ? 0 : count), 0);
    call(ctx, func_00224050, self, widget, table, p4, p5, p6, p7, p8);
}

GUEST_FUNCTION_EU(0x00311810, 0xD0, func_00311810) {
    u32 menu = arg<0>(ctx);
    call(ctx, func_002265B0, self, menu);
    // Each call replaces the tables set before it, from the base class to the most derived, so
    // IconChoiceWidget's must come last.
    MenuWidget::set_tables(ctx, menu, ModeMenuWidget::vt_own);
    MenuWidget::set_tables(ctx, menu, ChoiceWidget::vt_own);
    ChoiceWidget::array.set(ctx, menu, 0);
    MenuWidget::set_tables(ctx, menu, IconChoiceWidget::vt_own);
    // A 0 here makes direct_choice_lit treat the items as unlit until the set-up has made the byte
    // table.
    IconChoiceWidget::array.set(ctx, menu, 0);
    IconChoiceWidget::offered.set(ctx, menu, 0);
    ret(ctx, menu);
}

// Changes the highest item number that the frame step accepts. The set-up writes the same field
// from its seventh argument, so a call made before the set-up is lost.
GUEST_FUNCTION_EU(0x00311800, 0x10, func_00311800) { IconChoiceWidget::initial.set(ctx, arg<0>(ctx), arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x00311680, 0x180, func_00311680) {
    u32 menu = arg<0>(ctx);
    u32 p6 = arg<6>(ctx);
    u32 args[8];  // passed on unchanged
    // Copied before the first call, because calls are free to overwrite the argument registers.
    for (u32 i = 0; i < 8; ++i) args[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;  // no poll: eight registers
    call(ctx, func_00227240, self, menu, 50u, 0u, 0u);
    call(ctx, func_00311B20, self, args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
    st<u8>(ctx, menu + 181, 1);
    st<u8>(ctx, menu + 182, 1);
    for (u32 i = 0; i < ld<u16>(ctx, menu + dc_count); ++i) {
        poll(ctx);
        u32 item = ld<u32>(ctx, menu + dc_items) + dc_item_size * i;
        // Clears bit 0, sets bit 1 and keeps the rest: 0x0005 becomes 0x0006.
        st<u16>(ctx, item + 488, (u16)((ld<u16>(ctx, item + 488) & ~1u) | 2u));
        vcall(ctx, item, 8, 36, self);
    }
    // The frame step has no case for state 0, so it reads no buttons until the state becomes 1.
    IconChoiceWidget::menu_state.set(ctx, menu, 0);
    // The pick limit is inclusive: 1 accepts items 0 and 1 and refuses 2 and 3.
    IconChoiceWidget::initial.set(ctx, menu, p6 & 0xFFFF);
    IconChoiceWidget::offered.set(ctx, menu, 1);
    u32 n = ld<u16>(ctx, menu + dc_count);
    IconChoiceWidget::lit_count.set(ctx, menu, (s32)n);
    u32 lit = call(ctx, func_00100530, self, n);
    // The menu still works without this table; the chosen item just does not blink.
    if (lit == 0) menus_no_memory(n, "a lit table");
    for (u32 i = 0; lit != 0 && i < n; ++i) {
        poll(ctx);
        st<u8>(ctx, lit + i, 0);
    }
    IconChoiceWidget::array.set(ctx, menu, lit);
    IconChoiceWidget::all_lit.set(ctx, menu, 0);
}

GUEST_FUNCTION_EU(0x00311330, 0xA0, func_00311330) {
    u32 menu = arg<0>(ctx), word = arg<1>(ctx);
    call(ctx, func_00225410, self, menu, word);
    // Only the low byte is kept, so a word of 0x100 counts as 0. The new state reaches the items
    // at once through direct_choice_lit.
    IconChoiceWidget::all_lit.set(ctx, menu, (u8)word);
    direct_choice_lit(ctx, self, menu);
}

GUEST_FUNCTION_EU(0x003115F0, 0x90, func_003115F0) {
    u32 menu = arg<0>(ctx);
    call(ctx, func_00225880, self, menu, arg<1>(ctx));
    direct_choice_lit(ctx, self, menu);
}

// The frame: a button picks an item up to the limit (others are refused with a sound), the
// choice is confirmed, blinks for 60 frames and the menu closes.
GUEST_FUNCTION_EU(0x003113D0, 0x220, func_003113D0) {
    u32 menu = arg<0>(ctx);
    call(ctx, func_00224300, self, menu);
    // Counts in every state; state 2 sets it back to 0 so that the blink is timed from the
    // confirmation.
    IconChoiceWidget::frames.set(ctx, menu, IconChoiceWidget::frames.get(ctx, menu) + 1);
    switch (IconChoiceWidget::menu_state.get(ctx, menu)) {
    case 1:
        // Buttons are ignored until the widget's state word reaches 3.
        if (ld<u16>(ctx, menu + dc_state_word) != 3) return;
        for (u32 j = 0; j < 4; ++j) {
            poll(ctx);
            u32 buttons = call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), (u32)(s32)ld<s16>(ctx, menu + dc_port));
            // Items are tried in rising order, so when the buttons of items 0 and 2 are pressed
            // together and both are allowed, item 0 wins.
            if ((buttons & ld<u32>(ctx, menu_button_masks + 4 * j)) == 0) continue;
            if ((s32)j > (s32)IconChoiceWidget::initial.get(ctx, menu)) {
                direct_choice_sound(ctx, self, 4);
                // The search goes on after a refusal, so two refused buttons in one frame play the
                // sound twice.
                continue;
            }
            st<s16>(ctx, menu + dc_chosen, (s16)j);
            IconChoiceWidget::menu_state.set(ctx, menu, 2);
            // Leaves the loop, not the switch; the return below then ends this frame, and the
            // confirmation sound comes with the next one.
            break;
        }
        return;
    case 2:
        IconChoiceWidget::frames.set(ctx, menu, 0);
        direct_choice_sound(ctx, self, 9);
        IconChoiceWidget::menu_state.set(ctx, menu, 3);
        [[fallthrough]];
    case 3: {
        u32 lit = IconChoiceWidget::array.get(ctx, menu);
        if (lit != 0) {
            u32 chosen = (u32)(s32)ld<s16>(ctx, menu + dc_chosen);
            // Bit 2 of the frame count drives the blink: frames 0 to 3 are unlit, 4 to 7 lit, 8 to
            // 11 unlit. The unsigned comparison also keeps a negative choice, or one past the
            // table, from being written.
            if (chosen < (u32)IconChoiceWidget::lit_count.get(ctx, menu)) st<u8>(ctx, lit + chosen, (IconChoiceWidget::frames.get(ctx, menu) & 4) != 0 ? 1 : 0);
        }
        direct_choice_lit(ctx, self, menu);
        // First true at frame 61, where bit 2 is set, so the chosen item is left lit when the hide
        // starts.
        if (IconChoiceWidget::frames.get(ctx, menu) > 60) {
            call(ctx, func_002284B0, self, menu);
            IconChoiceWidget::menu_state.set(ctx, menu, 4);
        }
        return;
    }
    case 4:
        // Waits for the state word to become 1 after the hide; -1 then marks the menu as finished,
        // and no case handles it.
        if (ld<u16>(ctx, menu + dc_state_word) == 1) IconChoiceWidget::menu_state.set(ctx, menu, -1);
        return;
    default: return;
    }
}

GUEST_FUNCTION_EU(0x00311B10, 0x10, func_00311B10) { ret(ctx, ld<u16>(ctx, arg<0>(ctx) + 170)); }

// These three entries step back from the parts at + 4, + 24 and + 60 to the start of the menu,
// then jump to its one destructor. The offsets must match where those parts lie in the object.
GUEST_FUNCTION_EU(0x00312040, 0x10, func_00312040) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_001A12E0);
}
GUEST_FUNCTION_EU(0x00312050, 0x10, func_00312050) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_001A12E0);
}
GUEST_FUNCTION_EU(0x00312060, 0x10, func_00312060) {
    set_reg(ctx, A0, arg<0>(ctx) - 60);
    jump(ctx, func_001A12E0);
}

}  // namespace guest
