// The player library's start-up and creation roads: the initialisation, the work-area size and
// the creation check, the work-area allocator, the SFD handle of a player with its buffers, set-up
// records and template, the set-up steps, picture user data, the error callback and the
// scratchpad swap.
#include "tests/guest/sofdec_player/player_test.h"

namespace sofdec_test {
namespace {

using namespace guest;

TEST_F(PlayerTest, TheFirstInitialisationBringsUpTheLayersBelow) {
    u32 block = init_block(59.94f, 1, 3);
    run(ctx(), mwPlyInitSfdFx, block);
    EXPECT_EQ(ld<s32>(ctx(), mw_init_count), 1);
    EXPECT_EQ(g_sfd_init_record[1], 59940u);  // the refresh rate in thousandths of a hertz
    EXPECT_EQ(ld<s32>(ctx(), sfd_work + 4 * 27), 59);
    EXPECT_EQ(ld<s32>(ctx(), sfd_work + 4 * 7), 1);
    EXPECT_EQ(MwLibState::factor_a.get(ctx(), mw_lib_state), 1);
    EXPECT_EQ(MwLibState::factor_b.get(ctx(), mw_lib_state), 1);  // block +8 less 2
    EXPECT_EQ(MwLibState::user_data_switch.get(ctx(), mw_lib_state), 1);
    EXPECT_EQ(MwLibState::second_switch.get(ctx(), mw_lib_state), 1);
    EXPECT_EQ(ld<u32>(ctx(), mw_sfd_ready), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0052B588), 0x004AF8D0u);
    // The SFD library's error callback, the seamless call-back and the three servers.
    EXPECT_EQ(SfdErrorRecord::callback.get(ctx(), sfd_library_errors), 0x0027BE00u);
    EXPECT_EQ(calls_to(0x00262360).at(0).a[0], 0x0027B830u);
    EXPECT_EQ(calls_to(0x00280E90).at(0).a[1], 0x00281738u);
    EXPECT_EQ(calls_to(0x00280F40).at(0).a[0], 0x00281780u);
    EXPECT_EQ(calls_to(0x00280EF0).at(0).a[0], 0x00281800u);
    // The Fx library started with the player's callback.
    EXPECT_EQ(ld<s32>(ctx(), 0x0040FC00), 1);
    EXPECT_EQ(FxLibState::callback.get(ctx(), fx_state), 0x0027E598u);
    // A second initialisation only counts.
    g_calls.clear();
    MwLibState::last_error.set(ctx(), mw_lib_state, -5);
    run(ctx(), mwPlyInitSfdFx, init_block(50.0f));
    EXPECT_EQ(ld<s32>(ctx(), mw_init_count), 2);
    EXPECT_TRUE(calls_to(0x00287798).empty());
    EXPECT_EQ(MwLibState::last_error.get(ctx(), mw_lib_state), -5);
    EXPECT_EQ(calls_to(0x00280DB8).size(), 1u);  // the server words are cleared every time
    // A null block is reported and counts nothing.
    run(ctx(), mwPlyInitSfdFx, 0u);
    EXPECT_EQ(ld<s32>(ctx(), mw_init_count), 2);
    EXPECT_EQ(g_reports.back(), 0x004AF970u);
    // The forced re-initialisation: a complete first one, the count left at 1.
    run(ctx(), func_0027BBB8, init_block(50.0f, 1, 1));
    EXPECT_EQ(ld<s32>(ctx(), mw_init_count), 1);
    EXPECT_EQ(g_sfd_init_record[1], 50000u);
    EXPECT_EQ(MwLibState::factor_b.get(ctx(), mw_lib_state), 0);
}

TEST_F(PlayerTest, SfdInitialisationFailures) {
    g_results[0x00287798] = 1;
    EXPECT_EQ(run(ctx(), mwPlySfdInit, 59940u), (u32)-301);
    EXPECT_EQ(run(ctx(), func_0027BD18), (u32)-301);
    g_results[0x00287798] = 0;
    g_results[0x00287A58] = 7;
    EXPECT_EQ(run(ctx(), mwPlySfdInit, 59940u), (u32)-303);
}

TEST_F(PlayerTest, TheWorkAreaSizeAndTheCreationCheck) {
    u32 q = create_params();
    u32 video = run(ctx(), func_00278960, q);
    EXPECT_EQ(run(ctx(), mwPlyCalcWorkCprmSfd, q), video + 6175);
    MwCreateParams::compo_mode.set(ctx(), q, 257);
    EXPECT_EQ(run(ctx(), mwPlyCalcWorkCprmSfd, q), video + 6175 + 131072);
    EXPECT_EQ(run(ctx(), mwPlyCalcWorkCprmSfd, 0u), 0u);
    // Mode 2 and format 3: two reports, refused.
    EXPECT_EQ(run(ctx(), func_00279DD8, q), 1u);
    MwCreateParams::stream_mode.set(ctx(), q, 2);
    st<u32>(ctx(), q + 36, 3);
    g_reports.clear();
    EXPECT_EQ(run(ctx(), func_00279DD8, q), 0u);
    EXPECT_EQ(g_reports, (std::vector<u32>{0x004AF518, 0x004AF548}));
}

TEST_F(PlayerTest, TheWorkAreaAllocator) {
    u32 p = player(0), q = mem(48), area = mem(128);
    MwCreateParams::work.set(ctx(), q, area);
    MwCreateParams::work_size.set(ctx(), q, 100);
    run(ctx(), func_00279D80, p, q);
    EXPECT_EQ(run(ctx(), MWSFD_Malloc, p, 60u), area);
    EXPECT_EQ(run(ctx(), MWSFD_Malloc, p, 40u), area + 60);
    EXPECT_EQ(run(ctx(), MWSFD_Malloc, p, 1u), 0u);
    EXPECT_EQ(run(ctx(), MWSFD_Malloc, p, (u32)-1), 0u);
    EXPECT_EQ(run(ctx(), func_0027A518, p), 2u);
    run(ctx(), func_0027A498, p);
    EXPECT_EQ(run(ctx(), func_0027A518, p), 0u);
    EXPECT_EQ(MwPlayer::area_used.get(ctx(), p), 100u);
    // Without a work area: the application's functions, released from the last slot down.
    static std::vector<u32> released;
    released.clear();
    fake(0x00F01000, [](GuestContext* c, u32) {
        static u32 next = 0x00D00000;
        next += 0x100;
        ret(c, next);
    }, "app_alloc");
    fake(0x00F01100, [](GuestContext* c, u32) { released.push_back(arg<1>(c)); }, "app_free");
    run(ctx(), func_0027A2B0, 0x00F01000u, 0x00F01100u, 0x55u);
    MwCreateParams::work.set(ctx(), q, 0);
    EXPECT_EQ(run(ctx(), func_00279D30, q), 0u);
    run(ctx(), func_00279D80, p, q);
    u32 a = run(ctx(), MWSFD_Malloc, p, 16u), b = run(ctx(), MWSFD_Malloc, p, 16u);
    run(ctx(), func_0027A498, p);
    EXPECT_EQ(released, (std::vector<u32>{b, a}));
    // At most 32 pieces.
    for (int i = 0; i < 32; ++i) run(ctx(), MWSFD_Malloc, p, 4u);
    g_reports.clear();
    EXPECT_EQ(run(ctx(), MWSFD_Malloc, p, 4u), 0u);
    EXPECT_EQ(g_reports, (std::vector<u32>{0x004AF630}));
    run(ctx(), func_0027A2B0, 0x00F01000u, 0u, 0u);
    EXPECT_EQ(run(ctx(), func_00279D30, q), (u32)-1);
}

// The player is the European program's alone (its data has no Japanese address): in the Japanese
// release a call of one of its functions, listed or not, ends in the fatal dump naming it.
TEST_F(PlayerTest, InTheJapaneseReleaseThePlayerHasNoBody) {
    const struct {
        GuestFunction fn;
        const char* name;
    } cases[] = {
        {mwPlyGetSfdHn, "mwPlyGetSfdHn"}, {MWSFD_Malloc, "MWSFD_Malloc"}, {mwPlySfdInit, "mwPlySfdInit"},
        {mwPlyCalcWorkCprmSfd, "mwPlyCalcWorkCprmSfd"}, {mwPlyInitSfdFx, "mwPlyInitSfdFx"}, {mwPlyGetAdxtHn, "mwPlyGetAdxtHn"},
    };
    g_release_index = 1;
    for (const auto& c : cases) {
        std::string want = std::string("call to ") + c.name + ", which is not built for the Japanese release";
        EXPECT_DEATH(run(ctx(), c.fn, player(0)), want);
    }
    g_release_index = 0;
}

// The library functions whose addresses are known stand in the table at those addresses, and the
// small functions before them end where they begin.
TEST_F(PlayerTest, LibraryFunctionsAreFoundAtTheirAddresses) {
    const struct {
        u32 address;
        const char* name;
        u32 before;  // the function in front of it
    } cases[] = {
        {0x002796D0, "mwPlyAttachPicUsrBuf", 0x002795E8}, {0x0027A020, "mwPlyGetHdrInf", 0x0027A010},
        {0x0027A2F8, "MWSFD_Malloc", 0x0027A2B0},         {0x0027A520, "mwPlySetFrmSync", 0x0027A518},
        {0x0027AF28, "mwPlyRelCurFrm", 0x0027AEF8},       {0x0027BD38, "mwPlySfdInit", 0x0027BD18},
        {0x0027DC20, "mwSfdSetOutVol", 0x0027DBF0},
    };
    for (const auto& c : cases) {
        const GuestFunctionRecord* r = find_guest_function(c.address);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->address, c.address) << c.name;
        EXPECT_STREQ(r->name, c.name);
        EXPECT_NE(r->size, 0u) << c.name;
        const GuestFunctionRecord* b = find_guest_function(c.before);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->address + b->size, c.address) << c.name;
    }
    // The allocator entered at its address takes the piece from the work area and records it.
    u32 p = player(0), q = mem(48), area = mem(128);
    MwCreateParams::work.set(ctx(), q, area);
    MwCreateParams::work_size.set(ctx(), q, 100);
    run(ctx(), func_00279D80, p, q);
    set_reg(ctx(), A0, p);
    set_reg(ctx(), A1, 60);
    guest_call(ctx(), 0x0027A2F8);
    EXPECT_EQ(reg(ctx(), V0), area);
    EXPECT_EQ(MwPlayer::pieces.get(ctx(), p), 1);
    EXPECT_EQ(ld<u32>(ctx(), p + MwPlayer::piece_slots), area);
    // The frame-sync switch entered at its address.
    set_reg(ctx(), A0, p);
    set_reg(ctx(), A1, 5);
    guest_call(ctx(), 0x0027A520);
    EXPECT_EQ(MwPlayer::frame_sync.get(ctx(), p), 5);
}

class PlayerCreationTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The mode-1 template names a module table with modules 0 to 8.
        u32 table = mem(36);
        for (u32 m = 0; m < 9; ++m) st<u32>(ctx(), table + 4 * m, module_descriptor(m));
        for (u32 mode = 0; mode < 3; ++mode) {
            u32 t = 0x0040E108 + 0x48 * mode;
            memset(g_ram + t, 0, 68);
            st<u32>(ctx(), t, table);
        }
        st<u32>(ctx(), 0x0040E224, 0x4000);  // the ring reserve
        for (u32 i = 0; i < 6; ++i) st<u32>(ctx(), 0x004AF240 + 4 * i, 0x00279580 + (i == 1 ? 0x28 : 0x30));
        q = create_params();
        u32 size = run(ctx(), mwPlyCalcWorkCprmSfd, q);
        MwCreateParams::work.set(ctx(), q, mem(size + 64));
        MwCreateParams::work_size.set(ctx(), q, size);
        p = player(0);
        run(ctx(), func_00279D80, p, q);
        sfd_copy(ctx(), p + MwPlayer::params, q, 48);
    }
    u32 q = 0, p = 0;
};

TEST_F(PlayerCreationTest, TheSfdHandleOfAPlayerFromItsCreationParameters) {
    u32 h = run(ctx(), func_00278E68, p, q);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(ld<u32>(ctx(), sfd_handle_slots), h);
    EXPECT_EQ(SfdHandle::state.get(ctx(), h), 1);
    EXPECT_EQ(SfdErrorRecord::callback.get(ctx(), h + SfdHandle::errors), 0x0027BE00u);
    EXPECT_EQ(SfdErrorRecord::object.get(ctx(), h + SfdHandle::errors), p);
    // The decoder's set-up record.
    EXPECT_EQ(ld<s32>(ctx(), 0x0040E1E0), 160);  // half width raised to 32
    EXPECT_EQ(ld<s32>(ctx(), 0x0040E1E4), 120);
    EXPECT_EQ(ld<s32>(ctx(), 0x0040E1FC), 3);
    EXPECT_EQ(calls_to(0x00282370).size(), 1u);  // stream mode 1
    // The input ring: s1 = 20 x 1 x 2048 bytes, less the reserve.
    EXPECT_EQ(MwPlayer::ring_buffer.get(ctx(), p) % 64, 0u);
    EXPECT_EQ(MwPlayer::ring_reserve.get(ctx(), p), 0x4000);
    EXPECT_EQ(MwPlayer::ring_size.get(ctx(), p), 20 * 2048 - 0x4000);
    // The SfdCreateParams the handle keeps: the template with the sizes and buffers.
    EXPECT_EQ(ld<s32>(ctx(), h + 40), 0x4000);
    EXPECT_EQ(ld<s32>(ctx(), h + 44), 3);
    EXPECT_EQ(ld<s32>(ctx(), h + 48), 320);
    EXPECT_EQ(ld<s32>(ctx(), h + 52), 240);
    EXPECT_EQ(ld<s32>(ctx(), h + 56), 2);     // picture format 0 taken as 2
    EXPECT_EQ(ld<u32>(ctx(), h + 64), 16384u);  // the handle's work
    // The pieces: picture buffers of 20 x 15 x 1024 + 64 bytes, the 256-byte name buffer.
    EXPECT_EQ(MwPlayer::name_size.get(ctx(), p), 256u);
    EXPECT_EQ(MwPlayer::pieces.get(ctx(), p), 2 + 2 + 3 + 4);  // no extra buffers in mode 1
    // The default picture user data pool: block + 64, 1984 bytes of 64-byte units.
    EXPECT_EQ(ld<s32>(ctx(), p + MwPlayer::default_pool + 4), 1984);
    EXPECT_EQ(MwPlayer::pool.get(ctx(), p), p + MwPlayer::default_pool);
    // The set-up steps: parameters with T = 1000 x a x b, the input ring, the Fx work.
    run(ctx(), func_00279790, p, q, 1u, 2u);
    EXPECT_EQ(sfd_param(ctx(), h, 45), 2000);
    EXPECT_EQ(sfd_param(ctx(), h, 23), 4);
    EXPECT_EQ(sfd_param(ctx(), h, 15), 2);
    EXPECT_EQ(calls_to(0x00289FF0).back().a[1], 5u);
    EXPECT_EQ(run(ctx(), func_00279E40, p), 0u);
    EXPECT_EQ(MwPlayer::fx_work_size.get(ctx(), p), 6175u);
    EXPECT_EQ(MwPlayer::compo_size.get(ctx(), p), 0);
}

