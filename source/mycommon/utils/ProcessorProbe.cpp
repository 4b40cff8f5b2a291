/*
 * hasSSE asks the compiler's CPU builtins at run time; hasAltivec is fixed when compiling.
 */
#include "mycommon/utils/ProcessorProbe.h"

bool hasSSE() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse3") != 0;
#else
    return false;
#endif
}

int hasAltivec() {
#if defined(__ALTIVEC__)
    return 1;
#else
    return 0;
#endif
}
