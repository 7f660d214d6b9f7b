#include "plants/plantpreview.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "library/modelpreview.h"
#include "library/previewfiles.h"
#include "library/previewmgr.h"
#include "objects/resourceinfo.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/waitcursor.h"
#include "plants/plantinfo.h"
#include "plants/plantmodelref.h"
#include "ui/longwork.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

namespace pf = pixelformat;

// The title of the strip's progress window where no other work holds it.
constexpr uint32_t kStripWorkText = 30102;

}  // namespace

bool IsProceduralPlantModel(std::string_view item) {
  const int32_t kind = GetFileKind(item);
  if (kind == kFileKindTree) return true;
  ResourceInfoTable* table = GetResourceInfoTable();
  if (kind != kFileKindModel || !table) return false;
  const ResourceInfoFolder* folder = nullptr;
  const ResourceInfo* info = FindResourceInfo(*table, item, kind, &folder);
  if (!info || !folder) return false;
  // Found by its name: the column's place depends on whether the folder has display names.
  const std::string* value = FindResourceInfoValue(*table, *folder, *info, "_DensivoCxm");
  return value && ParseCDouble(*value) > 0.0;
}

ScratchImage RenderPlantSeasonStrip(std::string_view item) {
  const uint32_t cell = kPreviewSize;
  ScratchImage strip;
  if (!strip.Initialize(pf::kR8G8B8A8Unorm, cell * 4, cell)) return {};
  bool any = false;
  // Four offscreen pictures of mature trees take seconds on a software renderer: the strip is
  // long work, reported between its cells to the work that asked for it (the browser's
  // thumbnails, whose Cancel stops it) or to its own.
  // Without the program's windows (tools) nothing is shown. The first cell alone may take
  // seconds and gives no point to report from inside it: the wait cursor shows from the start.
  std::optional<LongWork> own;
  std::optional<WaitCursor> busy;
  if (GetUiHost()) {
    busy.emplace();
    if (!LongWork::Current()) own.emplace(GetResString(kStripWorkText));
  }
  LongWork* work = LongWork::Current();
  const int cells = static_cast<int>(kPlantStripSeasons.size());
  for (size_t i = 0; i < kPlantStripSeasons.size(); ++i) {
    if (work && !work->Step(static_cast<int>(i), cells)) return {};
    PlantModelRef variant(item, kPlantStripAge, kPlantStripSeasons[i], 0);
    Model* model = variant.model();
    if (!model) continue;
    const ScratchImage picture = RenderModelPicture(item, model);
    if (picture.width() != cell || picture.height() != cell) continue;
    any = true;
    std::span<const uint8_t> in = picture.Level(0);
    std::span<uint8_t> out = strip.Level(0);
    for (uint32_t y = 0; y < cell; ++y)
      std::memcpy(&out[(static_cast<size_t>(y) * cell * 4 + i * cell) * 4],
                  &in[static_cast<size_t>(y) * cell * 4], static_cast<size_t>(cell) * 4);
  }
  if (work) work->Step(cells, cells);
  return any ? strip : ScratchImage();
}

platform::Image MakePlantModelPreview(const PreviewRequest& request) {
  if (!IsProceduralPlantModel(request.item)) return MakeModelPreview(request);
  return MakeModelPreviewWith(request, [&request] { return RenderPlantSeasonStrip(request.item); });
}

}  // namespace caldrix
