// The wide vector registers after the toolkit has run.
//
// The toolkit's drawing code leaves the upper halves of the wide vector registers in use. Until
// something clears them, every instruction of the program's own numeric code (built for the
// common baseline, without the wide encodings) waits on those halves: a run's draws went 15%
// slower on one processor once its progress window had been drawn.
#pragma once

namespace VectorState {

// Marks the upper halves unused (nothing a caller keeps is in them between calls); does
// nothing on a processor without wide vectors.
void ClearUpper();

}  // namespace VectorState
