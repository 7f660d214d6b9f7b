#pragma once

#include <tbb/task_group.h>

#include <cstddef>

namespace caldrix::detail {

// Runs work(0) .. work(n - 1) in waves: eight tasks at a time while eight remain, then four,
// then two (one of them on the calling thread), then the rest on the calling thread. Each
// wave is waited for before the next starts. `work` must be safe to run side by side.
template <typename Work>
void RunInChunks(size_t n, const Work& work) {
  size_t i = 0;
  tbb::task_group tasks;
  for (size_t chunk : {size_t{8}, size_t{4}}) {
    while (n - i >= chunk) {
      for (size_t k = 0; k < chunk; ++k) tasks.run([&work, index = i + k] { work(index); });
      tasks.wait();
      i += chunk;
    }
  }
  while (n - i >= 2) {
    tasks.run([&work, index = i] { work(index); });
    work(i + 1);
    tasks.wait();
    i += 2;
  }
  for (; i < n; ++i) work(i);
}

}  // namespace caldrix::detail
