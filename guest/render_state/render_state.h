// The render-state and packet classes: the GS register packets every drawable carries, the
// double-buffered DMA chains with the frame kick, the GS local-memory allocator with its frame,
// depth, image, CLUT and texture objects, the VU1 mesh classes, colour and parameter members,
// render nodes, double-buffered element blocks and the file sources of the archive layer.
// What the folder's files share: the guest data they name, the records they own, and the
// functions they call across files and beyond the folder.
#pragma once
#include "guest/engine/aligned_buffer.h"
#include "guest/engine/flat_sprite_packet.h"
#include "guest/engine/light_set.h"
#include "guest/engine/mesh_group.h"
#include "guest/engine/mesh_item.h"
#include "guest/engine/node.h"
#include "guest/engine/pad_channel.h"
#include "guest/engine/pointer_array.h"
#include "guest/engine/vertex_stream.h"
#include "guest/libc/libc.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// ---- Guest data ----------------------------------------------------------------------------------
// The folder's functions are in the European table only, so they name their data by its European
// addresses; the two buffer pointers that bodies of both releases read carry both addresses.
// Globals.
inline constexpr DataAddr display_buffers_ptr{0x00500218, 0x00507098};  // the DisplayBuffers object
inline constexpr u32 rs_screen_offset_x = 0x00500220;
inline constexpr u32 rs_screen_offset_y = 0x00500224;
inline constexpr DataAddr frame_buffer_set_ptr{0x00500228, 0x005070A8};  // the FrameBufferSet
inline constexpr u32 rs_display_env_pair = 0x00539960;  // DisplayEnvironmentPair, 560 bytes
inline constexpr u32 gs_memory_manager = 0x00539BC0;  // the GS local-memory allocator
inline constexpr u32 rs_clut_flush_packet = 0x00539948;  // ConstantPacket sent after a CLUT upload
inline constexpr u32 rs_texture_flush_packet = 0x00539BA0;  // ConstantPacket sent after a texture upload
inline constexpr u32 rs_prmode_cont_off = 0x005395F0;  // PrmodeContPacket with AC 0
inline constexpr u32 rs_prmode_cont_on = 0x00539630;  // PrmodeContPacket with AC 1
// Read-only data.
inline constexpr u32 rs_flush_gif_packet = 0x004B2740;  // the 32 bytes a ConstantPacket sends
inline constexpr u32 rs_upload_chunk_tag = 0x004B2730;  // IMAGE tag opening every further upload chunk
inline constexpr u32 rs_vu1_overlay_start = 0x004B2320;  // word: first micro address of the overlay area
inline constexpr u32 rs_clut_width_table = 0x004FFC90;  // four u16 each
inline constexpr u32 rs_clut_height_table = 0x004FFC98;  // four u16 each
inline constexpr u32 rs_actuator_fill_byte = 0x004FFCA0;
inline constexpr u32 rs_vu1_constants_head = 0x004B2610;  // 16 quadwords each around an ObjectConstants upload
inline constexpr u32 rs_vu1_constants_tail = 0x004B2620;  // 16 quadwords each around an ObjectConstants upload
// Virtual tables.
inline constexpr u32 rs_state_packet_table = 0x004DADB0;
inline constexpr u32 rs_chain_buffer_table = 0x004DAE90;
inline constexpr u32 rs_display_buffers_table = 0x004DAE40;
inline constexpr u32 rs_display_callback_table = 0x004DAE4C;
inline constexpr u32 rs_callback_base_table = 0x004DAD10;
inline constexpr u32 rs_draw_chain_table = 0x004DAE80;
inline constexpr u32 rs_screen_draw_chain_table = 0x004DAE70;
inline constexpr u32 rs_plain_draw_chain_table = 0x004DAE60;
inline constexpr u32 rs_frame_image_table = 0x004DAEB0;
inline constexpr u32 rs_depth_image_table = 0x004DAEA0;
inline constexpr u32 rs_texture_layout_table = 0x004DAEE8;
inline constexpr u32 rs_texture_table = 0x004DAEC0;
inline constexpr u32 rs_clut_table = 0x004DAE10;
inline constexpr u32 rs_file_source_table = 0x004DADF0;
inline constexpr u32 rs_file_opener_table = 0x004DADD0;
inline constexpr u32 rs_blend_table = 0x004DAF90;
inline constexpr u32 rs_test_table = 0x004DAFD0;
inline constexpr u32 rs_frame_packet_table = 0x004DAF70;
inline constexpr u32 rs_zbuffer_packet_table = 0x004DB050;
inline constexpr u32 rs_scissor_packet_table = 0x004DAFF0;
inline constexpr u32 rs_fog_packet_table = 0x004DAF50;
inline constexpr u32 rs_texture_packet_table = 0x004DB010;
inline constexpr u32 rs_local_copy_table = 0x004DAFB0;
inline constexpr u32 rs_image_upload_table = 0x004DAF30;
inline constexpr u32 rs_constant_packet_table = 0x004DB030;
inline constexpr u32 rs_gs_block_table = 0x004C9228;
inline constexpr u32 rs_gs_manager_table = 0x004DAF18;
inline constexpr u32 rs_image_store_table = 0x004DA350;
inline constexpr u32 rs_image_buffer_table = 0x004DAF08;
inline constexpr u32 rs_clut_buffer_table = 0x004DAEF8;
inline constexpr u32 rs_strip_mesh_table = 0x004DB510;
inline constexpr u32 rs_strip_mesh_link_table = 0x004DB538;
inline constexpr u32 rs_palette_mesh_table = 0x004DB4D0;
inline constexpr u32 rs_palette_mesh_link_table = 0x004DB4F8;
inline constexpr u32 rs_sprite_mesh_table = 0x004DB070;
inline constexpr u32 rs_sprite_mesh_link_table = 0x004DB098;
inline constexpr u32 rs_quad_mesh_table = 0x004DB110;
inline constexpr u32 rs_quad_mesh_link_table = 0x004DB138;
inline constexpr u32 rs_prmode_cont_table = 0x004DB0B0;
inline constexpr u32 rs_colour_member_table = 0x004DB0F0;
inline constexpr u32 rs_kind_param_base_table = 0x004DB190;
inline constexpr u32 rs_kind_param0_table = 0x004DB170;
inline constexpr u32 rs_kind_param1_table = 0x004DB150;
inline constexpr u32 rs_kind_param2_table = 0x004DB1B0;
inline constexpr u32 rs_array_pair_table = 0x004DB0D0;
inline constexpr u32 rs_pad_actuator_table = 0x004DB100;
inline constexpr u32 rs_render_node_table = 0x004DB750;
inline constexpr u32 rs_buffered_quad_table = 0x004DB7F0;
inline constexpr u32 rs_buffered_quad_link_table = 0x004DB818;
inline constexpr u32 rs_buffered_sprite_table = 0x004DB830;
inline constexpr u32 rs_buffered_sprite_link_table = 0x004DB858;
inline constexpr u32 rs_drawable_root_table = 0x004DB770;
inline constexpr u32 rs_drawable_node_table = 0x004DB794;
inline constexpr u32 rs_drawable_blend_table = 0x004DB7B4;
inline constexpr u32 rs_drawable_test_table = 0x004DB7C8;

