// ADX playback through both halves of the ADX library on guest memory: an ADXT handle over the
// stream-joint decoder, the ADXB decoder and the block decoder records, its input and channel
// rings the CRI file system's Sj buffers, the server passes driving it all. Only what lies below
// is a host model: the PS2RNA voice, which takes the channel rings' data into its IOP area while
// its transfer is on and plays it from there at the sample rate while its output is on. File
// starts read through the stream file layer over the ADX tests' cvFs fake.
#pragma once
#include <map>
#include <vector>

#include "runtime/functions.h"
#include "tests/guest/cri_adx/adx_fixture.h"
#include "tests/support/guest_harness.h"

namespace adx_play {

// The PS2RNA voice as the IOP side would run it.
struct Voice {
    u32 channels = 0;
    u32 inputs[2] = {0, 0};
    bool transfer = false, output = false, flushed = false;
    std::vector<u8> area[2];
    std::vector<s16> played[2];
    s32 rate = 0;
};
extern std::map<u32, Voice> g_voices;
extern std::vector<u32> g_reports;  // message addresses of the errors and prints the library sent on

enum Source { FROM_MEMORY, FROM_SJ, FROM_FILE };

class AdxPlay {
public:
    // Over the guest tables of the program that links it (the library and the Sj buffers).
    explicit AdxPlay(const GuestTableSet& tables) : tables_(tables) {}
    // Fresh guest memory, tables and library state.
    void start();
    // A handle made and started on the file's bytes from the source (an Sj start over a ring of
    // `ring` bytes, which the passes feed); 0 when it cannot be made.
    u32 play(const adx_test::AdxFile& file, Source source, u32 ring = 0);
    // One server pass, after the file server's pass (as its thread runs it) or the feeding of at
    // most `chunk` more bytes into an Sj start's ring.
    void pass(u32 chunk = 0);
    GuestContext* ctx() { return &h.ctx; }
    testing_support::GuestHarness h;

private:
    void put_bytes(u32 address, const std::vector<u8>& bytes);
    // Feeds the bytes into the ring, as much as its free space takes; the count fed.
    size_t feed(u32 sj, const std::vector<u8>& bytes);
    const GuestTableSet& tables_;
    Source source_ = FROM_MEMORY;
    std::vector<u8> bytes_;
    size_t fed_ = 0;
    u32 sj_ = 0;
};

}  // namespace adx_play
