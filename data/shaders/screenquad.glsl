// The full-screen quad of the quad programs: four {position, uv} vertices drawn as a strip,
// placed by a matrix of the program's block (row vectors).
#ifdef STAGE_VS
layout(location = 0) in vec3 inQuadPosition;
layout(location = 1) in vec2 inQuadUv;
layout(location = 0) out vec2 screenUv;
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 screenUv;
#endif
