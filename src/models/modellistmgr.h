#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace caldrix {

class Model;

// A named list of the models of one library folder: loaded once, each centred on the origin
// with its lowest point at height 0, sorted by name, with the default model in front, and
// offered as a property choice list. Decks, railings, fences, path stairs and post caps pick
// their models by index. UI thread only.
class ModelListMgr {
 public:
  // `folder`: a data folder ("data\\accessory\\garden\\").
  explicit ModelListMgr(std::string_view folder);
  virtual ~ModelListMgr();
  ModelListMgr(const ModelListMgr&) = delete;
  ModelListMgr& operator=(const ModelListMgr&) = delete;

  // Fills the lists once (nothing when they are filled).
  virtual void Load();
  // The index of a model name (a file title, without regard to case); 0 (the default model)
  // when it is not listed.
  int GetIndexOf(std::string_view name);

  const std::vector<Model*>& models() const { return models_; }
  const std::vector<std::string>& names() const { return names_; }
  const std::string& choiceText() const { return choiceText_; }

 protected:
  std::string folder_;
  std::vector<Model*> models_;  // each holds a reference
  std::vector<std::string> names_;
  std::string choiceText_;
};

}  // namespace caldrix
