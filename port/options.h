// The "TRAINING AND OPTIONS" overlay: keys, the first pad port's filter and the drawing. All
// three run on the main thread.
#pragma once
#include "runtime/types.h"

struct SDL_Surface;

// Every key-down scancode that is not a repeat: F5 opens or closes, Escape closes. 1 when it
// acted.
int options_key(int scancode);
// The first port's pad word on its way to the game; SELECT+START opens or closes, and while
// open the buttons drive the menu and the game sees 0.
u16 options_pad(u16 word);
// Draws into an RGBA surface (640x360 in widescreen, 480x360 otherwise); 1 when the surface
// holds a picture to show.
int options_draw(SDL_Surface* surface);

int options_overlay_open();
int options_overlay_cursor();

// Pad bits as the game sees them (1 = held).
enum PadButton : u16 {
    PAD_SELECT = 0x0001,
    PAD_START = 0x0008,
    PAD_UP = 0x0010,
    PAD_RIGHT = 0x0020,
    PAD_DOWN = 0x0040,
    PAD_LEFT = 0x0080,
    PAD_L2 = 0x0100,
    PAD_R2 = 0x0200,
    PAD_L1 = 0x0400,
    PAD_R1 = 0x0800,
    PAD_TRIANGLE = 0x1000,
    PAD_CIRCLE = 0x2000,
    PAD_CROSS = 0x4000,
    PAD_SQUARE = 0x8000,
};

// The text of one input history entry: the direction in numeric-keypad notation and the
// pressed buttons ("9 X R1"); at most 47 characters.
void options_input_text(u16 buttons, char* out, u32 size);
