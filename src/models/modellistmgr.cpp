/*
 * Builds the list of models in one folder on first use: Load centres each model, sorts them by
 * path and puts the default model in front, then derives the names and the choice text in that
 * same order. The manager holds one reference to each listed model until its destructor releases
 * it.
 */
#include "models/modellistmgr.h"

#include <algorithm>

#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"

namespace caldrix {

namespace {

// The text the choice list shows for the default model ("None").
constexpr uint32_t kNoModelTextId = 6678;

}  // namespace

ModelListMgr::ModelListMgr(std::string_view folder) : folder_(folder) {}

ModelListMgr::~ModelListMgr() {
  for (Model* model : models_) model->Release();
}

void ModelListMgr::Load() {
  // A filled list is kept; an empty one is searched for again at the next call.
  if (!models_.empty()) return;
  std::vector<std::string> paths;
  if (SuperFileMgr* files = GetSuperFileMgr())
    files->ListFilesOfKind(kFileKindModel, GetFullDataPath(folder_), paths);
  std::vector<Model*> listed;
  for (const std::string& path : paths) {
    Model* model = GetModelInstance(MakeRelativeDataPath(path));
    if (!model) continue;
    const Box3& box = model->GetBounds();
    // The move is added to the root's own placement, which the bounds already include.
    Matrix centre = model->Root()->local;
    // Centres the model in x and z and stands it on y = 0: bounds of x 2 to 6, y 1 to 4, z -3 to 1
    // give a move of (-4, -1, 1).
    const float x = -(box.minX + box.maxX) / 2, y = -box.minY, z = -(box.minZ + box.maxZ) / 2;
    if (!box.IsEmpty() && (x != 0 || y != 0 || z != 0)) centre.TranslateXYZ(x, y, z);
    model->Root()->SetLocalTransform(centre);
    model->MakeUnique(false);
    model->AddRef();
    listed.push_back(model);
  }
  std::sort(listed.begin(), listed.end(), [](const Model* a, const Model* b) {
    return platform::NoCaseKey(a->GetSourcePath()) < platform::NoCaseKey(b->GetSourcePath());
  });
  // Inserted after the sort, so its path cannot move it from the front.
  if (Model* fallback = GetModelInstance(kDefaultModelPath)) {
    fallback->AddRef();
    listed.insert(listed.begin(), fallback);
  }
  models_ = std::move(listed);
  choiceText_ = GetResString(kNoModelTextId);
  for (size_t i = 0; i < models_.size(); ++i) {
    names_.push_back(GetFileTitle(models_[i]->GetSourcePath()));
    if (i > 0) choiceText_ += "," + names_.back();
  }
}

int ModelListMgr::GetIndexOf(std::string_view name) {
  Load();
  for (size_t i = 0; i < names_.size(); ++i) {
    if (platform::EqualsNoCase(names_[i], name)) return static_cast<int>(i);
  }
  // An unknown name gets the first entry, the default model when that could be had.
  return 0;
}

}  // namespace caldrix
