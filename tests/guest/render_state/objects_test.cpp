// The small records: file sources and openers, ColourMember, KindParam, ArrayPairRecord and the
// pad actuator record.
#include <algorithm>

#include "tests/guest/render_state/rs_test.h"

namespace {

using namespace guest;
using namespace rs_test;

class Objects : public RenderStateTest {};

// The record owns a private copy of the name, so the caller may reuse its own string. The
// constructor, the name getter and the destructor are run in the order an owner would use them.
TEST_F(Objects, FileSourceKeepsACopyOfItsName) {
    u32 name = mem(16), source = mem(16);
    put_string(name, "SE.AFS");
    EXPECT_EQ(run(ctx(), func_002AD620, source, name), source);
    // The request is the length plus the terminator: "SE.AFS" has 6 characters, so 7 bytes are
    // asked for.
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 7u);
    u32 copy = FileSource::name.get(ctx(), source);
    EXPECT_NE(copy, name);
    EXPECT_EQ(ld<u32>(ctx(), copy), ld<u32>(ctx(), name));
    EXPECT_EQ(ld<u8>(ctx(), copy + 6), 0);
    // A size of -1 means not yet known; func_002AD4D0 depends on it to decide whether a file must
    // be opened.
    EXPECT_EQ(FileSource::size.get(ctx(), source), -1);
    EXPECT_EQ(FileSource::table.get(ctx(), source), 0x004DADF0u);
    EXPECT_EQ(run(ctx(), func_002AD5B0, source), copy);
    run(ctx(), func_002AD5C0, source, 1u);
    // The name goes first and the record second, because the pointer to the name lives inside the
    // record. Flag 1 is what asks for the record itself to be released.
    EXPECT_EQ(g_freed, (std::vector<u32>{copy, source}));
    // Without a name: +0 stays 0 and the destructor releases 0 all the same.
    u32 bare = mem(16);
    run(ctx(), func_002AD620, bare, 0u);
    EXPECT_EQ(FileSource::name.get(ctx(), bare), 0u);
    g_calls.clear();
    // With flags 0 the record's own memory stays, so the single release recorded here is the one
    // for the name.
    run(ctx(), func_002AD5C0, bare, 0u);
    ASSERT_EQ(calls_to(0x00100430).size(), 1u);
    EXPECT_EQ(calls_to(0x00100430)[0].a[0], 0u);
    // Makes the test heap refuse a request of 7 bytes, which is what copying the same
    // six-character name asks for again.
    g_fail_bytes = 7;
    EXPECT_DEATH(run(ctx(), func_002AD620, source, name), "func_002AD620: the game heap has no block of 7 bytes");
}

// The size query builds a temporary opener, asks it for the size, deletes it and stores the answer
// in the source. Both kinds that have an opener go through the same sequence.
TEST_F(Objects, SizeIsLearntOnceThroughAShortLivedOpener) {
    for (u32 kind : {0u, 1u}) {
        g_calls.clear();
        u32 source = mem(16);
        run(ctx(), func_002AD620, source, 0u);
        st<u32>(ctx(), source + 12, kind);  // what the tests' kind query answers
        g_opener_size = 12345;
        EXPECT_EQ(run(ctx(), func_002AD4D0, source), 12345u);
        // Changing the opener's answer exposes a second query: 99 would come back if the file were
        // opened again, while the stored 12345 proves it was not.
        g_opener_size = 99;
        EXPECT_EQ(run(ctx(), func_002AD4D0, source), 12345u);
        // The kind picks the opener's constructor: kind 1 goes to 0x0029D980, kind 0 to
        // 0x0029DE20. The count of one after two queries shows that the second used the stored
        // size.
        u32 opener_ctor = kind == 1 ? 0x0029D980 : 0x0029DE20;
        ASSERT_EQ(calls_to(opener_ctor).size(), 1u);
        EXPECT_EQ(calls_to(opener_ctor)[0].a[1], source);
        // The opener is a 12-byte heap object, the same size as the base opener in the next test.
        EXPECT_EQ(calls_to(0x00100670)[0].a[0], 12u);
        ASSERT_EQ(calls_to(FN_OPENER_DELETE).size(), 1u);
        // The object deleted must be the one just constructed, and flag 1 makes the delete release
        // its memory too. Otherwise each first query would leave an opener behind.
        EXPECT_EQ(calls_to(FN_OPENER_DELETE)[0].a[0], calls_to(opener_ctor)[0].a[0]);
        EXPECT_EQ(calls_to(FN_OPENER_DELETE)[0].a[1], 1u);
    }
    // A size already known never opens the file.
    u32 known = mem(16);
    run(ctx(), func_002AD620, known, 0u);
    // Zero is a valid known size. Just -1 triggers a query, so an empty file is not opened again
    // and again.
    FileSource::size.set(ctx(), known, 0);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_002AD4D0, known), 0u);
    EXPECT_TRUE(g_calls.empty());
    st<u32>(ctx(), known + 12, 2);
    // The size has to go back to unknown first; with the stored 0 the query would return before it
    // looked at the kind.
    FileSource::size.set(ctx(), known, -1);
    EXPECT_DEATH(run(ctx(), func_002AD4D0, known), "kind 2 has no opener");
}

