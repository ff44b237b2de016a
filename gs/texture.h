// Textures of draws: what primitive assembly asks of the texture lookup and registry.
#pragma once
#include "runtime/types.h"

// The slot holding the draw's texture (found or newly uploaded), or -1 when none can be had.
// width and height are 2^TW and 2^TH, each at most 1024; the caller holds the frame mutex.
s32 gs_texture_lookup(u64 tex0, u64 texa, u32 width, u32 height);
// 1 when the slot's texture is nearly one colour.
u32 gs_texture_slot_plain(s32 slot);
