// The disc of the save road: the media roads' disc (media_data.h) with the memory-card task's
// package and the variant package in the archive, and the guest data words of the save flows.
#pragma once
#include <cstdint>
#include <vector>

#include "tests/roads/media_data.h"

namespace road_save {

// The archive file of the memory-card task's package (the European release's).
inline constexpr uint32_t k_package_file = 12592;

// The package: entry 0 the icon model (save file 1), entry 1 the caption data.
std::vector<uint8_t> package();
// The icon model's bytes, as the save writes them to the card.
std::vector<uint8_t> icon_model();

// Which of the words no description gives the disc carries, in the order the road needs them:
// none, the memory-card task's own (its set-up and clean-up slots), then the sprite element's
// reset slot, the stand-in for its RootObject part's hidden flag, the nine-slice layout's case
// table, all (the caption widget's fade level and task slots); then, for the card flows, the
// caption's text slots (its message selection and its text element's canvas clear) and card (the
// memory-card client's request jump table and the data the load's verification and the icon
// descriptor read). Each level has those before it.
enum class Words { none, task, reset, hidden_flag, nine_slice, all, caption, card };

// The save's title, as the icon descriptor carries it.
inline constexpr const char* k_save_title = "ROAD SAVE";

// The save road's additions to the media disc.
road_media::DiscAdditions disc(Words words);

}  // namespace road_save
