// A synthetic sound-effect driver on a disc image, and a guest that loads it through
// "loadfile", binds its server and answers its calls: shared by the module tests.
#pragma once
#include <vector>

#include "devices/disc.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/iop/guest_sif.h"
#include "tests/iop/iop_test_support.h"

namespace iop_test {

using Packets = std::vector<std::vector<u32>>;

// The driver: its start function prints a line, calls an import the host lacks, starts an RPC
// thread (priority 30) and a thread counting vertical blanks (priority 40), and a timer of
// 36,864 cycles counting its calls. Its server 0x900 answers {fn, word 0 + 1, vertical blanks,
// timer calls} and passes its first 32 bytes on to the guest's server 0x901 (function 0x25).
std::vector<uint8_t> sound_driver();

std::vector<u8> le_words(std::initializer_list<u32> list);

class ModuleTest : public IopTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The game's load request; returns what was logged meanwhile.
    std::string load_driver();
    // Binds 0x900 and returns its receive buffer.
    u32 bind_driver();
    u32 answer(int i) { return guest_word(GuestSif::ANSWER + 4 * i); }
    // The guest's side of calls from the IOP: each RPC_CALL to its server is answered.
    void serve_ee();
    GuestSif g;
};

}  // namespace iop_test
