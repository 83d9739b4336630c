#pragma once
// Internal to platform/ads: the per-engine service that runs the simulated networks' pending work and
// keeps what they show on screen. SDK code goes through ad_sim_runtime.h and ad_display.h instead.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "platform/ads/ad_display.h"
#include "platform/ads/ad_sim_runtime.h"

namespace platform::ads::detail {

class AdSimService final : public engine::EngineService {
 public:
  struct Task {
    TaskId id = 0;
    double due = 0.0;
    std::int64_t notBeforeFrame = 0;  // never in the frame that asked for it
    std::function<void()> fn;
  };
  struct Overlay {
    ShowId id = 0;
    Network network = Network::AdColony;
    AdFormat format = AdFormat::Interstitial;
    engine::Ref<engine::GameObject> root;
    std::function<void(const CloseInfo&)> onClosed;
    bool clicked = false;
    TaskId autoClose = 0;
  };
  struct Banner {
    BannerId id = 0;
    Network network = Network::AdColony;
    BannerPosition position = BannerPosition::Bottom;
    engine::Ref<engine::GameObject> root;
  };

  AdSimService();
  ~AdSimService() override;
  void EarlyFrame() override;

  TaskId Add(float delay, std::function<void()> fn);
  void Cancel(TaskId id);
  [[nodiscard]] int pending() const { return static_cast<int>(tasks_.size()); }

  std::vector<Overlay> overlays;  // bottom to top
  std::vector<Banner> banners;
  std::uint64_t nextShowId = 1;

 private:
  std::vector<Task> tasks_;
  TaskId nextTask_ = 1;
};

// The live engine's service, created on first use; null when no engine exists.
AdSimService* Service();
// The live engine's service if it exists, never creating one (for cancelling and taking things away,
// which may happen while the engine is being torn down).
AdSimService* ExistingService();

}  // namespace platform::ads::detail
