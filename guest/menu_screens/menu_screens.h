// The menu screens: the options record and its interface, the movie task.
#pragma once
#include "guest/menu_screens/options_record.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100670);      // game heap allocation
GUEST_DECLARE(func_001004B0);      // game heap release
GUEST_DECLARE_EU(func_0013A040);   // Task constructor
GUEST_DECLARE_EU(func_00139F30);   // Task destructor

// A destructor's delete flag: its low 16 bits, read as signed, above 0 free the object.
KV_INLINE bool ms_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }

}  // namespace guest
