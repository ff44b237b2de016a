// The memory-card format flow: reads the card information and, when it keeps failing on a card
// that is not formatted or not a memory card, offers to format it; a formatted card lets the
// save flow create the save without asking.
#include "guest/save_data/save_data.h"

namespace guest {

namespace {

// The flows handed over to, one per outcome; the Japanese program keeps them 0x6E18 further on.
constexpr DataAddr format_card_read{0x004FFDA4, 0x00506BBC}, format_unreadable{0x004FFDA8, 0x00506BC0},
    format_declined{0x004FFDAC, 0x00506BC4}, format_second_class12{0x004FFDB4, 0x00506BCC},
    format_second_failed{0x004FFDB8, 0x00506BD0}, format_failed{0x004FFDBC, 0x00506BD4}, format_done{0x004FFDC0, 0x00506BD8};

void format_to(GuestContext* ctx, u32 flow, DataAddr constant) { card_flow_hand_over(ctx, flow, ld<u16>(ctx, constant)); }

void format_step(GuestContext* ctx, u32 flow, u32 self) {
    u32 work = flow + SaveFlow::work;
    auto go = [&](u16 next) { card_flow_state(ctx, flow, next); };
    auto status = [&](u32 code) { card_flow_status(ctx, flow, code, self); };
    switch (SaveFlow::flow_state.get(ctx, flow)) {
    case 0x00:
        status(0);
        if (call(ctx, func_002DCF50, self, work) != 0) go(0x01);
        return;
    case 0x01: {
        int r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        if (r == CardFlow::succeeded) {
            SaveFlow::creation_confirmed.set(ctx, flow, 0);
            format_to(ctx, flow, format_card_read);
        } else if (card_flow_retry(ctx, flow, CardFlow::card_info)) {
            go(0x00);
        } else if (SaveFlow::formatted.get(ctx, flow) != 1 || SaveFlow::card_type.get(ctx, flow) != 2) {
            go(0x10);
        } else {
            SaveFlow::creation_confirmed.set(ctx, flow, 0);
            format_to(ctx, flow, format_unreadable);
        }
        return;
    }
    case 0x10:
        card_flow_ask(ctx, flow, 6, 1, self);
        go(0x11);
        return;
    case 0x11: {
        int a = card_flow_answer(ctx, flow, self);
        if (a == CardFlow::open) return;
        if (a == CardFlow::first) {
            go(0x20);
        } else {
            status(19);
            format_to(ctx, flow, format_declined);
        }
        return;
    }
    case 0x20:
        if (call(ctx, func_002DCF50, self, work) != 0) go(0x21);
        return;
    case 0x21: {
        int r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        if (r == CardFlow::succeeded) {
            go(0x30);
            return;
        }
        card_flow_retry(ctx, flow, CardFlow::card_info);  // counted beyond the limit: decided at once
        s32 cls = SaveFlow::error_class.get(ctx, flow);
        if (cls == 12) {
            status(12);
            format_to(ctx, flow, format_second_class12);
        } else if (cls == 6) {
            go(0x30);
        } else {
            SaveFlow::creation_confirmed.set(ctx, flow, 0);
            format_to(ctx, flow, format_second_failed);
        }
        return;
    }
    case 0x30:
        status(5);
        if (call(ctx, func_002DCE10, self, work) != 0) go(0x31);
        return;
    case 0x31: {
        int r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        if (r == CardFlow::succeeded) {
            go(0x40);
        } else {
            status(20);
            format_to(ctx, flow, format_failed);
        }
        return;
    }
    case 0x40:
        SaveFlow::creation_confirmed.set(ctx, flow, 1);
        format_to(ctx, flow, format_done);
        return;
    default: return;
    }
}

}  // namespace

GUEST_FUNCTION2(0x002D6FB0, 0x4E0, 0x002DA4B0, 0x4E0, func_002D6FB0) { format_step(ctx, arg<0>(ctx), self); }

}  // namespace guest
