#pragma once
// Where a due notification is shown on the desktop. The default talks to the desktop's
// notification service (libnotify over the session bus) and reports itself unreachable, never
// failing, when there is no bus or no service; the game then shows a toast instead. Tests put a
// recording notifier in its place.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::native {

class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  // The service's id of the shown notification, or nullopt when it could not be shown.
  virtual std::optional<std::uint32_t> Show(const std::string& title, const std::string& body,
                                            const std::string& iconPath, const std::string& soundPath) = 0;
  virtual void Close(std::uint32_t id) = 0;
};

// The desktop's notification service. It only tries the session bus when one is advertised
// (DBUS_SESSION_BUS_ADDRESS, or the bus socket in XDG_RUNTIME_DIR), so it never starts a bus.
std::unique_ptr<DesktopNotifier> MakeSystemDesktopNotifier();

}  // namespace platform::native
