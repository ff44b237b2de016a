// The save-to-card flow: checks the card and whether a complete save is already there, asks
// before overwriting or creating one, creates the directory and the missing files, writes the
// image, the icon model and the icon description, retries failed requests to the limit, and
// hands over through the exit of each outcome.
#include "guest/save_data/save_data.h"

namespace guest {

namespace {

// The exits, one step constant each (the second card information's exist in the European flow only).
constexpr DataAddr save_info_class6{0x004FFD34, 0x00506B44}, save_info_failed{0x004FFD38, 0x00506B48},
    save_list_class6{0x004FFD3C, 0x00506B50}, save_list_failed{0x004FFD40, 0x00506B58},
    save_check_class12{0x004FFD44, 0x00506B60}, save_declined_create{0x004FFD58, 0x00506B68},
    save_mkdir_failed{0x004FFD5C, 0x00506B6C}, save_chdir_class6{0x004FFD60, 0x00506B74},
    save_chdir_class13{0x004FFD64, 0x00506B78}, save_chdir_failed{0x004FFD68, 0x00506B7C},
    save_create_class13{0x004FFD6C, 0x00506B80}, save_create_failed{0x004FFD70, 0x00506B84},
    save_declined_overwrite{0x004FFD74, 0x00506B88}, save_write_failed{0x004FFD78, 0x00506B90},
    save_written{0x004FFD7C, 0x00506B94};
constexpr u32 save_no_room = 0x004FFD48, save_info2_class6 = 0x004FFD4C, save_info2_class12 = 0x004FFD50,
              save_info2_failed = 0x004FFD54;
// The Japanese flow's own exits: no room after the directory or after making it current, the
// directory's class 10, a file of another size or a look-up failure without room, and the answer
// to its question before writing over a damaged save.
constexpr u32 save_jp_dir_no_room = 0x00506B4C, save_jp_chdir_no_room = 0x00506B70, save_jp_dir_class10 = 0x00506B54,
              save_jp_wrong_size_no_room = 0x00506B5C, save_jp_check_no_room = 0x00506B64,
              save_jp_declined_repair = 0x00506B8C;  // Japanese address: the Japanese flow's own state 0xD1
constexpr u16 save_kind_second_info = 5, save_kind_write = 8;
constexpr DataAddr save_titles{0x00411F20, 0x004188C0}, save_icon_name{0x004FFD30, 0x00506B40},
    save_icon_entry{0x004FFDE0, 0x00506C10};

void save_to(GuestContext* ctx, u32 flow, u32 constant) { card_flow_hand_over(ctx, flow, ld<u16>(ctx, constant)); }
// The second card information is the European flow's alone: its exits have no Japanese address.
void save_to_after_second_info(GuestContext* ctx, u32 flow, u32 constant) {
    save_to(ctx, flow, eu_data(ctx, constant, "the save flow's exits after the second card information"));
}

// The Japanese flow decides on the first card information's room where the European one asks
// for a second: with room, creation (without the question while +1294 is set), else the exit.
void save_jp_room(GuestContext* ctx, u32 flow, u32 no_room_exit, u32 self) {
    if (card_flow_has_room(ctx, flow)) {
        card_flow_state(ctx, flow, SaveFlow::creation_confirmed.get(ctx, flow) != 0 ? 0x60 : 0x50);
        return;
    }
    card_flow_status(ctx, flow, 13, self);
    save_to(ctx, flow, no_room_exit);
}

// A damaged save on a card with room: the question before writing over it; else the exit.
void save_jp_repair(GuestContext* ctx, u32 flow, u32 no_room_exit, u32 self) {
    if (card_flow_has_room(ctx, flow)) {
        card_flow_state(ctx, flow, 0xD0);
        return;
    }
    card_flow_status(ctx, flow, 13, self);
    save_to(ctx, flow, no_room_exit);
}

void save_step(GuestContext* ctx, u32 flow, u32 self) {
    u32 work = flow + SaveFlow::work;
    u32 socket = (u32)SaveFlow::socket.get(ctx, flow);
    auto go = [&](u16 next) { card_flow_state(ctx, flow, next); };
    auto status = [&](u32 code) { card_flow_status(ctx, flow, code, self); };
    auto dir_path = [&] { return call(ctx, func_0023FC80, self, 1u); };
    u32 file = SaveFlow::file_written.get(ctx, flow);
    u16 state = SaveFlow::flow_state.get(ctx, flow);
    // The second card information is the European flow's; the question before writing over a
    // damaged save the Japanese one's: a state the flow lacks changes nothing.
    if (is_jp() ? state == 0x40 || state == 0x41 : state == 0xD0 || state == 0xD1) return;
    int r = CardFlow::running;
    s32 c = 0;
    switch (state) {
    case 0x01: case 0x11: case 0x32: case 0x41: case 0x61: case 0x71: case 0x81: case 0x91: case 0xB1:
        r = card_flow_poll(ctx, flow, self);
        if (r == CardFlow::running) return;
        c = SaveFlow::error_class.get(ctx, flow);
        break;
    default: break;
    }
    switch (state) {
    case 0x00:
    case 0x40:
        status(0);
        if (call(ctx, func_002DCF50, self, work) != 0) go(state + 1);
        return;
    case 0x01:
        if (r == CardFlow::succeeded) {
            go(0x10);
        } else if (card_flow_retry(ctx, flow, CardFlow::card_info) || c == 24 || c == 11) {
            go(0x00);
        } else if (c == 6) {
            save_to(ctx, flow, save_info_class6);
        } else {
            status((u32)c);
            save_to(ctx, flow, save_info_failed);
        }
        return;
    case 0x10:  // the Japanese flow makes the directory current instead of listing it
        if (call(ctx, is_jp() ? func_002DCE60 : func_002DCEF0, self, work, dir_path()) != 0) go(0x11);
        return;
    case 0x11:
        if (r == CardFlow::succeeded) {
            go(0x30);
        } else if (card_flow_retry(ctx, flow, CardFlow::card_info)) {
            go(0x10);
        } else if (c == 6) {
            save_to(ctx, flow, save_list_class6);
        } else if ((c == 8 || c == 13) && is_jp()) {
            save_jp_room(ctx, flow, save_jp_dir_no_room, self);
        } else if (c == 8 || c == 13) {
            go(0x40);
        } else if (c == 10 && is_jp()) {
            status(14);
            save_to(ctx, flow, save_jp_dir_class10);
        } else if (c == 24 || c == 11) {
            go(0x00);
        } else {
            status((u32)c);
            save_to(ctx, flow, save_list_failed);
        }
        return;
    case 0x30:
        SaveFlow::file_tested.set(ctx, flow, 0);
        go(0x31);
        [[fallthrough]];
    case 0x31:
        if (card_flow_look_up(ctx, flow, SaveFlow::file_tested.get(ctx, flow), self)) go(0x32);
        return;
    case 0x32: {
        if (r == CardFlow::succeeded) {
            int checked = card_flow_file_checked(ctx, flow, self);
            if (checked == CardFlow::next_file || checked == CardFlow::all_intact) {
                go(checked == CardFlow::next_file ? 0x31 : 0xA0);
            } else if (is_jp()) {
                save_jp_repair(ctx, flow, save_jp_wrong_size_no_room, self);
            } else {
                go(0x40);
            }
        } else if (card_flow_retry(ctx, flow, CardFlow::look_up)) {
            go(0x31);
        } else if (c == 12) {
            status(12);
            save_to(ctx, flow, save_check_class12);
        } else if (c == 24 || c == 11) {
            go(0x00);
        } else if (is_jp()) {
            save_jp_repair(ctx, flow, save_jp_check_no_room, self);
        } else {
            go(0x40);
        }
        return;
    }
    case 0x41:
        if (r == CardFlow::succeeded) {
            if (!card_flow_has_room(ctx, flow)) {
                status(13);
                save_to_after_second_info(ctx, flow, save_no_room);
            } else if (SaveFlow::creation_confirmed.get(ctx, flow) != 0) {
                SaveFlow::creation_confirmed.set(ctx, flow, 0);
                go(0x60);
            } else {
                go(0x50);
            }
        } else if (card_flow_retry(ctx, flow, save_kind_second_info)) {
            go(0x40);
        } else if (c == 12) {
            status(12);
            save_to_after_second_info(ctx, flow, save_info2_class12);
        } else if (c == 6) {
            save_to_after_second_info(ctx, flow, save_info2_class6);
        } else if (c == 24 || c == 11) {
            go(0x00);
        } else {
            status((u32)c);
            save_to_after_second_info(ctx, flow, save_info2_failed);
        }
        return;
    case 0x50:
    case 0xA0:
        card_flow_ask(ctx, flow, state == 0x50 ? 1 : 22, 1, self);
        go(state + 1);
        return;
    case 0x51:
    case 0xA1: {
        int a = card_flow_answer(ctx, flow, self);
        if (a == CardFlow::open) return;
        if (a == CardFlow::first) {
            if (state == 0x51) SaveFlow::creation_confirmed.set(ctx, flow, 1);
            go(state == 0x51 ? 0x00 : 0x70);
        } else {
            status(23);
            save_to(ctx, flow, state == 0x51 ? save_declined_create : save_declined_overwrite);
        }
        return;
    }
    case 0x60:
        status(2);
        if (call(ctx, func_002DCEB0, self, work, dir_path()) != 0) go(0x61);
        return;
    case 0x61:
        if (r == CardFlow::succeeded) {
            go(0x70);
        } else if (card_flow_retry(ctx, flow, save_kind_write)) {
            go(0x60);
        } else if (c == 13 && (u16)MemcardWork::result.get(ctx, work) == 17) {
            go(0x70);  // the directory is there already
        } else {
            status(14);
            save_to(ctx, flow, save_mkdir_failed);
        }
        return;
    case 0x70:
        if (call(ctx, func_002DCE60, self, work, dir_path()) != 0) go(0x71);
        return;
    case 0x71:
        if (r == CardFlow::succeeded) {
            go(0x80);
        } else if (card_flow_retry(ctx, flow, CardFlow::card_info)) {
            go(0x70);
        } else if (c == 10 || c == 11) {
            SaveFlow::creation_confirmed.set(ctx, flow, 0);
            go(0x00);
        } else if (c == 13) {
            status(13);
            save_to(ctx, flow, save_chdir_class13);
        } else if (c == 6) {
            save_to(ctx, flow, save_chdir_class6);
        } else if (c == 8 && is_jp()) {
            save_jp_room(ctx, flow, save_jp_chdir_no_room, self);
        } else if (c == 8) {
            go(0x40);
        } else {
            status(14);
            save_to(ctx, flow, save_chdir_failed);
        }
        return;
    case 0x80: {
        u32 name = card_flow_file_name(ctx, file, self);
        if (card_flow_sent(ctx, flow, call(ctx, func_00130178, self, socket, name, flow + SaveFlow::looked_up), 0))
            go(0x81);
        return;
    }
    case 0x81: go(r == CardFlow::succeeded ? 0xB0 : 0x90); return;
    case 0x90: {
        status(3);
        u32 name = card_flow_file_name(ctx, file, self);
        if (card_flow_sent(ctx, flow, call(ctx, func_001304C0, self, socket, name), 2)) go(0x91);
        return;
    }
    case 0x91:
        if (r == CardFlow::succeeded) {
            go(0xB0);
        } else if (c == 13) {
            status(13);
            save_to(ctx, flow, save_create_class13);
        } else {
            status(14);
            save_to(ctx, flow, save_create_failed);
        }
        return;
    case 0xB0: {
        status(3);
        Frame f(ctx, 0x20);
        u32 size_word = f.at(0x10);
        st<u32>(ctx, size_word, 0);
        u32 bytes = call(ctx, func_002D9610, self, flow, size_word);
        u32 name = card_flow_file_name(ctx, file, self);
        u32 sent = call(ctx, func_001303C8, self, socket, name, bytes, 0u, ld<u32>(ctx, size_word));
        if (card_flow_sent(ctx, flow, sent, 3)) go(0xB1);
        return;
    }
    case 0xB1:
        if (r == CardFlow::succeeded) {
            go(0xC0);
        } else if (card_flow_retry(ctx, flow, save_kind_write)) {
            go(0xB0);
        } else {
            status(c == 13 ? 13 : 14);
            save_to(ctx, flow, save_write_failed);
        }
        return;
    case 0xC0:
        SaveFlow::file_written.set(ctx, flow, (u16)(file + 1));
        go(file + 1 <= 2 ? 0x80 : 0xFF);
        return;
    case 0xD0:  // the Japanese flow's question before writing over a damaged save
        card_flow_ask(ctx, flow, 28, 1, self);
        go(0xD1);
        return;
    case 0xD1: {
        int a = card_flow_answer(ctx, flow, self);
        if (a == CardFlow::open) return;
        if (a == CardFlow::first) {
            go(0x70);
        } else {
            status(23);
            save_to(ctx, flow, save_jp_declined_repair);
        }
        return;
    }
    case 0xFF:
        status(15);
        save_to(ctx, flow, save_written);
        SaveFlow::in_memory.set(ctx, flow, 1);
        return;
    default: return;
    }
}

}  // namespace

// The Japanese flow has no second card information (states 0x40 and 0x41): it decides at once.
GUEST_FUNCTION2(0x002D8330, 0x12E0, 0x002DB830, 0x1410, func_002D8330) { save_step(ctx, arg<0>(ctx), self); }

// The bytes of the file being written: the image with a fresh checksum, the icon model or a
// freshly built icon description.
GUEST_FUNCTION2(0x002D9610, 0x180, 0x002DCC40, 0x180, func_002D9610) {
    u32 flow = arg<0>(ctx), size_word = arg<1>(ctx);
    switch (SaveFlow::file_written.get(ctx, flow)) {
    case 0:
        st<u32>(ctx, size_word, SaveData::size());
        SaveData::checksum.set(ctx, save_data, save_data_checksum(ctx, save_data));
        ret(ctx, (u32)save_data);
        return;
    case 1:
        st<u32>(ctx, size_word, call(ctx, func_00156870, self, flow + SaveFlow::package, save_icon_entry));
        ret(ctx, SaveFlow::package_base.get(ctx, flow) + ld<u32>(ctx, SaveFlow::package_offsets.get(ctx, flow)));
        return;
    case 2: {
        st<u32>(ctx, size_word, SaveIconDescriptor::size);
        Frame f(ctx, 0x50);
        u32 dir = f.at(0x10), colour = f.at(0x20), ambient = f.at(0x30);
        const f32 values[12] = {0.5f, 0.0f, -1.0f, 1.0f, 0.4f, 0.4f, 0.4f, 1.0f, 0.4f, 0.4f, 0.5f, 1.0f};
        for (u32 i = 0; i < 12; ++i) st_f(ctx, dir + 4 * i, values[i]);  // no poll: three vectors
        u32 title = ld<u32>(ctx, save_titles + 4 * ld<u16>(ctx, variant_index));
        u32 icon = ld<u32>(ctx, save_icon_name);
        call(ctx, func_002DCFF0, self, flow + SaveFlow::work, title, icon, icon, icon, dir, colour, ambient);
        ret(ctx, flow + SaveFlow::work);
        return;
    }
    default: ret(ctx, 0); return;
    }
}

}  // namespace guest
