// The top of the port executable: main, the command line, the modes (--gs-replay, --compile-vu,
// --gen-vu, --shot) and the start-up that wires the units together. Every other folder calls
// down; this one alone knows them all.
#pragma once

// Wires the units together, from the ground up: each registers its register windows, DMA
// channel ends, interrupt sources and hooks with the units below it. Start-up calls it first;
// tests and tools that run the whole machine call it too; a second call changes nothing.
void connect_units();
