// The memory the program may count on before it takes on something large (a run's working
// data, a file's cells): what the system reports available now, or a budget set in its place.
#pragma once

#include <cstdint>

// MemAvailable of the system, or MemoryBudget when that is set (above 0); UINT64_MAX when the
// system does not say.
uint64_t AvailableMemory();
extern uint64_t MemoryBudget;
