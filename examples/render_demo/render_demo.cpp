/*
 * Builds a small scene by hand that shows lights, fog, primitives, colliders and UI, with a
 * capsule to walk about in it. Build creates the objects and attaches the components defined here,
 * which do the work from then on. Walker moves the capsule in Update, using the main camera's
 * direction and a ray against the colliders. FollowCamera runs in LateUpdate, so it follows the
 * position the capsule has reached in that same frame.
 */
#include "examples/render_demo/render_demo.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/application.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"

namespace render_demo {
namespace {

using namespace engine;

constexpr float kGroundHalf = 40.0f;  // the capsule stays on the ground

// Walks along the ground relative to where the camera looks; faces where it goes.
class Walker : public Component {
 public:
  static constexpr float kRadius = 0.5f;
  float speed = 6.0f;
  // Turns the input into a step on the ground, shortens or bends the step at obstacles, keeps it
  // on the ground area and faces along it. The step never has a vertical part, so the height stays
  // as it was placed.
  void Update() override {
    const glm::vec2 in(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    if (glm::length(in) < 0.01f) return;
    const Camera* cam = Camera::main();
    glm::vec3 forward = cam != nullptr ? cam->transform()->forward() : glm::vec3(0, 0, 1);
    forward.y = 0.0f;
    // A camera looking straight down leaves nothing once y is cleared, and normalizing that would
    // give NaN, so +z stands in.
    forward = glm::length(forward) > 0.01f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    // Forward turned a quarter about the vertical axis: forward (0, 0, 1) gives right (1, 0, 0).
    const glm::vec3 right(forward.z, 0.0f, -forward.x);
    glm::vec3 move = (right * in.x + forward * in.y) * (speed * Time::deltaTime);
    // Slides along what stands in the way instead of walking through it.
    const float length = glm::length(move);
    if (length > 0.0f) {
      // The ray starts at the centre, so it reaches a radius beyond the step: a step of 0.1 looks
      // 0.6 ahead.
      const auto hit = Physics::Raycast(transform()->position(), move / length, length + kRadius);
      if (hit) {
        glm::vec3 n = hit->normal;
        // Only the horizontal part of the normal is used, so the curve of a sphere can't push the
        // walker up or down.
        n.y = 0.0f;
        if (glm::length(n) > 0.01f) {
          n = glm::normalize(n);
          // Takes away just the part of the step that goes into the surface. A step of (0.1, 0,
          // 0.1) against a normal of (-1, 0, 0) has a dot product of -0.1 and becomes (0, 0, 0.1).
          // The min leaves steps that lead away untouched.
          move -= n * std::min(glm::dot(move, n), 0.0f);
        }
        if (hit->distance < kRadius) move += n * (kRadius - hit->distance);  // pushed out when too close
      }
    }
    // Walking straight into a wall can cancel the whole step; going on would normalize a zero
    // vector for the facing.
    if (glm::length(move) < 1e-6f) return;
    glm::vec3 p = transform()->position() + move;
    p.x = std::clamp(p.x, -kGroundHalf, kGroundHalf);
    p.z = std::clamp(p.z, -kGroundHalf, kGroundHalf);
    transform()->SetPosition(p);
    transform()->SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(move.x, 0.0f, move.z)), glm::vec3(0, 1, 0)));
  }
};

// Stays behind and above the target, easing towards it so the view does not jolt.
class FollowCamera : public Component {
 public:
  Ref<Transform> target;
  // In world axes: it does not turn with the target, so the view stays put when the walker turns
  // round.
  glm::vec3 offset{0.0f, 4.0f, -9.0f};
  void LateUpdate() override {
    Transform* t = target.get();
    if (t == nullptr) return;
    const glm::vec3 wanted = t->position() + offset;
    // The share of the gap closed in this frame, worked out so that the easing does not depend on
    // the frame rate. At 1/60 s it is about 8%; half a second closes about 92% towards a target at
    // rest, however many frames it took.
    const float ease = 1.0f - std::exp(-5.0f * Time::deltaTime);
    transform()->SetPosition(glm::mix(transform()->position(), wanted, ease));
    transform()->LookAt(t->position() + glm::vec3(0.0f, 1.0f, 0.0f));
  }
};

