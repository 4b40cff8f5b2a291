/*
 * Checks that forcePlainKernels(true) turns off both the AVX2 and the AVX-512 kernel choice, while
 * cpuHasAvx2 and cpuHasAvx512 go on reporting the processor. forcePlainKernels(false) brings the
 * choices back to what detection found.
 */
#include "tarvon2/dsp/base/CpuDispatch.h"

#include <gtest/gtest.h>

TEST(CpuDispatch, ForcingThePlainCopiesHoldsUntilTakenBack) {
    const bool avx2 = dsp::cpuHasAvx2(), avx512 = dsp::cpuHasAvx512();
    EXPECT_TRUE(avx2 || !avx512) << "the AVX-512 copies lean on the AVX2 ones";
    EXPECT_EQ(dsp::useAvx2Kernels(), avx2);
    EXPECT_EQ(dsp::useAvx512Kernels(), avx512);
    dsp::forcePlainKernels(true);
    EXPECT_FALSE(dsp::useAvx2Kernels());
    EXPECT_FALSE(dsp::useAvx512Kernels());
    EXPECT_EQ(dsp::cpuHasAvx2(), avx2) << "forcing changes the choice, not what the processor has";
    EXPECT_EQ(dsp::cpuHasAvx512(), avx512);
    dsp::forcePlainKernels(false);
    EXPECT_EQ(dsp::useAvx2Kernels(), avx2);
    EXPECT_EQ(dsp::useAvx512Kernels(), avx512);
}
