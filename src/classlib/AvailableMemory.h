// The memory the program may count on before it takes on something large (a run's working
// data, a file's cells): what the system reports available now, or a budget set in its place.
#pragma once

#include <cstdint>

// MemAvailable of the system, less where the process's address-space limit (ulimit -v) or its
// control group's memory limit leaves less, or MemoryBudget when that is set (above 0);
// UINT64_MAX when nothing says.
uint64_t AvailableMemory();
extern uint64_t MemoryBudget;
