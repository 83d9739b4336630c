#include "engine/web/web_settings.h"

#include <cstdlib>
#include <cstring>

#include "engine/process_wide.h"

namespace engine {

bool WebSettings::LoopbackOnly() {
  // Read at every request so a test or a launcher can set the switch at any time. Any value but
  // empty or "0" counts as on: a typo must not open the way out of the machine.
  const char* value = std::getenv("SKYLINE_LOOPBACK_ONLY");
  return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void WebSettings::EnsureRegistered() { static const ResetHook reset("engine.WebSettings", &WebSettings::Reset); }

void WebSettings::Reset() {
  maxBodyBytes = kDefaultMaxBodyBytes;
  caBundleFile.clear();
}

}  // namespace engine
