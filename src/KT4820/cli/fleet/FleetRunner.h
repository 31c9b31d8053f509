// Several jobs at once, each on a thread of its own, while the thread that
// started them watches: the runner of a read or a write of several radios,
// each radio's transfer a job that runs as a transfer of one radio runs.
//
// Each job gets a keyboard of its own (PostedKeys), which gives the keys the
// watching thread posts to it and wakes the transfer's wait at once: so
// Ctrl+C, which the watching thread takes, reaches every transfer as Esc.
// A job calls changed() when there is something new to show; wait() wakes
// for that, for the end of a job, or for another descriptor (the signals'
// pipe). The jobs' threads block the signals that end the program, so that
// those always reach the watching thread, and share one processor (where
// the system lets them): they wait nearly all the time.
//
// Order of calls: construct (the jobs start); wait() and post() until
// ended(); the destructor waits for every job to return.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/LinkKeys.h"

namespace kt::cli {

// The keys of one job, which another thread posts.
class PostedKeys : public rvx::link::KeySource {
  public:
    PostedKeys();
    ~PostedKeys() override;
    PostedKeys(const PostedKeys&) = delete;
    PostedKeys& operator=(const PostedKeys&) = delete;

    // From any thread: the key comes next.
    void post(rvx::link::Key key);

    rvx::link::Key takeKey() override;
    int pollFd() const override { return fds_[0]; }
    bool hasBufferedKey() override;

  private:
    std::mutex mutex_;
    std::deque<rvx::link::Key> keys_;
    int fds_[2] = {-1, -1};  // a byte for each key posted
};

class FleetRunner {
  public:
    using Job =
        std::function<void(std::size_t index, rvx::link::KeySource& keys, FleetRunner& runner)>;
    // Starts job(i, ...) for each i below count.
    FleetRunner(std::size_t count, const Job& job);
    ~FleetRunner();
    FleetRunner(const FleetRunner&) = delete;
    FleetRunner& operator=(const FleetRunner&) = delete;

    // From a job: something to show has changed.
    void changed();
    // Sleeps until a job changed something or ended, otherFd (-1: none)
    // turned readable, or timeoutMs passed (negative: no limit); true when
    // otherFd is readable.
    bool wait(int otherFd, int timeoutMs);
    // The key to job index's keyboard.
    void post(std::size_t index, rvx::link::Key key);
    // True once every job has returned.
    bool ended() const { return running_.load() == 0; }

  private:
    std::vector<std::unique_ptr<PostedKeys>> keys_;
    std::vector<std::thread> threads_;
    std::atomic<std::size_t> running_{0};
    int wake_[2] = {-1, -1};
};

}  // namespace kt::cli
