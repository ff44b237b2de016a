// The driver with the real "iop-clock" thread on the blanks' clock, where the IOP is a unit of
// the console: its time moves only with the blanks the guest takes, a block at a time, and it is
// at rest between them. The clock thread runs on once started: these tests have a program of their
// own, and each check after the first runs in a child process of its own (the program started again).
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/spu2.h"
#include "iop/iop_threads.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "tests/iop/module_fixture.h"
#include "tests/support/host_load.h"

namespace {

using namespace iop_test;

constexpr u64 BLOCK_CYCLES = 0xC000;      // 64 sound frames at 48 kHz
constexpr u64 BLOCKS_A_50HZ_BLANK = 15;    // 960 frames
constexpr u64 IOP_HZ = 36864000;

// The host's loads a run of the driver meets: none, a busy loop on every processor, or the run on
// one processor it shares with three busy loops; set before the run starts any thread, whose
// threads inherit the processor.
using testing_support::HostLoad;
constexpr int SHARING_LOOPS = 3;
const char* const LOAD_NAMES[] = {"idle", "on one processor shared with three busy loops",
                                  "with a busy loop on every processor"};  // by HostLoad

u64 g_posted;  // the IOP's time at the post of a call late in a run

class ModuleLockstepTest : public ModuleTest {
protected:
    void SetUp() override {
        set_console_clock(CLOCK_BLANKS);
        ModuleTest::SetUp();
        iop_set_clock_start(1);
    }
    void TearDown() override { cdvd_close_image(); }
    // The driver's answer: {fn, word 0 + 1, vertical blanks it saw, timer calls, its busy thread's
    // turns}. The clock thread has rendered every block the call took by the time the guest goes
    // on: counted where not.
    void ask(u32 server = 0x900) {
        g.send_data(le_words({0}), server == 0x900 ? receive_ : rpc_server_buffer(server));
        g.call(server, 4, 4, GuestSif::ANSWER, 20);
        if (!spu2_clock_at_rest()) ++unrendered_;
        serve_ee();
    }
    // The guest's next blank (a wait with what was pending delivered first).
    static void blank() {
        const u32 n = vblank_count();
        while (vblank_count() == n) kernel_wait();
    }
    u32 receive_ = 0;
    u32 unrendered_ = 0;

    // Twelve calls of a driver whose server works 300,000 instructions before each answer (six
    // blocks' allowance and a little more), three blanks of the guest before the fifth and the
    // ninth (more blocks than the calls before took, so that the guest's time gives blocks too),
    // with the driver's thread that never waits beside or without it. For each call the IOP's
    // blocks it took and the vertical blanks and timer calls the driver answers; then the IOP's
    // clock. What differs from the figures below comes back.
    std::string calls_at(HostLoad load, bool busy_beside) {
        testing_support::LoadedHost loaded(load, SHARING_LOOPS);
        DriverShape working;
        working.work = 100000;
        working.busy_thread = busy_beside;
        use_drivers(working);
        load_driver();
        receive_ = bind_driver();
        std::string figures;
        for (int i = 0; i < 12; ++i) {
            if (i == 4 || i == 8)
                for (int k = 0; k < 3; ++k) blank();
            const u64 before = iop_clock();
            ask();
            if (answer(0) != 4 || answer(1) != 1) figures += " (a wrong answer)";
            figures += " " + std::to_string((iop_clock() - before) / BLOCK_CYCLES) + ":" + std::to_string(answer(2)) +
                       ":" + std::to_string(answer(3));
            if (busy_beside) figures += ":" + std::to_string(answer(4));
        }
        figures += "; IOP clock " + std::to_string(iop_clock());
        if (unrendered_) figures += "; " + std::to_string(unrendered_) + " calls went on before their blocks' sound";
        printf("%s, %s a call%s\n", LOAD_NAMES[load],
               busy_beside ? "a busy thread beside: blocks:vertical blanks:timer calls:busy turns"
                           : "alone: blocks:vertical blanks:timer calls",
               figures.c_str());
        return figures == EXPECTED_CALLS[busy_beside] ? "" : std::string(LOAD_NAMES[load]) + ":" + figures + "\n";
    }
    // Alone, each call takes six new blocks after what was left of the block before (the guest's
    // blanks give the IOP a whole block again); with the busy thread beside, which runs whatever
    // the server leaves of a block (four instructions a turn), seven. The timer counts eight calls
    // every six blocks.
    static constexpr const char* EXPECTED_CALLS[2] = {
        " 6:0:8 6:1:16 6:1:24 6:2:32 6:4:68 6:4:76 6:5:84 6:5:92 6:7:128 6:8:136 6:8:144 6:9:152; IOP clock 5603328",
        " 7:0:9:12287 7:1:18:23295 7:2:28:34303 7:2:37:45247 7:4:69:265151 7:4:78:276095 7:5:88:287103 7:6:97:298111"
        " 7:7:129:517951 7:8:138:528959 7:8:148:539903 7:9:157:550911; IOP clock 5799936"};

