#pragma once
// The native-services stand-in for what the menus ask of the phone: alert dialogues, the share sheet,
// the in-app review prompt and opening a link. (Local notifications: local_notifications.h.)
//
// Every request shows a modal in-game dialogue (the prefab "Platform/Native/Dialogue", drawn above
// every screen and ad view, with a backdrop that takes all pointer input) and is recorded. One
// dialogue is open at a time, as on the phone; a request made while one is open waits its turn.
// Scene loads leave an open dialogue alone. A completion tied to an owner object is dropped if that
// object is gone by the time the player answers.
//
//   ShowAlert("Purchase Failed", " You need 500 coins to buy this item.", {"Ok"});
//   ShowAlert("Confirm your purchase", text, {"Purchase", "Cancel"},
//             [this](const std::string& label) { ConfirmItemPurchase(label); }, this);
//   ShowShareSheet({text, url, touch}, [this](int result) { FinishedSharing(result); }, this);
//   RequestReview();
//   OpenURL("https://example.invalid/more-games");
//
// Automation (the scripted runner, tests) reads and answers what is open with the calls at the end.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object.h"

namespace platform::native {

// ---- Requests -------------------------------------------------------------------------------------

using AlertCompletion = std::function<void(const std::string& pressedLabel)>;
using ShareCompletion = std::function<void(int result)>;

// The share sheet's result codes. Other services may report more; the game only tells closed apart.
enum class ShareResult : std::int32_t { Closed = 0, Shared = 1 };

struct ShareSheet {
  std::string text;
  std::string url;
  glm::vec2 anchor{0.0f};  // screen pixels (origin lower left) the popover points at
};

// A modal dialogue with a title, a message and one or more buttons; the pressed button's label goes
// to `completion`. With no buttons it gets a single "Ok". Returns the request's id.
int ShowAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
              AlertCompletion completion = {}, const engine::Object* owner = nullptr);

// The share sheet: "Copy Link" puts the text and link on the clipboard and reports Shared; "Close"
// reports Closed. Returns the request's id.
int ShowShareSheet(const ShareSheet& sheet, ShareCompletion completion = {}, const engine::Object* owner = nullptr);

// The store's rating prompt: the player picks one to five stars or "Not Now". Like the phone's, it
// tells the game nothing back.
int RequestReview();

// Opens a link through the engine (which accepts http, https, market and itms-apps only) and records
// the request, whether or not the engine took it. Returns what the engine returned.
bool OpenURL(const std::string& url);

// ---- What was asked (automation and tests) --------------------------------------------------------

enum class DialogKind : std::int32_t { Alert = 0, ShareSheet = 1, ReviewPrompt = 2 };
std::string ToString(DialogKind kind);

struct DialogRecord {
  int id = 0;
  DialogKind kind = DialogKind::Alert;
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  std::optional<std::string> answer;  // the label pressed, once answered
  ShareSheet share;                   // share sheets only
  std::optional<int> shareResult;     // share sheets only, once answered
};

struct UrlRequest {
  std::string url;
  bool opened = false;  // whether the engine accepted the link
};

// The dialogue on screen now, or null.
[[nodiscard]] const DialogRecord* OpenDialog();
// Presses the open dialogue's button with this label, as the player would. False (nothing happens)
// when nothing is open or it has no such button.
bool AnswerOpenDialog(const std::string& label);
// Closes the open share sheet with any result code the service might report. False when the open
// dialogue is not a share sheet.
bool AnswerShareSheet(int result);
// Every request of this run, oldest first, answered or not.
[[nodiscard]] const std::vector<DialogRecord>& DialogHistory();
[[nodiscard]] std::vector<DialogRecord> DialogHistory(DialogKind kind);
[[nodiscard]] const std::vector<UrlRequest>& UrlRequests();

// The prefab every request shows.
inline constexpr const char* kDialoguePrefab = "Platform/Native/Dialogue";
// Sorting order of the dialogue's canvas: above the consent dialogue and every ad view.
inline constexpr int kDialogueSortingOrder = 32500;

}  // namespace platform::native
