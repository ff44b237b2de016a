// Primitive assembly: every vertex that reaches the GS comes here and becomes draws of the
// current frame record (GPU path) or pixels in local memory (software path).
#pragma once
#include "runtime/types.h"

struct GsVertex;

// x, y in 1/16 pixel; kick 0 for a vertex that draws nothing (XYZ3, ADC).
void gs_prim_kick(u32 x, u32 y, u32 z, u32 kick);
// Appends the vertices of the queued primitive to the current frame record.
void gs_prim_vertices(u32 type, u32 zbits, u32 shading, u32 fst);
void frame_vertex_append(const GsVertex* vertex, u32 zbits, const GsVertex* colour_vertex, u32 fst);

// A run of register writes (a GIF packet) may keep the frame mutex from one recorded draw to the
// next instead of taking it for each, up to 128 draws at a time: begin and end bracket the run;
// gs_prim_release() gives the mutex back early, before work that may take long (an upload).
void gs_prim_hold_begin();
void gs_prim_hold_end();
void gs_prim_release();

// Pages of local memory some draw has rendered into (by FBP); never cleared.
extern u8 g_gs_render_target_pages[512];
// Primitives drawn on either path.
extern u64 g_gs_primitives[2];

// KVORAN_PRIMS: the vertical blank from which draws and GIFtags are printed; -1 when unset,
// -2 until read.
extern s64 g_gs_prims_from;
// 1 when the KVORAN_PRIMS prints are due at this vertical blank.
int gs_prims_due();

// Whether the game is in a battle, for the widescreen hints of full-width 2D draws: the port
// registers its answer at start-up; without one, never.
void prim_attach_battle_state(int (*known)());