// Frames per second over the last half second.
class FpsLabel : public Component {
 public:
  Ref<Text> label;
  void Update() override {
    ++frames_;
    // Unscaled time, so slowing or pausing the game clock does not change the reading.
    elapsed_ += Time::unscaledDeltaTime;
    if (elapsed_ < 0.5f) return;
    if (Text* text = label.get()) {
      // Divides by the time that really passed, which is a little over the half second: 31 frames
      // in 0.517 s show as 60.
      text->text = fmt::format("<color=#ffd24aff>{:.0f}</color> FPS", static_cast<float>(frames_) / elapsed_);
    }
    frames_ = 0;
    elapsed_ = 0.0f;
  }

 private:
  int frames_ = 0;
  float elapsed_ = 0.0f;
};

class QuitOnEscape : public Component {
 public:
  void Update() override {
    if (Input::GetKeyDown("escape")) Application::Quit();
  }
};

GameObject* Place(PrimitiveType type, glm::vec3 at, glm::vec3 scale, glm::vec4 color) {
  GameObject* go = CreatePrimitive(type, color);
  go->transform()->SetPosition(at);
  go->transform()->SetLocalScale(scale);
  return go;
}

}  // namespace

// Needs a live engine to create the objects in. The hero is made before the camera, which takes
// its transform as the target, and is returned to the caller.
GameObject* Build() {
  RenderSettings::ambientLight = {0.38f, 0.42f, 0.50f, 1.0f};
  RenderSettings::fog = true;
  RenderSettings::fogColor = {0.62f, 0.74f, 0.86f, 1.0f};
  RenderSettings::fogStartDistance = 25.0f;
  RenderSettings::fogEndDistance = 120.0f;

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<Light>()->intensity = 0.9f;

  // Far wider than the walk, so the fog hides its edge.
  Place(PrimitiveType::Plane, {0, 0, 0}, {60, 1, 60}, {0.45f, 0.62f, 0.38f, 1.0f})->name = "Ground";
  const glm::vec4 colors[] = {{0.85f, 0.3f, 0.25f, 1},
                              {0.25f, 0.45f, 0.85f, 1},
                              {0.95f, 0.8f, 0.3f, 1},
                              {0.6f, 0.35f, 0.8f, 1},
                              {0.9f, 0.9f, 0.9f, 1}};
  for (int i = 0; i < 10; ++i) {
    // Ten steps of 0.63 rad (about 36 degrees) go once round the circle, while the radius cycles
    // through 8, 13 and 18 to scatter the shapes.
    const float a = static_cast<float>(i) * 0.63f;
    const float r = 8.0f + static_cast<float>(i % 3) * 5.0f;
    const glm::vec3 at(std::cos(a) * r, 0.0f, std::sin(a) * r);
    const glm::vec4 c = colors[i % 5];
    if (i % 2 == 0) {
      // i is even here, so i % 4 is 0 or 2 and the cubes are 1 or 3 wide. Raising them by half
      // their size stands them on the ground, and the collider is what Walker's ray meets.
      const float s = 1.0f + static_cast<float>(i % 4);
      GameObject* box = Place(PrimitiveType::Cube, at + glm::vec3(0, s * 0.5f, 0), glm::vec3(s), c);
      box->transform()->SetEulerAngles({0.0f, static_cast<float>(i) * 17.0f, 0.0f});
      box->AddComponent<BoxCollider>();
    } else {
      const float s = 1.5f + static_cast<float>(i % 3);
      Place(PrimitiveType::Sphere, at + glm::vec3(0, s * 0.5f, 0), glm::vec3(s), c)->AddComponent<SphereCollider>();
    }
  }
  Place(PrimitiveType::Cylinder, {-4, 1.5f, 6}, {1.2f, 1.5f, 1.2f}, {0.7f, 0.7f, 0.75f, 1})
      ->AddComponent<CapsuleCollider>();

  // A lane of street lamps ahead (point lights), and a spot light on the cylinder.
  for (int i = 0; i < 6; ++i) {
    for (const float side : {-1.0f, 1.0f}) {
      // Pairs at x = -5 and 5, from z = 14 to z = 54 in steps of 8. The last two pairs lie beyond
      // the 40 at which Walker stops.
      const glm::vec3 at(side * 5.0f, 0.0f, 14.0f + static_cast<float>(i) * 8.0f);
      Place(PrimitiveType::Cylinder, at + glm::vec3(0, 1.75f, 0), {0.15f, 1.75f, 0.15f}, {0.25f, 0.25f, 0.28f, 1});
      GameObject* bulb = Place(PrimitiveType::Sphere, at + glm::vec3(0, 3.7f, 0), glm::vec3(0.5f), {1, 1, 1, 1});
      bulb->name = "Lamp";
      bulb->GetComponent<MeshRenderer>()->material->emission = {1.0f, 0.85f, 0.55f};
      // The light sits at the centre of the bulb, so a bulb that cast shadows could block its own
      // lamp.
      bulb->GetComponent<MeshRenderer>()->castShadows = false;
      auto* lamp = bulb->AddComponent<Light>();
      lamp->type = LightType::Point;
      lamp->color = {1.0f, 0.8f, 0.5f, 1.0f};
      lamp->range = 7.0f;
      lamp->intensity = 1.2f;
    }
  }
  GameObject* spotGo = GameObject::Create("Spot");
  spotGo->transform()->SetPosition({-4, 7, 3});
  spotGo->transform()->LookAt(glm::vec3(-4, 0, 6));
  auto* spot = spotGo->AddComponent<Light>();
  spot->type = LightType::Spot;
  spot->color = {0.4f, 0.6f, 1.0f, 1.0f};
  spot->intensity = 2.0f;
  spot->range = 12.0f;
  spot->spotAngle = 40.0f;

  GameObject* hero = Place(PrimitiveType::Capsule, {0, 1, 0}, glm::vec3(1.0f), {0.95f, 0.55f, 0.2f, 1});
  hero->name = "Hero";
  hero->AddComponent<Walker>();

  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  // Exactly the hero's position (0, 1, 0) plus FollowCamera's offset, so the view does not drift
  // in at the start. Change one and the other should follow.
  camGo->transform()->SetPosition({0, 5, -9});
  auto* cam = camGo->AddComponent<Camera>();
  // The same colour as the fog, so far ground fades into the background without a visible edge.
  cam->backgroundColor = RenderSettings::fogColor;
  camGo->AddComponent<FollowCamera>()->target = hero->transform();
  camGo->AddComponent<QuitOnEscape>();

  GameObject* canvasGo = GameObject::CreateWith<RectTransform>("HUD");
  canvasGo->AddComponent<Canvas>();
  Transform* hud = canvasGo->transform();
  ui_builder::Box("Panel", hud, {0.01f, 0.90f}, {0.16f, 0.98f}, {0.05f, 0.07f, 0.1f, 0.55f});
  Text* fps =
      ui_builder::Label("FPS", hud, {0.02f, 0.90f}, {0.16f, 0.98f}, 22, TextAnchor::MiddleLeft, {1, 1, 1, 1}, "- FPS");
  // The label keeps its \"- FPS\" text until the first half second has been counted.
  canvasGo->AddComponent<FpsLabel>()->label = fps;
  ui_builder::Label("Help", hud, {0.02f, 0.02f}, {0.98f, 0.08f}, 16, TextAnchor::LowerLeft, {1, 1, 1, 0.85f},
                    "WASD / arrows / left stick: walk    F11: full screen    Esc: quit");
  Button* button = ui_builder::TextButton("Hello", hud, {0.84f, 0.90f}, {0.98f, 0.98f}, {0.2f, 0.45f, 0.9f, 0.9f},
                                          "Say hello", 20, {1, 1, 1, 1});
  button->onClick.AddListener([] { Log::Info("Hello from the render demo"); });
  return hero;
}

}  // namespace render_demo
