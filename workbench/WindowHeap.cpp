/*
 * Hands the window's heap size, 256 MiB, to the shared preparation.
 */
#include "WindowHeap.h"

#include "HugePages.h"

void PrepareWindowHeap() { PrepareHeapForRun(kWindowHeapBytes); }
