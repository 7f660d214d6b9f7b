// How far a gathering ray looks: the light a ray finds fades over the last quarter of its
// reach, so that the edge of the reach leaves no ring in the picture.
float GiReachFade(float travelled, float reach) {
  return clamp((reach - travelled) / (0.25 * reach), 0.0, 1.0);
}
