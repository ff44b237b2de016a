// The save image the memory-card flows copy to and from the card, with its unlock flag table and
// its two five-place rankings. The live image is at save_data; the rest of the game changes it
// only through this folder's routines.
#pragma once
#include "guest/frame_core/frame_core.h"
#include "guest/text_archive/resource_package.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The image: 3496 bytes in the European release, 3508 in the Japanese one, whose flag table has
// fourteen more entries, so that every field from the options record on is 12 bytes further on.
namespace SaveData {
constexpr Field<u32, 0> magic;
constexpr Field<u32, 4> checksum;
constexpr Field<u32, 8> marker;
constexpr Field<s32, 12> initial_word;
constexpr u32 unlock_flags = 16;
constexpr u32 magic_value = 0x47584D43, marker_value = 0xEEEEEEEE;
KV_INLINE u32 size() { return rel(3496u, 3508u); }
KV_INLINE u32 options_record() { return rel(232u, 244u); }
KV_INLINE u32 completion_counter() { return rel(332u, 344u); }  // u16, saturating
KV_INLINE u32 progress() { return rel(334u, 346u); }            // u16
KV_INLINE u32 completions() { return rel(336u, 348u); }         // u8[4]
KV_INLINE u32 int_ranking() { return rel(340u, 352u); }
KV_INLINE u32 float_ranking() { return rel(380u, 392u); }
// The checksum covers the image from +16 up to, but not including, its last byte.
KV_INLINE u32 checksum_bytes() { return size() - 17; }
}  // namespace SaveData

inline constexpr DataAddr save_data{0x00539C20, 0x00540AA0};
inline constexpr DataAddr unlock_flags{0x00539C30, 0x00540AB0};
inline constexpr DataAddr ranking_defaults_int{0x00411EC0, 0x00418860};
inline constexpr DataAddr ranking_defaults_float{0x00411EF0, 0x00418890};

// One flag byte per unlockable entry.
namespace UnlockFlags {
constexpr u8 unlocked = 0x01, unseen = 0x02, fresh = 0x04, new_mark = 0x08;
KV_INLINE u32 count() { return rel(214u, 228u); }
// The level entries: the first is unlocked by default, the other four are derived.
KV_INLINE u32 first_level() { return rel(118u, 132u); }
// Entry `eu` of the European table from 118 on: the Japanese first group has 14 more entries ahead.
KV_INLINE u32 later(u32 eu) { return eu + rel(0u, 14u); }
// The completion bytes and the progress halfword, addressed from the table.
KV_INLINE u32 completions() { return SaveData::completions() - SaveData::unlock_flags; }
KV_INLINE u32 progress() { return SaveData::progress() - SaveData::unlock_flags; }
}  // namespace UnlockFlags

// A place of a ranking: its value (s32 or float) and the tag stored with it.
namespace RankingEntry {
constexpr Field<u32, 0> value;
constexpr Field<u32, 4> tag;
constexpr u32 size = 8;
}  // namespace RankingEntry

namespace RankingTable {
constexpr u32 places = 5, size = 40;
}  // namespace RankingTable

// The live rankings: survival's wins (an integer table) and the time trial's times (a float table).
KV_INLINE u32 int_ranking() { return save_data + SaveData::int_ranking(); }
KV_INLINE u32 float_ranking() { return save_data + SaveData::float_ranking(); }

// The card work area of a save-flow task: one socket, one request at a time, polled once a frame.
// The flows reach it at SaveFlow + 60.
namespace MemcardWork {
constexpr u32 icon = 0;  // the icon description written as save file 2
constexpr Field<u32, 964> socket_params;
constexpr Field<u32, 968> socket_param1;
constexpr Field<u32, 972> socket_param2;
constexpr u32 listed_entry = 996, looked_up_entry = 1052;
constexpr Field<u32, 1012> listed_size;
constexpr Field<u8, 1020> listed_name;
constexpr Field<u32, 1108> card_type;
constexpr Field<u32, 1112> formatted;
constexpr Field<u32, 1116> free_space;
constexpr Field<s32, 1120> socket;
constexpr Field<u32, 1124> entry_count;
constexpr Field<u32, 1128> finished_request;
constexpr Field<u32, 1132> result;
constexpr Field<u32, 1136> state;
constexpr Field<s32, 1140> error_class;
constexpr Field<u32, 1144> vptr;
constexpr u32 size = 1148;
// Request states.
constexpr u32 closed = 0, open = 1, running = 2, succeeded = 3, failed = 4;
}  // namespace MemcardWork

