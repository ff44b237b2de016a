// Shared fixture of the tests of the Sofdec player's second half: guest memory with the folder's
// table, a generic fake at every address of another area that the half calls (recording its
// calls, answering 0 unless a test gives an answer or a behaviour), working stand-ins for the few
// services whose effects the tests follow (condition table, server-manager lock and error entry,
// Sj buffers with their two lanes, the MPEG layer's start-code classes), and builders of SFD
// handles and player handles.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "guest/sofdec_player/sfd_core.h"
#include "tests/guest/sfd_core/sfd_functions.h"
#include "tests/support/guest_harness.h"

namespace sfd_test {

using namespace guest;

// What a fake saw: its address, $a0-$t3 and $f12.
struct Call {
    u32 address;
    u64 a[8];
    f32 f12;
    u32 arg(int i) const { return (u32)a[i]; }
};

// Test addresses of the Sj fake's class table and of its slots.
inline constexpr u32 k_sj_table = 0x00003000;
inline constexpr u32 k_sj_ring_type = 0x51, k_sj_memory_type = 0x52;
// Callbacks the tests install (each records its call and answers 0).
inline constexpr u32 k_callback_a = 0x00001100, k_callback_b = 0x00001110, k_callback_c = 0x00001120;

class SfdTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;
    GuestContext* ctx() { return &h.ctx; }

    // ---- Fakes -------------------------------------------------------------------------------------
    using Behaviour = std::function<void(GuestContext*)>;
    // The fake at `address` runs the behaviour (which leaves $v0 itself) instead of its answer.
    void on(u32 address, Behaviour b);
    // Registers the generic fake at a test address of its own.
    void fake_at(u32 address);
    // The fake at `address` answers v.
    void answer(u32 address, u32 v);
    std::vector<Call> calls(u32 address) const;
    size_t count(u32 address) const { return calls(address).size(); }
    void forget_calls();
    // The order in which fakes of the given addresses were called.
    std::vector<u32> order(const std::vector<u32>& addresses) const;

    // ---- Memory ------------------------------------------------------------------------------------
    u32 mem(u32 bytes, u32 align = 16);  // zeroed test memory
    void put_bytes(u32 address, const std::vector<u8>& bytes);
    void put_string(u32 address, const std::string& s);
    std::string text(u32 address);
    std::vector<u8> bytes(u32 address, u32 n);

    // ---- Messages ----------------------------------------------------------------------------------
    // Every 8-byte slot from 0x4AF000 to 0x4B1100 holds the text "@XXXXXX" (its address), so the
    // texts the server manager's error entry received name the messages reported.
    std::vector<std::string> messages;
    bool reported(u32 message) const;
    static std::string name_of(u32 message);

    // ---- Sj buffers --------------------------------------------------------------------------------
    // A fake Sj object over `size` bytes at `area`: lane 0 holds all of it as free space.
    u32 new_sj(u32 area, u32 size, u32 type = k_sj_ring_type);
    u32 sj_count(u32 sj, u32 lane);
    // Appends bytes as data (taking them from the free lane), as a producer does.
    void sj_write(u32 sj, const std::vector<u8>& data);

    // ---- SFD handles -------------------------------------------------------------------------------
    // A zeroed SfdHandle (status 1) with every module slot's streams set to 8.
    u32 new_handle();
    void condition(u32 handle, u32 n, u32 value) { st<u32>(ctx(), handle + SfdHandle::word_table + 4 * n, value); }
    u32 condition(u32 handle, u32 n) { return ld<u32>(ctx(), handle + SfdHandle::word_table + 4 * n); }
    // Stream i of the handle as a byte stream over a fake ring of `size` bytes.
    u32 byte_stream(u32 handle, u32 i, u32 size);

    // The MPEG layer's system-stream parser over the stream that pack_header(), system_header() and
    // packet() build, and the packet handler table (kinds: 0 video, 1 audio, 2 private, 3 other).
    void install_system_parser();
    // The upper modules' header reader, over the blocks header_block() makes.
    void install_header_reader();

    testing_support::GuestHarness h;
    s32 lock_depth = 0;
    u32 locks_taken = 0;

public:
    u32 next_ = 0x01000000;
};

inline constexpr u32 k_parser = 0x01F00000;
// An MPEG-1 pack header, system header and packet (with a PTS when it is not negative).
std::vector<u8> pack_header(u32 mux);
std::vector<u8> system_header(u32 audio_bound, u32 video_bound);
std::vector<u8> packet(u32 id, const std::vector<u8>& payload, s64 pts = -1);

// A header block the header reader stand-in understands (it finds it in the first 32 bytes it is
// given, past pack and packet headers): "SFDHDR" at +0, its size at +8, the two version bytes at
// +12 and +13, the value of func_002990E0 at +16, and up to eight listed stream ids from +20.
// Plain accessors give the low 12 bits of their address, keyed ones add the stream id and fail for
// id 0; func_00298E18 always fails; the video sizes are 320 x 240.
std::vector<u8> header_block(u32 size, u8 major, u8 minor, s32 value, std::vector<u8> ids);

// Calls a guest function with arguments and returns $v0.
template <class... A>
u32 run(GuestContext* ctx, GuestFunction fn, A... args) {
    return guest::call(ctx, fn, 0x00100008u, args...);
}

}  // namespace sfd_test
