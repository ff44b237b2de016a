// The emitter object over fake archive files, textures, sprite and emitter drawables.
#include <cstring>

#include "tests/guest/drawables/drawables_fixture.h"

namespace {

using namespace guest;
using namespace drawables_test;

// What the load fake returns. Nonzero means the read is still running, so the update stops after
// polling and the ready query answers 0.
u32 g_loading;
std::string hx(u32 v) {
    char b[16];
    snprintf(b, sizeof b, "%X", v);
    return b;
}
// Logs the name, then the low words of the first n argument registers in hex, and with f also the
// float argument from $f12. A step of 0.5 on an emitter at C00000 becomes "e_step C00000 0.5".
void args(const char* what, GuestContext* ctx, int n, bool f = false) {
    std::string line = what;
    for (int i = 0; i < n; ++i) line += " " + hx((u32)ctx->gpr[k_arg_regs[i]].lo);
    if (f) {
        char b[24];
        snprintf(b, sizeof b, " %g", ctx->fpr[12]);
        line += b;
    }
    note(line);
}
void load_step(GuestContext* ctx, u32) {
    args("load", ctx, 1);
    ret(ctx, g_loading);
}
void file_size(GuestContext* ctx, u32) { ret(ctx, 0x400); }
// The second argument is the address of four floats, so they are read out here, while the caller's
// storage still holds them, and logged as values instead of an address.
void emitter_setup(GuestContext* ctx, u32) {
    u32 v = arg<1>(ctx);
    char b[96];
    snprintf(b, sizeof b, "emitter_setup %X (%g %g %g %g) %u %g", arg<0>(ctx), ld_f(ctx, v), ld_f(ctx, v + 4), ld_f(ctx, v + 8),
             ld_f(ctx, v + 12), arg<2>(ctx), ctx->fpr[12]);
    note(b);
}
void e_delete(GuestContext* ctx, u32) { args("e_delete", ctx, 2); }
void e_texture(GuestContext* ctx, u32) { args("e_texture", ctx, 2); }
void e_attach(GuestContext* ctx, u32) { args("e_attach", ctx, 3); }
void e_step(GuestContext* ctx, u32) { args("e_step", ctx, 1, true); }
void rec_delete(GuestContext* ctx, u32) { args("rec_delete", ctx, 2); }
void tf_release(GuestContext* ctx, u32) { args("tf_release", ctx, 1); }
void release16(GuestContext* ctx, u32) { args("release16", ctx, 1); }
u32 g_root_ready[2];
// One fake serves both roots and tells them apart by the address it was entered at, so a test can
// give the emitter and the sprite different answers.
void root_ready(GuestContext* ctx, u32 entry) {
    args("ready", ctx, 1);
    ret(ctx, g_root_ready[entry == 0x00F40018 ? 0 : 1]);
}
void root_flag(GuestContext* ctx, u32) { args("flag", ctx, 2); }
void d_detach(GuestContext* ctx, u32) { args("detach", ctx, 1); }
// Lays out an array as the tests expect it: element size and count at the head of the block, the
// elements from byte 16 on, each passed to the constructor with 1 as second argument. Two 80-byte
// elements in a 176-byte block sit at 16 and 96. The result is the first element, not the block.
void fake_array(GuestContext* ctx, u32) {
    u32 block = arg<0>(ctx), ctor = arg<1>(ctx), size = arg<3>(ctx), n = arg<4>(ctx);
    st<u32>(ctx, block, size);
    st<u32>(ctx, block + 4, n);
    for (u32 i = 0; i < n; ++i) call_ptr(ctx, ctor, 0x00100008u, block + 16 + size * i, 1u);
    ret(ctx, block + 16);
}
void bind(GuestContext* ctx, u32) { args("bind", ctx, 2, true); }
void loop_step(GuestContext* ctx, u32) { args("loop", ctx, 1, true); }

class EmitterObjectTest : public DrawablesTest {
protected:
    void SetUp() override {
        DrawablesTest::SetUp();
        g_loading = 0;
        // Calls whose order matters get names of their own. Those named "p", like "identity" and
        // "motion", are only there to be callable, and mine() drops their lines.
        install({recorder(0x0014F940, "image_ctor"), recorder(0x00157630, "file_ctor"), recorder(0x002AC130, "identity"),
                 recorder(0x0014FE60, "rec_ctor"), recorder(0x0014FCE0, "rec_setup"), recorder(0x00157510, "open"),
                 {0x001570E0, 4, file_size, "size"}, recorder(0x001572D0, "read"), {0x00157250, 4, load_step, "load"}, recorder(0x00157110, "close"),
                 recorder(0x0014F0A0, "build"),
                 recorder(0x00149480, "vec"), {0x002BC3A0, 4, emitter_setup, "emitter_setup"},
                 recorder(0x002B1080, "p"), recorder(0x002B1430, "p"), recorder(0x00141AA0, "p"),
                 recorder(0x002B7B40, "p"), recorder(0x002A2950, "p"), recorder(0x002B2810, "p"),
                 {0x00F00008, 4, e_delete, "e_delete"}, {0x00F00054, 4, e_texture, "e_texture"},
                 {0x00F00058, 4, e_attach, "e_attach"}, {0x00F00060, 4, e_step, "e_step"},
                 {0x00F10008, 4, rec_delete, "rec_delete"}, {0x00F2000C, 4, tf_release, "tf_release"},
                 {0x00F30010, 4, release16, "release16"}, recorder(0x001575C0, "file_dtor"),
                 recorder(0x0014F8D0, "image_dtor"), recorder(0x002BC460, "motion"),
                 {0x00F40018, 4, root_ready, "ready_e"}, {0x00F50018, 4, root_ready, "ready_d"},
                 {0x00F4001C, 4, root_flag, "flag"}, {0x00F0005C, 4, d_detach, "detach"},
                 {0x00102580, 4, fake_array, "array"}, {0x002BCEF0, 4, bind, "bind"},
                 {0x002BCE90, 4, loop_step, "loop"}});
        // Virtual calls read a function address from a table in guest memory, so the tables are
        // filled with the addresses of the fakes. Slot 24 of the table at 0x00E40000 leads to
        // 0x00F40018, the ready fake, and slot 28 to 0x00F4001C, the flag fake.
        for (u32 s : {24u, 28u}) st<u32>(ctx(), 0x00E40000 + s, 0x00F40000 + s);
        st<u32>(ctx(), 0x00E50018, 0x00F50018);
        st<u32>(ctx(), 0x00E60000 + 92, 0x00F0005C);
        st<u32>(ctx(), 0x00E60000 + 88, 0x00F00058);
        // The emitter is built by the code under test, which stores this class's own table in it,
        // so the slots are redirected in that table: 84 leads to 0x00F00054, the texture fake.
        for (u32 s : {8u, 84u, 88u, 96u}) st<u32>(ctx(), ObjectEmitterDrawable::vt[0] + s, 0x00F00000 + s);
        st<u32>(ctx(), TextureFile::vt_image + 12, 0x00F2000C);
        // A destructor puts its own level's table back before it calls slot 16. All four tables
        // need the fake, or a call at some level would escape the log.
        for (u32 vt : {LoopingEmitterObject::vt, EmitterObject::vt, PackageDrawableObject::vt, (u32)PackageObject::vt}) st<u32>(ctx(), vt + 16, 0x00F30010);
        o = mem(176);
        run(0x003041B0, o);
        owner = mem(420);
    }
    // Returns the lines of interest and empties the log, so each call sees only what happened
    // since the last one. rfind with position 0 is a prefix test.
    std::vector<std::string> mine() {
        std::vector<std::string> out;
        for (const std::string& c : g_calls)
            if (c.rfind("p ", 0) != 0 && c.rfind("identity", 0) != 0 && c.rfind("motion", 0) != 0) out.push_back(c);
        g_calls.clear();
        return out;
    }
    u32 o = 0, owner = 0;
};

TEST_F(EmitterObjectTest, ConstructorLeavesKind19AndAnEmptyTextureFile) {
    EXPECT_EQ(ld<u32>(ctx(), o + 4), EmitterObject::vt);
    EXPECT_EQ(ld<u32>(ctx(), o + 56), EmitterObject::vt_set);
    EXPECT_EQ(PackageDrawableObject::kind.get(ctx(), o), 19);
    // Compared as raw words, so the match must be exact to the bit.
    const u32 rect[] = {0x3F420000, 0x3F010000, 0x3F7E0000, 0x3F1F0000};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u32>(ctx(), o + 32 + 4 * i), rect[i]);
    EXPECT_EQ(ld<u32>(ctx(), o + 132), TextureFile::vt_image);
    EXPECT_EQ(ld<u32>(ctx(), o + 152), TextureFile::vt_file);
    for (u32 at : {0u, 16u, 52u, 64u, 68u, 156u, 164u}) EXPECT_EQ(ld<u32>(ctx(), o + at), 0u) << at;
    for (u32 at : {160u, 161u, 168u}) EXPECT_EQ(ld<u8>(ctx(), o + at), 0) << at;
    EXPECT_EQ(mine(), (std::vector<std::string>{"image_ctor " + hx(o + 72), "file_ctor " + hx(o + 136)}));
}

