// The memory-card entry and exit flow: asks whether to use the card, checks the card, the save
// directory and its three files and hands the work to the load or save flow; on the way out it
// grants the bonus entries when the bonus save is on the card, and ends the memory-card task.
#include "guest/save_data/save_data.h"
#include "guest/save_data/screen_task_record.h"

namespace guest {

namespace {

// The flows this one hands over to, one per outcome.
constexpr DataAddr entry_after_full_card{0x004FFDC4, 0x00506BDC}, entry_after_unusable{0x004FFDC8, 0x00506BE0},
    entry_damaged_no_room{0x004FFDCC, 0x00506BEC}, entry_after_look_up_class12{0x004FFDD0, 0x00506BF4},
    entry_failed_no_room{0x004FFDD4, 0x00506BF8}, entry_create{0x004FFDD8, 0x00506C00},
    entry_no_create{0x004FFDDC, 0x00506C04};
// The Japanese flow hands over where the European one asks whether to create a save: after a card
// information failure at the limit (class 10, or 6 and 8), after a file of another size, and after
// a look-up failure at the limit.
constexpr u32 entry_jp_info_class10 = 0x00506BE8, entry_jp_info_failed = 0x00506BE4, entry_jp_wrong_size = 0x00506BF0,
              entry_jp_look_up_failed = 0x00506BFC;
constexpr u32 entry_child_size = 100;
constexpr DataAddr entry_child_tables[3] = {{0x004E03F0, 0x004E6E70}, {0x004E03F8, 0x004E6E78}, {0x004E0404, 0x004E6E84}};

// Takes a plain address so that the two-version constants and the Japanese-only ones can both be
// passed.
void entry_to(GuestContext* ctx, u32 flow, u32 constant) {
    card_flow_hand_over(ctx, flow, ld<u16>(ctx, constant));
}

// The bonus task of subsystem 72, built in place; 0 when the heap has no room for it.
u32 entry_bonus_task(GuestContext* ctx, u32 self) {
    u32 t = call(ctx, func_00100670, self, entry_child_size);
    if (t == 0) {
        log_line("guest", "memory card: no room for the bonus task (%u bytes); going on without it", entry_child_size);
        return 0;
    }
    menu_screen_task_base_build(ctx, t, self);
    // Written after the base build, so these three tables stand whatever the base has put there.
    Task::vtable.set(ctx, t, entry_child_tables[0]);
    Task::vt_items.set(ctx, t, entry_child_tables[1]);
    Task::vt_links.set(ctx, t, entry_child_tables[2]);
    st<u32>(ctx, t + 88, 0);
    st<u32>(ctx, t + 92, 0);
    return t;
}

// Runs one state per call. States 0x00 to 0x12 put the opening question, 0x20 to 0x42 check the
// card and the three files, 0x50 and 0x51 offer to create a save, and 0x60 to 0x71 are the way
// out. A state that sends a request moves on only when it was taken; the state after it polls the
// outcome.
void entry_step(GuestContext* ctx, u32 flow, u32 self) {
    u32 op = SaveFlow::operation.get(ctx, flow);
    u32 caption = SaveFlow::caption.get(ctx, flow);
    u32 work = flow + SaveFlow::work;
    u16 state = SaveFlow::flow_state.get(ctx, flow);
    auto go = [&](u16 next) { card_flow_state(ctx, flow, next); };
    auto status = [&](u32 code) { card_flow_status(ctx, flow, code, self); };
    switch (state) {
    case 0x00:
        if (!card_flow_caption_ready(ctx, flow)) return;
        card_flow_confirm_sound(ctx, self);
        // The status survives a hand-over, so 13 can still be showing from the flow that ran
        // before; with operation 1 the question is then skipped.
        if (SaveFlow::status.get(ctx, flow) == 13 && op == 1) {
            status(23);
            entry_to(ctx, flow, entry_after_full_card);
            return;
        }
        SaveFlow::creation_confirmed.set(ctx, flow, 0);
        // The load flow sets in_memory once it has copied a save over the image, so coming back
        // here after a good load goes straight to the way out.
        go(SaveFlow::in_memory.get(ctx, flow) == 0 ? 0x10 : 0x60);
        return;
    case 0x10:
        if (op == 2) {
            go(0x60);
        } else if (op == 1) {
            card_flow_ask(ctx, flow, 21, 1, self);
            go(0x12);
        } else if (op == 0) {
            card_flow_ask(ctx, flow, 18, 1, self);
            go(0x11);
        }
        return;
    case 0x11:
    case 0x12: {
        int a = card_flow_answer(ctx, flow, self);
        if (a == CardFlow::open) return;
        if (a == CardFlow::first) {
            // The first answer leaves without the card checks; the other one goes on to use the
            // card.
            go(0x60);
        } else if (state == 0x11) {
            // The question has just set status 18, so this is a change of code and starts the 120
            // wait that state 0x20 sits out.
            status(0);
            go(0x20);
        } else {
            // The operation number doubles as the mode of the flow that does the work, here and
            // after all three files have passed.
            card_flow_hand_over(ctx, flow, op);
        }
        return;
    }
    case 0x20:
        if (SaveFlow::wait.get(ctx, flow) > 0.0f) return;
        if (call(ctx, func_002DCF50, self, work) != 0) go(0x21);
        return;
    case 0x21: {
        int r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        if (r == CardFlow::succeeded) {
            go(0x30);
            return;
        }
        switch (SaveFlow::error_class.get(ctx, flow)) {
        // Failures are not counted here. Class 6 leads to the creation question, while class 10
        // and the unlisted classes show a message and start over from 0x00, which waits for the
        // caption first.
        case 6: go(0x50); break;
        case 10: status(10); go(0x00); break;
        case 24: entry_to(ctx, flow, entry_after_unusable); break;
        default: status(12); go(0x00); break;
        }
        return;
    }
    case 0x30:
        if (call(ctx, func_002DCEF0, self, work, call(ctx, func_0023FC80, self, 1u)) != 0) go(0x31);
        return;
    case 0x31: {
        int r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        if (r == CardFlow::succeeded) {
            // A listing can succeed and still find nothing: size 0 means there is no save
            // directory. Creating one is offered only if the card has room for it.
            if (SaveFlow::listed_size.get(ctx, flow) != 0) {
                go(0x40);
            } else if (card_flow_has_room(ctx, flow)) {
                go(0x50);
            } else {
                status(13);
                go(0x00);
            }
            return;
        }
        if (card_flow_retry(ctx, flow, CardFlow::listing)) {
            go(0x30);
            return;
        }
        s32 cls = SaveFlow::error_class.get(ctx, flow);
        if (is_jp() && cls == 10) {
            entry_to(ctx, flow, entry_jp_info_class10);
        } else if (is_jp() && (cls == 6 || cls == 8)) {
            entry_to(ctx, flow, entry_jp_info_failed);
        } else if (cls == 6 || cls == 8 || cls == 10) {
            go(0x50);
        } else {
            status(12);
            go(0x00);
        }
        return;
    }
    case 0x40:
        SaveFlow::file_tested.set(ctx, flow, 0);
        // The first look-up goes out in this same call. Retries and later files enter at 0x41
        // instead, because passing through 0x40 would set file_tested back to 0.
        go(0x41);
        [[fallthrough]];
    case 0x41:
        if (card_flow_look_up(ctx, flow, SaveFlow::file_tested.get(ctx, flow), self)) go(0x42);
        return;
    case 0x42: {
        int r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        // For operation 0 on a card without room, a damaged or unreadable save must not lead to
        // the creation question, so both failure paths below test this first.
        bool no_room_load = op == 0 && !card_flow_has_room(ctx, flow);
        if (r == CardFlow::succeeded) {
            int checked = card_flow_file_checked(ctx, flow, self);
            if (checked == CardFlow::next_file) {
                go(0x41);
            } else if (checked == CardFlow::all_intact) {
                card_flow_hand_over(ctx, flow, op);
            } else if (no_room_load) {
                status(13);
                entry_to(ctx, flow, entry_damaged_no_room);
            } else if (is_jp()) {
                entry_to(ctx, flow, entry_jp_wrong_size);
            } else {
                go(0x50);
            }
            return;
        }
        if (card_flow_retry(ctx, flow, CardFlow::look_up)) {
            // file_tested has not moved, so the same file is looked up again.
            go(0x41);
            return;
        }
        s32 cls = SaveFlow::error_class.get(ctx, flow);
        if (cls == 12) {
            status(12);
            entry_to(ctx, flow, entry_after_look_up_class12);
        } else if (cls == 24 || cls == 11) {
            // Classes 24 and 11 go back to reading the card information instead of judging the
            // files.
            go(0x20);
        } else if (no_room_load) {
            status(13);
            entry_to(ctx, flow, entry_failed_no_room);
        } else if (is_jp()) {
            entry_to(ctx, flow, entry_jp_look_up_failed);
        } else {
            go(0x50);
        }
        return;
    }
    case 0x50:
        card_flow_ask(ctx, flow, 1, 1, self);
        go(0x51);
        return;
    case 0x51: {
        int a = card_flow_answer(ctx, flow, self);
        if (a == CardFlow::open) return;
        if (a == CardFlow::first) {
            // The hand-over does not clear this flag, so the next flow can see that the player has
            // already agreed.
            SaveFlow::creation_confirmed.set(ctx, flow, 1);
            entry_to(ctx, flow, entry_create);
        } else {
            entry_to(ctx, flow, entry_no_create);
        }
        return;
    }
    // Only operation 0 looks for the bonus save; the others go straight to closing the caption.
    case 0x60: go(op == 0 ? 0x61 : 0x70); return;
    case 0x61:
        if (call(ctx, func_002DCF50, self, work) != 0) go(0x62);
        return;
    case 0x62: {
        int r = card_flow_poll(ctx, flow, self);
        // From here on a failure shows no message: it skips the bonus and goes on to 0x70.
        if (r != CardFlow::running) go(r == CardFlow::succeeded ? 0x63 : 0x70);
        return;
    }
    case 0x63:
        // The argument is 0 here, where state 0x30 passes 1 for the save directory.
        if (call(ctx, func_002DCEF0, self, work, call(ctx, func_0023FC80, self, 0u)) != 0) go(0x64);
        return;
    case 0x64: {
        int r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        if (r == CardFlow::succeeded) {
            if (SaveFlow::listed_size.get(ctx, flow) == 0) {
                go(0x70);
            } else {
                status(27);
                go(0x65);
            }
            return;
        }
        go(card_flow_retry(ctx, flow, CardFlow::listing) ? 0x63 : 0x70);
        return;
    }
    case 0x65:
        // Only the low byte of the result counts, and it must be exactly 1 for the bonus task to
        // be started.
        if ((u8)call(ctx, func_002DA130, self, (u32)unlock_flags) == 1) {
            status(27);
            go(0x66);
        } else {
            go(0x70);
        }
        return;
    case 0x66:
        if (!card_flow_caption_ready(ctx, flow)) return;
        vcall(ctx, caption, card_flow_caption_vptr, 376, self);
        // Tells state 0x70 that slot 376 has already been called on the caption, so it is not
        // called a second time.
        SaveFlow::caption_closing.set(ctx, flow, 1);
        card_flow_confirm_sound(ctx, self);
        go(0x67);
        return;
    case 0x67: {
        // The bonus task is built only once the caption's slot 364 reports nonzero, the same test
        // that ends the flow in 0x71.
        if (vcall(ctx, caption, card_flow_caption_vptr, 364, self) == 0) return;
        u32 child = entry_bonus_task(ctx, self);
        if (child == 0) {
            go(0x70);
            return;
        }
        SaveFlow::child.set(ctx, flow, child);
        call(ctx, func_0013A470, self, flow, child);
        go(0x68);
        return;
    }
    case 0x68: {
        u32 child = SaveFlow::child.get(ctx, flow);
        if (child != 0) {
            // The child is deleted only after it has ended by itself; until then this state
            // repeats. Clearing the pointer afterwards keeps the flow from reaching a deleted
            // task.
            if (Task::state.get(ctx, child) != Task::ended) return;
            vcall(ctx, child, Task::vtable.offset, Task::slot_delete, self, 1u);
        }
        SaveFlow::child.set(ctx, flow, 0);
        go(0x70);
        return;
    }
    case 0x70:
        // Arriving by way of 0x66, the caption is already closing; on the other paths it is told
        // to close here. The flag is then cleared for the next run.
        if (SaveFlow::caption_closing.get(ctx, flow) == 0) vcall(ctx, caption, card_flow_caption_vptr, 376, self);
        SaveFlow::caption_closing.set(ctx, flow, 0);
        go(0x71);
        return;
    case 0x71:
        // Step 2 is set only when the caption has finished, so the flow does not end while it is
        // still closing.
        if (vcall(ctx, caption, card_flow_caption_vptr, 364, self) != 0) SaveFlow::step.set(ctx, flow, 2);
        return;
    default: return;
    }
}

}  // namespace

GUEST_FUNCTION2(0x002D5F50, 0xEE0, 0x002D9310, 0x1020, func_002D5F50) { entry_step(ctx, arg<0>(ctx), self); }

}  // namespace guest
