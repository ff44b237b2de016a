// The software rasterizer's fast paths against its per-pixel walk, over scenes the input drives:
// the first difference in local memory or the page counters ends the run with the check's
// message (the seed, the draw, its registers, the path it took, the first differing byte).
//
// Input: the scene's seed (4 bytes, little-endian) and draws (2 bytes, taken modulo
// RASTER_SCENE_DRAWS + 1), then the bytes its choices are taken from; past them the choices
// come from a generator seeded with the seed, so that a seed alone is the test suite's scene, and
// so is a seed followed by the bytes of all that scene's choices (the corpus's seeds).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/log.h"
#include "tests/fixtures/raster_scenes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_verbosity = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < fixtures::RASTER_SCENE_HEADER) return 0;
    u32 seed;
    u16 draws;
    memcpy(&seed, data, 4);
    memcpy(&draws, data + 4, 2);
    const u32 count = draws % (fixtures::RASTER_SCENE_DRAWS + 1);
    const std::string difference = fixtures::raster_scene_check(
        fixtures::raster_scene(seed, count, data + fixtures::RASTER_SCENE_HEADER, size - fixtures::RASTER_SCENE_HEADER));
    if (!difference.empty()) {
        fprintf(stderr, "%s\n", difference.c_str());
        abort();
    }
    return 0;
}
