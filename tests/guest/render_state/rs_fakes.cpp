// Host fakes of the areas the render-state classes call, at their addresses, and the slots of the
// program's virtual tables that the tests and the benchmark reach.
#include <cmath>
#include <cstring>

#include "tests/guest/render_state/rs_fakes.h"

// The generated table of the executable's guest functions: each executable names its own.
extern const GuestTableSet RS_GUEST_TABLES;

// The C library routines these classes call that have no address in the European table: host
// stand-ins reached by name.
namespace guest {
// The count excludes the terminator, and there is no bound, so the guest string has to end in a
// zero byte.
GUEST_UNLISTED(strlen) {
    u32 n = 0;
    while (ld<u8>(ctx, arg<0>(ctx) + n) != 0) ++n;  // no poll: the test's own stand-in
    ret(ctx, n);
}
// The byte is stored before it is tested, so the terminator reaches the destination too. The
// result is the destination address, as in C.
GUEST_UNLISTED(strcpy) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx);
    for (u32 i = 0;; ++i) {  // no poll: the test's own stand-in
        u8 c = ld<u8>(ctx, from + i);
        st<u8>(ctx, to + i, c);
        if (c == 0) break;
    }
    ret(ctx, to);
}
GUEST_LISTED_JP(0x0011F450, 0x100, cosf) { ret_f(ctx, std::cos(arg_f<0>(ctx))); }
}  // namespace guest

