// The Japanese release is the same program built at other addresses: below its code, the
// libraries' data words, read-only data and zero-filled data each lie higher by one distance.
// Guest data named by its European address reaches the release's own through DataAddr.
#pragma once
#include "runtime/guest.h"

namespace guest {

KV_INLINE u32 jp_data_address(u32 eu) {
    if (!is_jp()) return eu;
    if (eu >= 0x003D6520 && eu <= 0x003DA5FF) return eu + 0x6780;  // data words and tables
    if (eu >= 0x004158F0 && eu <= 0x00418FFF) return eu + 0x6A00;  // read-only data
    if (eu >= 0x00500080 && eu <= 0x0053C0FF) return eu + 0x6E80;  // zero-filled data
    return eu;
}

// A guest data address given by its European value; reads as the selected release's address.
struct DataAddr {
    constexpr DataAddr(u32 european) : eu(european) {}
    KV_INLINE operator u32() const { return jp_data_address(eu); }
    u32 eu;
};

}  // namespace guest
