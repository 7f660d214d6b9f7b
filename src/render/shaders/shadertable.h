#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/shaders/shader.h"

namespace caldrix {

inline constexpr int kShaderCount = 188;

// Fixed indices that code outside the table names.
inline constexpr int kShaderPlanParent = 0;
inline constexpr int kShaderTileParent = 2;
inline constexpr int kShaderMesh = 8;
inline constexpr int kShaderFacade = 7;
inline constexpr int kShaderMeshLit = 9;
inline constexpr int kShaderMeshAccent = 10;
inline constexpr int kShaderCovering = 14;
inline constexpr int kShaderAlphaParent = 56;
inline constexpr int kShaderTileGIParent = 134;
inline constexpr int kShaderCopy = 141;
inline constexpr int kShaderResolve = 162;
inline constexpr int kShaderAddSample = 163;

// What the table knows of one entry.
struct ShaderTableEntryInfo {
  int index = -1;
  const char* className = "";
  // The program file the entry will have ("data\shaders\copy.glsl"); empty when the entry
  // compiles nothing itself.
  std::string plannedSource;
  // True while the entry compiles the stand-in program instead of its own.
  bool standIn = false;
  // The kind its class reports (the index, except for families sharing one kind).
  int kindId = -1;
  // The class of the items it makes ("MeshItem"); empty when it queues none.
  const char* itemClass = "";
};

// The order the table is built in: every child before its parent.
const std::vector<int>& ShaderBuildOrder();
ShaderTableEntryInfo GetShaderTableEntryInfo(int index);

// Builds the whole table on the device's context, in its fixed order, each entry fully made
// (program, constant buffer, states, mask) before the next. A table built before is replaced.
// A program that does not compile ends the program (start-up).
void CreateShaders();
// Destroys every entry; before the context goes.
void ReleaseShaders();
// The entry at `index`, or none outside 0..187 or before the table is built.
Shader* GetShader(int index);
// Every entry in index order (null entries only before the build).
const std::vector<std::unique_ptr<Shader>>& ShaderTable();

// Frame helpers: BeginFrame and EndFrame on every entry.
void BeginShaderFrame();
void EndShaderFrame();

// A parent draws the items of a contiguous range of child entries, which queue on it.
class ParentShader : public Shader {
 public:
  // `construction` is the bracketed text it is made with; `name` the one it reports.
  ParentShader(int index, std::string construction, std::string name, int firstChild,
               int lastChild);
  void Draw() override;
  int GetKind() const override { return index_; }
  int GetFirstChild() const override { return firstChild_; }
  std::string GetName() const override { return name_; }
  // Attaches the children (built before it) and, on a device of type 2 only for entries that
  // need one, keeps them.
  bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp) override;

 private:
  int index_;
  std::string name_;
  int firstChild_;
  int lastChild_;
  bool saidNotDrawn_ = false;
};

}  // namespace caldrix
