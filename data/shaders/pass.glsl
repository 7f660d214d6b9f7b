// The constant block of the current render pass, at uniform-block binding 0 of every program.
// The device fills it byte for byte (std140). Matrices arrive transposed, so each mat4 below
// holds the program's row-vector matrix itself: transform with `vec4(p, 1.0) * passView`.
layout(std140, binding = 0) uniform PassBlock {
  mat4 passView;                  // 0
  mat4 passProjection;            // 64
  mat4 passViewProjection;        // 128
  mat4 passInverseProjection;     // 192
  mat4 passWorld;                 // 256: the camera's world matrix
  mat4 passLightMatrix;           // 320
  vec4 passSize;                  // 384: width, height, 1/width, 1/height
  vec3 passEye;                   // 400
  float passSunAngleX;            // 412
  vec3 passTerrainWallColor;      // 416: linear
  float passSunAngleY;            // 428
  vec3 passSunDirection;          // 432: towards the sun
  float passZero444;              // 444
  vec3 passColour1;               // 448
  float passSunFactor;            // 460
  vec3 passColour2;               // 464
  float passZero476;              // 476
  vec3 passColourSum;             // 480
  float passAmbientScale;         // 492
  float passMirror;               // 496: 1 in a mirror pass
  float passProbe;                // 500: 1 in a probe pass
  float passFrameTime;            // 504: seconds
  float passZero508;              // 508
  vec4 passOptions52;             // 512: the view's atmosphere values 0-3
  vec3 passOptions68;             // 528: values 4-6
  float passWind;                 // 540
  vec2 passOptions80;             // 544: values 7-8
  float passFinalRender;          // 552: 1 in a final render
  float passDesignFlag;           // 556
  vec2 passOptions88;             // 560: values 9-10
  float passOptions96;            // 568: value 11
  float passAnimationClock;       // 572: seconds
  vec3 passSecondLightDirection;  // 576
  float passApplicationTime;      // 588: seconds
  vec3 passLightColour;           // 592
  float passZero604;              // 604
  vec3 passPreviousEye;           // 608
  float passZero620;              // 620
};