namespace rs_test {

using namespace guest;

// Calls in the order they were made, so a test can check sequence as well as arguments. Fakes that
// do not call record leave no trace here.
std::vector<Call> g_calls;
// Next free offset into g_ram. It only moves forward between two runs of rs_install, so a released
// block is never handed out again and its address stays unique in g_freed.
u32 g_heap_next;
// Request size that the heap refuses; 0 switches refusal off. It is compared with the exact byte
// count before rounding, so a test has to name the total the allocating code asks for.
u32 g_fail_bytes;
// Released addresses in order of release. Nothing returns to the heap, and a block released twice
// is listed twice.
std::vector<u32> g_freed;
u32 g_pad_ready;
// Replies of fake_actuator_info: the size answers a query for actuator -1, an element answers a
// query for that index.
std::vector<u32> g_actuator_items;
u32 g_actuator_send_result;
std::vector<std::vector<u8>> g_actuator_sent;
s32 g_opener_size;
// Forced reply of fake_readiness. The value ~0u means no override, and the fake then answers from
// guest memory.
u32 g_root_state;
std::vector<Rect> g_sprites;

// Returns copies in call order, so the result stays valid when g_calls grows or is cleared
// afterwards.
std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

namespace {

// Takes the low words of eight argument registers and the first float argument without knowing the
// signature, so registers beyond the real parameters hold leftovers. A fake that goes on to call
// guest code has to record first, because that call loads the same registers anew.
void record(GuestContext* ctx, u32 address) {
    Call c{address, {}, arg_f<0>(ctx)};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
}
// The address is a template argument because a host function is not told which guest address it
// stands for. It suits routines whose effect does not matter to the tests: the call is logged and
// the answer is 0.
template <u32 Address>
void recorder(GuestContext* ctx, u32) {
    record(ctx, Address);
    ret(ctx, 0);
}

// ---- Game heap -----------------------------------------------------------------------------------
}  // namespace

// Bump allocator shared by the fakes. Sizes round up to 32 bytes, so a request for 33 moves the
// heap by 64 and consecutive blocks keep the alignment of the base. A refused request returns 0
// and leaves the heap where it was.
u32 rs_heap_take(u32 bytes) {
    if (g_fail_bytes != 0 && bytes == g_fail_bytes) return 0;
    u32 block = g_heap_next;
    g_heap_next += (bytes + 31) & ~31u;
    // A request for 0 bytes rounds to 0 and would give the next caller the same address; the extra
    // 32 keeps the two blocks distinct.
    if (g_heap_next == block) g_heap_next += 32;
    memset(g_ram + block, 0xCD, (bytes + 31) & ~31u);  // fresh heap memory is not zero
    return block;
}

namespace {

u32 heap_take(u32 bytes) { return rs_heap_take(bytes); }
void fake_alloc(GuestContext* ctx, u32) {
    // Logged before the heap is asked, so a refused allocation still shows up in g_calls.
    record(ctx, 0x00100670);
    ret(ctx, heap_take(arg<0>(ctx)));
}
void fake_alloc_array(GuestContext* ctx, u32) {
    record(ctx, 0x00100530);
    ret(ctx, heap_take(arg<0>(ctx)));
}
void fake_free(GuestContext* ctx, u32) {
    record(ctx, 0x001004B0);
    // A null pointer counts as a call but not as a release, so g_freed holds only real blocks from
    // here.
    if (arg<0>(ctx) != 0) g_freed.push_back(arg<0>(ctx));
}
void fake_free_array(GuestContext* ctx, u32) {
    record(ctx, 0x00100430);
    if (arg<0>(ctx) != 0) g_freed.push_back(arg<0>(ctx));
}

// ---- Engine: AlignedBuffer, PointerArray, chains of links ------------------------------------------
void fake_aligned_build(GuestContext* ctx, u32) {
    record(ctx, 0x002AB430);
    // The record holds the raw block at +0, the aligned address at +4, then size, alignment and
    // table pointer. Both addresses start as 0 and stay so when the size is zero or negative, or
    // the heap refuses.
    u32 rec = arg<0>(ctx), size = arg<1>(ctx), align = arg<2>(ctx);
    st<u32>(ctx, rec + 0, 0);
    st<u32>(ctx, rec + 4, 0);
    st<u32>(ctx, rec + 8, size);
    st<u32>(ctx, rec + 12, align);
    st<u32>(ctx, rec + 16, k_aligned_table);
    if ((s32)size > 0) {
        // The size is rounded up to the alignment and one more alignment is added as room to shift
        // the start. Size 100 with alignment 64 asks for 128 + 64 = 192 bytes, which is the number
        // g_fail_bytes must hold to refuse it. The masks need a power of two.
        u32 block = heap_take(((size + align - 1) & ~(align - 1)) + align);
        if (block != 0) {
            st<u32>(ctx, rec + 0, block);
            // Rounds the start up inside the spare room: block 0x1010 with alignment 64 gives
            // 0x1040.
            st<u32>(ctx, rec + 4, (block + align - 1) & ~(align - 1));
        }
    }
    ret(ctx, rec);
}
// Releases the raw block at +0, not the aligned address at +4, since the raw one is what the heap
// handed out. Clearing +0 makes a second release of the same record add nothing.
void aligned_release(GuestContext* ctx, u32 rec) {
    u32 block = ld<u32>(ctx, rec);
    if (block != 0) g_freed.push_back(block);
    st<u32>(ctx, rec, 0);
}
void fake_aligned_destroy(GuestContext* ctx, u32) {
    record(ctx, 0x002AB360);
    aligned_release(ctx, arg<0>(ctx));
    // The low half of the second argument, read as signed, decides whether the record itself is
    // released after its block. Zero or below suits records embedded in another object.
    if ((s16)arg<1>(ctx) > 0) g_freed.push_back(arg<0>(ctx));
    ret(ctx, arg<0>(ctx));
}
// Reached through slot +8 of the aligned buffer table. Unlike fake_aligned_destroy it releases the
// record without looking at a flag.
void fake_aligned_delete(GuestContext* ctx, u32) {
    record(ctx, FN_ALIGNED_DELETE);
    aligned_release(ctx, arg<0>(ctx));
    g_freed.push_back(arg<0>(ctx));
    ret(ctx, arg<0>(ctx));
}

void fake_array_setup(GuestContext* ctx, u32) {
    record(ctx, 0x002AB2A0);
    u32 header = arg<0>(ctx), capacity = arg<1>(ctx);
    // The 256 extra bytes leave room for 64 entries past the capacity, because fake_array_insert
    // neither checks the capacity nor grows the block.
    st<u32>(ctx, header + 0, heap_take(capacity * 4 + 256));
    st<u32>(ctx, header + 4, capacity);
    st<u32>(ctx, header + 8, capacity);
    st<u32>(ctx, header + 12, arg<2>(ctx));
    // The entry count at +16 is what insert, get and remove work from; the capacity words are only
    // stored.
    st<u32>(ctx, header + 16, 0);
    st<u8>(ctx, header + 20, 0);
}
void fake_array_destroy(GuestContext* ctx, u32) { record(ctx, 0x002AB240); }
void fake_array_insert(GuestContext* ctx, u32) {
    record(ctx, 0x002AB090);
    u32 header = arg<0>(ctx), entry = arg<1>(ctx);
    s32 index = arg<2, s32>(ctx), count = ld<s32>(ctx, header + 16);
    u32 data = ld<u32>(ctx, header);
    // An index past the end means append, so callers can pass a large number to add at the back.
    if (index > count) index = count;
    // Runs from the back so that no entry is overwritten before it has moved. With three entries
    // and index 1, slot 2 goes to 3 and slot 1 to 2, which leaves slot 1 for the new entry.
    for (s32 i = count; i > index; --i) st<u32>(ctx, data + 4 * (u32)i, ld<u32>(ctx, data + 4 * (u32)(i - 1)));
    st<u32>(ctx, data + 4 * (u32)index, entry);
    st<s32>(ctx, header + 16, count + 1);
}
// Not logged. A negative index counts from the end: with three entries -1 becomes 2, while -4
// becomes -1 and gives 0, as does an index past the end.
void fake_array_get(GuestContext* ctx, u32) {
    u32 header = arg<0>(ctx);
    s32 index = arg<1, s32>(ctx), count = ld<s32>(ctx, header + 16);
    if (index < 0) index += count;
    ret(ctx, index < 0 || index >= count ? 0 : ld<u32>(ctx, ld<u32>(ctx, header) + 4 * (u32)index));
}
// Removes the first match only, so a duplicate further on stays. The result is the index the entry
// had, or -1 when it is absent, in which case the array is unchanged.
void fake_array_remove(GuestContext* ctx, u32) {
    record(ctx, 0x002AAEF0);
    u32 header = arg<0>(ctx), entry = arg<1>(ctx), data = ld<u32>(ctx, header);
    s32 count = ld<s32>(ctx, header + 16);
    for (s32 i = 0; i < count; ++i) {
        if (ld<u32>(ctx, data + 4 * (u32)i) != entry) continue;
        // Closes the gap from the front. Removing index 1 of four moves 2 to 1 and 3 to 2; the old
        // slot 3 keeps its value but lies outside the new count.
        for (s32 k = i; k + 1 < count; ++k) st<u32>(ctx, data + 4 * (u32)k, ld<u32>(ctx, data + 4 * (u32)(k + 1)));
        st<s32>(ctx, header + 16, count - 1);
        return ret(ctx, (u32)i);
    }
    ret(ctx, (u32)-1);
}

// Only stores the table pointer at +0 and returns the object; a derived constructor that runs on
// from here can replace it.
void fake_engine_base(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx), 0x004DADA0);
    ret(ctx, arg<0>(ctx));
}
// ChainLink destructor: deletes the successors through their slot +8.
void fake_link_destroy(GuestContext* ctx, u32) {
    // Both arguments are copied to locals first, because the virtual call below reuses the
    // argument registers.
    u32 node = arg<0>(ctx), flags = arg<1>(ctx);
    record(ctx, 0x002AB970);
    if (node == 0) return ret(ctx, 0);
    st<u32>(ctx, node, 0x004CAE00);
    u32 next = ld<u32>(ctx, node + 4);
    // The successor is deleted through its own table, so each link can be of a different class.
    // Its release enters g_freed before this node's, and it happens even when the flag keeps this
    // node's memory.
    if (next != 0) vcall(ctx, next, 0, 8, 0x002AB9A0u, 1u);
    if ((s16)flags > 0) g_freed.push_back(node);
    ret(ctx, node);
}
// Takes a node out of a chain without releasing it and returns the head to use from now on. A null
// node, or one that is not in the chain, leaves the chain as it was.
void fake_link_unlink(GuestContext* ctx, u32) {
    u32 head = arg<0>(ctx), node = arg<1>(ctx);
    if (node == 0) return ret(ctx, head);
    if (node == head) {
        u32 next = ld<u32>(ctx, head + 4);
        // The old head loses its link so that destroying it later does not take the rest of the
        // chain with it. The caller must store the returned successor as the new head.
        st<u32>(ctx, head + 4, 0);
        return ret(ctx, next);
    }
    for (u32 p = head; p != 0; p = ld<u32>(ctx, p + 4)) {
        if (ld<u32>(ctx, p + 4) == node) {
            // The predecessor has to take over the link before the node's own link is cleared, or
            // the tail of the chain would be lost.
            st<u32>(ctx, p + 4, ld<u32>(ctx, node + 4));
            st<u32>(ctx, node + 4, 0);
            break;
        }
    }
    ret(ctx, head);
}
void fake_link_behind(GuestContext* ctx, u32) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    // A link that already has a successor is left alone, since overwriting +4 would drop the chain
    // behind it. Otherwise a, c becomes a, b, c.
    if (ld<u32>(ctx, b + 4) != 0) return;
    st<u32>(ctx, b + 4, ld<u32>(ctx, a + 4));
    st<u32>(ctx, a + 4, b);
}
void fake_link_append(GuestContext* ctx, u32) {
    u32 first = arg<0>(ctx), link = arg<1>(ctx);
    // Appending the first link to itself would make it its own successor, and later walks over the
    // chain would not end.
    if (link == first) return;
    u32 p = first;
    while (ld<u32>(ctx, p + 4) != 0) p = ld<u32>(ctx, p + 4);
    // The link's own successor is kept, so a whole chain can be appended at once.
    st<u32>(ctx, p + 4, link);
}
// The GS memory block's deleting destructor (2D element library): the chain behind it, then it.
void fake_gs_block_delete(GuestContext* ctx, u32) {
    record(ctx, FN_GS_BLOCK_DELETE);
    // The block address is read before the virtual call replaces the argument registers. There is
    // no flag here: the block is released every time, after its successors.
    u32 block = arg<0>(ctx);
    u32 next = ld<u32>(ctx, block + 4);
    if (next != 0) vcall(ctx, next, 0, 8, 0x0014EDD0u, 1u);
    g_freed.push_back(block);
    ret(ctx, block);
}

