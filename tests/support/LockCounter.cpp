/*
 * Counts pthread mutex and read-write lock acquisitions per thread, except those of one named
 * mutex. It does this by defining the pthread lock functions in the executable, so each call first
 * updates a thread-local tally and then forwards to the next definition found through dlsym.
 * Interposition is compiled only on Linux without ThreadSanitizer; elsewhere the count stays at
 * zero and isAvailable reports false.
 */
#include "LockCounter.h"

#if defined (__linux__) && ! defined (__SANITIZE_THREAD__)
 #define LYRANDEL_COUNT_LOCKS 1
#else
 #define LYRANDEL_COUNT_LOCKS 0
#endif

#if LYRANDEL_COUNT_LOCKS
 #include <dlfcn.h>
 #include <pthread.h>
#endif

namespace
{
    thread_local bool counting = false;
    thread_local int64_t locks = 0;
    // This is compared by address only; the default, null, matches no real lock.
    thread_local const void* ignored = nullptr;

    [[maybe_unused]] inline void noteLock (const void* lock) noexcept
    {
        if (counting && lock != ignored)
            ++locks;
    }
}

#if LYRANDEL_COUNT_LOCKS
// Defined in the executable, these come before libc's in symbol lookup, so every lock taken
// by our code, JUCE's or the C++ library's passes here; the real function is the next one.
namespace
{
    // Looks up the real function once and caches it in the given pointer; RTLD_NEXT skips this
    // executable's own definition, so the call does not come back here.
    template <typename Function>
    Function next (Function& cached, const char* name) noexcept
    {
        if (cached == nullptr)
            cached = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));

        return cached;
    }

    int (*realMutexLock) (pthread_mutex_t*) = nullptr;
    int (*realMutexTryLock) (pthread_mutex_t*) = nullptr;
    int (*realReadLock) (pthread_rwlock_t*) = nullptr;
    int (*realWriteLock) (pthread_rwlock_t*) = nullptr;
}

extern "C"
{
    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        noteLock (mutex);
        return next (realMutexLock, "pthread_mutex_lock") (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        noteLock (mutex);
        return next (realMutexTryLock, "pthread_mutex_trylock") (mutex);
    }

    int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
    {
        noteLock (lock);
        return next (realReadLock, "pthread_rwlock_rdlock") (lock);
    }

    int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
    {
        noteLock (lock);
        return next (realWriteLock, "pthread_rwlock_wrlock") (lock);
    }
}
#endif

ScopedLockCounter::ScopedLockCounter (const void* mutexToIgnore) noexcept
    : startCount (locks), wasCounting (counting), previousIgnored (ignored)
{
    // The previous ignored mutex and switch are saved so that a nested counter restores them on
    // destruction.
    ignored = mutexToIgnore;
    counting = true;
}

ScopedLockCounter::~ScopedLockCounter() noexcept
{
    counting = wasCounting;
    ignored = previousIgnored;
}

int64_t ScopedLockCounter::getCount() const noexcept
{
    return locks - startCount;
}

bool ScopedLockCounter::isAvailable() noexcept
{
    return LYRANDEL_COUNT_LOCKS != 0;
}
