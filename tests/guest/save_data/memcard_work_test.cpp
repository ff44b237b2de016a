// The card request layer over a fake memory-card client: requests sent or refused, the poll's
// request states and error classes, the close, the icon description and the card service set-up.
#include "tests/guest/save_data/save_data_fixture.h"

namespace save_data_test {
namespace {

// Guest addresses of the work area under test and of a scratch area for the strings and numbers
// passed to it.
constexpr u32 kWork = 0x00610000, kStrings = 0x00618000;

struct FakeCard {
    s32 accept = 0;       // what every request function answers
    s32 done = 1;         // what the completion check answers
    u32 result = 0;       // the result word a finished request reports
    s32 open_result = 0;  // the socket the open hands out
    // A flat log without separators: a request adds seven words (its address and six argument
    // registers), the completion check one and the open two. The index arithmetic in the tests
    // depends on these lengths.
    std::vector<u32> calls;
};
// Global because the functions registered with the guest are plain functions and have no other way
// to reach the test's settings.
FakeCard g_card;

// One function per client address, so the log shows which was called. Six registers are logged
// whether or not the client function uses them, which keeps the entries the same length.
template <u32 Address>
void card_request(GuestContext* ctx, u32) {
    g_card.calls.push_back(Address);
    for (u32 i = 0; i < 6; ++i) g_card.calls.push_back(reg(ctx, (Reg)(A0 + i)));
    ret(ctx, g_card.accept);
}

void card_done(GuestContext* ctx, u32) {
    g_card.calls.push_back(0x00130F18);
    // The outputs are written just for a finished request. 0 means still running and -1 nothing
    // outstanding, and in both cases the caller's words stay untouched.
    if (g_card.done == 1) {
        // The request number is 10 whichever request was sent, so finished_request reads 10 in the
        // tests.
        st<u32>(ctx, arg<0>(ctx), 10);
        st<u32>(ctx, arg<1>(ctx), g_card.result);
    }
    ret(ctx, g_card.done);
}

void card_open(GuestContext* ctx, u32) {
    g_card.calls.push_back(0x0012FE10);
    g_card.calls.push_back(arg<0>(ctx));
    ret(ctx, g_card.open_result);
}

class MemcardWorkTest : public SaveDataTest {
protected:
    void SetUp() override {
        SaveDataTest::SetUp();
        g_card = FakeCard{};
        h.add(0x00130F18, card_done, "completion check");
        h.add(0x0012FE10, card_open, "open socket");
        h.add(0x0012FEA8, card_request<0x0012FEA8>, "release socket");
        h.add(0x001300E8, card_request<0x001300E8>, "card information");
        h.add(0x0012FFE8, card_request<0x0012FFE8>, "format");
        h.add(0x00130660, card_request<0x00130660>, "list");
        h.add(0x00130768, card_request<0x00130768>, "create directory");
        h.add(0x00130838, card_request<0x00130838>, "change directory");
        h.add(0x001177B8, card_request<0x001177B8>, "load module");
        h.add(0x0012ED40, card_request<0x0012ED40>, "device bus set-up");
        h.add(0x0012FC08, card_request<0x0012FC08>, "card client set-up");
        // The fill makes a field that nobody wrote stand out, so a zero found later proves that
        // the code cleared it. The three fields set next are the ones the methods need in a known
        // state.
        std::memset(g_ram + kWork, 0xCD, MemcardWork::size);
        MemcardWork::socket.set(ctx(), kWork, 1);
        MemcardWork::state.set(ctx(), kWork, MemcardWork::open);
        MemcardWork::error_class.set(ctx(), kWork, -1);
    }
    u32 state() { return MemcardWork::state.get(ctx(), kWork); }
    s32 error_class() { return MemcardWork::error_class.get(ctx(), kWork); }
};

TEST_F(MemcardWorkTest, AFinishedRequestBecomesAStateAndAnErrorClass) {
    const struct {
        u32 result;
        u32 state;
        // Results without a class of their own keep the preset: 0x81019004 fails with class 2.
        // 0x81010005 is an error code too, yet it ends in state 3 like a success.
        s32 error_class;  // after a create-directory request, whose preset class is 2
    } cases[] = {
        {0, 3, 2},           {0x81010002, 4, 8},  {0x81010017, 4, 13}, {0x81019004, 4, 2},  {0x81010005, 3, 2},
        {0x81019003, 4, 24}, {0x8101000D, 4, 2},  {0x81010086, 4, 7},  {0x8101002F, 4, 6},  {0x81019001, 4, 9},
        {0x8101005A, 4, 10}, {0x81019002, 4, 10}, {0x8101001C, 4, 13}, {0x81010011, 4, 13}, {0x81010013, 4, 12},
        {0x8101006F, 4, 11}, {0x81018001, 4, 11}, {0x81010010, 4, 11}, {0x81018003, 4, 2},  {0x81018004, 4, 2},
    };
    // The same cases run for both releases, whose tables lie at different addresses;
    // g_release_index selects the one in use.
    for (int release = 0; release < 2; ++release) {
        g_release_index = release;
        for (const auto& c : cases) {
            // A new request per row sets the class back to 2, so a class left by the row before
            // cannot pass for this row's result.
            ASSERT_EQ(call(ctx(), func_002DCEB0, 0u, kWork, kStrings), 1u);
            ASSERT_EQ(state(), MemcardWork::running);
            g_card.done = 0;
            // The poll returns 1 while the request is running and 0 once nothing is outstanding,
            // whether it succeeded or failed.
            EXPECT_EQ(call(ctx(), func_002DCC50, 0u, kWork), 1u);
            EXPECT_EQ(state(), MemcardWork::running);
            g_card.done = 1;
            g_card.result = c.result;
            EXPECT_EQ(call(ctx(), func_002DCC50, 0u, kWork), 0u);
            EXPECT_EQ(state(), c.state) << std::hex << c.result << " release " << release;
            EXPECT_EQ(error_class(), c.error_class) << std::hex << c.result << " release " << release;
            EXPECT_EQ(MemcardWork::result.get(ctx(), kWork), c.result);
            EXPECT_EQ(MemcardWork::finished_request.get(ctx(), kWork), 10u);
        }
    }
}

TEST_F(MemcardWorkTest, PollingWithNothingOutstandingChangesNothing) {
    MemcardWork::state.set(ctx(), kWork, MemcardWork::failed);
    MemcardWork::error_class.set(ctx(), kWork, 8);
    // The client reports nothing outstanding. The state and class of the last request must survive
    // such a poll, or its outcome would be lost to a caller that polls once more.
    g_card.done = -1;
    EXPECT_EQ(call(ctx(), func_002DCC50, 0u, kWork), 0u);
    EXPECT_EQ(state(), MemcardWork::failed);
    EXPECT_EQ(error_class(), 8);
}

TEST_F(MemcardWorkTest, EachRequestSendsItsArgumentsAndPresetsItsClass) {
    const struct {
        // The methods are called alike with the work area and a string; those that need no string,
        // such as the card information and the format, ignore it.
        GuestFunction method;
        u32 client;
        s32 preset;
        std::vector<u32> args;  // $a1.. as the client sees them
    } cases[] = {
        {func_002DCF50, 0x001300E8, 0, {kWork + 1108}},
        {func_002DCEF0, 0x00130660, 0, {kStrings, 0, 1, kWork + 996, kWork + 1124}},
        {func_002DCEB0, 0x00130768, 2, {kStrings}},
        {func_002DCE60, 0x00130838, 0, {kStrings, 0}},
        {func_002DCE10, 0x0012FFE8, 5, {}},
    };
    for (const auto& c : cases) {
        g_card.calls.clear();
        MemcardWork::state.set(ctx(), kWork, MemcardWork::failed);
        // 99 is a class no request presets, so finding it after the refusal shows that the class
        // is set only once the client has accepted.
        MemcardWork::error_class.set(ctx(), kWork, 99);
        g_card.accept = (s32)0x81010010;  // another request is outstanding
        EXPECT_EQ(call(ctx(), c.method, 0u, kWork, kStrings), 0u);
        EXPECT_EQ(state(), MemcardWork::failed);
        EXPECT_EQ(error_class(), 99);
        g_card.accept = 0;
        EXPECT_EQ(call(ctx(), c.method, 0u, kWork, kStrings), 1u);
        EXPECT_EQ(state(), MemcardWork::running);
        EXPECT_EQ(error_class(), c.preset);
        // Two requests of seven words each. The refused one fills 0 to 6; the accepted one has its
        // address at 7, the socket at 8 and its further arguments from 9.
        ASSERT_EQ(g_card.calls.size(), 14u);
        EXPECT_EQ(g_card.calls[7], c.client);
        EXPECT_EQ(g_card.calls[8], 1u);  // the socket
        for (size_t i = 0; i < c.args.size(); ++i) EXPECT_EQ(g_card.calls[9 + i], c.args[i]) << i;
    }
    // The card information and the listing clear what their answers fill.
    EXPECT_EQ(MemcardWork::card_type.get(ctx(), kWork), 0u);
    EXPECT_EQ(MemcardWork::free_space.get(ctx(), kWork), 0u);
    EXPECT_EQ(MemcardWork::listed_size.get(ctx(), kWork), 0u);
    EXPECT_EQ(MemcardWork::listed_name.get(ctx(), kWork), 0u);
}

TEST_F(MemcardWorkTest, OpenAndCloseKeepTheSocketWord) {
    g_card.open_result = (s32)0x81010017;  // no free socket: left for the client to refuse
    call(ctx(), func_002DD160, 0u, kWork);
    // The error code is stored as if it were a socket and the state still becomes open, so a
    // failed open shows up only when a later request is refused.
    EXPECT_EQ(MemcardWork::socket.get(ctx(), kWork), (s32)0x81010017);
    EXPECT_EQ(state(), MemcardWork::open);
    EXPECT_EQ(MemcardWork::socket_params.get(ctx(), kWork), 2u);
    EXPECT_EQ(MemcardWork::socket_param1.get(ctx(), kWork), 2u);
    EXPECT_EQ(MemcardWork::socket_param2.get(ctx(), kWork), 0u);
    EXPECT_EQ(g_card.calls[1], kWork + 964);

    // Closing while a request runs: the client keeps the socket, the work area forgets it.
    MemcardWork::socket.set(ctx(), kWork, 0);
    MemcardWork::state.set(ctx(), kWork, MemcardWork::running);
    g_card.done = 0;
    g_card.accept = (s32)0x81010010;
    g_card.calls.clear();
    call(ctx(), func_002DCFA0, 0u, kWork);
    EXPECT_EQ(MemcardWork::socket.get(ctx(), kWork), -1);
    EXPECT_EQ(state(), MemcardWork::closed);
    // One word for the poll that comes first and seven for the release, whose address is therefore
    // at index 1.
    ASSERT_EQ(g_card.calls.size(), 8u);
    EXPECT_EQ(g_card.calls[1], 0x0012FEA8u);
    g_card.calls.clear();
    call(ctx(), func_002DCFA0, 0u, kWork);  // nothing left to release
    // Only the poll is logged: with the socket word at -1 the second close skips the release.
    EXPECT_EQ(g_card.calls.size(), 1u);
}

TEST_F(MemcardWorkTest, TheIconDescriptionTakesItsTextsColoursAndLights) {
    const u32 d = 0x00620000;
    // Fills four bytes more than the record, so a write past its end would change the word at
    // offset 964.
    std::memset(g_ram + d, 0xEE, SaveIconDescriptor::size + 4);
    for (int release = 0; release < 2; ++release) {
        g_release_index = release;
        u32 magic = release ? 0x004B9220 : 0x004B29D8, colours = release ? 0x004188F0 : 0x00411F50;
        u32 breaks = release ? 0x00418930 : 0x00411F90, variant = release ? 0x00506F64 : 0x005000E4;
        std::memcpy(g_ram + magic, "PS2D", 5);
        for (u32 i = 0; i < 16; ++i) st<u32>(ctx(), colours + 4 * i, 0x100 + i);
        // Variant 2 selects the third word of the table, at offset 8. The descriptor keeps its low
        // half, so 0x12340020 gives 0x20 and the second release 0x21.
        st<u32>(ctx(), breaks + 8, 0x12340020 + release);
        st<u16>(ctx(), variant, 2);
        std::string long_name(80, 'x');
        std::memcpy(g_ram + kStrings, "TITLE", 6);
        std::memcpy(g_ram + kStrings + 0x100, long_name.c_str(), long_name.size() + 1);
        // The floats run from 1 to 12 in three groups of four starting at 1, 5 and 9, so a value
        // in the descriptor shows its source.
        for (u32 i = 0; i < 12; ++i) st_f(ctx(), kStrings + 0x200 + 4 * i, 1.0f + (f32)i);
        call(ctx(), func_002DCFF0, 0u, d, kStrings, kStrings + 0x100, kStrings, kStrings, kStrings + 0x200,
             kStrings + 0x210, kStrings + 0x220);
        EXPECT_EQ(std::memcmp(g_ram + d, "PS2D", 4), 0);
        EXPECT_EQ(ld<u16>(ctx(), d + 4), 0u);
        EXPECT_EQ(ld<u16>(ctx(), d + 6), 0x20u + release);
        EXPECT_EQ(ld<u32>(ctx(), d + 12), 0x60u);
        EXPECT_EQ(ld<u32>(ctx(), d + 16 + 60), 0x10Fu);
        EXPECT_STREQ((const char*)g_ram + d + 192, "TITLE");
        // The 80 characters are cut to 63, which with the closing null fill a field of 64 bytes.
        EXPECT_EQ(std::strlen((const char*)g_ram + d + 260), 63u);  // cut to its field
        EXPECT_STREQ((const char*)g_ram + d + 388, "TITLE");
        for (u32 i = 0; i < 3; ++i) {
            // The fourth float of the first group, 4, is the last of each of three vectors, and
            // the 5 checked next starts each vector of the second group. The third group is stored
            // once, so its second float, 10, is at offset 180.
            EXPECT_EQ(ld_f(ctx(), d + 80 + 16 * i + 12), 4.0f);
            EXPECT_EQ(ld_f(ctx(), d + 128 + 16 * i), 5.0f);
        }
        EXPECT_EQ(ld_f(ctx(), d + 176 + 4), 10.0f);
        EXPECT_EQ(ld<u32>(ctx(), d + 960), 0u);
        EXPECT_EQ(ld<u32>(ctx(), d + 964), 0xEEEEEEEEu);  // nothing past the record
    }
}

TEST_F(MemcardWorkTest, TheCardServiceSetUpLoadsItsModulesAndGoesOnPastFailures) {
    for (int release = 0; release < 2; ++release) {
        g_release_index = release;
        g_card.calls.clear();
        // The loads still run in order and both set-up calls follow them, which shows that a
        // failed load does not end the sequence.
        g_card.accept = -1;  // every module load fails (its message goes to the guest's printf)
        call(ctx(), func_002DD1B0, 0u);
        std::vector<u32> seen;
        // Takes the address and first argument from each entry of seven words; five calls give the
        // ten values expected.
        for (size_t i = 0; i < g_card.calls.size(); i += 7) seen.push_back(g_card.calls[i]), seen.push_back(g_card.calls[i + 1]);
        // The argument of the device bus set-up is filled in from the log itself, so that value is
        // accepted as it comes; the other nine are fixed.
        const std::vector<u32> eu = {0x001177B8, 0x004B29E0, 0x001177B8, 0x004B2A20, 0x001177B8, 0x004B2A60,
                                     0x0012ED40, seen[7], 0x0012FC08, 0};
        const std::vector<u32> jp = {0x001177B8, 0x004B9230, 0x001177B8, 0x004B9270, 0x001177B8, 0x004B92B0,
                                     0x0012ED40, seen[7], 0x0012FC08, 0};
        ASSERT_EQ(seen.size(), 10u);
        EXPECT_EQ(seen, release ? jp : eu);
    }
}

}  // namespace
}  // namespace save_data_test
