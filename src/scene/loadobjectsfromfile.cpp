/*
 * Reads the objects block of a design-format file, from disk or from memory, into a list the
 * caller owns. Both entry points prepare a stream whose text mode is detected and hand it to
 * ReadObjects, which lends the file's version to the scene while the block is read. They report
 * different things: the disk loader says whether the stream could be opened, the memory loader
 * whether the block was read whole.
 */
#include "scene/loadobjectsfromfile.h"

#include <cstdint>
#include <memory>

#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "persist/appservices.h"
#include "persist/datastream.h"
#include "persist/memstream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "scene/scene.h"

namespace caldrix {

namespace {
constexpr uint32_t kStrObjectsFileOpenError = 6138;

// True when the objects block was read whole: no damage met and its end reached.
bool ReadObjects(Scene* scene, DataStream& in, ObjectTable& table, std::vector<Object*>& objects) {
  PersistStream stream(&in, PersistStream::kRead);
  const uint32_t version = stream.ReadFileVersion();
  const uint32_t keptVersion = scene ? scene->loadFileVersion : 0;
  if (scene) scene->loadFileVersion = version;
  ObjectBlockOptions options;
  options.skipTypeIds = {kTerrainTypeId};
  ObjectBlockReport report;
  std::vector<Object*> loaded = ReadObjectBlock(stream, table, options, &report);
  if (scene) scene->loadFileVersion = keptVersion;
  objects.insert(objects.end(), loaded.begin(), loaded.end());
  // The loaded objects are already in the caller's list here, so a false result can still come
  // with objects that the caller must take care of.
  return report.ended && report.unknownKinds.empty() && !stream.damaged() && !in.HadTextError();
}

}  // namespace

bool LoadObjectsFromFile(Scene& scene, std::string_view path, std::vector<Object*>& objects) {
  SuperFileMgr* files = GetSuperFileMgr();
  std::unique_ptr<DataStream> in = files ? files->Open(path, TextMode::kDetect) : nullptr;
  ObjectTable* table = GetObjectTable();
  if (!in || !table) {
    ShowErrorById(kStrObjectsFileOpenError, NativeDisplayPath(path));
    return false;
  }
  ReadObjects(&scene, *in, *table, objects);
  return true;
}

bool LoadObjectsFromBytes(Scene* scene, std::string_view bytes, std::vector<Object*>& objects) {
  ObjectTable* table = GetObjectTable();
  if (!table) return false;
  // Tested after the table, so empty bytes without an object table still give false.
  if (bytes.empty()) return true;
  MemStream in;
  in.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kDetect);
  return ReadObjects(scene, in, *table, objects);
}

}  // namespace caldrix
