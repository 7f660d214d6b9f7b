#include "scene/sidebysidesave.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <tbb/task_arena.h>

#include <atomic>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "designfixture.h"
#include "foundation/log.h"
#include "objects/objectblock.h"
#include "persist/blockstream.h"
#include "persist/persiststream.h"

namespace caldrix {
namespace {

using test::DesignTest;
using test::DesignWorld;
using test::SavingObject;
using test::TempDir;

// Saves under way at any moment, over all threads, and the saves made.
std::atomic<int> running{0};
std::atomic<int> saves{0};

// A kind that saves beside others: it counts itself while it saves.
class CountingObject : public SavingObject {
 public:
  using SavingObject::SavingObject;
  void Save(PersistStream& stream) override {
    if (outOfMemory) throw std::bad_alloc();
    ++running;
    ++saves;
    SavingObject::Save(stream);
    if (!extra.empty()) stream.WriteEntry("Extra", extra);
    --running;
  }
  std::string extra;
  bool outOfMemory = false;  // its save runs out of memory
};

// A kind whose save must run on the saving thread with no other save under way; it notes
// when that did not hold.
class LoneObject : public CountingObject {
 public:
  using CountingObject::CountingObject;
  bool SavesBesideOthers() const override { return false; }
  void Save(PersistStream& stream) override {
    if (running.load() != 0 || std::this_thread::get_id() != savingThread) ++misplaced;
    CountingObject::Save(stream);
  }
  static inline std::thread::id savingThread;
  static inline std::atomic<int> misplaced{0};
};

// Objects of both kinds in a table of their own (not in a scene, so none is filtered).
struct Objects {
  Objects() {
    EXPECT_TRUE(world.registry.AttachFactory(kBoxObjTypeId, &counting));
    EXPECT_TRUE(world.registry.AttachFactory(kCadTextTypeId, &lone));
  }
  ~Objects() {
    for (Object* object : list) world.table.DiscardNow(object);
  }
  CountingObject* Add(bool alone, int i) {
    auto* object = static_cast<CountingObject*>(
        world.table.CreateObject(alone ? kCadTextTypeId : kBoxObjTypeId));
    object->size = 0.1f * static_cast<float>(i) + 1e-7f;
    object->texture = "data\\Textury\\dlažba " + std::to_string(i % 7) + ".jpg";
    if (i % 5 == 0) object->note = "Poznámka č. " + std::to_string(i);
    object->layer = i % 3;
    list.push_back(object);
    return object;
  }
  DesignWorld world;
  test::TestCreatorOf<CountingObject> counting{kBoxObjTypeId};
  test::TestCreatorOf<LoneObject> lone{kCadTextTypeId};
  std::vector<Object*> list;
};

std::string OneThread(const std::vector<Object*>& objects, PersistStream* result = nullptr) {
  BlockStream block;
  PersistStream stream(&block, PersistStream::kWrite);
  WriteObjectBlock(stream, objects);
  if (result) result->TakeFailure(stream);
  return std::string(block.data(), block.size());
}

std::string InChunks(const std::vector<Object*>& objects, size_t chunk, PersistStream* result) {
  BlockStream block;
  PersistStream stream(&block, PersistStream::kWrite);
  LoneObject::savingThread = std::this_thread::get_id();
  detail::WriteObjectBlockInChunks(stream, objects, chunk);
  result->TakeFailure(stream);
  return std::string(block.data(), block.size());
}

// Whatever the chunks and wherever objects that must save alone or are not saved stand, the
// block holds the bytes the one-thread writer gives, and the lone kinds saved alone on the
// saving thread.
TEST(SideBySideSaveTest, TheBlockHoldsTheBytesOfTheOneThreadSave) {
  struct Case {
    const char* name;
    int count;
    size_t chunk;
    std::vector<int> alone;    // objects of the kind that saves alone
    std::vector<int> unsaved;  // objects not saved with the design
  } cases[] = {
      {"one object", 1, 1, {}, {}},
      {"one lone object", 1, 4, {0}, {}},
      {"lone objects first, together, in the middle and last", 100, 7, {0, 13, 14, 50, 99}, {}},
      {"unsaved objects around a lone one and closing a chunk", 60, 8, {21}, {6, 7, 20, 22, 59}},
      {"every object unsaved", 30, 4, {}, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                           10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                           20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
      {"many waves", 5000, 16, {97, 500, 501, 4999}, {3000}},
  };
  LogCapture log;  // the many paths take their stored forms quietly
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Objects objects;
    for (int i = 0; i < c.count; ++i) {
      const bool alone = std::find(c.alone.begin(), c.alone.end(), i) != c.alone.end();
      Object* object = objects.Add(alone, i);
      if (std::find(c.unsaved.begin(), c.unsaved.end(), i) != c.unsaved.end())
        object->flags &= ~Object::kSavedWithDesign;
    }
    const std::string expected = OneThread(objects.list);
    LoneObject::misplaced = 0;
    saves = 0;
    BlockStream sink;
    PersistStream result(&sink, PersistStream::kWrite);
    const std::string bytes = InChunks(objects.list, c.chunk, &result);
    EXPECT_FALSE(result.Failed());
    EXPECT_EQ(saves.load(), c.count - static_cast<int>(c.unsaved.size()));
    EXPECT_EQ(LoneObject::misplaced.load(), 0);
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(bytes == expected);
  }
}

// An entry too long for a line in a chunk in the middle fails the stream with that entry's
// key, as the one-thread save does; the bytes are the same (the entry is left out).
TEST(SideBySideSaveTest, AnEntryTooLongInAMiddleChunkFailsTheStream) {
  LogCapture log;
  Objects objects;
  for (int i = 0; i < 200; ++i) objects.Add(i == 120, i);
  static_cast<CountingObject*>(objects.list[95])->note = std::string(40000, 'x');
  // Later failures, in a lone object and in another chunk, do not take the first one's place.
  static_cast<CountingObject*>(objects.list[120])->extra = std::string(40000, 'y');
  static_cast<CountingObject*>(objects.list[150])->extra = std::string(40000, 'z');

  BlockStream sink;
  PersistStream oneThread(&sink, PersistStream::kWrite);
  const std::string expected = OneThread(objects.list, &oneThread);
  PersistStream chunked(&sink, PersistStream::kWrite);
  const std::string bytes = InChunks(objects.list, 10, &chunked);
  EXPECT_TRUE(oneThread.Failed());
  EXPECT_TRUE(chunked.Failed());
  EXPECT_EQ(chunked.failedKey(), "Note");
  EXPECT_EQ(chunked.failedKey(), oneThread.failedKey());
  EXPECT_TRUE(bytes == expected);
}

// A stream that refuses bytes once it holds `limit` (a full disk), noting how many saves had
// been made when it first refused.
class FullStream : public BlockStream {
 public:
  explicit FullStream(size_t limit) : limit_(limit) {}
  size_t Write(const void* source, size_t count) override {
    if (size() + count > limit_) {
      if (savesAtFull < 0) savesAtFull = saves.load();
      NoteWriteError();
      return 0;
    }
    return BlockStream::Write(source, count);
  }
  int savesAtFull = -1;