void fake_lock(GuestContext* ctx, u32) {
    record(ctx, 0x002A8700);
    // The lock is a plain counter at the start of the object, so nested locks add up and a
    // balanced run brings it back to its starting value.
    st<u32>(ctx, arg<0>(ctx), ld<u32>(ctx, arg<0>(ctx)) + 1);
}
void fake_unlock(GuestContext* ctx, u32) {
    record(ctx, 0x002A86B0);
    st<u32>(ctx, arg<0>(ctx), ld<u32>(ctx, arg<0>(ctx)) - 1);
}

// ---- Engine: FlatSpritePacket ------------------------------------------------------------------------
void fake_sprite_build(GuestContext* ctx, u32) {
    record(ctx, 0x002A7760);
    // Sets nothing but the table pointer; the other fields keep whatever the memory held, which
    // for a fresh heap block is the 0xCD fill.
    StatePacket::table.set(ctx, arg<0>(ctx), 0x004DAA60);
    ret(ctx, arg<0>(ctx));
}
// Its send as the engine writes it: the 48-byte GIF packet at +16 behind FLUSHA and DIRECT 3.
void fake_sprite_send(GuestContext* ctx, u32) {
    u32 sprite = arg<0>(ctx), chain = arg<1>(ctx);
    // The rectangle is taken from +64 to +79, just behind the 48 bytes that are sent from +16 to
    // +63. A test therefore sees the stored rectangle, not values decoded from the packet.
    g_sprites.push_back({ld<s32>(ctx, sprite + 64), ld<s32>(ctx, sprite + 68), ld<s32>(ctx, sprite + 72), ld<s32>(ctx, sprite + 76)});
    // DIRECT counts in units of 16 bytes, so its 3 has to agree with the 48 bytes passed here.
    call(ctx, func_002AEB60, FN_SPRITE_SEND, chain, sprite + 16, 48u, k_vif_flusha, k_vif_direct | 3);
}

