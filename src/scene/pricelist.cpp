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
// Lines are read in pieces of this many characters and joined: a line is taken whole,
// however long.
constexpr size_t kLineCapacity = 4097;

}  // namespace

bool PriceList::Save(DataStream& stream) const {
  bool whole = true;
  std::string line;
  for (const Entry& entry : entries) {
    line.clear();
    for (size_t i = 0; i < std::max(entry.size(), kFields); ++i) {
      if (i > 0) line += '\t';
      if (i < entry.size()) line += entry[i];
    }
    stream.WriteLine(line);
    if (stream.HadWriteError()) whole = false;
  }
  stream.WriteLine(kEndLine);
  return whole && !stream.HadWriteError();
}

void PriceList::Load(DataStream& stream, uint64_t end) {
  entries.clear();
  std::string line;
  std::string piece;
  end = std::min(stream.Size(), end);
  while (stream.Tell() < end) {
    stream.ReadLine(line, kLineCapacity);
    while (stream.LastLineCut() && stream.Tell() < end) {
      stream.ReadLine(piece, kLineCapacity);
      line += piece;
    }
    if (line == kEndLine) break;
    if (line.empty()) continue;
    Entry entry;
    size_t start = 0;
    for (;;) {
      const size_t tab = line.find('\t', start);
      entry.push_back(
          line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (entry.size() < kFields) entry.resize(kFields);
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
