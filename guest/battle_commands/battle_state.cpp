// The battle object: its constructor, the records it embeds (the parameter record, the camera's
// view and framing parts) and the deleting destructors beside them.
#include "guest/battle_commands/battle_commands.h"
#include "guest/factory_methods_a/battle_task_tables.h"
#include "guest/factory_methods_a/stepped_task.h"

namespace guest {

namespace {
// Builds the battle object in guest memory and takes apart some of the records embedded in it. The
// constructor fills the object from its base upwards, writing a class table at each level, hands
// the embedded records to their own constructors, and stores the object's address in
// battle_state_ptr as its last write. The destructors put back the tables of ever lower levels
// before the calls that work on them. Their flags argument decides whether the memory is also
// released.
constexpr u32 battle_vt_framing_base = 0x004C9960, battle_vt_placement_set = 0x004C9940;

// Writes the point (0, 0, 0, 1), with the fourth component at +12 set to one.
void battle_point(GuestContext* ctx, u32 v) {
    st_f(ctx, v, 0.0f);
    st_f(ctx, v + 4, 0.0f);
    st_f(ctx, v + 8, 0.0f);
    st_f(ctx, v + 12, 1.0f);
}
// A clock node's destruction: slot +20 of its node table, then the link table.
void battle_node_destroy(GuestContext* ctx, u32 node, u32 ra) {
    // The call dispatches through the table word at +12, so the node table must be in place first;
    // the link table replaces it only after slot +20 has run.
    ClockNode::vtable.set(ctx, node, ClockNode::vt_node);
    vcall(ctx, node, 12, 20, ra);
    ClockNode::vtable.set(ctx, node, ClockNode::vt_link);
}
// Only the low half counts, read as signed: 1 releases the memory, while 0, 0xFFFF (-1) and
// 0x10000 do not.
bool battle_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }
}  // namespace

GUEST_FUNCTION_EU(0x002FA470, 0x420, func_002FA470) {
    u32 b = arg<0>(ctx);
    call(ctx, func_0013A040, self, b, 2048u);
    stepped_task_tables(ctx, b);
    st<u16>(ctx, b + 60, 0);
    task_level_tables(ctx, b, BattleState::vt_task_layer);
    st<u8>(ctx, b + 64, 0);
    st<u8>(ctx, b + 65, 0);
    task_level_tables(ctx, b, BattleState::vt_task);
    // The two saved gauge records lie 248 bytes apart: 68 + 248 = 316. For the first, the writes
    // land at +148, +150 and +151.
    const u32 bs_list1[] = {68u, 316u};
    for (u32 w : bs_list1) {  // no poll: two records
        st<u16>(ctx, b + w + 80, 0xFFFF);
        st<u8>(ctx, b + w + 82, 0);
        st<u8>(ctx, b + w + 83, 0);
    }
    call(ctx, func_00142440, self, b + 564);
    call(ctx, func_00142440, self, b + 608);
    for (u32 off = 652; off <= 704; off += 4) st<u32>(ctx, b + off, 0);  // no poll: 14 words
    st<u32>(ctx, b + 716, 0);
    st<u8>(ctx, b + 720, 0);
    st<u8>(ctx, b + 721, 0);
    st<u8>(ctx, b + 722, 1);
    const u32 bs_list2[] = {732u, 784u};
    for (u32 rec : bs_list2) {  // no poll: two records
        // Eight integer arguments go in registers, so the ninth needs guest stack space. The frame
        // lives for one pass and gives it back before the next record.
        Frame f(ctx, 0x10);
        st<u32>(ctx, f.at(0), 0);  // the ninth argument
        for (u32 k = 0; k < 4; ++k) ctx->fpr[12 + k] = 0.0f;  // no poll: four arguments
        call(ctx, func_0013C6B0, self, b + rec, 0u, 0u, 0u, 0u, 0u, 0u, 0u);
    }
    // The match record starts at +728, so the two records built above are its parts at +4 and +56;
    // they are set up before this call on the whole.
    call(ctx, func_003510E0, self, b + BattleState::match, 0u, 0u);
    call(ctx, func_002EC7E0, self, b + 864);
    call(ctx, func_002EC7E0, self, b + 916);
    call(ctx, func_0015C010, self, b + 992);
    // This is the table word of the node at +992 (992 + 12). It is stored after the call on that
    // node, so it replaces whatever the call left there.
    st<u32>(ctx, b + 1004, BattleState::vt_camera);
    call(ctx, func_002FACB0, self, b + 1056);
    call(ctx, func_002FAC40, self, b + 1216);
    const u32 bs_list3[] = {1264u, 1280u, 1284u, 1288u};
    for (u32 off : bs_list3) st<u32>(ctx, b + off, 0);  // no poll: four words
    st_f(ctx, b + 1292, 1.0f);
    st<u32>(ctx, b + 1324, 0);
    // Records sit at +1356, +1376 and so on to +1456; the sixth ends at +1476, where the effect
    // buffers begin.
    for (u32 k = 0; k < 6; ++k) {
        poll(ctx);
        call(ctx, func_00157630, self, b + 1356 + 20 * k);
    }
    st<u32>(ctx, b + 1536, 0);
    call(ctx, func_002AC130, self, b + 1552);
    call(ctx, func_002AC130, self, b + 1632);
    call(ctx, func_002FAAA0, self, b + 1716);
    call(ctx, func_00149480, self, b + 1840);
    call(ctx, func_00149480, self, b + 1856);
    st<u32>(ctx, b + 1928, 0);
    st<u16>(ctx, b + 1932, 0xFFFF);
    st<u32>(ctx, b + 1936, 0);
    st<u32>(ctx, b + 1940, 0);
    // Published last, so the calls above still run with the previous value of battle_state_ptr.
    st<u32>(ctx, battle_state_ptr, b);
    ret(ctx, b);
}