// Hardware registers these classes read.
inline constexpr u32 k_timer0_count = 0x10000000;
inline constexpr u32 k_gs_csr = 0x12001000;

// ---- DMA tags and VIF codes ------------------------------------------------------------------------
inline constexpr u32 k_dma_cnt = 0x10000000, k_dma_ref = 0x30000000, k_dma_call = 0x50000000,
                     k_dma_ret = 0x60000000, k_dma_end = 0x70000000;
inline constexpr u32 k_vif_nop = 0, k_vif_flushe = 0x10000000, k_vif_flush = 0x11000000, k_vif_flusha = 0x13000000,
                     k_vif_mscal = 0x14000000, k_vif_mpg = 0x4A000000, k_vif_direct = 0x50000000,
                     k_vif_directhl = 0x51000000, k_vif_stcycl = 0x01000000;
// Chains are written through the uncached, accelerated window; the DMA controller gets plain addresses.
inline constexpr u32 k_uncached = 0x30000000;

// ---- Records --------------------------------------------------------------------------------------
// The head of every GS register packet object; the subclass's GIF packet starts at +16.
namespace StatePacket {
constexpr Field<u32, 0x00> word0;
constexpr Field<u32, 0x04> pixel_shift;  // the sprite packets' shift to 1/16-pixel units
constexpr Field<u32, 0x08> table;
constexpr u32 gif = 0x10;
constexpr u32 slot_delete = 0x08, slot_send = 0x10;
}  // namespace StatePacket

// A blend or test packet built as a part of a larger object (BlendStatePart, TestStatePart): its
// part class's table goes over the packet's own right after the packet's constructor, and again
// before the packet's destructor.
namespace BlendStatePart {
inline constexpr DataAddr vt_part = 0x004C98D0;
}
namespace TestStatePart {
inline constexpr DataAddr vt_part = 0x004C98B0;
}

// A double-buffered block of DMA chain storage: one half is written while the other is sent.
namespace ChainBuffer {
constexpr u32 size_of = 56;
constexpr Field<u32, 0x14> half0;  // aligned start | 0x30000000
constexpr Field<u32, 0x18> half1;
constexpr Field<u32, 0x1C> half_start;
constexpr Field<u32, 0x20> write;  // every writer advances it
constexpr Field<u32, 0x24> half_qwords;
constexpr Field<u32, 0x28> half_index;
constexpr Field<u32, 0x34> table;
}  // namespace ChainBuffer

// The one object that turns a frame's draw chains into one VIF1 transfer.
namespace DisplayBuffers {
constexpr u32 size_of = 112;
constexpr u32 half_qwords = 64;
constexpr u32 max_chains = 60;  // CALL tags a master half holds beside the END packet and the RET
constexpr u32 callback = 0x40;  // the GS-interrupt callback part
constexpr Field<u32, 0x40> callback_table;
constexpr Field<u32, 0x44> list;
constexpr Field<u32, 0x48> zero;
constexpr Field<u32, 0x4C> list_again;
constexpr u32 array = 0x50;  // PointerArray of the chains registered for the coming transfer
constexpr Field<u32, 0x68> vif1_channel;
constexpr Field<u16, 0x6C> start_ticks;
constexpr Field<u16, 0x6E> transfer_ticks;
}  // namespace DisplayBuffers

