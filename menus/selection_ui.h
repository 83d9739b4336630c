#pragma once
// The player-selection screen's own records: Selection_UI, the references to its controls, and
// PlayerAttributes, one selectable character with its texts, model, attribute values and the way it
// is unlocked. (The gameplay scene's record of the same name lives in GameController and pairs a
// character with its on-screen controls; the two never meet.)

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/framework_enums.h"

namespace LumoraInteractive::Forgeline {

struct Selection_UI {
  engine::Ref<engine::Text> PlayerName;
  engine::Ref<engine::Text> PlayerInfoText;          // unlock hint of a locked character
  engine::Ref<engine::GameObject> PlayerInfoObject;  // holds the hint; shown for a locked character
  engine::Ref<engine::Text> CoinsAmount;
  engine::Ref<engine::Button> PurchaseButton_Virtual;
  engine::Ref<engine::Text> PurchaseAmount_Virtual;
  std::vector<engine::Ref<engine::Image>> AtrributeFillBars;  // one filled image per attribute
  engine::Ref<engine::Button> PlayLevel;
  engine::Ref<engine::Button> NextPlayer;
  engine::Ref<engine::Button> PreviousPlayer;
};

struct PlayerAttributes {
  std::string PlayerName;
  engine::Ref<engine::GameObject> PlayerObject;  // the model; only the shown character's is active
  std::string PlayerInfo;                        // unlock hint
  std::vector<std::int32_t> Attributes;          // 0 to 100 each; v fills its bar to v / 100
  ItemPurchaseTypes PurchaseType = ItemPurchaseTypes::None;
  std::int32_t VirtualItemPrice = 0;  // coins, for VirtualItem
  std::int32_t LevelRequired = 0;     // for LevelBased

  [[nodiscard]] const std::string& GetPlayerName() const { return PlayerName; }
  [[nodiscard]] bool LevelBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::LevelBased; }
  [[nodiscard]] bool VirtualItemBasedUnlock() const { return PurchaseType == ItemPurchaseTypes::VirtualItem; }
};

}  // namespace LumoraInteractive::Forgeline
