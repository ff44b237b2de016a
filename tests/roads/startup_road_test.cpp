// The start-up road: the port executable over the real guest program, on a small ISO whose
// SYSTEM.CNF names a European executable that carries only the data words the descriptions give
// (start_data.cpp). It runs from `entry` through the SDK kernel library's set-up (sdk_kernel),
// `main` and the game heap, the static initialisers' walk of the constructor list (static_init,
// with the engine, render-state, frame-core, save-data and menu constructors they call), the
// engine's initialisation (engine) and the bring-up glue (bringup) over the SIF, IOP heap and
// module loader clients (sdk_kernel), the CD, pad, device-bus and memory-card clients
// (sdk_iop_clients), the sound driver's client (game_sound) and the CRI file system and ADX set-up
// (cri_fs, cri_adx, cri_adx_stream), the GS set-up over the SDK's GS and DMA libraries
// (sdk_graphics, render_state), on the real kernel, SIF link, RPC servers, disc image and DMA
// controller.
//
// It stops when the engine's first thread runs: the interrupt dispatcher's EE thread enters the
// thread records' common entry, which continues in slot +8 of the class table that the record's
// +52 holds (0x4DABA0 for the dispatcher). No description gives that slot (the body of an engine
// thread as its thread record reaches it), so the call reaches address 0 and the program ends in
// the fatal dump, before `main` hands its thread to the engine's run loop.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/iso_builder.h"
#include "tests/roads/start_data.h"

namespace {

struct RunResult {
    int status;
    std::string output;
};

// One line of the trace: the EE thread and the guest function's name.
struct Traced {
    int thread;
    std::string name;
};

std::vector<Traced> trace_of(const std::string& output) {
    std::vector<Traced> out;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("[trace", 0) != 0) continue;
        size_t t = line.find("] t");
        if (t == std::string::npos) continue;
        int thread = 0;
        char address[16], name[128];
        if (sscanf(line.c_str() + t + 3, "%d %15s %127s", &thread, address, name) == 3) out.push_back({thread, name});
    }
    return out;
}

// The thread number of the line that starts with `head` and ends with `tail`, or -1.
int created_thread(const std::string& output, const std::string& head, const std::string& tail) {
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        size_t at = line.find(head);
        if (at == std::string::npos || line.size() < tail.size() ||
            line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        int id = -1;
        if (sscanf(line.c_str() + at + head.size(), "%d", &id) == 1) return id;
    }
    return -1;
}

// The names in `want` appear in this order among thread 1's trace lines (others may come between).
std::string missing_in_order(const std::vector<Traced>& trace, const std::vector<std::string>& want) {
    size_t i = 0;
    for (const Traced& t : trace)
        if (i < want.size() && t.thread == 1 && t.name == want[i]) ++i;
    return i == want.size() ? "" : want[i];
}

class StartupRoad : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ::testing::TempDir() + "kvoran_road_start_" + std::to_string(getpid());
        mkdir(dir_.c_str(), 0755);
        mkdir((dir_ + "/disc").c_str(), 0755);
        mkdir((dir_ + "/data").c_str(), 0755);
    }

    // The software GS path and a shot far beyond the stop keep the run headless and bounded.
    RunResult run(const std::string& args) {
        const std::string out = dir_ + "/output.txt";
        const std::string cmd = "cd '" + dir_ + "' && env XDG_DATA_HOME='" + dir_ +
                                "/data' KVORAN_GS=sw SDL_AUDIO_DRIVER=dummy timeout -s KILL 60 '" KVORAN_ROAD_BIN "' " +
                                args + " >'" + out + "' 2>&1";
        int r = system(cmd.c_str());
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return {WIFEXITED(r) ? WEXITSTATUS(r) : -1, s.str()};
    }

    std::string dir_;
};

