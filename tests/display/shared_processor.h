// A load for the runs of the port that a test starts: while it lives, the test process and what it
// starts are pinned to one processor (the last the test may run on) beside busy loops there, which
// take their turns with every thread of the run.
#pragma once
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace display_test {

struct SharedProcessor {
    cpu_set_t before;
    std::vector<pid_t> loops;
    explicit SharedProcessor(int busy_loops) {
        sched_getaffinity(0, sizeof before, &before);
        int last = -1;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &before)) last = c;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(last, &one);
        sched_setaffinity(0, sizeof one, &one);
        for (int k = 0; k < busy_loops; ++k) {
            const pid_t pid = fork();
            if (pid == 0)
                for (;;) asm volatile("" ::: "memory");
            if (pid > 0) loops.push_back(pid);
        }
    }
    ~SharedProcessor() {
        for (pid_t pid : loops) kill(pid, SIGKILL);
        for (pid_t pid : loops) waitpid(pid, nullptr, 0);
        sched_setaffinity(0, sizeof before, &before);
    }
    SharedProcessor(const SharedProcessor&) = delete;
    SharedProcessor& operator=(const SharedProcessor&) = delete;
};

}  // namespace display_test