// ---- Engine: MeshItem and VertexStream -----------------------------------------------------------------
void fake_mesh_build(GuestContext* ctx, u32) {
    u32 mesh = arg<0>(ctx);
    // Clearing all 112 bytes leaves the stream pointers null and the ownership bits at +4 off,
    // which the stream and vertex count fakes rely on.
    for (u32 o = 0; o < 112; o += 4) st<u32>(ctx, mesh + o, 0);
    st<u32>(ctx, mesh, 0x004DA530);
    st<u32>(ctx, mesh + 64, 0x004DA558);
    // This word is written by rs_install, so a mesh has to be built after it. Both program fields
    // start out with the common program.
    u32 common = ld<u32>(ctx, 0x004B2330);
    st<u32>(ctx, mesh + 72, common);
    st<u32>(ctx, mesh + 76, common);
    ret(ctx, mesh);
}
void fake_mesh_destroy(GuestContext* ctx, u32) {
    record(ctx, 0x0029FDA0);
    u32 mesh = arg<0>(ctx);
    if (mesh == 0) return ret(ctx, 0);
    u32 next = ld<u32>(ctx, mesh + 68);
    if (next != 0) vcall(ctx, next, 0, 8, 0x0029FDD0u, 1u);
    u32 owned = ld<u32>(ctx, mesh + 4);
    // Bit k of the word at +4 says the mesh owns stream k: 0x05 releases streams 0 and 2. The
    // stored pointer lies 16 bytes into its block, as fake_stream_alloc leaves it, so 16 is taken
    // off to list the block's start.
    for (u32 k = 0; k < 5; ++k)
        if ((owned >> k & 1) && ld<u32>(ctx, mesh + 8 + 4 * k) != 0) g_freed.push_back(ld<u32>(ctx, mesh + 8 + 4 * k) - 16);
    if ((s16)arg<1>(ctx) > 0) g_freed.push_back(mesh);
    ret(ctx, mesh);
}
void fake_mesh_programs(GuestContext* ctx, u32) {
    u32 mesh = arg<0>(ctx), first = arg<1>(ctx), klass = arg<2>(ctx);
    st<u32>(ctx, mesh + 72, first);
    st<u32>(ctx, mesh + 80, arg<3>(ctx));
    st<u32>(ctx, mesh + 76, klass);
    // Programs below the limit need no upload, so their two upload words at +84 and +88 are
    // cleared. With the limit rs_install writes, 0x1FF is resident and 0x200 is not.
    bool resident = klass < ld<u32>(ctx, 0x004B2320);
    st<u32>(ctx, mesh + 84, resident ? 0 : arg<4>(ctx));
    st<u32>(ctx, mesh + 88, resident ? 0 : arg<5>(ctx));
    st<u32>(ctx, mesh + 108, 0);
    // The four words from +96 to +111 form the block that fake_mesh_call sends, so they must be
    // rewritten whenever the program fields change.
    st<u32>(ctx, mesh + 96, first | 0x14000000);
    st<u32>(ctx, mesh + 100, ld<u32>(ctx, 0x004B2330) | 0x14000000);
    st<u32>(ctx, mesh + 104, klass | 0x14000000);
}
void fake_mesh_call(GuestContext* ctx, u32) {
    // Sends the block prepared by fake_mesh_programs; on a freshly built mesh it is still all
    // zero.
    call(ctx, func_002AEB60, 0x0029FD00u, arg<1>(ctx), arg<0>(ctx) + 96, 16u, 0u, 0u);
}
// Bytes per element of streams 0 to 4. Allocation and element lookup share this table, which keeps
// the addresses within the layout that was allocated.
constexpr u32 k_element_size[5] = {16, 8, 8, 4, 8};
// One body for the five streams. The stream number selects the ownership bit at +4, the pointer
// from +8, the rounded count from +30 and the per-vertex byte from +40.
template <u32 Stream>
void fake_stream_alloc(GuestContext* ctx, u32) {
    u32 mesh = arg<0>(ctx), storage = arg<1>(ctx), per = arg<3>(ctx), owned = arg<4>(ctx);
    s32 count = arg<2, s32>(ctx);
    u32 bit = 1u << Stream, flags = ld<u32>(ctx, mesh + 4);
    // A stream the mesh already owns is kept, so its block is not lost by a second call. Storage
    // that is only borrowed can be replaced.
    if ((flags & bit) || count <= 0) return;
    st<u8>(ctx, mesh + 40 + Stream, (u8)per);
    // Counts round up to a multiple of four, so 5 is stored as 8.
    u32 rounded = ((u32)count + 3) & ~3u;
    st<u16>(ctx, mesh + 30 + 2 * Stream, (u16)rounded);
    if (storage == 0) {
        // The mesh points 16 bytes into the block and fake_mesh_destroy takes them off again. For
        // stream 1 and a count of 5 this asks for 8 * 8 + 16 = 80 bytes.
        storage = heap_take(rounded * k_element_size[Stream] + 16) + 16;
        flags |= bit;
    } else {
        // For storage handed in, the caller decides whether the mesh releases it.
        flags = owned != 0 ? flags | bit : flags & ~bit;
    }
    st<u32>(ctx, mesh + 8 + 4 * Stream, storage);
    st<u32>(ctx, mesh + 4, flags);
}
template <u32 Stream>
void fake_element(GuestContext* ctx, u32) {
    u32 mesh = arg<0>(ctx), i = arg<1>(ctx), base = ld<u32>(ctx, mesh + 8 + 4 * Stream);
    if (base == 0) return ret(ctx, 0);
    // Stream 4 has one element per vertex whatever its byte says. For stream 1 with two per
    // vertex, vertex 3 starts 3 * 2 * 8 = 48 bytes in. The index is not compared with the count.
    u32 per = Stream == 4 ? 1 : ld<u8>(ctx, mesh + 40 + Stream);
    ret(ctx, base + i * per * k_element_size[Stream]);
}
void fake_prim_clear(GuestContext* ctx, u32) {
    u32 mesh = arg<0>(ctx);
    // PRIM occupies the 11 bits from bit 47 of the GIF tag.
    u64 tag = ld<u64>(ctx, mesh + 48), prim = (tag >> 47) & 0x7FF;
    // The low three bits hold the primitive type and survive any mask. Clearing 0x1F from 0x5C
    // leaves 0x44: bits 3 and 4 go, type 4 stays.
    prim &= (~(u64)arg<1>(ctx) | 7) & 0x7FF;
    st<u64>(ctx, mesh + 48, (tag & ~(0x7FFull << 47)) | prim << 47);
}
void fake_prim_set(GuestContext* ctx, u32) {
    u32 mesh = arg<0>(ctx);
    u64 tag = ld<u64>(ctx, mesh + 48);
    // The mask 0x7F8 keeps the type bits out, so flags can be added but the primitive type cannot
    // be changed here. Bits that are already set stay set.
    st<u64>(ctx, mesh + 48, tag | (u64)(arg<1>(ctx) & 0x7F8) << 47);
}
void fake_vertex_count(GuestContext* ctx, u32) {
    u32 mesh = arg<0>(ctx), n = arg<1>(ctx);
    // A count below 1 answers 0 and touches neither the count nor the tag.
    if ((s32)n < 1) return ret(ctx, 0);
    st<u16>(ctx, mesh + 28, (u16)n);
    // The low 15 bits of the GIF tag are its loop count, kept in step with the count at +28.
    st<u64>(ctx, mesh + 48, (ld<u64>(ctx, mesh + 48) & ~0x7FFFull) | (n & 0x7FFF));
    // The first valid count also allocates stream 4, unless it has storage or is marked as owned.
    // Later counts leave that block as it is.
    if (ld<u32>(ctx, mesh + 24) == 0 && !(ld<u32>(ctx, mesh + 4) & 0x10)) {
        // The stream fake reads its parameters from guest registers, so they are loaded as for a
        // guest call: no storage given, n elements, one per vertex, owned by the mesh. The
        // caller's arguments are gone after this, which is why mesh and n were copied.
        set_reg(ctx, A0, mesh);
        set_reg(ctx, A1, 0);
        set_reg(ctx, A2, n);
        set_reg(ctx, A3, 1);
        set_reg(ctx, T0, 1);
        fake_stream_alloc<4>(ctx, 0);
    }
    ret(ctx, 1);
}