// Walks one object through its life: attach at 0x00304110, apply at 0x00303C10, update at
// 0x00303D40 and release at 0x00303CA0. The texture is read over several updates, so an apply that
// comes early can only store its value; the update that finishes the read makes the emitter and
// attaches it with that value.
TEST_F(EmitterObjectTest, AttachReadsTheTextureAndTheUpdateMakesTheEmitterOnceBuilt) {
    g_calls.clear();
    run(0x00304110, o, owner);
    u32 rec = EmitterObject::packets.get(ctx(), o);
    u32 buffer = TextureFile::buffer.get(ctx(), o + 72);
    ASSERT_NE(rec, 0u);
    EXPECT_EQ(mine(), (std::vector<std::string>{"rec_ctor " + hx(rec), "rec_setup " + hx(rec), "open " + hx(o + 136),
                                                "read " + hx(o + 136)}));
    EXPECT_NE(buffer, 0u);
    // The record's constructor is a recorder that writes nothing, so the test plants the table
    // pointer itself. The release goes through slot 8 of the table at 0x00F10000.
    st<u32>(ctx(), rec + 28, 0x00F10000);
    // The same number is used twice: as the address of the slot, and as the address of the fake
    // that the slot names.
    st<u32>(ctx(), 0x00F10008, 0x00F10008);
    // The apply before the emitter exists: the value is kept.
    LayoutOwner::second_count.set(ctx(), owner, 0);
    run(0x00303C10, o, 1u, 0x6000u);
    EXPECT_EQ(EmitterObject::value.get(ctx(), o), 0x6000u);
    g_calls.clear();
    run(0x00303C10, o, 1u, 0x6000u);  // the same value: nothing at all
    EXPECT_TRUE(mine().empty());
    // With the read unfinished the update polls once and goes no further: no close, no build, no
    // emitter.
    g_loading = 1;
    ctx()->fpr[12] = 0.5f;
    run(0x00303D40, o);
    EXPECT_EQ(mine(), (std::vector<std::string>{"load " + hx(o + 136)}));
    g_loading = 0;
    ctx()->fpr[12] = 0.5f;
    run(0x00303D40, o);
    u32 e = EmitterObject::emitter.get(ctx(), o);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(ld<u32>(ctx(), e + 8), ObjectEmitterDrawable::vt[0]);
    // The order is the point here. The file is closed and the image built before the emitter is
    // set up and given the texture; the kept 6000 is then attached, and the new emitter is stepped
    // in the same update.
    EXPECT_EQ(mine(), (std::vector<std::string>{"load " + hx(o + 136), "close " + hx(o + 136), "build " + hx(o + 72),
                                                "vec " + hx(e + 704),
                                                "emitter_setup " + hx(e) + " (-0.1 0.05 0.05 1) 80 1.5",
                                                "e_texture " + hx(e) + " " + hx(o + 72),
                                                "e_attach " + hx(e) + " 6000 " + hx(owner + 64), "e_step " + hx(e) + " 0.5"}));
    // Held: a new apply does not attach the emitter.
    EmitterObject::hold.set(ctx(), o, 1);
    run(0x00303C10, o, 1u, 0x7000u);
    for (const std::string& c : mine()) EXPECT_EQ(c.rfind("e_attach", 0), std::string::npos) << c;
    // Release twice: the second only repeats the texture file's release.
    run(0x00303CA0, o);
    EXPECT_EQ(mine(), (std::vector<std::string>{"rec_delete " + hx(rec) + " 1", "e_delete " + hx(e) + " 1",
                                                "tf_release " + hx(o + 72)}));
    run(0x00303CA0, o);
    EXPECT_EQ(mine(), (std::vector<std::string>{"tf_release " + hx(o + 72)}));
}

