// A load of the host for the runs a test starts, while it lives: the test process and what it
// starts pinned to one processor (the last the test may run on) beside busy loops there, which
// take their turns with every thread of the run; or a busy loop on every processor the test may
// run on. A shot run's console is a machine of its own, so its game must not change under either.
#pragma once
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace testing_support {

enum HostLoad { LOAD_IDLE, LOAD_SHARED_PROCESSOR, LOAD_EVERY_PROCESSOR_BUSY };

struct LoadedHost {
    cpu_set_t before;
    std::vector<pid_t> loops;
    bool pinned = false;
    // busy_loops: the loops beside a shared processor; every processor has one of its own.
    explicit LoadedHost(HostLoad load, int busy_loops = 6) {
        if (load == LOAD_IDLE) return;
        sched_getaffinity(0, sizeof before, &before);
        int last = -1, processors = 0;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &before)) last = c, ++processors;
        if (load == LOAD_SHARED_PROCESSOR) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(last, &one);
            sched_setaffinity(0, sizeof one, &one);
            pinned = true;
        }
        const int count = load == LOAD_SHARED_PROCESSOR ? busy_loops : processors;
        const pid_t parent = getpid();
        for (int k = 0; k < count; ++k) {
            const pid_t pid = fork();
            if (pid == 0) {
                // Gone with the process that started it however that ends: a child's net for a
                // wait that never ends leaves by _exit, past this destructor.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != parent) _exit(0);
                for (;;) asm volatile("" ::: "memory");
            }
            if (pid > 0) loops.push_back(pid);
        }
    }
    ~LoadedHost() {
        for (pid_t pid : loops) kill(pid, SIGKILL);
        for (pid_t pid : loops) waitpid(pid, nullptr, 0);
        if (pinned) sched_setaffinity(0, sizeof before, &before);
    }
    LoadedHost(const LoadedHost&) = delete;
    LoadedHost& operator=(const LoadedHost&) = delete;
};

}  // namespace testing_support
