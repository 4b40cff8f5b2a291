/*
 * Runs an in-place radix-2 complex transform on a zero-padded copy of the input. The samples fill
 * the real parts of 2n interleaved floats, and the pairs are put in bit-reversed order.
 * Butterflies of doubling span then combine them, and the strongest bin from 0 to n/2 is found by
 * squared magnitude.
 */
#include "mycommon/dsp/CFFT.h"

#include <cmath>
#include <utility>

unsigned long CFFT::ComplexFFT(const float* samples, unsigned long count, unsigned int n, int sign) {
    work.clear();
    maxBin = 0;
    if (n == 0 || n > kMaxSize || (n & (n - 1)) != 0) return 0;
    const unsigned long nn = 2ul * n;   // floats
    work.assign(nn, 0.0f);
    // Null samples give an all-zero transform and counts above n are cut to n. Example: count 3, n
    // 8 fills work[0], work[2] and work[4].
    const unsigned long used = (samples && count < n) ? count : (samples ? n : 0);
    for (unsigned long i = 0; i < used; ++i) work[2 * i] = samples[i];

    // Bit-reversed order.
    for (unsigned long i = 0, j = 0; i < nn; i += 2) {
        // Swapping only when j > i exchanges each pair once.
        if (j > i) {
            std::swap(work[j], work[i]);
            std::swap(work[j + 1], work[i + 1]);
        }
        unsigned long m = n;
        while (m >= 2 && j >= m) {
            j -= m;
            m >>= 1;
        }
        j += m;
    }

    // Danielson-Lanczos butterflies, twiddles by the trigonometric recurrence.
    const double dir = sign >= 0 ? 1.0 : -1.0;
    for (unsigned long mmax = 2; mmax < nn; mmax <<= 1) {
        const unsigned long step = mmax << 1;
        const double theta = dir * (2.0 * pi / static_cast<double>(mmax));
        const double wtemp = std::sin(0.5 * theta);
        // wpr is cos theta - 1 and wpi is sin theta, so each update rotates (wr, wi) by theta
        // without calling sin and cos per step.
        const double wpr = -2.0 * wtemp * wtemp;
        const double wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        for (unsigned long m = 0; m < mmax; m += 2) {
            for (unsigned long i = m; i < nn; i += step) {
                const unsigned long j = i + mmax;
                const double tr = wr * work[j] - wi * work[j + 1];
                const double ti = wr * work[j + 1] + wi * work[j];
                work[j] = static_cast<float>(work[i] - tr);
                work[j + 1] = static_cast<float>(work[i + 1] - ti);
                work[i] = static_cast<float>(work[i] + tr);
                work[i + 1] = static_cast<float>(work[i + 1] + ti);
            }
            const double w = wr;
            wr = w * wpr - wi * wpi + wr;
            wi = wi * wpr + w * wpi + wi;
        }
    }

    double best = -1.0;
    for (unsigned long k = 0; k <= n / 2; ++k) {
        const double re = work[2 * k], im = work[2 * k + 1];
        const double mag = re * re + im * im;
        // Strict > keeps the lowest bin on ties; an all-zero input returns bin 0.
        if (mag > best) {
            best = mag;
            maxBin = k;
        }
    }
    return maxBin;
}
