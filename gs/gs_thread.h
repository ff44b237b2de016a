// GS thread and its transfer queue: VIF1 and GIF transfers and picture ends run on the "gs"
// thread in the order the guest started them.
#pragma once
#include "runtime/types.h"

// 1 while transfers are queued or running on the GS side: what the guest reads in the status of
// VIF1, the GIF and the VU1. On the blanks' clock the guest first waits for the side to run what it
// was given (gs_settle), so that it reads the same at any speed of the host: 0.
int dma_pending();
// On the blanks' clock: waits until the GS side has run every transfer queued (a read of VIF1's or
// the GIF's channel registers or of D_STAT comes after it); elsewhere nothing.
void gs_settle();
// 1 while the GS side has nothing queued or running: a gate of the blanks' clock.
int gs_at_rest();
// The guest wrote DISPFB1 or DISPFB2: the current picture is closed.
void gs_flip();

// GPU-path switch: 1 while frame records go to the GPU renderer, 0 for the software rasterizer.
extern u32 g_gpu_path;

// Decides once whether the GS thread runs (KVORAN_GSTHREAD=0: no) and starts it.
void gs_thread_start();
// 1 once the GS thread runs.
int gs_thread_running();
// Queue entries: a DMA channel (1 VIF1, 2 GIF), the end of a picture, or the end of a picture of
// the software path, which only counts it (the frame log, a GS recording).
inline constexpr u32 GS_QUEUE_PICTURE_END = 99;
inline constexpr u32 GS_QUEUE_PICTURE_MARK = 98;
// Waits while the ring is full.
void gs_queue_push(u32 entry);
// Counts a VIF1 or GIF transfer as pending, then queues it.
void gs_thread_hand_off(u32 channel);
// Picture ends the guest has given the GS thread and it has not yet reached: the GS side's lag
// behind the guest, in pictures (0 without the thread).
u32 gs_pictures_behind();
[[noreturn]] void gs_thread_main();
