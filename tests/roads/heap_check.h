// The game heap at points of a run that should each find it as the first of them did, and the
// check that they do, for the boot tests (their heap lines and RAM shots) and the roads (the heap
// read in the process).
//
// One thing the game keeps on purpose moves the heap's figures: the room of the scene root's child
// array. It grows by 16 entries whenever more nodes hang under the root than it has room for, its
// entries moved to a larger block, and it never gives that room back. Whether it grows, and at
// which visit, is a matter of timing: while one scene's nodes go and the next one's come, a loaded
// machine's frames can find more of them hung at once. So every point holds as many blocks in use,
// and the free bytes are the same only at the points after which the array cannot have grown.
//
// And the same blocks in use can hold a few heap units more or less: every block's size is a
// multiple of 64 bytes, and an allocation takes the whole free block it is cut from when only a
// header would be left over, a unit more than it asked (a run from the start to a versus round's
// menu does so some 18 times). Which free block an allocation is cut from follows the order of the
// game's threads' allocations and loads, and one run on another machine found the same blocks in
// use a unit apart. A leaked block shows in the counts.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace heap_check {

constexpr unsigned long k_heap_unit = 64;  // the heap's block sizes are its multiples
constexpr unsigned long k_placement_room = 4 * k_heap_unit;  // what whole blocks taken elsewhere can move

// The room of the scene root's child array (the PointerArray at +4 of the block at the root's
// +0x84: its capacity at +8); `word` reads a guest word. 0 before the root's block is built.
template <class Word>
unsigned scene_root_room(Word word) {
    const uint32_t block = word(0x00539670u + 0x84);
    return block ? word(block + 4 + 8) : 0;
}

struct HeapAt {
    std::string what;  // the point, for the messages
    unsigned long free_bytes = 0, used_blocks = 0;
    // The array's room at a shot before the point (the room there is at least this) and at one
    // after it (at most this); both the same where it is read at the point itself, or in a state
    // right after it that hangs no nodes (a title).
    unsigned room_before = 0, room_after = 0;
};

// A point of a heap line of the port's heap report ("25837888 bytes free in 3 blocks (the largest
// 25000000), 127 blocks in use").
inline HeapAt heap_at(const std::string& what, const std::string& line, unsigned room_before, unsigned room_after) {
    HeapAt h;
    h.what = what + ": " + line;
    unsigned long blocks = 0, largest = 0;
    if (sscanf(line.c_str(), "%lu bytes free in %lu blocks (the largest %lu), %lu blocks in use", &h.free_bytes, &blocks,
               &largest, &h.used_blocks) != 4)
        ADD_FAILURE() << "not a heap line: " << line;
    h.room_before = room_before;
    h.room_after = room_after;
    return h;
}

// Every point holds as many blocks in use as the first; from the first point whose room is
// already what the last one's is at most, the free bytes are those of that point, to the room the
// placement can move. Returns that point's index (points.size() when the array may have grown
// after each of them).
inline size_t expect_the_heap_as_first_found(const std::vector<HeapAt>& points) {
    if (points.empty()) return 0;
    const unsigned last = points.back().room_after;
    size_t from = 0;
    while (from < points.size() && points[from].room_before != last) ++from;
    printf("the heap at %zu points; the scene root's child array's room:", points.size());
    for (const HeapAt& h : points) printf(" %u-%u", h.room_before, h.room_after);
    if (from < points.size()) printf("; the free bytes compared from point %zu\n", from);
    else printf("; it may have grown after every point: the free bytes not compared\n");
    for (size_t k = 1; k < points.size(); ++k)
        EXPECT_EQ(points[k].used_blocks, points[0].used_blocks) << points[k].what << "\n" << points[0].what;
    for (size_t k = from + 1; k < points.size(); ++k) {
        const unsigned long a = points[k].free_bytes, b = points[from].free_bytes, apart = a > b ? a - b : b - a;
        if (apart != 0 && apart <= k_placement_room)
            printf("%s\n  is %lu bytes from\n%s\n", points[k].what.c_str(), apart, points[from].what.c_str());
        EXPECT_LE(apart, k_placement_room) << "the free bytes further apart than the placement can move them:\n"
                                           << points[k].what << "\n" << points[from].what;
    }
    return from;
}

}  // namespace heap_check
