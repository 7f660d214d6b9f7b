#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/keyvalue.h"
#include "foundation/log.h"
#include "foundation/numbertext.h"
#include "foundation/subobjectid.h"
#include "outline/shape.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/files.h"

namespace caldrix {

namespace {

// A whole number as the C library reads one (leading blanks, sign), within [low, high].
bool ParseWhole(std::string_view text, int64_t low, int64_t high, int64_t& value) {
  size_t used = 0;
  value = ParseCInteger(text, &used);
  return used > 0 && value >= low && value <= high;
}

// The 16 values of an "Xform" line, row by row, every one a finite number.
bool ParseMatrix(std::string_view text, Matrix& out) {
  size_t pos = 0;
  for (int i = 0; i < 16; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != ',') return false;
      ++pos;
    }
    size_t used = 0;
    const double v = ParseCDouble(text.substr(pos), &used);
    if (used == 0 || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
      return false;
    }
    pos += used;
    out.m[i / 4][i % 4] = static_cast<float>(v);
  }
  return true;
}

// Passes a curve's reads to the stream and notes whether its point count was there: a curve
// record without one is missing, not an empty curve.
class CurveRecordReader : public KeyValueReader {
 public:
  explicit CurveRecordReader(PersistStream& in) : in_(in) {}
  bool Read(std::string_view key, std::string& value) override {
    if (!in_.Read(key, value)) return false;
    if (key == "NumPoints") hadCount_ = true;
    return true;
  }
  bool hadCount() const { return hadCount_; }

 private:
  PersistStream& in_;
  bool hadCount_ = false;
};

// Reads "Xform", "NumCurves" and the curves into `matrix` and `list` (owning, empty), each
// closed curve oriented when `orient`. False, with one log line, when anything is refused.
bool ReadCurves(PersistStream& in, bool orient, Matrix& matrix, CurveList& list) {
  if (!in.ReadValue("Xform")) {
    LogError("Outline not loaded: \"Xform\" is missing");
    return false;
  }
  if (!ParseMatrix(in.value(), matrix)) {
    LogError("Outline not loaded: \"Xform\" is not 16 numbers: \"%.64s\"", in.value().c_str());
    return false;
  }
  if (!in.ReadValue("NumCurves")) {
    LogError("Outline not loaded: \"NumCurves\" is missing");
    return false;
  }
  int64_t count = 0;
  if (!ParseWhole(in.value(), 0, SubObjectId::kMaxCurves, count)) {
    LogError("Outline not loaded: \"NumCurves\" is not a count of at most %d curves: \"%.64s\"",
             SubObjectId::kMaxCurves, in.value().c_str());
    return false;
  }
  for (int64_t i = 0; i < count; ++i) {
    auto* curve = new Curve();
    list.curves.push_back(curve);
    CurveRecordReader reader(in);
    if (!curve->Load(reader)) return false;  // Curve::Load said why
    if (!reader.hadCount()) {
      LogError("Outline not loaded: curve %lld of %lld has no \"NumPoints\"",
               static_cast<long long>(i), static_cast<long long>(count));
      return false;
    }
    // The first curve faces up, holes face down (a curve of fewer than 2 points is left).
    if (orient) curve->SetWinding(i == 0 ? 1 : 0);
  }
  return true;
}

void WriteCurves(PersistStream& out, const Matrix& matrix, const CurveList& list) {
  out.WriteXform(matrix);
  out.WriteInt("NumCurves", static_cast<int32_t>(list.size()));
  for (const Curve* curve : list.curves) curve->Save(out);
}

}  // namespace

bool Shape::Save(PersistStream& out, int32_t classId, bool selectedOnly) const {
  out.WriteInt("ShapeVersion", kVersion);
  out.WriteUInt("ClassID", static_cast<uint32_t>(classId));
  if (selectedOnly) {
    CurveList collected;
    CollectSelectedCurves(collected);
    WriteCurves(out, matrix, collected);
  } else {
    SaveCurves(out);
  }
  return !out.Failed();
}

void Shape::SaveCurves(PersistStream& out) const { WriteCurves(out, matrix, curves); }

