// The IOP reboot and synchronisation, and the game's IOP start-up over them: its texts in
// order, the clients it resets, the resident object, and the two deleting destructors.
#include <set>

#include "tests/guest/sdk_kernel_sif/sif_fixture.h"

namespace sif_test {
namespace {

using namespace guest;

constexpr u32 PATH = 0x00300000;
constexpr u32 USER_TABLE = 0x00301000;
constexpr u32 RESET_CALLBACK = 0x01F00600;
constexpr u32 REBOOT = 0x00117CE8, SYNC = 0x00117C98, STARTUP = 0x001020D0;

std::vector<std::pair<u32, u32>> g_told;  // event, argument
void reset_callback(GuestContext* ctx, u32) { g_told.push_back({arg<0>(ctx), arg<1>(ctx)}); }

class IopStartupTest : public SifTest {
protected:
    void SetUp() override {
        SifTest::SetUp();
        g_told.clear();
        add(RESET_CALLBACK, reset_callback, "reset_callback");
    }
    void fresh(Release r) {
        TearDown();
        SetUp();
        use_release(r);
        add(RESET_CALLBACK, reset_callback, "reset_callback");
    }
    u32 word(u32 at) { return ld<u32>(ctx(), at); }
    std::string reset_path() {
        auto b = guest_bytes(a().reset_packet + 24, word(a().reset_packet + 16));
        return std::string(b.begin(), b.end());
    }
    // One callback in the built-in table (0xB1) and one in a user table (0x01).
    void callbacks() {
        st<u32>(ctx(), a().reset_builtin + 16 * 4, RESET_CALLBACK);
        st<u32>(ctx(), a().reset_builtin + 16 * 4 + 4, 0xB1);
        st<u32>(ctx(), a().reset_user_table, USER_TABLE);
        st<u32>(ctx(), a().reset_user_count, 2);
        st<u32>(ctx(), USER_TABLE + 16, RESET_CALLBACK);
        st<u32>(ctx(), USER_TABLE + 20, 0x01);
    }
    // A block of the game heap.
    u32 allocate(u32 size) { return run(0x00100670, {size}); }
    bool in_use(u32 payload) { return ld<u16>(ctx(), payload - 64 + 8) & 1; }
};

TEST_F(IopStartupTest, TheRebootRequestTakesPathsThatFitBehindThePrefix) {
    for (Release r : {EU, JP}) {
        fresh(r);
        run(0x001120C0, {0});
        put_string(PATH, std::string(70, 'q'));
        EXPECT_EQ(run(REBOOT, {PATH}), 0u);
        EXPECT_EQ(word(a().rpc_ready), 1u);  // refused before anything was shut down
        EXPECT_EQ(word(a().reset_packet + 8), 0u);

        put_string(PATH, std::string(69, 'p'));
        EXPECT_EQ(run(REBOOT, {PATH}), 1u);
        EXPECT_EQ(word(a().rpc_ready), 0u);
        EXPECT_EQ(word(a().command_ready), 0u);
        EXPECT_EQ(reset_path(), "rom0:UDNL " + std::string(69, 'p'));

        put_string(PATH, "");
        EXPECT_EQ(run(REBOOT, {PATH}), 1u);
        EXPECT_EQ(reset_path(), "rom0:UDNL ");
    }
}

TEST_F(IopStartupTest, SyncSucceedsAtOnceAndTellsTheCallbacksBuiltInFirst) {
    callbacks();
    EXPECT_EQ(run(SYNC), 1u);
    EXPECT_EQ(g_told, (std::vector<std::pair<u32, u32>>{{1, 0xB1}, {1, 0x01}}));
    for (Release r : {EU, JP}) {
        fresh(r);
        EXPECT_EQ(run(SYNC), 1u);
        EXPECT_EQ(word(a().console_open), 0u);  // the console output is opened again at its next use
        // The console flag's clearing leaves the upper half of its address in $v0.
        EXPECT_EQ(run(0x0010FAE0), r == EU ? 0x003D0000u : 0x003E0000u);
    }
}

TEST_F(IopStartupTest, ARebootRoundTripRepeatsBothHandshakes) {
    std::string log = captured([&] {
        run(0x001120C0, {0});
        put_string(PATH, "cdrom0:\\IOPRP.IMG;1");
        EXPECT_EQ(run(REBOOT, {PATH}), 1u);
        EXPECT_EQ(kernel_reg(0x80000000), 0u);
        EXPECT_EQ(run(SYNC), 1u);
        run(0x001120C0, {0});
    });
    EXPECT_NE(log.find("command 80000003 not implemented"), std::string::npos) << log;
    EXPECT_EQ(count_of(log, "INIT_CMD: EE receive buffer 00501480"), 4) << log;
    EXPECT_EQ(count_of(log, "INIT_CMD opt 1"), 2) << log;
    EXPECT_EQ(word(a().rpc_ready), 1u);
    EXPECT_EQ(kernel_reg(0x80000000), 0x1F000u);
    EXPECT_EQ(kernel_reg(0x80000002), 1u);
}

TEST_F(IopStartupTest, TheStartUpPrintsItsTextsInOrder) {
    const Addresses& ad = a();
    put_string(ad.texts_separator, "----\n");
    put_string(ad.texts_opening, "IOP start\n");
    put_string(ad.texts_closing, "IOP ready\n");
    put_string(ad.iop_image, "cdrom0:\\IOPRP.IMG;1");
    const struct {
        u32 offset;
        const char* text;
    } disc_texts[] = {{0x000, "bad disc\n"}, {0x020, "PS2 DVD\n"}, {0x040, "PS2 CD\n"}, {0x130, "no disc\n"},
                      {0x150, "unknown disc\n"}};
    for (const auto& t : disc_texts) put_string(ad.disc_texts + t.offset, t.text);
    std::string out = captured([&] { run(STARTUP); });
    // The guest's own lines, among the log lines.
    const std::set<std::string> known = {"----", "IOP start", "IOP ready", "bad disc", "PS2 DVD", "PS2 CD",
                                          "no disc", "unknown disc"};
    std::string texts;
    for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = out.substr(at, end - at);
        if (known.count(line)) texts += line + "|";
    }
    EXPECT_EQ(texts, "----|IOP start|----|PS2 DVD|----|IOP ready|----|") << out;
    EXPECT_EQ(count_of(out, "sceCdInit(0)"), 2) << out;
}

TEST_F(IopStartupTest, TheStartUpLeavesTheIopHeapBoundTheOtherClientsResetAndAResidentObject) {
    fresh(EU);
    const Addresses& ad = a();
    st<s32>(ctx(), ad.loader_bound, 0);
    st<u32>(ctx(), ad.file_ready, 1);
    std::string out = captured([&] { run(STARTUP); });
    EXPECT_EQ(count_of(out, "command 80000003 not implemented"), 1) << out;
    EXPECT_NE(out.find("bind to server 80000003 (iopheap)"), std::string::npos) << out;
    EXPECT_EQ((s32)word(ad.heap_bound), 0);
    EXPECT_EQ((s32)word(ad.loader_bound), -1);
    EXPECT_EQ(word(ad.file_ready), 0u);
    EXPECT_EQ(word(ad.rpc_ready), 1u);
    EXPECT_EQ(word(ad.command_ready), 1u);
    // The resident object: four bytes of the game heap holding its class table.
    u32 object = word(ad.resident);
    ASSERT_NE(object, 0u);
    EXPECT_EQ(word(object), ad.class_table);
    EXPECT_TRUE(in_use(object));
}

// The Japanese start-up runs as far as its resident object: the game heap takes the engine's
// interrupt lock, whose Japanese address no description gives, so the Japanese program ends there.
TEST_F(IopStartupTest, TheJapaneseStartUpStopsAtTheEngineLockOfItsHeap) {
    fresh(JP);
    const Addresses& ad = a();
    st<s32>(ctx(), ad.loader_bound, 0);
    st<u32>(ctx(), ad.file_ready, 1);
    EXPECT_DEATH(run(STARTUP), "call to func_002A8650, which is not built for the Japanese release and has no address there");
}

TEST_F(IopStartupTest, TheDiscTypeLineNamesTheRuntimesPlayStation2Dvd) {
    // The runtime always answers a PlayStation 2 DVD; the function's result is that type.
    put_string(a().disc_texts + 0x20, "PS2 DVD\n");
    std::string out = captured([&] { EXPECT_EQ(run(0x00101F50), 0x14u); });
    EXPECT_NE(out.find("PS2 DVD"), std::string::npos) << out;
}

TEST_F(IopStartupTest, DeletingDestructorsReleaseByTheirFlag) {
    const struct {
        u32 function, flag;
        bool array_released, object_released;
    } cases[] = {
        {0x00101F00, 0, false, false},      {0x00101F00, 1, false, true},      {0x00101F00, 0xFFFF8000, false, false},
        {0x001021E0, 0, false, false},      {0x001021E0, 1, true, true},       {0x001021E0, 0xFFFF8000, true, false},
        {0x001021E0, 0x00010000, true, false},
    };
    for (const auto& c : cases) {
        g_fake_calls.clear();
        u32 object = allocate(16);
        ASSERT_NE(object, 0u);
        st<u32>(ctx(), object, 0x1234);
        EXPECT_EQ(run(c.function, {object, c.flag}), object);
        EXPECT_EQ(in_use(object), !c.object_released) << std::hex << c.function << " " << c.flag;
        auto arrays = fake_calls("pointer_array_release");
        EXPECT_EQ(arrays.size(), c.array_released ? 1u : 0u) << std::hex << c.function << " " << c.flag;
        for (const FakeCall& f : arrays) {
            EXPECT_EQ(f.a0, object + 4);
            EXPECT_EQ(f.a1, 0u);  // the storage only, not the array record
        }
        if (!c.object_released) {
            EXPECT_EQ(word(object), c.function == 0x00101F00 ? a().class_table : 0x1234u);
        }
    }
    g_fake_calls.clear();
    EXPECT_EQ(run(0x00101F00, {0, 1}), 0u);
    EXPECT_EQ(run(0x001021E0, {0, 1}), 0u);
    EXPECT_TRUE(g_fake_calls.empty());
}

}  // namespace
}  // namespace sif_test