// A per-frame DMA chain into which the game draws.
namespace DrawChain {
constexpr u32 size_of = 336;
constexpr u32 clear_test = 0x40, draw_test = 0x70, scissor = 0xA0, sprite = 0xD0;
constexpr Field<s32, 0x110> clear_x;  // the sprite's own rectangle
constexpr Field<s32, 0x114> clear_y;
constexpr Field<s32, 0x118> clear_width;
constexpr Field<s32, 0x11C> clear_height;
constexpr Field<s32, 0x120> offset_x;  // 1/16 pixel
constexpr Field<s32, 0x124> offset_y;
constexpr u32 scissor_rect = 0x130;
constexpr u32 clear_colour = 0x140;
constexpr Field<u8, 0x144> clear_flag;
constexpr u32 slot_begin = 0x0C;
}  // namespace DrawChain

// The two display and draw environments of the double-buffered screen (all 64-bit GS values).
namespace DisplayEnvironmentPair {
constexpr u32 display0 = 0x000, display1 = 0x028;  // PMODE, SMODE2, DISPFB, DISPLAY, BGCOLOR
constexpr u32 smode2 = 0x08, dispfb = 0x10;
constexpr u32 draw0_tag = 0x050, draw0 = 0x060, draw1_tag = 0x140, draw1 = 0x150;
constexpr u32 frame = 0x00, zbuf = 0x10, test = 0x70;  // within a draw environment
constexpr u32 size_of = 560;
}  // namespace DisplayEnvironmentPair

// The display's two colour buffers and its depth buffer.
namespace FrameBufferSet {
constexpr Field<u32, 0x0> colour_a;
constexpr Field<u32, 0x4> colour_b;
constexpr Field<u32, 0x8> depth;
}  // namespace FrameBufferSet

// FrameBufferImage and DepthBufferImage: a register packet at +0 and the buffer's GS memory.
namespace FrameBufferImage {
constexpr u32 size_of = 80;
constexpr Field<u32, 0x30> memory;  // GsMemoryBlock
constexpr Field<u32, 0x34> psm;
constexpr Field<s32, 0x38> width;
constexpr Field<s32, 0x3C> height;
constexpr Field<u32, 0x40> table;
}  // namespace FrameBufferImage

// The texture layout base and the texture and CLUT upload objects.
namespace GsTextureLayout {
constexpr Field<s16, 0x00> width;
constexpr Field<s16, 0x02> height;
constexpr Field<s16, 0x04> tbw;
constexpr Field<s16, 0x06> upload_width;
constexpr Field<s16, 0x08> upload_height;
constexpr Field<s16, 0x0A> dbw;
constexpr Field<u32, 0x0C> psm;
constexpr Field<u32, 0x10> upload_mode;
constexpr Field<u32, 0x14> table;
}  // namespace GsTextureLayout
namespace GsTexture {
constexpr u32 packet = 0x20, upload = 0x70;
constexpr Field<u32, 0xF0> image;
constexpr Field<u32, 0xF4> clut;
constexpr Field<u32, 0xF8> copy;
constexpr Field<u32, 0xFC> flags;
constexpr u32 slot_release = 0x14, slot_refresh = 0x18;
}  // namespace GsTexture
namespace GsClut {
constexpr u32 upload = 0x00;
constexpr Field<u32, 0x80> buffer;
constexpr Field<u32, 0x84> copy;
constexpr Field<u32, 0x88> psm;
constexpr Field<u32, 0x8C> selector;
constexpr Field<u32, 0x90> csm;
constexpr Field<u32, 0x94> flags;
constexpr Field<u32, 0x98> table;
constexpr u32 slot_release = 0x14, slot_send = 0x20;
}  // namespace GsClut
// Flags of both upload objects.
inline constexpr u32 k_upload_shared = 0x1, k_upload_pending = 0x2, k_upload_every_send = 0x4;

// A file read through ADXF: by its own name, or in a subclass as a file of a partition.
namespace FileSource {
constexpr Field<u32, 0x0> name;
constexpr Field<s32, 0x4> size;
constexpr Field<u32, 0x8> table;
constexpr u32 slot_kind = 0x0C;
}  // namespace FileSource
namespace FileOpener {
constexpr u32 size_of = 12;
constexpr Field<u32, 0x0> table;
constexpr u32 slot_size = 0x14;
}  // namespace FileOpener

