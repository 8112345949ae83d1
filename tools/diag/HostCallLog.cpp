// Diagnostic build only (LYRANDEL_HOST_CALL_LOG=ON): a record of every call the host makes
// into the plug-in, kept in a fixed table while the host runs and written out when the
// library unloads, so that recording does not disturb the host's timing.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#if defined(__linux__)
 #include <unistd.h>
 #include <sys/syscall.h>
#endif

namespace
{
    // One host call: when it came and on which thread, the object and call name it was given, and
    // up to four numeric arguments; what is kept as a pointer and is read only when the file is
    // written.
    struct Record
    {
        std::int64_t nanoseconds;
        long thread;
        const void* who;
        const char* what;
        double a, b, c, d;
    };

    // 2^18 = 262144 records; calls beyond that are counted but not stored.
    constexpr std::size_t capacity = 1 << 18;
    Record records[capacity];
    std::atomic<std::size_t> count { 0 };

    long currentThread()
    {
       #if defined(__linux__)
        return (long) syscall (SYS_gettid);
       #else
        return (long) std::hash<std::thread::id>{} (std::this_thread::get_id());
       #endif
    }

    std::int64_t now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    struct Writer
    {
        ~Writer()
        {
            // count keeps rising past capacity, so it is clamped to the number of records actually
            // filled.
            const auto n = std::min (count.load(), capacity);
            if (n == 0)
                return;

            const char* dir = std::getenv ("LYRANDEL_HOST_CALL_LOG_DIR");
            const auto path = std::string (dir != nullptr ? dir : "/tmp") + "/lyrandel-calls-" + std::to_string ((long) getpid()) + ".log";

            if (auto* f = std::fopen (path.c_str(), "w"))
            {
                // Times are written in seconds relative to the time stored in slot 0.
                const auto start = records[0].nanoseconds;
                for (std::size_t i = 0; i < n; ++i)
                {
                    const auto& r = records[i];
                    std::fprintf (f, "%.6f\t%ld\t%p\t%s\t%.9g\t%.9g\t%.9g\t%.9g\n", (double) (r.nanoseconds - start) * 1e-9,
                                  r.thread, r.who, r.what, r.a, r.b, r.c, r.d);
                }
                std::fclose (f);
            }
        }
    };

    // A namespace-scope object, so its destructor writes the file during static destruction as the
    // library unloads.
    Writer writer;
}

extern "C" void lyrandelHostCallLog (const void* who, const char* what, double a, double b, double c, double d)
{
    // fetch_add hands each caller its own slot without a lock, so concurrent threads never write
    // the same record.
    const auto i = count.fetch_add (1);
    if (i < capacity)
        records[i] = { now(), currentThread(), who, what, a, b, c, d };
}
