// Stands in for the VU1 side until it is built: no programs are registered.
#include "runtime/log.h"
#include "vu/vu.h"

int vu1_scan_programs(int, int* compiled_now) {
    *compiled_now = 0;
    return 0;
}

int vu1_gen_sources(const char* folder) {
    log_line("vujit", "--gen-vu %s: the VU1 translator is not implemented", folder);
    return 1;
}

#include "vu/vif.h"

void vif0_feed(const u8*, u32) {}
void vif1_feed(const u8*, u32) {}
void vif_feed_tag(int, const u32*) {}

// No VIF1 or VU1 state exists to save or load.
int vif1_state_io(FILE*, int) { return 0; }
int vu1_state_io(FILE*, int) { return 0; }
