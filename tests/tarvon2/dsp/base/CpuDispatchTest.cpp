#include "tarvon2/dsp/base/CpuDispatch.h"

#include <gtest/gtest.h>

TEST(CpuDispatch, ForcingThePlainCopiesHoldsUntilTakenBack) {
    const bool avx2 = dsp::cpuHasAvx2();
    EXPECT_EQ(dsp::useAvx2Kernels(), avx2);
    dsp::forcePlainKernels(true);
    EXPECT_FALSE(dsp::useAvx2Kernels());
    EXPECT_EQ(dsp::cpuHasAvx2(), avx2) << "forcing changes the choice, not what the processor has";
    dsp::forcePlainKernels(false);
    EXPECT_EQ(dsp::useAvx2Kernels(), avx2);
}
