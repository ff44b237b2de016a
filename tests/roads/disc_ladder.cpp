// The ladder's, survival's and the time trial's part of the disc: the three modes' classes, the
// ladder's table, their result and ranking screens and the files they read. Each word with its reading, as in road_disc.cpp.
#include <string>
#include <vector>

#include "tests/roads/disc_parts.h"

namespace road_disc {

void ladder_words(Table& t) { (void)t; }

void ladder_files(Files& f) { (void)f; }

}  // namespace road_disc
