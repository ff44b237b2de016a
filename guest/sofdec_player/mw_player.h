// The Sofdec player handle (MwPlayer): the fields the game's movie layer uses.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace MwPlayer {
constexpr Field<u32, 0x00> table;  // the player's operations, each called with the handle in $a0
constexpr Field<u32, 0x40> sfd;    // the SFD handle the pause query reads
constexpr u32 slot_decode = 0x10, slot_destroy = 0x14, slot_stop = 0x1C, slot_status = 0x20, slot_pause = 0x28,
              slot_volume = 0x2C;
}  // namespace MwPlayer

}  // namespace guest