TEST_F(EmitterObjectTest, MembersWithoutMemoryEndThroughTheFatalDump) {
    // The packet record and the texture's buffer of the attach, the emitter of the update.
    struct Case {
        u32 bytes;
        const char* message;
        bool update;
    };
    // The size alone picks the allocation that fails. 0x400 is the texture's buffer, because the
    // file_size fake answers 0x400, and the message gives it in decimal as 1024.
    for (const Case& k : {Case{32, "func_00304110.*32 bytes", false}, Case{0x400, "func_00304110.*1024 bytes", false},
                          Case{ObjectEmitterDrawable::size_of, "func_00303D40.*720 bytes", true}}) {
        // A death test runs its statement in a child process. The attach and the armed size do not
        // reach the parent, so each case starts from the same unattached object.
        EXPECT_DEATH(
            {
                if (k.update) run(0x00304110, o, owner);
                g_fail_bytes = k.bytes;
                if (!k.update) run(0x00304110, o, owner);
                ctx()->fpr[12] = 0.5f;
                run(0x00303D40, o);
            },
            k.message);
    }
    // The looping object's records for its two named elements.
    u32 lo = mem(192);
    run(0x00304680, lo);
    memcpy(g_ram + LoopingEmitterObject::name, "spin", 5);
    // Records are 112 bytes apart with the name at byte 64. Both names contain "spin", so two
    // elements are asked for.
    u32 recs = mem(112 * 2), elems = mem(8);
    memcpy(g_ram + recs + 64, "spin_a", 7);
    memcpy(g_ram + recs + 112 + 64, "spin_b", 7);
    LayoutOwner::second_records.set(ctx(), owner, recs);
    LayoutOwner::second_count.set(ctx(), owner, 2);
    st<u32>(ctx(), owner + 348, elems);
    PackageObject::owner.set(ctx(), lo, owner);
    // Two elements of 80 bytes and the 16-byte array head make the 176 bytes of the message.
    g_fail_bytes = 2 * 80 + 16;
    EXPECT_DEATH(run(0x003042E0, lo, 1u, 0u), "func_003042E0.*176 bytes");
}