    // A call of a server that never answers: the run ends in it, or the IOP's time goes on past
    // any bound meant for it and the child says so.
    std::string unanswered(ServerEnd end) {
        DriverShape silent;
        silent.end = end;
        use_drivers(silent);
        load_driver();
        receive_ = bind_driver();
        fail_past_iop_clock(30 * IOP_HZ, "30 s of the IOP's time passed in the call\n");
        fail_after(300, "the call never ended\n");
        ask();
        return "the call came back\n";
    }

    // Calls made after more than 20 s of the IOP's time: one of a driver whose server waits two
    // blocks before it answers, then one of a driver that never answers. The first is answered
    // after its two blocks; the second ends the run once 20 s of the IOP's time have passed since
    // its own post, which the fatal dump's report counts in blocks.
    std::string late_calls() {
        DriverShape waits, silent;
        waits.delay_us = 2000;  // 73,728 cycles: woken at the second block's tick
        silent.server = 0x902;
        silent.end = SERVER_SLEEPS;
        use_drivers(waits, &silent);
        load_driver();
        receive_ = bind_driver();
        load_driver("RSSD.IRX");
        if (bind_driver(0x902) != rpc_server_buffer(0x902)) return "the silent driver's server is not bound\n";
        // The IOP's time runs ahead of the console's a block at a time, as it does for a guest
        // waiting on an answer, to 21 s.
        while (iop_clock() < 21 * IOP_HZ) one_block();
        std::string failed;
        g_posted = iop_clock();
        ask();
        if (answer(0) != 4 || answer(1) != 1) failed += "the late call was not answered\n";
        if (iop_clock() - g_posted != 2 * BLOCK_CYCLES)
            failed += "the late call took " + std::to_string((iop_clock() - g_posted) / BLOCK_CYCLES) + " blocks\n";
        if (!failed.empty()) return failed;
        fail_after(300, "the unanswered call never ended\n");
        fail_past_iop_clock(g_posted + 30 * IOP_HZ, "30 s of the IOP's time passed in the unanswered call\n");
        add_fatal_register_report([](const char*, u32) {
            static bool told;
            if (told) return;
            told = true;
            fprintf(stderr, "the call ended %llu blocks of the IOP's time after its post\n",
                    (unsigned long long)((iop_clock() - g_posted) / BLOCK_CYCLES));
        });
        g_posted = iop_clock();
        ask(0x902);
        return "the unanswered call came back\n";
    }

