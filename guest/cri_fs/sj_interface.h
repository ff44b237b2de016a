// The interface table of every Sj stream buffer: the handle's first word points to it, and each
// slot is a guest function called with the handle in $a0. Line 0 holds free space, line 1 data.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SjInterface {
constexpr u32 DESTROY = 12;
constexpr u32 RESET = 20;
constexpr u32 GET_CHUNK = 24;    // (line, bytes wanted, SjChunk *out)
constexpr u32 UNGET_CHUNK = 28;  // (line, SjChunk *chunk): back to the front of the line
constexpr u32 PUT_CHUNK = 32;    // (line, SjChunk *chunk): onto the end of the line
constexpr u32 COUNT = 36;        // (line): bytes held in the line
constexpr s32 LINE_FREE = 0;
constexpr s32 LINE_DATA = 1;
}  // namespace SjInterface

}  // namespace guest