// The second argument 1 asks for the storage to be freed as well. The emitter level releases
// itself and then tears down the texture file, its file part before its image part; the two levels
// below follow with one release each.
TEST_F(EmitterObjectTest, DeletingDestructorGoesLevelByLevel) {
    g_calls.clear();
    EXPECT_EQ(run(0x003046D0, o, 1u), o);
    EXPECT_EQ(mine(), (std::vector<std::string>{"release16 " + hx(o), "tf_release " + hx(o + 72), "file_dtor " + hx(o + 136),
                                                "image_dtor " + hx(o + 72), "release16 " + hx(o), "release16 " + hx(o)}));
    // The table pointers are left at the lowest level. They can still be read because the free
    // fake only notes the address and leaves the memory as it was.
    EXPECT_EQ(ld<u32>(ctx(), o + 4), PackageObject::vt);
    EXPECT_EQ(ld<u32>(ctx(), o + 56), LocatorSpriteSet::vt);
    EXPECT_EQ(g_freed.back(), o);
    // A null object is returned as it is.
    EXPECT_EQ(run(0x003046D0, 0u, 1u), 0u);
}

// The destructor's entry at the release of the storage, through the table: $a0 freed and returned,
// nothing else done.
TEST_F(EmitterObjectTest, TheDestructorsFreeEntryFreesAndReturnsA0) {
    g_calls.clear();
    g_freed.clear();
    // The flag argument is 0 and the block is freed all the same: this entry lies past the point
    // where the flag counts.
    EXPECT_EQ(run(0x00304800, o, 0u), o);
    EXPECT_TRUE(mine().empty());
    EXPECT_EQ(g_freed, (std::vector<u32>{o}));
}

