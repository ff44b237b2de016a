/*
 * Holds the IOP's RAM as one host array and moves words, blocks and text through it, masking
 * addresses into range; nothing here takes a lock.
 */
#include "iop/iop_mem.h"

#include <cstring>

alignas(64) u8 g_iop_mem[IOP_RAM_SIZE];

u8* iop_ram() { return g_iop_mem; }

u32 iop_read32_wrap(u32 address) {
    u32 v = 0;
    // A read at 0x1FFFFE takes bytes 0x1FFFFE, 0x1FFFFF, 0 and 1, lowest byte first.
    for (u32 i = 0; i < 4; ++i) v |= (u32)g_iop_mem[(address + i) & IOP_RAM_MASK] << (8 * i);
    return v;
}

void iop_write32_wrap(u32 address, u32 value) {
    for (u32 i = 0; i < 4; ++i) g_iop_mem[(address + i) & IOP_RAM_MASK] = (u8)(value >> (8 * i));
}

void iop_copy_in(u32 iop_destination, const void* source, u32 size) {
    const u8* s = (const u8*)source;
    u32 a = iop_destination & IOP_RAM_MASK;
    while (size) {
        // Each piece stops at the end of RAM: 0x20 bytes to 0x1FFFF0 go as 0x10 there, then 0x10
        // at address 0.
        u32 n = IOP_RAM_SIZE - a < size ? IOP_RAM_SIZE - a : size;
        memcpy(g_iop_mem + a, s, n);
        s += n;
        size -= n;
        a = 0;
    }
}

void iop_copy_out(void* destination, u32 iop_source, u32 size) {
    u8* d = (u8*)destination;
    u32 a = iop_source & IOP_RAM_MASK;
    while (size) {
        u32 n = IOP_RAM_SIZE - a < size ? IOP_RAM_SIZE - a : size;
        memcpy(d, g_iop_mem + a, n);
        d += n;
        size -= n;
        a = 0;
    }
}

void iop_fill(u32 iop_destination, u8 value, u32 size) {
    u32 a = iop_destination & IOP_RAM_MASK;
    while (size) {
        u32 n = IOP_RAM_SIZE - a < size ? IOP_RAM_SIZE - a : size;
        memset(g_iop_mem + a, value, n);
        size -= n;
        a = 0;
    }
}

u32 iop_read_string(u32 iop_address, char* out, u32 capacity) {
    u32 n = 0;
    // Adding to n, not subtracting from capacity, keeps a capacity of 0 from wrapping to a huge
    // limit.
    while (n + 1 < capacity) {
        char c = (char)iop_read8(iop_address + n);
        if (!c) break;
        out[n++] = c;
    }
    if (capacity) out[n] = 0;
    return n;
}
