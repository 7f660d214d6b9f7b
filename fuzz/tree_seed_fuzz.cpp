// One tree seed text, as a library seed or an editor's seed is read. Whatever the text says,
// the styles that load hold values within their limits, read the same a second time, write and
// read again to the same text (a fixed point after one round), and the style lookup and
// blending work on them at any age.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "trees/hdtreeseed.h"

using namespace caldrix;

namespace {

std::string Written(const HDTreeSeed& seed) {
  DynMemStream out;
  {
    PersistStream stream(&out, PersistStream::kWrite);
    seed.Save(stream);
  }
  const std::vector<uint8_t>& bytes = out.bytes();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = fuzz::SetUpOnce();
  (void)ready;

  MemStream stream;
  stream.Attach(static_cast<const void*>(data), size, TextMode::kDetect);
  HDTreeSeed seed("");
  {
    PersistStream in(&stream, PersistStream::kRead);
    seed.Read(in);
  }
  fuzz::Require(seed.styles.size() <= HDTreeSeed::kMaxStyles, "a seed keeps at most its limit");
  for (const auto& style : seed.styles) {
    fuzz::Require(style->numTrunks >= 1 && style->numTrunks <= kMaxTrunks, "trunks in range");
    const HDTreeLevel& trunk = style->levels[kTrunkLevel];
    const float length = trunk.len.Evaluate(0.5f, true, false);
    fuzz::Require(length >= trunk.len.minimum - trunk.len.variance &&
                      length <= trunk.len.maximum + trunk.len.variance,
                  "a loaded range stays within its limits");
    for (const HDTreeFoliage& slot : style->foliage)
      fuzz::Require(slot.attach >= 0 && slot.attach <= 3, "attachment in range");
  }

  const std::string once = Written(seed);
  // Nothing one read leaves behind reaches the next: the same text reads to the same seed.
  {
    MemStream same;
    same.Attach(static_cast<const void*>(data), size, TextMode::kDetect);
    HDTreeSeed second("");
    PersistStream in(&same, PersistStream::kRead);
    second.Read(in);
    fuzz::Require(Written(second) == once, "a seed reads the same every time");
  }
  MemStream again;
  again.Attach(static_cast<const void*>(once.data()), once.size(), TextMode::kUtf16);
  HDTreeSeed reread("");
  {
    PersistStream in(&again, PersistStream::kRead);
    fuzz::Require(reread.Read(in) == SeedReadStatus::kOk, "a written seed reads whole");
  }
  fuzz::Require(Written(reread) == once, "a written seed reads back to the same text");

  // Lookup and blending at ages around every style.
  for (float age : {0.0f, 30.0f, 1e9f}) {
    int32_t lo = 0, hi = 0;
    float factor = 0.0f;
    if (!seed.FindStylePair(age, kAllSeasons, lo, hi, factor)) continue;
    fuzz::Require(factor >= 0.0f && factor <= 1.0f, "a blend factor within 0..1");
    HDTreeStyle blended;
    seed.GetBlendedStyle(blended, lo, hi, factor);
    fuzz::Require(blended.numTrunks >= 1 && blended.numTrunks <= kMaxTrunks, "blended trunks");
  }
  return 0;
}
