#pragma once

#include <cstdint>
#include <vector>

#include "objects/cmd.h"

namespace caldrix {

class CustomModel;
class Object;

// Smooths the corner normals of the target triangles of every custom model in a selection:
// each corner takes the average of the faces at its point that lie within the angle of its
// own face. The normals are computed once, when the command is made; Do and Undo only copy
// them. Other objects of the selection are left alone.
class CustomModelSmoothCmd : public Cmd {
 public:
  static constexpr int32_t kStringId = 6053;

  // `angle` in radians.
  CustomModelSmoothCmd(const std::vector<Object*>& objects, float angle);

  void Do() override;
  void Undo() override;

  // The smoothed normals of `targets` (nine floats each: corners 0, 1 and 2), from the
  // target triangles alone: faces outside the list neither change nor bend them.
  static std::vector<float> ComputeSmoothNormals(const CustomModel& model,
                                                 const std::vector<int32_t>& targets, float angle);

 private:
  struct Entry {
    CustomModel* model = nullptr;
    std::vector<int32_t> targets;
    std::vector<float> before;
    std::vector<float> after;
  };
  void WriteNormals(bool smoothed);

  std::vector<Entry> entries_;
  bool applied_ = false;
};

// Turns the target triangles of every custom model in a selection to face the other way:
// corners 0 and 2 change places and the corner normals are reversed. Its own inverse.
class CustomModelFlipCmd : public Cmd {
 public:
  static constexpr int32_t kStringId = 6053;

  explicit CustomModelFlipCmd(const std::vector<Object*>& objects);

  void Do() override;
  void Undo() override;

 private:
  void Apply(bool flipped);

  std::vector<std::pair<CustomModel*, std::vector<int32_t>>> entries_;
  bool flipped_ = false;
};

}  // namespace caldrix
