// The point program's full-screen form, for a camera inside the light's volume.
#if POINTLIGHT_QUAD
#include "fullscreen.glsl"
#endif
