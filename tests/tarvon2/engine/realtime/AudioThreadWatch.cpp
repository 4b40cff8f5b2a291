/*
 * Counts, per thread, calls into the C library's locking, waiting, shared-random, futex and
 * allocation functions by defining those functions in this binary, so that the program's own calls
 * reach these definitions first. Each definition calls note, which counts and records the name
 * only while the calling thread's watching depth is above zero, then passes the call on to the
 * real function. That function is found through dlsym(RTLD_NEXT) and cached in a pointer read and
 * written with relaxed atomics, except for allocation, which goes straight to the __libc_ entry
 * points. count, names and reset share one counter and one fixed name buffer.
 */
#include "AudioThreadWatch.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// With either sanitizer macro defined, the allocation definitions below are left out and
// watchesAllocation returns false.
#define AUDIOWATCH_ALLOCATION 0
#else
#define AUDIOWATCH_ALLOCATION 1
#endif

namespace {

// Depth, not a flag: nested Scopes keep the thread watched until the outermost one closes, and
// other threads stay unwatched.
thread_local int watching = 0;
// Total of watched calls, repeats included, so it can exceed the number of names kept.
std::atomic<int> calls{0};
constexpr int kNamesSize = 1024;
char seen[kNamesSize];   // written by watched threads only, one at a time in these tests
std::atomic<int> seenLength{0};

// Returns at once on an unwatched thread, so calls made outside any Scope cost only this test.
void note(const char* name) {
    if (watching == 0) return;
    calls.fetch_add(1);
    // Keep each name once; no allocation here.
    if (std::strstr(seen, name) != nullptr) return;
    const int length = seenLength.load();
    // The +2 reserves room for ", " even on the first name, so seenLength runs ahead of the real
    // string length. For example, after "rand" it is 6 while the string holds 4 characters, which
    // keeps the room check with a margin for the terminating null.
    const int add = static_cast<int>(std::strlen(name)) + 2;
    // A name that would not fit is dropped, but its call has already been counted.
    if (length + add >= kNamesSize) return;
    if (length > 0) std::strcat(seen, ", ");
    std::strcat(seen, name);
    seenLength.store(length + add);
}

// The next definition of a function after this binary's: the C library's
// (or a sanitizer's). dlsym does not call back into the functions below.
template <class F>
F next(const char* name) {
    // RTLD_NEXT searches the objects loaded after this one, so the lookup skips the definitions in
    // this file.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace audiowatch {

Scope::Scope() { ++watching; }
Scope::~Scope() { --watching; }
int count() { return calls.load(); }
const char* names() { return seen; }
// Leaves the watching depth alone, so counting resumes at once if a Scope is still open.
void reset() {
    calls.store(0);
    seen[0] = '\0';
    seenLength.store(0);
}
bool watchesAllocation() { return AUDIOWATCH_ALLOCATION != 0; }

}  // namespace audiowatch

// Each watched function: note the call, then pass it on unchanged. The
// real function is looked up at the first call (no guarded static: the
// guard itself may wait on a futex).
#define AUDIOWATCH_FORWARD(ret, name, params, args, spec)                            \
    namespace {                                                                      \
    ret(*real_##name) params = nullptr;                                              \
    }                                                                                \
    extern "C" ret name params spec {                                                \
        note(#name);                                                                 \
        auto real = __atomic_load_n(&real_##name, __ATOMIC_RELAXED);                 \
        if (real == nullptr) {                                                       \
            real = next<ret(*) params>(#name);                                       \
            __atomic_store_n(&real_##name, real, __ATOMIC_RELAXED);                  \
        }                                                                            \
        return real args;                                                            \
    }

// The last macro argument repeats the exception specification of the C library header's
// declaration, since a redeclaration with a different one does not compile.
AUDIOWATCH_FORWARD(int, pthread_mutex_lock, (pthread_mutex_t * m), (m), noexcept)
AUDIOWATCH_FORWARD(int, pthread_mutex_trylock, (pthread_mutex_t * m), (m), noexcept)
AUDIOWATCH_FORWARD(int, pthread_mutex_timedlock, (pthread_mutex_t * m, const struct timespec* t), (m, t), noexcept)
AUDIOWATCH_FORWARD(int, pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l), noexcept)
AUDIOWATCH_FORWARD(int, pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l), noexcept)
AUDIOWATCH_FORWARD(int, pthread_rwlock_tryrdlock, (pthread_rwlock_t * l), (l), noexcept)
AUDIOWATCH_FORWARD(int, pthread_rwlock_trywrlock, (pthread_rwlock_t * l), (l), noexcept)
AUDIOWATCH_FORWARD(int, pthread_spin_lock, (pthread_spinlock_t * l), (l), noexcept)
AUDIOWATCH_FORWARD(int, pthread_spin_trylock, (pthread_spinlock_t * l), (l), noexcept)
AUDIOWATCH_FORWARD(int, pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m), )
AUDIOWATCH_FORWARD(int, pthread_cond_timedwait, (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t),
                   (c, m, t), )
AUDIOWATCH_FORWARD(int, sem_wait, (sem_t * s), (s), )
AUDIOWATCH_FORWARD(int, sem_trywait, (sem_t * s), (s), noexcept)
AUDIOWATCH_FORWARD(int, sem_timedwait, (sem_t * s, const struct timespec* t), (s, t), )
AUDIOWATCH_FORWARD(int, sched_yield, (void), (), noexcept)
AUDIOWATCH_FORWARD(int, nanosleep, (const struct timespec* t, struct timespec* r), (t, r), )
AUDIOWATCH_FORWARD(int, usleep, (useconds_t u), (u), )
// The process-wide generator and its lock.
AUDIOWATCH_FORWARD(int, rand, (void), (), noexcept)
AUDIOWATCH_FORWARD(void, srand, (unsigned s), (s), noexcept)
AUDIOWATCH_FORWARD(long, random, (void), (), noexcept)
AUDIOWATCH_FORWARD(void, srandom, (unsigned s), (s), noexcept)

// Futex waits that std::atomic::wait and the semaphores make directly.
namespace {
long (*real_syscall)(long, ...) = nullptr;
}
// Reads six argument words whatever the call number and forwards all six, so every call number
// goes through one path. Only SYS_futex is noted, and the rest pass through uncounted.
extern "C" long syscall(long number, ...) noexcept {
    va_list ap;
    va_start(ap, number);
    long a[6];
    for (long& v : a) v = va_arg(ap, long);
    va_end(ap);
    if (number == SYS_futex) note("futex");
    auto real = __atomic_load_n(&real_syscall, __ATOMIC_RELAXED);
    if (real == nullptr) {
        real = next<long (*)(long, ...)>("syscall");
        __atomic_store_n(&real_syscall, real, __ATOMIC_RELAXED);
    }
    return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

#if AUDIOWATCH_ALLOCATION
// The C library's own entry points, which these forward to.
extern "C" void* __libc_malloc(size_t);
// Allocation forwards straight to these, with no lazily looked-up pointer as the functions above
// use.
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void __libc_free(void*);

extern "C" void* malloc(size_t size) noexcept {
    note("malloc");
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) noexcept {
    note("calloc");
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, size_t size) noexcept {
    note("realloc");
    return __libc_realloc(p, size);
}
// A free of null is not counted, so deleting a null pointer inside a Scope reads as no call.
extern "C" void free(void* p) noexcept {
    if (p != nullptr) note("free");
    __libc_free(p);
}
// aligned_alloc is served by the same memalign entry as memalign and posix_memalign.
extern "C" void* aligned_alloc(size_t alignment, size_t size) noexcept {
    note("aligned_alloc");
    return __libc_memalign(alignment, size);
}
extern "C" void* memalign(size_t alignment, size_t size) noexcept {
    note("memalign");
    return __libc_memalign(alignment, size);
}
extern "C" int posix_memalign(void** p, size_t alignment, size_t size) noexcept {
    note("posix_memalign");
    // The alignment must be a power of two and a multiple of the pointer size. On a 64-bit build,
    // 16 passes, 24 fails the power-of-two test (24 & 23 is 16), and 4 fails the multiple test.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return 22;   // EINVAL
    *p = __libc_memalign(alignment, size);
    // A zero size counts as success even if memalign gave back null.
    return *p != nullptr || size == 0 ? 0 : 12;   // ENOMEM
}
#endif
