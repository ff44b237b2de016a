// The battle's pause menu: a task over the pause item list that shows the list, restores its
// cursor, and on a decision opens the pausing fighter's text list, asks for confirmation, or
// ends with the chosen item's value for the battle to read.
#include "guest/character_select/character_select.h"
#include "guest/factory_methods_a/stepped_task.h"
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/menu_objects/menu_objects.h"

namespace guest {

namespace {

// Steps the pause menu through a 16-bit step number at +4, where the task part begins; the menu's
// own table pointer is at +0. func_002E2260 creates the menu and its list, func_002E1FE0 stores
// the player and clears the saved choices, func_002E2200 may then supply the text list's data, and
// func_002E2120 starts the task. func_002E2500 waits for the list, shows it, and acts on the
// decision; the text list and a declined question lead back to showing the list. Once
// func_002E2170 reports the end, func_002E2180 gives the result.
constexpr u32 pm_vt_own_task[3] = {0x004DCE4C, 0x004DCE54, 0x004DCE60};
constexpr u32 pm_question_place = 0x004B2780, pm_question_size = 0x004B2768, pm_depth = 0x004B72B0;
constexpr u32 pm_method_record = 0x004B45E0;
// Item values that open something instead of ending the menu; every other value ends it.
constexpr u32 pm_value_text_list = 2, pm_value_confirm = 4;
// Offsets of the table pointer within a widget or text list (56) and within the question message
// (768).
constexpr u32 pm_widget_task = 56, pm_msg_vptr = 768;

u32 pm_list(GuestContext* ctx, u32 m) { return BattlePauseMenu::list.get(ctx, m); }
u32 pm_list_call(GuestContext* ctx, u32 m, u32 slot, u32 self) { return vcall(ctx, pm_list(ctx, m), 0, slot, self); }
u32 pm_list_widget(GuestContext* ctx, u32 m, u32 self) { return pm_list_call(ctx, m, PauseMenuBase::slot_widget, self); }

// Only the menu's word at +0 and the three task tables change; the fields are untouched, so the
// destructor can use this too.
void pm_own_tables(GuestContext* ctx, u32 m) {
    st<u32>(ctx, m, BattlePauseMenu::vt_menu);
    task_level_tables(ctx, m + 4, pm_vt_own_task);
}

// Goes through the table of the task part at +4. The switch in func_002E2500 has read its step by
// then, so the new one is acted on at the next call.
void pm_set_step(GuestContext* ctx, u32 m, u32 step, u32 self) { vcall(ctx, m + 4, 56, 80, self, step); }

// The children are released before the task is given up; the result is stored in the menu itself,
// so it can still be read afterwards.
void pm_end(GuestContext* ctx, u32 m, u32 self) {
    vcall(ctx, m, 0, PauseMenuBase::slot_release, self);
    call(ctx, func_00139AB0, self, m + 4);
}

// Step 1: the list shown with its cursor walked back to the first item, then moved to the saved
// index within the list's bounds.
void pm_show_list(GuestContext* ctx, u32 m, u32 self) {
    vcall(ctx, pm_list(ctx, m), 0, PauseMenuBase::slot_show, self, BattlePauseMenu::show_word.get(ctx, m),
          BattlePauseMenu::depth.get(ctx, m));
    // The cursor record at +168 of the widget holds 16-bit values: item count, visible rows,
    // cursor and first visible row, then the wrap flag as a byte at +8.
    u32 rec = pm_list_widget(ctx, m, self) + 168;
    for (s16 cursor; (cursor = ld<s16>(ctx, rec + 4)) != 0;) {
        poll(ctx);
        u32 moved = call(ctx, cursor > 0 ? func_00224F00 : func_00224FA0, self, rec, 1u);
        // A move that is refused would leave the cursor unchanged and this loop without an end.
        if (moved == 0) fatal(ctx, "pause menu: the list cursor does not move back to the first item");
    }
    rec = pm_list_widget(ctx, m, self) + 168;
    s16 count = ld<s16>(ctx, rec), rows = ld<s16>(ctx, rec + 2), first = ld<s16>(ctx, rec + 6);
    bool wrap = ld<u8>(ctx, rec + 8) != 0;
    // The walk left the cursor at 0, so the sum is the saved index.
    s16 cursor = (s16)(ld<s16>(ctx, rec + 4) + BattlePauseMenu::cursor.get(ctx, m));
    // With 6 items, 4 rows and a saved index of 8, a wrapping list gives cursor 2 and first row 0;
    // one that does not wrap gives cursor 5 and first row 2.
    if (cursor >= count) {
        cursor = wrap ? (s16)(cursor - count) : (s16)(count - 1);
        first = wrap ? 0 : (s16)(count - rows);
    }
    if (cursor < first)
        first = cursor;
    else if (cursor - first >= rows)
        first = (s16)(first + 1);
    st<s16>(ctx, rec + 4, cursor);
    st<s16>(ctx, rec + 6, first);
    pm_set_step(ctx, m, 2, self);
}

// The string block of the current variant in a text package.
u32 pm_variant_text(GuestContext* ctx, u32 package, u32 self) {
    Frame f(ctx, 0x30);
    return menu_objects_package_entry(ctx, f.at(0), package, ld<u16>(ctx, variant_index), self);
}

// Builds the question message and the two-answer widget and stores both in the menu, where
// pm_confirming waits on them and pm_delete_task and pm_delete_message remove them.
void pm_confirm(GuestContext* ctx, u32 m, u32 self) {
    u32 package = pm_list_call(ctx, m, PauseMenuBase::slot_package, self);
    u32 msg = menu_objects_alloc(ctx, func_00100670, 976, "pause menu question", self);
    call(ctx, func_002BB8B0, self, msg, 1u);
    BattlePauseMenu::message.set(ctx, m, msg);
    // Scratch guest memory for the argument blocks; it lasts until this function returns.
    Frame f(ctx, 0x60);
    u32 place = f.at(0x10), size = f.at(0x20), answers = f.at(0x30), at = f.at(0x40);
    for (u32 off = 0; off < 16; off += 4) st<u32>(ctx, place + off, ld<u32>(ctx, pm_question_place + off));  // no poll: four words
    st<u32>(ctx, size, ld<u32>(ctx, pm_question_size));
    st<u32>(ctx, size + 4, ld<u32>(ctx, pm_question_size + 4));
    u32 block = ld<u32>(ctx, call(ctx, func_00139590, self));
    u32 text = pm_variant_text(ctx, package, self);
    u32 e0 = call(ctx, func_0022ACB0, self, block, 0u);
    call(ctx, func_002BB420, self, msg, place, size, 1u, e0, text, BattlePauseMenu::word_a.get(ctx, m), 0u);
    // The list names its question by an index, of which the low 16 bits count; the answers are
    // found from the same index.
    u32 k = pm_list_call(ctx, m, PauseMenuBase::slot_question, self) & 0xFFFF;
    vcall(ctx, msg, pm_msg_vptr, 180, self, k);
    vcall(ctx, msg, pm_msg_vptr, 372, self, menu_objects_scene_list(ctx, self));
    text = pm_variant_text(ctx, package, self);
    // The block starts with 16-bit offsets counted in 16-bit units. For k = 3 the two answers use
    // the entries at bytes 10 and 12, and an offset of 40 there means the string at text + 80.
    st<u32>(ctx, answers, text + 2 * ld<u16>(ctx, text + 2 * (k + 2)));
    st<u32>(ctx, answers + 4, text + 2 * ld<u16>(ctx, text + 2 * (k + 3)));
    // A zero word follows the two answer strings.
    st<u32>(ctx, answers + 8, 0);
    u32 cw = menu_objects_alloc(ctx, func_00100670, 196, "pause menu answers", self);
    call(ctx, func_002265B0, self, cw);
    MenuWidget::set_tables(ctx, cw, ModeMenuWidget::vt_own);
    BattlePauseMenu::answers.set(ctx, m, cw);
    // The player is kept as 16 unsigned bits but passed with its sign, so 0xFFFF arrives as -1.
    call(ctx, func_00224050, self, cw, answers, BattlePauseMenu::word_b.get(ctx, m),
         (u32)(s32)(s16)BattlePauseMenu::player.get(ctx, m), 1u, 2u, BattlePauseMenu::word_a.get(ctx, m));
    call(ctx, func_0013BA20, self, cw + 168, 1u);
    // The position as four floats: x 0, y 80, the menu's depth and 1.
    st_f(ctx, at, 0.0f);
    st_f(ctx, at + 4, 80.0f);
    st_f(ctx, at + 8, BattlePauseMenu::depth.get(ctx, m));
    st_f(ctx, at + 12, 1.0f);
    vcall(ctx, cw, pm_widget_task, 128, self, at);
    if (u32 part = call(ctx, func_00228570, self, cw)) call(ctx, func_0022A4B0, self, part);
    call(ctx, func_002284F0, self, cw, menu_objects_scene_list(ctx, self));
}

// Does nothing until the list reports that it has finished, then branches on the chosen item's
// value.
void pm_decide(GuestContext* ctx, u32 m, u32 self) {
    if (pm_list_call(ctx, m, PauseMenuBase::slot_finished, self) == 0) return;
    // The word at 172 is the cursor of the record at 168. Saving it before the branch lets
    // pm_show_list return to the same item.
    BattlePauseMenu::cursor.set(ctx, m, (s16)ld<u16>(ctx, pm_list_widget(ctx, m, self) + 172));
    u32 r = pm_list_call(ctx, m, PauseMenuBase::slot_result, self);
    // Stored for every choice; when the list is shown again, the next decision replaces it.
    BattlePauseMenu::result.set(ctx, m, (s16)r);
    if (r == pm_value_text_list) {
        u32 sub = menu_objects_alloc(ctx, func_00100670, 92, "pause menu text list", self);
        call(ctx, func_002DF4B0, self, sub);
        BattlePauseMenu::sub_screen.set(ctx, m, sub);
        // These values come from func_002E2200; without that call they are the zeros from
        // func_002E1FE0.
        call(ctx, func_002DF480, self, sub, (u32)BattlePauseMenu::sub_file.get(ctx, m),
             (u32)(s32)BattlePauseMenu::sub_arg.get(ctx, m), BattlePauseMenu::sub_record.get(ctx, m));
        call(ctx, func_0013A470, self, m + 4, sub);
        pm_set_step(ctx, m, 3, self);
    } else if (r == pm_value_confirm) {
        pm_confirm(ctx, m, self);
        pm_set_step(ctx, m, 4, self);
    } else {
        pm_end(ctx, m, self);
    }
}

// Deletes the child whose pointer is at byte offset off. A null field is skipped and the field
// ends as zero, so repeated calls do nothing more.
void pm_delete_task(GuestContext* ctx, u32 m, u32 off, u32 self) {
    if (u32 p = ld<u32>(ctx, m + off)) vcall(ctx, p, pm_widget_task, 44, self, 1u);
    st<u32>(ctx, m + off, 0);
}
// Separate from pm_delete_task because the message has its table pointer and its deleting entry
// elsewhere.
void pm_delete_message(GuestContext* ctx, u32 m, u32 self) {
    if (u32 msg = BattlePauseMenu::message.get(ctx, m)) vcall(ctx, msg, pm_msg_vptr, 156, self, 1u);
    BattlePauseMenu::message.set(ctx, m, 0);
}

// Works in two parts kept in the halfword at +64: 0 waits for an answer, 1 waits until both
// objects have finished.
void pm_confirming(GuestContext* ctx, u32 m, u32 self) {
    u32 cw = BattlePauseMenu::answers.get(ctx, m), msg = BattlePauseMenu::message.get(ctx, m);
    u16 sub = ld<u16>(ctx, m + 64);
    if (sub == 0) {
        if (ld<u8>(ctx, cw + 180) == 0) return;
        vcall(ctx, msg, pm_msg_vptr, 376, self);
        // Copied now because the widget may be deleted before the answer is needed again.
        BattlePauseMenu::answer.set(ctx, m, ld<s16>(ctx, cw + 184));
        vcall(ctx, m + 4, 56, 84, self, (u32)(u16)(sub + 1));
    } else if (sub == 1) {
        if (vcall(ctx, cw, pm_widget_task, 120, self) == 0) return;
        if (vcall(ctx, msg, pm_msg_vptr, 364, self) == 0) return;
        // Answer 0, the first string, ends the menu with the confirm value as its result; any
        // other goes back to the list.
        if (BattlePauseMenu::answer.get(ctx, m) == 0) {
            pm_end(ctx, m, self);
            return;
        }
        // Both go before the list returns, since a new question would overwrite their pointers.
        pm_delete_task(ctx, m, BattlePauseMenu::answers.offset, self);
        pm_delete_message(ctx, m, self);
        pm_set_step(ctx, m, 1, self);
    }
}

}  // namespace

// Builds the object from the base upwards: base table, task part, stepped-task tables, then the
// menu's own.
GUEST_FUNCTION_EU(0x002E2260, 0xE0, func_002E2260) {
    u32 kind = arg<0>(ctx);
    u32 m = menu_objects_alloc(ctx, func_00100670, BattlePauseMenu::size, "pause menu", self);
    st<u32>(ctx, m, PauseMenuBase::vt_base);
    call(ctx, func_0013A040, self, m + 4, 1536u);
    stepped_task_tables(ctx, m + 4);  // its Task part at +4
    st<u16>(ctx, m + 64, 0);
    pm_own_tables(ctx, m);
    // The child pointers are cleared before the list is made, so the release function never meets
    // stray values. The result and the saved cursor are not set here.
    BattlePauseMenu::list.set(ctx, m, 0);
    BattlePauseMenu::sub_screen.set(ctx, m, 0);
    BattlePauseMenu::answers.set(ctx, m, 0);
    BattlePauseMenu::message.set(ctx, m, 0);
    BattlePauseMenu::list.set(ctx, m, call(ctx, func_002E2340, self, kind, 1u));
    ret(ctx, m);
}

// Clears the text list's fields, so func_002E2200 has to be called after this one.
GUEST_FUNCTION_EU(0x002E1FE0, 0x20, func_002E1FE0) {
    u32 m = arg<0>(ctx);
    BattlePauseMenu::player.set(ctx, m, (u16)arg<1>(ctx));
    BattlePauseMenu::word_a.set(ctx, m, arg<2>(ctx));
    BattlePauseMenu::word_b.set(ctx, m, arg<3>(ctx));
    BattlePauseMenu::cursor.set(ctx, m, 0);
    BattlePauseMenu::sub_record.set(ctx, m, 0);
    BattlePauseMenu::sub_file.set(ctx, m, 0);
    BattlePauseMenu::sub_arg.set(ctx, m, 0);
}

// Releases whatever children exist. Each pointer is cleared, so running it at the end of the menu
// and again at destruction deletes nothing twice.
GUEST_FUNCTION_EU(0x002E2000, 0xA0, func_002E2000) {
    u32 m = arg<0>(ctx);
    if (u32 list = pm_list(ctx, m)) vcall(ctx, list, 0, PauseMenuBase::slot_delete, self, 1u);
    BattlePauseMenu::list.set(ctx, m, 0);
    pm_delete_task(ctx, m, BattlePauseMenu::sub_screen.offset, self);
    pm_delete_task(ctx, m, BattlePauseMenu::answers.offset, self);
    pm_delete_message(ctx, m, self);
}

// The base class's destructor. It takes the release entry from the base table directly, and only a
// positive 16-bit flag hands the memory to func_001004B0.
GUEST_FUNCTION_EU(0x002E20A0, 0x70, func_002E20A0) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, p, PauseMenuBase::vt_base);
    call_ptr(ctx, ld<u32>(ctx, PauseMenuBase::vt_base + PauseMenuBase::slot_release), self, p);
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, p);
    ret(ctx, p);
}

