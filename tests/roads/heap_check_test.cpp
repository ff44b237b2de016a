// The heap check of the roads and boot tests over heap figures set by hand: which points it
// compares, and that a block growing by a heap unit a visit fails it where the scene root's child
// array keeps its room.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/roads/heap_check.h"

namespace {

struct Figures {
    unsigned long free_bytes, used_blocks;
    // Bounds on the room, as in HeapAt: equal when the room is known at the point itself,
    // different when it may have grown between two readings.
    unsigned room_before, room_after;
};

std::vector<heap_check::HeapAt> points_of(const std::vector<Figures>& figures) {
    std::vector<heap_check::HeapAt> points;
    char line[160];
    for (const Figures& f : figures) {
        // The text must keep the form that heap_at scans. The 3 free blocks and the largest one's
        // size are filler: heap_at reads them and drops them.
        snprintf(line, sizeof line, "%lu bytes free in 3 blocks (the largest %lu), %lu blocks in use", f.free_bytes,
                 f.free_bytes - 4096, f.used_blocks);
        // The size is read before the push, so the first point is "point 0".
        points.push_back(heap_check::heap_at("point " + std::to_string(points.size()), line, f.room_before, f.room_after));
    }
    return points;
}

// The check's failures over the points, and what it returned.
struct Checked {
    std::vector<std::string> failures;
    size_t from = 0;
};
Checked check(const std::vector<Figures>& figures) {
    // Built before the failures are intercepted, so a line that heap_at cannot read fails the
    // running test itself instead of being counted among the check's failures.
    const std::vector<heap_check::HeapAt> points = points_of(figures);
    Checked c;
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                             &results);
        // The check's EXPECT failures go into `results` only while the reporter lives; past this
        // block, failures count against the running test again.
        c.from = heap_check::expect_the_heap_as_first_found(points);
    }
    for (int i = 0; i < results.size(); ++i) c.failures.push_back(results.GetTestPartResult(i).message());
    return c;
}

struct Case {
    const char* what;
    std::vector<Figures> figures;
    size_t failures;  // of the free bytes
    // The returned index; the number of points when the last point's room is still open and no
    // earlier point shares it.
    size_t from;
};

TEST(HeapCheck, ComparesTheFreeBytesExactlyBetweenPointsOfTheSameRoomAndNoOthers) {
    constexpr unsigned long k = 25000000;
    // Every point has 120 blocks in use, so only free bytes can fail. In the second case, point 1
    // (room 32) finds no earlier point whose room_before is 32, since point 0 has 16, and is
    // skipped; point 2 matches point 1, and k - 128 against k - 64 is the one failure, with 1
    // returned.
    const Case cases[] = {
        {"a block growing by a heap unit at every menu, the room the same", {{k, 120, 32, 32}, {k - 64, 120, 32, 32}, {k - 128, 120, 32, 32}}, 2, 0},
        {"the same growth read with the room bounded by shots around the points",
         {{k, 120, 16, 32}, {k - 64, 120, 32, 32}, {k - 128, 120, 32, 32}}, 1, 1},
        {"a single unit apart at the last of points of one room", {{k, 120, 32, 32}, {k, 120, 32, 32}, {k - 64, 120, 32, 32}}, 1, 0},
        {"a unit more free, as a block taken whole at the first point and cut at a later one",
         {{k, 120, 32, 32}, {k + 64, 120, 32, 32}}, 1, 0},
        {"the array grown once: its larger block elsewhere, the points after it alike",
         {{k, 120, 16, 16}, {k - 320, 120, 32, 32}, {k - 320, 120, 32, 32}}, 0, 1},
        {"the room not known at a point between two readings: that point compared with none",
         {{k, 120, 16, 16}, {k - 1000, 120, 16, 32}, {k - 320, 120, 32, 32}}, 0, 2},
        {"the array grown at every point: nothing to compare", {{k, 120, 16, 16}, {k - 320, 120, 32, 32}, {k - 640, 120, 48, 48}}, 0, 2},
        {"the room still growing after the last point", {{k, 120, 16, 16}, {k - 320, 120, 32, 48}}, 0, 2},
        {"a growth in an earlier room, the later room's points alike (the long run's titles)",
         {{k, 120, 16, 16}, {k - 64, 120, 16, 16}, {k - 900, 120, 192, 192}, {k - 1200, 120, 208, 208}, {k - 1200, 120, 208, 208}}, 1, 3},
        {"every point alike", {{k, 120, 16, 16}, {k, 120, 16, 16}, {k, 120, 16, 16}}, 0, 0},
    };
    for (const Case& c : cases) {
        const Checked got = check(c.figures);
        EXPECT_EQ(got.failures.size(), c.failures) << c.what;
        for (const std::string& f : got.failures)
            EXPECT_NE(f.find("the free bytes at two points of the same room"), std::string::npos) << c.what << ": " << f;
        EXPECT_EQ(got.from, c.from) << c.what;
    }
}

// Points 1 and 2 share a room and their free bytes agree, so both failures come from the block
// counts, each compared with point 0 although its room is 16.
TEST(HeapCheck, ABlockMoreInUseFailsAtEveryPointWhateverItsRoom) {
    const Checked got = check({{25000000, 120, 16, 16}, {24990000, 121, 32, 32}, {24990000, 121, 32, 32}});
    ASSERT_EQ(got.failures.size(), 2u);
    for (const std::string& f : got.failures) EXPECT_NE(f.find("121"), std::string::npos) << f;
}

TEST(HeapCheck, ALineThatIsNoHeapLineFails) {
    std::vector<heap_check::HeapAt> points;
    // heap_at reports the unreadable line as a non-fatal failure and still returns a point, so the
    // push goes ahead.
    EXPECT_NONFATAL_FAILURE(points.push_back(heap_check::heap_at("the title", "the heap: not readable", 16, 16)),
                            "not a heap line");
}

}  // namespace