TEST_F(StartupRoad, FromEntryThroughMainAndTheInitialisersToTheEngineThreads) {
    ASSERT_TRUE(fixtures::write_file(dir_ + "/game.iso", road_start::image()));
    ASSERT_TRUE(fixtures::write_file(dir_ + "/disc/SLES_908.17", road_start::executable(road_start::startup_words())));
    RunResult r = run("--trace --iso game.iso --shot 600");
    EXPECT_EQ(r.status, 1) << r.output;

    for (const char* line : {
             "Astreon: The Nocthar (Europe, SLES-90817): recognised by its layout",
             "loaded disc/SLES_908.17, entry 00100008\n",
             "thread 1 starts at 00100008 (entry), prio 0\n",
             "SetupThread(gp=00507770, stack=FFFFFFFF, size=80000) -> sp 01FFFFC0\n",
             "SetupHeap(0053C100, FFFFFFFF)",
             "SetSyscall(131, 001187B0 func_001187B0)\n",
             "SetSyscall(90, 00118778 func_00118778)\n",
             "bind to server 80000100 (pad)\n",
         })
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    // The EngineObject's thread (level 48, a 64 KiB stack) and the interrupt dispatcher's (level
    // 80, 4 KiB), both entered at the thread records' common entry; the dispatcher's starts.
    const int engine = created_thread(r.output, "CreateThread ", "+10000 prio 79");
    const int dispatcher = created_thread(r.output, "CreateThread ", "+1000 prio 47");
    ASSERT_GT(engine, 1) << r.output;
    ASSERT_GT(dispatcher, engine) << r.output;
    for (int t : {engine, dispatcher}) {
        const std::string line = "CreateThread " + std::to_string(t) + ": entry 002A8190 (func_002A8190) stack ";
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    }
    const std::string started = "thread " + std::to_string(dispatcher) + " starts at 002A8190 (func_002A8190), prio 47\n";
    EXPECT_NE(r.output.find(started), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("thread " + std::to_string(engine) + " starts"), std::string::npos) << r.output;

    std::vector<std::string> want = {
        "entry",
        "func_00118948", "func_00118710", "func_00118838", "func_001187B0", "func_00118E28", "func_00118FA0",
        "func_001191E0", "func_00110438", "func_00118A70", "func_00117F48", "func_0011A658",
        "main", "printf", "func_00100310", "func_00100670", "func_001016D0", "func_001004B0",
        "func_00102280", "func_00102A80",
    };
    for (uint32_t a : road_start::k_initialisers) {
        char name[16];
        snprintf(name, sizeof name, "func_%08X", a);
        want.push_back(name);
    }
    for (const char* name : {
             "func_001042E0",
             "func_002A7DF0", "func_00237550", "func_002A59E0", "func_001020D0", "func_002A5A70", "func_002A4470",
             "func_001377B8", "func_001B64C0", "func_0029E1A0", "func_001B63B0", "func_002DD1B0", "func_002A9A70",
             "func_002AE5C0", "func_001051D0", "func_001053B8", "sceGsSyncPath",
             "func_002A06D0", "func_002AAC90", "func_002A80E0", "func_002A83A0", "func_002A94F0", "func_002A9400",
             "func_002AAA70", "func_002A8180", "func_00237520", "func_0029E0B0",
         })
        want.push_back(name);
    const std::vector<Traced> trace = trace_of(r.output);
    EXPECT_EQ(missing_in_order(trace, want), "") << r.output;

    // The stop: the dispatcher thread's first and only function, then the fatal dump.
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back().thread, dispatcher);
    EXPECT_EQ(trace.back().name, "func_002A8190");
    const std::string fatal =
        "*** FATAL (thread " + std::to_string(dispatcher) + "): call to 00000000, which is not a known function";
    const size_t at = r.output.find("*** FATAL");
    EXPECT_EQ(r.output.find(fatal), at) << r.output;
    EXPECT_EQ(r.output.find("*** FATAL", at + 1), std::string::npos) << r.output;
    // main never handed its thread over: the engine's run loop was not reached.
    for (const char* never : {"func_002AAB10", "func_002A7900"}) {
        const bool ran = std::any_of(trace.begin(), trace.end(), [&](const Traced& t) { return t.name == never; });
        EXPECT_FALSE(ran) << never << "\n" << r.output;
    }
}

}  // namespace
