// Runs a test's body as any user would meet the file permissions: the tests run as root here,
// whose override lets it write a read-only file or folder. The override is cleared on a thread
// of its own, so the rest of the test program keeps it.
#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace testing_support {

inline void without_override(const std::function<void()>& body) {
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (geteuid() == 0 && syscall(SYS_capget, &header, data) == 0) {
            data[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
            syscall(SYS_capset, &header, data);
        }
        body();
    }).join();
}

}  // namespace testing_support
