/*
 * Builds the guest memory that the timeline tests run against. SetUp puts recorders in place of
 * outside routines and class tables, then fills in the interpreter's dispatch table and the draw
 * step. After that a test can write a script block with block() and make a runner that reads its
 * events with runner(). Blocks are written with offsets, and the code under test must relocate
 * them before the entry accessors here can follow them as addresses.
 */
#include "tests/guest/timeline/tl_fixture.h"

#include <cstring>

namespace tl_test {

using namespace guest;

namespace {

// The class tables of the timeline, as the disc would have them: recording slots. The game's
// tables lie close together, so the recording ones overlap: they are written in this order, the
// ones the tests look at last, and a node table (8 bytes after its class's table) gets only its
// slot +8 (the picture-part question).
struct ClassTable {
    u32 address;
    u32 table;
    bool node;
};
// Order matters: a later row overwrites the words it shares with an earlier one. For example, the
// node row at 0x004D9978 writes only the word at 0x004D9980, inside the track class table that
// starts at 0x004D9970.
const ClassTable k_class_tables_at[] = {
    {0x004D9330, k_other, false},        {0x004D9BC0, k_other, false},         {0x004D9C04, k_other, false},
    {0x004D920C, k_other, false},        {0x004D9538, k_other, false},         {0x004D9550, k_other, false},
    {0x004D9798, k_other, false},        {0x004D97B0, k_other, false},         {0x004D9668, k_other, false},
    {0x004D9944, k_root_class, false},   {0x004C8A90, k_root_class, false},    {0x004D9B70, k_track_runner, false},
    {0x004D9900, k_sprite_runner, false}, {0x004D9A58, k_track_target, false}, {0x004D97E8, k_sprite_target, false},
    {0x004D9970, k_track_class, false},  {0x004D96B0, k_sprite_class, false},  {0x004D9450, k_image_class, false},
    {0x004D9200, k_other, true},         {0x004D9978, k_track_node, true},     {0x004D96B8, k_sprite_node, true},
    {0x004D9458, k_other, true},
};

// Functions of other areas the timeline calls.
const u32 k_faked[] = {
    0x001F1A80, 0x001F1A30, 0x001F1AB0, 0x001F1E00, 0x00226750, 0x002267A0, 0x002267B0, 0x002267C0,
    0x002267F0, 0x00226830, 0x0022B7B0, 0x0022B7D0, 0x0022B7F0, 0x0013A040, 0x00139F30, 0x00139AB0,
    0x0014C530, 0x0014F940, 0x0014F8D0, 0x0022E800,
};

// The menu widgets' track entry accessors, on the host.
void entry_count(GuestContext* ctx, u32) {
    // The entry word is followed as an address, so this works only on a relocated block; before
    // that it still holds an offset from the block's start.
    ret(ctx, ld<u32>(ctx, ld<u32>(ctx, arg<0>(ctx) + 16 + 4 * arg<1>(ctx))));
}
void entry_parent(GuestContext* ctx, u32) {
    ret(ctx, ld<u32>(ctx, ld<u32>(ctx, arg<0>(ctx) + 16 + 4 * arg<1>(ctx)) + 4));
}
void entry_events(GuestContext* ctx, u32) {
    // The events follow the entry's count and parent words, hence the 8.
    ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 16 + 4 * arg<1>(ctx)) + 8);
}

}  // namespace

void TimelineTest::SetUp() {
    FrameCoreTest::SetUp();
    // Every address first gets the plain recorder; the three entry accessors are then replaced,
    // since their callers need real answers from the block.
    for (u32 a : k_faked) fake(a, recording_fake);
    fake(0x0022B7B0, entry_count);
    fake(0x0022B7D0, entry_parent);
    fake(0x0022B7F0, entry_events);
    for (const ClassTable& t : k_class_tables_at) {
        if (t.node)
            st<u32>(ctx(), t.address + 8, slot_fn(t.table, 8));
        else
            class_slots(t.address, t.table);
    }
    // The interpreter's dispatch table: opcode k selects the k-th case.
    const u32 offsets[] = {0x0E0, 0x150, 0x1B8, 0x228, 0x2A8, 0x348, 0x400, 0x498, 0x4B8, 0x4D8, 0x520, 0x540, 0x560,
                           0x5A8, 0x6B8, 0x7C8, 0x828, 0x868, 0x898, 0x930, 0x990, 0x9B8, 0x9E8, 0xA10, 0xA40, 0xA58};
    // Each word is the interpreter's base plus the case's offset: opcode 7 goes to 0x0022EF70 +
    // 0x498 = 0x0022F408.
    for (u32 k = 0; k < 26; ++k) st<u32>(ctx(), 0x004A91D0 + 4 * k, 0x0022EF70 + offsets[k]);
    st_f(ctx(), guest::default_draw_step, 1.0f);
}

