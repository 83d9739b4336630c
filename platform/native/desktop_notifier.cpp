/*
 * Shows and closes desktop notifications through libnotify, deciding on first use whether the
 * service can be reached. Show and Close both pass through that check and do nothing when it
 * fails. A failed Show also marks the service unreachable for the rest of the notifier's life, so
 * later calls return at once and the caller falls back to its own display.
 */
#include "platform/native/desktop_notifier.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>

#include "engine/application.h"
#include "engine/log.h"

namespace platform::native {
namespace {

constexpr const char* kLogPrefix = "Local notifications: ";

// Asking GLib for the session bus without one advertised may start a bus of its own; never do that.
bool SessionBusAdvertised() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && address[0] != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] == '\0') return false;
  std::error_code ec;
  // The error_code overload reports a missing path as false instead of throwing.
  return std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
}

class LibnotifyNotifier final : public DesktopNotifier {
 public:
  std::optional<std::uint32_t> Show(const std::string& title, const std::string& body, const std::string& iconPath,
                                    const std::string& soundPath) override {
    if (!Reachable()) return std::nullopt;
    NotifyNotification* n =
        notify_notification_new(title.c_str(), body.c_str(), iconPath.empty() ? nullptr : iconPath.c_str());
    // The new variant carries a floating reference that the notification takes over, so it is not
    // released here.
    if (!soundPath.empty()) notify_notification_set_hint(n, "sound-file", g_variant_new_string(soundPath.c_str()));
    GError* error = nullptr;
    std::optional<std::uint32_t> id;
    if (notify_notification_show(n, &error)) {
      gint shownId = 0;
      // The service assigns the id while showing, so it can be read only after a successful show.
      g_object_get(n, "id", &shownId, nullptr);
      id = static_cast<std::uint32_t>(shownId);
    } else {
      // Unreachable from now on: every further try would wait for the same failure.
      engine::Log::Info(std::string(kLogPrefix) + "the desktop notification service did not answer (" +
                        (error != nullptr ? error->message : "no reason given") + "); showing them in the game.");
      if (error != nullptr) g_error_free(error);
      reachable_ = false;
    }
    g_object_unref(n);
    return id;
  }

  void Close(std::uint32_t id) override {
    if (!Reachable()) return;
    NotifyNotification* n = notify_notification_new("", nullptr, nullptr);
    // Show keeps no notification object, so a blank one is given the stored id to tell the service
    // which to close.
    g_object_set(n, "id", static_cast<gint>(id), nullptr);
    GError* error = nullptr;
    if (!notify_notification_close(n, &error) && error != nullptr) g_error_free(error);
    g_object_unref(n);
  }

 private:
  bool Reachable() {
    // checked_ stays true after the first call, so a reachable_ cleared by Show is never probed
    // again.
    if (!checked_) {
      checked_ = true;
      // The bus test comes first, and short-circuiting keeps notify_init from running without a
      // bus.
      reachable_ =
          SessionBusAdvertised() && (notify_is_initted() || notify_init(engine::Application::productName.c_str()));
      if (!reachable_) {
        engine::Log::Info(std::string(kLogPrefix) +
                          "no desktop notification service is reachable; notifications show in the game.");
      }
    }
    return reachable_;
  }

  bool checked_ = false;
  bool reachable_ = false;
};

}  // namespace

std::unique_ptr<DesktopNotifier> MakeSystemDesktopNotifier() { return std::make_unique<LibnotifyNotifier>(); }

}  // namespace platform::native
