/*
 * Turns keyboard state, up to two open gamepads and a table of scripted presses into 16-bit pad
 * words in which a set bit means held. parse_press_script fills g_press, and the query functions
 * then look the table up by vertical blank number; only key presses carry state, a flag that makes
 * them fire once. Port one receives the OR of keyboard, first gamepad and script, filtered by
 * options_pad, while port two receives the second gamepad alone. Buttons are merged, but scripted
 * sticks replace the gamepad's, so they must be written after it.
 */
#include "display/input.h"

#include <SDL3/SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/display.h"
#include "iop/pad.h"
#include "port/options.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

// Only the first g_press_count entries are meaningful; the parser appends and nothing here removes
// or sorts them.
PressEntry g_press[PRESS_ENTRIES];
u32 g_press_count;

namespace {

// The index is the pad port and null marks a free slot, so removing the first gamepad leaves the
// second on port two.
SDL_Gamepad* g_gamepads[2];

struct KeyMap {
    SDL_Scancode key;
    u16 bit;
};
// Scancodes name key positions, so the map does not move with the keyboard layout. Bits 0x0002 and
// 0x0004, the stick clicks of k_buttons, have no key.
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
// Bits 0x0100 and 0x0200 are absent because SDL reports the triggers as axes; gamepad_buttons adds
// them.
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

// The stick axes a script may hold, in the pad block's order.
const char* const k_axis_names[4] = {"RX", "RY", "LX", "LY"};

// The keys a script may press: the overlay's, which a player presses on the keyboard in place of a
// button.
struct KeyName {
    const char* name;
    u16 scancode;
};
const KeyName k_key_names[1] = {{"F5", SDL_SCANCODE_F5}};

}  // namespace

// An entry covers the half-open range from first to first + length: first 100 with length 6 holds
// on blanks 100 to 105. A zero or negative length never holds, and key or stick entries add
// nothing because their bits are 0.
u16 presses_at(const PressEntry* entries, u32 count, u32 v) {
    u16 bits = 0;
    s64 now = v;
    for (u32 i = 0; i < count; ++i) {
        const PressEntry& p = entries[i];
        // The sum is widened to 64 bits because first and length may each be near the 32-bit
        // limit.
        if (p.first <= now && now < (s64)p.first + p.length) bits |= p.bits;
    }
    return bits;
}

u16 press_bits(u32 v) { return presses_at(g_press, g_press_count, v); }

bool press_axes(u32 v, u8 out[4]) {
    bool any = false;
    s64 begun[4] = {INT64_MIN, INT64_MIN, INT64_MIN, INT64_MIN};
    const s64 now = v;
    for (u32 i = 0; i < 4; ++i) out[i] = 128;
    for (u32 i = 0; i < g_press_count; ++i) {
        const PressEntry& p = g_press[i];
        if (p.axis < 0) continue;
        // Set before the time test, so a script with any stick entry keeps the sticks centred
        // outside its holds too.
        any = true;
        // A later start wins, and on equal starts the later table entry does. With RX=0 at 10 for
        // 20 blanks and RX=255 at 15 for 6, blanks 15 to 20 give 255 and 21 to 29 give 0 again.
        if (p.first <= now && now < (s64)p.first + p.length && p.first >= begun[p.axis]) {
            begun[p.axis] = p.first;
            out[p.axis] = p.value;
        }
    }
    return any;
}

void press_keys_given(u32 v) {
    for (u32 i = 0; i < g_press_count; ++i) {
        PressEntry& p = g_press[i];
        // Length is not looked at, so a key whose blank passed between two calls is still handed
        // over late rather than lost.
        if (p.key == 0 || p.key_given || p.first > (s64)v) continue;
        p.key_given = true;
        options_key(p.key);
    }
}

namespace {
// A script with stick entries holds the first port's four axes at blank v.
void press_publish_axes(u32 v) {
    u8 axes[4];
    if (press_axes(v, axes))
        for (u32 i = 0; i < 4; ++i) pad_input_set_analog(0, i, axes[i]);
}
}  // namespace

