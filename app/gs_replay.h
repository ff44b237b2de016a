// --gs-replay: plays a GS recording back without the game.
#pragma once
#include "runtime/types.h"

// Replays a GS recording, the first `warm_up` pictures untimed; the program's exit status.
int gs_replay(const char* file, int warm_up);
// Writes the replayed picture as folder/frame_NNNN.ppm.
// Writes the displayed picture as folder/frame_NNNN.ppm; 0, or -1 after a message when the file
// cannot be written (nothing on display writes nothing and is no failure).
int gsrec_frame_ppm(const char* folder, u32 number);
