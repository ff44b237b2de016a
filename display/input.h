// Input: the keyboard, two gamepads and the --press script feed the two pad ports.
#pragma once
#include "runtime/types.h"

union SDL_Event;

// One scripted press: `bits` held from vertical blank `first` for `length` vertical blanks; or,
// with `key` (an SDL scancode), that key pressed at `first`, once, as the window's key-down events;
// or, with `axis` (a PadAxis), that stick axis of the first port held at `value` (0 to 255, 128 the
// centre) for those blanks.
struct PressEntry {
    s32 first;
    s32 length;
    u16 bits;
    u16 key = 0;
    bool key_given = false;
    s8 axis = -1;
    u8 value = 128;
};
inline constexpr u32 PRESS_ENTRIES = 4096;
extern PressEntry g_press[PRESS_ENTRIES];
extern u32 g_press_count;

// The OR of the bits of every press of `entries` active at vertical blank v.
u16 presses_at(const PressEntry* entries, u32 count, u32 v);
// The same for the --press script.
u16 press_bits(u32 v);
// The first port's four stick bytes at vertical blank v (right X, right Y, left X, left Y): each
// axis the value of the latest-begun entry holding it, 128 where none does; false when the script
// has no stick entry at all, which leaves the sticks to the gamepad.
bool press_axes(u32 v, u8 out[4]);
// Publishes, for each button, the vertical blank at which the script's presses holding it at v end
// (0 for none): the pad blocks drop a scripted button at that blank however long the window's next
// poll takes.
void press_publish_ends(u32 v);
// The script's word of vertical blank v for the first pad port: its key presses begun by then
// handed to the overlay, then its bits through the overlay's filter. The shot runner, which draws
// between its looks at the count, has the vertical blank ask it of each blank it delivers.
u16 press_script_word(u32 v);
// Hands the script's key presses that have begun by vertical blank v and were not handed yet to
// the options overlay's key handler, each once, as the window's key-down events reach it.
void press_keys_given(u32 v);
// Pad bits of the keyboard map for a keyboard state array (indexed by scancode).
u16 keyboard_bits(const bool* state, int count);

void gamepad_event(const SDL_Event* event);
// Pad bits of the gamepad in slot 0 or 1, 0 when empty; stores that port's analog bytes.
u16 gamepad_buttons(int slot);
// Builds both pad words and publishes them.
void input_poll();
// Closes both gamepads (tests).
void gamepads_close();
