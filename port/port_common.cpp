/*
 * Holds the helpers the port features share: the default host services, forgiving option parsing,
 * bounds-checked reads of guest memory and one reset that runs each feature's own. Options pass
 * from the environment through the integer parser, and flags are then cached by their caller.
 */
#include <climits>
#include <cstdlib>

#include "platform/platform.h"
#include "iop/pad.h"
#include "port/port_internal.h"
#include "runtime/interrupts.h"
#include "runtime/memory.h"

static u16 port_pad_word0() { return pad_input_word(0); }

PortHost g_port_host = {vblank_count, video_60hz, guest_time_ns, port_pad_word0};

int port_parse_int(const char* text) {
    if (!text) return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long v = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        v = v * 10 + (*text - '0');
        // Clamping at INT_MAX + 1 on each digit keeps long input from overflowing, yet lets
        // -2147483648 through exactly; the positive side is cut to INT_MAX below.
        if (v > (long long)INT_MAX + 1) v = (long long)INT_MAX + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return (int)v;
}

int port_env_int(const char* name, int* value) {
    const char* v = getenv(name);
    if (!v) return 0;
    *value = port_parse_int(v);
    return 1;
}

int port_env_flag(s32* cache, const char* name) {
    s32 c = __atomic_load_n(cache, __ATOMIC_RELAXED);
    if (c < 0) {
        int v = 0;
        // Stores 0 or 1, so later calls skip the environment until the cache is set negative
        // again.
        c = port_env_int(name, &v) && v != 0 ? 1 : 0;
        __atomic_store_n(cache, c, __ATOMIC_RELAXED);
    }
    return c;
}

int ram_read32(u32 address, u32* out) {
    if (!guest_is_ram(address)) return 0;
    u32 offset = address & 0x1FFFFFFu;
    // The last offset at which four bytes still fit.
    if (offset > GUEST_RAM_SIZE - 4) return 0;
    __builtin_memcpy(out, g_ram + offset, 4);
    return 1;
}

int ram_is_heap_magic(u32 offset) {
    return offset <= GUEST_RAM_SIZE - 3 && g_ram[offset] == 'M' && g_ram[offset + 1] == 'E' && g_ram[offset + 2] == 'M';
}

void port_state_reset() {
    training_state_reset();
    training_menu_reset();
    battle_hooks_reset();
    options_reset();
    widescreen_reset();
    csel_reset();
    font_reset();
    clash_reset();
    small_hooks_reset();
    poison_reset();
}
