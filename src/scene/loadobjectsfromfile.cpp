#include "scene/loadobjectsfromfile.h"

#include <cstdint>
#include <memory>

#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "persist/appservices.h"
#include "persist/datastream.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "scene/scene.h"

namespace caldrix {

namespace {
constexpr uint32_t kStrObjectsFileOpenError = 6138;
}  // namespace

bool LoadObjectsFromFile(Scene& scene, std::string_view path, std::vector<Object*>& objects) {
  SuperFileMgr* files = GetSuperFileMgr();
  std::unique_ptr<DataStream> in = files ? files->Open(path, TextMode::kDetect) : nullptr;
  ObjectTable* table = GetObjectTable();
  if (!in || !table) {
    ShowErrorById(kStrObjectsFileOpenError, NativeDisplayPath(path));
    return false;
  }
  PersistStream stream(in.get(), PersistStream::kRead);
  const uint32_t version = stream.ReadFileVersion();
  const uint32_t keptVersion = scene.loadFileVersion;
  scene.loadFileVersion = version;
  ObjectBlockOptions options;
  options.skipTypeIds = {kTerrainTypeId};
  std::vector<Object*> loaded = ReadObjectBlock(stream, *table, options);
  scene.loadFileVersion = keptVersion;
  objects.insert(objects.end(), loaded.begin(), loaded.end());
  return true;
}

}  // namespace caldrix
