#pragma once
// What the mediator asks of its analytics adapter: scene and level milestones from the game's ad
// facade, and house-ad impressions and clicks from the cross-promotion views. Level indices arrive as
// text; the mediator turns the game's integers into their decimal text.

#include <string>

#include "project/shared_enums.h"

namespace LumoraInteractive::Coinwell {

using ::LumoraInteractive::Shared::AdTypes;

class IAnalyticsBase {
 public:
  virtual ~IAnalyticsBase() = default;
  virtual void InitializeAnalytics() = 0;
};

class ISceneEvents {
 public:
  virtual ~ISceneEvents() = default;
  virtual void SceneLoadEvent(const std::string& LevelName) = 0;
  virtual void SceneLoadEvent(const std::string& LevelName, int LevelIndex) = 0;
};

class ILevelEvents {
 public:
  virtual ~ILevelEvents() = default;
  virtual void LevelStartEvent(const std::string& LevelIndex) = 0;
  virtual void LevelWinEvent(const std::string& LevelIndex) = 0;
  virtual void LevelFailedEvent(const std::string& LevelIndex) = 0;
};

class ICrossPromoEvents {
 public:
  virtual ~ICrossPromoEvents() = default;
  virtual void CrossPromoAdDisplayed(AdTypes adType, const std::string& ApplicationName) = 0;
  virtual void CrossPromoAdClicked(AdTypes adType, const std::string& ApplicationName) = 0;
};

// The analytics adapter the mediator holds offers all four.
class IAnalyticsAdapter : public IAnalyticsBase, public ISceneEvents, public ILevelEvents, public ICrossPromoEvents {};

}  // namespace LumoraInteractive::Coinwell