// ---- Engine: vectors, constants, nodes ---------------------------------------------------------------
void fake_vector_sub(GuestContext* ctx, u32) {
    // All four components take part, w included. Each is read and written in turn, so the
    // destination may be one of the sources.
    for (u32 k = 0; k < 16; k += 4)
        st_f(ctx, arg<0>(ctx) + k, ld_f(ctx, arg<1>(ctx) + k) - ld_f(ctx, arg<2>(ctx) + k));
}
void fake_vector_scale(GuestContext* ctx, u32) {
    for (u32 k = 0; k < 16; k += 4) st_f(ctx, arg<0>(ctx) + k, ld_f(ctx, arg<1>(ctx) + k) * arg_f<0>(ctx));
}
void fake_vector_add(GuestContext* ctx, u32) {
    // Adds into the first operand, where the subtraction above writes to a separate destination.
    for (u32 k = 0; k < 16; k += 4) st_f(ctx, arg<0>(ctx) + k, ld_f(ctx, arg<0>(ctx) + k) + ld_f(ctx, arg<1>(ctx) + k));
}
// Spherical interpolation, as far as the tests look: the factor, and the two ends at 0 and 1.
void fake_slerp(GuestContext* ctx, u32) {
    record(ctx, 0x002AC710);
    // Between the ends this is a plain linear blend: 0 and 8 at factor 0.25 give 2. The result is
    // not brought back to unit length, so expected values must be linear too.
    f32 t = arg_f<0>(ctx);
    for (u32 k = 0; k < 16; k += 4)
        st_f(ctx, arg<0>(ctx) + k, ld_f(ctx, arg<1>(ctx) + k) * (1 - t) + ld_f(ctx, arg<2>(ctx) + k) * t);
}
void fake_colour_block(GuestContext* ctx, u32) {
    // Four floats of 1 followed by a zero word at +16.
    for (u32 k = 0; k < 16; k += 4) st_f(ctx, arg<0>(ctx) + k, 1.0f);
    st<u32>(ctx, arg<0>(ctx) + 16, 0);
    ret(ctx, arg<0>(ctx));
}
void fake_object_constants(GuestContext* ctx, u32) {
    u32 b = arg<0>(ctx);
    // Writes 96 bytes: the vector (1, 0, 0, 0), four ones at +16 and an identity matrix at +32.
    st_f(ctx, b, 1.0f);
    for (u32 k = 4; k < 16; k += 4) st<u32>(ctx, b + k, 0);
    for (u32 k = 16; k < 32; k += 4) st_f(ctx, b + k, 1.0f);
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c) st_f(ctx, b + 32 + 16 * r + 4 * c, r == c ? 1.0f : 0.0f);
    ret(ctx, b);
}
void fake_transform_node(GuestContext* ctx, u32) {
    u32 node = arg<0>(ctx);
    for (u32 o = 0; o < 208; o += 4) st<u32>(ctx, node + o, 0);
    // The table pointer of this class sits at +144, behind the data, not at the start. It has to
    // be stored after the clearing loop, which covers that word.
    st<u32>(ctx, node + 144, 0x004DA6A0);
    ret(ctx, node);
}
// Local matrix rebuild: marks the matrix, so that a test sees which one the world product used.
void fake_local_rebuild(GuestContext* ctx, u32) {
    record(ctx, 0x002A2380);
    st_f(ctx, arg<0>(ctx), 7.0f);
}
void fake_matrix_product(GuestContext* ctx, u32) {
    record(ctx, 0x002ABB90);
    u32 d = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    // The product is gathered on the host and stored at the end, so the destination may be the
    // same matrix as either factor.
    f32 m[16];
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c) {
            f32 s = 0;
            for (u32 k = 0; k < 4; ++k) s += ld_f(ctx, a + 16 * r + 4 * k) * ld_f(ctx, b + 16 * k + 4 * c);
            m[4 * r + c] = s;
        }
    for (u32 i = 0; i < 16; ++i) st_f(ctx, d + 4 * i, m[i]);
}
void fake_mesh_group(GuestContext* ctx, u32) {
    record(ctx, 0x002A2950);
    u32 g = arg<0>(ctx);
    for (u32 o = 0; o < 40; o += 4) st<u32>(ctx, g + o, 0);
    // Using the tests' item table sends the group's deletion and drawing to fake_item_delete and
    // fake_item_draw.
    st<u32>(ctx, g, k_item_table);
    st<u32>(ctx, g + 36, arg<1>(ctx));
    ret(ctx, g);
}

// ---- Frame core and the readiness check ----------------------------------------------------------------
void fake_system_object(GuestContext* ctx, u32) { ret(ctx, k_system_object); }
void fake_readiness(GuestContext* ctx, u32) {
    record(ctx, 0x001419B0);
    // Without an override the state is the first word of the object passed in, so a test can also
    // drive it through guest memory.
    ret(ctx, g_root_state != ~0u ? g_root_state : ld<u32>(ctx, arg<0>(ctx)));
}

// ---- ADXF openers -----------------------------------------------------------------------------------------
template <u32 Address>
void fake_opener(GuestContext* ctx, u32) {
    record(ctx, Address);
    // An opener gets the shared table at +0 and its second argument at +8. Size and delete calls
    // then arrive at the two fakes below through that table.
    st<u32>(ctx, arg<0>(ctx), k_opener_table);
    st<u32>(ctx, arg<0>(ctx) + 8, arg<1>(ctx));
    ret(ctx, arg<0>(ctx));
}
void fake_opener_size(GuestContext* ctx, u32) {
    record(ctx, FN_OPENER_SIZE);
    ret(ctx, (u32)g_opener_size);
}
void fake_opener_delete(GuestContext* ctx, u32) {
    record(ctx, FN_OPENER_DELETE);
    g_freed.push_back(arg<0>(ctx));
}