    // The second load beside the first driver's thread that never waits, then both drivers' calls.
    std::string second_load(HostLoad load) {
        testing_support::LoadedHost loaded(load, SHARING_LOOPS);
        DriverShape busy, second;
        busy.busy_thread = true;
        second.server = 0x902;
        use_drivers(busy, &second);
        std::string log = load_driver();
        const std::string placed = "cdrom0:\\SSD.IRX;1 at ";
        const size_t at = log.find(placed);
        if (at == std::string::npos) return "no place of the first driver in:\n" + log;
        const u32 turns_at = (u32)strtoul(log.c_str() + at + placed.size(), nullptr, 16) + busy_turns_at_;
        receive_ = bind_driver();
        ask();
        std::string failed;
        if (answer(0) != 4 || answer(1) != 1) failed += "the first driver did not answer\n";
        const u64 before = iop_clock();
        const u32 turns_before = iop_read32(turns_at);
        fail_after(60, "the second load never ended\n");
        // The loader's own settle, and no other.
        log = load_driver("RSSD.IRX", false);
        alarm(0);
        if (log.find("cdrom0:\\RSSD.IRX;1 started: 0") == std::string::npos) failed += "no second start in:\n" + log;
        // It gave the IOP no time: the busy thread, its allowance used up, has not run meanwhile.
        if (iop_clock() != before) failed += "the load moved the IOP's time\n";
        if (iop_read32(turns_at) != turns_before)
            failed += std::to_string(iop_read32(turns_at) - turns_before) + " turns of the busy thread in the load\n";
        // The new driver's threads ran in the load, better than the busy one, to their waits: its
        // server is registered when the load returns, and binding it gives the module's buffer.
        const std::string registered = "RPC server 902: function ";
        const size_t line = log.find(registered);
        const char* buffer_at = line == std::string::npos ? nullptr : strstr(log.c_str() + line, "buffer ");
        if (!buffer_at) failed += "the second driver's server was not registered in the load:\n" + log;
        const u32 buffer = buffer_at ? (u32)strtoul(buffer_at + 7, nullptr, 16) : 0;
        const u32 bound = bind_driver(0x902);
        if (!buffer || bound != buffer)
            failed += "the bind right after the load gave " + hex(bound) + ", not the module's buffer " + hex(buffer) + "\n";
        ask(0x902);
        if (answer(0) != 4 || answer(1) != 1) failed += "the second driver did not answer\n";
        ask();
        if (answer(0) != 4 || answer(1) != 1) failed += "the first driver no longer answers\n";
        // And the busy thread has the baton back: it runs on in the blocks that follow.
        const u32 turns = answer(4);
        blank();
        ask();
        if (answer(4) <= turns) failed += "the busy thread no longer runs\n";
        return failed.empty() ? "" : std::string(LOAD_NAMES[load]) + ": " + failed;
    }
    // A driver whose start gives up registers its server only once the test lets it, after the
    // load, alone or after a driver that runs: the guest's calls reach the host replacement, or
    // the driver that runs.
    std::string registered_late(bool after_a_running_driver) {
        DriverShape gives_up;
        gives_up.resident = false;
        gives_up.registers = REGISTERS_WHEN_LET;
        if (after_a_running_driver) use_drivers({}, &gives_up);
        else use_drivers(gives_up);
        fail_after(120, "a load or a call never ended\n");
        std::string failed;
        u32 bound_before = 0xE0000;
        if (after_a_running_driver) {
            if (load_driver().find("started: 0") == std::string::npos) failed += "the first driver does not run\n";
            bound_before = bind_driver();
        }
        std::string log = load_driver(after_a_running_driver ? "RSSD.IRX" : "SSD.IRX");
        if (log.find("could not run: the sound effects stay silent") == std::string::npos)
            failed += "the driver's start did not give up:\n" + log;
        if (log.find("RPC server") != std::string::npos) failed += "it registered before it was let:\n" + log;
        log = captured([&] { let_register(); });
        if (log.find("RPC server 900: function") == std::string::npos) failed += "it did not register:\n" + log;
        const u32 receive = bind_driver();
        if (receive != bound_before) failed += "the server is bound to " + hex(receive) + ", no longer to " + hex(bound_before) + "\n";
        const std::string answers = three_calls(0x900, receive);
        const char* due = after_a_running_driver ? " 3:42 3:43 3:44" : " 3:1 3:2 3:3";
        if (answers != due) failed += "the calls answered" + answers + ", not " + due + "\n";
        return failed;
    }

