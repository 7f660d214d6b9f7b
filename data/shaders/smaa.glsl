#version 450 core
// Subsample morphological anti-aliasing of the finished picture in three passes, chosen by
// SMAA_PASS: 0 finds the edges (luma contrast) and marks their pixels in the stencil; 1 follows
// each edge line (diagonal lines first) to its ends and looks up how much of each pixel the
// real edge covers; 2 blends
// every pixel with its neighbour across the edge by those weights. Texture coordinates run
// with the framebuffer's rows; all three passes share that orientation.
#include "fullscreen.glsl"
#include "smaainc.glsl"

#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;

#if SMAA_PASS == 0
layout(binding = 0) uniform sampler2D colourCopy;

float LumaAt(vec2 uv) { return SmaaLuma(textureLod(colourCopy, uv, 0.0).rgb); }

void main() {
  vec4 rt = SmaaMetrics(colourCopy);
  vec2 uv = gl_FragCoord.xy * rt.xy;
  float l = LumaAt(uv);
  float lLeft = LumaAt(uv + vec2(-rt.x, 0.0));
  float lTop = LumaAt(uv + vec2(0.0, -rt.y));
  vec4 delta;
  delta.xy = abs(l - vec2(lLeft, lTop));
  vec2 edges = step(vec2(kSmaaThreshold), delta.xy);
  // No edge: the pixel is not marked and keeps zero weights.
  if (dot(edges, vec2(1.0)) == 0.0) discard;
  float lRight = LumaAt(uv + vec2(rt.x, 0.0));
  float lBottom = LumaAt(uv + vec2(0.0, rt.y));
  delta.zw = abs(l - vec2(lRight, lBottom));
  vec2 maxDelta = max(delta.xy, delta.zw);
  float lLeftLeft = LumaAt(uv + vec2(-2.0 * rt.x, 0.0));
  float lTopTop = LumaAt(uv + vec2(0.0, -2.0 * rt.y));
  delta.zw = abs(vec2(lLeft, lTop) - vec2(lLeftLeft, lTopTop));
  maxDelta = max(maxDelta.xy, delta.zw);
  float finalDelta = max(maxDelta.x, maxDelta.y);
  edges *= step(vec2(finalDelta), kSmaaLocalContrast * delta.xy);
  outColour = vec4(edges, 0.0, 1.0);
}
#endif

#if SMAA_PASS == 1
layout(binding = 1) uniform sampler2D areaTable;
layout(binding = 2) uniform sampler2D searchTable;
layout(binding = 3) uniform sampler2D edgesTexture;

vec4 rt;

vec2 Edges(vec2 uv) { return textureLod(edgesTexture, uv, 0.0).rg; }

// The search table's answer for the bilinear fetch `e` at the end of a search; `offset` 0
// for searches to the left or up, 0.5 for the others.
float SearchLength(vec2 e, float offset) {
  vec2 scale = kSmaaSearchSize * vec2(0.5, -1.0);
  vec2 bias = kSmaaSearchSize * vec2(offset, 1.0);
  scale += vec2(-1.0, 1.0);
  bias += vec2(0.5, -0.5);
  scale /= kSmaaSearchPackedSize;
  bias /= kSmaaSearchPackedSize;
  return textureLod(searchTable, scale * e + bias, 0.0).r;
}

// Each search steps two pixels at a time through bilinear fetches that see two edges at once
// and stops at the line's end or at a crossing edge.
float SearchXLeft(vec2 uv, float end) {
  vec2 e = vec2(0.0, 1.0);
  while (uv.x > end && e.g > 0.8281 && e.r == 0.0) {
    e = Edges(uv);
    uv -= vec2(2.0, 0.0) * rt.xy;
  }
  float offset = -(255.0 / 127.0) * SearchLength(e, 0.0) + 3.25;
  return rt.x * offset + uv.x;
}

float SearchXRight(vec2 uv, float end) {
  vec2 e = vec2(0.0, 1.0);
  while (uv.x < end && e.g > 0.8281 && e.r == 0.0) {
    e = Edges(uv);
    uv += vec2(2.0, 0.0) * rt.xy;
  }
  float offset = -(255.0 / 127.0) * SearchLength(e, 0.5) + 3.25;
  return -rt.x * offset + uv.x;
}

float SearchYUp(vec2 uv, float end) {
  vec2 e = vec2(1.0, 0.0);
  while (uv.y > end && e.r > 0.8281 && e.g == 0.0) {
    e = Edges(uv);
    uv -= vec2(0.0, 2.0) * rt.xy;
  }
  float offset = -(255.0 / 127.0) * SearchLength(e.gr, 0.0) + 3.25;
  return rt.y * offset + uv.y;
}