TEST_F(PlayerCreationTest, CreationFailures) {
    // A work area too small for the last piece: reported, everything released.
    MwCreateParams::work_size.set(ctx(), q, MwCreateParams::work_size.get(ctx(), q) - 6175 - 24332 - 33216 - 100);
    run(ctx(), func_00279D80, p, q);
    EXPECT_EQ(run(ctx(), func_00278E68, p, q), 0u);
    EXPECT_EQ(g_reports.back(), 0x004AF1A0u);
    EXPECT_EQ(MwPlayer::pieces.get(ctx(), p), 0);
    // A stream mode with no template is refused as a refused handle creation.
    SetUp();
    MwCreateParams::stream_mode.set(ctx(), q, 4);
    EXPECT_EQ(run(ctx(), func_00278E68, p, q), 0u);
    EXPECT_EQ(g_reports.back(), 0x004AF1E0u);
    EXPECT_EQ(MwLibState::last_error.get(ctx(), mw_lib_state), -305);
    EXPECT_EQ(ld<u32>(ctx(), sfd_handle_slots), 0u);
    // More than the 16 picture buffers the creation holds.
    SetUp();
    MwCreateParams::pictures.set(ctx(), q, 17);
    EXPECT_EQ(run(ctx(), func_00278E68, p, q), 0u);
    EXPECT_EQ(g_reports.back(), 0x004AF1A0u);
}

