// A FIFO in place of a file, for the readers and writers that must not wait on one. It is held
// open at both ends and filled with copies of a text, so a program that opens it as a plain file
// never waits: a reader gets the text (and a test sees that it was read), a writer's line goes
// into the pipe. A program that refuses it leaves it as it was.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace testing_support {

class HeldFifo {
public:
    HeldFifo(std::string path, const std::string& text) : path_(std::move(path)) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
        ::unlink(path_.c_str());
        if (::mkfifo(path_.c_str(), 0600) != 0) return;
        // Read and write at once: no open of the other end waits, and nothing reaches a reader
        // before the copies below.
        fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        for (int i = 0; fd_ >= 0 && !text.empty() && i < 256; ++i)
            if (::write(fd_, text.data(), text.size()) != (ssize_t)text.size()) break;
    }
    ~HeldFifo() {
        if (fd_ >= 0) ::close(fd_);
        ::unlink(path_.c_str());
    }
    HeldFifo(const HeldFifo&) = delete;
    HeldFifo& operator=(const HeldFifo&) = delete;

    bool ready() const { return fd_ >= 0; }

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace testing_support
