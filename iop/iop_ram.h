// IOP memory as host code outside the IOP reaches it.
#pragma once
#include "runtime/types.h"

inline constexpr u32 IOP_RAM_SIZE = 0x200000;
inline constexpr u32 IOP_RAM_MASK = IOP_RAM_SIZE - 1;

// Base of the 2 MiB of IOP memory; every access masks its address with IOP_RAM_MASK.
u8* iop_ram();