// Hand-made drawables: the emitter's root answers through 0x00E40000, the sprite's through 0x00E50000.
class HoldTest : public EmitterObjectTest {
protected:
    void SetUp() override {
        EmitterObjectTest::SetUp();
        e = mem(720);
        d = mem(656);
        // Both drawables share one table, whose slot 88 attaches and slot 92 detaches. The log
        // tells them apart by the object's address.
        st<u32>(ctx(), e + 8, 0x00E60000);
        st<u32>(ctx(), d + 8, 0x00E60000);
        // The root is the part at byte 144 with its table pointer 16 bytes in, hence 160. That is
        // why the flag fake sees e + 144.
        st<u32>(ctx(), e + 160, 0x00E40000);
        st<u32>(ctx(), d + 160, 0x00E50000);
        PackageObject::owner.set(ctx(), o, owner);
        // A nonzero value means attached, so these tests begin in the attached state without
        // running an apply.
        EmitterObject::value.set(ctx(), o, 0x6000);
        g_calls.clear();
    }
    u32 e = 0, d = 0;
};

TEST_F(HoldTest, HoldPassesTheFlagAndReattachesOnRelease) {
    run(0x00303A90, o, 1u);  // no emitter yet: only the flag
    EXPECT_EQ(EmitterObject::hold.get(ctx(), o), 1);
    EXPECT_TRUE(mine().empty());
    EmitterObject::emitter.set(ctx(), o, e);
    run(0x00303A90, o, 1u);
    EXPECT_EQ(mine(), (std::vector<std::string>{"flag " + hx(e + 144) + " 1"}));
    // Letting go attaches again with the value kept during the hold, and only then passes the flag
    // 0 to the root.
    run(0x00303A90, o, 0u);
    EXPECT_EQ(mine(), (std::vector<std::string>{"e_attach " + hx(e) + " 6000 " + hx(owner + 64), "flag " + hx(e + 144) + " 0"}));
}

TEST_F(HoldTest, ReadyWaitsForTheReadAndBothDrawables) {
    // The answer is 1 only when the read is over and each drawable that exists says ready. An
    // absent one is not asked: with the emitter alone, a sprite answer of 0 does not matter. The
    // last case answers 2 and wants 1, so the result is a plain yes or no.
    struct Case {
        u32 loading;
        bool emitter, sprite;
        u32 e_ready, d_ready, want;
    } cases[] = {
        {1, true, true, 1, 1, 0}, {0, false, false, 0, 0, 1}, {0, true, false, 0, 1, 0},
        {0, true, false, 1, 0, 1}, {0, true, true, 1, 0, 0}, {0, false, true, 0, 2, 1},
    };
    for (const Case& c : cases) {
        g_loading = c.loading;
        g_root_ready[0] = c.e_ready;
        g_root_ready[1] = c.d_ready;
        EmitterObject::emitter.set(ctx(), o, c.emitter ? e : 0);
        PackageDrawableObject::drawable.set(ctx(), o, c.sprite ? d : 0);
        EXPECT_EQ(run(0x00303B10, o), c.want) << c.loading << c.emitter << c.sprite << c.e_ready << c.d_ready;
    }
}

TEST_F(HoldTest, DetachOnlyWhileAttached) {
    EmitterObject::emitter.set(ctx(), o, e);
    PackageDrawableObject::drawable.set(ctx(), o, d);
    run(0x00303BA0, o);
    // The first detach has set the value to 0, so the second finds nothing attached and calls
    // neither drawable.
    run(0x00303BA0, o);
    EXPECT_EQ(mine(), (std::vector<std::string>{"detach " + hx(e), "detach " + hx(d)}));
    EXPECT_EQ(EmitterObject::value.get(ctx(), o), 0u);
}

