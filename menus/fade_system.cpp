#include "menus/fade_system.h"

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/persistent_instance.h"
#include "menus/fade_events.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Forgeline {
namespace {

engine::Ref<FadeSystem> g_instance;

constexpr const char* kFaderController = "_Animator/Fader";
// Above every screen and ad view; only the consent dialogue (which must never be hidden) sits higher.
constexpr int kFaderSortingOrder = 31000;

// Both orientations draw the same thing, a black screen-filling canvas; the canvas takes the
// screen's size, so one builder serves both and only the name differs.
engine::GameObject* BuildFader(const std::string& name, engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  root->AddComponent<engine::Canvas>()->sortingOrder = kFaderSortingOrder;
  auto* group = root->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.0f;
  group->blocksRaycasts = false;
  engine::GameObject* screen = engine::GameObject::CreateWith<engine::RectTransform>("Screen", root->transform());
  static_cast<engine::RectTransform*>(screen->transform())->Stretch();
  screen->AddComponent<engine::Image>()->color = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  auto* animator = root->AddComponent<engine::Animator>();
  animator->SetController(kFaderController);
  root->AddComponent<FadeEvents>();
  root->AddComponent<FaderScreen>();
  return root;
}

}  // namespace

void RegisterFaders() {
  if (!engine::Resources::HasPrefab(FadeSystem::kFaderLandscape)) {
    engine::Resources::RegisterPrefab(
        FadeSystem::kFaderLandscape, [](engine::Transform* parent) { return BuildFader("Fader (Landscape)", parent); });
  }
  if (!engine::Resources::HasPrefab(FadeSystem::kFaderPortrait)) {
    engine::Resources::RegisterPrefab(FadeSystem::kFaderPortrait,
                                      [](engine::Transform* parent) { return BuildFader("Fader (Portrait)", parent); });
  }
}

FadeSystem* FadeSystem::Instance() { return g_instance.get(); }

void FadeSystem::Awake() {
  if (!ClaimPersistentInstance(g_instance, this, "menus.FadeSystem")) return;
  InitializeFade();
}

void FadeSystem::OnDestroy() { ReleasePersistentInstance(g_instance, this); }

void FadeSystem::InitializeFade() {
  RegisterFaders();
  const bool portrait = Shared::SharedUtils::GameOrientation() == Shared::Orientation::Portrait;
  const char* path = portrait ? kFaderPortrait : kFaderLandscape;
  if (engine::Resources::Instantiate(path, transform()) == nullptr) {
    engine::Log::Error(std::string("Fader resource not found: ") + path);
  }
  fadeAnim = GetComponentInChildren<engine::Animator>(true);
}

void FadeSystem::LoadScene(std::optional<std::string> sceneName) {
  if (engine::Animator* animator = fadeAnim.get()) animator->SetTrigger("FadeOut");
  if (sceneName) SceneName = std::move(sceneName);
  OnSceneLoaded.Subscribe(this, &FadeSystem::OnLoadSceneCompleted);
  // Without a fader no fade-out will ever report back; change the scene at once rather than never.
  if (!fadeAnim) OnLoadSceneCompleted();
}

void FadeSystem::OnLoadSceneCompleted() {
  if (SceneName) engine::SceneManager::LoadScene(*SceneName);
  OnSceneLoaded.Unsubscribe(this, &FadeSystem::OnLoadSceneCompleted);
  SceneName.reset();
  if (engine::Animator* animator = fadeAnim.get()) {
    // A request that arrived while the screen was covering has been served by this load; its
    // trigger must not start a second fade-out that nothing would ever uncover.
    animator->ResetTrigger("FadeOut");
    animator->SetTrigger("FadeIn");
  }
}

}  // namespace LumoraInteractive::Forgeline
