#version 330 core
// One directional sun with a shadow map, ambient light and distance fog.
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vEmission;
in vec4 vLightPos;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToSun;          // unit vector towards the sun
uniform vec3 uSunColor;       // colour × intensity, zero without a sun
uniform float uShadowStrength;  // 0 when no shadow map was drawn
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFogMode;         // 0 none, 1 linear, 2 exponential
uniform vec3 uFogColor;
uniform vec3 uFogParams;      // start, end, density

out vec4 fragColor;

float Shadow(vec3 n) {
  if (uShadowStrength <= 0.0 || vEmission.a < 0.5) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = max(0.0025 * (1.0 - dot(n, uToSun)), 0.0008);
  // One tap: the map's linear compare filter already blends the four nearest texels, and more taps
  // cost more than the rest of the shader on a software rasteriser.
  float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
  return mix(1.0, lit, uShadowStrength);
}

void main() {
  vec4 albedo = texture(uTexture, vUv) * vColor;
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uToSun), 0.0);
  vec3 light = uAmbient + uSunColor * diffuse * Shadow(n);
  vec3 color = albedo.rgb * light + vEmission.rgb;
  if (uFogMode != 0) {
    float d = distance(vWorldPos, uCameraPos);
    float f = uFogMode == 1 ? clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0)
                            : exp(-uFogParams.z * d);
    color = mix(uFogColor, color, f);
  }
  fragColor = vec4(color, albedo.a);
}
