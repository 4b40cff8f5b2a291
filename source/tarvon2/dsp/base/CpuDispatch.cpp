#include "tarvon2/dsp/base/CpuDispatch.h"

#include <atomic>

namespace dsp {

namespace {
// Relaxed: a test sets it before it renders, on the thread that renders.
std::atomic<bool> plainForced{false};
}  // namespace

bool cpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    // libgcc fills the processor model before any constructor of ours runs;
    // reading it is a load and a test.
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

bool useAvx2Kernels() { return !plainForced.load(std::memory_order_relaxed) && cpuHasAvx2(); }

bool cpuHasAvx512() {
#if defined(__x86_64__) || defined(__i386__)
    // libgcc counts AVX-512F only where the system saves its registers.
    return cpuHasAvx2() && __builtin_cpu_supports("avx512f");
#else
    return false;
#endif
}

bool useAvx512Kernels() { return !plainForced.load(std::memory_order_relaxed) && cpuHasAvx512(); }

void forcePlainKernels(bool plain) { plainForced.store(plain, std::memory_order_relaxed); }

}  // namespace dsp
