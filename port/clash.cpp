// The clash event's auto-mash and counter switch, and revival: options that act in every
// battle, training or not.
#include "port/hooks.h"
#include "port/port_internal.h"
#include "port/training.h"
#include "runtime/functions.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "runtime/release.h"

using guest::reg;
using guest::set_reg;

namespace {

constexpr u16 FACE_BUTTONS_KEPT = 0x0FFF;  // TRIANGLE, CIRCLE, CROSS and SQUARE cleared
constexpr u16 MASH_CYCLE[4] = {0x4000, 0x2000, 0x8000, 0x1000};  // CROSS, CIRCLE, SQUARE, TRIANGLE
constexpr u32 NEW_CLASH_BLANKS = 60;

struct Clash {
    u32 last_press[2];
    u32 presses[2];
    u32 last_counter_log;
    s32 counter_logged;
};
Clash g_clash;

// Guest address of the port's button word in the PadTask, or 0 when the controller has no
// pad. The registers are put back as they were.
u32 novaburst_call_guest(GuestContext* ctx, u32 controller) {
    u16 port = ld<u16>(ctx, controller + 24);
    if (port > 1) return 0;
    GuestContext saved = *ctx;
    set_reg(ctx, RA, 0);
    guest_call(ctx, g_release_addresses.system_field28_fn);
    u32 pad_task = reg(ctx, V0);
    *ctx = saved;
    return pad_task + 68 + 228u * port;
}

}  // namespace

void novaburst_mash_hook(GuestContext* ctx) {
    u32 r = reg(ctx, RA), controller = reg(ctx, A0);
    const ReleaseAddressTable& t = g_release_addresses;
    if (r == t.novaburst_event_ra && !training_counter_on()) {
        // No counter: a human player cannot answer the question either.
        u32 word = novaburst_call_guest(ctx, controller);
        if (word) st<u16>(ctx, word, ld<u16>(ctx, word) & FACE_BUTTONS_KEPT);
        return;
    }
    if (r < t.mash_ra_begin || r >= t.mash_ra_end || r == t.novaburst_event_ra || !training_automash_on()) return;
    u16 port = ld<u16>(ctx, controller + 24);
    if (port > 1) return;
    u32 now = g_port_host.vblank();
    u32 since = now - g_clash.last_press[port];
    if (since > 2) {
        if (since > NEW_CLASH_BLANKS)
            log_line("mash", "port %d: auto-mash for the Novaburst event at %08X", port + 1, r - 8);
        if (now != g_clash.last_press[port]) {
            g_clash.last_press[port] = now;
            ++g_clash.presses[port];
        }
    } else if (since != 0) {
        return;  // one blank pressed, two released: a press every third blank
    }
    u32 word = novaburst_call_guest(ctx, controller);
    if (word) st<u16>(ctx, word, ld<u16>(ctx, word) | MASH_CYCLE[g_clash.presses[port] % 4]);
}

void novaburst_counter_hook(GuestContext* ctx) {
    if (reg(ctx, RA) == g_release_addresses.novaburst_event_ra) {
        bool on = training_counter_on();
        u32 now = g_port_host.vblank();
        if (!g_clash.counter_logged || now - g_clash.last_counter_log > NEW_CLASH_BLANKS) {
            log_line("novac", "the computer may counter a Novaburst Attack%s", on ? "" : ": no (Novaburst Counter off)");
            g_clash.last_counter_log = now;
            g_clash.counter_logged = 1;
        }
        if (!on) {
            set_reg(ctx, V0, 0);
            return;
        }
    }
    // The game's own decision: 6 in 100 a Novaburst Counter, 62 a clash, 32 none.
    set_reg(ctx, RA, 0);
    guest_call(ctx, g_release_addresses.random_fn);
    u32 roll = reg(ctx, V0) % 100;
    set_reg(ctx, V0, roll < 6 ? 2 : roll < 68 ? 1 : 0);
}

// The battle reads a set revival byte as "this knock-out is final", so the marks are made when
// revival is off; with it on the game's own revival runs untouched.
void revival_hook(GuestContext* ctx) {
    if (training_revival_on()) return;
    u32 battle = reg(ctx, A0);
    for (u32 slot = 0; slot < 2; ++slot) {
        u32 fighter = ld<u32>(ctx, battle + 968 + 4 * slot);
        if (fighter != 0 && ld_f(ctx, fighter + 34736) <= 0.0f) st<u8>(ctx, fighter + 34828, 1);
    }
}

void clash_reset() { g_clash = Clash{}; }
