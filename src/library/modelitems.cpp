/*
 * Passes the renderer's draw, depth and bounds requests straight on to one model, which is marked
 * as casting shadows.
 */
#include "library/modelitems.h"

#include "models/model.h"

namespace caldrix {

ModelItems::ModelItems(Model& model) : model_(model) { castsShadows = true; }

void ModelItems::Queue() { model_.Draw(nullptr); }

void ModelItems::QueueDepth() { model_.Draw(nullptr); }

Box3 ModelItems::GetBox() const { return model_.GetBounds(); }

void ModelItems::Prepare() { model_.DrawSorted(nullptr); }

}  // namespace caldrix
