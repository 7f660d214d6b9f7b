#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "objects/resmgr.h"
#include "platform/image.h"

namespace caldrix {

class Model;
class PreviewMgr;

// The kinds of library item that have previews, each drawn by its own renderer.
enum class PreviewKind : int {
  kPicture = 0,       // pictures and textures
  kModel = 1,         // 3D models and tree seeds
  kStyle = 2,         // style files
  kOutline = 3,       // outline files (".shp")
  kSymbol = 4,        // plan symbols, also pictures used as symbols
  kLightProfile = 5,  // light profiles (".ies")
};
inline constexpr int kPreviewKindCount = 6;

// What a renderer is asked: the item's relative data path; `force` renders even when the
// preview file exists (and overwrites it); `model`, for model previews, the model to draw
// instead of loading the item (not owned; may be null).
struct PreviewRequest {
  std::string item;
  bool force = false;
  Model* model = nullptr;
};
// A load-or-render step: the item's preview picture (from its preview file, or rendered and
// stored as that file), or an empty image when none came out.
using PreviewRenderer = std::function<platform::Image(const PreviewRequest& request)>;

// One item ever asked for. Entries are never removed, so an index stays valid for the
// program's lifetime.
struct PreviewEntry {
  std::string path;        // relative data path; the key
  platform::Image bitmap;  // the decoded preview, or empty
  bool failed = false;     // the last load or render produced nothing: not tried again
  int32_t handles = 0;     // live PreviewBitmap handles
  int32_t index = 0;       // position in the entry list
};

// A caller's hold on one preview: keeps the entry's picture from being purged while it lives.
// Owned by whoever shows the picture (a thumbnail control, the browser grid); it must not
// outlive the manager.
class PreviewBitmap {
 public:
  PreviewBitmap(PreviewMgr& manager, int32_t index);
  virtual ~PreviewBitmap();
  PreviewBitmap(const PreviewBitmap&) = delete;
  PreviewBitmap& operator=(const PreviewBitmap&) = delete;

  // The picture's pixel size, loading a purged picture from its preview file first; 200 when
  // there is no picture (the browser cuts strip cells by the width).
  int GetWidth();
  int GetHeight();
  // The picture to paint (loaded from the preview file when purged), or null.
  const platform::Image* GetBitmap();
  const PreviewEntry& entry() const;
  int32_t index() const { return index_; }

 private:
  PreviewMgr& manager_;
  int32_t index_;
};

// The one cache of library preview pictures, keyed by the item's relative data path without
// regard to case (so absolute, relative and differently cased paths of one item share an
// entry). A picture is read from the item's preview file, rendered first when that file is
// missing or older than the item, kept while a handle shows it and released by the periodic
// purge otherwise. Renderers are registered per kind by the libraries that can draw it; a kind
// without one gives failed entries. Registered as the application's preview registry (its
// ResMgr name table stays unused). UI thread only: rendering blocks the caller.
class PreviewMgr final : public ResMgr {
 public:
  // The renderers of pictures, models, styles, outlines and picture symbols are this
  // library's own.
  PreviewMgr();
  ~PreviewMgr() override;

  void SetRenderer(PreviewKind kind, PreviewRenderer renderer);
  const PreviewRenderer& renderer(PreviewKind kind) const {
    return renderers_[static_cast<size_t>(kind)];
  }

  // ---- Handles: never null --------------------------------------------------------------
  // The item (absolute or relative path) of the kind's preview: an outdated preview file (the
  // item newer, the file not read-only) is rendered again first; a new or purged entry loads
  // its file or renders it.
  std::unique_ptr<PreviewBitmap> GetBitmap(PreviewKind kind, std::string_view item,
                                           Model* model = nullptr);
  std::unique_ptr<PreviewBitmap> GetPreviewBitmap(std::string_view item) {
    return GetBitmap(PreviewKind::kPicture, item);
  }
  std::unique_ptr<PreviewBitmap> GetModelPreviewBitmap(std::string_view item) {
    return GetBitmap(PreviewKind::kModel, item);
  }
  std::unique_ptr<PreviewBitmap> GetStylePreviewBitmap(std::string_view item) {
    return GetBitmap(PreviewKind::kStyle, item);
  }
  std::unique_ptr<PreviewBitmap> GetOutlinePreviewBitmap(std::string_view item) {
    return GetBitmap(PreviewKind::kOutline, item);
  }
  std::unique_ptr<PreviewBitmap> GetSymbolPreviewBitmap(std::string_view item) {
    return GetBitmap(PreviewKind::kSymbol, item);
  }
  std::unique_ptr<PreviewBitmap> GetIesPreviewBitmap(std::string_view item) {
    return GetBitmap(PreviewKind::kLightProfile, item);
  }

  // ---- Forced renders (imports, the picture editor, developer commands) ------------------
  // Renders the item's preview even when its file exists, replaces the entry's picture and
  // sets failed when none came out. Styles and light profiles have no forced form: their
  // existing file is loaded again. Returns whether a picture came out.
  bool RenderPreview(PreviewKind kind, std::string_view item, Model* model = nullptr);
  bool RenderModelPreview(std::string_view item, Model* model) {
    return RenderPreview(PreviewKind::kModel, item, model);
  }

  // The entry of a relative data path, appended when new.
  PreviewEntry& GetEntry(const std::string& rel);
  PreviewEntry* FindEntry(std::string_view item);
  PreviewEntry& entry(int32_t index) { return *entries_[static_cast<size_t>(index)]; }
  int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }

  // Releases the picture of every entry no handle shows; failed flags and entries stay.
  void Purge() override;

 private:
  friend class PreviewBitmap;
  // The entry's picture from its preview file when it has none and is not failed.
  void LoadIfPurged(PreviewEntry& entry);

  std::vector<std::unique_ptr<PreviewEntry>> entries_;
  std::map<std::string, int32_t> lookup_;  // lower-cased relative path -> index
  std::array<PreviewRenderer, kPreviewKindCount> renderers_;
};

// The application's preview cache (its preview registry), or null before one is installed.
PreviewMgr* GetPreviewMgr();

// The library's load-or-render steps, also registered by PreviewMgr's constructor.
platform::Image MakeTexturePreview(const PreviewRequest& request);
platform::Image MakeSymbolPreview(const PreviewRequest& request);
// The picture of a drawn symbol (a ".sym" file) at any size, which MakeSymbolPreview scales
// and stores; the plan symbols' family installs it (an empty one removes it). Without it
// drawn symbols get no preview.
using DrawnSymbolPainter = std::function<platform::Image(const std::string& item)>;
void SetDrawnSymbolPainter(DrawnSymbolPainter painter);
platform::Image MakeStylePreview(const PreviewRequest& request);
// Outline files (".shp") from straight above: a sand fill and a black line on white, the
// outline's larger side filling the picture but for a margin of a twelfth on every side.
platform::Image MakeOutlinePreview(const PreviewRequest& request);

}  // namespace caldrix