    // A driver that runs after one that did not stay resident, whose threads wait in their loop:
    // the guest's calls are answered by the second one's server.
    std::string runs_after_one_that_gave_up() {
        DriverShape gives_up;
        gives_up.resident = false;
        const DriverShape runs;
        use_drivers(gives_up, &runs);
        fail_after(120, "a load or a call never ended\n");
        std::string failed;
        if (load_driver().find("could not run") == std::string::npos) failed += "the first driver's start did not give up\n";
        if (load_driver("RSSD.IRX").find("RSSD.IRX;1 started: 0") == std::string::npos) failed += "the second driver does not run\n";
        const std::string answers = three_calls(0x900, bind_driver());
        if (answers != " 3:42 3:43 3:44") failed += "the calls answered" + answers + "\n";
        return failed;
    }

    // One block of the IOP's time beyond the console's, as a guest waiting on an answer has it; it
    // ends once the IOP and the block's sound have come to rest.
    static void one_block() {
        spu2_clock_add_block();
        blank_clock_wait_for(spu2_clock_at_rest);
    }
    // Loads the module at `path` on the disc ("DIR\\SSD.IRX"), with the loader's own settle and no
    // other, and returns where it was placed, or 0.
    u32 load_at(const std::string& path, std::string* failed) {
        const std::string log = load_driver(path.c_str(), false);
        const std::string placed = "cdrom0:\\" + path + ";1 at ";
        const size_t at = log.find(placed);
        if (at == std::string::npos || log.find("cdrom0:\\" + path + ";1 started: 0") == std::string::npos) {
            *failed += "no start of " + path + " in:\n" + log;
            return 0;
        }
        return (u32)strtoul(log.c_str() + at + placed.size(), nullptr, 16);
    }
    // What the net of a step says if the step never ends: the wait for the IOP's rest is the test.
    static void step(const char* what) { fail_after(60, what); }

