// LayoutView: the projected view a scene draws its elements and models through.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace LayoutView {
constexpr u32 layer = 672;  // ElementLayer member (+672 to +783)
}  // namespace LayoutView

}  // namespace guest
