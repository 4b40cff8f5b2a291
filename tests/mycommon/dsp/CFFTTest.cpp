/*
 * Tests CFFT against a direct double-precision DFT for power-of-two sizes and both signs, then
 * checks a round trip, that a pure tone's bin is found, zero padding, and refused sizes. Results
 * are read from data() as interleaved pairs, with the real part of bin k at 2k and the imaginary
 * part at 2k+1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "mycommon/dsp/CFFT.h"

namespace {

// Reference transform summing x[j]·e^(sign·2πi·jk/n) in O(n²). Samples past x.size() count as
// zero, which matches how CFFT pads short input.
std::vector<std::complex<double>> directDft(const std::vector<float>& x, unsigned n, int sign) {
    std::vector<std::complex<double>> out(n);
    for (unsigned k = 0; k < n; ++k)
        for (unsigned j = 0; j < n && j < x.size(); ++j)
            out[k] += static_cast<double>(x[j]) * std::polar(1.0, sign * 2.0 * M_PI * j * k / n);
    return out;
}

}  // namespace

class CFFTSizes : public ::testing::TestWithParam<unsigned> {};

TEST_P(CFFTSizes, MatchesDirectDftInBothDirections) {
    const unsigned n = GetParam();
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> uni(-1.0f, 1.0f);
    std::vector<float> x(n);
    for (auto& v : x) v = uni(rng);
    for (int sign : {+1, -1}) {
        CFFT fft;
        fft.ComplexFFT(x.data(), n, n, sign);
        ASSERT_EQ(fft.size(), n);
        const auto ref = directDft(x, n, sign);
        for (unsigned k = 0; k < n; ++k) {
            // The tolerance grows with n because float rounding builds up over larger sums; for n
            // = 256 it is 0.256.
            EXPECT_NEAR(fft.data()[2 * k], ref[k].real(), 1e-3 * n) << "bin " << k;
            EXPECT_NEAR(fft.data()[2 * k + 1], ref[k].imag(), 1e-3 * n) << "bin " << k;
        }
    }
}

// Size 1 is the trivial case, where the single output bin equals the input sample.
INSTANTIATE_TEST_SUITE_P(PowersOfTwo, CFFTSizes, ::testing::Values(1u, 2u, 8u, 64u, 256u));

TEST(CFFT, ForwardThenInverseRestoresSignalTimesN) {
    const unsigned n = 128;
    std::vector<float> x(n);
    for (unsigned i = 0; i < n; ++i) x[i] = std::sin(0.3f * i) + 0.25f * std::cos(1.7f * i);
    CFFT fwd;
    fwd.ComplexFFT(x.data(), n, n, 1);
    // Inverse of a complex spectrum: conj(FFT(conj(X))), done through the real interface twice.
    std::vector<float> re(n), im(n);
    for (unsigned k = 0; k < n; ++k) {
        re[k] = fwd.data()[2 * k];
        im[k] = fwd.data()[2 * k + 1];
    }
    // By linearity, the transform of re + i·im is A + i·B, where A and B are the transforms of re
    // and im. Its real part is therefore Re(A) − Im(B).
    CFFT a, b;
    a.ComplexFFT(re.data(), n, n, -1);
    b.ComplexFFT(im.data(), n, n, -1);
    for (unsigned j = 0; j < n; ++j) {
        // x[j] * n = Re(sum X_k e^{-i...}) with X = re + i im, sign -1 pairs with forward +1.
        const double value = a.data()[2 * j] - b.data()[2 * j + 1];
        // An unnormalised forward and inverse pair scales the signal by n, so dividing by n gives
        // x back.
        EXPECT_NEAR(value / n, x[j], 1e-4);
    }
}

TEST(CFFT, StrongestBinFindsTheTone) {
    const unsigned n = 1024;
    std::vector<float> x(n);
    // Exactly 37 whole cycles fit in 1024 samples, so the tone's energy lands on bin 37 without
    // leakage. The return value of ComplexFFT is checked against strongestBin().
    for (unsigned i = 0; i < n; ++i) x[i] = std::sin(2.0 * M_PI * 37.0 * i / n);
    CFFT fft;
    EXPECT_EQ(fft.ComplexFFT(x.data(), n, n, 1), 37u);
    EXPECT_EQ(fft.strongestBin(), 37u);
}

TEST(CFFT, ZeroPadsShortInputAndRejectsBadSizes) {
    std::vector<float> x{1.0f, 1.0f};
    CFFT fft;
    // Two samples of 1 are zero-padded to 8, so the DC bin is 1 + 1 = 2.
    fft.ComplexFFT(x.data(), 2, 8, 1);
    EXPECT_NEAR(fft.data()[0], 2.0f, 1e-6);   // DC of the padded signal
    // Zero, the non-powers of two 3 and 12, and twice kMaxSize are refused: the call returns 0 and
    // data() becomes null.
    for (unsigned n : {0u, 3u, 12u, CFFT::kMaxSize * 2}) {
        EXPECT_EQ(fft.ComplexFFT(x.data(), 2, n, 1), 0u) << n;
        EXPECT_EQ(fft.data(), nullptr) << n;
    }
    EXPECT_EQ(fft.ComplexFFT(nullptr, 5, 4, 1), 0u);   // no input: all zero
}
