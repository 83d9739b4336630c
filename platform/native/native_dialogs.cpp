/*
 * Queues modal requests and shows them one at a time. The request functions build a DialogRecord
 * and pass it to Enqueue, which files it in the history and puts its completion in the queue; the
 * two are joined by id. Player presses and scripted answers both end in Finish, which removes the
 * front request, records the answer, destroys the view, runs the completion and opens the next
 * request. The front of the queue is the open request, even when its view is missing.
 */
#include "platform/native/native_dialogs.h"

#include <SDL.h>
#include <array>

#include <algorithm>
#include <deque>
#include <utility>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/enum_names.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "platform/native/native_dialog_view.h"

namespace platform::native {
namespace {

constexpr const char* kCopyLink = "Copy Link";
constexpr const char* kClose = "Close";
constexpr const char* kNotNow = "Not Now";

// The owner is kept as a handle so that its destruction can be noticed later; hasOwner tells a
// request made without an owner from one whose owner has gone.
struct Pending {
  int id = 0;
  AlertCompletion onLabel;
  ShareCompletion onShare;
  engine::Handle owner;
  bool hasOwner = false;
};

// Per engine, as a launch of the game is: what is open, what waits, what was asked.
class DialogService final : public engine::EngineService {
 public:
  int Enqueue(DialogRecord record, AlertCompletion onLabel, ShareCompletion onShare, const engine::Object* owner) {
    record.id = nextId_++;
    Pending pending{record.id, std::move(onLabel), std::move(onShare), {}, owner != nullptr};
    if (owner != nullptr) pending.owner = owner->handle();
    // The record must be in the history before OpenFront runs, since that looks it up there by id.
    history_.push_back(std::move(record));
    queue_.push_back(std::move(pending));
    OpenFront();
    return history_.back().id;
  }

  // The pointer leads into history_, so it must not be kept across a new request, which may
  // reallocate the vector.
  [[nodiscard]] const DialogRecord* Open() const { return queue_.empty() ? nullptr : Find(queue_.front().id); }

  bool Press(int id, const std::string& label) {
    const DialogRecord* open = Open();
    // The id check refuses a press from a dialogue that is no longer in front: once request 1 is
    // answered and 2 is open, a late press carrying 1 does nothing.
    if (open == nullptr || open->id != id) return false;
    if (std::find(open->buttons.begin(), open->buttons.end(), label) == open->buttons.end()) return false;
    if (open->kind == DialogKind::ShareSheet) {
      if (label == kClose) return Finish(label, static_cast<int>(ShareResult::Closed));
      if (!CopyToClipboard(open->share)) return false;  // the sheet stays open; the player can still close it
      return Finish(label, static_cast<int>(ShareResult::Shared));
    }
    return Finish(label, std::nullopt);
  }

  // No button was pressed here, so the record gets a shareResult while its answer stays empty.
  bool AnswerShare(int result) {
    const DialogRecord* open = Open();
    if (open == nullptr || open->kind != DialogKind::ShareSheet) return false;
    return Finish(std::nullopt, result);
  }

  void AddUrl(UrlRequest request) { urls_.push_back(std::move(request)); }
  [[nodiscard]] const std::vector<DialogRecord>& history() const { return history_; }
  [[nodiscard]] const std::vector<UrlRequest>& urls() const { return urls_; }

  // Something destroyed the open dialogue's object without answering it (a test, a stray cleanup):
  // show it again, since the request is still waiting for the player.
  void EarlyFrame() override {
    if (!queue_.empty() && !view_) {
      // OpenFront returns at once while shownId_ matches the front request, so it is reset first.
      // This also retries a request whose prefab could not be built earlier.
      shownId_ = 0;
      OpenFront();
    }
  }

 private:
  [[nodiscard]] const DialogRecord* Find(int id) const {
    for (const DialogRecord& r : history_) {
      if (r.id == id) return &r;
    }
    return nullptr;
  }
  DialogRecord* Find(int id) { return const_cast<DialogRecord*>(std::as_const(*this).Find(id)); }

  void OpenFront() {
    // With request 1 open and 2 waiting, shownId_ and the front id are both 1 and nothing happens.
    // Ids start at 1, so a shownId_ of 0 matches no request; it stays 0 when building the view
    // fails.
    if (queue_.empty() || shownId_ == queue_.front().id) return;
    const DialogRecord* record = Find(queue_.front().id);
    RegisterDialoguePrefab();
    engine::GameObject* root = engine::Resources::Instantiate(kDialoguePrefab);
    auto* view = root != nullptr ? root->GetComponent<NativeDialogView>() : nullptr;
    if (view == nullptr) {
      engine::Log::Error("Native dialogue: the prefab could not be built; the request waits unanswered.");
      return;
    }
    engine::DontDestroyOnLoad(root);
    view->Show(*record);
    view_ = view;
    shownId_ = record->id;
  }

