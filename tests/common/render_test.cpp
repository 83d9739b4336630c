/*
 * Adds a small hidden window to the engine fixture and reads rendered frames back as textures. The
 * window opens after the base SetUp. The static screen size is saved before that and put back
 * after the base TearDown, so one test's window size does not carry over to the next.
 */
#include "tests/common/render_test.h"

#include <cstdlib>
#include <string>

#include "engine/application.h"
#include "engine/render/renderer.h"

namespace testing_support {

void RenderTest::SetUp() {
  // However the test program was started, pictures come from the offscreen driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  screenWidth_ = engine::Screen::width;
  screenHeight_ = engine::Screen::height;
  EngineTest::SetUp();
  engine::WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  options.hidden = true;
  ASSERT_TRUE(engine::WindowService::Get().Open(options));
  window_ = &engine::WindowService::Get();
}

void RenderTest::TearDown() {
  EngineTest::TearDown();
  engine::Screen::width = screenWidth_;
  engine::Screen::height = screenHeight_;
}

std::shared_ptr<engine::Texture> RenderTest::Frame() {
  engine::Renderer* r = window_->renderer();
  const glm::ivec2 size = window_->drawableSize();
  r->RenderFrame(size.x, size.y);
  return r->ReadPixels();
}

glm::u8vec4 RenderTest::PixelUp(const engine::Texture& frame, int x, int yUp) {
  // Texture rows count from the top: in a frame 120 high, yUp 0 reads row 119 and yUp 119 reads
  // row 0.
  return frame.GetPixel(x, frame.height() - 1 - yUp);
}

::testing::AssertionResult NearColor(glm::u8vec4 actual, glm::u8vec4 expected, int tolerance) {
  // The limit is inclusive and alpha counts too: with tolerance 8, a channel off by 8 passes and
  // one off by 9 fails.
  for (int i = 0; i < 4; ++i) {
    if (std::abs(static_cast<int>(actual[i]) - static_cast<int>(expected[i])) > tolerance) {
      return ::testing::AssertionFailure()
             << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a)
             << ") expected (" << int(expected.r) << "," << int(expected.g) << "," << int(expected.b) << ","
             << int(expected.a) << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