// Register packets: a GIF A+D packet from +16, values at +32 + 16 n.
namespace BlendStatePacket {
constexpr Field<u64, 0x20> alpha;
constexpr Field<u64, 0x30> pabe;
constexpr Field<u64, 0x40> texa;
constexpr Field<u64, 0x50> fba;
}  // namespace BlendStatePacket
namespace TestStatePacket {
constexpr Field<u64, 0x20> test;
}
namespace RegisterPacket {  // the packets of one register: FRAME_1, ZBUF_1, SCISSOR_1, FOGCOL, PRMODECONT
constexpr Field<u64, 0x20> value;
}
namespace TexturePacket {
constexpr Field<u64, 0x20> tex1;
constexpr Field<u64, 0x30> tex0;
constexpr Field<u64, 0x40> clamp;
}  // namespace TexturePacket
namespace TransferPacket {  // LocalCopyPacket and ImageUploadPacket
constexpr Field<u64, 0x20> bitbltbuf;
constexpr Field<u64, 0x30> trxpos;
constexpr Field<u64, 0x40> trxreg;
constexpr Field<u64, 0x50> trxdir;
}  // namespace TransferPacket
namespace ImageUploadPacket {
constexpr u32 size_of = 128;
constexpr Field<u64, 0x60> image_tag;
constexpr Field<u64, 0x68> image_regs;
constexpr Field<u32, 0x70> data;
constexpr Field<u32, 0x74> qwords;
}  // namespace ImageUploadPacket
inline constexpr u32 k_upload_chunk = 0x7FFF;  // the largest NLOOP of a GIF tag

// GS local memory: free-list blocks and allocation records.
namespace GsMemoryBlock {
constexpr u32 size_of = 20;
constexpr Field<u32, 0x00> table;
constexpr Field<u32, 0x04> next;
constexpr Field<s32, 0x08> size;  // words
constexpr Field<s32, 0x0C> start;
constexpr Field<u32, 0x10> mask;  // bits of each word taken
}  // namespace GsMemoryBlock

namespace ImageStorePacket {
constexpr Field<u32, 0x80> destination;
constexpr Field<u32, 0x84> qwords;
}  // namespace ImageStorePacket

namespace ImageBuffer {
constexpr u32 size_of = 28;
constexpr Field<u32, 0x00> memory;
constexpr Field<u32, 0x04> psm;
constexpr Field<s32, 0x08> width;
constexpr Field<s32, 0x0C> height;
constexpr Field<s32, 0x10> pages;
constexpr Field<u8, 0x14> shared;
constexpr Field<u32, 0x18> table;
}  // namespace ImageBuffer
namespace ClutBuffer {
constexpr u32 size_of = 24;
constexpr Field<u32, 0x00> memory;
constexpr Field<u32, 0x04> psm;
constexpr Field<s32, 0x08> width;
constexpr Field<s32, 0x0C> height;
constexpr Field<u8, 0x10> shared;
constexpr Field<u32, 0x14> table;
}  // namespace ClutBuffer

// The mesh classes over the engine's MeshItem.
namespace StripMesh {
constexpr u32 size_of = 160;
constexpr Field<u32, 0x90> word144;
constexpr Field<u32, 0x94> word148;
constexpr Field<u32, 0x3C> alternate_tag;  // the high word of REGS
}  // namespace StripMesh
namespace PaletteStripMesh {
constexpr u32 size_of = 224;
constexpr u32 palette = 0xA0;  // 12 Matrix4 addresses
constexpr u32 capacity = 12;
constexpr Field<s32, 0xD0> count;
constexpr Field<u32, 0xD4> flag_region;
}  // namespace PaletteStripMesh
inline constexpr u32 k_mesh_slot_prim = 0x0C, k_mesh_slot_count = 0x1C, k_mesh_slot_select = 0x20,
                     k_mesh_slot_draw = 0x24, k_mesh_slot_predraw = 0x34;

// An RGBA colour with an optional matrix, extra object and attached objects.
namespace ColourMember {
constexpr Field<u32, 0x10> matrix;
constexpr Field<u32, 0x20> extra;
constexpr Field<u32, 0x24> attached;
constexpr Field<u32, 0x30> table;
}  // namespace ColourMember
namespace KindParam {
constexpr u32 value = 0x00, vector = 0x30;
constexpr Field<s32, 0x10> kind;
constexpr Field<u32, 0x20> table;
constexpr Field<f32, 0x40> scalar;
// The derived tables that most callers store over the base's at +32 right after its
// constructor, by kind (0 a colour, 1 a colour with a direction, 2 a point).
inline constexpr DataAddr vt_kind0 = 0x004CAEB0, vt_kind1 = 0x004CAE70, vt_kind2 = 0x004CAE90;
// The kind-1 class's default constructor and its destructor (the elements of the stage sets and
// the directional lights), as the array calls take them.
inline constexpr DataAddr kind1_ctor{0x001A1F30, 0x001A32A0}, kind1_dtor{0x00177FB0, 0x00178E60};
}  // namespace KindParam
namespace ArrayPairRecord {
constexpr Field<u32, 0x00> first;
constexpr Field<u32, 0x04> second;
constexpr Field<u32, 0x08> count;
constexpr Field<u8, 0x0C> owns;
constexpr Field<u32, 0x10> table;
}  // namespace ArrayPairRecord

namespace PadActuatorRecord {
constexpr Field<u32, 0x0> table;
constexpr Field<u32, 0x4> pad;
constexpr u32 output = 0x8;  // six bytes
constexpr Field<u8, 0xE> on;
}  // namespace PadActuatorRecord