TEST_F(PlayerCreationTest, BuffersSuppliedInAdvance) {
    u32 array = mem(32);
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx(), array + 4 * i, 0x01000000 + 0x100000 * i);
    run(ctx(), func_00278AD0, 5u, 540880u, array);
    u32 out = mem(16), pics = mem(64);
    EXPECT_EQ(run(ctx(), func_00278BF0, p, q, out), 0u);
    EXPECT_EQ(ld<u32>(ctx(), out + 4), 0x01100000u);
    EXPECT_EQ(run(ctx(), func_00278D00, p, q, pics), 0u);
    EXPECT_EQ(ld<u32>(ctx(), pics + 8), 0x01400000u);
    run(ctx(), func_00278AD0, 4u, 540880u, array);
    EXPECT_EQ(run(ctx(), func_00278D00, p, q, pics), (u32)-1);
    run(ctx(), func_00278AD0, 5u, 540879u, array);
    EXPECT_EQ(run(ctx(), func_00278BF0, p, q, out), (u32)-1);
}

TEST_F(PlayerTest, PictureUserDataPools) {
    u32 p = player(0, 0x00C00000);
    MwPlayer::pictures.set(ctx(), p, 3);
    MwLibState::user_data_switch.set(ctx(), mw_lib_state, 1);
    u32 block = mem(2048);
    run(ctx(), func_002795B8, p, block, 2048u, 64u);
    g_reports.clear();
    run(ctx(), mwPlyAttachPicUsrBuf, p, 0x00D00000u, 447u, 64u);  // 7 units of 64 needed
    EXPECT_EQ(g_reports, (std::vector<u32>{0x004AF2D0}));
    EXPECT_EQ(MwPlayer::pool.get(ctx(), p), p + MwPlayer::default_pool);
    run(ctx(), mwPlyAttachPicUsrBuf, p, 0x00D00000u, 448u, 64u);
    auto handed = calls_to(0x0028A2C0);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].a[1], 0x00D00000u);
    EXPECT_EQ(handed[0].a[2], 7u);
    // Back to the default; with the switch off nothing is handed over.
    MwLibState::user_data_switch.set(ctx(), mw_lib_state, 0);
    run(ctx(), mwPlyAttachPicUsrBuf, p, 0u, 0u, 0u);
    EXPECT_EQ(MwPlayer::pool.get(ctx(), p), p + MwPlayer::default_pool);
    EXPECT_EQ(calls_to(0x0028A2C0).size(), 1u);
}

