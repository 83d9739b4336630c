/*
 * Shows a notification as a small box in the upper right of the screen, one at a time.
 * ShowNotificationToast clears earlier toasts, instantiates the prefab and fills in the texts;
 * from then on the toast counts its own time in Update and destroys its object.
 */
#include "platform/native/notification_toast.h"

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "platform/native/local_notifications.h"

namespace platform::native {
namespace {

using glm::vec2;
using glm::vec4;

// Above the game's screens, below a native dialogue.
constexpr int kToastSortingOrder = 32400;

void RegisterToastPrefab() {
  // This runs before each toast, so a prefab already registered under the name is kept.
  if (engine::Resources::HasPrefab(LocalNotifications::kToastPrefab)) return;
  engine::Resources::RegisterPrefab(LocalNotifications::kToastPrefab, [](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("NotificationToast", parent);
    root->AddComponent<engine::Canvas>()->sortingOrder = kToastSortingOrder;
    auto* toast = root->AddComponent<NotificationToast>();
    engine::Image* box = engine::ui_builder::Box("Box", root->transform(), vec2(0.66f, 0.84f), vec2(0.98f, 0.98f),
                                                 vec4(0.12f, 0.13f, 0.16f, 0.92f));
    // The box takes no pointer input, so the game beneath it can still be pressed.
    box->raycastTarget = false;
    toast->Title = engine::ui_builder::Label("Title", box->transform(), vec2(0.05f, 0.55f), vec2(0.95f, 0.95f), 18,
                                             engine::TextAnchor::MiddleLeft, vec4(1.0f));
    toast->Body = engine::ui_builder::Label("Body", box->transform(), vec2(0.05f, 0.05f), vec2(0.95f, 0.55f), 15,
                                            engine::TextAnchor::MiddleLeft, vec4(0.85f, 0.87f, 0.9f, 1.0f));
    return root;
  });
}

}  // namespace

void NotificationToast::Update() {
  // Unscaled time lets the toast run out even while the game's time is slowed or stopped.
  shownFor_ += engine::Time::unscaledDeltaTime;
  if (shownFor_ >= Seconds) engine::Destroy(gameObject());
}

NotificationToast* ShowNotificationToast(const std::string& title, const std::string& body) {
  // Earlier toasts go first, since every toast uses the same anchors and would cover the last one.
  ClearNotificationToasts();
  RegisterToastPrefab();
  engine::GameObject* root = engine::Resources::Instantiate(LocalNotifications::kToastPrefab);
  if (root == nullptr) return nullptr;
  // Keeps the toast through a scene load, so it still gets its full time.
  engine::DontDestroyOnLoad(root);
  auto* toast = root->GetComponent<NotificationToast>();
  if (engine::Text* t = toast->Title.get()) t->text = title;
  if (engine::Text* b = toast->Body.get()) b->text = body;
  return toast;
}

void ClearNotificationToasts() {
  for (NotificationToast* toast : engine::FindObjectsOfType<NotificationToast>(true))
    engine::Destroy(toast->gameObject());
}

}  // namespace platform::native
