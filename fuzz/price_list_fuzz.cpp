// A price list as the program reads one: the "Default Price List.lst" file through the file
// layer (a memory block, its text form from the byte-order mark) and the list that follows
// "[PriceList]" in a design, read from the design's file up to where its package begins (the
// first input byte picks that end). Entries never hold a line end or a tab, nor more than a
// line's 4,096 characters.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzsupport.h"
#include "persist/filestream.h"
#include "persist/memstream.h"
#include "persist/nativepath.h"
#include "scene/pricelist.h"

using namespace caldrix;

namespace {

void Check(const PriceList& list) {
  for (const PriceList::Entry& entry : list.entries) {
    for (const std::string& field : entry) {
      fuzz::Require(field.find_first_of("\t\r\n") == std::string::npos,
                    "a field holds no tab and no line end");
      // UTF-8 takes at most three bytes for a UTF-16 unit.
      fuzz::Require(field.size() <= 3 * 4096, "a field is at most one line long");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  static const std::string file = PortableFromNative(fuzz::PrivateFolder() / "files" / "prices");
  (void)ready;
  if (size == 0) return 0;

  PriceList list;
  MemStream memory;
  memory.Attach(static_cast<const void*>(data + 1), size - 1, TextMode::kDetect);
  list.Load(memory);
  Check(list);

  fuzz::PutFile("prices", data + 1, size - 1);
  FileStream stream;
  fuzz::Require(stream.Open(file, FileStream::kRead, TextMode::kDetect), "the input file opens");
  const uint64_t end = data[0] == 0 ? UINT64_MAX : (size - 1) * data[0] / 255;
  list.Load(stream, end);
  Check(list);
  return 0;
}
