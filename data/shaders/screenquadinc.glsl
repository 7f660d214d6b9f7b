// The device's screen quad: four vertices {x, y, z, u, v} from -1 to 1, texture coordinates
// with v = 0 at the top.
#ifdef STAGE_VS
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
#endif
