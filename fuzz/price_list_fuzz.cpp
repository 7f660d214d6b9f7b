// A price list as the program reads one: the "Default Price List.lst" file through the file
// layer (a memory block, its text form from the byte-order mark) and the list that follows
// "[PriceList]" in a design, read from the design's file up to where its package begins (the
// first input byte picks that end). Entries never hold a line end or a tab, and what is read
// is written back as it was read: saved and read again, the list is the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzzsupport.h"
#include "persist/dynmemstream.h"
#include "persist/filestream.h"
#include "persist/memstream.h"
#include "persist/nativepath.h"
#include "scene/pricelist.h"

using namespace caldrix;

namespace {

void Check(const PriceList& list) {
  for (const PriceList::Entry& entry : list.entries) {
    fuzz::Require(entry.size() >= PriceList::kFields, "an entry has its four fields");
    for (const std::string& field : entry) {
      fuzz::Require(field.find_first_of("\t\r\n") == std::string::npos,
                    "a field holds no tab and no line end");
    }
  }
  DynMemStream saved;
  fuzz::Require(list.Save(saved), "the list saves");
  saved.Seek(0);
  PriceList again;
  again.Load(saved);
  // Lines that say nothing (the key as description, no price) are not written.
  std::vector<PriceList::Entry> kept;
  for (const PriceList::Entry& entry : list.entries) {
    if (entry[PriceList::kDescription] != entry[PriceList::kKey] ||
        PriceList::PriceValue(entry[PriceList::kPrice]) != 0.0)
      kept.push_back(entry);
  }
  fuzz::Require(again.entries == kept, "a saved list reads back as it was");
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
