// --gs-replay: plays a GS recording back without the game.
#pragma once
#include <stdio.h>

#include "runtime/types.h"

// Loads the snapshot that follows a recording's magic (GS, VIF1 and VU1 state) from the file and
// sets *records_at to where its records begin: nullptr, or why it cannot ("not a GS recording",
// "cannot read").
const char* gs_replay_load_state(FILE* file, long* records_at);
// Plays one record on the current renderer: VIF1 data through VIF1 and VU1, GIF data through
// PATH3, a VIF1 tag, or a picture's end (its display registers written back and the frame
// record closed). 1 at a picture's end, 0 after any other record, -1 when a VIF1 record runs more
// VU1 instruction pairs than one program may (the replay stops); record numbers the message.
int gs_replay_record(u32 type, const u8* body, u32 length, u32 record);
// Whether the record numbered `record`, which starts `remaining` bytes before the end of the
// file, is all there: its 16-byte header, the `length` bytes of data the header claims (read only
// when the header is whole) and the zeros after them up to a whole quadword. false after a
// sentence in `why` naming the record and what of it is missing.
bool gs_replay_record_whole(u32 record, u64 remaining, u32 length, char* why, size_t size);
// Replays a GS recording, the first `warm_up` pictures untimed; the program's exit status.
int gs_replay(const char* file, int warm_up);
// Writes the displayed picture as folder/frame_NNNN.ppm; 0, or -1 after a message when the file
// cannot be written (nothing on display writes nothing and is no failure).
int gsrec_frame_ppm(const char* folder, u32 number);
