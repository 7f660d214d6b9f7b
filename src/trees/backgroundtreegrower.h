#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace caldrix {

class HDTreeSeed;

// Grows trees into the tree cache on a worker thread of its own, ahead of the requests a user
// is about to make (the starter library's trees at first start), so that the first plant and
// the first view of trees read their cache files instead of growing them while the user
// waits. The worker never touches the texture registry or the interface thread's random
// state: a tree's leaf pictures are described when it is queued, the worker grows it with its
// own random state and leaf forms, and the meshes, materials and the cache file are made on
// the interface thread when it takes the tree (TakeFinished). A tree is the very one that a
// request on the interface thread grows. All members: interface thread only.
class BackgroundTreeGrower {
 public:
  // Finished trees waiting to be taken before the worker pauses (each holds its geometry, a
  // few megabytes): enough to grow on while a message box holds the interface thread.
  static constexpr size_t kMaxFinished = 8;

  BackgroundTreeGrower();
  // Waits for the tree being grown, if any; the queued ones are dropped.
  ~BackgroundTreeGrower();
  BackgroundTreeGrower(const BackgroundTreeGrower&) = delete;
  BackgroundTreeGrower& operator=(const BackgroundTreeGrower&) = delete;

  // Queues the tree that a plant of `seed` at `ageMonths`, `seasons` and `plantSeed` asks for
  // (as BuildPlantTreeModel grows it). False, nothing queued, when the seed has no style, its
  // cache file exists, it is queued already or the leaf forms have no built-in card.
  bool QueuePlantTree(const HDTreeSeed& seed, float ageMonths, uint32_t seasons,
                      uint32_t plantSeed);
  // Takes one tree the worker has finished: builds its meshes and materials and writes its
  // cache file. Never waits. True when a tree was taken.
  bool TakeFinished();
  // The interface thread is about to serve the request of cache file `cacheName` itself: a
  // queued tree of that name is dropped, and one being grown or finished is waited for and
  // taken (its file written), so that the request reads it and no tree grows twice.
  void Claim(std::string_view cacheName);

  // Trees queued, being grown or finished and not yet taken.
  size_t Waiting() const;
  // Trees taken (cache files made) since the grower was made.
  size_t Taken() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The program's grower (made by the application at start-up); null before and after, and in
// tools and tests that make none.
void SetBackgroundTreeGrower(BackgroundTreeGrower* grower);
BackgroundTreeGrower* GetBackgroundTreeGrower();

}  // namespace caldrix