float SearchYDown(vec2 uv, float end) {
  vec2 e = vec2(1.0, 0.0);
  while (uv.y < end && e.r > 0.8281 && e.g == 0.0) {
    e = Edges(uv);
    uv += vec2(0.0, 2.0) * rt.xy;
  }
  float offset = -(255.0 / 127.0) * SearchLength(e.gr, 0.5) + 3.25;
  return -rt.y * offset + uv.y;
}

// ---- Diagonals. Pixel coordinates; a diagonal line is a run of pixels that each have both a
// left and a top edge.

ivec2 edgesSize;

vec2 EdgesAt(ivec2 p) { return texelFetch(edgesTexture, clamp(p, ivec2(0), edgesSize - 1), 0).rg; }

// Follows the diagonal through the pixels' own left and top edges in direction `dir` (one pixel
// per step); returns the steps taken and whether the last pixel was still on the line, and the
// last edges in `e`.
vec2 SearchDiag1(ivec2 p, ivec2 dir, out vec2 e) {
  vec2 coord = vec2(-1.0, 1.0);
  e = vec2(0.0);
  while (coord.x < float(kSmaaMaxSearchStepsDiag - 1) && coord.y > 0.9) {
    p += dir;
    coord.x += 1.0;
    e = EdgesAt(p);
    coord.y = dot(e, vec2(0.5));
  }
  return coord;
}

// The same along the other diagonal: a pixel's top edge and its right neighbour's left edge.
vec2 SearchDiag2(ivec2 p, ivec2 dir, out vec2 e) {
  vec2 coord = vec2(-1.0, 1.0);
  e = vec2(0.0);
  while (coord.x < float(kSmaaMaxSearchStepsDiag - 1) && coord.y > 0.9) {
    p += dir;
    coord.x += 1.0;
    e.g = EdgesAt(p).g;
    e.r = EdgesAt(p + ivec2(1, 0)).r;
    coord.y = dot(e, vec2(0.5));
  }
  return coord;
}

// The diagonal half of the area table, single-sample band, for the distances to both ends (in
// pixels) and the crossing-edge kinds (0-3) found there.
vec2 AreaDiag(vec2 distance, vec2 e) {
  ivec2 texel = ivec2(kSmaaAreaMaxDistanceDiag * e + distance);
  return texelFetch(areaTable, texel + ivec2(kSmaaAreaDiagColumn, 0), 0).rg;
}

// The weights of the pixel's top edge when it lies on a diagonal line of more than three
// pixels; zero otherwise.
vec2 DiagWeights(ivec2 p, vec2 e) {
  vec2 weights = vec2(0.0);
  vec4 d;
  vec2 end;
  // Down to the left and up to the right.
  if (e.r > 0.0) {
    d.xz = SearchDiag1(p, ivec2(-1, 1), end);
    d.x += float(end.y > 0.9);
  } else {
    d.xz = vec2(0.0);
  }
  d.yw = SearchDiag1(p, ivec2(1, -1), end);
  if (d.x + d.y > 2.0) {
    ivec2 left = p + ivec2(-int(d.x), int(d.x));
    ivec2 right = p + ivec2(int(d.y), -int(d.y));
    vec4 c;
    c.x = EdgesAt(left + ivec2(-1, 0)).g;
    c.y = EdgesAt(left).r;
    c.z = EdgesAt(right + ivec2(1, 0)).g;
    c.w = EdgesAt(right + ivec2(1, -1)).r;
    vec2 cc = 2.0 * c.xz + c.yw;
    // An end the search did not reach has no crossing edge to speak of.
    cc = mix(cc, vec2(0.0), step(vec2(0.9), d.zw));
    weights += AreaDiag(d.xy, cc);
  }
  // Up to the left and down to the right.
  d.xz = SearchDiag2(p, ivec2(-1, -1), end);
  if (EdgesAt(p + ivec2(1, 0)).r > 0.0) {
    d.yw = SearchDiag2(p, ivec2(1, 1), end);
    d.y += float(end.y > 0.9);
  } else {
    d.yw = vec2(0.0);
  }
  if (d.x + d.y > 2.0) {
    ivec2 left = p - ivec2(int(d.x));
    ivec2 right = p + ivec2(int(d.y));
    vec4 c;
    c.x = EdgesAt(left + ivec2(-1, 0)).g;
    c.y = EdgesAt(left + ivec2(0, -1)).r;
    c.zw = EdgesAt(right + ivec2(1, 0)).gr;
    vec2 cc = 2.0 * c.xz + c.yw;
    cc = mix(cc, vec2(0.0), step(vec2(0.9), d.zw));
    weights += AreaDiag(d.xy, cc).gr;
  }
  return weights;
}

