#pragma once
// The renderer's test scene: a ground plane, boxes and spheres under the sun, a capsule that walks
// with WASD, the arrow keys or the left stick (sliding along the obstacles' colliders), a camera that
// follows it, a frame-rate label and a button that writes to the log. Escape quits.
//
// It shows the renderer's use end to end: a Camera tagged "MainCamera", a directional Light,
// CreatePrimitive for meshes, RenderSettings for ambient light and fog, a screen-sized Canvas with
// ui_builder controls, and Input's virtual axes.

#include "engine/game_object.h"

namespace render_demo {

// Builds the scene in the current engine and returns the walking capsule.
engine::GameObject* Build();

}  // namespace render_demo