// The show word and depth are stored before the task is started, since pm_show_list reads them.
GUEST_FUNCTION_EU(0x002E2120, 0x40, func_002E2120) {
    u32 m = arg<0>(ctx);
    BattlePauseMenu::show_word.set(ctx, m, arg<1>(ctx));
    BattlePauseMenu::depth.set(ctx, m, arg_f<0>(ctx));
    call(ctx, func_0013A4F0, self, call(ctx, func_0013AA20, self), m + 4);
}

// The task's state is at +48 of the task part, hence +52 here; 4 is the value step 3 also waits
// for in the text list.
GUEST_FUNCTION_EU(0x002E2170, 0x10, func_002E2170) { ret(ctx, ld<s32>(ctx, arg<0>(ctx) + 52) == 4 ? 1 : 0); }
// Sign-extended, so a stored -1 is returned as 0xFFFFFFFF.
GUEST_FUNCTION_EU(0x002E2180, 0x10, func_002E2180) {
    ret(ctx, (u32)(s32)BattlePauseMenu::result.get(ctx, arg<0>(ctx)));
}
GUEST_FUNCTION_EU(0x002E2190, 0x30, func_002E2190) {
    ret(ctx, pm_list_call(ctx, arg<0>(ctx), PauseMenuBase::slot_widget, self));
}
GUEST_FUNCTION_EU(0x002E21D0, 0x30, func_002E21D0) {
    ret(ctx, pm_list_call(ctx, arg<0>(ctx), PauseMenuBase::slot_busy, self));
}
// Copies a record of one word, an unsigned halfword at +4 and a signed one at +6, so the record
// itself need not be kept.
GUEST_FUNCTION_EU(0x002E2200, 0x20, func_002E2200) {
    u32 m = arg<0>(ctx), record = arg<1>(ctx);
    BattlePauseMenu::sub_record.set(ctx, m, ld<u32>(ctx, record));
    BattlePauseMenu::sub_file.set(ctx, m, ld<u16>(ctx, record + 4));
    BattlePauseMenu::sub_arg.set(ctx, m, ld<s16>(ctx, record + 6));
}
GUEST_FUNCTION_EU(0x002E2110, 0x10, func_002E2110) {}
GUEST_FUNCTION_EU(0x002E2160, 0x10, func_002E2160) {}
GUEST_FUNCTION_EU(0x002E21C0, 0x10, func_002E21C0) {}
GUEST_FUNCTION_EU(0x002E2220, 0x10, func_002E2220) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002E2230, 0x10, func_002E2230) { ret(ctx, 0); }
GUEST_FUNCTION_EU(0x002E2240, 0x10, func_002E2240) {}
GUEST_FUNCTION_EU(0x002E2250, 0x10, func_002E2250) { ret(ctx, pm_method_record); }

