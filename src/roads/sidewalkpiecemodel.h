#pragma once

namespace caldrix {

class Model;

// Fills `model` with the starter pieces of the sidewalk library model ("Sidewalk.cxm"): a slab
// and three curbs (standard, with a gutter, rounded), each as a straight run, the three drive
// runs (straight too) and a walk ramp whose middle is lowered to the road. Every piece is one
// mesh in a part of its own ("nocol_<piece>", "nocol_curb<n>_<piece>"), modelled along +x with
// its cross-section in z (across, from the drawn line outward) and y (up).
void BuildSidewalkPieceModel(Model& model);

}  // namespace caldrix
