#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "animation/anim.h"
#include "animation/animservices.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/dynmemstream.h"

namespace caldrix::test {

// The bytes of a clip of `duration` seconds whose root bone moves `travel` inches towards -z
// while an arm swings out; a clip without tracks when `tracks` is false (the default clip).
inline std::string CharacterClipBytes(float travel, float duration = 1.0f, bool tracks = true) {
  Anim clip("clip");
  clip.duration = duration;
  if (tracks) {
    AnimTrack bone{"root_bone", {}, false};
    bone.keys.push_back({0.0f, {0, 40, 0}, {1, 1, 1}, {0, 0, 0, 1}});
    bone.keys.push_back({duration, {0, 40, -travel}, {1, 1, 1}, {0, 0, 0, 1}});
    AnimTrack arm{"arm", {}, false};
    arm.keys.push_back({0.0f, {0, 0, 0}, {1, 1, 1}, {0, 0, 0, 1}});
    arm.keys.push_back({duration, {5, 0, 0}, {1, 1, 1}, {0, 0, 0, 1}});
    clip.tracks = {bone, arm};
  }
  DynMemStream stream;
  clip.Write(stream);
  std::string bytes(stream.Size(), '\0');
  stream.Seek(0);
  stream.Read(bytes.data(), bytes.size());
  return bytes;
}

// Figures of a root, its "root_bone" and an arm under it, named by the path asked for: the
// model cache's instances in the characters' tests (kept until the test clears them).
inline std::vector<std::unique_ptr<Model>>& TestFigures() {
  static std::vector<std::unique_ptr<Model>> models;
  return models;
}
inline Model* MakeTestFigure(std::string_view path) {
  auto model = std::make_unique<Model>(path);
  auto root = std::make_unique<ModelPart>("", nullptr);
  auto bone = std::make_unique<ModelPart>("root_bone", nullptr);
  bone->AddChild(std::make_unique<ModelPart>("arm", nullptr));
  root->AddChild(std::move(bone));
  model->SetRootPart(std::move(root));
  TestFigures().push_back(std::move(model));
  return TestFigures().back().get();
}

// A clip cache standing in for the application's: each data path read once, through the
// data-file manager, on the test's clock.
class TestClipCache {
 public:
  AnimServices Services(std::function<float()> clock) {
    AnimServices services;
    services.clock = std::move(clock);
    services.getAnim = [this](std::string_view path) -> Anim* {
      std::unique_ptr<Anim>& clip = clips_[std::string(path)];
      if (!clip) {
        clip = std::make_unique<Anim>(path);
        clip->Load();
      }
      return clip.get();
    };
    return services;
  }

 private:
  std::map<std::string, std::unique_ptr<Anim>> clips_;
};

}  // namespace caldrix::test
