// The collection's part of the disc: the collection screen's classes, its category lists and
// viewers, and the files they read. Each word with its reading, as in road_disc.cpp.
#include <string>
#include <vector>

#include "tests/roads/disc_parts.h"

namespace road_disc {

void collection_words(Table& t) { (void)t; }

void collection_files(Files& f) { (void)f; }

}  // namespace road_disc
