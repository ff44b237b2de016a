// The scene's stage: the record the scenes build and the scene mode manager runs its sub-scene
// through.
#pragma once
#include "runtime/guest.h"

namespace guest {

// 224 bytes, a plain record: camera points, the mode object that a sub-scene runs through the
// sprite-control interface, the sub-scene it was started for, and the window and camera requests.
namespace SceneStage {
constexpr u32 point_a = 0, point_b = 16, point_c = 48;
constexpr Field<u32, 32> screen;
constexpr Field<u32, 64> mode_object;
constexpr u32 directional = 80, ambient = 144;  // kind-1 and kind-0 KindParams
constexpr Field<u8, 192> flag;                  // a request for another kind waits while the old manager ends
constexpr Field<u32, 196> source;               // the SubScene
constexpr Field<s32, 200> row;                  // its camera number
constexpr Field<s32, 204> kind;                 // its sub-scene slot
constexpr Field<u32, 208> cameras;  // word +8 + 8n: the 136-byte camera records of camera n
constexpr Field<u8, 212> window_request;
constexpr Field<u8, 213> camera_request;
constexpr u32 size = 224, camera_record = 136;
}  // namespace SceneStage

}  // namespace guest