// Lays out the header, one offset word per entry, then each entry with its events and command
// lists packed behind it. One entry with two events starts at + 20 and its first list 32 bytes
// into the entry. If that list is a single command without arguments it takes 12 bytes, so the
// second list starts at 44.
u32 TimelineTest::block(u32 at, const std::vector<Entry>& entries, bool integer) {
    GuestContext* c = ctx();
    u32 n = (u32)entries.size();
    st<u32>(c, at + 8, n);
    st<u32>(c, at + 12, 0);
    u32 p = at + 16 + 4 * n;
    for (u32 i = 0; i < n; ++i) {
        const Entry& e = entries[i];
        // An absent entry keeps its index but has offset 0 and takes no space.
        if (e.absent) {
            st<u32>(c, at + 16 + 4 * i, 0);
            continue;
        }
        u32 ent = p;
        // Entry offsets count from the block's start, while the list offsets below count from
        // their own entry.
        st<u32>(c, at + 16 + 4 * i, ent - at);
        st<u32>(c, ent, (u32)e.events.size());
        st<s32>(c, ent + 4, e.parent);
        p = ent + 8 + 12 * (u32)e.events.size();
        for (u32 j = 0; j < e.events.size(); ++j) {
            const Event& ev = e.events[j];
            u32 at_ev = ent + 8 + 12 * j;
            st_f(c, at_ev, ev.delay);
            st<s32>(c, at_ev + 8, ev.id);
            if (ev.no_list) {
                st<u32>(c, at_ev + 4, 0);
                continue;
            }
            st<u32>(c, at_ev + 4, p - ent);
            // Counts and opcodes follow the block's coding; delays are floats in both codings.
            auto word = [&](f32 v) {
                if (integer)
                    st<s32>(c, p, (s32)v);
                else
                    st_f(c, p, v);
                p += 4;
            };
            word((f32)ev.commands.size());
            for (const Command& cmd : ev.commands) {
                word(cmd.op_f);
                // An explicit count is written as given and may differ from the number of argument
                // words that follow.
                word((f32)(cmd.count >= 0 ? cmd.count : (s32)cmd.args.size()));
                // Arguments are copied as raw bits even in a float-coded block, so a caller passes
                // a float as its bit pattern.
                for (u32 w : cmd.args) {
                    st<u32>(c, p, w);
                    p += 4;
                }
            }
        }
    }
    return at;
}

u32 TimelineTest::runner(u32 events, bool integer) {
    GuestContext* c = ctx();
    u32 target = object(8, 0, k_target_table);
    u32 r = mem(32);
    u32 table = mem(0x100);
    // All 64 slots become recorders first; the real methods must be stored after this loop or it
    // would overwrite them.
    for (u32 off = 0; off < 0x100; off += 4) st<u32>(c, table + off, slot_fn(k_runner_table, off));
    st<u32>(c, table + 20, 0x0022FAA0);
    st<u32>(c, table + 36, 0x0022FC20);
    st<u32>(c, table + 48, 0x0022FA60);
    guest::TimelineRunner::target.set(c, r, target);
    guest::TimelineRunner::vtable.set(c, r, table);
    guest::TimelineRunner::events.set(c, r, events);
    // Bit 1 marks integer-coded commands; bit 0 is set for both codings.
    guest::TimelineRunner::flags.set(c, r, integer ? 3 : 1);
    return r;
}

}  // namespace tl_test