// The looping object adds an array of 80-byte records, one for each element whose name contains
// the wanted text. Apply at 0x003042E0 builds it, update at 0x003045F0 steps it, release at
// 0x00304540 frees it.
TEST_F(EmitterObjectTest, LoopingRecordsForTheNamedElementsAndTheTeardown) {
    u32 lo = mem(192);
    run(0x00304680, lo);
    EXPECT_EQ(ld<u32>(ctx(), lo + 4), LoopingEmitterObject::vt);
    EXPECT_EQ(ld<u32>(ctx(), lo + 56), LoopingEmitterObject::vt_set);
    memcpy(g_ram + LoopingEmitterObject::name, "spin", 5);
    // Matches none of the names below, so "spin" alone decides.
    memcpy(g_ram + LoopingEmitterObject::other_name, "zz", 3);
    // The text sits at the end of "x_spin" and at the start of "spinner", so both must be found:
    // indices 1 and 4, whose words are E1E1 and E1E4.
    const char* names[] = {"a", "x_spin", "b", "c", "spinner"};
    u32 recs = mem(112 * 5), elems = mem(20);
    for (u32 i = 0; i < 5; ++i) {
        memcpy(g_ram + recs + 112 * i + 64, names[i], strlen(names[i]) + 1);
        st<u32>(ctx(), elems + 4 * i, 0xE1E0 + i);
    }
    LayoutOwner::second_records.set(ctx(), owner, recs);
    st<u32>(ctx(), owner + 348, elems);
    PackageObject::owner.set(ctx(), lo, owner);
    // No locators yet: nothing is built, and every apply counts again.
    run(0x003042E0, lo, 1u, 0u);
    EXPECT_EQ(LoopingEmitterObject::records.get(ctx(), lo), 0u);
    EXPECT_EQ(LoopingEmitterObject::count.get(ctx(), lo), 0);
    LayoutOwner::second_count.set(ctx(), owner, 5);
    g_calls.clear();
    run(0x003042E0, lo, 1u, 0u);  // the value is unchanged, but the records are built
    u32 first = LoopingEmitterObject::records.get(ctx(), lo);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(LoopingEmitterObject::count.get(ctx(), lo), 2);
    // The array head in front of the first record holds the element size.
    EXPECT_EQ(ld<u32>(ctx(), first - 16), 80u);
    std::vector<std::string> want = {"bind " + hx(first) + " E1E1 600", "bind " + hx(first + 80) + " E1E4 600"};
    std::vector<std::string> got;
    for (const std::string& c : mine())
        if (c.rfind("bind", 0) == 0) got.push_back(c);
    EXPECT_EQ(got, want);
    ctx()->fpr[12] = 0.25f;
    // The records are stepped first; the emitter object's own update, seen by its load poll, comes
    // after them.
    run(0x003045F0, lo);
    got.clear();
    for (const std::string& c : mine())
        if (c.rfind("loop", 0) == 0 || c.rfind("load", 0) == 0) got.push_back(c);
    EXPECT_EQ(got, (std::vector<std::string>{"loop " + hx(first) + " 0.25", "loop " + hx(first + 80) + " 0.25",
                                             "load " + hx(lo + 136)}));
    g_loading = 1;
    run(0x00304540, lo);
    EXPECT_EQ(LoopingEmitterObject::records.get(ctx(), lo), 0u);
    EXPECT_EQ(LoopingEmitterObject::count.get(ctx(), lo), 2);  // kept
    EXPECT_EQ(g_freed.front(), first);
    g_calls.clear();
    g_freed.clear();
    // Through the locator sprite set part: five releases, the texture file, the same address freed.
    EXPECT_EQ(run(0x00305D70, lo + 16, 1u), lo);
    EXPECT_EQ(mine(), (std::vector<std::string>{"release16 " + hx(lo), "release16 " + hx(lo), "tf_release " + hx(lo + 72),
                                                "file_dtor " + hx(lo + 136), "image_dtor " + hx(lo + 72),
                                                "release16 " + hx(lo), "release16 " + hx(lo)}));
    EXPECT_EQ(g_freed.back(), lo);
    EXPECT_EQ(ld<u32>(ctx(), lo + 4), PackageObject::vt);
}

}  // namespace
