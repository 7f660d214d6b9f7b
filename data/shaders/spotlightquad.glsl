// The spot program's full-screen form, for a camera inside the light's volume.
#if SPOTLIGHT_QUAD
#include "fullscreen.glsl"
#endif
