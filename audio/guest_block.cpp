// The pad update's 128-byte block write into guest memory.
#include <cstring>

#include "audio/audio.h"
#include "runtime/memory.h"

void guest_write_block128(GuestContext* ctx, u32 guest_address, const u8* bytes) {
    u32 last = guest_address + 127;
    // A block wholly inside main memory is one copy; anything else goes byte by byte in
    // ascending order, so a block that runs into another region meets each byte's own path.
    if (guest_is_ram(guest_address) && guest_is_ram(last) && (guest_address >> 28) == (last >> 28)) {
        memcpy(g_ram + (guest_address & 0x01FFFFFFu), bytes, 128);
        return;
    }
    for (u32 i = 0; i < 128; ++i) st<u8>(ctx, guest_address + i, bytes[i]);
}