// The console's save icon description.
namespace SaveIconDescriptor {
constexpr u32 magic = 0;
constexpr Field<u16, 6> second_line;
constexpr Field<u32, 12> transparency;
constexpr u32 colours = 16, light_dirs = 80, light_colours = 128, ambient = 176;
constexpr u32 title = 192, list_icon = 260, copy_icon = 324, delete_icon = 388;
constexpr u32 size = 964;
}  // namespace SaveIconDescriptor

// The request layer's methods.
GUEST_DECLARE2(func_002DCC50, 0x002DCC50, 0x002E1280);  // poll: 1 while the request runs
GUEST_DECLARE2(func_002DCE10, 0x002DCE10, 0x002E1440);  // format
GUEST_DECLARE2(func_002DCE60, 0x002DCE60, 0x002E1490);  // change directory
GUEST_DECLARE2(func_002DCEB0, 0x002DCEB0, 0x002E14E0);  // create directory
GUEST_DECLARE2(func_002DCEF0, 0x002DCEF0, 0x002E1520);  // list one entry
GUEST_DECLARE2(func_002DCF50, 0x002DCF50, 0x002E1580);  // card information
GUEST_DECLARE2(func_002DCFF0, 0x002DCFF0, 0x002E1620);  // build an icon description
GUEST_DECLARE2(func_002DD160, 0x002DD160, 0x002E1790);  // open the socket

// The memory-card client.
GUEST_DECLARE(func_0012FE10);  // open a socket
GUEST_DECLARE(func_0012FEA8);  // release a socket
GUEST_DECLARE(func_00130F18);  // completion check
GUEST_DECLARE(func_001300E8);  // card information
GUEST_DECLARE(func_0012FFE8);  // format
GUEST_DECLARE(func_001302D0);  // read a file
GUEST_DECLARE(func_001303C8);  // write a file
GUEST_DECLARE(func_001304C0);  // create a file
GUEST_DECLARE(func_00130660);  // list a directory
GUEST_DECLARE(func_00130768);  // create a directory
GUEST_DECLARE(func_00130838);  // change directory
GUEST_DECLARE(func_00130178);  // look up one entry
GUEST_DECLARE(func_0012ED40);  // device-bus client set-up
GUEST_DECLARE(func_0012FC08);  // memory-card client set-up
GUEST_DECLARE(func_001177B8);  // load an IOP module
GUEST_DECLARE(printf, 0x001285D8);


// The yes/no window of the card flows: a menu widget with two class levels over it.
namespace SaveMessageWindow {
constexpr u32 cursor = 168;
constexpr Field<s16, 184> answer;
constexpr u32 size = 196;
}  // namespace SaveMessageWindow

GUEST_DECLARE_EU(func_002D9790);  // open the message window
GUEST_DECLARE_EU(func_002D99B0);  // the begin step
GUEST_DECLARE_EU(func_002D98E0);  // the run step
GUEST_DECLARE_EU(func_002D6E30);  // the window's destructor
GUEST_DECLARE2(func_002D5F50, 0x002D5F50, 0x002D9310);  // the entry and exit flow
GUEST_DECLARE2(func_002D6FB0, 0x002D6FB0, 0x002DA4B0);  // the format flow
GUEST_DECLARE2(func_002D7490, 0x002D7490, 0x002DA990);  // the load flow
GUEST_DECLARE2(func_002D8330, 0x002D8330, 0x002DB830);  // the save flow
GUEST_DECLARE_EU(func_002DA130);  // grant the bonus entries
GUEST_DECLARE2(func_002D9610, 0x002D9610, 0x002DCC40);  // the bytes of the save file being written

// Allocations the card flows use without a test end here, naming the function and the size.
[[noreturn]] void save_data_out_of_memory(GuestContext* ctx, const char* what, u32 bytes);

