// What the four memory-card flows share: a flow runs one state per call on the SaveFlow, shows a
// status message on the caption, asks through the yes/no window, hands over to another flow,
// counts retries of a failing request and checks the save files by their sizes.
#include "guest/save_data/save_data.h"

namespace guest {

namespace {
constexpr DataAddr card_flow_messages{0x004B2930, 0x004B9170};  // u16 message id per status code
constexpr DataAddr card_flow_retry_limit{0x004B2900, 0x004B9140};
constexpr DataAddr card_flow_room_needed{0x004B2928, 0x004B9168};
constexpr DataAddr card_flow_path_format{0x004B29C0, 0x004B9200};
constexpr DataAddr card_flow_icon_name{0x004FFD30, 0x00506B40};
constexpr DataAddr card_flow_description_name{0x004FFD2C, 0x00506B3C};
constexpr DataAddr card_flow_icon_entry{0x004FFDE0, 0x00506C10};
}  // namespace

void card_flow_state(GuestContext* ctx, u32 flow, u16 state) { SaveFlow::flow_state.set(ctx, flow, state); }

// A code that is already showing returns at once, so a state that runs on many calls can repeat
// its status without sending the caption again or restarting the wait. A new code picks a halfword
// from the table: code 13 reads the one at offset 26.
void card_flow_status(GuestContext* ctx, u32 flow, u32 code, u32 self) {
    if (SaveFlow::status.get(ctx, flow) == code) return;
    u32 caption = SaveFlow::caption.get(ctx, flow);
    call(ctx, func_00144A60, self, caption, (u32)ld<u16>(ctx, card_flow_messages + 2 * code), 1u);
    call(ctx, func_00143100, self, caption);
    SaveFlow::status.set(ctx, flow, (u16)code);
    // The entry flow's state 0x20 sends no card request while this wait is above zero.
    if (code == 0 || code == 4) SaveFlow::wait.set(ctx, flow, 120.0f);
}

void card_flow_ask(GuestContext* ctx, u32 flow, u32 code, u32 cursor, u32 self) {
    card_flow_status(ctx, flow, code, self);
    call(ctx, func_002D9790, self, flow, cursor);
}

// Polled once per call until the window's slot 120 returns nonzero. The window is deleted on the
// call that reports an answer, so a caller must change state on any result but open.
int card_flow_answer(GuestContext* ctx, u32 flow, u32 self) {
    u32 w = SaveFlow::window.get(ctx, flow);
    if (vcall(ctx, w, 56, 120, self) == 0) return CardFlow::open;
    // Read before the delete below, after which the window can no longer be asked.
    s16 answer = SaveMessageWindow::answer.get(ctx, w);
    if (w != 0) vcall(ctx, w, 56, Task::slot_delete, self, 1u);
    SaveFlow::window.set(ctx, flow, 0);
    return answer == 0 ? CardFlow::first : CardFlow::other;
}

// Zeroing the state makes the next flow begin at its first case. The status, the creation flag and
// the buffer pointer are left alone, so they carry over into that flow.
void card_flow_hand_over(GuestContext* ctx, u32 flow, u32 mode) {
    SaveFlow::previous_mode.set(ctx, flow, SaveFlow::mode.get(ctx, flow));
    SaveFlow::mode.set(ctx, flow, (u16)mode);
    SaveFlow::flow_state.set(ctx, flow, 0);
    SaveFlow::retries.set(ctx, flow, 0);
    SaveFlow::file_written.set(ctx, flow, 0);
}

// Counts failures of one kind and starts afresh when the kind changes; a success in between does
// not clear the count. With a limit of 3, the first two failures return true and the third returns
// false.
bool card_flow_retry(GuestContext* ctx, u32 flow, u16 kind) {
    if (SaveFlow::retry_kind.get(ctx, flow) != kind) {
        SaveFlow::retry_kind.set(ctx, flow, kind);
        SaveFlow::retries.set(ctx, flow, 0);
    }
    u16 n = (u16)(SaveFlow::retries.get(ctx, flow) + 1);
    SaveFlow::retries.set(ctx, flow, n);
    return n < ld<u16>(ctx, card_flow_retry_limit);
}

// The error class is worth reading only after this returns failed; while it returns running,
// callers leave their state unchanged.
int card_flow_poll(GuestContext* ctx, u32 flow, u32 self) {
    if (call(ctx, func_002DCC50, self, flow + SaveFlow::work) != 0) return CardFlow::running;
    return SaveFlow::request_state.get(ctx, flow) == MemcardWork::succeeded ? CardFlow::succeeded : CardFlow::failed;
}

bool card_flow_has_room(GuestContext* ctx, u32 flow) {
    return SaveFlow::card_type.get(ctx, flow) == 2 && SaveFlow::formatted.get(ctx, flow) == 1 &&
           SaveFlow::free_space.get(ctx, flow) >= ld<s32>(ctx, card_flow_room_needed);
}

bool card_flow_caption_ready(GuestContext* ctx, u32 flow) {
    return (ld<u8>(ctx, SaveFlow::caption.get(ctx, flow) + 504) & 1) != 0;
}

void card_flow_confirm_sound(GuestContext* ctx, u32 self) {
    u32 bank = SystemObject::sound_bank.get(ctx, call(ctx, func_00139590, self));
    call(ctx, func_001B5FF0, self, bank, 2u, 127u, 64u);
}

u32 card_flow_file_name(GuestContext* ctx, u32 file, u32 self) {
    // The file numbers 0 to 2 must mean the same files here and in card_flow_expected_size, since
    // file_tested indexes both.
    if (file == 0) return call(ctx, func_0023FC50, self, 1u);
    if (file == 1) return ld<u32>(ctx, card_flow_icon_name);
    if (file == 2) return ld<u32>(ctx, card_flow_description_name);
    return 0;
}

// A nonzero result means the request was not taken: nothing is stored, the caller stays in its
// sending state and tries again on its next call, and no retry is counted.
bool card_flow_sent(GuestContext* ctx, u32 flow, u32 result, s32 preset) {
    if (result != 0) return false;
    SaveFlow::error_class.set(ctx, flow, preset);
    SaveFlow::request_state.set(ctx, flow, MemcardWork::running);
    return true;
}

bool card_flow_look_up(GuestContext* ctx, u32 flow, u32 file, u32 self) {
    u32 dir = call(ctx, func_0023FC50, self, 1u);
    u32 name = card_flow_file_name(ctx, file, self);
    // The path and the result record live in the flow, so they outlast this call while later calls
    // poll the request.
    call(ctx, sprintf, self, flow + SaveFlow::path, (u32)card_flow_path_format, dir, name);
    u32 r = call(ctx, func_00130178, self, (u32)SaveFlow::socket.get(ctx, flow), flow + SaveFlow::path,
                 flow + SaveFlow::looked_up);
    return card_flow_sent(ctx, flow, r, 0);
}

u32 card_flow_expected_size(GuestContext* ctx, u32 flow, u32 file, u32 self) {
    if (file == 0) return SaveData::size();
    if (file == 1) return call(ctx, func_00156870, self, flow + SaveFlow::package, (u32)card_flow_icon_entry);
    if (file == 2) return SaveIconDescriptor::size;
    return 0;
}

int card_flow_file_checked(GuestContext* ctx, u32 flow, u32 self) {
    u32 file = SaveFlow::file_tested.get(ctx, flow);
    // Only an exact match counts, and a mismatch returns before file_tested moves on. Three
    // matches take it from 0 to 3: the first two return next_file, the last all_intact.
    if (SaveFlow::looked_up_size.get(ctx, flow) != card_flow_expected_size(ctx, flow, file, self)) return CardFlow::wrong_size;
    SaveFlow::file_tested.set(ctx, flow, (u16)(file + 1));
    if (file + 1 >= 3) return CardFlow::all_intact;
    // The next file gets its own full set of retries.
    SaveFlow::retries.set(ctx, flow, 0);
    return CardFlow::next_file;
}

}  // namespace guest
