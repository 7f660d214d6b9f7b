#include "photo/photodesigncommand.h"

#include <memory>
#include <utility>

#include "objects/objecttable.h"
#include "persist/datastream.h"
#include "persist/superfilemgr.h"
#include "photo/backpicture.h"
#include "photo/photodesign.h"

namespace caldrix {

namespace {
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

}  // namespace caldrix
