#include "photo/photodesigncommand.h"

#include <memory>
#include <utility>

#include "objects/objecttable.h"
#include "persist/datastream.h"
#include "persist/superfilemgr.h"
#include "photo/photocamera.h"
#include "photo/photodesign.h"

namespace caldrix {

namespace {
// A design file larger than this is no design.
constexpr uint64_t kDesignMaxBytes = 512ull << 20;
// Where a new design's near side shows: this share of the picture's height above its foot.
constexpr float kDesignFootShare = 0.1f;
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
  // The design stands in the middle of the picture across, its near side on the ground seen
  // a little above the picture's foot: the objects are read once to find its extent.
  design->Update();
  const Box3 ground = design->GroundBounds();
  const Point3 origin = design->stance().Ground();
  const PhotoCamera camera = PhotoCamera::OfDesign();
  Point3 foot;
  Point3 frame;
  if (ground.IsEmpty() || design->stance().AboveHorizon() ||
      !camera.GroundPoint(0.5f * camera.frameWidth(), kDesignFootShare * camera.frameDepth(), foot))
    return design;
  const Point3 placed{foot.x - (0.5f * (ground.minX + ground.maxX) - origin.x), 0.0f,
                      foot.z - (ground.minZ - origin.z)};
  if (!camera.FramePoint(placed, frame)) return design;
  Matrix placement = design->GetXform();
  placement.m[3][0] = frame.x;
  placement.m[3][2] = frame.z;
  design->SetXform(placement);
  return design;
}

}  // namespace caldrix
