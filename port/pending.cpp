// Stands in for the port features until they are built: nothing is recorded, so nothing is told.
#include "port/poison.h"

void freed_block_report(const char*, u32) {}

#include "port/hooks.h"

void unlock_all_hook(GuestContext*) {}
int battle_state_known() { return 0; }

#include "port/font.h"

int font_enabled() { return 0; }
u32* font_text_redraw(const u8*, u32, u32, const u32*, u32*, u32*, u32*, u32*) { return nullptr; }
