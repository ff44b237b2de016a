// GPU renderer: what the GS replay and the shot runner use of it.
#pragma once
#include "runtime/types.h"

struct SDL_Window;
struct FrameRecord;
struct DrawVertex;

// 0 when the renderer is ready (with a window, or headless without one), -1 when not.
int gpu_init(SDL_Window* window);
// Carries a frame record's texture uploads and evictions over to GPU textures.
void gpu_upload_frame(FrameRecord* frame);
// Draws a frame record's draw list; vertices, when given, replace the record's own.
void gpu_draw_frame(FrameRecord* frame, const DrawVertex* vertices);
// The picture as the window would show it, width x height up to 4096 x 4096, alpha 255.
void gpu_read_present(u32* out, int width, int height);
// The displayed rectangle of the render target, alpha 255.
void gpu_read_display(u32* out, int capacity_width, int capacity_height, int* width, int* height);
