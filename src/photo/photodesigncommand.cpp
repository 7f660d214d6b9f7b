#include "photo/photodesigncommand.h"

#include <memory>
#include <utility>
#include <vector>

#include "objects/objecttable.h"
#include "persist/appservices.h"
#include "persist/datastream.h"
#include "persist/filedialogs.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "photo/backpicture.h"
#include "photo/photodesign.h"
#include "scene/commands/addobjectcmd.h"
#include "scene/scene.h"
#include "scene/scenehost.h"

namespace caldrix {

namespace {
constexpr uint32_t kDesignFileOpenErrorText = 6138;
// The undo entry's name: the command's own text.
constexpr int32_t kDesignCommandText = 8606;
// A design file larger than this is no design.
constexpr uint64_t kDesignMaxBytes = 512ull << 20;
}  // namespace

bool ReadDesignBytes(std::string_view path, std::string& bytes) {
  bytes.clear();
  SuperFileMgr* files = GetSuperFileMgr();
  std::unique_ptr<DataStream> in = files ? files->Open(path, TextMode::kAnsi) : nullptr;
  if (!in || !in->IsOpen()) return false;
  const uint64_t size = in->Size();
  if (size > kDesignMaxBytes) return false;
  in->Seek(0);
  bytes.resize(static_cast<size_t>(size));
  return in->Read(bytes.data(), bytes.size()) == bytes.size();
}

PhotoDesign* MakePhotoDesign(std::string bytes) {
  ObjectTable* table = GetObjectTable();
  if (!table) return nullptr;
  auto* design = dynamic_cast<PhotoDesign*>(table->CreateObject(PhotoDesign::TypeId));
  if (!design) return nullptr;
  design->SetDesignData(std::move(bytes));
  // The design's middle over the photograph's middle: the objects are read once to find it.
  design->Update();
  const Box3 box = design->GetBox3();
  Point3 middle{0.0f, 0.0f, 0.0f};
  if (const BackPicture* photo = PhotoDesign::Photo())
    middle = {photo->FrameWidth() * 0.5f, 0.0f, BackPicture::kFrameDepth * 0.5f};
  Matrix placement = design->GetXform();
  placement.m[3][0] = middle.x - (box.minX + box.maxX) * 0.5f;
  placement.m[3][2] = middle.z - (box.minZ + box.maxZ) * 0.5f;
  design->SetXform(placement);
  return design;
}

bool RunPlaceDesignCommand(Scene& scene) {
  std::string path;
  if (!ShowOpenDesignDialog(path) || path.empty()) return false;
  std::string bytes;
  if (!ReadDesignBytes(path, bytes)) {
    ShowErrorById(kDesignFileOpenErrorText, NativeDisplayPath(path));
    return false;
  }
  PhotoDesign* design = MakePhotoDesign(std::move(bytes));
  if (!design) return false;
  std::vector<Object*> selection;
  scene.GetSelectedObjects(selection, false);
  auto command = std::make_unique<AddObjectCmd>(scene, selection, design, kDesignCommandText);
  scene.Host().ExecuteCommand(std::move(command));
  return true;
}

}  // namespace caldrix