    // A thread that never waits (priority 50) holds the baton, stalled for its next block, when each
    // load comes in; every load but the last leaves it holding the baton again, running a block's
    // worth of its turns (four instructions each) in each whole block. Loads of a thread of its
    // priority, of a better thread whose run a block ends, of one whose run a third load ends, of
    // one that terminates it and starts it again, and of one that terminates it.
    std::string holder_road(HostLoad load) {
        testing_support::LoadedHost loaded(load, SHARING_LOOPS);
        constexpr u32 BLOCK_TURNS = BLOCK_CYCLES / 4;
        // Turns of three instructions: a block and a half, and a block and a quarter.
        constexpr u32 BLOCK_AND_A_HALF = BLOCK_CYCLES / 2, BLOCK_AND_A_QUARTER = BLOCK_CYCLES * 5 / 12;
        const CountingModule busy = counting_module({{50}}), equal = counting_module({{50, 3}});
        const CountingModule better = counting_module({{20, BLOCK_AND_A_HALF}, {50, 3}});
        const CountingModule second = counting_module({{20, BLOCK_AND_A_QUARTER}}), third = counting_module({{10, BLOCK_AND_A_HALF}});
        // Thread 1 is the busy one.
        const CountingModule ender = counting_module({{20, BLOCK_AND_A_HALF, 1}}), restarter = counting_module({{20, 3, 1, true}});
        use_disc({{"BUSY/SSD.IRX", busy.image},
                  {"EQUAL/SSD.IRX", equal.image},
                  {"BETTER/SSD.IRX", better.image},
                  {"SECOND/SSD.IRX", second.image},
                  {"THIRD/SSD.IRX", third.image},
                  {"ENDER/SSD.IRX", ender.image},
                  {"RESTART/SSD.IRX", restarter.image},
                  {"LAST/SSD.IRX", equal.image}});
        std::string failed;
        step("the busy thread's load or its first block never came to rest\n");
        const u32 busy_at = load_at("BUSY\\SSD.IRX", &failed) + busy.words[0];
        if (!failed.empty()) return failed;
        one_block();
        auto turns = [&] { return iop_read32(busy_at); };
        // The busy thread has the baton, stalled: a load gives the IOP no time and it no turns.
        u32 before;
        u64 clock;
        auto from_here = [&] {
            before = turns();
            clock = iop_clock();
        };
        from_here();
        auto untouched_by = [&](const char* what) {
            if (iop_clock() != clock) failed += std::string(what) + " moved the IOP's time\n";
            if (turns() != before)
                failed += std::to_string(turns() - before) + " turns of the busy thread in " + what + "\n";
        };
        // Then it runs a whole block's worth in the next block.
        auto runs_a_block = [&](const char* after) {
            const u32 from = turns();
            one_block();
            if (turns() - from != BLOCK_TURNS)
                failed += std::to_string(turns() - from) + " turns of the busy thread in the block " + after + ", not " +
                          std::to_string(BLOCK_TURNS) + "\n";
        };
        auto word = [](u32 base, const CountingModule& m, int i) { return iop_read32(base + m.words[i]); };

        // A thread of its priority waits behind it: not in the load, nor after it.
        step("the load of a thread of the busy thread's priority never came to rest\n");
        const u32 equal_at = load_at("EQUAL\\SSD.IRX", &failed);
        untouched_by("the load of an equal thread");
        if (word(equal_at, equal, 0)) failed += "the equal thread ran ahead of the busy one in its load\n";
        step("the block after the equal thread's load never came to rest\n");
        runs_a_block("after the equal thread's load");

        // A better thread that runs a block and a half: the load's block, then the next block ends
        // the load's run; the busy thread runs what it leaves of that block, ahead of its equals.
        from_here();
        step("the load of a thread that runs a block and a half never came to rest\n");
        const u32 better_at = load_at("BETTER\\SSD.IRX", &failed);
        untouched_by("the load of a better thread");
        if (word(better_at, better, 0)) failed += "the better thread ended in its load's block\n";
        step("the block that ends the better thread's load's run never came to rest\n");
        one_block();
        if (!word(better_at, better, 0)) failed += "the better thread did not end in the block after its load\n";
        if (turns() == before) failed += "the busy thread did not run after the better thread ended\n";
        step("the block after the better thread ended never came to rest\n");
        runs_a_block("after the better thread ended");
        if (word(equal_at, equal, 0) || word(better_at, better, 1)) failed += "an equal thread ran ahead of the busy one\n";

        // A third load ends the second's run while its thread is stalled for its next block: the
        // third's better thread runs first, then the second's, both in the next block, then the busy one.
        from_here();
        step("the second of two loads in a row never came to rest\n");
        const u32 second_at = load_at("SECOND\\SSD.IRX", &failed);
        const u32 third_at = load_at("THIRD\\SSD.IRX", &failed);
        untouched_by("two loads in a row");
        if (word(second_at, second, 0) || word(third_at, third, 0)) failed += "a thread of two loads in a row ended in them\n";
        step("the block after two loads in a row never came to rest\n");
        one_block();
        if (!word(second_at, second, 0) || !word(third_at, third, 0))
            failed += "the threads of two loads in a row did not end in the block after them\n";
        step("the second block after two loads in a row never came to rest\n");
        runs_a_block("after two loads in a row");

        // A better thread that terminates the busy one in its load's run, starts it again and ends:
        // the busy thread's equals, ready before the new one, run first, then it runs in the run on
        // the run's allowance and stalls; the next block ends the run, and the load after it takes
        // the baton from it as from the first.
        step("the load of a thread that starts the busy one again never came to rest\n");
        const u32 restarter_at = load_at("RESTART\\SSD.IRX", &failed);
        if (!word(restarter_at, restarter, 0)) failed += "the thread that starts the busy one again did not end in its load\n";
        if (!word(equal_at, equal, 0) || !word(better_at, better, 1)) failed += "the busy thread's equals did not run once it was gone\n";
        step("the block after the busy thread started again never came to rest\n");
        runs_a_block("after the busy thread started again");
        from_here();
        step("the load after the busy thread started again never came to rest\n");
        const u32 last_at = load_at("LAST\\SSD.IRX", &failed);
        untouched_by("the load after the busy thread started again");
        step("the block after the last load never came to rest\n");
        runs_a_block("after the last load");
        if (word(last_at, equal, 0)) failed += "the last load's equal thread ran ahead of the busy one\n";

        // A better thread that terminates it in its load's run and runs a block and a half: the
        // busy thread is gone, and its equal runs in its place once the better thread has ended.
        step("the load of a thread that terminates the busy one never came to rest\n");
        const u32 ender_at = load_at("ENDER\\SSD.IRX", &failed);
        step("the block after the busy thread was terminated never came to rest\n");
        one_block();
        if (!word(ender_at, ender, 0)) failed += "the terminating thread did not end\n";
        if (!word(last_at, equal, 0)) failed += "the busy thread's equal did not run once it was gone\n";
        before = turns();
        step("a block after the busy thread was terminated never came to rest\n");
        one_block();
        if (turns() != before) failed += "the terminated busy thread still ran\n";
        alarm(0);
        return failed.empty() ? "" : std::string(LOAD_NAMES[load]) + ": " + failed;
    }

