/*
 * Writes a curve as text keys and reads it back, refusing a damaged record as a whole. Save writes
 * the header counts, then the position and data values of each point, then the types and handles
 * in a second series of keys. Load follows the same order, parsing each value through a reader
 * that checks every field, and builds a separate point list that replaces the curve's own only
 * after the last check. Records without the second series take their point types from a smoothness
 * field instead.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/curve.h"
#include "foundation/keyvalue.h"
#include "foundation/log.h"
#include "foundation/numbertext.h"

namespace caldrix {

namespace {

// Reads the comma-separated fields of one value in order, as "%f,%f,...,%d" would, but
// refusing a field that is missing, not a number or not finite.
class CurveFieldReader {
 public:
  explicit CurveFieldReader(std::string_view text) : text_(text) {}

  bool Float(float& value) {
    if (!Separator()) return false;
    size_t used = 0;
    const double v = ParseCDouble(text_.substr(pos_), &used);
    // The range is tested while the value is still a double, because converting one beyond float,
    // such as 1e39, is undefined.
    if (used == 0 || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
      return false;
    }
    pos_ += used;
    value = static_cast<float>(v);
    return true;
  }

  bool Int(int32_t& value) {
    if (!Separator()) return false;
    size_t used = 0;
    // Parsed as 64 bits so that a number too large for an id or count is refused and not cut down
    // to 32 bits.
    const int64_t v = ParseCInteger(text_.substr(pos_), &used);
    if (used == 0 || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max()) {
      return false;
    }
    pos_ += used;
    value = static_cast<int32_t>(v);
    return true;
  }

 private:
  // The first field has no comma before it, each later one must. Asking \"1,2\" for a third field
  // fails here because the text has ended.
  bool Separator() {
    if (first_) {
      first_ = false;
      return true;
    }
    if (pos_ >= text_.size() || text_[pos_] != ',') return false;
    ++pos_;
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool first_ = true;
};

std::string CurvePointKey(const char* prefix, int i) { return prefix + std::to_string(i); }

// Slot 1 of point 2 is stored under \"D2,1\".
std::string CurveDataKey(int i, int k) { return "D" + std::to_string(i) + "," + std::to_string(k); }

// A header count: 0 when the key is missing, false when its value is no whole number.
bool ReadCurveCount(KeyValueReader& in, const char* key, int32_t& count) {
  std::string text;
  count = 0;
  // A missing key is not an error: a record without \"NumPoints\" loads as an empty curve.
  if (!in.Read(key, text)) return true;
  CurveFieldReader fields(text);
  if (fields.Int(count)) return true;
  LogError("Curve not loaded: \"%s\" is not a number: \"%s\"", key, text.c_str());
  return false;
}

// Returns false so that Load can log and refuse in one statement.
bool RefuseCurveKey(const std::string& key, const char* problem, const std::string& text) {
  if (text.empty()) {
    LogError("Curve not loaded: \"%s\" %s", key.c_str(), problem);
  } else {
    LogError("Curve not loaded: \"%s\" %s: \"%s\"", key.c_str(), problem, text.c_str());
  }
  return false;
}

}  // namespace

void Curve::Save(KeyValueWriter& out) const {
  const int n = static_cast<int>(points.size());
  out.Write("Closed", closed ? "1" : "0");
  out.Write("NumData", std::to_string(CurvePoint::kDataCount));
  out.Write("NumPoints", std::to_string(n));
  out.Write("NumData2", std::to_string(n));
  std::string text;
  for (int i = 0; i < n; ++i) {
    const CurvePoint& p = points[i];
    text.clear();
    AppendFloatShort(text, p.position.x, ',');
    AppendFloatShort(text, p.position.y, ',');
    AppendFloatShort(text, p.position.z, ',');
    // Fills the smoothness field, which Load still expects between position and id: a point at 1,
    // 2, 3 with id 7 becomes \"1,2,3,0,7\".
    text += "0,";
    text += std::to_string(p.id);
    out.Write(CurvePointKey("P", i), text);
    for (int k = 0; k < CurvePoint::kDataCount; ++k) {
      out.Write(CurveDataKey(i, k), FormatFloatShort(p.data[k]));
    }
  }
  for (int i = 0; i < n; ++i) {
    const CurvePoint& p = points[i];
    text = std::to_string(p.type) + ",";
    for (const Point3* h : {&p.handleIn, &p.handleOut}) {
      AppendFloatShort(text, h->x, ',');
      AppendFloatShort(text, h->y, ',');
      AppendFloatShort(text, h->z, ',');
    }
    text.pop_back();  // no trailing comma
    out.Write(CurvePointKey("I", i), text);
  }
}

bool Curve::Load(KeyValueReader& in) {
  std::string text;
  int32_t closedValue = 0, dataCount = 0, count = 0, handleCount = 0;
  if (!ReadCurveCount(in, "Closed", closedValue) || !ReadCurveCount(in, "NumData", dataCount) ||
      !ReadCurveCount(in, "NumPoints", count) || !ReadCurveCount(in, "NumData2", handleCount)) {
    return false;
  }
  // Checked before the list is allocated, since a negative count would turn into a huge size.
  if (count < 0 || count > kMaxPoints) {
    LogError("Curve not loaded: %d points, at most %d can be addressed", count, kMaxPoints);
    return false;
  }
  // Slots beyond kDataCount are ignored, and slots the record lacks keep their default value.
  const int dataKeys = std::clamp(dataCount, 0, static_cast<int32_t>(CurvePoint::kDataCount));

  // Everything is read into a fresh list, so a refused record leaves the curve as it was.
  CurvePointList fresh(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CurvePoint& p = fresh[i];
    const std::string key = CurvePointKey("P", i);
    if (!in.Read(key, text)) return RefuseCurveKey(key, "is missing", "");
    CurveFieldReader fields(text);
    float smoothness = 0.0f;
    if (!fields.Float(p.position.x) || !fields.Float(p.position.y) || !fields.Float(p.position.z) ||
        !fields.Float(smoothness) || !fields.Int(p.id)) {
      return RefuseCurveKey(key, "is not a point", text);
    }
    // The largest id has no successor, so numbering on from it would overflow.
    if (p.id == std::numeric_limits<int32_t>::max())
      return RefuseCurveKey(key, "has no next id", text);
    for (int k = 0; k < dataKeys; ++k) {
      const std::string dataKey = CurveDataKey(i, k);
      if (!in.Read(dataKey, text)) return RefuseCurveKey(dataKey, "is missing", "");
      CurveFieldReader value(text);
      if (!value.Float(p.data[k])) return RefuseCurveKey(dataKey, "is not a number", text);
    }
    // The older form's smoothness: nearly 1 meant a sharp corner.
    p.type = smoothness >= 0.9f ? CurvePoint::kCorner : CurvePoint::kAutoSmooth;
  }
  if (handleCount != 0) {
    // With 5 points and a count of 3, only \"I0\" to \"I2\" are read; the last two points keep the
    // type taken from their smoothness.
    const int withHandles = std::min(handleCount, count);
    for (int i = 0; i < withHandles; ++i) {
      CurvePoint& p = fresh[i];
      const std::string key = CurvePointKey("I", i);
      if (!in.Read(key, text)) return RefuseCurveKey(key, "is missing", "");
      CurveFieldReader fields(text);
      if (!fields.Int(p.type) || !fields.Float(p.handleIn.x) || !fields.Float(p.handleIn.y) ||
          !fields.Float(p.handleIn.z) || !fields.Float(p.handleOut.x) ||
          !fields.Float(p.handleOut.y) || !fields.Float(p.handleOut.z)) {
        return RefuseCurveKey(key, "is not a point type with two handles", text);
      }
      // The type comes straight from the text, so a number outside the known range must not reach
      // the curve.
      if (p.type < CurvePoint::kCorner || p.type > CurvePoint::kArc) {
        return RefuseCurveKey(key, "has an unknown point type", text);
      }
    }
  } else {
    // Older files describe their data slots; the descriptions are not used any more.
    for (int k = 0; k < dataKeys; ++k) in.Read("DataInfo" + std::to_string(k), text);
  }

  points = std::move(fresh);
  // Any positive number closes the curve; zero, a negative number or a missing key leaves it open.
  closed = closedValue > 0;
  nextId = GetMaxPointId() + 1;
  return true;
}

}  // namespace caldrix
