// The second share of the factory-class constructors, over the steps of guest/factory_ctors_a.
#pragma once
#include "guest/factory_ctors_a/factory_ctors_a.h"

namespace guest {

// Parts back to back from +384 in the inline form: the root (the Node call's return address
// self + node_ra), the class's tables, then part k by its inline construction with the size
// argument s, its RootObject call returning to self + 0xF8 + 0xB4 k and its base's to
// self + 0x108 + 0xB4 k. ext[k] marks a CommonPartExt part.
void ctor_parts_described(GuestContext* ctx, u32 o, DataAddr v, const bool* ext, u32 count, u32 s, u32 node_ra, u32 self);
inline constexpr bool k_common_parts_only[8] = {};

}  // namespace guest
