// Stands in for the GS recording and replay until they are built.
#include "gs/frame.h"
#include "gs/gs_replay.h"
#include "runtime/log.h"

int gs_replay(const char* file, int) {
    log_line("gsrec", "%s: GS replay is not implemented", file);
    return 1;
}

void gsrec_capture(u32, u32, const u8*, u32) {}
void gsrec_tick() {}
