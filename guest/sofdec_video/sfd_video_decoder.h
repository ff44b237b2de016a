// The video decoder record of an SFD handle and the MPEG layer's packet description, as far as
// the SFD core reads them.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace SfdVideoDecoder {
constexpr Field<u32, 0x000> mpeg;           // the MPEG video layer's handle
constexpr Field<u32, 0x074> skip_state;     // 2 once a memory buffer is attached
constexpr Field<u32, 0x078> kinds;          // accepted start-code kinds: 192 plain, 200 with a memory buffer
constexpr Field<u32, 0x07C> finished;       // no further pictures will come
constexpr Field<s32, 0x114> rate_threshold;  // bytes the input must hold before a constant-rate start
constexpr u32 user_data_table = 0x1000;     // PictureUserDataTable
}  // namespace SfdVideoDecoder

// The picture user-data buffer list: entry j is {address +12 + 8j, state +16 + 8j}.
namespace PictureUserDataTable {
constexpr Field<u32, 0x0> base;
constexpr Field<s32, 0x4> count;
constexpr Field<s32, 0x8> size;
constexpr u32 entries = 12, entry_size = 8, max_entries = 18;
}  // namespace PictureUserDataTable

// The parser's description of the last packet it read.
namespace SfdPacketInfo {
constexpr u32 size_of = 40;
constexpr Field<s64, 0x00> pts;  // negative: none
constexpr Field<u32, 0x10> stream_id;
constexpr Field<u32, 0x14> kind;  // index of the packet handler table
constexpr Field<s32, 0x18> channel;
constexpr Field<s32, 0x24> length;  // payload bytes; negative: a bad packet
}  // namespace SfdPacketInfo

}  // namespace guest
