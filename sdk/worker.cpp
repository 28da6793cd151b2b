#include "sdk/worker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>

#include "engine/loop/frame_timers.h"
#include "sdk/stand_ins.h"

namespace sdk {
namespace {

using Clock = std::chrono::steady_clock;

struct Job {
    Clock::time_point due;
    uint64_t order;
    std::function<void()> run;
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;  // kept sorted by (due, order)
    std::thread thread;
    bool stopping = false;
    bool held = false;
    bool running = false;
    uint64_t nextOrder = 0;

    ~State() { Stop(); }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            jobs.clear();
        }
        changed.notify_all();
        if (thread.joinable()) {
            thread.join();
        }
        std::lock_guard lock(mutex);
        stopping = false;
        held = false;
    }

    void Loop() {
        std::unique_lock lock(mutex);
        while (!stopping) {
            if (held || jobs.empty()) {
                changed.wait(lock);
                continue;
            }
            if (Clock::now() < jobs.front().due) {
                changed.wait_until(lock, jobs.front().due);
                continue;
            }
            Job job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            lock.unlock();
            job.run();
            lock.lock();
            running = false;
            changed.notify_all();
        }
    }
};

State& The() {
    static State state;
    return state;
}

}  // namespace

void Worker::Post(std::function<void()> job, double delaySeconds) {
    auto& s = The();
    {
        std::lock_guard lock(s.mutex);
        auto delay = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
        Job entry{Clock::now() + (delaySeconds > 0 ? delay : Clock::duration::zero()), s.nextOrder++, std::move(job)};
        auto at = s.jobs.end();
        while (at != s.jobs.begin() && std::prev(at)->due > entry.due) {
            --at;
        }
        s.jobs.insert(at, std::move(entry));
        if (!s.thread.joinable()) {
            s.thread = std::thread([&s] { s.Loop(); });
        }
    }
    s.changed.notify_all();
}

void Worker::Hold() {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    s.held = true;
}

void Worker::Release() {
    auto& s = The();
    {
        std::lock_guard lock(s.mutex);
        s.held = false;
    }
    s.changed.notify_all();
}

bool Worker::WaitIdle(double limitSeconds) {
    auto& s = The();
    std::unique_lock lock(s.mutex);
    auto limit = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limitSeconds));
    return s.changed.wait_until(lock, limit, [&s] { return s.jobs.empty() && !s.running; });
}

size_t Worker::Pending() {
    auto& s = The();
    std::lock_guard lock(s.mutex);
    return s.jobs.size() + (s.running ? 1 : 0);
}

void Worker::Shutdown() { The().Stop(); }

void Answer(AnswerThread thread, double seconds, std::function<void()> answer) {
    auto delivered = [answer = std::move(answer)] {
        StandIns::NoteActivity();
        if (answer) {
            answer();
        }
    };
    if (thread == AnswerThread::Worker) {
        Worker::Post(std::move(delivered), seconds);
    } else {
        engine::FrameTimers::AfterSeconds(seconds, std::move(delivered), true);
    }
}

}  // namespace sdk
