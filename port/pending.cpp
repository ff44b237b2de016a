// Stands in for the port features until they are built: nothing is recorded, so nothing is told.
#include "port/poison.h"

void freed_block_report(const char*, u32) {}

#include "port/hooks.h"

void unlock_all_hook(GuestContext*) {}
int battle_state_known() { return 0; }
void csel_arg_patch_b(GuestContext*) {}