// ---- Pad library -------------------------------------------------------------------------------------------
void fake_pad_ready(GuestContext* ctx, u32) {
    record(ctx, 0x002A4610);
    ret(ctx, g_pad_ready);
}
void fake_actuator_info(GuestContext* ctx, u32) {
    record(ctx, 0x00138070);
    s32 actuator = arg<2, s32>(ctx);
    // Index -1 asks how many actuators there are. Other indexes outside the list answer 0 instead
    // of reading past it.
    if (actuator == -1) return ret(ctx, (u32)g_actuator_items.size());
    ret(ctx, actuator >= 0 && (u32)actuator < g_actuator_items.size() ? g_actuator_items[(u32)actuator] : 0);
}
void fake_actuator_align(GuestContext* ctx, u32) {
    record(ctx, 0x00138560);
    std::vector<u8> bytes;
    // The six bytes are copied at once, since the guest may reuse its buffer before the test
    // looks.
    for (u32 i = 0; i < 6; ++i) bytes.push_back(ld<u8>(ctx, arg<2>(ctx) + i));
    g_actuator_sent.push_back(bytes);  // alignments and outputs in one list, in order
}
void fake_actuator_send(GuestContext* ctx, u32) {
    record(ctx, 0x001384A0);
    std::vector<u8> bytes;
    for (u32 i = 0; i < 6; ++i) bytes.push_back(ld<u8>(ctx, arg<2>(ctx) + i));
    g_actuator_sent.push_back(bytes);
    // The bytes are kept even when the configured result reports failure, so a test can see what a
    // failed send tried to output.
    ret(ctx, g_actuator_send_result);
}

// ---- Items of the tests' own class table -------------------------------------------------------------------
void fake_item_delete(GuestContext* ctx, u32) {
    record(ctx, FN_ITEM_DELETE);
    g_freed.push_back(arg<0>(ctx));
}
void fake_item_draw(GuestContext* ctx, u32) { record(ctx, FN_ITEM_DRAW); }
void fake_kind_query(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 12)); }  // the test's source keeps its kind at +12
void fake_memcpy(GuestContext* ctx, u32) {
    record(ctx, 0x00127218);
    // Copies forward one byte at a time and returns the destination; a length of 0 copies nothing.
    for (u32 i = 0; i < arg<2>(ctx); ++i) st<u8>(ctx, arg<0>(ctx) + i, ld<u8>(ctx, arg<1>(ctx) + i));
    ret(ctx, arg<0>(ctx));
}
void fake_sinf(GuestContext* ctx, u32) { ret_f(ctx, std::sin(arg_f<0>(ctx))); }
void fake_channel_base(GuestContext* ctx, u32) {
    record(ctx, 0x00105E08);
    // Only channel 1 gets a register address; other channels answer 0.
    ret(ctx, arg<0>(ctx) == 1 ? 0x10009000 : 0);
}
void fake_draw_env(GuestContext* ctx, u32) {
    record(ctx, 0x00104CD0);
    // Needs its own fake because the recorder would answer 0 here.
    ret(ctx, 8);
}

}  // namespace

