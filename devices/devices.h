// The devices: the disc image reader (ISO 9660 in four sector layouts) and the host replacements
// of the console SDK's CD and memory-card libraries, the memory card folder, the game's movie
// player through FFmpeg, and CRI's log output. The guest's library entries, the IOP side and
// start-up call them.
#pragma once

// Gives the sound output the movie's sound. Start-up calls it once; tests call it for what they
// run; a second call changes nothing.
void devices_connect();
