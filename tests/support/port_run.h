// A run of the port executable (or of a test build of it) that ends only once it stands still. A
// shot run writes the last vertical blank it delivered into the file that KVORAN_HEARTBEAT names,
// with its own clock's milliseconds; the watch kills the run after minutes of the host's time
// without a new blank, and names that blank in the test's failure. No total of wall time bounds a
// run: on a starved machine its blanks come slowly, and it is slow, not hung. The heartbeat also
// gives the run's pace, its blanks a second.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

// A run that delivers no new blank for this long is hung: a blank at the console's pace takes 17
// to 20 ms, a picture of the software Vulkan driver a fraction of a second, the start-up before the
// first blank some seconds; a machine a thousand times slower than that is one to leave alone.
inline constexpr unsigned k_still_seconds = 180;

// The software Vulkan driver's raster threads in a run, unless the environment names its own: the
// runs draw the console's own size (640x448), whose frames four threads draw within the console's
// pace (a boot through the idle title, 2400 blanks, took 40 s with four or with the driver's
// default, 44 s with two, 55 s with one); left unset the driver starts one a processor, some
// fifteen a run, which only take the processors ctest counts for the suite's other tests.
inline constexpr const char* k_raster_threads = "4";

// A reading of the heartbeat: a vertical blank delivered, at the run's own seconds.
struct Beat {
    unsigned blank;
    double seconds;
};

struct WatchedRun {
    int status = -1;          // the exit status; -1 for a run killed or ended by a signal
    bool still = false;       // killed for standing still
    std::vector<Beat> beats;  // one a new blank seen, in their order
    double seconds = 0;       // how long the run took on the host's clock
    long last_blank() const { return beats.empty() ? -1 : (long)beats.back().blank; }
};

// The heartbeat's blank and milliseconds, read twice alike (a write between the two reads is
// read again at the next look); false while there is none.
inline bool read_beat(const std::string& path, Beat* beat) {
    const auto once = [&](unsigned* blank, unsigned long long* ms) {
        FILE* f = fopen(path.c_str(), "r");
        if (!f) return false;
        const bool read = fscanf(f, "%u %llu", blank, ms) == 2;
        fclose(f);
        return read;
    };
    unsigned b1 = 0, b2 = 0;
    unsigned long long m1 = 0, m2 = 0;
    if (!once(&b1, &m1) || !once(&b2, &m2) || b1 != b2 || m1 != m2) return false;
    *beat = {b1, (double)m1 / 1000.0};
    return true;
}

// Runs `command` with /bin/sh in a process group of its own, KVORAN_HEARTBEAT naming `heartbeat`
// (removed first) and the driver's raster threads bounded, until it ends or stands still for
// `still_seconds`: then the group is killed, and the test fails with the last blank the run
// delivered and `label`.
inline WatchedRun run_watched(const std::string& command, const std::string& heartbeat, const std::string& label,
                              unsigned still_seconds = k_still_seconds) {
    WatchedRun out;
    unlink(heartbeat.c_str());
    std::vector<std::string> env = {"KVORAN_HEARTBEAT=" + heartbeat};
    if (!getenv("LP_NUM_THREADS")) env.push_back(std::string("LP_NUM_THREADS=") + k_raster_threads);
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "KVORAN_HEARTBEAT=", 17) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string shell = "/bin/sh", dash_c = "-c", body = command;
    char* argv[] = {shell.data(), dash_c.data(), body.data(), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, "/bin/sh", nullptr, &attr, argv, envp.data());
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) {
        ADD_FAILURE() << label << ": cannot start the run: " << strerror(spawned);
        return out;
    }
    const auto now = [] {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
    };
    const double start = now();
    double moved = start;
    const auto look = [&] {
        Beat b;
        if (read_beat(heartbeat, &b) && (out.beats.empty() || b.blank != out.beats.back().blank)) {
            out.beats.push_back(b);
            moved = now();
        }
    };
    int status = -1;  // no exit, where the wait itself fails
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR)) break;
        look();
        if (now() - moved >= still_seconds) {
            kill(-pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            out.still = true;
            break;
        }
        usleep(250000);
    }
    look();
    out.seconds = now() - start;
    if (!out.still && WIFEXITED(status)) out.status = WEXITSTATUS(status);
    if (out.still) {
        const std::string last = out.beats.empty() ? "before its first vertical blank"
                                                   : "after vertical blank " + std::to_string(out.beats.back().blank);
        ADD_FAILURE() << label << ": the run stood still " << last << ", with no new blank for " << still_seconds
                      << " s of the host's time, and was killed (it ran " << (int)out.seconds << " s)";
    }
    return out;
}

