#pragma once
// A fresh engine with a small hidden window (SDL's offscreen driver: EGL, no display server), and
// reading pixels of the frame as a picture shows them (row 0 at the top).

#include <memory>

#include <glm/glm.hpp>

#include "engine/image/texture.h"
#include "engine/render/window_service.h"
#include "tests/common/engine_test.h"

namespace testing_support {

class RenderTest : public EngineTest {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  void SetUp() override;
  void TearDown() override;

  // Renders the frame as it stands (3D and UI) and reads it back.
  std::shared_ptr<engine::Texture> Frame();
  // One pixel of a frame given in UI coordinates (origin lower-left), as the UI tests place things.
  static glm::u8vec4 PixelUp(const engine::Texture& frame, int x, int yUp);

  engine::WindowService* window_ = nullptr;

 private:
  int screenWidth_ = 0, screenHeight_ = 0;
};

// Channel by channel within `tolerance`.
::testing::AssertionResult NearColor(glm::u8vec4 actual, glm::u8vec4 expected, int tolerance = 8);

}  // namespace testing_support