namespace RenderNode {
constexpr u32 constants = 0xD0;  // ObjectConstants: 1.0, three zeros, colour, Matrix4
constexpr u32 colour = 0xE0;
constexpr u32 matrix = 0xF0;
constexpr Field<u32, 0x130> light_set;
constexpr Field<u32, 0x134> items;
constexpr u32 flag_owns_items = 0x8, flag_own_light_set = 0x40;
constexpr u32 slot_update = 0x10, slot_draw = 0x18, slot_release = 0x1C;
}  // namespace RenderNode

namespace DoubleBufferedBlock {
constexpr Field<u16, 0x00> capacity2;
constexpr Field<u16, 0x02> capacity3;
constexpr Field<u16, 0x04> count;
constexpr Field<u16, 0x06> qwords;
constexpr Field<u16, 0x08> published;
constexpr Field<u16, 0x0A> producer;
constexpr Field<u32, 0x0C> base0;
constexpr Field<u32, 0x10> base1;
constexpr Field<u32, 0x14> base2;
constexpr Field<u32, 0x18> base3;
constexpr Field<u32, 0x1C> allocation;
}  // namespace DoubleBufferedBlock
inline constexpr u32 k_buffered_block = 0x70;  // where the buffered meshes keep it

namespace RenderNodeDrawable {
constexpr Field<s32, 0x000> state;
constexpr Field<s32, 0x004> selector;
constexpr Field<u8, 0x008> hidden;
constexpr Field<u32, 0x00C> stamp;
constexpr u32 node = 0x020, blend = 0x160, test = 0x1C0, colour = 0x200;
constexpr Field<u32, 0x1F0> source;
constexpr Field<u32, 0x240> items;  // MeshGroup
constexpr Field<u32, 0x244> parent;
}  // namespace RenderNodeDrawable

// ---- Shared helpers ------------------------------------------------------------------------------
GUEST_DECLARE(func_00100670);  // game heap allocation
GUEST_DECLARE(func_00100530);  // the same through its array entry
GUEST_DECLARE(func_001004B0);  // release
GUEST_DECLARE(func_00100430);  // array release

// The destructors' rule: free when the low 16 bits of the flags, read as a signed number, are above 0.
KV_INLINE bool rs_frees(u32 flags) { return (s16)(u16)flags > 0; }
KV_INLINE void rs_free_by_flags(GuestContext* ctx, u32 object, u32 flags, u32 ra) {
    if (rs_frees(flags)) call(ctx, func_001004B0, ra, object);
}
// An allocation the description uses without a test: a failure ends through the fatal dump.
KV_INLINE u32 rs_alloc_checked(GuestContext* ctx, GuestFunction allocate, u32 bytes, u32 ra, const char* who) {
    u32 block = call(ctx, allocate, ra, bytes);
    if (KV_UNLIKELY(block == 0)) fatal(ctx, "%s: the game heap has no block of %u bytes", who, bytes);
    return block;
}
// One quadword copy in guest memory.
KV_INLINE void rs_copy_qword(GuestContext* ctx, u32 to, u32 from) { st128(ctx, to, ld128(ctx, from)); }

