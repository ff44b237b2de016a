// The save-data load flow: finds the save directory, makes it current, checks the three save
// files, reads the data file and, once checksum, magic, options record and progress halfword
// pass, copies it over the save image; every failure shows its message and hands over.
#include "guest/save_data/save_data.h"

namespace guest {

namespace {

// The flows handed over to, one per outcome.
// The Japanese program keeps them 0x6E18 further on.
constexpr DataAddr load_after_card_info{0x004FFD80, 0x00506B98}, load_no_directory{0x004FFD84, 0x00506B9C},
    load_after_listing{0x004FFD88, 0x00506BA0}, load_after_change{0x004FFD8C, 0x00506BA4},
    load_wrong_size{0x004FFD90, 0x00506BA8}, load_after_look_up{0x004FFD94, 0x00506BAC},
    load_after_read{0x004FFD98, 0x00506BB0}, load_read{0x004FFD9C, 0x00506BB4}, load_declined{0x004FFDA0, 0x00506BB8};
// Must not be smaller than SaveData::size(), because state 0x41 reads that many bytes into the
// buffer.
constexpr u32 load_buffer_size = 4096;

void load_to(GuestContext* ctx, u32 flow, DataAddr constant) { card_flow_hand_over(ctx, flow, ld<u16>(ctx, constant)); }

// The message of a card information or listing failure at the limit.
u32 load_failure_message(GuestContext* ctx, u32 flow, s32 cls) {
    if (cls == 12) return 12;
    if (cls == 6) return 8;
    // Class 8 gives 13 only for operation 0 on a card without room. With operation 1, or with
    // room, it gives 8, the same as class 6.
    if (cls == 8) return SaveFlow::operation.get(ctx, flow) == 0 && !card_flow_has_room(ctx, flow) ? 13 : 8;
    return 16;
}

// Called after the hand-over, which leaves the buffer pointer alone. Clearing the pointer keeps
// the flow from holding freed memory.
void load_free_buffer(GuestContext* ctx, u32 flow, u32 self) {
    call(ctx, func_001004B0, self, SaveFlow::buffer.get(ctx, flow));
    SaveFlow::buffer.set(ctx, flow, 0);
}

bool load_verified(GuestContext* ctx, u32 image, u32 self) {
    // The checksum comes first, so the options record and the progress halfword are interpreted
    // only in an image whose sum matches. All four tests work on the buffer, so a rejected file
    // leaves the save image as it was.
    if (save_data_checksum(ctx, image) != ld<u32>(ctx, image + SaveData::checksum.offset)) return false;
    if (SaveData::magic.get(ctx, image) != SaveData::magic_value) return false;
    if ((u8)call(ctx, func_002C5320, self, image + SaveData::options_record()) == 0) return false;
    // The bound itself is rejected: if the call returns 10, progress 9 passes and 10 fails.
    return ld<u16>(ctx, image + SaveData::progress()) < call(ctx, func_002BE060, self);
}

// Sending and polling states alternate, one state per call. For most requests a failure is first
// retried up to the limit, then classes 24 and 11 start again at 0x00, and any other class shows a
// message and hands over.
void load_step(GuestContext* ctx, u32 flow, u32 self) {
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
        s32 cls = SaveFlow::error_class.get(ctx, flow);
        if (r == CardFlow::succeeded) {
            go(0x10);
        } else if (card_flow_retry(ctx, flow, CardFlow::card_info) || cls == 24 || cls == 11) {
            // The retry call stands first in the condition, so the failure is counted even for
            // classes 24 and 11, which start over whatever the count says.
            go(0x00);
        } else {
            status(load_failure_message(ctx, flow, cls));
            load_to(ctx, flow, load_after_card_info);
        }
        return;
    }
    case 0x10:
        if (call(ctx, func_002DCEF0, self, work, call(ctx, func_0023FC80, self, 1u)) != 0) go(0x11);
        return;
    case 0x11: {
        int r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        s32 cls = SaveFlow::error_class.get(ctx, flow);
        if (r == CardFlow::succeeded) {
            if (SaveFlow::listed_size.get(ctx, flow) != 0) {
                go(0x20);
            } else {
                // The listing succeeded but found no directory. For operation 0 a lack of room is
                // the more useful message, as no save could be created either.
                bool full = SaveFlow::operation.get(ctx, flow) == 0 && !card_flow_has_room(ctx, flow);
                status(full ? 13 : 8);
                load_to(ctx, flow, load_no_directory);
            }
        } else if (card_flow_retry(ctx, flow, CardFlow::listing)) {
            go(0x10);
        } else if (cls == 24 || cls == 11) {
            go(0x00);
        } else {
            status(load_failure_message(ctx, flow, cls));
            load_to(ctx, flow, load_after_listing);
        }
        return;
    }
    case 0x20:
        // Makes the directory current, which lets state 0x41 read the data file by its bare name.
        if (call(ctx, func_002DCE60, self, work, call(ctx, func_0023FC80, self, 1u)) != 0) go(0x21);
        return;
    case 0x21: {
        int r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        s32 cls = SaveFlow::error_class.get(ctx, flow);
        if (r == CardFlow::succeeded) {
            go(0x30);
        } else if (card_flow_retry(ctx, flow, CardFlow::listing)) {
            // These failures share the listing count with state 0x11. With a limit of 3, one
            // failed listing before leaves one repeat here.
            go(0x20);
        } else if (cls == 24 || cls == 11) {
            go(0x00);
        } else {
            // Unlike load_failure_message, class 8 gives 8 here without looking at the room on the
            // card.
            status(cls == 6 || cls == 8 ? 8 : cls == 12 ? 12 : 16);
            load_to(ctx, flow, load_after_change);
        }
        return;
    }
    case 0x30:
        SaveFlow::file_tested.set(ctx, flow, 0);
        // The fall through sends the first look-up at once; 0x31 is entered directly for retries
        // and for the next file, keeping file_tested.
        go(0x31);
        [[fallthrough]];
    case 0x31:
        if (card_flow_look_up(ctx, flow, SaveFlow::file_tested.get(ctx, flow), self)) go(0x32);
        return;
    case 0x32: {
        int r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        s32 cls = SaveFlow::error_class.get(ctx, flow);
        if (r == CardFlow::succeeded) {
            int checked = card_flow_file_checked(ctx, flow, self);
            if (checked == CardFlow::next_file) {
                go(0x31);
            } else if (checked == CardFlow::all_intact) {
                go(0x40);
            } else {
                // A wrong size is an answer and not a failed request, so it is not retried.
                status(10);
                load_to(ctx, flow, load_wrong_size);
            }
        } else if (card_flow_retry(ctx, flow, CardFlow::look_up)) {
            go(0x31);
        } else if (cls == 24 || cls == 11) {
            go(0x00);
        } else {
            status(cls == 12 ? 12 : 10);
            load_to(ctx, flow, load_after_look_up);
        }
        return;
    }
    case 0x40: {
        status(4);
        u32 buffer = call(ctx, func_00100530, self, load_buffer_size);
        if (buffer == 0) save_data_out_of_memory(ctx, "memory-card load buffer", load_buffer_size);
        SaveFlow::buffer.set(ctx, flow, buffer);
        // The buffer is allocated in a state of its own, so a read that is sent again from 0x41
        // reuses it instead of allocating another.
        go(0x41);
        return;
    }
    case 0x41: {
        u32 name = call(ctx, func_0023FC50, self, 1u);
        u32 r = call(ctx, func_001302D0, self, (u32)SaveFlow::socket.get(ctx, flow), name, SaveFlow::buffer.get(ctx, flow),
                     0u, SaveData::size());
        // The error class is preset to 4 for a read, where a look-up presets 0.
        if (card_flow_sent(ctx, flow, r, 4)) go(0x42);
        return;
    }
    case 0x42: {
        int r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        if (r == CardFlow::succeeded) {
            go(0x50);
        } else if (card_flow_retry(ctx, flow, CardFlow::read)) {
            go(0x41);
        } else {
            status(10);
            load_to(ctx, flow, load_after_read);
            // Giving up on the read must free the buffer here, since state 0x50, which frees it
            // otherwise, is not reached.
            load_free_buffer(ctx, flow, self);
        }
        return;
    }
    case 0x50: {
        u32 buffer = SaveFlow::buffer.get(ctx, flow);
        if (load_verified(ctx, buffer, self)) {
            // The save image is replaced in one copy, and only after the whole buffer has passed.
            // in_memory is set afterwards, so it stands for an image that is complete.
            call(ctx, memcpy, self, (u32)save_data, buffer, SaveData::size());
            status(17);
            SaveFlow::in_memory.set(ctx, flow, 1);
        } else {
            status(10);
        }
        // Good and rejected files go to the same flow; the status, 17 or 10, and in_memory tell
        // them apart.
        load_to(ctx, flow, load_read);
        load_free_buffer(ctx, flow, self);
        return;
    }
    case 0x60:
        status(25);
        // Passes 0 as the cursor, where the questions of the entry flow pass 1.
        call(ctx, func_002D9790, self, flow, 0u);
        go(0x61);
        return;
    case 0x61: {
        int a = card_flow_answer(ctx, flow, self);
        if (a == CardFlow::open) return;
        if (a == CardFlow::first) {
            // The first answer runs the whole load again from the card information; the other
            // shows 26 and hands over.
            go(0x00);
        } else {
            status(26);
            load_to(ctx, flow, load_declined);
        }
        return;
    }
    default: return;
    }
}

}  // namespace

GUEST_FUNCTION2(0x002D7490, 0xEA0, 0x002DA990, 0xEA0, func_002D7490) { load_step(ctx, arg<0>(ctx), self); }

}  // namespace guest
