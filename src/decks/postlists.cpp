/*
 * Supplies the choice lists for a railed kind's post cap and base trim, and builds the property
 * rows that show them. Each row function loads its list first, because the row's text is the
 * caption followed by the list's choice text. The cap list extends the plain list with a leading
 * "flush" choice.
 */
#include "decks/postlists.h"

#include "foundation/text/stringtable.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "objects/prop.h"
#include "persist/datapaths.h"

namespace caldrix {

namespace {

constexpr uint32_t kPostCapCaptionText = 6262;
constexpr uint32_t kPostTrimCaptionText = 8388;
constexpr uint32_t kFlushText = 8399;

}  // namespace

PostCapMgr::PostCapMgr() : ModelListMgr("data\\deck_fence\\postcap\\") {}

void PostCapMgr::Load() {
  // Names already present mean the flush entry is in place; going on would put it in front a
  // second time.
  if (!names_.empty()) return;
  ModelListMgr::Load();
  Model* flush = GetModelInstance(kDefaultModelPath);
  if (flush) {
    flush->AddRef();
    models_.insert(models_.begin(), flush);
  }
  names_.insert(names_.begin(), std::string());
  // The flush caption goes first, to match the empty name put at index 0. With "A,B" loaded the
  // text becomes the caption and ",A,B"; with nothing loaded no comma is added.
  const std::string rest = choiceText_;
  choiceText_ = GetResString(kFlushText);
  if (!rest.empty()) choiceText_ += "," + rest;
}

PostCapMgr& PostCapMgr::Get() {
  // Kept to the end of the process: the models it holds belong to the model cache, which may
  // be gone when static objects are destroyed.
  static PostCapMgr* list = new PostCapMgr;
  return *list;
}

ModelListMgr& GetPostTrimList() {
  static ModelListMgr* list = new ModelListMgr("data\\deck_fence\\posttrim\\");
  return *list;
}

Prop PostCapRow(int32_t id, int32_t capStyle) {
  PostCapMgr::Get().Load();
  return Prop::MakeInt(id, capStyle, Prop::kListBox,
                       GetResString(kPostCapCaptionText) + "," + PostCapMgr::Get().choiceText());
}

Prop PostTrimRow(int32_t id, int32_t trimStyle) {
  GetPostTrimList().Load();
  return Prop::MakeInt(id, trimStyle, Prop::kListBox,
                       GetResString(kPostTrimCaptionText) + "," + GetPostTrimList().choiceText());
}

}  // namespace caldrix