// ---- Functions of this folder called across its files --------------------------------------------
GUEST_DECLARE_EU(func_002AD4B0);  // StatePacket constructor
GUEST_DECLARE_EU(func_002AD460);  // StatePacket destructor
GUEST_DECLARE_EU(func_002AECD0);  // ChainBuffer initialiser
GUEST_DECLARE_EU(func_002AEC70);  // ChainBuffer destructor
GUEST_DECLARE_EU(func_00240B60);  // ChainBuffer flip
GUEST_DECLARE_EU(func_002AEB00);  // REF tag
GUEST_DECLARE_EU(func_002AEB60);  // CNT tag and data
GUEST_DECLARE_EU(func_002AEBE0);  // CNT tag alone
GUEST_DECLARE_EU(func_002AEC30);  // quadwords alone
GUEST_DECLARE_EU(func_002AE9C0);  // CALL tag
GUEST_DECLARE_EU(func_002AE940);  // RET tag and data
GUEST_DECLARE_EU(func_002AE8B0);  // END packet with the FINISH write
GUEST_DECLARE_EU(func_002AEA10);  // microprogram upload
GUEST_DECLARE_EU(func_002AEA90);  // microprogram upload, under 2048 bytes
GUEST_DECLARE_EU(func_002AE5C0);  // GS set-up
GUEST_DECLARE_EU(func_002AEE00);  // FrameBufferSet creation
GUEST_DECLARE_EU(func_002AED70);  // FrameBufferSet release
GUEST_DECLARE2(func_002B1080, 0x002B1080, 0x002B3FD0);  // BlendStatePacket constructor
GUEST_DECLARE2(func_002B1020, 0x002B1020, 0x002B3F70);  // its destructor
GUEST_DECLARE_EU(func_002B0F40);  // its send
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // TestStatePacket constructor
GUEST_DECLARE2(func_002B13D0, 0x002B13D0, 0x002B4320);  // its destructor
GUEST_DECLARE_EU(func_002B12C0);  // its send
GUEST_DECLARE_EU(func_002B12E0);  // depth test
GUEST_DECLARE_EU(func_002B1310);  // destination alpha test
GUEST_DECLARE_EU(func_002B1350);  // alpha test
GUEST_DECLARE_EU(func_002B0E70);  // FramePacket constructor
GUEST_DECLARE_EU(func_002B0E10);  // its destructor
GUEST_DECLARE_EU(func_002B0DD0);  // FRAME_1
GUEST_DECLARE_EU(func_002B1B40);  // ZBufferPacket constructor
GUEST_DECLARE_EU(func_002B1AE0);  // its destructor
GUEST_DECLARE_EU(func_002B1AB0);  // ZBUF_1
GUEST_DECLARE_EU(func_002B1560);  // ScissorPacket constructor
GUEST_DECLARE_EU(func_002B1500);  // its destructor
GUEST_DECLARE_EU(func_002B14C0);  // SCISSOR_1
GUEST_DECLARE_EU(func_002B1950);  // TexturePacket constructor
GUEST_DECLARE_EU(func_002B18F0);  // its destructor
GUEST_DECLARE_EU(func_002B1880);  // TEX0_1 image fields
GUEST_DECLARE_EU(func_002B17C0);  // TEX0_1 CLUT fields
GUEST_DECLARE_EU(func_002B1760);  // TEX1_1 LOD
GUEST_DECLARE_EU(func_002B1720);  // TEX1_1 filters
GUEST_DECLARE_EU(func_002B16E0);  // TEX1_1 mipmaps
GUEST_DECLARE_EU(func_002B16B0);  // CLAMP_1 modes
GUEST_DECLARE_EU(func_002B1650);  // CLAMP_1 region
GUEST_DECLARE2(func_002B0BC0, 0x002B0BC0, 0x002B3B10);  // ImageUploadPacket constructor
GUEST_DECLARE_EU(func_002B0B60);  // its destructor
GUEST_DECLARE2(func_002B09B0, 0x002B09B0, 0x002B3900);  // upload set-up
GUEST_DECLARE2(func_002B19D0, 0x002B19D0, 0x002B4920);  // ConstantPacket send
GUEST_DECLARE_EU(func_002B0600);  // GS memory allocation
GUEST_DECLARE_EU(func_002B0560);  // GS memory release
GUEST_DECLARE2(func_002AFE30, 0x002AFE30, 0x002B2D80);  // ImageBuffer constructor
GUEST_DECLARE_EU(func_002AFC80);  // ClutBuffer constructor
GUEST_DECLARE_EU(func_002B1ED0);  // SpriteMesh constructor
GUEST_DECLARE_EU(func_002B1E60);  // SpriteMesh destructor
GUEST_DECLARE_EU(func_002B2ED0);  // QuadMesh constructor
GUEST_DECLARE_EU(func_002B2E60);  // QuadMesh destructor
GUEST_DECLARE_EU(func_002B6480);  // StripMesh constructor
GUEST_DECLARE_EU(func_002B6410);  // StripMesh destructor
GUEST_DECLARE_EU(func_002B63C0);  // PaletteStripMesh constructor
GUEST_DECLARE_EU(func_002B6330);  // PaletteStripMesh destructor
GUEST_DECLARE_EU(func_002B1BF0);  // SpriteMesh builder
GUEST_DECLARE_EU(func_002B2BF0);  // QuadMesh builder
GUEST_DECLARE_EU(func_002B5E30);  // builder of the PRMODE class's base
GUEST_DECLARE_EU(func_002B1FD0);  // two-quadword state packet send
GUEST_DECLARE2(func_002B2810, 0x002B2810, 0x002B5760);  // ColourMember constructor
GUEST_DECLARE2(func_002B27C0, 0x002B27C0, 0x002B5710);  // its destructor
GUEST_DECLARE_EU(func_002B82A0);  // DoubleBufferedBlock destructor
GUEST_DECLARE_EU(func_002B8D70);  // DoubleBufferedBlock initialiser
GUEST_DECLARE2(func_002B7B40, 0x002B7B40, 0x002BAA90);  // RenderNode constructor
GUEST_DECLARE2(func_002B7AC0, 0x002B7AC0, 0x002BAA10);  // its destructor
GUEST_DECLARE_EU(func_002B7A10);  // bind an item
GUEST_DECLARE_EU(func_002B79D0);  // unbind an item
GUEST_DECLARE_EU(func_002B77B0);  // draw with the bound items

// A copy of `bytes` of pixel or colour data in a 128-byte aligned block that an AlignedBuffer
// record owns; the record goes to the word at holder_field. Returns the copy's aligned start.
u32 rs_copy_into_aligned(GuestContext* ctx, u32 holder_field, u32 data, s32 bytes, u32 self, const char* who);

// ---- Mesh classes ---------------------------------------------------------------------------------
// A VU1 program set as a selection passes it on: guest data words (first program, class program,
// image address, image size) and the batch size.
struct MeshProgramSet {
    u32 first, klass;
    s32 batch;
    u32 image, image_size;
};
// The three forms of every selection operation: the null set for 0xFFFF, the primary set for 0,
// 0x8000 and 0x8001, the secondary set (where the class has one) for 1, 0x8002 and 0x8003.
// Returns 1 when the primary set was applied.
bool rs_mesh_select(GuestContext* ctx, const MeshProgramSet* primary, const MeshProgramSet* secondary, u32 self);
// The destructor of a mesh class over its base: both tables, the base with flag 0, the release.
void rs_mesh_destroy(GuestContext* ctx, u32 table, u32 link_table, GuestFunction base, u32 self);

