/*
 * Caches one preview picture per library item and hands out counted handles to it. GetBitmap
 * renders an outdated preview again, otherwise fills an empty entry through the kind's renderer,
 * and returns a handle by entry index. While the handle lives, its count keeps Purge from dropping
 * the picture. Entries are shared by all handles of an item, so a forced render shows in each of
 * them.
 */
#include "library/previewmgr.h"

#include <utility>

#include "library/modelpreview.h"
#include "library/previewfiles.h"
#include "objects/resourceregistries.h"
#include "persist/datapaths.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"

namespace caldrix {

PreviewBitmap::PreviewBitmap(PreviewMgr& manager, int32_t index)
    : manager_(manager), index_(index) {
  ++manager_.entry(index_).handles;
}

PreviewBitmap::~PreviewBitmap() { --manager_.entry(index_).handles; }

const PreviewEntry& PreviewBitmap::entry() const { return manager_.entry(index_); }

const platform::Image* PreviewBitmap::GetBitmap() {
  PreviewEntry& entry = manager_.entry(index_);
  manager_.LoadIfPurged(entry);
  return entry.bitmap.IsEmpty() ? nullptr : &entry.bitmap;
}

int PreviewBitmap::GetWidth() {
  const platform::Image* bitmap = GetBitmap();
  return bitmap ? bitmap->width() : kPreviewSize;
}

int PreviewBitmap::GetHeight() {
  const platform::Image* bitmap = GetBitmap();
  return bitmap ? bitmap->height() : kPreviewSize;
}

PreviewMgr::PreviewMgr() {
  SetRenderer(PreviewKind::kPicture, &MakeTexturePreview);
  SetRenderer(PreviewKind::kModel, &MakeModelPreview);
  SetRenderer(PreviewKind::kStyle, &MakeStylePreview);
  SetRenderer(PreviewKind::kOutline, &MakeOutlinePreview);
  SetRenderer(PreviewKind::kSymbol, &MakeSymbolPreview);
}

PreviewMgr::~PreviewMgr() = default;

// Entries already cached are not touched: one that failed for want of a renderer stays failed
// until RenderPreview runs for it.
void PreviewMgr::SetRenderer(PreviewKind kind, PreviewRenderer renderer) {
  renderers_[static_cast<size_t>(kind)] = std::move(renderer);
}

PreviewEntry& PreviewMgr::GetEntry(const std::string& rel) {
  const std::string key = platform::ToLowerCase(rel);
  auto found = lookup_.find(key);
  if (found != lookup_.end()) return *entries_[static_cast<size_t>(found->second)];
  auto entry = std::make_unique<PreviewEntry>();
  entry->path = rel;
  entry->index = static_cast<int32_t>(entries_.size());
  lookup_.emplace(key, entry->index);
  // Entries are held by pointer, so references to them stay good when the list grows, even if a
  // renderer adds entries while it runs.
  entries_.push_back(std::move(entry));
  return *entries_.back();
}

PreviewEntry* PreviewMgr::FindEntry(std::string_view item) {
  auto found = lookup_.find(platform::ToLowerCase(MakeRelativeDataPath(item)));
  return found == lookup_.end() ? nullptr : entries_[static_cast<size_t>(found->second)].get();
}

bool PreviewMgr::RenderPreview(PreviewKind kind, std::string_view item, Model* model) {
  const std::string rel = MakeRelativeDataPath(item);
  PreviewEntry& entry = GetEntry(rel);
  const PreviewRenderer& render = renderer(kind);
  platform::Image bitmap = render ? render({rel, true, model}) : platform::Image();
  // Tested before the move below empties the local image. A failed render also clears the picture
  // the entry had.
  entry.failed = bitmap.IsEmpty();
  entry.bitmap = std::move(bitmap);
  return !entry.failed;
}

std::unique_ptr<PreviewBitmap> PreviewMgr::GetBitmap(PreviewKind kind, std::string_view item,
                                                     Model* model) {
  const std::string rel = MakeRelativeDataPath(item);
  const std::string file = GetPreviewFilePath(rel);
  SuperFileMgr* files = GetSuperFileMgr();
  // The result can be ignored because the entry records it: a success leaves a picture and a
  // failure sets the flag, so either way the step below does not render a second time.
  if (!file.empty() && files && !files->IsReadOnly(file) && files->IsDataFileNewer(rel, file))
    RenderPreview(kind, rel, model);
  PreviewEntry& entry = GetEntry(rel);
  if (entry.bitmap.IsEmpty() && !entry.failed) {
    const PreviewRenderer& render = renderer(kind);
    entry.bitmap = render ? render({rel, false, model}) : platform::Image();
    entry.failed = entry.bitmap.IsEmpty();
  }
  return std::make_unique<PreviewBitmap>(*this, entry.index);
}

// Only reads the file and leaves the failed flag alone, so a file that could not be read is tried
// again on the next call.
void PreviewMgr::LoadIfPurged(PreviewEntry& entry) {
  if (!entry.bitmap.IsEmpty() || entry.failed) return;
  entry.bitmap = LoadPreviewImage(GetPreviewFilePath(entry.path));
}

void PreviewMgr::Purge() {
  for (std::unique_ptr<PreviewEntry>& entry : entries_) {
    if (entry->handles == 0) entry->bitmap = platform::Image();
  }
}

// Also null when the installed registry is of another type.
PreviewMgr* GetPreviewMgr() {
  ResourceRegistries* registries = GetResourceRegistries();
  return registries ? dynamic_cast<PreviewMgr*>(&registries->previews()) : nullptr;
}

}  // namespace caldrix
