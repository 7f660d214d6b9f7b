#pragma once

#include <cstdint>

// The program's random generator. Each thread has a state of its own (the interface thread's is
// the program-wide sequence), so work on a worker thread never disturbs the interface's draws
// and needs no lock. Code that needs repeatable results (sample exports, objects with a stored
// seed) assigns RandomState before it draws.

namespace caldrix {

// 0 when the program (or a thread) starts. Each draw sets state = state * 214013 + 2531011
// (mod 2^32).
extern thread_local std::uint32_t RandomState;

// One draw: (state >> 16) & 0x7fff, in 0..32767.
int RandomDraw();
// One draw mapped to 0..max (both ends reachable). A negative max gives 0 (the draw is still
// made, so the sequence does not depend on it).
int RandomInt(int max);
// One draw as draw / 32767, in [0, 1] with both ends reachable.
float RandomUnit();

}  // namespace caldrix
