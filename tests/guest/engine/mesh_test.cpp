// Vertex streams, the VU1 upload headers, mesh chains and groups, and the fog member.
#include "tests/guest/engine/packet_fakes.h"

namespace guest {
GUEST_DECLARE_EU(func_002A31B0);
GUEST_DECLARE_EU(func_002A30A0);
GUEST_DECLARE_EU(func_002A2F00);
GUEST_DECLARE_EU(func_002A2CC0);
GUEST_DECLARE_EU(func_002A2B20);
GUEST_DECLARE_EU(func_002A2B00);
GUEST_DECLARE_EU(func_002A2FC0);
GUEST_DECLARE_EU(func_002A2A20);
GUEST_DECLARE_EU(func_002A2A80);
GUEST_DECLARE_EU(func_002A29B0);
GUEST_DECLARE_EU(func_002A2AE0);
GUEST_DECLARE_EU(func_0029F7D0);
GUEST_DECLARE_EU(func_0029FA90);
GUEST_DECLARE_EU(func_0029F990);
GUEST_DECLARE_EU(func_0029FD00);
GUEST_DECLARE_EU(func_0029FD30);
GUEST_DECLARE_EU(func_0029FE20);
GUEST_DECLARE_EU(func_0029FC10);
GUEST_DECLARE2(func_002A2950, 0x002A2950, 0x002A58A0);
GUEST_DECLARE_EU(func_002A25F0);
GUEST_DECLARE_EU(func_002A2860);
GUEST_DECLARE_EU(func_002A2070);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

void fake_array_construct(GuestContext* ctx, u32) {  // the header-writing form of 0x102580
    u32 block = arg<0>(ctx);
    ret(ctx, block != 0 ? block + 16 : 0);
}

// Starts each test with a freshly constructed stream object at v. The construct fake puts the data
// 16 bytes behind the allocated block, which matters when the freed addresses are checked.
class StreamTest : public EngineTest {
protected:
    const u32 v = 0x00600000;
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x00102580, fake_array_construct, "func_00102580");
        call(ctx(), func_002A31B0, 0, v);
    }
    // Each stream k has a 16-bit unit count, packed from v + 30 on.
    u16 units(u32 k) { return ld<u16>(ctx(), v + 30 + 2 * k); }
};

TEST_F(StreamTest, AllocationRoundsToFourUnitsAndOwnedStreamsStay) {
    struct Case {
        s32 count;
        u16 units;
    };
    for (Case c : {Case{5, 8}, Case{4, 4}, Case{1, 4}}) {
        // Constructed anew for each case, because a stream that is already owned would ignore the
        // next allocation.
        call(ctx(), func_002A31B0, 0, v);
        call(ctx(), func_002A2F00, 0, v, 0u, c.count, 1u, 0u);
        // Unit counts round up to a multiple of four: 5 becomes 8, 4 stays 4 and 1 becomes 4.
        EXPECT_EQ(units(0), c.units) << c.count;
        EXPECT_EQ(ld<u32>(ctx(), v + 4) & 1, 1u);  // allocated: owned
    }
    g_calls.clear();
    call(ctx(), func_002A2F00, 0, v, 0u, 9, 1u, 0u);  // owned already: untouched
    EXPECT_TRUE(g_calls.empty());
    // Zero and negative counts are refused, and stream 3 keeps its count of 0.
    for (s32 bad : {0, -3}) {
        call(ctx(), func_002A2CC0, 0, v, 0u, bad, 1u, 0u);
        EXPECT_EQ(units(3), 0u);
    }
    call(ctx(), func_002A2CC0, 0, v, 0x00700000u, 4, 2u, 0u);
    // Elements of this stream are 8 bytes apart, so element 3 lies 24 (0x18) bytes after the
    // placed address.
    EXPECT_EQ(call(ctx(), func_002A2B20, 0, v, 3), 0x00700018u);
    // Bit 3 of the ownership mask stays clear: memory placed by the caller is not the stream
    // object's to free.
    EXPECT_EQ(ld<u32>(ctx(), v + 4) & 8, 0u);
    st<u8>(ctx(), v + 44, 9);
    call(ctx(), func_002A2FC0, 0, v, 0x8001u);  // stream 4 allocated for the count
    EXPECT_EQ(ld<u16>(ctx(), v + 28), 0x8001u);
    // The tag's count field has 15 bits, so 0x8001 leaves 1 there, while v + 28 keeps the full
    // 16-bit value.
    EXPECT_EQ(ld<u64>(ctx(), v + 48) & 0x7FFF, 1u);
    u32 p4 = ld<u32>(ctx(), v + 24);
    EXPECT_EQ(call(ctx(), func_002A2B00, 0, v, 5), p4 + 40);
    EXPECT_EQ(call(ctx(), func_002A2FC0, 0, v, 0u), 0u);

    g_calls.clear();
    call(ctx(), func_002A30A0, 0, v, 0u);  // frees streams 0 and 4, never the placed stream 3
    auto freed = calls_to(0x00100430);
    ASSERT_EQ(freed.size(), 2u);
    // The free must get the start of the block, not the data pointer: p4 lies behind the 16-byte
    // header.
    EXPECT_EQ(freed[1].a[0], p4 - 16);
}

