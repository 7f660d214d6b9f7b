// The grid drawn on its plane: the screen quad stretched by the plane matrix onto the ground.
#include "gridinc.glsl"
#include "screenquadinc.glsl"

#ifdef STAGE_VS
layout(location = 0) out vec3 gridWorld;
void main() {
  gridWorld = (vec4(inPosition.xy, 0.0, 1.0) * gridPlane).xyz;
  gl_Position = ToClip(gridWorld);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec3 gridWorld;
layout(location = 0) out vec4 outColour;
void main() { outColour = GridColourAt(gridWorld); }
#endif
