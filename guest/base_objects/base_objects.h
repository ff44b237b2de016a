// Base objects and containers: the fighters' gauge record, the cursor graph of scrolling lists,
// the resource slot table with its slot-index lists, the base object and key paths. The records
// of the folder and the functions of other areas its files call.
#pragma once
#include "guest/base_objects/gauge_record.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The game heap.
GUEST_DECLARE(func_00100670);  // allocate
GUEST_DECLARE(func_00100530);  // allocate an array block
GUEST_DECLARE(func_001004B0);  // release
GUEST_DECLARE(func_00100430);  // release an array block

}  // namespace guest