TEST_F(Objects, FileOpenerBase) {
    u32 opener = mem(12);
    EXPECT_EQ(run(ctx(), func_002AD6E0, opener), opener);
    EXPECT_EQ(FileOpener::table.get(ctx(), opener), 0x004DADD0u);
    // As a signed number these flags are -1, and a destructor releases the object just for a
    // positive value.
    run(ctx(), func_002AD690, opener, 0xFFFFFFFFu);
    EXPECT_TRUE(g_freed.empty());
    run(ctx(), func_002AD690, opener, 1u);
    EXPECT_EQ(g_freed, std::vector<u32>{opener});
    // A null object is accepted even with the release flag set, and 0 is handed back.
    EXPECT_EQ(run(ctx(), func_002AD690, 0u, 1u), 0u);
}

// The draw runs in a fixed order: the extra object, the attached objects by index, then the
// member's own upload. Absent parts are null and skipped, which the first draw shows.
TEST_F(Objects, ColourMemberDrawsItsExtraObjectItsAttachmentsThenItself) {
    u32 member = mem(52), chain = new_chain(16);
    run(ctx(), func_002B2810, member);
    EXPECT_EQ(ColourMember::table.get(ctx(), member), 0x004DB0F0u);
    for (u32 k = 0; k < 16; k += 4) EXPECT_EQ(ld_f(ctx(), member + k), 1.0f);
    EXPECT_EQ(ColourMember::matrix.get(ctx(), member), 0u);
    EXPECT_EQ(ColourMember::extra.get(ctx(), member), 0u);
    EXPECT_EQ(ColourMember::attached.get(ctx(), member), 0u);
    // Alone: just the colour and matrix upload.
    run(ctx(), func_002B2700, member, chain);
    ASSERT_EQ(g_calls.back().address, 0x0029F7D0u);
    EXPECT_EQ(g_calls.back().a[0], member);
    EXPECT_EQ(g_calls.back().a[1], chain);
    // With an extra object (table at its +20, slot +32) and two attached objects (table at +8, slot +16).
    u32 extra_table = mem(48), item_table = mem(32), extra = mem(32), items[2] = {mem(16), mem(16)};
    // The recorder functions stand in the guest tables at the slots the draw calls through, so
    // each indirect call leaves its object's address in g_calls.
    slot(extra_table, 32, FN_RECORDER);
    slot(item_table, 16, FN_ITEM_DRAW);
    st<u32>(ctx(), extra + 20, extra_table);
    u32 array = mem(24), data = mem(8);
    for (u32 i = 0; i < 2; ++i) {
        st<u32>(ctx(), items[i] + 8, item_table);
        st<u32>(ctx(), data + 4 * i, items[i]);
    }
    // The attached array keeps its data pointer at +0 and its element count at +16; the draw walks
    // that many pointers.
    st<u32>(ctx(), array, data);
    st<s32>(ctx(), array + 16, 2);
    ColourMember::extra.set(ctx(), member, extra);
    ColourMember::attached.set(ctx(), member, array);
    g_calls.clear();
    run(ctx(), func_002B2700, member, chain);
    std::vector<u32> order;
    // The final upload is written as 0 and other calls as their object, so the list compares as a
    // plain drawing order.
    for (const Call& c : g_calls) order.push_back(c.address == 0x0029F7D0 ? 0 : c.a[0]);
    EXPECT_EQ(order, (std::vector<u32>{extra, items[0], items[1], 0}));
    // The low 16 bits of 0x10000 are zero, so this is no request to release the member although
    // the whole word is positive.
    run(ctx(), func_002B27C0, member, 0x10000u);
    EXPECT_TRUE(g_freed.empty());
    run(ctx(), func_002B27C0, member, 1u);
    // Just the member is released. The extra object, the array and the attached objects are still
    // set here, so they remain their owners' responsibility.
    EXPECT_EQ(g_freed, std::vector<u32>{member});
}

