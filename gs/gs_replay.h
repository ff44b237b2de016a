#pragma once
// Replays a GS recording `count` times; the program's exit status.
int gs_replay(const char* file, int count);
