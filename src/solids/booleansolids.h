#pragma once

#include <cstdint>
#include <vector>

#include "mesh/csgsolid.h"

namespace caldrix {

class Model;
class Object;
class Scene;

// The menu commands of the solid booleans: this id plus the CsgOperation (union, subtraction,
// intersection, clip).
inline constexpr int32_t kFirstSolidBooleanCommand = 9544;

// The 3D models an object shows (Object::CollectModels).
std::vector<Model*> CollectObjectModels(Object* object);

// Whether `object` may be an operand of a solid boolean: a placed part or a custom model, or a
// solid whose own test says it encloses a volume (a box, a cylinder, a capped extrusion, a
// full lathe or loft). `first` tells the solid which operand it would be.
bool CanBeSolidOperand(Object* object, CsgOperation operation, bool first);

// Combines two objects' models by a mesh boolean into one custom model that replaces them
// (one undoable step named by `commandId`). `keep` (Ctrl held) keeps the second object, and for
// an intersection the first as well. An empty result deletes the objects it would replace. The
// operands must show exactly one model each and, but for the first one of a clip, pass
// CanBeSolidOperand and bound a closed surface; otherwise nothing happens (a log line says
// why). True when a command was filed.
bool BooleanSolids(Scene& scene, Object* first, Object* second, CsgOperation operation,
                   int32_t commandId, bool keep);

// The menu commands: outside point editing, with exactly two selected objects (flag 0x08
// aside), BooleanSolids of them, the one selected first as the first operand.
bool BooleanSelectedObjects(Scene& scene, CsgOperation operation, int32_t commandId, bool keep);

}  // namespace caldrix
