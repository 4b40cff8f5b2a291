/*
 * Enter and Leave map onto a statically initialised pthread mutex, so no setup call is needed.
 */
#include "mycommon/utils/MyCriticalSection.h"

#include <pthread.h>

namespace {
pthread_mutex_t gMutex = PTHREAD_MUTEX_INITIALIZER;
}

void MyCriticalSection::Enter() { pthread_mutex_lock(&gMutex); }
void MyCriticalSection::Leave() { pthread_mutex_unlock(&gMutex); }
