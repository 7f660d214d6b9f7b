#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace caldrix {

class Model;
class Object;
class Shape;
class ViewMaterial;

// The plan looks of kinds built as one model, drawn in the plan pass at the model's top
// `topHeight`; a mesh whose look has no plan fill wears its own 3D material.

// Every mesh of `model` in `look`'s plan fill; true when `look` has one.
bool DrawModelPlanFill(Object& object, Model& model, const ViewMaterial& look, float topHeight);

// A slab with a top and a border (patios, pool decking): the visible meshes of material type
// `topType` in the top's fill, those of `borderTypes` in the border's (the top's for a
// seamless border). The others lie under the top and are not drawn.
void DrawSlabPlanFill(Object& object, Model& model, const ViewMaterial& top,
                      const ViewMaterial& border, bool seamlessBorder, int32_t topType,
                      std::initializer_list<int32_t> borderTypes, float topHeight);

// A kind built as one model and drawn along `line` (edgings, retaining walls): the plan pass
// draws its plan look (`drawPlanLook`), every other pass the model; the edit markers of the
// line over either while they show.
void DrawModelOrPlanLook(Object& object, Model& model, const Shape& line,
                         const std::function<void()>& drawPlanLook);

}  // namespace caldrix
