#include "platform/readysignal.h"

#include <linux/io_uring.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace caldrix::platform {

namespace {

template <typename T>
T* At(void* base, uint32_t offset) {
  return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

// The submission entry at `position`, cleared and listed in the ring.
io_uring_sqe& EntryAt(void* entries, unsigned position, unsigned mask, unsigned* array) {
  const unsigned slot = position & mask;
  io_uring_sqe& entry = static_cast<io_uring_sqe*>(entries)[slot];
  std::memset(&entry, 0, sizeof entry);
  array[slot] = slot;
  return entry;
}

}  // namespace

ReadySignal::~ReadySignal() { Close(); }

bool ReadySignal::Open() {
  io_uring_params params;
  std::memset(&params, 0, sizeof params);
  // One poll at a time, with the removal of the one it replaces: the smallest ring.
  const long ring = ::syscall(__NR_io_uring_setup, 2, &params);
  if (ring < 0) return false;
  ring_ = static_cast<int>(ring);
  owner_ = ::getpid();
  // Kernels without one mapping for both rings are older than this program supports.
  if (!(params.features & IORING_FEAT_SINGLE_MMAP)) {
    Close();
    return false;
  }
  const uint64_t submitBytes = params.sq_off.array + params.sq_entries * sizeof(unsigned);
  const uint64_t completeBytes = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
  ringBytes_ = std::max(submitBytes, completeBytes);
  void* memory = ::mmap(nullptr, ringBytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE,
                        ring_, IORING_OFF_SQ_RING);
  if (memory == MAP_FAILED) {
    Close();
    return false;
  }
  ringMemory_ = memory;
  entriesBytes_ = params.sq_entries * sizeof(io_uring_sqe);
  memory = ::mmap(nullptr, entriesBytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring_,
                  IORING_OFF_SQES);
  if (memory == MAP_FAILED) {
    Close();
    return false;
  }
  entries_ = memory;
  submitTail_ = At<unsigned>(ringMemory_, params.sq_off.tail);
  submitMask_ = At<unsigned>(ringMemory_, params.sq_off.ring_mask);
  submitArray_ = At<unsigned>(ringMemory_, params.sq_off.array);
  completeHead_ = At<unsigned>(ringMemory_, params.cq_off.head);
  completeTail_ = At<unsigned>(ringMemory_, params.cq_off.tail);
  completeMask_ = At<unsigned>(ringMemory_, params.cq_off.ring_mask);
  completions_ = At<io_uring_cqe>(ringMemory_, params.cq_off.cqes);
  return true;
}

void ReadySignal::Close() {
  if (entries_) ::munmap(entries_, entriesBytes_);
  if (ringMemory_) ::munmap(ringMemory_, ringBytes_);
  if (ring_ >= 0) ::close(ring_);
  entries_ = nullptr;
  ringMemory_ = nullptr;
  ring_ = -1;
  armed_ = false;
}

bool ReadySignal::Arm(int fd) {
  // A forked child holds its parent's ring, which the parent goes on using: let go of this
  // process's hold on it and make a ring of its own.
  if (ring_ >= 0 && owner_ != ::getpid()) Close();
  // A poll still waiting is removed in the same call as the new one is added; the ring is
  // kept, since a ring being torn down can hold back the completions of the next one.
  const bool replacing = armed_ && !Fired();
  armed_ = false;
  if (failed_) return false;
  if (ring_ < 0 && !Open()) {
    failed_ = true;
    return false;
  }
  // Completions of earlier polls are read: take them off the ring.
  __atomic_store_n(completeHead_, __atomic_load_n(completeTail_, __ATOMIC_ACQUIRE),
                   __ATOMIC_RELEASE);
  const unsigned tail = *submitTail_;
  unsigned count = 0;
  if (replacing) {
    io_uring_sqe& remove = EntryAt(entries_, tail, *submitMask_, submitArray_);
    remove.opcode = IORING_OP_POLL_REMOVE;
    remove.fd = -1;
    remove.addr = watch_;
    remove.user_data = 0;  // its completion, and the removed poll's, are not the new watch's
    ++count;
  }
  ++watch_;
  io_uring_sqe& add = EntryAt(entries_, tail + count, *submitMask_, submitArray_);
  add.opcode = IORING_OP_POLL_ADD;
  add.fd = fd;
  add.poll32_events = POLLIN;
  add.user_data = watch_;
  ++count;
  __atomic_store_n(submitTail_, tail + count, __ATOMIC_RELEASE);
  long submitted;
  do {
    submitted = ::syscall(__NR_io_uring_enter, ring_, count, 0, 0, nullptr, 0);
  } while (submitted < 0 && errno == EINTR);
  if (submitted != static_cast<long>(count)) {
    // Entries may still sit in the ring: start over with a new one next time.
    Close();
    return false;
  }
  armed_ = true;
  return true;
}

bool ReadySignal::Fired() const {
  if (!armed_) return true;
  // Besides the watch's own completion the ring can hold those of a removal and of the poll
  // it removed.
  const unsigned tail = __atomic_load_n(completeTail_, __ATOMIC_ACQUIRE);
  for (unsigned at = *completeHead_; at != tail; ++at) {
    if (completions_[at & *completeMask_].user_data == watch_) return true;
  }
  return false;
}

}  // namespace caldrix::platform
