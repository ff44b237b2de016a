// IOP RAM for the IOP side's own code: word access and copies that wrap at 2 MiB.
#pragma once
#include "iop/iop_ram.h"

extern u8 g_iop_mem[IOP_RAM_SIZE];

// Accesses that start in the last bytes of IOP RAM wrap to address 0, byte by byte.
u32 iop_read32_wrap(u32 address);
void iop_write32_wrap(u32 address, u32 value);

KV_INLINE u32 iop_read32(u32 address) {
    u32 a = address & IOP_RAM_MASK;
    if (KV_UNLIKELY(a > IOP_RAM_MASK - 3)) return iop_read32_wrap(a);
    u32 v;
    __builtin_memcpy(&v, g_iop_mem + a, 4);
    return v;
}

KV_INLINE void iop_write32(u32 address, u32 value) {
    u32 a = address & IOP_RAM_MASK;
    if (KV_UNLIKELY(a > IOP_RAM_MASK - 3)) return iop_write32_wrap(a, value);
    __builtin_memcpy(g_iop_mem + a, &value, 4);
}

KV_INLINE u8 iop_read8(u32 address) { return g_iop_mem[address & IOP_RAM_MASK]; }
KV_INLINE void iop_write8(u32 address, u8 value) { g_iop_mem[address & IOP_RAM_MASK] = value; }

// Copies between host memory and IOP RAM; the IOP side wraps at 2 MiB.
void iop_copy_in(u32 iop_destination, const void* source, u32 size);
void iop_copy_out(void* destination, u32 iop_source, u32 size);
void iop_fill(u32 iop_destination, u8 value, u32 size);
// A zero-terminated text from IOP RAM, at most capacity - 1 characters; returns its length.
u32 iop_read_string(u32 iop_address, char* out, u32 capacity);