// The GS memory buffers of the texture and CLUT objects: attach a shared one (one that has GS
// memory) when none is set; release the own buffer and the data copy; after new data, send the
// upload into a chain now or mark it pending, and keep it for every send or not.
u32 rs_attach_buffer(GuestContext* ctx, u32 slot, u32 flags, u32 buffer);
u32 rs_release_buffers(GuestContext* ctx, u32 slot, u32 buffer_table_offset, u32 copy, u32 flags, u32 self);
void rs_upload_now_or_later(GuestContext* ctx, u32 upload, u32 flags, u32 chain, u32 every, u32 self);

// The producer buffer of a DoubleBufferedBlock channel (0-3): where writes go now.
u32 rs_buffered_producer(GuestContext* ctx, u32 block, u32 channel);

// ---- Object helpers -------------------------------------------------------------------------------
// The shape of a destructor ($a0 = object or 0, $a1 = flags; $v0 = the object): nothing for 0; the
// class's own table back at table_offset; the base destructor, where there is one, with flag 0;
// then the release the flags ask for.
KV_INLINE void rs_destroy(GuestContext* ctx, u32 table_offset, u32 table, GuestFunction base, u32 self) {
    u32 object = arg<0>(ctx), flags = arg<1>(ctx);
    if (object != 0) {
        st<u32>(ctx, object + table_offset, table);
        if (base != nullptr) call(ctx, base, self, object, 0u);
        rs_free_by_flags(ctx, object, flags, self);
    }
    ret(ctx, object);
}
// A thunk of an embedded part's table: $a0 back from the part to the object, then the operation.
KV_INLINE void rs_thunk(GuestContext* ctx, u32 part, GuestFunction target) {
    set_reg(ctx, A0, arg<0>(ctx) - part);
    jump(ctx, target);
}

// ---- Register packet helpers -----------------------------------------------------------------------
// Every StatePacket subclass's destructor: its table at +8, then the StatePacket destructor.
// A destructor's class table whose Japanese address no description gives: the Japanese program
// ends in the fatal dump naming it when an object is there to store it in, as a null object stores
// nothing (and takes no table).
KV_INLINE u32 rs_object_table(GuestContext* ctx, u32 table, const char* what) {
    return arg<0>(ctx) != 0 ? eu_data(ctx, table, what) : 0u;
}
KV_INLINE void rs_packet_destroy(GuestContext* ctx, u32 table, u32 self) {
    rs_destroy(ctx, StatePacket::table.offset, table, func_002AD460, self);
}
// The send of a packet held ready at +16: a CNT tag behind FLUSHA and DIRECT, then a copy of it.
// ($a0 = packet, $a1 = chain.)
KV_INLINE void rs_packet_send(GuestContext* ctx, u32 bytes, u32 self) {
    call(ctx, func_002AEB60, self, arg<1>(ctx), arg<0>(ctx) + StatePacket::gif, bytes, k_vif_flusha, k_vif_direct | bytes >> 4);
}
// An A+D GIF tag of n registers at +16, one register address per pair from +40 on.
KV_INLINE void rs_packet_head(GuestContext* ctx, u32 packet, u32 table, u32 nloop, bool eop, u32 self) {
    call(ctx, func_002AD4B0, self, packet);
    StatePacket::table.set(ctx, packet, table);
    st128(ctx, packet + StatePacket::gif, u128{0x1000000000000000ull | (eop ? 0x8000u : 0u) | nloop, 0xE});
}
KV_INLINE void rs_packet_pair(GuestContext* ctx, u32 packet, u32 n, u64 value, u32 address) {
    st128(ctx, packet + 0x20 + 16 * n, u128{value, address});
}

