#pragma once

#include <cstdint>

/** Counts heap allocations made on the current thread while it is alive.

    The test binary replaces the global operator new, so anything that allocates
    through it (containers, strings, JUCE's heap blocks via new) is seen here.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    /** Allocations made on this thread since construction. */
    int64_t getCount() const noexcept;

private:
    int64_t startCount = 0;
    bool wasCounting = false;
};
