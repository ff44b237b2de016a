// The save-data flow task (1560 bytes): the memory-card work of the save-data area over a Task,
// its second base at +60, its package and its flow state. Its own header in the frame core,
// where the top-level flow builds one, so that every area that builds or reads one uses these
// fields.
#pragma once
#include "guest/release_layout.h"
#include "guest/text_archive/resource_package.h"
#include "runtime/guest.h"

namespace guest {

// The memory-card task: a Task with the card work area at +60, its package, caption and message
// window, and the fields the four card flows share.
namespace SaveFlow {
constexpr Field<u16, 0> step;  // 0 begin, 1 run, 2 finish
constexpr u32 work = 60;       // MemcardWork, the second base (its table at +1204)
constexpr Field<u32, 1072> listed_size;
constexpr u32 looked_up = 1112;  // MemcardDirEntry
constexpr Field<u32, 1128> looked_up_size;
constexpr Field<s32, 1168> card_type;
constexpr Field<s32, 1172> formatted;
constexpr Field<s32, 1176> free_space;
constexpr Field<s32, 1180> socket;
constexpr Field<u32, 1196> request_state;
constexpr Field<s32, 1200> error_class;
constexpr u32 package = 1208;  // ResourcePackage
constexpr Field<u32, 1224> package_vptr;
constexpr Field<u32, 1228> package_offsets;
constexpr Field<u32, 1232> package_base;
constexpr Field<u32, 1244> package_buffer;
constexpr Field<u32, 1248> window;
constexpr Field<u32, 1252> caption;
constexpr Field<u32, 1256> caption_cell;
constexpr Field<u32, 1260> buffer;
constexpr Field<f32, 1268> wait;
constexpr Field<u16, 1272> mode;
constexpr Field<u16, 1274> previous_mode;
constexpr Field<u16, 1276> operation;  // 0 load, 1 save, 2 none
constexpr Field<u16, 1278> flow_state;
constexpr Field<u16, 1280> retries;
constexpr Field<u16, 1282> retry_kind;
constexpr Field<u16, 1284> status;
constexpr Field<u16, 1286> file_written;
constexpr Field<u16, 1288> file_tested;
constexpr Field<u16, 1290> message;
constexpr Field<u8, 1292> caption_kept;
constexpr Field<u8, 1293> in_memory;
constexpr Field<u8, 1294> creation_confirmed;
constexpr Field<u32, 1296> child;
constexpr Field<u8, 1300> caption_closing;
constexpr u32 path = 1301;
constexpr u32 size = 1560;
constexpr u32 package_file = 12592;
constexpr Field<u32, 1204> vt_part;
// The base class's Task tables and its second base's tables (own, then the base's).
inline constexpr DataAddr vt_base_main{0x004DC980, 0x004E3350}, vt_base_items{0x004DC988, 0x004E3358},
    vt_base_links{0x004DC994, 0x004E3364};
inline constexpr DataAddr vt_part_own{0x004DCB10, 0x004E3530}, vt_part_base{0x004DC9D0, 0x004E33A0};
constexpr u32 vt_part_derived = 0x004C8A00;
constexpr u32 vt_main = 0x004C89B0, vt_items = 0x004C89B8, vt_links = 0x004C89C4;
}  // namespace SaveFlow

GUEST_DECLARE(func_0013A040);                            // Task constructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor

// The base class's construction in place: the Task, the flow's card words, the base's tables, the
// package view and the cleared state.
KV_INLINE void save_flow_build(GuestContext* ctx, u32 t, u32 ra) {
    using namespace SaveFlow;
    call(ctx, func_0013A040, ra, t, 1536u);
    vt_part.set(ctx, t, vt_part_own);
    socket.set(ctx, t, -1);
    request_state.set(ctx, t, 0);
    error_class.set(ctx, t, -1);
    st<u32>(ctx, t + 56, vt_base_main);
    st<u32>(ctx, t + 20, vt_base_items);
    st<u32>(ctx, t + 36, vt_base_links);
    vt_part.set(ctx, t, vt_part_base);
    const u32 p = t + package;
    call(ctx, func_00157630, ra, p);
    ResourcePackage::vtable.set(ctx, p, ResourcePackage::vt_package);
    ResourcePackage::offsets.set(ctx, p, 0);
    ResourcePackage::base.set(ctx, p, 0);
    ResourcePackage::types.set(ctx, p, 0);
    ResourcePackage::count.set(ctx, p, 0);
    ResourcePackage::flags.set(ctx, p, 0);
    for (u32 off = 1244; off <= 1264; off += 4) st<u32>(ctx, t + off, 0);  // no poll: six words
    caption_kept.set(ctx, t, 0);
    in_memory.set(ctx, t, 0);
    creation_confirmed.set(ctx, t, 0);
    child.set(ctx, t, 0);
    caption_closing.set(ctx, t, 0);
}

}  // namespace guest
