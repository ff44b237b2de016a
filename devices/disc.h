// The user's disc image: ISO 9660 in four sector layouts, read by logical sector number
// under one lock, with file look-up by path.
#pragma once
#include "runtime/types.h"

struct SectorLayout {
    u32 sector_size;
    u32 data_offset;
};

extern const SectorLayout g_sector_layouts[4];

int cdvd_open_image(const char* path);
// Forgets the open image (tests open several in one process).
void cdvd_close_image();
int cdvd_read(u32 lsn, u32 count, void* buffer);
int cdvd_read_sectors(u32 lsn, u32 count, void* buffer);
int iso_find(const char* path, u32* lsn, u32* size, u8 date[7]);
int cdvd_find_file(const char* path, u32* lsn, u32* size);
// The chosen layout (2048/0 until an image is open).
SectorLayout cdvd_layout();
