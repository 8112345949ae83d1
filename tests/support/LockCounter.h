#pragma once

#include <cstdint>

/** Counts the locks the current thread takes while it is alive: pthread mutexes (what
    juce::CriticalSection and std::mutex are made of on Linux) and read-write locks, except
    one mutex that may be named (the callback lock its caller already holds).

    The test binary interposes the pthread lock functions; isAvailable() is false where it
    cannot (under ThreadSanitizer, which interposes them itself).
*/
class ScopedLockCounter
{
public:
    explicit ScopedLockCounter (const void* mutexToIgnore = nullptr) noexcept;
    ~ScopedLockCounter() noexcept;

    /** Locks taken on this thread since construction. */
    int64_t getCount() const noexcept;

    /** True when locks are seen at all in this build. */
    static bool isAvailable() noexcept;

private:
    int64_t startCount = 0;
    bool wasCounting = false;
    const void* previousIgnored = nullptr;
};