    // Loads beside the busy thread, one after another, of a better thread (priority 20) that runs K
    // turns of three instructions and ends, for every K whose last instructions straddle the end of
    // the second block's allowance it runs in (its load's, then the next block's): it ends in that
    // block with the allowance used up or left over, or stalls for the block after. Every block after
    // each load comes to rest, and the busy thread then runs a whole block's worth again.
    std::string ending_road(HostLoad load) {
        testing_support::LoadedHost loaded(load, SHARING_LOOPS);
        const CountingModule busy = counting_module({{50}});
        const u32 besides = counting_module({{20, 1}}).besides_turns[0];
        const u32 straddling = (u32)((2 * BLOCK_CYCLES - besides) / 3);
        // Each module in a folder of its own, under a name the game's load request takes.
        std::vector<fixtures::IsoFile> files = {{"BUSY/SSD.IRX", busy.image}};
        std::vector<CountingModule> enders;
        for (u32 k = straddling - 10; k <= straddling + 10; ++k) {
            enders.push_back(counting_module({{20, k}}));
            files.push_back({"K" + std::to_string(k) + "/SSD.IRX", enders.back().image});
        }
        use_disc(files);
        std::string failed;
        step("the busy thread's load or its first block never came to rest\n");
        const u32 busy_at = load_at("BUSY\\SSD.IRX", &failed) + busy.words[0];
        if (!failed.empty()) return failed;
        one_block();
        static char hung[128];
        u32 ended_after[5] = {};  // by the blocks each thread took after its load
        for (u32 i = 0; i < enders.size(); ++i) {
            const u32 k = straddling - 10 + i;
            const std::string name = "K" + std::to_string(k);
            snprintf(hung, sizeof hung, "%s, %u turns: a block after its load never came to rest\n", LOAD_NAMES[load], k);
            step(hung);
            const u32 at = load_at(name + "\\SSD.IRX", &failed) + enders[i].words[0];
            int blocks = 0;
            for (; blocks < 4 && !iop_read32(at); ++blocks) one_block();
            if (!iop_read32(at)) failed += std::to_string(k) + " turns: the thread did not end\n";
            ++ended_after[blocks];
            const u32 from = iop_read32(busy_at);
            one_block();
            if (iop_read32(busy_at) - from != BLOCK_CYCLES / 4)
                failed += std::to_string(k) + " turns: " + std::to_string(iop_read32(busy_at) - from) +
                          " turns of the busy thread in the block after the thread ended\n";
        }
        alarm(0);
        if (!ended_after[1] || !ended_after[2]) failed += "the turns tried do not straddle the block's end\n";
        return failed.empty() ? "" : std::string(LOAD_NAMES[load]) + ": " + failed;
    }
    // A road in a child of its own at each load of the host.
    template <class Road>
    void at_every_load(Road road) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        for (HostLoad load : {testing_support::LOAD_IDLE, testing_support::LOAD_EVERY_PROCESSOR_BUSY,
                              testing_support::LOAD_SHARED_PROCESSOR})
            EXPECT_EXIT(end_child(road(load)), ::testing::ExitedWithCode(0), "") << LOAD_NAMES[load];
    }
};