TEST_F(Objects, KindParamsAndTheirDestructorChain) {
    u32 value = mem(16), vector = mem(16);
    for (u32 k = 0; k < 4; ++k) {
        // The components are all different: value holds 0.25, 0.5, 0.75, 1.0 and vector holds -1,
        // -2, -3, -4. A wrong offset therefore shows up as a wrong number.
        st_f(ctx(), value + 4 * k, 0.25f * (f32)(k + 1));
        st_f(ctx(), vector + 4 * k, -(f32)(k + 1));
    }
    struct Case {
        GuestFunction build, destroy;
        s32 kind;
        u32 table;
    };
    const Case cases[] = {{func_002B3190, func_002B3140, -1, 0x004DB190}, {func_002B3100, func_002B30A0, 0, 0x004DB170},
                          {func_002B3040, func_002B2FE0, 1, 0x004DB150}, {func_002B3230, func_002B31D0, 2, 0x004DB1B0}};
    for (const Case& c : cases) {
        u32 p = mem(80);
        // The scalar travels in floating-point register 12, apart from the integer arguments, so
        // it must be loaded before the constructor is called.
        ctx()->fpr[12] = 3.5f;
        EXPECT_EQ(call(ctx(), c.build, 0u, p, value, vector), p);
        EXPECT_EQ(KindParam::kind.get(ctx(), p), c.kind);
        EXPECT_EQ(KindParam::table.get(ctx(), p), c.table);
        // This is the fourth component of value, 0.25 x 4 = 1.0, so the value occupies +0 to +15.
        EXPECT_EQ(ld_f(ctx(), p + 12), 1.0f);
        // Kinds 1 and 2 also store the vector, from +48; its first component is -1.
        if (c.kind >= 1) {
            EXPECT_EQ(ld_f(ctx(), p + 48), -1.0f);
        }
        if (c.kind == 2) {
            EXPECT_EQ(KindParam::scalar.get(ctx(), p), 3.5f);
        }
        g_freed.clear();
        EXPECT_EQ(run(ctx(), c.destroy, p, 1u), p);
        EXPECT_EQ(g_freed, std::vector<u32>{p});  // freed once, by the outermost destructor
        // Each destructor ends by putting back the base table, the one that kind -1 starts with,
        // so the chain ran down to the base.
        EXPECT_EQ(KindParam::table.get(ctx(), p), 0x004DB190u);
        EXPECT_EQ(run(ctx(), c.destroy, 0u, 1u), 0u);
    }
}

// A parameter is applied as (parameter, light set), but the light functions take (light set,
// parameter). The two addresses serve merely as distinguishable values.
TEST_F(Objects, KindParamsApplyThroughTheLightSetWithTheArgumentsExchanged) {
    const struct {
        GuestFunction apply;
        u32 light;
    } cases[] = {{func_002B3090, 0x002A5850}, {func_002B2FD0, 0x002A57C0}, {func_002B31C0, 0x002A5740}};
    for (auto c : cases) {
        g_calls.clear();
        run(ctx(), c.apply, 0x00C01000u, 0x00C02000u);
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].address, c.light);
        EXPECT_EQ(g_calls[0].a[0], 0x00C02000u);
        EXPECT_EQ(g_calls[0].a[1], 0x00C01000u);
    }
}

