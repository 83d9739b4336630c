#include "mediation/rewarded_video_event.h"

#include <algorithm>
#include <cstring>

#include "engine/reset_registry.h"

namespace LumoraInteractive::Coinwell {
namespace {

bool OwnerGone(const auto& s) { return s.hasOwner && engine::detail::ResolveObject(s.owner) == nullptr; }

}  // namespace

void RewardedVideoCompletedEvent::EnsureResetRegistered() {
  // The event is process-wide; tests must not see each other's subscribers. Once only: the registry
  // itself is main-thread state, and subscriptions may come from any thread.
  std::call_once(resetRegistered_,
                 [this] { engine::ResetRegistry::Add("mediation.OnRewardedVideoCompleted", [this] { Clear(); }); });
}

bool RewardedVideoCompletedEvent::Replace(const std::function<bool(List&)>& edit) {
  std::shared_ptr<const List> current = list_.load();
  for (;;) {
    auto next = std::make_shared<List>();
    next->reserve(current->size() + 1);
    for (const Subscriber& s : *current) {
      if (!OwnerGone(s)) next->push_back(s);
    }
    const bool pruned = next->size() != current->size();
    const bool changed = edit(*next);
    if (!changed && !pruned) return false;
    if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return changed;
    // Another change won the race: `current` now holds it; build again on top of it.
  }
}

RewardedVideoCompletedEvent::Token RewardedVideoCompletedEvent::Add(Subscriber subscriber) {
  EnsureResetRegistered();
  subscriber.token = nextToken_.fetch_add(1);
  const Token token = subscriber.token;
  Replace([&subscriber](List& list) {
    list.push_back(subscriber);
    return true;
  });
  return token;
}

RewardedVideoCompletedEvent::Token RewardedVideoCompletedEvent::Subscribe(OnRewardedVideoComplete handler,
                                                                          const engine::Object* owner) {
  Subscriber s;
  s.call = std::move(handler);
  if (owner != nullptr) {
    s.owner = owner->handle();
    s.hasOwner = true;
  }
  return Add(std::move(s));
}

bool RewardedVideoCompletedEvent::Unsubscribe(Token token) {
  return Replace([token](List& list) {
    const auto it = std::find_if(list.begin(), list.end(), [token](const Subscriber& s) { return s.token == token; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  });
}

bool RewardedVideoCompletedEvent::RemoveBound(const void* target, const engine::Component::MethodKey& key) {
  return Replace([target, &key](List& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (it->hasKey && it->target == target && it->key == key) {
        list.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  });
}

void RewardedVideoCompletedEvent::Invoke(PlacementNames Placement) const {
  const std::shared_ptr<const List> snapshot = list_.load();
  for (const Subscriber& s : *snapshot) {
    if (OwnerGone(s)) continue;
    if (s.call) s.call(Placement);
  }
}

std::size_t RewardedVideoCompletedEvent::Count() const { return list_.load()->size(); }

void RewardedVideoCompletedEvent::Clear() { list_.store(std::make_shared<const List>()); }

}  // namespace LumoraInteractive::Coinwell
