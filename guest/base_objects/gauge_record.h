// A fighter's life and gauge record.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace GaugeRecord {
constexpr Field<f32, 0> life;
constexpr Field<f32, 4> gauge;
constexpr Field<u16, 8> level;
constexpr Field<u8, 10> state;
constexpr Field<f32, 12> rate;
constexpr Field<u16, 90> count;
constexpr Field<u8, 92> revival_final;
constexpr u32 size = 246;
}  // namespace GaugeRecord

}  // namespace guest
