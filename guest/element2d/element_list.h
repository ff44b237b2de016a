// ElementList: what a model draws: its MaterialRecords, an engine draw object for the model's
// node and the RootObject whose draw entry says whether the model is in a scene.
#pragma once
#include "guest/element2d/material_record.h"
#include "guest/release_layout.h"

namespace guest {

namespace ElementList {
constexpr Field<u32, 0x000> attached_pointer;  // the PointerArray at +4
constexpr u32 attached = 4;                    // PointerArray
constexpr u32 draw_object = 32;                // engine draw object (224 bytes)
constexpr Field<u32, 0x0F0> owner;             // the draw object's word +208: this list
constexpr Field<u32, 0x100> root;              // the RootObject part
constexpr Field<u32, 0x104> copied_from;
constexpr Field<u16, 0x108> count;
constexpr Field<u8, 0x10A> shared_last;  // the last slot holds the shared record
constexpr Field<f32, 0x10C> opacity;
constexpr Field<u32, 0x110> elements;  // the record pointer array: MaterialRecord addresses, 0 = empty slot
constexpr Field<u32, 0x114> vtable;
constexpr u32 root_offset = 280;
constexpr u32 size = 304;
inline constexpr DataAddr vt_list = 0x004C94B0;
inline constexpr DataAddr vt_list_root = 0x004C94F8;
}  // namespace ElementList

}  // namespace guest