// Prepares one test: resets the shared state, installs the function table with the fakes, then
// writes the guest memory the classes read. Settings such as g_fail_bytes or g_pad_ready must be
// made after this call, which puts them back to their defaults.
void rs_install(testing_support::GuestHarness& h) {
    GuestContext* ctx = &h.ctx;
    g_calls.clear();
    g_freed.clear();
    g_sprites.clear();
    g_actuator_sent.clear();
    g_actuator_items.clear();
    // Every run starts at the same address, so block addresses repeat from test to test.
    g_heap_next = k_heap_base;
    g_fail_bytes = 0;
    g_pad_ready = 1;
    g_actuator_send_result = 1;
    g_opener_size = 0;
    g_root_state = ~0u;
    g_release_index = 0;
    const GuestTableSet& t = RS_GUEST_TABLES;
    // A copy of the executable's own records, so the shared table stays unchanged when the fakes
    // are added.
    std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
    // The address in a row is the one guest code calls; the one inside the fake is what g_calls
    // shows. The two must agree, or calls_to will not find the call.
    const GuestFunctionRecord fakes[] = {
        {0x00100670, 4, fake_alloc, "alloc"},
        {0x00100530, 4, fake_alloc_array, "alloc_array"},
        {0x001004B0, 4, fake_free, "free"},
        {0x00100430, 4, fake_free_array, "free_array"},
        {0x0010F8E0, 4, recorder<0x0010F8E0>, "FlushCache"},
        {0x0010FF58, 4, recorder<0x0010FF58>, "cache_range"},
        {0x00104EB8, 4, recorder<0x00104EB8>, "sceGsSyncPath"},
        {0x001047D0, 4, recorder<0x001047D0>, "display_env"},
        {0x00104CD0, 4, fake_draw_env, "draw_env"},
        {0x00104B48, 4, recorder<0x00104B48>, "put_display"},
        {0x00105C08, 4, recorder<0x00105C08>, "draw_offset"},
        {0x00105E08, 4, fake_channel_base, "channel_base"},
        {0x00106138, 4, recorder<0x00106138>, "start_chain"},
        {0x00105E30, 4, recorder<0x00105E30>, "dma_reset"},
        {0x00107BC0, 4, recorder<0x00107BC0>, "vu0_reset"},
        {0x001051D0, 4, recorder<0x001051D0>, "load_image_packet"},
        {0x001053B8, 4, recorder<0x001053B8>, "load_image"},
        {0x00127218, 4, fake_memcpy, "memcpy"},
        {0x0011F6F0, 4, fake_sinf, "sinf"},
        {0x00138070, 4, fake_actuator_info, "actuator_info"},
        {0x00138560, 4, fake_actuator_align, "actuator_align"},
        {0x001384A0, 4, fake_actuator_send, "actuator_send"},
        {0x002AB430, 4, fake_aligned_build, "aligned_build"},
        {0x002AB360, 4, fake_aligned_destroy, "aligned_destroy"},
        {FN_ALIGNED_DELETE, 4, fake_aligned_delete, "aligned_delete"},
        {0x002AB2A0, 4, fake_array_setup, "array_setup"},
        {0x002AB240, 4, fake_array_destroy, "array_destroy"},
        {0x002AB090, 4, fake_array_insert, "array_insert"},
        {0x002AAE30, 4, fake_array_get, "array_get"},
        {0x002AAEF0, 4, fake_array_remove, "array_remove"},
        {0x002A8A80, 4, recorder<0x002A8A80>, "callback_add"},
        {0x002A8A00, 4, recorder<0x002A8A00>, "callback_remove"},
        {0x002A7760, 4, fake_sprite_build, "sprite_build"},
        {FN_SPRITE_SEND, 4, fake_sprite_send, "sprite_send"},
        {0x002A76F0, 4, recorder<0x002A76F0>, "sprite_destroy"},
        {0x002A7670, 4, recorder<0x002A7670>, "sprite_colour"},
        {0x002A7610, 4, recorder<0x002A7610>, "sprite_depth"},
        {0x002AC240, 4, fake_engine_base, "engine_base"},
        {0x002AB970, 4, fake_link_destroy, "link_destroy"},
        {0x002AB890, 4, fake_link_unlink, "link_unlink"},
        {0x002AB740, 4, fake_link_behind, "link_behind"},
        {0x002AB920, 4, fake_link_append, "link_append"},
        {FN_GS_BLOCK_DELETE, 4, fake_gs_block_delete, "gs_block_delete"},
        {0x002A8700, 4, fake_lock, "lock"},
        {0x002A86B0, 4, fake_unlock, "unlock"},
        {0x0029FE20, 4, fake_mesh_build, "mesh_build"},
        {0x0029FDA0, 4, fake_mesh_destroy, "mesh_destroy"},
        {0x0029FD30, 4, fake_mesh_programs, "mesh_programs"},
        {0x0029FD00, 4, fake_mesh_call, "mesh_call"},
        {0x002A2F00, 4, fake_stream_alloc<0>, "stream0"},
        {0x002A2E40, 4, fake_stream_alloc<1>, "stream1"},
        {0x002A2D80, 4, fake_stream_alloc<2>, "stream2"},
        {0x002A2CC0, 4, fake_stream_alloc<3>, "stream3"},
        {0x002A2BE0, 4, fake_stream_alloc<4>, "stream4"},
        {0x002A2BB0, 4, fake_element<0>, "element0"},
        {0x002A2B80, 4, fake_element<1>, "element1"},
        {0x002A2B50, 4, fake_element<2>, "element2"},
        {0x002A2B20, 4, fake_element<3>, "element3"},
        {0x002A2B00, 4, fake_element<4>, "element4"},
        {0x002A2A20, 4, fake_prim_clear, "prim_clear"},
        {0x002A2A80, 4, fake_prim_set, "prim_set"},
        {FN_VERTEX_COUNT, 4, fake_vertex_count, "vertex_count"},
        {0x002AD040, 4, fake_vector_sub, "vector_sub"},
        {0x002ACFD0, 4, fake_vector_scale, "vector_scale"},
        {0x002AD0A0, 4, fake_vector_add, "vector_add"},
        {0x002AC710, 4, fake_slerp, "slerp"},
        {0x002A4610, 4, fake_pad_ready, "pad_ready"},
        {0x0029F890, 4, fake_colour_block, "colour_block"},
        {0x0029F7D0, 4, recorder<0x0029F7D0>, "colour_upload"},
        {0x002A5850, 4, recorder<0x002A5850>, "light_ambient"},
        {0x002A57C0, 4, recorder<0x002A57C0>, "light_directional"},
        {0x002A5740, 4, recorder<0x002A5740>, "light_point"},
        {0x002A56C0, 4, recorder<0x002A56C0>, "light_rebuild"},
        {0x0029F990, 4, recorder<0x0029F990>, "light_upload"},
        {0x0029F940, 4, fake_object_constants, "object_constants"},
        {0x0029F8B0, 4, recorder<0x0029F8B0>, "constants_upload"},
        {0x002A2470, 4, fake_transform_node, "transform_node"},
        {0x002A2410, 4, recorder<0x002A2410>, "transform_node_destroy"},
        {0x002A2380, 4, fake_local_rebuild, "local_rebuild"},
        {0x002ABB90, 4, fake_matrix_product, "matrix_product"},
        {0x00240980, 4, recorder<0x00240980>, "add_child"},
        {0x00240930, 4, recorder<0x00240930>, "remove_child"},
        {0x002A3210, 4, recorder<0x002A3210>, "remove_from_lists"},
        {0x002A2950, 4, fake_mesh_group, "mesh_group"},
        {0x002A27F0, 4, recorder<0x002A27F0>, "group_attach"},
        {0x002A27A0, 4, recorder<0x002A27A0>, "group_detach"},
        {0x001419B0, 4, fake_readiness, "readiness"},
        {0x00139590, 4, fake_system_object, "system_object"},
        {0x00159F90, 4, recorder<0x00159F90>, "drawable_destroy"},
        {0x0029D980, 4, fake_opener<0x0029D980>, "adxf_afs_file"},
        {0x0029DE20, 4, fake_opener<0x0029DE20>, "adxf_file"},
        {FN_OPENER_SIZE, 4, fake_opener_size, "opener_size"},
        {FN_OPENER_DELETE, 4, fake_opener_delete, "opener_delete"},
        {FN_ITEM_DELETE, 4, fake_item_delete, "item_delete"},
        {FN_ITEM_DRAW, 4, fake_item_draw, "item_draw"},
        {FN_KIND_QUERY, 4, fake_kind_query, "kind_query"},
        {FN_RECORDER, 4, recorder<FN_RECORDER>, "recorder"},
    };
    for (const GuestFunctionRecord& f : fakes) records.push_back(f);
    h.install(std::move(records));

    // The slots of the program's tables that the tests reach.
    struct Slot {
        u32 table, offset, target;
    };
    // Targets are guest addresses, not host pointers, so each one needs a function record to be
    // callable. FN_RECORDER stands in where a test only needs to see that the slot was called.
    const Slot slots[] = {
        {0x004DAF90, 8, 0x002B1020}, {0x004DAF90, 16, 0x002B0F40},  // BlendStatePacket
        {0x004DAFD0, 8, 0x002B13D0}, {0x004DAFD0, 16, 0x002B12C0},  // TestStatePacket
        {0x004DAF70, 8, 0x002B0E10}, {0x004DAF70, 16, 0x002B0DB0},  // FramePacket
        {0x004DB050, 8, 0x002B1AE0}, {0x004DB050, 16, 0x002B1A90},  // ZBufferPacket
        {0x004DAFF0, 8, 0x002B1500}, {0x004DAFF0, 16, 0x002B14A0},  // ScissorPacket
        {0x004DAF50, 16, 0x002B0C50},                               // FogColourPacket
        {0x004DB010, 8, 0x002B18F0}, {0x004DB010, 16, 0x002B1630},  // TexturePacket
        {0x004DAFB0, 16, 0x002B1110},                               // LocalCopyPacket
        {0x004DAF30, 8, 0x002B0B60}, {0x004DAF30, 16, 0x002B0800},  // ImageUploadPacket
        {0x004DB030, 16, 0x002B19D0},                               // ConstantPacket
        {0x004DB0B0, 16, 0x002B1FD0},                               // PrmodeContPacket
        {0x004DAA60, 16, FN_SPRITE_SEND},                           // FlatSpritePacket
        {0x004DAE90, 8, 0x002AEC70},                                // ChainBuffer
        {0x004DAE40, 8, 0x002ADDF0},                                // DisplayBuffers
        {0x004DAE70, 8, 0x002AE030}, {0x004DAE70, 12, 0x002AE300},  // ScreenDrawChain
        {0x004DAE60, 8, 0x002ADEA0}, {0x004DAE60, 12, FN_RECORDER}, // PlainDrawChain
        {0x004DAEB0, 8, 0x002AF0B0}, {0x004DAEA0, 8, 0x002AEF00},   // frame and depth buffer images
        {0x004C9228, 8, FN_GS_BLOCK_DELETE},                        // GsMemoryBlock
        {0x004DAF08, 8, 0x002AFDB0}, {0x004DAEF8, 8, 0x002AFC00},   // ImageBuffer, ClutBuffer
        {k_aligned_table, 8, FN_ALIGNED_DELETE},                    // AlignedBuffer
        {0x004DAEC0, 8, 0x002AF850}, {0x004DAEC0, 20, 0x002AF6D0}, {0x004DAEC0, 24, 0x002AF560},  // GsTexture
        {0x004DAE10, 8, 0x002ADAF0}, {0x004DAE10, 20, 0x002AD9B0}, {0x004DAE10, 32, 0x002AD700},  // GsClut
        {k_opener_table, 8, FN_OPENER_DELETE}, {k_opener_table, 20, FN_OPENER_SIZE},
        {0x004DADF0, 12, FN_KIND_QUERY},                            // FileSource kind (the tests' stand-in)
        {k_item_table, 8, FN_ITEM_DELETE}, {k_item_table, 24, FN_ITEM_DRAW},
        {0x004DB750, 16, 0x002B7860}, {0x004DB750, 24, 0x002B7820}, {0x004DB750, 28, 0x002B7A50},  // RenderNode
        {0x004DB794, 16, 0x002B7860}, {0x004DB794, 24, 0x002B7820}, {0x004DB794, 28, 0x002B7A50},  // drawable's node
        {0x004DB794, 36, 0x002B8EE0},  // (a test slot for the drawable's draw through its node part)
    };
    for (const Slot& s : slots) st<u32>(ctx, s.table + s.offset, s.target);
    // The mesh classes' slots: PRIM set +12, vertex count +28, selection +32, draw +36, pre-draw +52.
    struct MeshSlots {
        u32 table, prim, select, draw, predraw;
    };
    // A zero in the prim column means that slot +12 is not written. The classes with 0x002B6230 as
    // their pre-draw run that guest function, the others only log the call.
    const MeshSlots meshes[] = {
        {0x004DB070, 0, 0x002B1DD0, 0x002B1BF0, FN_RECORDER},  // SpriteMesh
        {0x004DB110, 0, 0x002B2DD0, 0x002B2BF0, FN_RECORDER},  // QuadMesh
        {0x004DB210, 0x002B3840, 0x002B3720, 0x002B35B0, FN_RECORDER},
        {0x004DB290, 0x002B3FD0, 0x002B3EB0, 0x002B3D00, FN_RECORDER},
        {0x004DB350, 0x002B4BB0, 0x002B4A90, 0x002B48A0, FN_RECORDER},
        {0x004DB410, 0x002B5870, 0x002B5750, 0x002B5560, FN_RECORDER},
        {0x004DB550, 0x002B6760, 0x002B6640, 0x002B64D0, FN_RECORDER},
        {0x004DB250, 0, 0x002B3B40, 0x002B39D0, 0x002B6230},
        {0x004DB1D0, 0, 0x002B33F0, 0x002B3280, 0x002B6230},
        {0x004DB490, 0, 0x002B6020, 0x002B5E30, 0x002B6230},
        {0x004DB710, 0, 0x002B7620, 0x002B7580, 0x002B6230},
        {0x004DB650, 0, 0x002B70E0, 0x002B6F30, 0x002B6230},
        {0x004DB5D0, 0, 0x002B6A40, 0x002B6F30, 0x002B6230},
        {0x004DB7F0, 0, 0x002B2DD0, 0x002B7FA0, FN_RECORDER},  // BufferedQuadMesh
        {0x004DB830, 0, 0x002B1DD0, 0x002B8320, FN_RECORDER},  // BufferedSpriteMesh
    };
    for (const MeshSlots& m : meshes) {
        if (m.prim != 0) st<u32>(ctx, m.table + 12, m.prim);
        // One vertex count fake serves all these classes, as it works on mesh fields they have in
        // common.
        st<u32>(ctx, m.table + 28, FN_VERTEX_COUNT);
        st<u32>(ctx, m.table + 32, m.select);
        st<u32>(ctx, m.table + 36, m.draw);
        st<u32>(ctx, m.table + 52, m.predraw);
    }
    // The VU1 program words: the resident limit, the common program, and distinct values for the rest.
    st<u32>(ctx, 0x004B2320, 0x200);
    st<u32>(ctx, 0x004B2330, 0x0A0);
    // Values rise by 4 per entry from 0x100 to 0x248 and so cross the resident limit: from address
    // 0x004B2550 on they are 0x200 or more. Entries on both sides let either branch of the program
    // selection be reached.
    for (u32 a = 0x004B2350; a <= 0x004B25E0; a += 8) st<u32>(ctx, a, 0x100 + (a - 0x004B2350) / 2);
    // These run from 0x400 to 0x5A8 in steps of 8, clear of the range above, so a value found in a
    // packet identifies the word it came from.
    for (u32 a = 0x004B2168; a <= 0x004B2310; a += 8) st<u32>(ctx, a, 0x400 + (a - 0x004B2168));
    // Neighbouring words lie 4 bytes apart and their values 64, from 0x00800000 up to 0x00800D40.
    for (u32 a = 0x00500114; a <= 0x005001E8; a += 4) st<u32>(ctx, a, 0x00800000 + (a - 0x00500114) * 16);
}

}  // namespace rs_test