TEST_F(PlayerTest, TheErrorCallbackKeepsAHistoryAndReportsTheMessageAsText) {
    u32 sfd = mem(0x100), p = player(2, sfd);
    put_string(0x004AFA70, "SFD %08X: ");
    put_string(0x004AFC38, "code %d");
    u32 text = mem(64);
    put_string(text, "100% done");
    g_results[0x002907A8] = text;
    run(ctx(), func_0027BE00, p, 0xFF000F40u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040F864), p);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040F868), sfd);
    EXPECT_EQ(g_last_report_text, "SFD FF000F40: 100% done");
    EXPECT_EQ(run(ctx(), func_0027C068), p);
    // Sixteen codes: slots 0 to 14 keep the first fifteen, slot 15 the latest.
    for (u32 i = 1; i <= 16; ++i) run(ctx(), func_0027BE00, 0u, i);
    EXPECT_EQ(ld<u32>(ctx(), 0x0052B5D0), 15u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0052B590 + 4 * 14), 14u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0052B590 + 4 * 15), 16u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040F864), 0u);
    EXPECT_EQ(g_last_report_text, "code 16");
}

TEST_F(PlayerTest, TheScratchpadSwap) {
    run(ctx(), func_0027CC48);
    run(ctx(), func_0027D018, 1u);  // by memcpy
    for (u32 i = 0; i < 16384; i += 4) {
        st<u32>(ctx(), 0x70000000 + i, 0x6A000000 + i);  // the game's contents
        st<u32>(ctx(), 0x0052F700 + i, 0x5D000000 + i);  // Sofdec's
    }
    run(ctx(), func_0027D0D0);
    EXPECT_EQ(ld<u32>(ctx(), 0x70000000 + 64), 0x5D000040u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0052B700 + 64), 0x6A000040u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040F878), 1u);
    st<u32>(ctx(), 0x70000000 + 64, 0x12345678);  // Sofdec's work
    run(ctx(), func_0027D0D0);                    // a second enter copies nothing
    run(ctx(), func_0027D0E8);
    EXPECT_EQ(ld<u32>(ctx(), 0x70000000 + 64), 0x6A000040u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0052F700 + 64), 0x12345678u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0040F878), 0u);
    // By DMA: the scratchpad address register and a transfer of 1024 quadwords each way.
    g_results[0x00105E08] = mem(256);  // a channel's registers
    run(ctx(), func_0027D018, 0u);
    g_calls.clear();
    run(ctx(), func_0027D0D0);
    EXPECT_EQ(calls_to(0x001062D8).at(0).a[2], 1024u);
    EXPECT_EQ(calls_to(0x001061A0).at(0).a[1], 0x0052F700u);
    // Disabled: nothing.
    run(ctx(), func_0027CD90, 0u);
    g_calls.clear();
    run(ctx(), func_0027D0E8);
    EXPECT_TRUE(calls_to(0x001062D8).empty());
}

}  // namespace
}  // namespace sofdec_test
