#pragma once
// Whether the processor offers SSE3 (asked by the software pixel context's
// blending) and AltiVec (never on the processors this builds for).
bool hasSSE();
int hasAltivec();
