// The layout test: whether an executable is laid out as one of the two releases, for a build
// that knows no digest of it. The port and the setup tool both use it; it stands on the
// release address rows alone, so neither program brings the other's libraries along.
#pragma once
#include "runtime/release.h"

// `entry`, the start-up code, lies at this address in both releases. The port takes the address
// of its table's `entry` record; the setup tool, which has no table, takes this one.
inline constexpr u32 k_release_entry_address = 0x00100008;

// The one release among `candidates` (bit r for release r, 0 EU, 1 JP) that the ELF file `data`
// is laid out as, with its start-up code at `entries[r]`; -1 when it is laid out as none of
// them, or as both. Laid out as a release: the entry point is the start-up code, the word 8
// bytes before each return address of the release's row (entries 15 to 21) is a call (jal or
// jalr), and the row's functions (entries 0 to 12) lie in the file part of a loadable executable
// segment.
s32 release_layout_identify(const u8* data, u64 length, u32 candidates, const u32 entries[2]);
