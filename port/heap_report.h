// The game heap's free bytes read from guest memory: with KVORAN_HEAP_LOG naming a guest function
// (or entry point) in hexadecimal and --trace on, a line on standard error at every entry of it,
// so that a run can compare the heap at one point of the game's flow from one visit to the next.
#pragma once
#include "runtime/context.h"

// A game heap block's header, before its payload: the magic, then its size at +4, its flags at +8
// (bit 0 in use) and the previous and next blocks at +12 and +16.
constexpr u32 heap_header_size = 64;

struct HeapFigures {
    u32 free_bytes;   // the free blocks' payload, as the heap's own statistics count it
    u32 free_blocks;
    u32 used_blocks;  // in use, the resident ones and the sentinel among them
    u32 largest;      // the largest free payload
    u32 broken_at;    // the block where the walk stopped on a damaged list, else 0
};

// Walks the block list from the descriptor of the selected release, reading only: 1 with the
// figures, 0 when the heap is not built yet or its list is damaged (broken_at names the block).
int heap_figures(HeapFigures* out);
// The line: "[heap %5u] %u bytes free in %u blocks (the largest %u), %u blocks in use".
void heap_report(GuestContext* ctx);
// Reads KVORAN_HEAP_LOG and attaches the report to the trace at that address.
void heap_report_connect();
