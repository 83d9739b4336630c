#pragma once
// The five on-screen forms of a house ad. Each is the component on the root of its view template
// (lumora_ads_templates.h); LumoraAds instantiates a template per show request and fills the view
// through one call. Filling stores the link and the name, puts pictures and texts into the widgets,
// wires the download button to OpenURL and reports "displayed" to the mediator; OpenURL opens the
// link, reports "clicked" and leaves the view on screen.
//
// The interstitial holds its close button back for three seconds of scaled game time, so at the
// pause time scale the countdown runs a hundred times slower.

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/image/sprite.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::LumoraAds {

using Picture = std::shared_ptr<engine::Sprite>;

// The widgets of an icon view, set in its template.
struct IconData {
  engine::Ref<engine::Text> Name;
  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Button> DownloadBtn;
};

// The widgets of the banner, interstitial and native views, set in their templates; each view uses
// the ones it names.
struct InterstitialData {
  engine::Ref<engine::Text> Name;
  engine::Ref<engine::Text> PromoText;
  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Image> AdBG;
  engine::Ref<engine::Image> AdImage;
  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::Image> CloseFill;  // filled 0 to 1 while the close button is held back
  engine::Ref<engine::Button> DownloadBtn;
};

// What every view shares: the link and name of the promoted game, and the tap.
class LumoraAdsView : public engine::Component {
 public:
  std::string appURL;   // the promoted game's download link
  std::string appName;  // the promoted game's name

  // Opens appURL and reports a click; the view stays.
  void OpenURL();

 protected:
  [[nodiscard]] virtual ::LumoraInteractive::Shared::AdTypes Kind() const = 0;
  void Fill(const std::string& name, const std::string& url);  // step 1 of filling
  void ReportDisplayed() const;
};

class LumoraAdsIcon : public LumoraAdsView {
 public:
  IconData Components;
  void CreateAd(const Picture& adIcon, const std::string& name, const std::string& url);

 protected:
  [[nodiscard]] ::LumoraInteractive::Shared::AdTypes Kind() const override;
};

class LumoraAdsBanner : public LumoraAdsView {
 public:
  InterstitialData Components;  // Icon, Name, PromoText, DownloadBtn
  void CreateAd(const Picture& adIcon, const std::string& name, const std::string& promo, const std::string& url);
  void CloseInterstitial();  // removes the view; the template wires its close control here

 protected:
  [[nodiscard]] ::LumoraInteractive::Shared::AdTypes Kind() const override;
};

class LumoraAdsInterstitial : public LumoraAdsView {
 public:
  static constexpr float CloseDelay = 3.0f;  // seconds of scaled time before the player may close it

  InterstitialData Components;  // all widgets
  float Timer = 0.0f;
  void CreateAd(const Picture& adImage, const Picture& adIcon, const std::string& name, const std::string& promo,
                const std::string& url);
  void CloseInterstitial();
  void Update() override;

 protected:
  [[nodiscard]] ::LumoraInteractive::Shared::AdTypes Kind() const override;
};

class LumoraAdsNative : public LumoraAdsView {
 public:
  InterstitialData Components;                   // Icon, AdImage, Name, PromoText, DownloadBtn
  engine::Ref<engine::GameObject> NativeObject;  // the panel the positioned variant moves
  void BuildAd(const Picture& adImage, const Picture& adIcon, const std::string& name, const std::string& promo,
               const std::string& url);
  void CreateAd(const Picture& adImage, const Picture& adIcon, const std::string& name, const std::string& promo,
                const std::string& url);
  void CreateAdWithPosition(float PosX, float PosY, const Picture& adImage, const Picture& adIcon,
                            const std::string& name, const std::string& promo, const std::string& url);

 protected:
  [[nodiscard]] ::LumoraInteractive::Shared::AdTypes Kind() const override;
};

class LumoraAdsVideo : public LumoraAdsView {
 public:
  engine::Ref<engine::Text> AppName;
  engine::Ref<engine::VideoPlayer> player;      // the player on the view's own object, taken when built
  engine::Ref<engine::GameObject> VideoObject;  // the panel the positioned variant moves
  engine::Ref<engine::Image> Screen;            // shows the player's frames

  // False (and nothing reported or wired) when the file cannot be opened; the caller removes the view.
  bool BuildAd(const std::string& videoUrl, const std::string& name, const std::string& appurl);
  bool CreateAd(const std::string& videoUrl, const std::string& name, const std::string& appurl);
  bool CreateAdWithPosition(float PosX, float PosY, const std::string& videoUrl, const std::string& name,
                            const std::string& appurl);
  void Update() override;

 protected:
  [[nodiscard]] ::LumoraInteractive::Shared::AdTypes Kind() const override;
};

}  // namespace LumoraInteractive::LumoraAds
