#include "scene/sidebysidesave.h"

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "objects/object.h"
#include "objects/objectblock.h"
#include "persist/blockstream.h"
#include "persist/datastream.h"
#include "persist/persiststream.h"

namespace caldrix {

namespace {

// Consecutive entries of a chunk formatted by one stream, or one object left to the calling
// thread (`deferred`), which saves it straight into the file in its turn.
struct Piece {
  BlockStream text;
  std::unique_ptr<PersistStream> stream;
  Object* deferred = nullptr;
};

struct Chunk {
  size_t begin = 0;
  size_t end = 0;
  std::vector<std::unique_ptr<Piece>> pieces;
  // A piece written out before, its memory kept: the chunk's first piece (fresh memory costs
  // a page fault per page, and growing a block copies it).
  std::unique_ptr<Piece> spare;
  // Free until a thread takes it to format it, then done once its pieces are complete.
  enum State : int { kFree, kTaken, kDone };
  std::atomic<int> state{kFree};
};

std::unique_ptr<Piece> NewPiece(std::unique_ptr<Piece> piece, Object* deferred) {
  if (!piece) piece = std::make_unique<Piece>();
  piece->deferred = deferred;
  piece->stream.reset();
  if (!deferred)
    piece->stream = std::make_unique<PersistStream>(&piece->text, PersistStream::kWrite);
  return piece;
}

void FormatChunk(Chunk& chunk, const std::vector<Object*>& objects) {
  Piece* piece = nullptr;
  for (size_t i = chunk.begin; i < chunk.end; ++i) {
    if (i + kObjectsAhead < chunk.end) PrefetchObject(objects[i + kObjectsAhead]);
    Object* object = objects[i];
    if (!IsSavedInBlock(object)) continue;
    if (!object->SavesBesideOthers()) {
      chunk.pieces.push_back(NewPiece(nullptr, object));
      piece = nullptr;
      continue;
    }
    if (!piece) {
      chunk.pieces.push_back(NewPiece(std::move(chunk.spare), nullptr));
      piece = chunk.pieces.back().get();
      piece->text.Reserve((chunk.end - i) * kSideBySideBytesPerObject);
    }
    WriteObjectEntry(*piece->stream, *object);
  }
}

// Formats `chunk` unless another thread took it first. It is marked done also when formatting
// throws, so that nobody waits for it for ever: the exception reaches the saving thread through
// the task group.
void TakeChunk(Chunk& chunk, const std::vector<Object*>& objects) {
  int expected = Chunk::kFree;
  if (!chunk.state.compare_exchange_strong(expected, Chunk::kTaken)) return;
  struct Done {
    Chunk& chunk;
    ~Done() {
      chunk.state.store(Chunk::kDone);
      chunk.state.notify_all();
    }
  } done{chunk};
  FormatChunk(chunk, objects);
}

}  // namespace

void WriteDesignObjectBlock(PersistStream& stream, const std::vector<Object*>& objects,
                            bool sideBySide) {
  const int threads = std::min(tbb::this_task_arena::max_concurrency(), kSideBySideThreads);
  if (!sideBySide || threads < 2 || objects.size() < kSideBySideMinObjects ||
      stream.collectCustomData()) {
    WriteObjectBlock(stream, objects);
    return;
  }
  tbb::task_arena arena(threads);
  arena.execute([&] { detail::WriteObjectBlockInChunks(stream, objects, kSideBySideChunk); });
}

namespace detail {

void WriteObjectBlockInChunks(PersistStream& stream, const std::vector<Object*>& objects,
                              size_t chunkObjects) {
  chunkObjects = std::max<size_t>(chunkObjects, 1);
  const size_t threads = static_cast<size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
  stream.WriteInt("[SceneObjects]", 0);
  DataStream& out = *stream.stream();
  // Two waves of chunks are in memory at a time: the one being written and the next, being
  // formatted meanwhile.
  const size_t wave = 2 * threads;
  size_t next = 0;
  tbb::task_group tasks;
  std::vector<std::unique_ptr<Piece>> written;
  auto start = [&](std::deque<Chunk>& chunks) {
    chunks.clear();
    while (chunks.size() < wave && next < objects.size()) {
      Chunk& chunk = chunks.emplace_back();
      chunk.begin = next;
      chunk.end = next = std::min(objects.size(), next + chunkObjects);
      if (!written.empty()) {
        chunk.spare = std::move(written.back());
        written.pop_back();
      }
    }
    for (Chunk& chunk : chunks) tasks.run([&chunk, &objects] { TakeChunk(chunk, objects); });
  };
  // Chunks hold their state in an atomic and stay where they are made.
  std::deque<Chunk> current, following;
  try {
    start(current);
    while (!current.empty()) {
      // The chunks nobody has begun are formatted here; for those other threads are still
      // formatting, this thread sleeps: a wait for the task group itself spins and yields
      // until the last of them ends, for as long as a chunk takes (measured at 1e5 objects: a
      // seventh of the saving thread's own time went to that).
      for (Chunk& chunk : current) TakeChunk(chunk, objects);
      for (Chunk& chunk : current) {
        for (int state; (state = chunk.state.load()) != Chunk::kDone;) chunk.state.wait(state);
      }
      // Every chunk is done; what is left are tasks that find their chunk taken, and the
      // exception of one that threw.
      tasks.wait();
      // Objects that save alone go straight to the file once nothing else is being saved, and
      // the next wave waits for them: such an object can be large (a model's whole data), and
      // held in memory with a wave it would cost as much again.
      const bool lone = std::any_of(current.begin(), current.end(), [](const Chunk& chunk) {
        return std::any_of(chunk.pieces.begin(), chunk.pieces.end(),
                           [](const std::unique_ptr<Piece>& piece) { return piece->deferred; });
      });
      following.clear();
      if (!lone && !out.HadWriteError()) start(following);
      for (Chunk& chunk : current) {
        for (std::unique_ptr<Piece>& piece : chunk.pieces) {
          if (piece->deferred) {
            WriteObjectEntry(stream, *piece->deferred);
            continue;
          }
          out.Write(piece->text.data(), piece->text.size());
          stream.TakeFailure(*piece->stream);
          piece->text.Close();
          if (written.size() < wave) written.push_back(std::move(piece));
        }
      }
      if (lone && !out.HadWriteError()) start(following);
      current.swap(following);
    }
  } catch (...) {
    tasks.cancel();
    try {
      tasks.wait();
    } catch (...) {
    }
    throw;
  }
  stream.WriteString("[Class]", "END_OBJECTS");
}

}  // namespace detail

}  // namespace caldrix
