#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/curves/curve.h"
#include "foundation/keyvalue.h"
#include "foundation/log.h"
#include "foundation/text/numbertext.h"

namespace caldrix {

namespace {

// Reads the comma-separated fields of one value in order, as "%f,%f,...,%d" would: at the
// first field that is missing or not a number it stops, and the fields not reached keep their
// values. A number that is not finite, beyond the float range or, for a whole number, beyond
// 32 bits is unsafe to take: reading stops there too and unsafe() tells the caller to refuse.
class CurveFieldReader {
 public:
  explicit CurveFieldReader(std::string_view text) : text_(text) {}

  bool Float(float& value) {
    if (!Separator()) return false;
    size_t used = 0;
    const double v = ParseCDouble(text_.substr(pos_), &used);
    if (used == 0) return Stop(false);
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return Stop(true);
    pos_ += used;
    value = static_cast<float>(v);
    return true;
  }

  bool Int(int32_t& value) {
    if (!Separator()) return false;
    size_t used = 0;
    const int64_t v = ParseCInteger(text_.substr(pos_), &used);
    if (used == 0) return Stop(false);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      return Stop(true);
    }
    pos_ += used;
    value = static_cast<int32_t>(v);
    return true;
  }

  // Reading stopped before the fields asked for were all read.
  bool stopped() const { return stopped_; }
  bool unsafe() const { return unsafe_; }

 private:
  bool Separator() {
    if (stopped_) return false;
    if (first_) {
      first_ = false;
      return true;
    }
    if (pos_ >= text_.size() || text_[pos_] != ',') return Stop(false);
    ++pos_;
    return true;
  }

  bool Stop(bool unsafe) {
    stopped_ = true;
    unsafe_ = unsafe;
    return false;
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool first_ = true;
  bool stopped_ = false;
  bool unsafe_ = false;
};

// The fewest bytes a saved point takes: its "P" line alone, however short.
constexpr uint32_t kMinPointBytes = 4;

std::string CurvePointKey(const char* prefix, int i) { return prefix + std::to_string(i); }

std::string CurveDataKey(int i, int k) { return "D" + std::to_string(i) + "," + std::to_string(k); }

// The record cannot come from a writer: the reader is told, so that the object it belongs to
// is kept as read rather than built from a part of it.
bool RefuseCurveKey(KeyValueReader& in, const std::string& key, const char* problem,
                    const std::string& text) {
  LogError("Curve not loaded: \"%s\" %s: \"%.64s\"", key.c_str(), problem, text.c_str());
  in.RefuseBlock("a curve record no writer writes");
  return false;
}

// A header value: 0 when the key is missing (noted when `expected`) or not a whole number
// (noted); beyond 32 bits the nearest 32-bit value, which the callers' limits then judge. A
// count (`count`) with more after its digits ("1e308") is no count a writer writes: -1, which
// the callers refuse.
int32_t ReadCurveCount(KeyValueReader& in, const char* key, bool expected, bool count = false) {
  std::string text;
  if (!in.Read(key, text)) {
    if (expected) in.NoteDefault(key, "is missing");
    return 0;
  }
  size_t used = 0;
  const int64_t value = ParseCInteger(text, &used);
  if (used == 0) {
    in.NoteDefault(key, "is not a number");
    return 0;
  }
  if (count && used != text.size()) return -1;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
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
  const int32_t closedValue = ReadCurveCount(in, "Closed", true);
  const int32_t dataCount = ReadCurveCount(in, "NumData", true);
  const int32_t count = ReadCurveCount(in, "NumPoints", true, true);
  // Older files lack "NumData2": that is their form, not a gap.
  const int32_t handleCount = ReadCurveCount(in, "NumData2", false, true);
  if (count < 0 || count > kMaxPoints || handleCount < 0) {
    LogError(
        "Curve not loaded: counts of %d and %d points, at most %d can be addressed (-1: no "
        "whole number)",
        count, handleCount, kMaxPoints);
    in.RefuseBlock("a count of points no writer writes");
    return false;
  }
  // Missing points take defaults, so a short text could otherwise ask for any number of them.
  if (!in.CanHold(count, kMinPointBytes)) {
    LogError("Curve not loaded: %d points are more than the text can hold", count);
    in.RefuseBlock("a count of points absurd for the text that follows");
    return false;
  }
  const int dataKeys = std::clamp(dataCount, 0, static_cast<int32_t>(CurvePoint::kDataCount));

  // Everything is read into a fresh list, so a refused record leaves the curve as it was.
  // Missing and short values keep the defaults of a new point.
  CurvePointList fresh(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CurvePoint& p = fresh[i];
    const std::string key = CurvePointKey("P", i);
    float smoothness = 0.0f;
    if (in.Read(key, text)) {
      CurveFieldReader fields(text);
      if (fields.Float(p.position.x) && fields.Float(p.position.y) && fields.Float(p.position.z) &&
          fields.Float(smoothness)) {
        fields.Int(p.id);
      }
      if (fields.unsafe()) return RefuseCurveKey(in, key, "holds a number out of range", text);
      if (fields.stopped()) in.NoteDefault(key, "is short");
    } else {
      in.NoteDefault(key, "is missing");
    }
    if (p.id == std::numeric_limits<int32_t>::max())
      return RefuseCurveKey(in, key, "has no next id", text);
    for (int k = 0; k < dataKeys; ++k) {
      const std::string dataKey = CurveDataKey(i, k);
      if (!in.Read(dataKey, text)) {
        in.NoteDefault(dataKey, "is missing");
        continue;
      }
      CurveFieldReader value(text);
      value.Float(p.data[k]);
      if (value.unsafe()) return RefuseCurveKey(in, dataKey, "holds a number out of range", text);
      if (value.stopped()) in.NoteDefault(dataKey, "is not a number");
    }
    // The older form's smoothness: nearly 1 meant a sharp corner.
    p.type = smoothness >= 0.9f ? CurvePoint::kCorner : CurvePoint::kAutoSmooth;
  }
  if (handleCount != 0) {
    const int withHandles = std::min(handleCount, count);
    for (int i = 0; i < withHandles; ++i) {
      CurvePoint& p = fresh[i];
      const std::string key = CurvePointKey("I", i);
      if (!in.Read(key, text)) {
        // The record of a missing "I" key: a corner with both handles at the origin.
        in.NoteDefault(key, "is missing");
        p.type = CurvePoint::kCorner;
        continue;
      }
      CurveFieldReader fields(text);
      if (fields.Int(p.type) && fields.Float(p.handleIn.x) && fields.Float(p.handleIn.y) &&
          fields.Float(p.handleIn.z) && fields.Float(p.handleOut.x) &&
          fields.Float(p.handleOut.y)) {
        fields.Float(p.handleOut.z);
      }
      if (fields.unsafe()) return RefuseCurveKey(in, key, "holds a number out of range", text);
      if (fields.stopped()) in.NoteDefault(key, "is short");
      // No point type stands in for one this program does not know.
      if (p.type < CurvePoint::kCorner || p.type > CurvePoint::kArc) {
        return RefuseCurveKey(in, key, "has an unknown point type", text);
      }
    }
  } else {
    // Older files describe their data slots; the descriptions are not used any more.
    for (int k = 0; k < dataKeys; ++k) in.Read("DataInfo" + std::to_string(k), text);
  }

  points = std::move(fresh);
  closed = closedValue > 0;
  nextId = GetMaxPointId() + 1;
  return true;
}

}  // namespace caldrix
