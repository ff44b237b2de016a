// The options' part of the disc: the options menu's classes and its pages (the game settings,
// the sound page, the controller page with its button configuration, the memory-card page), and
// the files they read. Each word with its reading, as in road_disc.cpp.
#include <string>
#include <vector>

#include "tests/roads/disc_parts.h"

namespace road_disc {

void options_words(Table& t) { (void)t; }

void options_files(Files& f) { (void)f; }

}  // namespace road_disc
