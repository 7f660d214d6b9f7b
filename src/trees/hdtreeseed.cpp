/*
 * Reads, writes and queries the list of styles that makes up one plant. LoadFile picks the
 * requested or the fallback file, checks its version through a probe stream and hands the rewound
 * data to Read, which fills the list in file order. FindStylePair turns an age and a season mask
 * into two indices and a factor, and GetBlendedStyle turns those into one style. The indices refer
 * to the list as it stands, so they hold only until it is next loaded or edited.
 */
#include "trees/hdtreeseed.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/log.h"
#include "foundation/text/plural.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitwords.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/datastream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"

namespace caldrix {

SeedReadStatus HDTreeSeed::LoadFile() {
  // Cleared before anything can fail, so that a missing or obsolete file leaves no styles of an
  // earlier load.
  styles.clear();
  SuperFileMgr* files = GetSuperFileMgr();
  std::unique_ptr<DataStream> in;
  if (files) in = files->Open(name(), TextMode::kDetect);
  std::string opened = name();
  // Judged before the fallback is tried, so it stays false even when the fallback reads well; a
  // requested file that opens but proves obsolete still sets it.
  loaded = in && in->IsOpen();
  if (!loaded) {
    LogMessage("%s not found, loading %s", name().c_str(), std::string(kDefaultSeedPath).c_str());
    opened = std::string(kDefaultSeedPath);
    if (files) in = files->Open(opened, TextMode::kDetect);
    if (!in || !in->IsOpen()) {
      // The program goes on without this plant rather than stopping: the fallback belongs to
      // the installation, and every caller copes with a seed without styles.
      LogError("Error opening %s", opened.c_str());
      return SeedReadStatus::kMissing;
    }
  }
  const uint64_t start = in->Tell();
  SeedReadStatus status = SeedReadStatus::kObsolete;
  {
    PersistStream probe(in.get(), PersistStream::kRead);
    int32_t version = 0;
    // A file without the version key counts as obsolete too; 102 is refused and 103 passes. The
    // fallback file goes through the same test.
    if (probe.ReadInt("TreeVersion", version) && version > kObsoleteVersion) {
      // Read starts with the version key itself, so the data goes back to where the probe began.
      in->Seek(start);
      status = SeedReadStatus::kOk;
    }
  }
  if (status == SeedReadStatus::kObsolete) {
    const std::string text =
        StringPrintf("Sorry, %s is an obsolete file format", GetFileNameOfPath(opened).c_str());
    LogMessage("%s", text.c_str());
    ShowMessageText(MessageKind::kError, text);
    return status;
  }
  PersistStream stream(in.get(), PersistStream::kRead);
  status = Read(stream);
  if (status == SeedReadStatus::kTruncated)
    LogWarning("Tree seed %s ends early: %zu styles read", opened.c_str(), styles.size());
  return status;
}

void HDTreeSeed::Save(PersistStream& stream) const {
  stream.WriteInt("TreeVersion", kTreeVersion);
  // These three keys are constant zeros; Read steps over them into a throwaway variable.
  stream.WriteInt("ShadowsEnabled", 0);
  stream.WriteInt("ShadowIntensity", 0);
  stream.WriteInt("SkeletonEnabled", 0);
  stream.WriteInt("NumStyles", static_cast<int32_t>(styles.size()));
  for (const std::unique_ptr<HDTreeStyle>& style : styles) style->Save(stream);
}

SeedReadStatus HDTreeSeed::Read(PersistStream& stream) {
  styles.clear();
  int32_t ignored = 0;
  stream.ReadInt("TreeVersion", ignored);
  stream.ReadInt("ShadowsEnabled", ignored);
  stream.ReadInt("ShadowIntensity", ignored);
  stream.ReadInt("SkeletonEnabled", ignored);
  int32_t count = 0;
  stream.ReadInt("NumStyles", count);
  // The count drives the loop below, so one out of range is cut first: -5 reads nothing and 300
  // reads 256 styles.
  if (count < 0 || count > kMaxStyles) {
    LogWarning("Tree seed with %d styles: at most %d are read", count, kMaxStyles);
    count = std::clamp(count, 0, kMaxStyles);
  }
  for (int32_t i = 0; i < count; ++i) {
    auto style = std::make_unique<HDTreeStyle>();
    // A style whose first key is missing means the text ended: what was read whole stays.
    if (!style->Load(stream)) return SeedReadStatus::kTruncated;
    styles.push_back(std::move(style));
  }
  return SeedReadStatus::kOk;
}

bool HDTreeSeed::FindStylePair(float age, uint32_t seasonMask, int32_t& lo, int32_t& hi,
                               float& factor) const {
  lo = hi = 0;
  factor = 0.0f;
  std::vector<int32_t> candidates;
  for (size_t i = 0; i < styles.size(); ++i) {
    // One shared season bit is enough; a style that serves no season is never a candidate.
    if ((styles[i]->seasons & seasonMask) == 0) continue;
    const float styleAge = styles[i]->age;
    // Inserting before the first older style keeps the candidates sorted by age, with styles of
    // equal age in list order.
    auto at = std::find_if(candidates.begin(), candidates.end(), [&](int32_t c) {
      return styles[static_cast<size_t>(c)]->age > styleAge;
    });
    candidates.insert(at, static_cast<int32_t>(i));
  }
  const int32_t n = static_cast<int32_t>(candidates.size());
  if (n == 0) return false;
  // Counts the candidates not older than the age, so the pair is the last of them and the one
  // after. With ages 12, 60 and 120, age 80 gives below = 2, the pair 60 and 120 and the factor 20
  // / 60 = 0.33. Ages 6 and 200 clamp both indices to the same end style, and the factor stays 0.
  int32_t below = 0;
  while (below < n &&
         styles[static_cast<size_t>(candidates[static_cast<size_t>(below)])]->age <= age)
    ++below;
  lo = candidates[static_cast<size_t>(std::clamp(below - 1, 0, n - 1))];
  hi = candidates[static_cast<size_t>(std::clamp(below, 0, n - 1))];
  const float ageLo = styles[static_cast<size_t>(lo)]->age;
  const float ageHi = styles[static_cast<size_t>(hi)]->age;
  if (ageHi > ageLo) factor = (age - ageLo) / std::max(ageHi - ageLo, 0.1f);
  factor = std::clamp(factor, 0.0f, 1.0f);
  return true;
}

void HDTreeSeed::GetBlendedStyle(HDTreeStyle& out, int32_t lo, int32_t hi, float factor) const {
  const int32_t n = static_cast<int32_t>(styles.size());
  if (n == 0) {
    out = HDTreeStyle();
    return;
  }
  const HDTreeStyle& a = *styles[static_cast<size_t>(std::clamp(lo, 0, n - 1))];
  const HDTreeStyle& b = *styles[static_cast<size_t>(std::clamp(hi, 0, n - 1))];
  if (lo == hi) {
    out = a;
    return;
  }
  // HDTreeStyle::Blend leaves members such as age, seasons and bark alone, so the result starts as
  // a copy of a. Working on a local also lets out be one of the seed's own styles.
  HDTreeStyle blended = a;
  HDTreeStyle::Blend(blended, a, b, factor);
  out = std::move(blended);
}

std::vector<std::string> HDTreeSeed::GetStyleListTexts() const {
  constexpr uint32_t kAllSeasonsText = 9511;
  constexpr uint32_t kAutumnMetricText = 9512;
  constexpr uint32_t kFallText = 9513;
  constexpr uint32_t kWinterText = 9514;
  constexpr uint32_t kSpringText = 9515;
  constexpr uint32_t kSummerText = 9516;
  constexpr uint32_t kNoSeasonText = 9517;
  const Settings* settings = Settings::Global();
  const bool metric = settings && settings->Metric;
  std::vector<std::string> texts;
  for (const std::unique_ptr<HDTreeStyle>& style : styles) {
    // Ages are in months: 17 shows as 1 year, 18 is 1.5 and rounds up to 2, and anything under 6
    // shows as 0.
    const long years = std::lround(style->age / 12.0f);
    std::string text = std::to_string(years) + " " +
                       PluralForm(GetResString(kWordYearForms), CzechPluralCategory(years)) + " (";
    // Only the exact full mask gets the single text. Other masks are spelled out bit by bit in the
    // order of names below, and a mask with none of the four bits gets the no-season text.
    if (style->seasons == kAllSeasons) {
      text += GetResString(kAllSeasonsText);
    } else {
      const std::pair<uint32_t, uint32_t> names[] = {
          {kAutumn, metric ? kAutumnMetricText : kFallText},
          {kWinter, kWinterText},
          {kSpring, kSpringText},
          {kSummer, kSummerText}};
      std::string seasons;
      for (const auto& [bit, name] : names) {
        if (!(style->seasons & bit)) continue;
        if (!seasons.empty()) seasons += "/";
        seasons += GetResString(name);
      }
      text += seasons.empty() ? GetResString(kNoSeasonText) : seasons;
    }
    texts.push_back(text + ")");
  }
  return texts;
}

}  // namespace caldrix
