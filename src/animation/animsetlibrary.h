#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"

namespace caldrix {

class Anim;
class Model;

// The folder of the characters' clips, named "<model title>_<animation><variant>.cxa".
inline constexpr std::string_view kCharacterAnimFolder = "data\\character\\anim\\";

// What playing a clip once on a model tells: how far it reaches, whether it walks (its root
// bone travels 6 in or more), and the parts from the first track to the root bone's.
struct AnimClipInfo {
  Anim* clip = nullptr;  // a reference is held while the library lives
  Box3 bounds;           // model space, over the whole clip
  bool walks = false;
  float travel = 0.0f;  // inches
  std::vector<std::string> partNames;
};

// One animation of one model: its clip variants ("<key>0" to "<key>9", or "<key>" alone).
struct AnimSet {
  std::string key;  // model title, "_", animation name
  std::vector<AnimClipInfo> variants;
};

// The index of the characters' clips: the clip files found when it was made, the variants of
// each model's animations and the names each model offers. Owned by the application for the
// program's life. UI thread only.
class AnimSetLibrary {
 public:
  // Lists the clip files of kCharacterAnimFolder.
  AnimSetLibrary();
  ~AnimSetLibrary();
  AnimSetLibrary(const AnimSetLibrary&) = delete;
  AnimSetLibrary& operator=(const AnimSetLibrary&) = delete;

  // The variants of `animation` for `model`; null when no clip file exists (looked for again
  // on the next call).
  const AnimSet* GetAnimSet(Model& model, std::string_view animation);
  // The list property's text: "Animation" (translated) and a comma before every animation
  // name the model's clips offer, sorted; cached per model title.
  const std::string& GetAnimNames(Model& model);
  // Plays the clip at `clipPath` once on `model` (its root's matrix restored afterwards).
  AnimClipInfo LoadClipInfo(Model& model, std::string_view clipPath);

  const std::vector<std::string>& clipTitles() const { return clipTitles_; }

 private:
  std::vector<std::unique_ptr<AnimSet>> sets_;
  std::map<std::string, size_t> setIndex_;
  std::map<std::string, std::string> nameLists_;
  std::vector<std::string> clipTitles_;
};

// The application's library (null before the resource companions are made and after the
// subsystems are released).
AnimSetLibrary* GetAnimSetLibrary();
void SetAnimSetLibrary(AnimSetLibrary* library);

// The file name of the model's source path without folder and extension.
std::string ModelTitle(const Model& model);

}  // namespace caldrix
