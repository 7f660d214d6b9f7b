#pragma once

#include <cstdint>

struct io_uring_cqe;

namespace caldrix::platform {

// Tells, without a system call, whether a descriptor may have become readable since the
// signal was armed on it: a one-shot poll of the descriptor through io_uring, whose
// completion the kernel writes into memory this process shares with it. The kernel posts the
// completion in the arming thread as that thread next leaves the kernel, so a signal belongs
// to one thread: something made readable by this thread's own system call, or by another
// thread or process that this thread then waited for through the kernel (a joined thread, a
// finished child process, a contended lock), shows at once; anything else within moments.
// Where io_uring cannot be used (an old kernel, a sandbox that forbids it, no memory for the
// ring) Arm fails and the caller asks the descriptor itself. Not copyable; in a forked child
// a signal inherited from the parent answers only once armed again (on a ring of its own).
class ReadySignal {
 public:
  ReadySignal() = default;
  ~ReadySignal();
  ReadySignal(const ReadySignal&) = delete;
  ReadySignal& operator=(const ReadySignal&) = delete;

  // Watches `fd` for readability from now on, in place of what was armed before (one system
  // call; the ring is made on first use). A descriptor readable already fires at once. False
  // when the signal cannot be armed: Fired then answers true.
  bool Arm(int fd);
  // True once the armed descriptor may be readable, until Arm; true when not armed.
  bool Fired() const;
  // Releases the ring (and any armed poll with it).
  void Close();

 private:
  bool Open();

  int ring_ = -1;
  int owner_ = 0;  // the process that made the ring
  bool armed_ = false;
  bool failed_ = false;  // io_uring is not to be had: stop trying
  // The shared rings.
  void* ringMemory_ = nullptr;
  uint64_t ringBytes_ = 0;
  void* entries_ = nullptr;
  uint64_t entriesBytes_ = 0;
  unsigned* submitTail_ = nullptr;
  unsigned* submitMask_ = nullptr;
  unsigned* submitArray_ = nullptr;
  unsigned* completeHead_ = nullptr;
  unsigned* completeTail_ = nullptr;
  unsigned* completeMask_ = nullptr;
  const io_uring_cqe* completions_ = nullptr;
  uint64_t watch_ = 0;  // the armed poll's tag in its completion
};

}  // namespace caldrix::platform