// The run's blanks a second from the first reading at or past the blank `from` to its last; 0
// where fewer than two readings, a second apart at least, lie there.
inline double blanks_per_second(const std::vector<Beat>& beats, unsigned from) {
    const auto first = std::find_if(beats.begin(), beats.end(), [&](const Beat& b) { return b.blank >= from; });
    if (first == beats.end() || beats.back().seconds - first->seconds < 1.0) return 0;
    return (beats.back().blank - first->blank) / (beats.back().seconds - first->seconds);
}

// The line a test prints on a run's pace: its blanks a second past `from` (a run's first screens,
// whose loads take the host's time) and over the whole run.
inline std::string pace_line(const WatchedRun& r, unsigned from, const std::string& label) {
    char line[256];
    if (r.beats.empty()) {
        snprintf(line, sizeof line, "%s: no heartbeat (%.1f s)", label.c_str(), r.seconds);
    } else {
        snprintf(line, sizeof line, "%s: %.1f blanks a second past blank %u, %.1f over the run (%u blanks in %.1f s)",
                 label.c_str(), blanks_per_second(r.beats, from), from, blanks_per_second(r.beats, 0), r.beats.back().blank,
                 r.beats.back().seconds);
    }
    return line;
}

// ctest's level from its command line (-j N, -jN, --parallel N, --parallel=N, the last that
// names one) or else from CTEST_PARALLEL_LEVEL (`from_env`, null when unset), or 1 as ctest runs
// without either; `unbounded` for a -j that names no number.
inline unsigned ctest_level(const std::vector<std::string>& args, const char* from_env, unsigned unbounded) {
    unsigned level = from_env && atoi(from_env) > 0 ? (unsigned)atoi(from_env) : 1;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "-j" || a == "--parallel") value = i + 1 < args.size() ? args[i + 1] : "";
        else if (a.rfind("--parallel=", 0) == 0) value = a.substr(11);
        else if (a.rfind("-j", 0) == 0) value = a.substr(2);
        else continue;
        level = atoi(value.c_str()) > 0 ? (unsigned)atoi(value.c_str()) : unbounded;
    }
    return level;
}

// How many of a test's `wanted` runs may go at once. ctest -j N runs its tests' processes N at a
// time, each test counting as its PROCESSORS (its runs at once, with KVORAN_TEST_RUNS beside it;
// see kvoran_test_runs in cmake/Kvoran.cmake), but gives a test that asks more than N the whole N:
// so a test under ctest (its parent) keeps its runs to the fewer of its PROCESSORS and ctest's
// level, and fails where it wants more than it told ctest. Outside ctest every run goes at once.
inline unsigned runs_at_once(unsigned wanted) {
    const std::string parent = "/proc/" + std::to_string(getppid());
    std::string comm;
    std::getline(std::ifstream(parent + "/comm"), comm);
    if (comm != "ctest") return wanted;
    std::stringstream cmdline;
    cmdline << std::ifstream(parent + "/cmdline").rdbuf();
    std::vector<std::string> args;
    for (std::string a; std::getline(cmdline, a, '\0');) args.push_back(a);
    const unsigned level = ctest_level(args, getenv("CTEST_PARALLEL_LEVEL"), wanted);
    const char* told = getenv("KVORAN_TEST_RUNS");
    const unsigned asked = told && atoi(told) > 0 ? (unsigned)atoi(told) : 1;
    EXPECT_LE(wanted, asked) << "the test runs " << wanted << " of the port executable at once but asks ctest for " << asked
                             << " processors: its kvoran_test_runs entry is missing or stale";
    return std::max(1u, std::min({wanted, asked, level}));
}

}  // namespace testing_support