// Keys go first, so an overlay key due at this blank has been handled before options_pad filters
// the same blank's bits.
u16 press_script_word(u32 v) {
    press_keys_given(v);
    press_publish_axes(v);
    return options_pad(press_bits(v));
}

void press_publish_ends(u32 v) {
    u32 end[16] = {};
    const s64 now = v;
    for (u32 i = 0; i < g_press_count; ++i) {
        const PressEntry& p = g_press[i];
        const s64 from = p.first;
        if (from > now || now >= from + p.length) continue;
        // The cast loses nothing: the sum exceeds now, so it is at least 1 and never looks like
        // the 0 for none, and two 32-bit maxima add up to 4294967294.
        const u32 until = (u32)(from + p.length);
        // Overlapping holds of one button keep the latest end: 100 for 6 and 103 for 10 give 113
        // at blank 104.
        for (u32 bit = 0; bit < 16; ++bit)
            if ((p.bits >> bit & 1) && until > end[bit]) end[bit] = until;
    }
    // All sixteen are written on each call, so the zeros clear ends published earlier.
    for (u32 bit = 0; bit < 16; ++bit) pad_input_set_script_end(bit, end[bit]);
}

namespace {
// A whole decimal number of the signed 32-bit range, with nothing after it.
bool read_s32(const char* text, s32* out) {
    // strtoll would turn an empty text into 0 without complaint.
    if (!*text) return false;
    char* end;
    errno = 0;
    long long v = strtoll(text, &end, 10);
    // The result is stored only on success, so a caller's default survives a failed read.
    if (*end || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    *out = (s32)v;
    return true;
}
}  // namespace

// Reads comma-separated entries of the form first:NAME or first:NAME:length, such as
// "120:CROSS:10,200:LX=255". It returns 0 when at least one entry was read, and -1 for null, empty
// or malformed text, with the malformed entry in bad. Entries are appended to g_press as they are
// read, so those ahead of a malformed one stay there.
int parse_press_script(const char* text, char* bad, size_t bad_size) {
    if (bad_size) bad[0] = 0;
    // The whole text, however long: a script cut at some length would end in a broken entry.
    char* work = text ? strdup(text) : nullptr;
    if (!work) return -1;
    char* save = nullptr;
    u32 read = 0;
    for (char* field = strtok_r(work, ",", &save); field; field = strtok_r(nullptr, ",", &save)) {
        char entry[64];
        // Copied before the colons are overwritten below, so that an error can show the entry as
        // written, up to 63 characters.
        snprintf(entry, sizeof entry, "%s", field);
        char* colon = strchr(field, ':');
        char* length = colon ? strchr(colon + 1, ':') : nullptr;
        if (colon) *colon = 0;
        if (length) *length++ = 0;
        s32 first = 0, frames = 6, axis = -1, value = 0;
        const NameMap* name = nullptr;
        const KeyName* key = nullptr;
        if (colon) {
            for (const NameMap& n : k_names)
                if (strcmp(n.name, colon + 1) == 0) name = &n;
            for (const KeyName& k : k_key_names)
                if (strcmp(k.name, colon + 1) == 0) key = &k;
            // A stick axis held at a value: AXIS=0 to AXIS=255.
            char* equals = strchr(colon + 1, '=');
            // Comparing the length up to the equals sign as well as the letters demands the exact
            // axis name; the number is parsed only once the name matches.
            for (s32 a = 0; equals && a < 4; ++a)
                if ((size_t)(equals - (colon + 1)) == strlen(k_axis_names[a]) &&
                    strncmp(colon + 1, k_axis_names[a], strlen(k_axis_names[a])) == 0 && read_s32(equals + 1, &value) &&
                    value >= 0 && value <= 255)
                    axis = a;
        }
        if ((!name && !key && axis < 0) || !read_s32(field, &first) || (length && !read_s32(length, &frames))) {
            if (bad_size) snprintf(bad, bad_size, "%s", entry);
            free(work);
            return -1;
        }
        ++read;
        // Entries past the table's end are still checked and counted, which gives the log line its
        // true total.
        if (g_press_count < PRESS_ENTRIES) {
            PressEntry e{first, frames, name ? name->bit : (u16)0};
            if (key) e.key = key->scancode;
            if (axis >= 0) e.axis = (s8)axis, e.value = (u8)value;
            g_press[g_press_count++] = e;
        }
    }
    free(work);
    if (read > PRESS_ENTRIES)
        log_line("pad", "the press script holds %u presses: the first %u are kept", read, PRESS_ENTRIES);
    return read ? 0 : -1;
}

u16 keyboard_bits(const bool* state, int count) {
    u16 bits = 0;
    if (!state) return 0;
    // The bound keeps a scancode beyond the supplied array from being read.
    for (const KeyMap& k : k_keys)
        if ((int)k.key < count && state[k.key]) bits |= k.bit;
    return bits;
}

void gamepad_event(const SDL_Event* e) {
    if (e->type == SDL_EVENT_GAMEPAD_ADDED) {
        // SDL can announce one device more than once: a pad already open keeps its one port.
        bool open = false;
        for (SDL_Gamepad* g : g_gamepads) open |= g && SDL_GetGamepadID(g) == e->gdevice.which;
        // The first free slot is taken, or -1 when the device is already open or both slots are in
        // use.
        int slot = open ? -1 : !g_gamepads[0] ? 0 : !g_gamepads[1] ? 1 : -1;
        if (slot >= 0) {
            // A failed open stores null, which leaves the slot free for the next device.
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
    // Runs for each event passed in, so port two counts as connected exactly while slot 1 holds a
    // gamepad.
    pad_input_set_port2(g_gamepads[1] ? 1 : 0);
}

u16 gamepad_buttons(int slot) {
    SDL_Gamepad* g = (slot == 0 || slot == 1) ? g_gamepads[slot] : nullptr;
    if (!g) return 0;
    u16 bits = 0;
    for (const ButtonMap& b : k_buttons)
        if (SDL_GetGamepadButton(g, b.button)) bits |= b.bit;
    // Trigger axes rise from 0 to 32767, so the button goes down at roughly half travel.
    if (SDL_GetGamepadAxis(g, SDL_GAMEPAD_AXIS_LEFT_TRIGGER) > 16000) bits |= 0x0100;
    if (SDL_GetGamepadAxis(g, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) > 16000) bits |= 0x0200;
    static const SDL_GamepadAxis k_axes[4] = {SDL_GAMEPAD_AXIS_RIGHTX, SDL_GAMEPAD_AXIS_RIGHTY, SDL_GAMEPAD_AXIS_LEFTX,
                                              SDL_GAMEPAD_AXIS_LEFTY};
    // Shifts the signed axis range to a byte: -32768 becomes 0, 0 becomes 128 and 32767 becomes
    // 255.
    for (u32 i = 0; i < 4; ++i)
        pad_input_set_analog((u32)slot, i, (u8)(((s32)SDL_GetGamepadAxis(g, k_axes[i]) + 32768) / 256));
    return bits;
}

void input_poll() {
    int count = 0;
    const bool* keys = SDL_GetKeyboardState(&count);
    // Read once, so that ends, keys, buttons and sticks of this poll all refer to the same blank.
    const u32 v = vblank_count();
    press_publish_ends(v);
    press_keys_given(v);
    u16 port1 = (u16)(keyboard_bits(keys, count) | gamepad_buttons(0) | press_bits(v));
    // A script's sticks stand over the gamepad's while it has stick entries.
    press_publish_axes(v);
    pad_input_set_word(0, options_pad(port1));
    pad_input_set_word(1, gamepad_buttons(1));
}

void gamepads_close() {
    // Taken by reference so the slots themselves become null, which makes a second call harmless.
    for (SDL_Gamepad*& g : g_gamepads) {
        if (g) SDL_CloseGamepad(g);
        g = nullptr;
    }
    pad_input_set_port2(0);
}
