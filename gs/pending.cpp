// Stands in for the GS side until it is built: no DMA controller, no transfers, no replay.
#include "gs/dmac.h"
#include "gs/gs_replay.h"
#include "gs/gs_thread.h"
#include "runtime/log.h"

u32 g_gpu_path = 1;
RunStats g_run_stats;

u32 dmac_read(u32) { return 0; }
int dmac_write(u32, u32) { return 0; }
int dma_pending() { return 0; }
void gs_flip() {}

int gs_replay(const char* file, int) {
    log_line("gsrec", "%s: GS replay is not implemented", file);
    return 1;
}

#include "gs/gif.h"

void gif_path1(const u8*, u32) {}
void gif_path2(const u8*, u32) {}
void gif_path3(const u8*, u32) {}
