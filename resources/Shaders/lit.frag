#version 330 core
// One directional sun with a shadow map, ambient light and distance fog; built with LOCAL_LIGHTS
// also up to four point or spot lights for the instance, and with TEXTURED the material's texture.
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

#ifdef LOCAL_LIGHTS
flat in vec4 vLightPosition[4];  // w: 1 / range²
flat in vec4 vLightColor[4];     // colour × intensity (zero for an empty slot); w: 1 / width of a spot's edge
flat in vec4 vLightSpot[4];      // where a spot shines; w: cos of its outer cone (-2 for a point)

vec3 LocalLight(int k, vec3 n) {
  vec3 d = vLightPosition[k].xyz - vWorldPos;
  float d2 = dot(d, d);
  // Smooth to nothing at the range, roughly inverse-square well inside it.
  float fade = clamp(1.0 - d2 * vLightPosition[k].w, 0.0, 1.0);
  float inv = inversesqrt(max(d2, 1e-8));
  float cone = clamp((dot(-d, vLightSpot[k].xyz) * inv - vLightSpot[k].w) * vLightColor[k].w, 0.0, 1.0);
  return vLightColor[k].rgb * (max(dot(n, d) * inv, 0.0) * fade * fade * cone);
}
#endif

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
#ifdef TEXTURED
  vec4 albedo = texture(uTexture, vUv) * vColor;
#else
  vec4 albedo = vColor;
#endif
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uToSun), 0.0);
  vec3 light = uAmbient + uSunColor * diffuse * Shadow(n);
#ifdef LOCAL_LIGHTS
  light += LocalLight(0, n) + LocalLight(1, n) + LocalLight(2, n) + LocalLight(3, n);
#endif
  vec3 color = albedo.rgb * light + vEmission.rgb;
  if (uFogMode != 0) {
    float d = distance(vWorldPos, uCameraPos);
    float f = uFogMode == 1 ? clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 0.0001), 0.0, 1.0)
                            : exp(-uFogParams.z * d);
    color = mix(uFogColor, color, f);
  }
  fragColor = vec4(color, albedo.a);
}
