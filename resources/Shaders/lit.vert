#version 330 core
// Lit meshes, drawn instanced: one model matrix, normal matrix, colour and emission per instance.
// Built with LOCAL_LIGHTS for the instances that some point or spot light reaches (and with
// TEXTURED or not, which only the fragment stage reads).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;      // locations 3-6
layout(location = 7) in vec3 aNormalRow0;
layout(location = 8) in vec3 aNormalRow1;
layout(location = 9) in vec3 aNormalRow2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aEmission;  // rgb emission, a: 1 when the object receives shadows
layout(location = 12) in vec4 aLights;    // indices into the frame's point and spot lights, -1 none

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;    // per instance: nothing to interpolate
flat out vec4 vEmission;
out vec4 vLightPos;

#ifdef LOCAL_LIGHTS
// The frame's point and spot lights (as many as the renderer's kFrameLights).
uniform vec4 uLightPosition[16];  // w: 1 / range²
uniform vec4 uLightColor[16];     // colour × intensity; w: 1 / width of a spot's edge (as cosines)
uniform vec4 uLightSpot[16];      // where a spot shines; w: cosine of its outer cone (-2 for a point)
// The instance's own four, looked up here once per vertex rather than per pixel.
flat out vec4 vLightPosition[4];
flat out vec4 vLightColor[4];
flat out vec4 vLightSpot[4];
#endif

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(aNormalRow0, aNormalRow1, aNormalRow2) * aNormal;
  vUv = aUv;
  vColor = aColor;
  vEmission = aEmission;
  vLightPos = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
#ifdef LOCAL_LIGHTS
  for (int k = 0; k < 4; ++k) {
    int i = int(aLights[k]);
    int at = max(i, 0);
    vLightPosition[k] = uLightPosition[at];
    vLightColor[k] = i >= 0 ? uLightColor[at] : vec4(0.0);
    vLightSpot[k] = uLightSpot[at];
  }
#endif
}
