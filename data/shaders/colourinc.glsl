// One colour for the whole item (binding 1): linear light and alpha.
layout(std140, binding = 1) uniform ColourBlock {
  vec4 itemColour;
};
