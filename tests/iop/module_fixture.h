// A synthetic sound-effect driver on a disc image, and a guest that loads it through
// "loadfile", binds its server and answers its calls: shared by the module tests.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "devices/disc.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/iop/guest_sif.h"
#include "tests/iop/iop_test_support.h"

namespace iop_test {

using Packets = std::vector<std::vector<u32>>;

// How the driver's server ends a call: with its answer, spinning for ever, or asleep for ever
// (waiting for a wake-up nobody sends).
enum ServerEnd : u32 { SERVER_ANSWERS, SERVER_SPINS, SERVER_SLEEPS };

// When the driver registers its server: from its RPC thread as that starts, from its start function
// before it starts any thread, or from its RPC thread only once the IOP's semaphore 1, which its
// start creates for it, is signalled (ModuleTest::let_register), so at a time the test chooses.
enum Registration : u32 { REGISTERS_IN_THREAD, REGISTERS_IN_START, REGISTERS_WHEN_LET };

// What sets one driver apart; the default is the driver as the game's load sees it.
struct DriverShape {
    u32 server = 0x900;
    u32 work = 0;  // turns of a 3-instruction loop the server runs before each answer
    ServerEnd end = SERVER_ANSWERS;
    bool busy_thread = false;  // a third thread (priority 50) that counts its turns and never waits
    u32 delay_us = 0;          // a DelayThread of this many microseconds before each answer
    bool resident = true;      // false: its start answers 1 (not resident) after starting all of it
    Registration registers = REGISTERS_IN_THREAD;
};

// The driver: its start function prints a line, calls an import the host lacks, starts an RPC
// thread (priority 30) and a thread counting vertical blanks (priority 40), and a timer of
// 36,864 cycles counting its calls. Its server (0x900) answers {fn, word 0 + 1, vertical blanks,
// timer calls}, and the busy thread's turns after them where it has one, and passes its first 32
// bytes on to the guest's server 0x901 (function 0x25).
// Where the module has its busy thread's count of turns, when it has one: busy_turns_at.
std::vector<uint8_t> sound_driver(const DriverShape& shape = {}, u32* busy_turns_at = nullptr);

// A thread's body that counts its turns in the word at `word` for ever, four instructions a turn,
// and never waits.
void count_for_ever(fixtures::MipsAssembler& m, fixtures::Label word);
// Counts $t1 down to 0, three instructions a turn: the work the fixtures' threads do.
void count_down_t1(fixtures::MipsAssembler& m);

// One thread of a counting module: its priority; the turns of a loop of three instructions it runs
// before it ends, or 0 for one that counts its turns for ever (four instructions a turn) and never
// waits; and where not 0, the id of a thread it terminates first, and starts again where asked.
struct CountingThread {
    u32 priority;
    u32 turns = 0;
    u32 terminates = 0;
    bool restarts = false;
};

// A module whose start creates and starts its threads in order and stays resident. Each thread has
// a word in the module: the turns of one that never waits, 1 once one that ends has ended.
struct CountingModule {
    std::vector<uint8_t> image;
    std::vector<u32> words;          // each thread's word, from the module's base
    std::vector<u32> besides_turns;  // the instructions each thread that ends runs besides its turns
};
CountingModule counting_module(const std::vector<CountingThread>& threads);

std::vector<u8> le_words(std::initializer_list<u32> list);
// Eight upper-case hexadecimal digits.
std::string hex(u32 v);

// A thread start that fails, as on a host that has no thread to give: for the "iop-clock" thread.
int no_thread_start(void (*body)(void*), void* argument, size_t stack_size, const char* name);

// For checks run in a process of their own (a death test's child in the "threadsafe" style: the
// program started again), where the clock thread and the IOP's threads may run on or be stuck.
// What failed, or nothing, ends the child, with 0 when nothing did.
[[noreturn]] void end_child(const std::string& failed);
// Past `seconds` of the host's time the child says what did not end and fails, rather than hang;
// it says so on the standard error it had at its first net, though the wait be in a capture.
void fail_after(unsigned seconds, const char* what);
// Once the IOP's clock passes `cycles` the child says so and fails: a wait that moves the IOP's
// time on for ever ends there.
void fail_past_iop_clock(u64 cycles, const char* what);

class ModuleTest : public IopTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The disc holds SSD.IRX of the first shape and, when a second is given, RSSD.IRX (the two
    // names the game's load request takes) of it.
    void use_drivers(const DriverShape& first, const DriverShape* second = nullptr);
    // The disc holds these files and no others.
    void use_disc(const std::vector<fixtures::IsoFile>& files);
    // The game's load request for a file of the disc; returns what was logged meanwhile. With
    // `settle`, the driver's threads have come to their waits before it returns.
    std::string load_driver(const char* file = "SSD.IRX", bool settle = true);
    // Signals the IOP's semaphore 1 as host code, which lets a driver of REGISTERS_WHEN_LET register
    // its server, and waits until the threads that made ready have come to rest.
    void let_register();
    // Binds the server and returns its receive buffer.
    u32 bind_driver(u32 server = 0x900);
    u32 answer(int i) { return guest_word(GuestSif::ANSWER + 4 * i); }
    // The guest's side of calls from the IOP: each RPC_CALL to its server is answered.
    void serve_ee();
    // Three calls of function 3 with the words 41, 42 and 43 sent to the receive buffer, and what
    // each answered in its first two words: " 3:42 3:43 3:44" from the driver's server, " 3:1 3:2
    // 3:3" from the host replacement (its reply counter), " 0:0 0:0 0:0" from no server.
    std::string three_calls(u32 server, u32 receive);
    GuestSif g;
    u32 busy_turns_at_ = 0;  // in the first driver's module
};

}  // namespace iop_test
