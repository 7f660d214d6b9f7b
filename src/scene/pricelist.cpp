#include "scene/pricelist.h"

#include <algorithm>
#include <memory>

#include "foundation/log.h"
#include "persist/datastream.h"
#include "persist/filestream.h"
#include "persist/superfilemgr.h"

namespace caldrix {

namespace {

constexpr std::string_view kEndLine = "[End]";
constexpr size_t kLineCapacity = 4097;

}  // namespace

bool PriceList::Save(DataStream& stream) const {
  bool whole = true;
  for (const Entry& entry : entries) {
    const std::string line = entry[0] + '\t' + entry[1] + '\t' + entry[2] + '\t' + entry[3];
    stream.WriteLine(line);
    if (stream.HadWriteError()) whole = false;
  }
  stream.WriteLine(kEndLine);
  return whole && !stream.HadWriteError();
}

void PriceList::Load(DataStream& stream, uint64_t end) {
  entries.clear();
  std::string line;
  std::string rest;
  end = std::min(stream.Size(), end);
  while (stream.Tell() < end) {
    stream.ReadLine(line, kLineCapacity);
    if (stream.LastLineCut()) {
      // No writer makes such a line; its pieces must not pose as entries.
      do {
        stream.ReadLine(rest, kLineCapacity);
      } while (stream.LastLineCut() && stream.Tell() < end);
      LogWarning("Price list line longer than %zu characters skipped", kLineCapacity - 1);
      continue;
    }
    if (line == kEndLine) break;
    if (line.empty()) continue;
    Entry entry;
    size_t field = 0;
    size_t start = 0;
    while (field < entry.size()) {
      const size_t tab = line.find('\t', start);
      entry[field++] =
          line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    entries.push_back(std::move(entry));
  }
}

bool PriceList::LoadFile(std::string_view path) {
  entries.clear();
  std::unique_ptr<DataStream> stream;
  if (SuperFileMgr* files = GetSuperFileMgr()) {
    stream = files->Open(path, TextMode::kDetect);
  } else {
    auto file = std::make_unique<FileStream>();
    if (file->Open(path, FileStream::kRead, TextMode::kDetect)) stream = std::move(file);
  }
  if (!stream) return false;
  Load(*stream);
  return true;
}

}  // namespace caldrix
