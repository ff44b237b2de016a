// GS thread and its transfer queue: what the rest of the runtime asks of it.
#pragma once
#include "runtime/types.h"

// 1 while transfers are queued or running on the GS side.
int dma_pending();
// The guest wrote DISPFB1 or DISPFB2: the current picture is closed.
void gs_flip();

// GPU-path switch: 1 while frame records go to the GPU renderer, 0 for the software rasterizer.
extern u32 g_gpu_path;
