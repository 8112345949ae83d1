#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace lyrandel::soak
{

/** Turns a hang into a failure: when the session makes no progress for too long, says
    where it stood and aborts the process, instead of leaving CI to wait for its timeout.
*/
class SoakWatchdog
{
public:
    /** Starts watching; whereAmI is asked (on the watchdog's thread) only when it fires. */
    SoakWatchdog (double secondsWithoutProgress, std::function<std::string()> whereAmI)
        : limit (std::chrono::duration<double> (secondsWithoutProgress)),
          describePosition (std::move (whereAmI)),
          thread ([this] { watch(); })
    {
    }

    ~SoakWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }

        wake.notify_all();
        thread.join();
    }

    /** Called by the session between actions. */
    void tick() noexcept    { progress.fetch_add (1, std::memory_order_relaxed); }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock (mutex);
        auto seen = progress.load();

        while (! wake.wait_for (lock, limit, [this] { return stopping; }))
        {
            const auto now = progress.load();

            if (now == seen)
            {
                std::fprintf (stderr, "soak: no progress for %.0f s, hung at %s\n",
                              limit.count(), describePosition().c_str());
                std::fflush (stderr);
                std::abort();
            }

            seen = now;
        }
    }

    std::chrono::duration<double> limit;
    std::function<std::string()> describePosition;
    std::atomic<uint64_t> progress { 0 };
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

} // namespace lyrandel::soak
