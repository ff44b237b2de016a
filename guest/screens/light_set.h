// The light set of a 3D layout layer, a record the select's panels also hold and destroy.
#pragma once
#include "guest/release_layout.h"

namespace guest {

// The lighting of a 3D layout layer (the LightSet of the screen classes; the engine's mesh
// LightSet holds that name): three directional entries, a point and an ambient entry,
// and three slots naming the entries in use.
namespace LayerLightSet {
constexpr u32 slots = 0, kinds = 12;  // three words each
constexpr u32 directional = 32, directional_size = 64;
constexpr u32 point = 224, ambient = 304;
constexpr u32 size = 352;
constexpr u32 kind_directional = 1, kind_ambient = 3;
}  // namespace LayerLightSet

}  // namespace guest
