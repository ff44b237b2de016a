// The road of one sound, in its two branches.
//
// Music: the sound layer's stream task (game_sound) is asked for an archive file; its step in the
// game's task scheduler (frame_core) starts it on a stream channel, whose stream wrapper builds an
// ADXT handle and enters the archive file as a file of the disc archive's partition (game_sound,
// text_archive); ADXT reads it through ADXF, the stream file layer, cvFs, the DVD device and the
// drive layer from the disc image (cri_adx, cri_adx_stream, cri_fs, sdk_iop_clients, devices),
// decodes the ADX blocks in guest code (cri_adx, cri_adx_stream) on the ADX PS2 manager's class-2
// thread, which the engine's interrupt dispatcher wakes at every vertical blank, and PS2RNA sends
// the 16-bit PCM through its transfer links and command-buffer exchanges over SIF DMA and SIF RPC
// (cri_fs, sdk_kernel, iop) to the host ADX player (audio/adxi). The player's clock is held still,
// so what arrives stays in its rings, where the test reads it back from IOP memory and compares it
// with the host decode of the file.
//
// Sound effect: the system's sound bank loads a bank file from the archive through the resource
// package's read and uploads it to the sound-effect driver (game_sound, text_archive, the file
// road below it), then plays a sound (game_sound): command 97 waits in a command slot until the
// client's transmit thread sends it as an RPC call on IOP server 0x900 (game_sound, sdk_kernel,
// iop). The driver module is not on the test's disc, so the runtime's replacement answers the
// call; its dump of every request (KVORAN_RSSD_DUMP) shows the words that arrived at the IOP side,
// which is where this branch ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <mutex>

#include "audio/adxi_internal.h"
#include "iop/iop_ram.h"
#include "tests/roads/road_machine.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);
GUEST_DECLARE2(func_001B60C0, 0x001B60C0, 0x001B74F0);
GUEST_DECLARE2(func_001B62D0, 0x001B62D0, 0x001B7700);
GUEST_DECLARE_EU(func_001B6E20);
}  // namespace guest

namespace {

using namespace guest;
using namespace road_machine;
using namespace road_disc;

constexpr u32 k_sound_bank = 16, k_stream_task = 24;  // members of the system object

// The samples the ADX player holds in the left ring of its voice, in the order they came.
std::vector<s16> player_samples() {
    std::lock_guard<std::mutex> lock(g_audio_mutex);
    std::vector<s16> out;
    for (const AdxVoice& v : g_adxi.voices) {
        if (!v.active) continue;
        const SjxRing* ring = adx_find_ring(v.left_ring);
        for (u32 k = 0; ring && k < ring->pending_count; ++k) {
            const SjxRange& r = ring->pending[(ring->pending_head + k) % SJX_QUEUE];
            for (u32 b = 0; b + 1 < r.length; b += 2)
                out.push_back((s16)(iop_ram()[(r.address + b) & IOP_RAM_MASK] | iop_ram()[(r.address + b + 1) & IOP_RAM_MASK] << 8));
        }
    }
    return out;
}

void play_music(GuestContext* ctx) {
    g_adxi_clock = [] { return (s64)0; };
    const u32 task = system_member(ctx, k_stream_task);
    call(ctx, func_001B6E20, k_site, task, k_music_file, 0.0f, 0u);
    std::vector<s16> got;
    for (u32 frames = 0; frames < 900 && got.size() < 4096; ++frames) {
        next_frame(ctx);
        got = player_samples();
    }
    ev("stream task state %u, channel %d", ld<u16>(ctx, task), ld<s32>(ctx, task + 60));
    const std::vector<s16> want = music_samples();
    size_t same = 0;
    while (same < got.size() && same < want.size() && got[same] == want[same]) ++same;
    ev("the ADX player holds %s samples, %s as decoded", got.size() >= 4096 ? "4096 or more" : "too few",
       same == got.size() ? "all" : "not all");
}

void play_sound_effect(GuestContext* ctx) {
    const u32 bank = system_member(ctx, k_sound_bank);
    // The flow's boot state loads the system's bank at start-up: the module's load waits for it.
    for (u32 waited = 0; call(ctx, func_001B60C0, k_site, bank) != 0 && waited < 300; ++waited) next_frame(ctx);
    call(ctx, func_001B62D0, k_site, bank, k_bank_file, 0x001E0000u);
    u32 frames = 0;
    while (call(ctx, func_001B60C0, k_site, bank) != 0 && frames < 300) {
        ++frames;
        next_frame(ctx);
    }
    ev("bank: load state %u, driver bank id %d", ld<u16>(ctx, bank + 24), ld<s32>(ctx, bank + 4));
    const u32 handle = call(ctx, func_001B5FF0, k_site, bank, 1u, 127u, 64u);
    ev("sound effect handle %08X", handle);
    for (u32 frame = 0; frame < 10; ++frame) next_frame(ctx);
    for (const auto& e : std::filesystem::directory_iterator(getenv("KVORAN_RSSD_DUMP"))) {
        const std::string name = e.path().filename().string();
        if (name.find("_061_") == std::string::npos) continue;  // command 97
        FILE* f = fopen(e.path().c_str(), "rb");
        u32 w[8] = {};
        const size_t n = f ? fread(w, 4, 8, f) : 0;
        if (f) fclose(f);
        ev("IOP server 0x900 called with function 97: %u header words, command %u", (u32)n, w[0] & 0xFFFF);
        ev("  sound id %08X, voice %u, volume %u, pan %u", w[4], w[5], w[6], w[7]);
    }
}

// The sound-effect road leaves the driver's dump folder behind as well.
class SoundRoad : public road_machine::RoadTest {
protected:
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(testing_support::temp_prefix() + "rssd", ec);
        RoadTest::TearDown();
    }
};

TEST_F(SoundRoad, MusicFromTheArchiveIsDecodedInGuestCodeAndReachesTheHostAdxPlayer) {
    // The road holds the ADX player's drain still through its clock to read what it holds: on the
    // wall clock without a device that drain is all that takes the samples (on the blanks' clock
    // the mixer plays the voices on).
    road_machine::Options o;
    o.wall_clock = true;
    EXPECT_EXIT(run(play_music, o), ::testing::ExitedWithCode(0),
                in_order({"event: system up after [0-9]+ frames", "event: stream task state 2, channel 0",
                          "event: the ADX player holds 4096 or more samples, all as decoded",
                          "road end"}));
}

// The bank's driver id is the replacement's answer to the registration (its call counter), so
// the sound id's upper half is whatever that count is; the voice is the bank's first (the
// system's bank is the first built), volume 127 at the default effect volume, pan 64.
TEST_F(SoundRoad, ASoundEffectRequestReachesTheSoundDriversRpcServer) {
    const std::string dump = testing_support::temp_prefix() + "rssd";
    EXPECT_EXIT(
        {
            mkdir(dump.c_str(), 0755);
            setenv("KVORAN_RSSD_DUMP", dump.c_str(), 1);
            run(play_sound_effect);
        },
        ::testing::ExitedWithCode(0),
        in_order({"event: system up after [0-9]+ frames", "event: bank: load state 7, driver bank id [1-9][0-9]*",
                  "event: sound effect handle 00000001",
                  "event: IOP server 0x900 called with function 97: 8 header words, command 97",
                  "event:   sound id [0-9A-F]{4}0001, voice 0, volume 127, pan 64", "road end"}));
}

}  // namespace