  // The queue must not be empty; Press and AnswerShare check this through Open. The request is
  // taken off and its record filled in before the completion runs, because the completion may make
  // new requests, which change the queue and can move the records. If 2 is waiting when the
  // completion of 1 asks for 3, then 2 opens and 3 waits.
  bool Finish(std::optional<std::string> label, std::optional<int> shareResult) {
    Pending pending = std::move(queue_.front());
    queue_.pop_front();
    DialogRecord* record = Find(pending.id);
    record->answer = label;
    record->shareResult = shareResult;
    if (NativeDialogView* view = view_.get()) engine::Destroy(view->gameObject());
    view_.reset();
    shownId_ = 0;
    // A vanished owner only silences the completion; the answer is already recorded and the queue
    // still moves on.
    const bool ownerAlive = !pending.hasOwner || engine::detail::ResolveObject(pending.owner) != nullptr;
    if (ownerAlive) {
      // The tests ask whether a result is present, not whether it is nonzero, so Closed (0) is
      // reported too. A share sheet's button press brings both a label and a result, and the
      // result decides which completion runs.
      if (shareResult && pending.onShare) pending.onShare(*shareResult);
      if (!shareResult && pending.onLabel && label) pending.onLabel(*label);
    }
    OpenFront();  // the next waiting request, unless the completion already opened one
    return true;
  }

  static bool CopyToClipboard(const ShareSheet& sheet) {
    const std::string text = sheet.url.empty() ? sheet.text : sheet.text + "\n" + sheet.url;
    // SDL_SetClipboardText returns 0 on success. The video check comes first because SDL's
    // clipboard belongs to its video subsystem.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) {
      engine::Log::Warning("Share sheet: there is no clipboard to copy to; close the sheet instead.");
      return false;
    }
    return true;
  }

  std::deque<Pending> queue_;  // front: the open dialogue
  std::vector<DialogRecord> history_;
  std::vector<UrlRequest> urls_;
  engine::Ref<NativeDialogView> view_;
  int shownId_ = 0;
  int nextId_ = 1;
};

// Looked up on each call rather than cached, so that queue, history and ids are those of the
// current engine.
DialogService& Service() { return engine::Engine::Current().Service<DialogService>(); }

}  // namespace

constexpr std::array<engine::EnumMember<DialogKind>, 3> kDialogKindNames{{
    {DialogKind::Alert, "Alert"},
    {DialogKind::ShareSheet, "ShareSheet"},
    {DialogKind::ReviewPrompt, "ReviewPrompt"},
}};

std::string ToString(DialogKind kind) { return engine::NameIn(kDialogKindNames, kind); }

int ShowAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
              AlertCompletion completion, const engine::Object* owner) {
  if (buttons.empty()) buttons.emplace_back("Ok");
  DialogRecord record;
  record.kind = DialogKind::Alert;
  record.title = title;
  record.message = message;
  record.buttons = std::move(buttons);
  return Service().Enqueue(std::move(record), std::move(completion), {}, owner);
}

int ShowShareSheet(const ShareSheet& sheet, ShareCompletion completion, const engine::Object* owner) {
  DialogRecord record;
  record.kind = DialogKind::ShareSheet;
  record.title = "Share";
  record.message = sheet.url.empty() ? sheet.text : sheet.text + "\n" + sheet.url;
  record.buttons = {kCopyLink, kClose};
  // The sheet is stored whole because it is needed after this call: the view places the panel by
  // its anchor, and Press copies its text and link.
  record.share = sheet;
  return Service().Enqueue(std::move(record), {}, std::move(completion), owner);
}

int RequestReview() {
  DialogRecord record;
  record.kind = DialogKind::ReviewPrompt;
  record.title = "Enjoying " + engine::Application::productName + "?";
  record.message = "Tap a number of stars to rate it on the store.";
  // Six labels are more than two, so the view stacks them in rows. With no completion passed, the
  // choice ends up only in the record's answer.
  record.buttons = {"1", "2", "3", "4", "5", kNotNow};
  return Service().Enqueue(std::move(record), {}, {}, nullptr);
}

bool OpenURL(const std::string& url) {
  const bool opened = engine::Application::OpenURL(url);
  Service().AddUrl({url, opened});
  return opened;
}

const DialogRecord* OpenDialog() { return Service().Open(); }

bool AnswerOpenDialog(const std::string& label) {
  const DialogRecord* open = Service().Open();
  // Going through Press with the front id gives scripted answers the same checks as a click,
  // including the clipboard copy for "Copy Link".
  return open != nullptr && Service().Press(open->id, label);
}

bool AnswerShareSheet(int result) { return Service().AnswerShare(result); }

const std::vector<DialogRecord>& DialogHistory() { return Service().history(); }

// Returns copies, which stay valid when later requests grow the history, but do not pick up
// answers given afterwards.
std::vector<DialogRecord> DialogHistory(DialogKind kind) {
  std::vector<DialogRecord> out;
  for (const DialogRecord& r : Service().history()) {
    if (r.kind == kind) out.push_back(r);
  }
  return out;
}

const std::vector<UrlRequest>& UrlRequests() { return Service().urls(); }

namespace detail {
bool PressDialogButton(int id, const std::string& label) { return Service().Press(id, label); }
}  // namespace detail

}  // namespace platform::native
