// The engine's vector and matrix records, as the VU0 library moves them: 16-byte aligned rows
// of four floats, vectors transformed as rows (out[j] = sum over i of v[i] * M[i][j]).
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace Vector4 {
constexpr Field<f32, 0x0> x;
constexpr Field<f32, 0x4> y;
constexpr Field<f32, 0x8> z;
constexpr Field<f32, 0xC> w;
constexpr u32 size = 16;
}  // namespace Vector4

// Four rows of four floats, row-major: element [i][j] at 16 * i + 4 * j; row 3 the translation.
namespace Matrix4 {
constexpr u32 row_size = 16;
constexpr u32 size = 64;
KV_INLINE constexpr u32 element(u32 i, u32 j) { return 16 * i + 4 * j; }
}  // namespace Matrix4

}  // namespace guest
