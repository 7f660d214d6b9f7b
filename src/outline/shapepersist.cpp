#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/curves/subobjectid.h"
#include "foundation/keyvalue.h"
#include "foundation/log.h"
#include "foundation/text/numbertext.h"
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

enum class MatrixText { kRead, kShort, kUnsafe };

// The 16 values of an "Xform" line, row by row. kShort when a value is missing or no number
// (`out` is then not to be used), kUnsafe for one that is not finite or beyond the float range.
MatrixText ParseMatrix(std::string_view text, Matrix& out) {
  size_t pos = 0;
  for (int i = 0; i < 16; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != ',') return MatrixText::kShort;
      ++pos;
    }
    size_t used = 0;
    const double v = ParseCDouble(text.substr(pos), &used);
    if (used == 0) return MatrixText::kShort;
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
      return MatrixText::kUnsafe;
    }
    pos += used;
    out.m[i / 4][i % 4] = static_cast<float>(v);
  }
  return MatrixText::kRead;
}

// An outline refused inside a larger file (a design's object) is damage to that file: the
// object would otherwise save without its outline over a file that still holds it.
bool RefuseOutline(PersistStream& in) {
  in.RefuseBlock("an outline that could not be read");
  return false;
}

// Reads "Xform", "NumCurves" and the curves into `matrix` and `list` (owning, empty), each
// closed curve oriented when `orient`. A missing or short "Xform" is the identity, a missing
// "NumCurves" or one that is no number leaves no curves (both noted to the stream); refused,
// with one log line: a matrix value out of range, a count beyond what a SubObjectId can name
// and a curve that Curve::Load refuses (each noted to the stream as damage).
bool ReadCurves(PersistStream& in, bool orient, Matrix& matrix, CurveList& list) {
  matrix = Matrix();
  if (!in.ReadValue("Xform")) {
    in.NoteDefault("Xform", "is missing");
  } else {
    Matrix read;
    switch (ParseMatrix(in.value(), read)) {
      case MatrixText::kRead:
        matrix = read;
        break;
      case MatrixText::kShort:
        in.NoteDefault("Xform", "is not 16 numbers");
        break;
      case MatrixText::kUnsafe:
        LogError("Outline not loaded: \"Xform\" holds a number out of range: \"%.64s\"",
                 in.value().c_str());
        return RefuseOutline(in);
    }
  }
  if (!in.ReadValue("NumCurves")) {
    in.NoteDefault("NumCurves", "is missing");
    return true;
  }
  size_t used = 0;
  const int64_t count = ParseCInteger(in.value(), &used);
  if (used == 0) {
    in.NoteDefault("NumCurves", "is not a number");
    return true;
  }
  if (count < 0 || count > SubObjectId::kMaxCurves || used != in.value().size()) {
    LogError("Outline not loaded: \"NumCurves\" is not a count of at most %d curves: \"%.64s\"",
             SubObjectId::kMaxCurves, in.value().c_str());
    return RefuseOutline(in);
  }
  for (int64_t i = 0; i < count; ++i) {
    auto* curve = new Curve();
    list.curves.push_back(curve);
    if (!curve->Load(in)) return RefuseOutline(in);  // Curve::Load said why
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
    if (ParseWhole(in.value(), std::numeric_limits<int32_t>::min(),
                   std::numeric_limits<uint32_t>::max(), number)) {
      storedClass = static_cast<uint32_t>(number);
    } else {
      in.NoteDefault("ClassID", "is not a type id");
    }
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