TEST_F(ModuleLockstepTest, TheDriversTimeIsTheBlanksTakenWhateverTheHostsSpeed) {
    load_driver();
    receive_ = bind_driver();
    ASSERT_NE(receive_, 0u);
    // However long the host takes, no blank was taken: the IOP's time stands.
    platform::sleep_ns(100000000);
    ask();
    EXPECT_EQ(iop_clock(), 0u);
    EXPECT_EQ(answer(2), 0u);
    EXPECT_EQ(answer(3), 0u);
    // Five blanks of 20 ms: 75 blocks. Its 1 ms timer ran 100 times and its thread saw the IOP's
    // sixtieths of a second at the blocks' ticks: at cycles 49,152, 688,128, 1,327,104,
    // 1,966,080, 2,605,056 and 3,244,032.
    for (int i = 0; i < 5; ++i) blank();
    EXPECT_EQ(vblank_count(), 5u);
    EXPECT_EQ(iop_clock(), 5 * BLOCKS_A_50HZ_BLANK * BLOCK_CYCLES);
    ask();
    EXPECT_EQ(answer(0), 4u);
    EXPECT_EQ(answer(2), 6u);
    EXPECT_EQ(answer(3), 100u);
    // A busy host between two blanks changes nothing of it either.
    std::thread busy([] {
        const s64 until = platform::monotonic_ns() + 200000000;
        while (platform::monotonic_ns() < until) {
        }
    });
    blank();
    busy.join();
    ask();
    EXPECT_EQ(iop_clock(), 6 * BLOCKS_A_50HZ_BLANK * BLOCK_CYCLES);
    EXPECT_EQ(answer(3), 120u);
}

// A thread that runs past its block's allowance waits for the next block, and the IOP counts as at
// rest only while it waits for one it has not been given: each block's allowance is run before the
// block's sound is rendered and before the guest goes on, so the answers come after the same
// blocks whatever the host does beside the run.
TEST_F(ModuleLockstepTest, AServerThatWorksSeveralBlocksAnswersAfterTheSameBlocksAtAnyLoad) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (bool busy_beside : {false, true})
        for (HostLoad load : {testing_support::LOAD_IDLE, testing_support::LOAD_EVERY_PROCESSOR_BUSY,
                              testing_support::LOAD_SHARED_PROCESSOR})
            EXPECT_EXIT(end_child(calls_at(load, busy_beside)), ::testing::ExitedWithCode(0), "")
                << LOAD_NAMES[load] << (busy_beside ? ", a busy thread beside" : "");
}

// A server that never answers, spinning or asleep: the IOP's time moves on a block at a time for
// the guest waiting on it, and after 20 s of that time the call ends the run with a line naming
// the server and the function, and the fatal dump.
TEST_F(ModuleLockstepTest, ACallNeverAnsweredEndsTheRunAfterTwentySecondsOfTheIopsTime) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (ServerEnd end : {SERVER_SPINS, SERVER_SLEEPS})
        EXPECT_EXIT(end_child(unanswered(end)), ::testing::ExitedWithCode(1),
                    "server 900 has not answered function 4 in 20 s of the IOP's time.*"
                    "FATAL .*IOP server 900 never answered function 4")
            << (end == SERVER_SPINS ? "spinning" : "asleep");
}

