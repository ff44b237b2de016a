// The movie thread's input: FFmpeg's read and seek callbacks over one file of the disc image,
// served from 64 KiB chunks of 32 sectors.
#pragma once
#include "runtime/types.h"

inline constexpr u32 MOVIE_CHUNK_SECTORS = 32;

struct MovieInput {
    u32 lsn;         // the file's first sector
    u32 size;        // the file's size in bytes
    u64 position;    // read position in the file
    u32 chunk;       // first sector of the cached chunk, relative to the file
    bool cached;     // chunk_data holds that chunk
    u8 chunk_data[MOVIE_CHUNK_SECTORS * 2048];
};

int movie_avio_read(void* input, u8* buffer, int size);
s64 movie_avio_seek(void* input, s64 offset, int whence);
