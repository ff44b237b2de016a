#include "display/input.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "iop/pad.h"
#include "port/options.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

PressEntry g_press[PRESS_ENTRIES];
u32 g_press_count;

namespace {

SDL_Gamepad* g_gamepads[2];

struct KeyMap {
    SDL_Scancode key;
    u16 bit;
};
const KeyMap k_keys[14] = {
    {SDL_SCANCODE_BACKSPACE, 0x0001}, {SDL_SCANCODE_RETURN, 0x0008}, {SDL_SCANCODE_UP, 0x0010},
    {SDL_SCANCODE_RIGHT, 0x0020},     {SDL_SCANCODE_DOWN, 0x0040},   {SDL_SCANCODE_LEFT, 0x0080},
    {SDL_SCANCODE_E, 0x0100},         {SDL_SCANCODE_R, 0x0200},      {SDL_SCANCODE_Q, 0x0400},
    {SDL_SCANCODE_W, 0x0800},         {SDL_SCANCODE_S, 0x1000},      {SDL_SCANCODE_X, 0x2000},
    {SDL_SCANCODE_Z, 0x4000},         {SDL_SCANCODE_A, 0x8000},
};

struct ButtonMap {
    SDL_GamepadButton button;
    u16 bit;
};
const ButtonMap k_buttons[14] = {
    {SDL_GAMEPAD_BUTTON_SOUTH, 0x4000},          {SDL_GAMEPAD_BUTTON_EAST, 0x2000},
    {SDL_GAMEPAD_BUTTON_WEST, 0x8000},           {SDL_GAMEPAD_BUTTON_NORTH, 0x1000},
    {SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, 0x0400},  {SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, 0x0800},
    {SDL_GAMEPAD_BUTTON_START, 0x0008},          {SDL_GAMEPAD_BUTTON_BACK, 0x0001},
    {SDL_GAMEPAD_BUTTON_DPAD_UP, 0x0010},        {SDL_GAMEPAD_BUTTON_DPAD_DOWN, 0x0040},
    {SDL_GAMEPAD_BUTTON_DPAD_LEFT, 0x0080},      {SDL_GAMEPAD_BUTTON_DPAD_RIGHT, 0x0020},
    {SDL_GAMEPAD_BUTTON_LEFT_STICK, 0x0002},     {SDL_GAMEPAD_BUTTON_RIGHT_STICK, 0x0004},
};

struct NameMap {
    const char* name;
    u16 bit;
};
const NameMap k_names[14] = {
    {"SELECT", 0x0001}, {"START", 0x0008},  {"UP", 0x0010},       {"RIGHT", 0x0020},  {"DOWN", 0x0040},
    {"LEFT", 0x0080},   {"L2", 0x0100},     {"R2", 0x0200},       {"L1", 0x0400},     {"R1", 0x0800},
    {"TRIANGLE", 0x1000}, {"CIRCLE", 0x2000}, {"CROSS", 0x4000}, {"SQUARE", 0x8000},
};

}  // namespace

u16 press_bits(u32 v) {
    u16 bits = 0;
    s64 now = v;
    for (u32 i = 0; i < g_press_count; ++i) {
        const PressEntry& p = g_press[i];
        if (p.first <= now && now < (s64)p.first + p.length) bits |= p.bits;
    }
    return bits;
}

void parse_press_script(const char* text) {
    static char work[65536];
    if (!text) return;
    strncpy(work, text, sizeof work - 1);
    work[sizeof work - 1] = 0;
    char* save = nullptr;
    for (char* field = strtok_r(work, ",", &save); field && g_press_count < PRESS_ENTRIES; field = strtok_r(nullptr, ",", &save)) {
        char* colon = strchr(field, ':');
        if (!colon) continue;
        *colon = 0;
        char* name = colon + 1;
        char* length = strchr(name, ':');
        if (length) *length++ = 0;
        for (const NameMap& n : k_names) {
            if (strcmp(n.name, name) != 0) continue;
            g_press[g_press_count++] = {atoi(field), length ? atoi(length) : 6, n.bit};
            break;
        }
    }
}

u16 keyboard_bits(const bool* state, int count) {
    u16 bits = 0;
    if (!state) return 0;
    for (const KeyMap& k : k_keys)
        if ((int)k.key < count && state[k.key]) bits |= k.bit;
    return bits;
}

void gamepad_event(const SDL_Event* e) {
    if (e->type == SDL_EVENT_GAMEPAD_ADDED) {
        // SDL can announce one device more than once: a pad already open keeps its one port.
        bool open = false;
        for (SDL_Gamepad* g : g_gamepads) open |= g && SDL_GetGamepadID(g) == e->gdevice.which;
        int slot = open ? -1 : !g_gamepads[0] ? 0 : !g_gamepads[1] ? 1 : -1;
        if (slot >= 0) {
            g_gamepads[slot] = SDL_OpenGamepad(e->gdevice.which);
            if (g_gamepads[slot]) log_line("pad", "gamepad %d: %s", slot + 1, SDL_GetGamepadName(g_gamepads[slot]));
            else log_line("pad", "gamepad %d: %s", slot + 1, SDL_GetError());
        }
    } else if (e->type == SDL_EVENT_GAMEPAD_REMOVED) {
        for (int slot = 0; slot < 2; ++slot) {
            if (g_gamepads[slot] && SDL_GetGamepadID(g_gamepads[slot]) == e->gdevice.which) {
                SDL_CloseGamepad(g_gamepads[slot]);
                g_gamepads[slot] = nullptr;
                log_line("pad", "gamepad %d removed", slot + 1);
                break;
            }
        }
    }
    pad_input_set_port2(g_gamepads[1] ? 1 : 0);
}

u16 gamepad_buttons(int slot) {
    SDL_Gamepad* g = (slot == 0 || slot == 1) ? g_gamepads[slot] : nullptr;
    if (!g) return 0;
    u16 bits = 0;
    for (const ButtonMap& b : k_buttons)
        if (SDL_GetGamepadButton(g, b.button)) bits |= b.bit;
    if (SDL_GetGamepadAxis(g, SDL_GAMEPAD_AXIS_LEFT_TRIGGER) > 16000) bits |= 0x0100;
    if (SDL_GetGamepadAxis(g, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) > 16000) bits |= 0x0200;
    static const SDL_GamepadAxis k_axes[4] = {SDL_GAMEPAD_AXIS_RIGHTX, SDL_GAMEPAD_AXIS_RIGHTY, SDL_GAMEPAD_AXIS_LEFTX,
                                              SDL_GAMEPAD_AXIS_LEFTY};
    for (u32 i = 0; i < 4; ++i)
        pad_input_set_analog((u32)slot, i, (u8)(((s32)SDL_GetGamepadAxis(g, k_axes[i]) + 32768) / 256));
    return bits;
}

void input_poll() {
    int count = 0;
    const bool* keys = SDL_GetKeyboardState(&count);
    u16 port1 = (u16)(keyboard_bits(keys, count) | gamepad_buttons(0) | press_bits(vblank_count()));
    pad_input_set_word(0, options_pad(port1));
    pad_input_set_word(1, gamepad_buttons(1));
}

void gamepads_close() {
    for (SDL_Gamepad*& g : g_gamepads) {
        if (g) SDL_CloseGamepad(g);
        g = nullptr;
    }
    pad_input_set_port2(0);
}
