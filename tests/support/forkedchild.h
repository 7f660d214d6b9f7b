#pragma once

#include <tbb/task_arena.h>

#include <utility>

namespace caldrix::test {

// Runs `body` in a task arena of one slot of its own. A death test's child is a fork of a
// process whose thread pool did not survive the fork: parallel loops in the pool's arena
// would wait for those threads forever; in this arena the calling thread runs them itself.
template <class Body>
void InOwnArena(Body&& body) {
  tbb::task_arena arena(1, 1);
  arena.execute(std::forward<Body>(body));
}

}  // namespace caldrix::test
