// Stands in for the port features until they are built: nothing is recorded, so nothing is told.
#include "port/poison.h"

void freed_block_report(const char*, u32) {}

#include "port/hooks.h"

void unlock_all_hook(GuestContext*) {}
int battle_state_known() { return 0; }

#include "port/options.h"
#include "port/widescreen.h"
#include "runtime/log.h"

int widescreen_enabled() { return 0; }
void widescreen_toggle() {
    static bool logged;
    if (!logged) {
        logged = true;
        log_line("display", "widescreen is not implemented");
    }
}
int options_key(int) { return 0; }
// Without the overlay the game sees the pad as it is.
u16 options_pad(u16 word) { return word; }
int options_draw(SDL_Surface*) { return 0; }
