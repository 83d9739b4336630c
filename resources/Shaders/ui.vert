#version 330 core
// The UI pass: screen pixels (origin lower-left), a texture coordinate, a colour and a clip rect.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;  // xMin, yMin, xMax, yMax in screen pixels
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
out vec2 vPixel;
void main() {
  vUv = aUv;
  vColor = aColor;
  vClip = aClip;
  vPixel = aPosition;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