TEST_F(Objects, ArrayPairRecordIsSetOnceAndReleasesWhatItOwns) {
    u32 r = mem(20);
    run(ctx(), func_002B26D0, r);
    EXPECT_EQ(ArrayPairRecord::table.get(ctx(), r), 0x004DB0D0u);
    // Arguments are the record, first array, second array, count and ownership flag. The result is
    // 1 when the values were taken and 0 when they were refused.
    EXPECT_EQ(run(ctx(), func_002B2600, r, 0x100u, 0x200u, 0u, 1u), 1u);  // a count of 0 keeps it settable
    EXPECT_EQ(run(ctx(), func_002B2600, r, 0x110u, 0x210u, 3u, 1u), 1u);
    // Refused, because the count is already 3. The checks below confirm that the earlier arrays,
    // count and ownership survive the attempt.
    EXPECT_EQ(run(ctx(), func_002B2600, r, 0x120u, 0x220u, 4u, 0u), 0u);
    EXPECT_EQ(ArrayPairRecord::first.get(ctx(), r), 0x110u);
    EXPECT_EQ(ArrayPairRecord::count.get(ctx(), r), 3u);
    EXPECT_EQ(ArrayPairRecord::owns.get(ctx(), r), 1);
    run(ctx(), func_002B2630, r, 0u);
    // The first array was set as 0x110 and is released at 0x100, 16 bytes lower where its header
    // begins. The second, 0x210, is released at its own address. Flags 0 keep the record.
    EXPECT_EQ(g_freed, (std::vector<u32>{0x100, 0x210}));  // the first at its array header
    EXPECT_EQ(ArrayPairRecord::count.get(ctx(), r), 0u);
    EXPECT_EQ(ArrayPairRecord::owns.get(ctx(), r), 0);
    // Owning with no first array: only the second goes; not owning: nothing, the count is cleared.
    g_freed.clear();
    run(ctx(), func_002B26D0, r);
    run(ctx(), func_002B2600, r, 0u, 0x300u, 2u, 1u);
    // The owned array goes whatever the flags say; they decide just about the record, and the low
    // half of 0x10000 is zero.
    run(ctx(), func_002B2630, r, 0x10000u);
    EXPECT_EQ(g_freed, std::vector<u32>{0x300});
    g_freed.clear();
    // No new construction is needed here, since the destructor left the count at 0 and the record
    // can be set again.
    run(ctx(), func_002B2600, r, 0x400u, 0x500u, 2u, 0u);
    run(ctx(), func_002B2630, r, 1u);
    EXPECT_EQ(g_freed, std::vector<u32>{r});
    EXPECT_EQ(run(ctx(), func_002B2630, 0u, 1u), 0u);
}

// Gives each test a pad channel and an actuator record whose six output bytes lie at +8 to +13.
class Actuator : public RenderStateTest {
protected:
    u32 pad = 0, record = 0;
    void SetUp() override {
        // The base set-up has to come first, because the guest context and memory are used right
        // after it.
        RenderStateTest::SetUp();
        pad = mem(64);
        // Port 1 and slot 0 differ, so a call that receives the wrong one of the two can be told
        // apart.
        PadChannel::port.set(ctx(), pad, 1);
        PadChannel::slot.set(ctx(), pad, 0);
        st<u8>(ctx(), 0x004FFCA0, 0xFF);
        record = mem(16);
    }
    std::vector<u8> output() {
        std::vector<u8> out;
        for (u32 i = 0; i < 6; ++i) out.push_back(ld<u8>(ctx(), record + 8 + i));
        return out;
    }
};

