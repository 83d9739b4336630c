/*
 * Holds one control record in an engine service; EarlyFrame passes it to the source uncleared, so
 * unwritten fields keep their values.
 */
#include "platform/controls/control_input.h"

#include <utility>

namespace platform {

ControlState& ControlInput::State() { return engine::Engine::Current().Service<ControlInput>().state_; }

void ControlInput::SetSource(Source source) {
  engine::Engine::Current().Service<ControlInput>().source_ = std::move(source);
}

void ControlInput::EarlyFrame() {
  if (source_) source_(state_);
}

}  // namespace platform
