// OptionsRecord: the player's settings, 100 bytes inside the save image (so saved and loaded
// with it), with one ControllerEntry per pad port.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace ControllerEntry {
constexpr u32 action = 0;      // eight words: the action number of each pad button
constexpr Field<s32, 32> vibration;
constexpr u32 buttons = 8;
constexpr u32 size_of = 36;
// The defaults' action of each button: what a button takes whose word the card holds is no action.
constexpr s32 default_actions[buttons] = {1, 2, 3, 4, 5, 0, 6, 0};
}  // namespace ControllerEntry

namespace OptionsRecord {
constexpr Field<s32, 0> level;
constexpr Field<s32, 4> time_setting;
constexpr Field<s32, 8> spare_setting;
constexpr Field<s32, 12> output_mode;
constexpr Field<s32, 16> stream_volume_1;
constexpr Field<s32, 20> effect_volume;
constexpr Field<s32, 24> stream_volume_2;
constexpr u32 controllers = 28;  // ControllerEntry of port p at controllers + 36 * p
constexpr u32 ports = 2;
constexpr u32 size_of = 100;
// The defaults of the words +0 to +24, in their order; a word the card holds that its use cannot
// take is taken as its default there.
constexpr u32 setting_words = 7;
constexpr s32 default_words[setting_words] = {1, 1, 1, 0, 100, 100, 100};
constexpr u32 address = 0x00539D08;  // +232 of the save image
inline constexpr DataAddr at{address, 0x00540B94};  // in the selected release (+244 of the Japanese image)
}  // namespace OptionsRecord

}  // namespace guest
