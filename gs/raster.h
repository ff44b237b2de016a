// Software rasterizer: the pixel pipeline and the line and triangle walkers, drawing into GS
// local memory. ctx is the context (0 or 1) of the primitive's CTXT bit.
#pragma once
#include "runtime/types.h"

// One texel of the context's texture at integer coordinates, after the wrap modes and the CLUT.
u32 gs_texel(u32 ctx, s32 u, s32 v);
// Textured colour of a pixel, or the colour unchanged when TME is off. u and v are texel
// units x 16 (signed), used when FST is set.
u32 gs_texture_function(u32 ctx, u32 colour, f32 s, f32 t, f32 q, u32 u, u32 v);
void gs_draw_pixel(u32 ctx, s32 x, s32 y, u32 z, u32 colour);
// The primitive formed by the vertex queue.
void gs_draw_line(u32 ctx);
void gs_draw_triangle(u32 ctx);