// The coverage for the distances to both ends (square roots) and the crossing edges found
// there, from the single-sample band (band 0) of the area table.
vec2 Area(vec2 distance, float e1, float e2) {
  vec2 uv = kSmaaAreaMaxDistance * round(4.0 * vec2(e1, e2)) + distance;
  uv = kSmaaAreaPixel * uv + 0.5 * kSmaaAreaPixel;
  return textureLod(areaTable, uv, 0.0).rg;
}

void main() {
  rt = SmaaMetrics(edgesTexture);
  vec2 uv = gl_FragCoord.xy * rt.xy;
  vec2 pixel = uv * rt.zw;
  vec4 offset0 = uv.xyxy + rt.xyxy * vec4(-0.25, -0.125, 1.25, -0.125);
  vec4 offset1 = uv.xyxy + rt.xyxy * vec4(-0.125, -0.25, -0.125, 1.25);
  vec4 ends = rt.xxyy * vec4(-2.0, 2.0, -2.0, 2.0) * float(kSmaaMaxSearchSteps) +
              vec4(offset0.xz, offset1.yw);
  vec4 weights = vec4(0.0);
  vec2 e = Edges(uv);
  edgesSize = textureSize(edgesTexture, 0);
  ivec2 p = ivec2(gl_FragCoord.xy);
  // Diagonal lines have both kinds of edge, so looking for them from the top edge is enough;
  // a pixel on a diagonal is not treated as part of a horizontal or vertical line.
  if (e.g > 0.0) weights.rg = DiagWeights(p, e);
  if (weights.r + weights.g > 0.0) {
    e.r = 0.0;
  } else if (e.g > 0.0) {  // an edge along the top of the pixel
    vec3 coords;
    coords.x = SearchXLeft(offset0.xy, ends.x);
    coords.y = offset1.y;
    coords.z = SearchXRight(offset0.zw, ends.y);
    vec2 d = abs(round(rt.zz * vec2(coords.x, coords.z) - pixel.xx));
    float e1 = Edges(coords.xy).r;
    float e2 = textureLodOffset(edgesTexture, coords.zy, 0.0, ivec2(1, 0)).r;
    weights.rg = Area(sqrt(d), e1, e2);
  }
  if (e.r > 0.0) {  // an edge along the left of the pixel
    vec3 coords;
    coords.y = SearchYUp(offset1.xy, ends.z);
    coords.x = offset0.x;
    coords.z = SearchYDown(offset1.zw, ends.w);
    vec2 d = abs(round(rt.ww * vec2(coords.y, coords.z) - pixel.yy));
    float e1 = Edges(coords.xy).g;
    float e2 = textureLodOffset(edgesTexture, coords.xz, 0.0, ivec2(0, 1)).g;
    weights.ba = Area(sqrt(d), e1, e2);
  }
  outColour = weights;
}
#endif

#if SMAA_PASS == 2
layout(binding = 0) uniform sampler2D colourCopy;
layout(binding = 4) uniform sampler2D weightsTexture;

void main() {
  vec4 rt = SmaaMetrics(colourCopy);
  vec2 uv = gl_FragCoord.xy * rt.xy;
  // The weights of the four edges around the pixel: right, bottom, left, top.
  vec4 a;
  a.x = textureLod(weightsTexture, uv + vec2(rt.x, 0.0), 0.0).a;
  a.y = textureLod(weightsTexture, uv + vec2(0.0, rt.y), 0.0).g;
  a.wz = textureLod(weightsTexture, uv, 0.0).xz;
  if (dot(a, vec4(1.0)) < 1e-5) {
    outColour = textureLod(colourCopy, uv, 0.0);
    return;
  }
  bool horizontal = max(a.x, a.z) > max(a.y, a.w);
  vec4 blendOffset = horizontal ? vec4(a.x, 0.0, a.z, 0.0) : vec4(0.0, a.y, 0.0, a.w);
  vec2 blendWeight = horizontal ? a.xz : a.yw;
  blendWeight /= dot(blendWeight, vec2(1.0));
  vec4 coords = blendOffset * vec4(rt.xy, -rt.xy) + uv.xyxy;
  outColour = blendWeight.x * textureLod(colourCopy, coords.xy, 0.0) +
              blendWeight.y * textureLod(colourCopy, coords.zw, 0.0);
}
#endif
#endif