// Runs on the scene record at +1716 of the battle. It leaves the return register alone, unlike the
// two constructors below.
GUEST_FUNCTION_EU(0x002FAAA0, 0x1A0, func_002FAAA0) {
    u32 r = arg<0>(ctx);
    const u32 zero_words[] = {12, 20, 24, 32, 36, 48, 52, 56, 60, 64, 68, 72, 76, 96, 100, 104};
    for (u32 off : zero_words) st<u32>(ctx, r + off, 0);  // no poll: a fixed list
    const u32 bs_list4[] = {16u, 28u, 40u};
    for (u32 off : bs_list4) st_f(ctx, r + off, 1.0f);  // no poll: three floats
    const u32 bs_list5[] = {44u, 88u, 90u, 92u, 94u};
    for (u32 off : bs_list5) st<u16>(ctx, r + off, 0);  // no poll: five halves
}

GUEST_FUNCTION_EU(0x002FAC40, 0x70, func_002FAC40) {
    u32 v = arg<0>(ctx);
    battle_point(ctx, v);
    battle_point(ctx, v + 16);
    st<u32>(ctx, v + 32, 0);
    ret(ctx, v);
}

GUEST_FUNCTION_EU(0x002FACB0, 0x1E0, func_002FACB0) {
    u32 p = arg<0>(ctx);
    call(ctx, func_0015BFB0, self, p);
    st<u32>(ctx, p + 64, BattleState::vt_framing);
    // Together with the ones at +108 and +140 this makes two points (0, 0, 0, 1), each 16 bytes
    // into its track at +80 or +112.
    const u32 bs_list6[] = {96u, 100u, 104u, 128u, 132u, 136u};
    for (u32 off : bs_list6) st<u32>(ctx, p + off, 0);  // no poll: six words
    st_f(ctx, p + 108, 1.0f);
    st_f(ctx, p + 140, 1.0f);
    // Both tracks start without a fighter, which the framing's reset tests.
    st<u32>(ctx, p + 80, 0);
    st<u32>(ctx, p + 112, 0);
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x002FA890, 0xE0, func_002FA890) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return;
    st<u32>(ctx, o + 12, BattleState::vt_camera);
    // The embedded part is tested by its own address, 64 bytes in. Its table word is therefore at
    // 64 + 64 = 128.
    if (o + 64 != 0) {
        st<u32>(ctx, o + 128, BattleState::vt_framing);
        st<u32>(ctx, o + 128, battle_vt_framing_base);
    }
    st<u32>(ctx, o + 12, battle_vt_placement_set);
    call(ctx, func_0015BF10, self, o + 48);
    battle_node_destroy(ctx, o, self);
    if (battle_frees(flags)) call(ctx, func_001004B0, self, o);
}

namespace {
// Shared body of two routines at different guest addresses; self keeps the calling address right
// for each.
void battle_framing_destroy(GuestContext* ctx, u32 self) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return;
    st<u32>(ctx, p + 64, BattleState::vt_framing);
    st<u32>(ctx, p + 64, battle_vt_framing_base);
    if (battle_frees(flags)) call(ctx, func_001004B0, self, p);
}
}  // namespace

GUEST_FUNCTION_EU(0x002FA970, 0x70, func_002FA970) { battle_framing_destroy(ctx, self); }
GUEST_FUNCTION_EU(0x002FAE90, 0x60, func_002FAE90) { battle_framing_destroy(ctx, self); }

GUEST_FUNCTION_EU(0x002FA9E0, 0xC0, func_002FA9E0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return;
    // The nodes go in reverse order of address, the one at +44 before the one at the start, and
    // the release comes after both.
    battle_node_destroy(ctx, o + 44, self);
    battle_node_destroy(ctx, o, self);
    if (battle_frees(flags)) call(ctx, func_001004B0, self, o);
}

// Moves the object pointer back by 4 bytes and jumps on, so the target sees the enclosing object
// and returns straight to this routine's caller.
GUEST_FUNCTION_EU(0x002FAF40, 0x10, func_002FAF40) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_001F0A30);
}
GUEST_FUNCTION_EU(0x002FAF50, 0x10, func_002FAF50) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_001F0A30);
}

GUEST_FUNCTION_EU(0x002FAEF0, 0x50, func_002FAEF0) {
    // The argument is the address of a float, not the float. The result is its sign, and negative
    // zero compares equal to zero and gives 0.
    f32 v = ld_f(ctx, arg<0>(ctx));
    ret_f(ctx, v < 0.0f ? -1.0f : v == 0.0f ? 0.0f : 1.0f);
}

}  // namespace guest
