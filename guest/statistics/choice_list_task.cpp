// The choice list: a two-entry list and, behind its first entry, a four-entry one, their entries
// unlocked by the save data; the outcome is left as a code from 0 to 5 for the creator.
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE2(func_00228570, 0x00228570, 0x0022A450);  // a widget's active part
GUEST_DECLARE2(func_0022A3F0, 0x0022A3F0, 0x0022C2D0);  // centre a part vertically
GUEST_DECLARE2(func_0022A4B0, 0x0022A4B0, 0x0022C390);  // centre a part horizontally
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // show a widget
GUEST_DECLARE2(func_00311B20, 0x00311B20, 0x00316960);  // list rows from an entry table

namespace {

using namespace MenuScreenTask;

constexpr DataAddr wins{0x00539D6E, 0x00540BFA};      // u16: entry 1 of the first list from 5
constexpr DataAddr unlocked{0x00539D70, 0x00540BFC};  // u8 each: the second list, its entries 2 and 3
constexpr u32 enabled = 3, entry_size = 12;
constexpr s32 cancelled = -1;

void put_entry(GuestContext* ctx, u32 task, u32 table, u32 i, bool open, u32 message, u32 locked) {
    st<u32>(ctx, table + entry_size * i, open ? enabled : 0);
    st<u32>(ctx, table + entry_size * i + 4, menu_screen_message(ctx, task, open ? message : locked));
}

// Slot 0: a list of n entries from the table, centred on the screen at depth 10000, shown; the
// table is freed. A missing list or table skips the work on it.
void build_list(GuestContext* ctx, u32 task, u32 table, u32 n, u32 vec, u32 ra) {
    u32 list = menu_message_list(ctx, ra);
    menu_set_widget(ctx, task, 0, list);
    u32 loader = MenuScreenTask::loader.get(ctx, task);
    if (list && table && loader) {
        call(ctx, func_00311B20, ra, list, table, n, menu_screen_text_block(ctx, task, 0), menu_pad_port(), 1u, n,
             TextPackageLoader::packets.get(ctx, loader));
    }
    if (list) {
        if (u32 part = call(ctx, func_00228570, ra, list)) call(ctx, func_0022A4B0, ra, part);
        if (u32 part = call(ctx, func_00228570, ra, list)) call(ctx, func_0022A3F0, ra, part);
        u32 at = vcall(ctx, list, MenuWidget::vptr.offset, MenuWidget::slot_get_position, ra);
        for (u32 k = 0; k < 16; k += 4) {
            poll(ctx);
            st<u32>(ctx, vec + k, ld<u32>(ctx, at + k));
        }
        st_f(ctx, vec + 8, 10000.0f);
        vcall(ctx, list, MenuWidget::vptr.offset, MenuWidget::slot_position, ra, vec);
        call(ctx, func_002284F0, ra, list, menu_shown_part(ctx, task));
    }
    if (table) call(ctx, func_001004B0, ra, table);
}

// The list's choice once it has closed; a missing list counts as cancelled.
s32 take_choice(GuestContext* ctx, u32 task, u32 ra) {
    u32 list = menu_widget(ctx, task, 0);
    s32 choice = list ? ItemListWidget::decision.get(ctx, list) : cancelled;
    menu_drop_widget(ctx, task, 0, ra);
    return choice;
}

}  // namespace

// The step method.
GUEST_FUNCTION2(0x003673B0, 0xB60, 0x0036D6D0, 0xB70, func_003673B0) {
    u32 task = arg<0>(ctx);
    Frame f(ctx, 0x30);
    u32 vec = f.at(0x10);
    u32 s = step.get(ctx, task);

    if (s <= 2) {
        if (!menu_screen_members_step(ctx, task, self)) return;
        step.set(ctx, task, 0x100);
        return;
    }
    if (s == 0x100) {
        u32 table = call(ctx, func_00100530, self, 2 * entry_size);
        if (table) {
            put_entry(ctx, task, table, 0, true, 0, 0);
            put_entry(ctx, task, table, 1, ld<u16>(ctx, wins) >= 5, 1, 2);
        }
        build_list(ctx, task, table, 2, vec, self);
        step.set(ctx, task, 0x101);
        s = 0x101;
    }
    if (s == 0x101) {
        if (!menu_widget_finished(ctx, menu_widget(ctx, task, 0), self)) return;
        s32 choice = take_choice(ctx, task, self);
        if (choice == cancelled) {
            result.set(ctx, task, 5);
            step.set(ctx, task, 0xFF00);
        } else if (choice == 1) {
            result.set(ctx, task, 4);
            step.set(ctx, task, 0xFF00);
        } else {
            result.set(ctx, task, 0);
            step.set(ctx, task, ld<u8>(ctx, unlocked) != 0 ? 0x102 : 0xFF00);
        }
        return;
    }
    if (s == 0x102) {
        u32 table = call(ctx, func_00100530, self, 4 * entry_size);
        if (table) {
            put_entry(ctx, task, table, 0, true, 3, 3);
            for (u32 i = 0; i < 3; ++i) {
                poll(ctx);
                put_entry(ctx, task, table, i + 1, ld<u8>(ctx, unlocked + i) != 0, 4 + i, 7);
            }
        }
        build_list(ctx, task, table, 4, vec, self);
        step.set(ctx, task, 0x103);
        s = 0x103;
    }
    if (s == 0x103) {
        if (children.get(ctx, task) && !menu_widget_finished(ctx, menu_widget(ctx, task, 0), self)) return;
        s32 choice = take_choice(ctx, task, self);
        if (choice == cancelled) {
            step.set(ctx, task, 0x100);
        } else {
            result.set(ctx, task, choice);
            step.set(ctx, task, 0xFF00);
        }
        return;
    }
    if (s == BackdropTask::step_close || s == BackdropTask::step_closing)
        menu_screen_members_release(ctx, task, ChoiceListTask::owned.offset, self);
}

}  // namespace guest
