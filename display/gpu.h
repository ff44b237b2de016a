// The GPU renderer on SDL's GPU API: frame records drawn into upscaled render targets that
// stand for GS local memory, then shown in the window or read back. Main thread only.
#pragma once
#include "runtime/types.h"

struct SDL_Window;
struct SDL_GPUCommandBuffer;
struct SDL_GPUTexture;
struct FrameRecord;
struct DrawVertex;

// Creates the device and everything that does not depend on a frame; window is null when
// headless. 0, or -1 when there is no device or the window cannot be claimed.
int gpu_init(SDL_Window* window);
// 1 once gpu_init has succeeded.
int gpu_ready();
// The render scale: one GS pixel is scale x scale target pixels.
int gpu_scale();

// Carries the record's texture evictions and uploads over to GPU textures.
void gpu_upload_frame(const FrameRecord* frame);
// Replays the record's draws into the render targets; vertices, when given, replace the
// record's own (same count and order).
void gpu_draw_frame(const FrameRecord* frame, const DrawVertex* vertices);

// Shows the displayed rectangle and the overlays in the window.
void gpu_present();
// Draws the picture and overlays into any texture of the swapchain format.
void gpu_present_pass(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* target, u32 width, u32 height);
void gpu_set_vsync(bool on);
bool gpu_vsync_on();

// The displayed rectangle (GS space / 1024) and its size in GS pixels; the colour target that
// holds it, or null.
struct GpuDisplayRect {
    f32 left, top, right, bottom;
};
SDL_GPUTexture* gpu_display_rect(GpuDisplayRect* rect, s32* width, s32* height);

// Overlays: with pixels (RGBA) upload them and show the overlay; with null hide it.
void overlay_perf_upload(const void* pixels, s32 width, s32 height);
void overlay_menu_upload(const void* pixels, s32 width, s32 height);
void overlay_movie_upload(const void* pixels, s32 width, s32 height);
// 1 when the movie overlay was replaced or removed.
int movie_overlay_update();
void options_overlay_update();

// The picture as the window would show it (width, height up to 4096), RGBA words, alpha 255.
void gpu_read_present(u32* out, s32 width, s32 height);
// The displayed rectangle of its render target, one pixel per GS pixel (or per target pixel
// with KVORAN_SHOT_FULL when the capacity allows), RGBA words, alpha 255.
void gpu_read_display(u32* out, s32 capacity_width, s32 capacity_height, s32* width, s32* height);

// Headless frame consumption: closes a stale picture, uploads every queued record and draws
// the newest, which is held until the next call.
void gpu_frames_drain();
