// Process-wide run statistics: each counter is changed without a lock by the thread doing the
// work; the frame log prints their growth per picture and the performance overlay reads them.
#pragma once
#include "runtime/types.h"

struct RunStats {
    u64 gs_ns;          // GIF paths, while perf timing is on
    u64 vu1_ns;         // VU1 runs
    u64 overlay_count;  // read by the performance overlay
    u64 vu1_interp_ns;  // VU1 interpreter
    u64 jit_queued;     // nothing changes it
    u64 jit_cached;
    u64 pipelines;      // GPU pipelines created
    u64 pipeline_ns;    // and their creation time
    u64 lookups;        // native VU1 program lookups
    u64 lookup_ns;
    u64 hops;
};
extern RunStats g_run_stats;

// 1 while the performance overlay is shown or KVORAN_PERF_LOG is set (the display sets it): the
// GIF paths, the VU1 run driver and the native lookup time their work only then.
extern int perf_timing;