// Runs at most one step per call.
GUEST_FUNCTION_EU(0x002E2500, 0x830, func_002E2500) {
    u32 m = arg<0>(ctx);
    switch (ld<u16>(ctx, m + 4)) {
    case 0: {
        s32 state = ld<s32>(ctx, m + 52);
        // The list is set up only once the menu's task is in state 2 or 3 and the list is no
        // longer busy.
        if (state != 2 && state != 3) break;
        if (pm_list_call(ctx, m, PauseMenuBase::slot_busy, self) != 0) break;
        vcall(ctx, pm_list(ctx, m), 0, PauseMenuBase::slot_setup, self,
              (u32)(s32)(s16)BattlePauseMenu::player.get(ctx, m), BattlePauseMenu::word_a.get(ctx, m),
              BattlePauseMenu::word_b.get(ctx, m));
        pm_set_step(ctx, m, 1, self);
        break;
    }
    case 1:
        pm_show_list(ctx, m, self);
        break;
    case 2:
        pm_decide(ctx, m, self);
        break;
    case 3: {
        u32 sub = BattlePauseMenu::sub_screen.get(ctx, m);
        if (ld<s32>(ctx, sub + 48) != 4) break;
        // The text list is deleted before the pause list returns, which leaves the field empty for
        // another visit.
        pm_delete_task(ctx, m, BattlePauseMenu::sub_screen.offset, self);
        pm_set_step(ctx, m, 1, self);
        break;
    }
    case 4:
        pm_confirming(ctx, m, self);
        break;
    default:
        break;
    }
}

