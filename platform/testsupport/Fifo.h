// A FIFO for tests of code that must refuse one without waiting for a writer.
//
// While it lives, a thread opens the FIFO for writing now and then and closes it again: a reader
// that does wait (the fault under test) then gets end of file and its test fails instead of
// hanging until the test runner's time-out.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

class Fifo {
public:
    explicit Fifo(std::filesystem::path path) : path_(std::move(path))
    {
        if (::mkfifo(path_.c_str(), 0600) != 0)
            throw std::system_error(errno, std::generic_category(), "mkfifo " + path_.string());
        writer_ = std::thread([this] {
            while (!done_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                // Succeeds only while a reader has the FIFO open.
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
    }
    ~Fifo()
    {
        done_ = true;
        writer_.join();
    }
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::atomic<bool> done_{false};
    std::thread writer_;
};

}  // namespace testsupport
