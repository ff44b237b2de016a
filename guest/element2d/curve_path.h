// CurvePath: a piecewise cubic Bezier path through keys with tangents from their neighbours;
// RelocatableBlock, the package block made addressable in place.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace CurvePath {
constexpr Field<u32, 0x00> count;
constexpr Field<u32, 0x04> reserved;
constexpr Field<u32, 0x08> mode;  // 0 open, 1 closed
constexpr Field<u32, 0x0C> keys;  // first CurveKey, behind a 16-byte array header
constexpr Field<u8, 0x10> flag;
constexpr Field<u8, 0x11> finished;
}  // namespace CurvePath

namespace CurveKey {
constexpr u32 after = 0;    // control point toward the next key
constexpr u32 point = 16;   // the key point
constexpr u32 before = 32;  // control point from the previous key
constexpr Field<f32, 0x30> scale_in;
constexpr Field<f32, 0x34> scale_out;
constexpr u32 size = 64;
}  // namespace CurveKey

// RelocatableBlock: a package block whose pointers are offsets from its start until relocated.
namespace RelocatableBlock {
constexpr Field<u32, 0x08> body;
constexpr Field<u32, 0x0C> relocated;
}  // namespace RelocatableBlock

}  // namespace guest
