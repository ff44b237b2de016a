// Replacement textures and texture dumps: PNG files named by the 64-bit hash of a texture's
// decoded texels, "%016llx.png", in the texture folder (KVORAN_TEXTURES, else "textures" in the
// data folder) and its "dump" subfolder.
#pragma once
#include "runtime/types.h"

// Hash of width x height RGBA texels and the size: where the texture lay does not matter.
u64 texture_hash(const u32* texels, u32 width, u32 height);
// Lists the replacement folder; runs once, at the first dump or replacement.
void texture_list_load();
// qsort and bsearch order of two u64 hashes.
int texture_hash_compare(const void* a, const void* b);
// A newly allocated copy (free() it) of the replacement texels for the hash, GS alpha range,
// with its size; null when there is none or it cannot be loaded.
u32* texture_replace(u64 hash, u32* width, u32* height);
// Writes the texture's dump once per hash, when KVORAN_TEX_DUMP asks for dumps.
void texture_dump(u64 hash, const u32* texels, u32 width, u32 height);
// Forgets the listing, the loaded replacements and the dumped hashes (tests).
void texture_files_reset();
