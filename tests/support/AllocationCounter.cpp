/*
 * Counts heap allocations per thread by routing each allocation of the test binary through
 * noteAllocation, which raises a thread-local tally only while a ScopedAllocationCounter on that
 * thread has switched counting on. Without a sanitizer, the global operator new and delete forms
 * are replaced, and on glibc malloc and its relatives are also defined here and forward to glibc's
 * __libc_ entry points. Elsewhere the raw helpers call the C library. Under AddressSanitizer or
 * ThreadSanitizer nothing is replaced, and the sanitizer's allocation hook feeds the same tally. A
 * counter reads the tally when it is constructed and reports the difference.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>

// Every heap allocation of the test binary passes through here. operator new is
// replaced outright; on glibc the C allocation functions are interposed as well,
// because JUCE's buffers (HeapBlock, MidiBuffer, AudioBuffer) call malloc directly.

namespace
{
    // The switch is per thread, so allocations made by other threads while a counter is alive are
    // never counted.
    thread_local bool counting = false;
    thread_local int64_t allocations = 0;

    // This is called before the memory is obtained, so an allocation that then fails is still
    // counted.
    inline void noteAllocation() noexcept
    {
        if (counting)
            ++allocations;
    }
}

#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
// Under a sanitizer the allocator must stay the sanitizer's own, or it cannot check the
// heap; its hooks see every allocation instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
    void onAllocation (const volatile void*, std::size_t) { noteAllocation(); }
    void onRelease (const volatile void*) {}

    // Initialising a namespace-scope constant installs the hooks during static initialisation,
    // before any test runs; the returned value is never read.
    [[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
}
#else
#if defined (__GLIBC__)
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    // Each of these forwards to glibc's internal entry point rather than to malloc, because malloc
    // is this very function and calling it would recurse.
    void* malloc (std::size_t size)                      { noteAllocation(); return __libc_malloc (size); }
    void* calloc (std::size_t count, std::size_t size)   { noteAllocation(); return __libc_calloc (count, size); }
    void* realloc (void* p, std::size_t size)            { noteAllocation(); return __libc_realloc (p, size); }
    void* memalign (std::size_t align, std::size_t size) { noteAllocation(); return __libc_memalign (align, size); }
    void* aligned_alloc (std::size_t align, std::size_t size) { noteAllocation(); return __libc_memalign (align, size); }
    // free is not counted; it is defined here so that blocks from these functions go back to the
    // allocator they came from.
    void free (void* p)                                  { __libc_free (p); }

    int posix_memalign (void** result, std::size_t align, std::size_t size)
    {
        noteAllocation();

        if (auto* p = __libc_memalign (align, size))
        {
            *result = p;
            return 0;
        }

        return ENOMEM;
    }
}

namespace
{
    // The operator new replacements below use these helpers, which bypass the interposed malloc,
    // so one new is counted once and not twice.
    void* rawAllocate (std::size_t size) noexcept                     { return __libc_malloc (size); }
    void* rawAllocateAligned (std::size_t size, std::size_t align) noexcept { return __libc_memalign (align, size); }
    void rawFree (void* p) noexcept                                   { __libc_free (p); }
}
#else
namespace
{
    void* rawAllocate (std::size_t size) noexcept                     { return std::malloc (size); }

    void* rawAllocateAligned (std::size_t size, std::size_t align) noexcept
    {
        void* p = nullptr;
        return posix_memalign (&p, align, size) == 0 ? p : nullptr;
    }

    void rawFree (void* p) noexcept                                   { std::free (p); }
}
#endif

namespace
{
    void* allocate (std::size_t size)
    {
        noteAllocation();

        // A zero size is raised to one because malloc (0) may return null, which would be taken
        // for failure and throw, and because each new must return a distinct block.
        if (auto* p = rawAllocate (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        noteAllocation();

        // Alignment is raised to at least sizeof (void*), the smallest alignment posix_memalign
        // accepts; on a 64-bit target, a request aligned to 4 is served aligned to 8.
        if (auto* p = rawAllocateAligned (size == 0 ? 1 : size, std::max ((std::size_t) alignment, sizeof (void*))))
            return p;

        throw std::bad_alloc();
    }

    void* allocateOrNull (std::size_t size) noexcept
    {
        noteAllocation();
        return rawAllocate (size == 0 ? 1 : size);
    }

    void* allocateAlignedOrNull (std::size_t size, std::align_val_t alignment) noexcept
    {
        noteAllocation();
        return rawAllocateAligned (size == 0 ? 1 : size, std::max ((std::size_t) alignment, sizeof (void*)));
    }
}

#endif

// The tally and the switch are saved before counting is turned on, so counters can nest: each
// one's destructor restores whatever an enclosing counter had set.
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : startCount (allocations), wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter() noexcept
{
    counting = wasCounting;
}

int64_t ScopedAllocationCounter::getCount() const noexcept
{
    return allocations - startCount;
}

#if ! (defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__))
//==============================================================================
void* operator new (std::size_t size)                                                { return allocate (size); }
void* operator new[] (std::size_t size)                                              { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a)                            { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)                          { return allocateAligned (size, a); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept                { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept              { return allocateOrNull (size); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept   { return allocateAlignedOrNull (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAlignedOrNull (size, a); }

// Every delete form ignores size and alignment and passes the block to rawFree, because blocks
// from malloc and from memalign are released by the same free.
void operator delete (void* p) noexcept                                              { rawFree (p); }
void operator delete[] (void* p) noexcept                                            { rawFree (p); }
void operator delete (void* p, std::size_t) noexcept                                 { rawFree (p); }
void operator delete[] (void* p, std::size_t) noexcept                               { rawFree (p); }
void operator delete (void* p, std::align_val_t) noexcept                            { rawFree (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                          { rawFree (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept               { rawFree (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept             { rawFree (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept                       { rawFree (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept                     { rawFree (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept     { rawFree (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept   { rawFree (p); }
#endif