TEST_F(Actuator, AlignmentMapsTheLowestActuatorOfEachKind) {
    struct Case {
        // The list gives the kind of each actuator by index. For {1, 0}, actuator 0 has kind 1 and
        // actuator 1 has kind 0, so align[0] = 1 and align[1] = 0. In {0, 1, 0, 1} the later
        // duplicates are ignored, and kinds other than 0 and 1 stay unmapped at 0xFF.
        std::vector<u32> items;
        std::vector<u8> align;
    };
    const Case cases[] = {
        {{}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {{1, 0}, {1, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {{0, 1, 0, 1}, {0, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {{2, 7}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        g_actuator_sent.clear();
        g_actuator_items = c.items;
        // A non-zero fill proves that the constructor clears the six bytes itself.
        for (u32 i = 0; i < 6; ++i) st<u8>(ctx(), record + 8 + i, 0x55);
        EXPECT_EQ(run(ctx(), func_002B2BB0, record, pad), record);
        EXPECT_EQ(PadActuatorRecord::table.get(ctx(), record), 0x004DB100u);
        EXPECT_EQ(PadActuatorRecord::pad.get(ctx(), record), pad);
        ASSERT_EQ(g_actuator_sent.size(), 1u);
        EXPECT_EQ(g_actuator_sent[0], c.align);
        EXPECT_EQ(calls_to(0x00138560).back().a[0], 1u);
        EXPECT_EQ(output(), std::vector<u8>(6, 0));
        EXPECT_EQ(PadActuatorRecord::on.get(ctx(), record), 0);
    }
    // A pad that is not ready: nothing aligned, the bytes left as they are.
    g_pad_ready = 0;
    g_actuator_sent.clear();
    st<u8>(ctx(), record + 8, 9);
    run(ctx(), func_002B2BB0, record, pad);
    EXPECT_TRUE(g_actuator_sent.empty());
    EXPECT_EQ(ld<u8>(ctx(), record + 8), 9);
    // The constructor without a pad leaves the pad pointer null.
    run(ctx(), func_002B2B90, record);
    EXPECT_EQ(PadActuatorRecord::pad.get(ctx(), record), 0u);
}

TEST_F(Actuator, ValuesGoOutOnlyWhileOutputIsOn) {
    g_actuator_items = {0, 1};
    run(ctx(), func_002B2BB0, record, pad);
    // Drops the alignment that the constructor sent, since alignments and output values are
    // recorded in the same list.
    g_actuator_sent.clear();
    run(ctx(), func_002B2960, record, 300u);  // low 8 bits: 44
    EXPECT_EQ(ld<u8>(ctx(), record + 9), 44);
    EXPECT_TRUE(g_actuator_sent.empty());  // off: kept only
    run(ctx(), func_002B2A80, record);
    run(ctx(), func_002B2A80, record);  // already on: sent once
    ASSERT_EQ(g_actuator_sent.size(), 1u);
    EXPECT_EQ(g_actuator_sent[0], (std::vector<u8>{0, 44, 0, 0, 0, 0}));
    EXPECT_EQ(run(ctx(), func_002B2950, record), 1u);
    // Sets the byte at +8. Output is on by now, so the whole six-byte block goes out at once, with
    // the earlier 44 still in it.
    run(ctx(), func_002B29C0, record, 1u);
    ASSERT_EQ(g_actuator_sent.size(), 2u);
    EXPECT_EQ(g_actuator_sent[1], (std::vector<u8>{1, 44, 0, 0, 0, 0}));
    // Off sends six zeros; the record keeps its bytes. Off while off sends nothing.
    run(ctx(), func_002B2A20, record);
    ASSERT_EQ(g_actuator_sent.size(), 3u);
    EXPECT_EQ(g_actuator_sent[2], std::vector<u8>(6, 0));
    EXPECT_EQ(output(), (std::vector<u8>{1, 44, 0, 0, 0, 0}));
    run(ctx(), func_002B2A20, record);
    EXPECT_EQ(g_actuator_sent.size(), 3u);
    EXPECT_EQ(run(ctx(), func_002B2950, record), 0u);
}

// The on flag follows what the pad accepted, not what was asked for, in both directions.
TEST_F(Actuator, RefusedTransfersKeepTheState) {
    run(ctx(), func_002B2BB0, record, pad);
    g_actuator_send_result = 0;
    run(ctx(), func_002B2A80, record);
    EXPECT_EQ(PadActuatorRecord::on.get(ctx(), record), 0);  // on only once a transfer was accepted
    g_actuator_send_result = 1;
    run(ctx(), func_002B2A80, record);
    EXPECT_EQ(PadActuatorRecord::on.get(ctx(), record), 1);
    g_actuator_send_result = 0;
    run(ctx(), func_002B2A20, record);
    EXPECT_EQ(PadActuatorRecord::on.get(ctx(), record), 1);  // a refused stop: tried again later
    g_actuator_send_result = 1;
    g_pad_ready = 0;
    // Remembers the count so that the next call can be shown to add no transfer although output is
    // on.
    size_t sent = g_actuator_sent.size();
    run(ctx(), func_002B2960, record, 5u);  // not ready: stored, not sent
    EXPECT_EQ(g_actuator_sent.size(), sent);
    run(ctx(), func_002B2A20, record);  // the stop does not ask whether the pad is ready
    EXPECT_EQ(PadActuatorRecord::on.get(ctx(), record), 0);
}

TEST_F(Actuator, AssignmentAndDestructor) {
    u32 other = mem(16);
    run(ctx(), func_002B2BB0, record, pad);
    st<u8>(ctx(), record + 9, 77);
    PadActuatorRecord::on.set(ctx(), record, 1);
    run(ctx(), func_002B2B90, other);
    // Assignment copies the pad, the output bytes and the on flag, and returns its destination.
    // The destination is constructed first without a pad, so the pad found in it must come from
    // the copy.
    EXPECT_EQ(run(ctx(), func_002B2AF0, other, record), other);
    EXPECT_EQ(PadActuatorRecord::pad.get(ctx(), other), pad);
    EXPECT_EQ(ld<u8>(ctx(), other + 9), 77);
    EXPECT_EQ(PadActuatorRecord::on.get(ctx(), other), 1);
    run(ctx(), func_002B2B40, other, 0xFFFFFFFFu);
    EXPECT_TRUE(g_freed.empty());
    run(ctx(), func_002B2B40, other, 1u);
    EXPECT_EQ(g_freed, std::vector<u32>{other});
}

}  // namespace
