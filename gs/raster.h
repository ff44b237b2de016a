// Software rasterizer: the pixel pipeline and the line and triangle walkers, drawing into GS
// local memory. ctx is the context (0 or 1) of the primitive's CTXT bit.
#pragma once
#include "runtime/types.h"

struct GsVertex;

// One texel of the context's texture at integer coordinates, after the wrap modes and the CLUT.
u32 gs_texel(u32 ctx, s32 u, s32 v);
// Textured colour of a pixel, or the colour unchanged when TME is off. u and v are texel
// units x 16 (signed), used when FST is set.
u32 gs_texture_function(u32 ctx, u32 colour, f32 s, f32 t, f32 q, u32 u, u32 v);
// The pixel pipeline: scissor, alpha and depth tests, blending, FBA, frame mask, depth write.
void gs_draw_pixel(u32 ctx, s32 x, s32 y, u32 z, u32 colour);
// Advances the page counters of the frame (and depth buffer) under a rectangle that pixels were
// drawn into, so that the memory no longer counts as what an earlier transfer left there. The
// line and triangle walkers do it themselves; whoever draws through gs_draw_pixel calls it.
void gs_raster_touch(u32 ctx, s32 x0, s32 y0, s32 x1, s32 y1);
// A sprite's pixels, columns x0 to x1 - 1 and rows y0 to y1 - 1 (the primitive assembly's walk,
// inside the scissor), each with the colour, depth and Q of `right` and, when textured, S and U
// taken linearly along the columns and T and V along the rows between `left` and `right`.
void gs_draw_sprite(u32 ctx, const GsVertex& left, const GsVertex& right, s32 x0, s32 y0, s32 x1, s32 y1);
// The rasterizer's own paths for what it can draw many pixels at a time (1, the default), or
// every pixel one at a time through the whole pipeline (0): the reference that the tests hold
// the other paths to.
extern int g_raster_fast;
// Triangles four pixels at a time where the processor has AVX2 (-1, the default), or forced one
// way (1) or the other (0) by tests that compare the two.
extern int g_raster_simd;
// Whether the paths that draw many pixels at a time (the sprites' groups and rows, the triangles'
// spans) run: where the processor has AVX2, unless g_raster_simd forces them one way.
bool gs_raster_simd_usable();
// Pixels the primitives covered inside the scissor (drawn or rejected by a test), counted for the
// benchmarks' fill rates.
extern u64 g_raster_pixels;
// The paths the primitives took, counted for the benchmarks: each primitive and the pixels it
// covered inside the scissor under the path that drew it, the sprites the groups leave to rows
// under the reason they do; and for the tests, which hold each path to the per-pixel walk, the
// primitives that wrote a pixel's colour or depth on it.
enum RasterPath : u32 {
    RASTER_SPRITE_GROUPS,             // a sprite by groups, or one whose outcome held for all its pixels
    RASTER_SPRITE_GROUPS_OWN_FRAME,   // by groups, the texture the frame itself, read a pair of rows at a time
    RASTER_SPRITE_WALK_NO_FAST,       // the per-pixel walk: no fast paths (g_raster_fast 0, or no AVX2)
    // By rows, each pixel through the whole pipeline, where the groups do not draw the sprite:
    RASTER_SPRITE_ROWS_FRAME_FORMAT,  // a frame other than PSMCT32 or PSMCT24
    RASTER_SPRITE_ROWS_DEPTH_FORMAT,  // a depth buffer read or written other than Z32 or Z24
    RASTER_SPRITE_ROWS_OVER_TEXTURE,  // the sprite may write what its texture or CLUT is read from, whatever
                                      // else keeps it from the groups (each texel read just before its pixel)
    RASTER_TRIANGLE_SPANS_FAST,       // a triangle by spans over a PSMCT32/24 frame and a Z32/24 buffer
    RASTER_TRIANGLE_SPANS_GENERIC,    // a triangle by spans, each pixel through the whole pipeline
    RASTER_TRIANGLE_SPANS_ORDERED,    // a triangle by spans that may write what its texture is read from
    RASTER_TRIANGLE_ROWS,             // a triangle by the reference's rows (no fast paths)
    RASTER_LINE,
    RASTER_POINT,
    RASTER_PATHS
};
struct RasterPathCounts {
    u64 primitives[RASTER_PATHS];
    u64 pixels[RASTER_PATHS];
    u64 writing[RASTER_PATHS];
};
extern RasterPathCounts g_raster_paths;
// A path's name for the benchmarks' lines.
const char* gs_raster_path_name(u32 path);
// Forgets the context's decoded registers and the decoded CLUT that the rasterizer keeps from one
// primitive to the next, as at start: a test's scene then draws as it would alone.
void gs_raster_reset();
// The primitive formed by the vertex queue.
void gs_draw_line(u32 ctx);
void gs_draw_triangle(u32 ctx);
