/*
 * Checks that a new Comb has length 1024, position 0, only zero samples, and reads 0 outside its
 * range.
 */
#include "mycommon/dsp/Comb.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Comb, StartsEmpty) {
    auto comb = std::make_unique<Comb>();
    EXPECT_EQ(comb->getLength(), 1024);
    EXPECT_EQ(comb->getPosition(), 0);
    for (int i = 0; i < comb->getLength(); ++i) ASSERT_EQ(comb->getSample(i), 0.0) << i;
    EXPECT_EQ(comb->getSample(-1), 0.0);
    EXPECT_EQ(comb->getSample(1024), 0.0);
}

}  // namespace