 private:
  size_t limit_;
};

// Once the stream refuses bytes the save fails, and no object is formatted for nothing past
// the chunks already under way: after the refusal at most the wave being formatted meanwhile
// (two chunks a thread) and an object that saves alone are saved. How many waves fit before
// the disk is full depends on the number of processors; the bound does not.
TEST(SideBySideSaveTest, AFullStreamFailsTheSaveAndEndsTheFormatting) {
  LogCapture log;
  Objects objects;
  for (int i = 0; i < 20000; ++i) objects.Add(i % 1000 == 999, i);
  FullStream full(20000);
  PersistStream stream(&full, PersistStream::kWrite);
  saves = 0;
  LoneObject::savingThread = std::this_thread::get_id();
  detail::WriteObjectBlockInChunks(stream, objects.list, 16);
  EXPECT_TRUE(full.HadWriteError());
  EXPECT_TRUE(stream.Failed());
  ASSERT_GE(full.savesAtFull, 0);
  const int threads = tbb::this_task_arena::max_concurrency();
  EXPECT_LE(saves.load() - full.savesAtFull, 2 * threads * 16 + 1);
  EXPECT_LT(saves.load(), 20000);
}

// A save that runs out of memory in any chunk, whichever thread formats it, ends with that
// exception, and the saving thread does not wait for ever for the chunk that threw.
TEST(SideBySideSaveTest, AChunkThatThrowsEndsTheSaveWithItsException) {
  LogCapture log;
  Objects objects;
  for (int i = 0; i < 3000; ++i) objects.Add(false, i);
  tbb::task_arena arena(kSideBySideThreads);
  for (size_t at : {0, 5, 700, 1501, 2999}) {
    auto* object = static_cast<CountingObject*>(objects.list[at]);
    object->outOfMemory = true;
    BlockStream block;
    PersistStream stream(&block, PersistStream::kWrite);
    arena.execute([&] {
      EXPECT_THROW(detail::WriteObjectBlockInChunks(stream, objects.list, 16), std::bad_alloc)
          << at;
    });
    object->outOfMemory = false;
  }
}

// A design large enough to be saved side by side saves to the bytes of the one-thread save,
// and on a full disk fails and leaves the user's file as it was.
TEST_F(DesignTest, ALargeDesignSavesTheSameBytesOnOneThreadAndOnSeveral) {
  DesignWorld world;
  for (int i = 0; i < static_cast<int>(2 * kSideBySideMinObjects); ++i) {
    SavingObject* object = world.Add(0.25f * static_cast<float>(i), 0x17000000u + i % 64,
                                     "data\\Textury\\list " + std::to_string(i % 9) + ".jpg");
    if (i % 3 == 0) object->note = "Zalévat, " + std::to_string(i) + " l";
  }
  ASSERT_TRUE(world.design->SaveDesign(PathOf("several.oyp"), false, true, false, false));
  tbb::task_arena one(1);
  bool saved = false;
  one.execute(
      [&] { saved = world.design->SaveDesign(PathOf("one.oyp"), false, true, false, false); });
  ASSERT_TRUE(saved);
  const std::string several = TempDir::Read(dir.path() / "several.oyp");
  const std::string single = TempDir::Read(dir.path() / "one.oyp");
  ASSERT_EQ(several.size(), single.size());
  EXPECT_TRUE(several == single);

  // The file size limit stands for a full disk, in this process (threads do not survive a
  // fork); it is put back before any expectation can end the test.
  test::WriteBytes(dir.path() / "a.oyp", "old bytes");
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limit = before;
  limit.rlim_cur = several.size() / 2;
  const auto handler = signal(SIGXFSZ, SIG_IGN);
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    signal(SIGXFSZ, handler);
    GTEST_SKIP() << "the file size limit could not be set";
  }
  messages.clear();
  const bool savedFull = world.design->SaveDesign(PathOf("a.oyp"), false, false, false, true);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, handler);
  EXPECT_FALSE(savedFull);
  EXPECT_TRUE(SawMessage("dost volného místa"));
  EXPECT_EQ(TempDir::Read(dir.path() / "a.oyp"), "old bytes");
  world.design->Close();
}

}  // namespace
}  // namespace caldrix
