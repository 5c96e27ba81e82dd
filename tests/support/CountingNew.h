// CountingNew: replaces the global operator new of the program that links it
// and counts every allocation made through it. Link it only into programs
// that measure allocations (not into sanitised builds, whose runtime owns
// the allocation functions).
#pragma once

long AllocationCount();