// Functions of other areas.
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);  // menu widget constructor
GUEST_DECLARE2(func_00223E40, 0x00223E40, 0x00225C80);  // menu widget: text items
GUEST_DECLARE2(func_00228570, 0x00228570, 0x0022A450);  // menu widget: active part
GUEST_DECLARE2(func_0022A4B0, 0x0022A4B0, 0x0022C390);  // centre a part horizontally
GUEST_DECLARE2(func_002284F0, 0x002284F0, 0x0022A3D0);  // show a widget
GUEST_DECLARE_EU(func_0022ACB0);  // text block entry
GUEST_DECLARE_EU(func_00226380);  // menu widget destruction stages
GUEST_DECLARE_EU(func_00228060);
GUEST_DECLARE_EU(func_00228DA0);
GUEST_DECLARE_EU(func_00228FC0);
GUEST_DECLARE_EU(func_002BB8B0);  // labelled scene object constructor
GUEST_DECLARE_EU(func_002BB420);  // labelled widget set-up
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // package attach
GUEST_DECLARE2(func_00156AD0, 0x00156AD0, 0x00157620);  // package reset
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE2(func_00156870, 0x00156870, 0x001573C0);  // size of a package entry
GUEST_DECLARE(func_00100670);     // allocate
GUEST_DECLARE(func_00100530);     // array allocate
GUEST_DECLARE(func_001004B0);     // free
GUEST_DECLARE(func_00100430);     // array free
GUEST_DECLARE(func_00139590);     // the SystemObject

// The conventions the four card flows share (one state per call, status messages, questions,
// hand-overs, retry counting, requests and the save-file check).
namespace CardFlow {
// What a poll of the running request found.
constexpr int running = 0, succeeded = 1, failed = 2;
// What a question's window answered: still open, the first choice, the other.
constexpr int open = -1, first = 0, other = 1;
// Retry kinds.
constexpr u16 card_info = 3, look_up = 4, listing = 6, read = 7;
// What the look-up of a save file found, once it succeeded.
constexpr int next_file = 0, all_intact = 1, wrong_size = 2;
}  // namespace CardFlow

void card_flow_status(GuestContext* ctx, u32 flow, u32 code, u32 self);
void card_flow_ask(GuestContext* ctx, u32 flow, u32 code, u32 cursor, u32 self);
int card_flow_answer(GuestContext* ctx, u32 flow, u32 self);
void card_flow_hand_over(GuestContext* ctx, u32 flow, u32 mode);
bool card_flow_retry(GuestContext* ctx, u32 flow, u16 kind);  // true below the limit
int card_flow_poll(GuestContext* ctx, u32 flow, u32 self);
bool card_flow_has_room(GuestContext* ctx, u32 flow);
bool card_flow_caption_ready(GuestContext* ctx, u32 flow);
void card_flow_confirm_sound(GuestContext* ctx, u32 self);
void card_flow_state(GuestContext* ctx, u32 flow, u16 state);
// The save-file check: look up file i of the save directory; true when the client took it.
bool card_flow_look_up(GuestContext* ctx, u32 flow, u32 file, u32 self);
// The client took a request the flow sent itself: it runs with the class given.
bool card_flow_sent(GuestContext* ctx, u32 flow, u32 result, s32 preset);
// The name of save file i (0 above the three), as the card flows pass it.
u32 card_flow_file_name(GuestContext* ctx, u32 file, u32 self);
u32 card_flow_expected_size(GuestContext* ctx, u32 flow, u32 file, u32 self);
// After a successful look-up: a file of the right size moves the check on to the next file (the
// retry counter restarting), and after the third the save is intact.
int card_flow_file_checked(GuestContext* ctx, u32 flow, u32 self);
inline constexpr u32 card_flow_caption_vptr = 768;

GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);  // caption: show a message
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // caption: hold it
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // sound effect
GUEST_DECLARE2(func_0023FC50, 0x0023FC50, 0x00242B70);  // save-name table: a directory's name
GUEST_DECLARE2(func_0023FC80, 0x0023FC80, 0x00242BA0);  // save-name table: a directory's path
GUEST_DECLARE(sprintf);
GUEST_DECLARE(memcpy, 0x00127218);
GUEST_DECLARE2(func_002C5320, 0x002C5320, 0x002C83B0);  // options record: check and apply it
GUEST_DECLARE_EU(func_002BE060);  // the count of progress entries

// The checksum the loading and saving flows compare and store.
u32 save_data_checksum(GuestContext* ctx, u32 image);

GUEST_DECLARE_EU(func_002D9FD0);  // derives the level entries
GUEST_DECLARE2(func_002DA770, 0x002DA770, 0x002DDDA0);  // clears an entry's new-mark group
GUEST_DECLARE2(func_002DA9C0, 0x002DA9C0, 0x002DE070);  // the default flag table

// Functions of other areas.
GUEST_DECLARE_EU(func_002C53F0);  // the options record's constructor
GUEST_DECLARE_EU(func_002C53B0);  // its defaults

}  // namespace guest
