// The user's disc image: ISO 9660 in four sector layouts, read by logical sector number
// under one lock, with file look-up by path.
#pragma once
#include <stddef.h>

#include "runtime/types.h"

struct SectorLayout {
    u32 sector_size;
    u32 data_offset;
};

extern const SectorLayout g_sector_layouts[4];

// 0 when the image is open and its layout known; -1, with the reason in `why` when given (the
// system's error, not a regular file, cut short, no ISO 9660 volume).
int cdvd_open_image(const char* path, char* why = nullptr, size_t why_size = 0);
// Forgets the open image (tests open several in one process).
void cdvd_close_image();
int cdvd_read(u32 lsn, u32 count, void* buffer);
int cdvd_read_sectors(u32 lsn, u32 count, void* buffer);
int iso_find(const char* path, u32* lsn, u32* size, u8 date[7]);
int cdvd_find_file(const char* path, u32* lsn, u32* size);
// 0 when the open image's volume descriptor and root directory can be read whole; -1 with the
// reason (an image cut short inside them, a read error, a root directory size out of range),
// which is why a look-up of any file fails.
int cdvd_volume_check(char* why, size_t why_size);
// The chosen layout (2048/0 until an image is open).
SectorLayout cdvd_layout();