// Late in a run, past 20 s of the IOP's time, a call is answered as it is early in one, and one
// that is never answered ends the run 20 s of the IOP's time (15,000 blocks) after its own post.
TEST_F(ModuleLockstepTest, CallsPastTwentySecondsOfTheIopsTimeAreBoundFromTheirOwnPost) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(end_child(late_calls()), ::testing::ExitedWithCode(1),
                "server 902 has not answered function 4 in 20 s of the IOP's time.*"
                "FATAL .*IOP server 902 never answered function 4.*"
                "the call ended 15000 blocks of the IOP's time after its post");
}

// A second driver loads while the first one's thread that never waits holds the baton, stalled
// for its next block, which the guest cannot give while it loads: the load takes the baton over,
// its new threads, better than the busy one, run to their waits in it, and the busy thread has the
// baton back as it was; the load completes with the IOP's time where it was, at any load of the host.
TEST_F(ModuleLockstepTest, ASecondDriverLoadsBesideAThreadThatNeverWaits) {
    at_every_load([this](HostLoad load) { return second_load(load); });
}

// On the blanks' clock as on the wall clock, a driver that did not stay resident never takes the
// sound-effect server, also when its thread registers it after the load, and a driver that runs
// after it answers with its own server.
TEST_F(ModuleLockstepTest, ADriverThatDoesNotStayResidentLeavesTheServerWhereItWasBound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(end_child(registered_late(false)), ::testing::ExitedWithCode(0), "") << "alone";
    EXPECT_EXIT(end_child(registered_late(true)), ::testing::ExitedWithCode(0), "") << "after a running driver";
    EXPECT_EXIT(end_child(runs_after_one_that_gave_up()), ::testing::ExitedWithCode(0), "")
        << "a running driver after it";
}

// Whatever ends a load's run beside a thread that never waits (a block, another load, the holder's
// end) the holder has the baton back ahead of its equals and the IOP comes to rest after every
// block, at any load of the host.
TEST_F(ModuleLockstepTest, TheThreadALoadTookTheBatonFromRunsAgainWhateverEndsTheLoadsRun) {
    at_every_load([this](HostLoad load) { return holder_road(load); });
}

// A new thread that ends with its block's allowance used up hands the baton to the thread the load
// took it from, which then waits for its next block, at rest; one that ends with some left runs
// that thread on it.
TEST_F(ModuleLockstepTest, ANewThreadEndingAtItsBlocksEndLeavesTheIopAtRest) {
    at_every_load([this](HostLoad load) { return ending_road(load); });
}

// Where the "iop-clock" thread cannot be started, the guest's blanks still come, the IOP's time
// standing, and a call into the driver says at once that the IOP's clock does not run.
TEST_F(ModuleLockstepTest, WithoutItsClockThreadTheBlanksGoOnAndACallEndsTheRunAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [&]() -> std::string {
        iop_set_clock_thread_starter(no_thread_start);
        const std::string log = load_driver();
        if (log.find("cannot start the iop-clock thread") == std::string::npos) return "no failed start in:\n" + log;
        receive_ = bind_driver();
        fail_after(60, "the guest's blanks stopped after the clock thread's failed start\n");
        for (int i = 0; i < 3; ++i) blank();
        alarm(0);
        if (iop_clock() != 0) return "the IOP's time moved without its clock\n";
        fail_after(60, "the call never ended\n");
        ask();
        return "the call came back\n";
    };
    EXPECT_EXIT(end_child(run()), ::testing::ExitedWithCode(1),
                "server 900 cannot answer function 4: the IOP's clock does not run.*"
                "FATAL .*IOP server 900 called without the IOP's clock");
}

}  // namespace
