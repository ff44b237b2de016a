// GS thread and its transfer queue: what the rest of the runtime asks of it.
#pragma once
#include "runtime/types.h"

// 1 while transfers are queued or running on the GS side.
int dma_pending();
// The guest wrote DISPFB1 or DISPFB2: the current picture is closed.
void gs_flip();

// GPU-path switch: 1 while frame records go to the GPU renderer, 0 for the software rasterizer.
extern u32 g_gpu_path;

// Run statistics: process-wide counters, changed without a lock by the thread doing the work;
// the frame log prints their growth per picture and the performance overlay reads the times.
struct RunStats {
    u64 gs_ns;
    u64 vu_ns;
    u64 overlay_counter;
    u64 vu_interp_ns;
    u64 jit_queued;
    u64 jit_cached;
    u64 pipes;
    u64 pipe_ns;
    u64 lookups;
    u64 lookup_ns;
    u64 hops;
};
extern RunStats g_run_stats;