// Undoes func_002E2260 in reverse: the tables are set back level by level, so each release call
// runs with the tables of the class being destroyed.
GUEST_FUNCTION_EU(0x002E2D30, 0xF0, func_002E2D30) {
    u32 m = arg<0>(ctx), flags = arg<1>(ctx);
    if (m == 0) {
        ret(ctx, 0);
        return;
    }
    pm_own_tables(ctx, m);
    vcall(ctx, m, 0, PauseMenuBase::slot_release, self);
    stepped_task_tables(ctx, m + 4);  // its Task part at +4
    call(ctx, func_00139F30, self, m + 4, 0u);
    st<u32>(ctx, m, PauseMenuBase::vt_base);
    call_ptr(ctx, ld<u32>(ctx, PauseMenuBase::vt_base + PauseMenuBase::slot_release), self, m);
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, m);
    ret(ctx, m);
}

// The task passes a pointer to its part at +4, so 4 is taken off to reach the menu.
GUEST_FUNCTION_EU(0x002E3A10, 0x10, func_002E3A10) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002E2500);
}
GUEST_FUNCTION_EU(0x002E3A20, 0x10, func_002E3A20) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002E2D30);
}
// Here and in the next entry the pointer is to one of the task's inner tables, at +4 and +24 of
// the part: 4 + 4 = 8 and 4 + 24 = 28.
GUEST_FUNCTION_EU(0x002E39D0, 0x10, func_002E39D0) {
    set_reg(ctx, A0, arg<0>(ctx) - 8);
    jump(ctx, func_002E2D30);
}
GUEST_FUNCTION_EU(0x002E39E0, 0x10, func_002E39E0) {
    set_reg(ctx, A0, arg<0>(ctx) - 28);
    jump(ctx, func_002E2D30);
}
GUEST_FUNCTION_EU(0x002E39F0, 0x10, func_002E39F0) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002E2240);
}
GUEST_FUNCTION_EU(0x002E3A00, 0x10, func_002E3A00) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_002E2250);
}

}  // namespace guest
