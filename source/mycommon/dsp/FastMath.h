#pragma once
// Bit-level power approximations: fastpower(x, n) is about x^(2^(n-1)),
// fastroot(x, n) about the 2^(n-1)-th root. Exact for n = 1 and for powers
// of two whose result is a power of two. n below 1 counts as 1 and shifts
// beyond 31 bits count as 31, so any argument gives a defined value.
float fastpower(float x, int n);
float fastroot(float x, int n);

// Sum of c[i] * T(i+1)(x), the Chebyshev polynomials of the first kind
// (no constant term). A null table or a non-positive count gives 0.
float shapeChebyshev(float x, const float* coefficients, int count);
