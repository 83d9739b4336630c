#version 330 core
// Lit meshes, drawn instanced: one model matrix, normal matrix, colour and emission per instance.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;      // locations 3-6
layout(location = 7) in vec3 aNormalRow0;
layout(location = 8) in vec3 aNormalRow1;
layout(location = 9) in vec3 aNormalRow2;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aEmission;  // rgb emission, a: 1 when the object receives shadows

uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;    // per instance: nothing to interpolate
flat out vec4 vEmission;
out vec4 vLightPos;

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(aNormalRow0, aNormalRow1, aNormalRow2) * aNormal;
  vUv = aUv;
  vColor = aColor;
  vEmission = aEmission;
  vLightPos = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
