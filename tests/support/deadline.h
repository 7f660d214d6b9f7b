#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace caldrix::test {

// Runs `body` on a thread of its own and waits at most `seconds` for it. For readers that
// must never wait for a pipe or loop without end: such a body cannot be stopped from outside,
// so when it has not returned in time the test process ends at once, failed, with a line
// naming `what`. The limit is a guard against hanging, never a measure of speed: choose it
// far above what the work costs on the slowest build.
inline void FinishWithin(int seconds, const std::string& what, const std::function<void()>& body) {
  std::packaged_task<void()> task(body);
  std::future<void> done = task.get_future();
  std::thread worker(std::move(task));
  if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
    std::fprintf(stderr, "FAILED: %s did not finish within %d seconds\n", what.c_str(), seconds);
    std::fflush(stderr);
    std::_Exit(1);
  }
  worker.join();
  done.get();
}

// Makes a named pipe (FIFO) at `path`; false when the file system cannot hold one.
inline bool MakePipe(const std::filesystem::path& path) {
  return ::mkfifo(path.c_str(), 0600) == 0;
}

}  // namespace caldrix::test
