#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
in vec2 vPixel;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x > vClip.z || vPixel.y > vClip.w) discard;
  fragColor = texture(uTexture, vUv) * vColor;
}
