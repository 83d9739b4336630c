#pragma once
// What a simulated ad looks like on screen.
//
// A shown interstitial or rewarded video is a full-screen overlay above everything else: a panel, a
// text naming the network and the format, a call-to-action button and a close button. Closing it (the
// button, CloseShownAd for automation, or its own timer) removes it at once and tells the network in
// the next frame. A shown banner is a strip at the top or bottom of the screen until it is hidden.
// Several overlays stack; the newest is on top and closes first.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "platform/ads/ad_network_sim.h"

namespace platform::ads {

using ShowId = std::uint64_t;    // 0 is "nothing shown"
using BannerId = std::uint64_t;  // 0 is "no banner"

struct CloseInfo {
  bool clicked = false;  // the call-to-action was clicked while it showed
  bool byPlayer = true;  // false when it closed itself after its duration
};

struct ShownAd {
  ShowId id = 0;
  Network network = Network::AdColony;
  AdFormat format = AdFormat::Interstitial;
  engine::GameObject* overlay = nullptr;  // the overlay's root object
};

enum class BannerPosition : std::int32_t { Top = 0, Bottom = 1 };
std::string ToString(BannerPosition position);

struct ShownBanner {
  BannerId id = 0;
  Network network = Network::AdColony;
  BannerPosition position = BannerPosition::Bottom;
  engine::GameObject* strip = nullptr;
};

// Puts up an overlay for `network`'s `format`. `onClosed` runs in the frame after it closes.
// `autoClose` > 0 closes it by itself after that many unscaled seconds.
ShowId ShowFullscreen(Network network, AdFormat format, std::function<void(const CloseInfo&)> onClosed,
                      float autoClose = 0.0f);
// Closes the topmost overlay as the player would; false when nothing is shown.
bool CloseShownAd();
// Clicks the topmost overlay's call-to-action; false when nothing is shown.
bool ClickShownAd();
// Takes an overlay away without telling its network (the SDK gave the ad up).
void DismissFullscreen(ShowId id);
[[nodiscard]] std::optional<ShownAd> TopShownAd();
[[nodiscard]] std::vector<ShownAd> ShownAds();

// Shows a banner strip; `onClick` runs (in the next frame) when the player clicks it.
BannerId ShowBannerStrip(Network network, BannerPosition position, std::function<void()> onClick = {});
void HideBannerStrip(BannerId id);
[[nodiscard]] std::vector<ShownBanner> ShownBanners();

}  // namespace platform::ads
