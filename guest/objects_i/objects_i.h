// Object classes I: the view task that screens build on, its name table and the tagged node
// streams its screens parse. The folder's records and the functions of other areas its files
// call (European addresses only: the Japanese program's are not known).
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100670);  // game heap allocation
GUEST_DECLARE(func_00100530);  // game heap array allocation
GUEST_DECLARE(func_00100430);  // game heap array release
GUEST_DECLARE(func_001004B0);  // game heap release
GUEST_DECLARE(strlen);
GUEST_DECLARE(strcmp);
GUEST_DECLARE(strcpy);

// The interned names of one view task: one stored copy of every distinct name, in a pool.
namespace NameTable {
constexpr Field<u32, 0> pool;
constexpr Field<u32, 4> cursor;
constexpr Field<u32, 8> used;
constexpr u32 slots = 12;
constexpr u32 slot_count = 256;
constexpr Field<u32, 1036> vtable;
constexpr u32 size = 1040;
constexpr u32 pool_size = 8192;
constexpr u32 vt = 0x004CDC78;
constexpr u32 slot_delete = 8;
}  // namespace NameTable

// A task with its own time node, a pausable clock in milliseconds and a name table.
namespace ViewTask {
constexpr u32 node = 60;  // embedded TimeNode
constexpr Field<u32, 60> node_parent;
constexpr Field<u32, 64> node_next;
constexpr Field<u32, 68> node_child;
constexpr Field<u32, 72> node_vtable;
constexpr Field<f32, 76> node_time;
constexpr Field<f32, 80> node_scale;
constexpr Field<f32, 84> node_delta;
constexpr Field<f32, 88> node_freeze;
constexpr Field<u8, 92> node_window_started;
constexpr Field<f32, 96> node_window_time;
constexpr Field<f32, 100> node_window_scale;
constexpr Field<u32, 104> parent;
constexpr Field<u8, 108> fresh;
constexpr Field<f32, 112> clock;
constexpr Field<u8, 116> paused;
constexpr Field<u32, 120> names;
constexpr u32 priority = 1536;
constexpr u32 vt_main = 0x004CDD10, vt_items = 0x004CDD18, vt_links = 0x004CDD24, vt_node = 0x004CDD60;
}  // namespace ViewTask

// The nodes of a tagged stream: kind +0, next sibling +4, vtable +8, value +12.
namespace StreamNode {
constexpr Field<u32, 0> kind;
constexpr Field<u32, 4> next;
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 12> value;
constexpr Field<u32, 16> names;   // NameNode: its NameTable
constexpr Field<u32, 16> code;    // ListNode: the command code
constexpr Field<u32, 20> first;   // ListNode: its first child
constexpr u32 int_tag = 193, real_tag = 194, name_tag = 195, word_tag = 196, list_tag = 225;
constexpr u32 size = 16, name_size = 20, list_size = 24;
constexpr u32 vt_base = 0x004CDC60, vt_int = 0x004CDC90, vt_real = 0x004CDCB0, vt_name = 0x004CDCD0,
              vt_word = 0x004CDCF0, vt_list = 0x004CD430;
constexpr u32 list_words = 0x003E87C0;  // a word per list id
constexpr u32 slot_delete = 8;
}  // namespace StreamNode

// The name table.
GUEST_DECLARE_EU(func_001CAF10);  // intern a name
GUEST_DECLARE_EU(func_001CB2E0);  // destructor
// The view task.
GUEST_DECLARE_EU(func_001CB380);  // constructor
GUEST_DECLARE_EU(func_001CB0F0);  // start
GUEST_DECLARE_EU(func_001CB0A0);  // refresh
GUEST_DECLARE_EU(func_001CB090);  // the clock
GUEST_DECLARE_EU(func_001CB020);  // reset the global time state, set the clock
GUEST_DECLARE_EU(func_001CB1F0);  // destructor
GUEST_DECLARE_EU(func_001CB610);  // destructor entries through the bases at +4, +24, +60
GUEST_DECLARE_EU(func_001CB620);
GUEST_DECLARE_EU(func_001CB630);
// The tagged node stream.
GUEST_DECLARE_EU(func_001CACD0);  // parse one node
GUEST_DECLARE_EU(func_001CA9D0);  // parse a list
GUEST_DECLARE_EU(func_001CAB00);  // parse a fraction
GUEST_DECLARE_EU(func_001CAC10);  // a node's word
GUEST_DECLARE_EU(func_001CAC20);  // a node's value as a float
GUEST_DECLARE_EU(func_001CAC90);  // a node's value as an integer
GUEST_DECLARE_EU(func_001CB440);  // IntNode destructor
GUEST_DECLARE_EU(func_001CB4A0);  // word getters after the first three destructors
GUEST_DECLARE_EU(func_001CB4B0);  // RealNode destructor
GUEST_DECLARE_EU(func_001CB510);
GUEST_DECLARE_EU(func_001CB520);  // NameNode destructor
GUEST_DECLARE_EU(func_001CB580);
GUEST_DECLARE_EU(func_001CB590);  // WordNode destructor

// A drawable subclass's destructor over the DrawableBase levels, without the free; the quad
// particle set of the mode manager base is taken down the same way.
void drawable_subclass_down(GuestContext* ctx, u32 object, const DataAddr (&tables)[5], u32 ra);

// Deleting destructors free only when the low halfword of the flags is positive.
KV_INLINE bool objects_i_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }

}  // namespace guest
