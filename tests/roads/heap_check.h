// The game heap at points of a run that should each find it as the first of them did, and the
// check that they do, for the boot tests (their heap lines and RAM shots) and the roads (the heap
// read in the process).
//
// One thing the game keeps on purpose moves the heap's figures: the room of the scene root's child
// array. It grows by 16 entries whenever more nodes hang under the root than it has room for, its
// entries moved to a larger block, and it never gives that room back. Whether it grows, and at
// which visit, is a matter of how the scenes overlap: while one scene's nodes go and the next one's
// come, a frame can find more of them hung at once. So every point holds as many blocks in use,
// and the free bytes are the same at the points whose room is the same: a block that grows by a
// heap unit a visit shows there, however few units it has grown.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace heap_check {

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

// The earliest point before `k` whose room is the room of point `k`: the room only grows, so a
// point whose room before it is the room after `k` had it all the way to `k`. `k` when there is
// none.
inline size_t first_with_the_same_room(const std::vector<HeapAt>& points, size_t k) {
    for (size_t j = 0; j < k; ++j)
        if (points[j].room_before == points[k].room_after) return j;
    return k;
}

// Every point holds as many blocks in use as the first, and every point the free bytes of the
// earliest point with the same room. Returns the index of the first point whose room is the last
// one's (points.size() when the array may have grown after each of them).
inline size_t expect_the_heap_as_first_found(const std::vector<HeapAt>& points) {
    if (points.empty()) return 0;
    printf("the heap at %zu points; the scene root's child array's room:", points.size());
    for (const HeapAt& h : points) printf(" %u-%u", h.room_before, h.room_after);
    printf("\n");
    for (size_t k = 1; k < points.size(); ++k)
        EXPECT_EQ(points[k].used_blocks, points[0].used_blocks) << points[k].what << "\n" << points[0].what;
    size_t compared = 0;
    for (size_t k = 1; k < points.size(); ++k) {
        const size_t j = first_with_the_same_room(points, k);
        if (j == k) continue;
        ++compared;
        EXPECT_EQ(points[k].free_bytes, points[j].free_bytes) << "the free bytes at two points of the same room:\n"
                                                              << points[k].what << "\n" << points[j].what;
    }
    printf("the free bytes compared at %zu points with an earlier one of the same room\n", compared);
    const size_t last = points.size() - 1, from = first_with_the_same_room(points, last);
    return from == last && points[last].room_before != points[last].room_after ? points.size() : from;
}

}  // namespace heap_check
