// Input: the keyboard, two gamepads and the --press script feed the two pad ports.
#pragma once
#include "runtime/types.h"

union SDL_Event;

// One scripted press: `bits` held from vertical blank `first` for `length` vertical blanks.
struct PressEntry {
    s32 first;
    s32 length;
    u16 bits;
    s64 given_from = INT64_MIN;  // for a loop that looks now and then: the look that first gave it
};
inline constexpr u32 PRESS_ENTRIES = 4096;
extern PressEntry g_press[PRESS_ENTRIES];
extern u32 g_press_count;

// The OR of the bits of every press of `entries` active at vertical blank v.
u16 presses_at(const PressEntry* entries, u32 count, u32 v);
// The same for the --press script.
u16 press_bits(u32 v);
// The --press script's bits for a loop that looks at the vertical blanks now and then (v never
// going back): each press is held for its whole length from the first look at or after its start,
// so that a press that begins and ends between two looks comes late instead of never.
u16 press_bits_given(u32 v);
// Publishes, for each button, the vertical blank at which the script's presses holding it at v end
// (0 for none), given as press_bits_given gives them or, without `given`, at their own blanks:
// the pad blocks drop a scripted button at that blank whenever the next look comes.
void press_publish_ends(u32 v, bool given);
// The shot runner's look at vertical blank v: the script's ends and its word for the first port.
void press_look(u32 v);
// Pad bits of the keyboard map for a keyboard state array (indexed by scancode).
u16 keyboard_bits(const bool* state, int count);

void gamepad_event(const SDL_Event* event);
// Pad bits of the gamepad in slot 0 or 1, 0 when empty; stores that port's analog bytes.
u16 gamepad_buttons(int slot);
// Builds both pad words and publishes them.
void input_poll();
// Closes both gamepads (tests).
void gamepads_close();
