#pragma once

namespace caldrix {

class PlacementModels;

// What placing models asks of the model library, answered for accessories: whether a library
// model has a part of a given name prefix (a model with an "fx_snapsurf" part sticks to
// surfaces) and an accessory's connection points ("fx_snapmodel" parts) with its bounds.
PlacementModels& AccessoryPlacementModels();

}  // namespace caldrix