TEST_F(StreamTest, PrimFieldEditsKeepTheRestOfTheTag) {
    // The 11-bit PRIM field at bit 47 starts with all ones, and the bits below and above it hold a
    // pattern that the edits must not disturb.
    st<u64>(ctx(), v + 48, 0x1234ull | (0x7FFull << 47) | (1ull << 60));
    // Clearing every attribute bit still leaves the primitive type in the low three bits, hence 7.
    call(ctx(), func_002A2A20, 0, v, 0xFFFFu);
    EXPECT_EQ(call(ctx(), func_002A2AE0, 0, v), 7u);
    call(ctx(), func_002A2A80, 0, v, 0x7u);
    EXPECT_EQ(call(ctx(), func_002A2AE0, 0, v), 7u);
    call(ctx(), func_002A2A80, 0, v, 0x18u);
    // Replaces the type and keeps the attributes: 0x18 with type 4 gives 0x1C.
    call(ctx(), func_002A29B0, 0, v, 4u);
    EXPECT_EQ(call(ctx(), func_002A2AE0, 0, v), 0x1Cu);
    EXPECT_EQ(ld<u64>(ctx(), v + 48) & ~(0x7FFull << 47), 0x1234ull | (1ull << 60));
}

class UploadTest : public PacketTest {};

TEST_F(UploadTest, HeadersGrowThePacketByTheirQuadwords) {
    const u32 src = 0x00600000;
    // Distinct words make the source recognisable in the packet: 0x1000 can only be the first word
    // of the default matrix.
    for (u32 i = 0; i < 64; ++i) st<u32>(ctx(), 0x004B2650 + 4 * i, 0x1000 + i);
    // With a zero word here the header falls back to the default matrix.
    st<u32>(ctx(), src + 16, 0);
    call(ctx(), func_0029F7D0, 0, src, packet);
    EXPECT_EQ(written(), 8u);
    EXPECT_EQ(word(3, 0), 0x1000u);  // the default matrix after the colour quadword
    // A VIF UNPACK of five V4-32 quadwords to VU address 0x53: the colour in quadword 2 and the
    // four matrix rows in quadwords 3 to 6.
    EXPECT_EQ(word(1, 3), 0x6C050053u);

    // Moves the write position back to the start, so that written() counts the next header alone.
    st<u32>(ctx(), packet + 32, start);
    call(ctx(), func_0029FA90, 0, src, packet);
    EXPECT_EQ(written(), 3u);
    EXPECT_EQ(word(0, 0), 0x30000000u);
    EXPECT_EQ(word(0, 3), 0x10000000u);
    st<u32>(ctx(), packet + 32, start);
    call(ctx(), func_0029F990, 0, src, packet);
    EXPECT_EQ(written(), 15u);
    st<u32>(ctx(), packet + 32, start);
    call(ctx(), func_0029FD00, 0, src, packet);
    EXPECT_EQ(written(), 2u);
}

void item_packets(GuestContext* ctx, u32) { record(ctx, 0x00720034); }

