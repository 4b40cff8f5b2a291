#pragma once
// Two copies of the lane kernels: one any x86-64 processor runs, and one
// compiled for AVX2 (and, for the widest ladder kernel, a third for
// AVX-512). A source file whose name ends in Avx2.cpp is built
// with -mavx2 -mfma -ffp-contract=off (cmake/TarvonTargets.cmake); the rest
// of the build stays plain x86-64, so the AVX2 copy only runs where the
// processor has it.
//
// Both copies give the same floats bit for bit. The AVX2 copy contracts no
// multiply and add on its own; it fuses them (mulAddExact) only where the
// product is exact, as a product of two floats taken in double is, so the
// fused and the separate form round the same.
//
// How to add a kernel: write its body once in a header, inside an unnamed
// namespace (each copy then has symbols of its own), include it from a
// plain .cpp and from a ...Avx2.cpp, and give each copy an entry marked
// [[gnu::flatten]]: every helper it calls is then inlined into the copy,
// so no helper compiled for AVX2 is left for the linker to hand to the
// plain code. The caller picks the entry with useAvx2Kernels().

namespace dsp {

// The processor runs AVX2 and FMA instructions.
bool cpuHasAvx2();

// True when the AVX2 copies are to run: the processor has them and the
// plain copies are not forced. Cheap: call it once per block.
bool useAvx2Kernels();

// The processor runs AVX-512F, the system keeps its registers, and it has
// AVX2 too. A kernel may have a third copy built for it (a source named
// ...Avx512.cpp), held to the plain copy's bits like the AVX2 one.
bool cpuHasAvx512();
// True when the AVX-512 copies are to run, as useAvx2Kernels.
bool useAvx512Kernels();

// Tests run the plain copies on an AVX2 processor to compare the two; the
// choice holds for the whole process until it is taken back.
void forcePlainKernels(bool plain);

// In an unnamed namespace: each copy has its own, so the two definitions
// never meet at the linker.
namespace {

// a x b + c, where the product a x b is exact in double (each factor a
// float, or a float times a power of two): fusing cannot change the
// result, so the AVX2 copy fuses and the plain copy need not.
[[gnu::always_inline]] inline double mulAddExact(double a, double b, double c) {
#ifdef __FMA__
    return __builtin_fma(a, b, c);
#else
    return a * b + c;
#endif
}

}  // namespace
}  // namespace dsp
