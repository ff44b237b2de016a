// --gs-replay: plays a GS recording back without the game.
#pragma once
#include "runtime/types.h"

// Replays a GS recording, the first `warm_up` pictures untimed; the program's exit status.
int gs_replay(const char* file, int warm_up);
// Writes the replayed picture as folder/frame_NNNN.ppm.
void gsrec_frame_ppm(const char* folder, u32 number);
