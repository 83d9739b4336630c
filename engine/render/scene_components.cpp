// The registering half of the scene's components (cameras, lights, mesh renderers) and their small
// helpers; drawing them is the renderer's job.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/enum_names.h"
#include "engine/game_object.h"
#include "engine/process_wide.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"

namespace engine {

RenderScene& RenderScene::Get() { return Engine::Current().Service<RenderScene>(); }

// --- Camera ---

constexpr std::array<EnumMember<CameraClearFlags>, 3> kCameraClearFlagsNames{{
    {CameraClearFlags::SolidColor, "SolidColor"},
    {CameraClearFlags::Depth, "Depth"},
    {CameraClearFlags::Nothing, "Nothing"},
}};

std::string ToString(CameraClearFlags flags) { return NameIn(kCameraClearFlagsNames, flags); }

// Takes the first living camera tagged "MainCamera" in list order, or failing that the first
// living one of whatever tag. It uses FindService rather than Get so that asking does not create
// the scene. The result is null when there is no engine, no scene or no living camera.
Camera* Camera::main() {
  if (!Engine::Exists()) return nullptr;
  RenderScene* scene = Engine::Current().FindService<RenderScene>();
  if (scene == nullptr) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : scene->cameras) {
    if (!c->IsAlive()) continue;  // destroyed this frame
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (first == nullptr) first = c;
  }
  return first;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  const glm::vec3 eye = t->position();
  // The point looked at lies one forward vector ahead of the eye. View space is left-handed, with
  // +z ahead, and must stay so to agree with projectionMatrix, which is left-handed too.
  return glm::lookAtLH(eye, eye + t->forward(), t->up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  // std::clamp and std::max do not reliably stop a NaN, so non-finite fields are swapped for
  // defaults before the range is applied.
  const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
  const float nearPlane = std::isfinite(nearClipPlane) ? std::max(nearClipPlane, 0.001f) : 0.3f;
  float farPlane = std::isfinite(farClipPlane) ? farClipPlane : 1000.0f;
  // The projection divides by far minus near, so far must stay the larger: near 5 with far 2
  // becomes near 5 with far 6.
  if (farPlane <= nearPlane) farPlane = nearPlane + 1.0f;
  // The negated comparison also catches NaN, which a plain aspect <= 0 would let through.
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearPlane, farPlane);
}

void Camera::OnEnable() { RenderScene::Add(RenderScene::Get().cameras, this); }
void Camera::OnDisable() { RenderScene::Remove(RenderScene::Get().cameras, this); }

// --- Light ---

constexpr std::array<EnumMember<LightType>, 3> kLightTypeNames{{
    {LightType::Spot, "Spot"},
    {LightType::Directional, "Directional"},
    {LightType::Point, "Point"},
}};

std::string ToString(LightType type) { return NameIn(kLightTypeNames, type); }

constexpr std::array<EnumMember<FogMode>, 2> kFogModeNames{{
    {FogMode::Linear, "Linear"},
    {FogMode::Exponential, "Exponential"},
}};

std::string ToString(FogMode mode) { return NameIn(kFogModeNames, mode); }

void RenderSettings::Reset() {
  ambientLight = {0.35f, 0.38f, 0.45f, 1.0f};
  fog = false;
  fogMode = FogMode::Linear;
  fogColor = {0.6f, 0.7f, 0.8f, 1.0f};
  fogDensity = 0.01f;
  fogStartDistance = 30.0f;
  fogEndDistance = 200.0f;
  shadowDistance = 60.0f;
}

namespace {
const ResetHook kRenderSettingsReset("engine.RenderSettings", &RenderSettings::Reset);
}  // namespace

void Light::OnEnable() {
  (void)kRenderSettingsReset;
  RenderScene::Add(RenderScene::Get().lights, this);
}
void Light::OnDisable() { RenderScene::Remove(RenderScene::Get().lights, this); }

// --- MeshRenderer ---

Bounds MeshRenderer::worldBounds() const {
  const auto* filter = gameObject()->GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->mesh) return {};
  // Worked out anew on each call from the current matrix, so moving the object leaves no stored
  // bounds to refresh.
  return WorldBounds(filter->mesh->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::OnEnable() { RenderScene::Add(RenderScene::Get().renderers, this); }
void MeshRenderer::OnDisable() { RenderScene::Remove(RenderScene::Get().renderers, this); }

// An empty name falls back on the type's name. The filter and the renderer must sit on the same
// object, because worldBounds looks for the mesh through its own game object.
GameObject* CreatePrimitive(PrimitiveType type, glm::vec4 color, const std::string& name) {
  GameObject* go = GameObject::Create(name.empty() ? ToString(type) : name);
  go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(type);
  go->AddComponent<MeshRenderer>()->material = Material::Colored(color);
  return go;
}

}  // namespace engine