bool Shape::LoadCurves(PersistStream& in) {
  Matrix loadedMatrix;
  CurveList loaded;
  if (!ReadCurves(in, autoOrient, loadedMatrix, loaded)) return false;
  DeleteCurves();
  curves.curves = std::move(loaded.curves);
  loaded.curves.clear();
  matrix = loadedMatrix;
  selection.clear();
  return true;
}

bool Shape::Load(PersistStream& in, int32_t* classId) {
  int64_t number = 0;
  if (!in.ReadValue("ShapeVersion")) {
    LogWarning("Outline not loaded: \"ShapeVersion\" is missing");
    return false;
  }
  if (!ParseWhole(in.value(), kVersion, kVersion, number)) {
    LogWarning("Outline not loaded: \"ShapeVersion\" is \"%.64s\", not 100", in.value().c_str());
    return false;
  }
  // "%u" of the type id; a negative value is taken modulo 2^32, as unsigned reading does.
  uint32_t storedClass = 0;
  if (in.ReadValue("ClassID")) {
    if (!ParseWhole(in.value(), std::numeric_limits<int32_t>::min(),
                    std::numeric_limits<uint32_t>::max(), number)) {
      LogError("Outline not loaded: \"ClassID\" is not a number: \"%.64s\"", in.value().c_str());
      return false;
    }
    storedClass = static_cast<uint32_t>(number);
  }
  Matrix loadedMatrix;
  CurveList loaded;
  if (!ReadCurves(in, autoOrient, loadedMatrix, loaded)) return false;
  if (loaded.empty()) {
    LogWarning("Outline not loaded: it holds no curve");
    return false;
  }
  // Point ids unique in the whole shape: each curve continues after the one before.
  int32_t nextId = Curve::kFirstId;
  for (Curve* curve : loaded.curves) {
    curve->RenumberIds(nextId);
    nextId = curve->GetMaxPointId() + 1;
  }
  DeleteCurves();
  curves.curves = std::move(loaded.curves);
  loaded.curves.clear();
  matrix = loadedMatrix;
  selection.clear();
  if (classId) *classId = static_cast<int32_t>(storedClass);
  return true;
}

bool Shape::SaveFile(std::string_view path, int32_t classId, bool selectedOnly) const {
  const std::string target(path);
  if (!CreateFolderPath(path)) {
    LogError("Outline file not saved: cannot create the folder of %s", target.c_str());
    return false;
  }
  // Written in memory first and then put in place whole, so that a failure never leaves a
  // half-written outline behind.
  DynMemStream text;
  const uint8_t byteOrderMark[2] = {0xFF, 0xFE};
  text.Write(byteOrderMark, sizeof byteOrderMark);
  PersistStream out(&text, PersistStream::kWrite);
  if (!Save(out, classId, selectedOnly) || text.HadWriteError()) {
    LogError("Outline file not saved: %s could not be written in full", target.c_str());
    return false;
  }
  std::string whyNot;
  const std::optional<std::filesystem::path> native =
      NativeFromPortable(GetFullDataPath(path), &whyNot);
  if (!native) {
    LogError("Outline file not saved: %s: %s", target.c_str(), whyNot.c_str());
    return false;
  }
  const std::vector<uint8_t>& bytes = text.bytes();
  const platform::FileStatus status = platform::WriteFileAtomic(
      *native, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!status.ok()) {
    LogError("Outline file not saved: %s", status.message.c_str());
    return false;
  }
  return true;
}

bool Shape::LoadFile(std::string_view path, int32_t* classId) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files) {
    LogError("Outline file not read: no data-file manager is installed: %s",
             std::string(path).c_str());
    return false;
  }
  // Overlays, folders, packages and virtual names are all searched.
  std::unique_ptr<DataStream> file = files->Open(path, TextMode::kDetect);
  if (!file) {
    LogWarning("Outline file not found: %s", std::string(path).c_str());
    return false;
  }
  PersistStream in(file.get(), PersistStream::kRead);
  return Load(in, classId);
}

}  // namespace caldrix
