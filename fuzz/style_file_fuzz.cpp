// One style file (".sty") as a deck, a free railing and a fence read it from the library or
// the user's styles: whatever the text says, the values that load lie within their rows'
// ranges, a second object reads the same text to the same style (nothing one read leaves
// behind reaches the next), and a written style reads back to the same text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/programsession.h"
#include "decks/deck.h"
#include "decks/railing.h"
#include "fuzzsupport.h"
#include "objects/objecttable.h"
#include "objects/resourceregistries.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "platform/folders.h"
#include "walls/fencestyle.h"

using namespace caldrix;

namespace {

// The program's kinds and libraries, set up once: a style reads the data files it names.
ProgramSession& Session() {
  static ProgramSession* session = [] {
    fuzz::PrivateFolder();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    auto* started = new ProgramSession;
    if (!started->Start(CALDRIX_SOURCE_DIR, false)) std::abort();
    return started;
  }();
  return *session;
}

std::string Written(const std::function<void(PersistStream&)>& write) {
  DynMemStream out;
  {
    PersistStream stream(&out, PersistStream::kWrite);
    write(stream);
  }
  return std::string(out.bytes().begin(), out.bytes().end());
}

void Read(const void* data, size_t size, TextMode mode,
          const std::function<void(PersistStream&)>& read) {
  MemStream in;
  in.Attach(data, size, mode);
  PersistStream stream(&in, PersistStream::kRead);
  read(stream);
}

// Reads the input into two fresh objects of `typeId` in turn, then writes and reads again.
template <typename Kind>
void CheckStyle(int32_t typeId, const uint8_t* data, size_t size,
                const std::function<void(const Kind&)>& inRange) {
  ObjectTable& table = Session().objects();
  std::string texts[2];
  for (std::string& text : texts) {
    auto* object = dynamic_cast<Kind*>(table.CreateObject(typeId));
    if (!object) std::abort();
    Read(data, size, TextMode::kDetect, [object](PersistStream& s) { object->ReadStyle(s); });
    inRange(*object);
    text = Written([object](PersistStream& s) { object->WriteStyle(s); });
    table.DiscardNow(object);
  }
  fuzz::Require(texts[0] == texts[1], "a style reads the same into every object");
  auto* again = dynamic_cast<Kind*>(table.CreateObject(typeId));
  Read(texts[0].data(), texts[0].size(), TextMode::kUtf16,
       [again](PersistStream& s) { again->ReadStyle(s); });
  fuzz::Require(Written([again](PersistStream& s) { again->WriteStyle(s); }) == texts[0],
                "a written style reads back to the same text");
  table.DiscardNow(again);
}

// The fence's copy of a style: every value within its row, and the same record twice over.
void CheckFenceStyle(const uint8_t* data, size_t size) {
  static const std::vector<std::string> caps{"", "none", "Pyramid1", "Ball"};
  FenceStyleProps props[2];
  for (FenceStyleProps& read : props) {
    Read(data, size, TextMode::kDetect, [&read](PersistStream& s) { read.Read(s, caps); });
    fuzz::Require(read.postSpacing >= 12.0f && read.postSpacing <= 240.0f,
                  "a fence post spacing in its range");
    fuzz::Require(read.boardWidth >= 1.0f && read.boardSpacing >= 0.2f,
                  "fence boards of a width and spacing that can be laid");
    fuzz::Require(read.numRails >= 0 && read.numRails <= 20, "a rail count in its range");
  }
  fuzz::Require(props[0] == props[1], "a fence style reads the same twice");
  const std::string text = Written([&props](PersistStream& s) { props[0].Write(s, caps); });
  FenceStyleProps again;
  Read(text.data(), text.size(), TextMode::kUtf16,
       [&again](PersistStream& s) { again.Read(s, caps); });
  fuzz::Require(Written([&again](PersistStream& s) { again.Write(s, caps); }) == text,
                "a written fence style reads back to the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  (void)ready;
  CheckStyle<Deck>(Deck::TypeId, data, size, [](const Deck& deck) {
    fuzz::Require(
        deck.RailPostSize >= Deck::kMinPostSize && deck.RailPostSize <= Deck::kMaxPostSize,
        "a post size in its range");
    fuzz::Require(deck.RailPostSpacing >= Deck::kMinPostSpacing &&
                      deck.RailPostSpacing <= Deck::kMaxPostSpacing,
                  "a post spacing in its range");
  });
  CheckStyle<Railing>(Railing::TypeId, data, size, [](const Railing&) {});
  CheckFenceStyle(data, size);
  // The textures the styles name stay in the cache until a purge, as in the program, which
  // purges every few seconds: the cache does not grow without end over a run.
  static int inputs = 0;
  if (++inputs % 256 == 0) GetResourceRegistries()->PurgeAll();
  return 0;
}
