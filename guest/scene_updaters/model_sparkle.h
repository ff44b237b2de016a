// ModelSparkle: the sparkle effect over the joints of a screen object's skinned model, a 624-byte
// drawable over the render-state area's RenderNodeDrawable. The character model builds the same
// class inline as its render member, and the Japanese record elements derive their companion
// from it. Its base's fields (the bound colour record, the engine object, the parent node) are
// RenderNodeDrawable's.
#pragma once
#include "guest/render_state/render_state.h"
#include "runtime/guest.h"

namespace guest {

namespace ModelSparkle {
constexpr u32 size_of = 624;
constexpr Field<u8, 592> copied;
constexpr Field<u32, 596> owner;
constexpr Field<u32, 600> mesh;
constexpr Field<u32, 604> points;
constexpr Field<u16, 608> max_points;
constexpr Field<u16, 610> point_count;
}  // namespace ModelSparkle

}  // namespace guest