TEST_F(UploadTest, TheChainSwitchesProgramsAndUploadsEachImageOnce) {
    recorder(0x00720034);
    recorder(0x00720024);
    fake(0x00720034, item_packets, "packets");
    // Slots +52 and +36 of the items' method table lead to the same fake, so an item that goes
    // through both is counted twice; slot +24 has its own recorder.
    st<u32>(ctx(), 0x00720000 + 52, 0x00720034);
    st<u32>(ctx(), 0x00720000 + 36, 0x00720034);
    st<u32>(ctx(), 0x00720000 + 24, 0x00720024);
    st<u32>(ctx(), 0x004B2320, 0x300);  // overlay limit
    st<u32>(ctx(), 0x004B2330, 0x10);   // common program
    const u32 items[3] = {0x00600000, 0x00600100, 0x00600200};
    auto build = [&](const u32 programs[3], const u32 images[3]) {
        for (int i = 0; i < 3; ++i) {
            // Construction comes first, so that the test's method table, programs and link are
            // what remains in the item.
            call(ctx(), func_0029FE20, 0, items[i]);
            st<u32>(ctx(), items[i], 0x00720000);
            call(ctx(), func_0029FD30, 0, items[i], programs[i], programs[i], 62u, images[i], images[i] ? 0x100u : 0u);
            // A link points at the next item's +64, not at its start, and 0 ends the chain.
            st<u32>(ctx(), items[i] + 68, i < 2 ? items[i + 1] + 64 : 0);
        }
    };
    const u32 resident[3] = {0x40, 0x40, 0x80}, none[3] = {0, 0, 0};
    build(resident, none);
    // The program address sits in the low bits of the call code: 0x14000000 with 0x40 for the
    // item's own program, and with 0x10 for the common one below.
    EXPECT_EQ(ld<u32>(ctx(), items[0] + 96), 0x14000040u);
    EXPECT_EQ(ld<u32>(ctx(), items[0] + 100), 0x14000010u);
    call(ctx(), func_0029FC10, 0, items[0], packet);
    EXPECT_EQ(written(), 2u);  // FLUSH before the first and the third item
    // Three items with two slot calls each.
    EXPECT_EQ(calls_to(0x00720034).size(), 6u);

    // All three items use the same program address, at the overlay limit, so only the image tells
    // whether an upload is needed: the second item reuses the first one's.
    const u32 overlay[3] = {0x300, 0x300, 0x300}, same[3] = {0x800000, 0x800000, 0x810000};
    build(overlay, same);
    EXPECT_EQ(ld<u32>(ctx(), items[0] + 84), 0x800000u);
    st<u32>(ctx(), packet + 32, start);
    call(ctx(), func_0029FC10, 0, items[0], packet);
    EXPECT_EQ(written(), 2u);  // two different images
    // 0x2FF is just below the overlay limit, so the program counts as resident and the image
    // passed with it is not kept.
    call(ctx(), func_0029FD30, 0, items[0], 0x2FFu, 0x2FFu, 0u, 0x800000u, 0x100u);
    EXPECT_EQ(ld<u32>(ctx(), items[0] + 84), 0u);

    const u32 g = 0x00610000;
    call(ctx(), func_002A2950, 0, g, 0u);
    st<u32>(ctx(), packet + 32, start);
    call(ctx(), func_002A25F0, 0, g, packet);
    // A group without a chain adds nothing to the packet.
    EXPECT_EQ(written(), 0u);
    call(ctx(), func_002A2950, 0, g, items[0]);
    g_calls.clear();
    call(ctx(), func_002A2860, 0, g);
    // Slot +24 is called once per item, and afterwards both the items' links and the group's head
    // are cleared.
    EXPECT_EQ(calls_to(0x00720024).size(), 3u);
    for (u32 i : items) EXPECT_EQ(ld<u32>(ctx(), i + 68), 0u);
    EXPECT_EQ(ld<u32>(ctx(), g + 36), 0u);
}

TEST_F(EngineTest, FogCoefficientsSaturateWithoutInfinities) {
    recorder(0x002B0C70);
    const u32 fog = 0x00600000, rgb = 0x00600100;
    st<u8>(ctx(), rgb, 0xFF);
    call(ctx(), func_002A2070, 0, fog, rgb, 1.0f, 2.0f, 0.0f, 1.0f);
    // The two coefficients describe the line -z + 2, which is 1 at distance 1 and 0 at distance 2.
    EXPECT_EQ(ld_f(ctx(), fog + 8), -1.0f);
    EXPECT_EQ(ld_f(ctx(), fog + 12), 2.0f);
    // The colour byte is passed on unsigned: 0xFF arrives as 255.
    EXPECT_EQ(calls_to(0x002B0C70)[0].a[1], 255u);
    call(ctx(), func_002A2070, 0, fog, rgb, 1.0f, 1.0f, 0.0f, 1.0f);
    // Equal distances leave a span of zero, yet the results stay finite: minus half the largest
    // float here, and the largest float for the offset.
    EXPECT_FLOAT_EQ(ld_f(ctx(), fog + 8), -1.70141173e38f);
    EXPECT_EQ(ld_f(ctx(), fog + 12), 3.40282347e38f);
}

}  // namespace