// ---- Other areas ---------------------------------------------------------------------------------
// SDK kernel library.
GUEST_DECLARE(func_0010F8E0);  // FlushCache
GUEST_DECLARE(func_0010FF58);  // write back a range of data-cache lines
// SDK graphics library.
GUEST_DECLARE(sceGsResetPath);
GUEST_DECLARE(sceGsSyncPath, 0x00104EB8);
GUEST_DECLARE(func_001047D0);  // default display environment
GUEST_DECLARE(func_00104CD0);  // default draw environment
GUEST_DECLARE(func_00104B48);  // put a display environment
GUEST_DECLARE(func_00105C08);  // draw environment offset
GUEST_DECLARE(func_00105E08);  // DMA channel register base
GUEST_DECLARE(func_00106138);  // start a source chain
GUEST_DECLARE(func_00105E30);  // DMA controller reset
GUEST_DECLARE(func_00107BC0);  // VIF0 and VU0 reset
GUEST_DECLARE(func_001051D0);  // prepare a host-to-GS image transfer
GUEST_DECLARE(func_001053B8);  // send it
// SDK pad library.
GUEST_DECLARE(func_00138070);  // actuator information
GUEST_DECLARE(func_00138560);  // actuator alignment
GUEST_DECLARE(func_001384A0);  // actuator output
// Engine library.
GUEST_DECLARE_EU(func_002AB430);  // AlignedBuffer, owning
GUEST_DECLARE_EU(func_002AB360);  // AlignedBuffer destructor
GUEST_DECLARE2(func_002AB2A0, 0x002AB2A0, 0x002AE1F0);  // PointerArray set-up
GUEST_DECLARE_EU(func_002AB240);  // PointerArray destructor
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray insert
GUEST_DECLARE_EU(func_002AAE30);  // PointerArray entry
GUEST_DECLARE_EU(func_002AAEF0);  // PointerArray remove
GUEST_DECLARE_EU(func_002A8A80);  // add a GS-interrupt callback
GUEST_DECLARE_EU(func_002A8A00);  // remove a GS-interrupt callback
GUEST_DECLARE_EU(func_002A7760);  // FlatSpritePacket constructor
GUEST_DECLARE_EU(func_002A76F0);  // its destructor
GUEST_DECLARE_EU(func_002A7670);  // its colour
GUEST_DECLARE_EU(func_002A7610);  // its depth
GUEST_DECLARE_EU(func_002AC240);  // EngineBase constructor
GUEST_DECLARE2(func_002AB970, 0x002AB970, 0x002AE8C0);  // ChainLink destructor
GUEST_DECLARE_EU(func_002AB890);  // ChainLink unlink
GUEST_DECLARE_EU(func_002AB740);  // ChainLink link behind
GUEST_DECLARE_EU(func_002AB920);  // ChainLink append
GUEST_DECLARE_EU(func_002A8700);  // nesting interrupt lock
GUEST_DECLARE_EU(func_002A86B0);  // its release
GUEST_DECLARE_EU(func_0029FE20);  // MeshItem constructor
GUEST_DECLARE_EU(func_0029FDA0);  // MeshItem destructor
GUEST_DECLARE_EU(func_0029FD30);  // program-call record
GUEST_DECLARE_EU(func_0029FD00);  // program-call quadword
GUEST_DECLARE_EU(func_002A2F00);  // stream 0 allocation
GUEST_DECLARE_EU(func_002A2E40);  // stream 1
GUEST_DECLARE_EU(func_002A2D80);  // stream 2
GUEST_DECLARE_EU(func_002A2CC0);  // stream 3
GUEST_DECLARE_EU(func_002A2BE0);  // stream 4
GUEST_DECLARE_EU(func_002A2BB0);  // stream 0 element address
GUEST_DECLARE_EU(func_002A2B80);  // stream 1
GUEST_DECLARE_EU(func_002A2B50);  // stream 2
GUEST_DECLARE_EU(func_002A2B20);  // stream 3
GUEST_DECLARE_EU(func_002A2B00);  // stream 4
GUEST_DECLARE_EU(func_002A2A20);  // clear PRIM attribute bits
GUEST_DECLARE_EU(func_002A2A80);  // set PRIM attribute bits
GUEST_DECLARE_EU(func_002AD040);  // vector difference
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector scale
GUEST_DECLARE_EU(func_002AD0A0);  // vector add
GUEST_DECLARE_EU(func_002AC710);  // quaternion slerp
GUEST_DECLARE_EU(func_002A4610);  // pad ready
GUEST_DECLARE_EU(func_0029F890);  // colour block
GUEST_DECLARE_EU(func_0029F7D0);  // colour block upload
GUEST_DECLARE_EU(func_002A5850);  // LightSet ambient
GUEST_DECLARE_EU(func_002A57C0);  // LightSet directional light
GUEST_DECLARE_EU(func_002A5740);  // LightSet point light
GUEST_DECLARE_EU(func_002A56C0);  // LightSet rebuild
GUEST_DECLARE_EU(func_0029F990);  // LightSet upload
GUEST_DECLARE_EU(func_0029F940);  // ObjectConstants
GUEST_DECLARE_EU(func_0029F8B0);  // ObjectConstants upload
GUEST_DECLARE_EU(func_002A2470);  // TransformNode constructor
GUEST_DECLARE_EU(func_002A2410);  // TransformNode destructor
GUEST_DECLARE_EU(func_002A2380);  // local matrix rebuild
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // Matrix4 product
GUEST_DECLARE_EU(func_00240980);  // add a child node
GUEST_DECLARE_EU(func_00240930);  // remove a child node
GUEST_DECLARE_EU(func_002A3210);  // remove from every list of a draw owner
GUEST_DECLARE2(func_002A2950, 0x002A2950, 0x002A58A0);  // MeshGroup constructor
GUEST_DECLARE_EU(func_002A27F0);  // MeshGroup attach
GUEST_DECLARE_EU(func_002A27A0);  // MeshGroup detach
// Root object, frame core, archive files.
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry readiness
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE_EU(func_00159F90);  // RenderNodeDrawable destructor
GUEST_DECLARE_EU(func_0029D980);  // AdxfAfsFile constructor
GUEST_DECLARE_EU(func_0029DE20);  // AdxfFile constructor

}  // namespace guest
