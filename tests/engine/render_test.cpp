/*
 * Draws small scenes through the engine's renderer and checks single pixels, counters and log
 * lines. A typical test creates a camera, lights and primitives, then calls Frame() or Centre(),
 * which draw what stands in the scene at that moment. Lit surfaces are compared with loose bounds,
 * the clear colour and other known results with tight ones. Within a test, Destroy followed by
 * Step clears away one round before the next. The last two tests open the window themselves,
 * because they are about opening it failing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/image/image.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"
#include "tests/common/render_test.h"

using namespace engine;
using testing_support::NearColor;

namespace {

constexpr glm::u8vec4 kClear{10, 20, 30, 255};

class RenderSceneTest : public testing_support::RenderTest {
 protected:
  // A camera at z = -10 looking along +Z, clearing to kClear, and a sun shining straight ahead.
  Camera* MakeCamera() {
    // The camera and the sun come together, so a test that needs darkness or a sun of its own must
    // build its camera by hand instead.
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<Camera>();
    // Bytes become fractions here (10 / 255 is about 0.039), so that a pixel nothing covers reads
    // back as kClear to within 1.
    camera->backgroundColor = glm::vec4(glm::vec3(kClear) / 255.0f, 1.0f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetPosition({0, 0, -20});
    sun->AddComponent<Light>();
    return camera;
  }

  static GameObject* Box(glm::vec3 at, glm::vec3 scale, glm::vec4 color) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube, color);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(scale);
    return go;
  }

  // Where a world point shows in the frame (row 0 at the top).
  static glm::ivec2 PixelOf(const Camera& camera, glm::vec3 world) {
    // Projects to clip space, divides by w, then maps -1..1 to pixels. The point must lie in front
    // of the camera, or w is not positive and the result means nothing. An ndc of (0, 0) gives the
    // middle pixel. An ndc y of 1 gives row 0, because y points up in ndc and down in the frame.
    // Results are not clamped: an ndc x of 1 gives kWidth, one past the last column.
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    const glm::vec4 clip = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
  }

  // Takes a new frame on each call, so a change made to the scene just before shows up without a
  // Step in between.
  [[nodiscard]] glm::u8vec4 Centre() {
    const auto frame = Frame();
    return frame->GetPixel(kWidth / 2, kHeight / 2);
  }
};

TEST_F(RenderSceneTest, RedBoxInFrontOfABluePlaneShowsRedInTheMiddleAndTheClearColourInTheCorner) {
  MakeCamera();
  GameObject* plane = CreatePrimitive(PrimitiveType::Quad, {0, 0, 1, 1});
  plane->transform()->SetPosition({0, 0, 5});
  plane->transform()->SetLocalScale({10, 10, 1});
  // The cube's front face is at z = -1, 9 from the camera, while the quad is 15 away, so red must
  // win in the middle although the quad was created first.
  Box({0, 0, 0}, glm::vec3(2), {1, 0, 0, 1});
  Step();
  const auto frame = Frame();
  const glm::u8vec4 centre = frame->GetPixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 150);
  EXPECT_LT(centre.g, 40);
  EXPECT_LT(centre.b, 40);
  const glm::u8vec4 blue = frame->GetPixel(kWidth / 2 + 30, kHeight / 2);  // beside the box, on the plane
  EXPECT_GT(blue.b, 150);
  EXPECT_LT(blue.r, 40);
  EXPECT_TRUE(NearColor(frame->GetPixel(0, 0), kClear, 1));
  EXPECT_TRUE(NearColor(frame->GetPixel(kWidth - 1, kHeight - 1), kClear, 1));
}

// Both creation orders must give the same picture. The red box's face is at z = 2, 12 from the
// camera, and the green one's at z = -1, 9 away. Red in the middle in either round would mean that
// order, not depth, decided.
TEST_F(RenderSceneTest, ABoxBehindAnotherIsHiddenWhicheverIsDrawnFirst) {
  MakeCamera();
  for (const bool nearFirst : {true, false}) {
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    if (nearFirst) {
      a = Box({0, 0, 0}, glm::vec3(2), {0, 1, 0, 1});
      b = Box({0, 0, 4}, glm::vec3(4), {1, 0, 0, 1});
    } else {
      b = Box({0, 0, 4}, glm::vec3(4), {1, 0, 0, 1});
      a = Box({0, 0, 0}, glm::vec3(2), {0, 1, 0, 1});
    }
    const glm::u8vec4 c = Centre();
    EXPECT_GT(c.g, 150) << nearFirst;
    EXPECT_LT(c.r, 40) << nearFirst;
    // Both boxes must be gone before the next round, or the leftovers would take part in its
    // picture and the creation order would no longer be the one under test.
    Destroy(a);
    Destroy(b);
    Step();
  }
}

TEST_F(RenderSceneTest, WhatIsDestroyedOrDisabledIsNotDrawnFromThatMomentOn) {
  Camera* camera = MakeCamera();
  GameObject* box = Box({0, 0, 0}, glm::vec3(2), {1, 1, 1, 1});
  EXPECT_GT(Centre().r, 150);
  box->GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_TRUE(NearColor(Centre(), kClear, 1));
  // Enabled again first, so that the clear colour seen next is due to Destroy alone and not to the
  // disabled renderer.
  box->GetComponent<MeshRenderer>()->SetEnabled(true);
  Destroy(box);  // gone for the game at once, freed at the end of the frame
  EXPECT_TRUE(NearColor(Centre(), kClear, 1));
  Step();
  Destroy(camera->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(NearColor(Centre(), {0, 0, 0, 255}, 1));  // no camera: black
  // The frame is checked on both sides of this Step: while the destroyed camera still waits to be
  // freed, and after it is gone.
  Step();
  EXPECT_TRUE(NearColor(Centre(), {0, 0, 0, 255}, 1));
}

TEST_F(RenderSceneTest, WhatLiesOutsideTheViewIsCulledAndWhatIsInsideIsDrawn) {
  MakeCamera();
  Box({0, 0, 0}, glm::vec3(1), {1, 1, 1, 1});
  Box({0, 0, -30}, glm::vec3(1), {1, 1, 1, 1});  // behind the camera
  Box({500, 0, 0}, glm::vec3(1), {1, 1, 1, 1});  // far to the side
  (void)Frame();
  // Read after Frame(), so the counters describe a drawn frame. The three boxes must add up: one
  // drawn, two culled.
  EXPECT_EQ(window_->renderer()->stats().meshesDrawn, 1);
  EXPECT_EQ(window_->renderer()->stats().meshesCulled, 2);
}

TEST_F(RenderSceneTest, FogAndAmbientLightChangeTheColourOfWhatIsFar) {
  MakeCamera();
  Box({0, 0, 0}, glm::vec3(2), {1, 1, 1, 1});
  // The reference is taken before the fog is switched on. Green is the channel that tells: the box
  // is white and the fog has no green, so fog pulls green down while red stays high.
  const glm::u8vec4 clearDay = Centre();
  RenderSettings::fog = true;
  RenderSettings::fogColor = {1, 0, 1, 1};
  RenderSettings::fogStartDistance = 0.0f;
  // Counted from 0, a face at 9 is 9 / 9.5, about 95 percent, of the way to full fog.
  RenderSettings::fogEndDistance = 9.5f;  // the box's face is 9 away: almost all fog
  const glm::u8vec4 foggy = Centre();
  EXPECT_GT(foggy.r, 200);
  EXPECT_LT(foggy.g, clearDay.g - 100);
}

// Builds its own camera because MakeCamera would add a sun. The box is black at first, so ambient
// light has nothing to reflect from and only the emission shows.
TEST_F(RenderSceneTest, EmissionGlowsWithoutLightAndAmbientLightsWhatTheSunDoesNot) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  GameObject* box = Box({0, 0, 0}, glm::vec3(2), {0, 0, 0, 1});
  box->GetComponent<MeshRenderer>()->material->emission = {0, 1, 0};
  EXPECT_TRUE(NearColor(Centre(), {0, 255, 0, 255}, 2));
  // A new material takes the place of the glowing one, so the emission goes with it. White under
  // the ambient light then gives 0.5 * 255 = 127.5, about 128, and 0.25 * 255 = 63.75, about 64.
  box->GetComponent<MeshRenderer>()->material = Material::Colored({1, 1, 1, 1});
  RenderSettings::ambientLight = {0.5f, 0.25f, 0.0f, 1.0f};
  EXPECT_TRUE(NearColor(Centre(), {128, 64, 0, 255}, 2));
}

// The same pixel is read before and after the roof is added, so the roof is the only difference.
// The roof spans -1.5 to 1.5 in x and z, and under a vertical sun its shadow covers the same
// square of ground. Looking down at 45 degrees, the camera sees the middle of that square below
// the roof's edge.
TEST_F(RenderSceneTest, AnObjectInTheSunsShadowIsDarkerThanOneInTheLight) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform()->SetPosition({0, 10, -10});
  camGo->transform()->LookAt(glm::vec3(0.0f));
  camGo->AddComponent<Camera>();
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetRotation(Euler({90, 0, 0}));  // straight down
  sun->AddComponent<Light>()->shadowStrength = 1.0f;
  GameObject* ground = CreatePrimitive(PrimitiveType::Plane, {1, 1, 1, 1});
  ground->transform()->SetLocalScale(glm::vec3(3));
  // From the camera the roof's shadow lies on the ground just below the roof's picture.
  const glm::u8vec4 lit = Frame()->GetPixel(kWidth / 2, 62);
  Box({0, 3, 0}, glm::vec3(3, 0.2f, 3), {1, 1, 1, 1});
  Step();
  const auto frame = Frame();
  const glm::u8vec4 shaded = frame->GetPixel(kWidth / 2, 62);
  EXPECT_GT(lit.r, 200);
  EXPECT_LT(shaded.r, 120);
  EXPECT_GT(frame->GetPixel(kWidth / 2, kHeight - 8).r, 200);  // the ground nearer the camera stays lit
}

// Follows one moving and one still caster through moving, resting, moving again and being
// destroyed. At each stage the mover's shadow must be where the mover is, the place it left or has
// yet to reach must be lit, and the slab's shadow must remain.
TEST_F(RenderSceneTest, AMovingCastersShadowFollowsItWhileAStillOnesStays) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform()->SetPosition({0, 10, -10});
  camGo->transform()->LookAt(glm::vec3(0.0f));
  const Camera* camera = camGo->AddComponent<Camera>();
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetRotation(Euler({90, 0, 0}));  // straight down
  sun->AddComponent<Light>()->shadowStrength = 1.0f;
  CreatePrimitive(PrimitiveType::Plane, {1, 1, 1, 1})->transform()->SetLocalScale(glm::vec3(3));
  Box({-3, 2, 0}, {2, 0.2f, 2}, {1, 1, 1, 1});  // a still slab over (-3, 0, 0)
  GameObject* mover = Box({1, 1.5f, 0}, glm::vec3(1), {1, 1, 1, 1});
  // Reads the ground at (x, 0, 0) and not the box above it. The sight line from (0, 10, -10) is at
  // z = -1 when it passes y = 1, the mover's underside, and so runs in front of the mover's face
  // at z = -0.5.
  const auto ground = [&](const Texture& frame, float x) {
    const glm::ivec2 p = PixelOf(*camera, {x, 0, 0});
    return static_cast<int>(frame.GetPixel(p.x, p.y).r);
  };
  // The slab is checked on each call, so a shadow update for the mover that drops the still
  // caster's shadow fails at the stage named by `when`.
  const auto expectShadows = [&](float moverX, float elsewhere, const char* when) {
    const auto frame = Frame();
    EXPECT_LT(ground(*frame, moverX), 120) << when;
    EXPECT_GT(ground(*frame, elsewhere), 200) << when;
    EXPECT_LT(ground(*frame, -3.0f), 120) << when;  // under the slab
  };
  Step();
  expectShadows(1.0f, 4.0f, "at the start");
  // Moving a little every frame, then resting long enough to count as still, then moving on.
  for (int i = 1; i <= 30; ++i) {
    // Steps of 0.1 from x = 1 end at 1 + 0.1 * 30 = 4, which is why the dark and lit places swap
    // in the next check.
    mover->transform()->SetPosition({1.0f + 0.1f * static_cast<float>(i), 1.5f, 0.0f});
    Step();
  }
  expectShadows(4.0f, 1.0f, "moving");
  Step(150);
  expectShadows(4.0f, 1.0f, "at rest");
  // A jump after the rest: a shadow kept from the resting time would leave x = 4 dark and x = 1
  // lit.
  mover->transform()->SetPosition({1, 1.5f, 0});
  Step();
  expectShadows(1.0f, 4.0f, "moved again");
  Destroy(mover);
  Step();
  const auto frame = Frame();
  EXPECT_GT(ground(*frame, 1.0f), 200);
  EXPECT_LT(ground(*frame, -3.0f), 120);
}

TEST_F(RenderSceneTest, PointAndSpotLightsLightWhatTheyReachAndNothingElse) {
  // No sun and no ambient light: only the light under test shows.
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>()->backgroundColor = glm::vec4(glm::vec3(kClear) / 255.0f, 1.0f);
  RenderSettings::ambientLight = {0, 0, 0, 1};
  Box({-2, 0, 0}, glm::vec3(1), {1, 1, 1, 1});
  Box({2, 0, 0}, glm::vec3(1), {1, 1, 1, 1});
  const glm::ivec2 near(kWidth / 2 - 21, kHeight / 2);  // the face of the box at x = -2
  const glm::ivec2 far(kWidth / 2 + 21, kHeight / 2);   // at x = 2
  struct Case {
    const char* what;
    LightType type;
    glm::vec3 at;
    float range;
    bool nearLit;
  };
  // The box faces are at z = -0.5. In the first case the lamp is 1 from the near face, while the
  // far box begins 3.5 to the side, beyond the range of 2.5. In the second the near face is 2.5
  // away and the range is 1.5. In the third the far face is about 4.7 away, inside the range of 8,
  // so only the cone can keep it dark.
  const Case cases[] = {
      {"a point light lights the box beside it, not the one beyond its range",
       LightType::Point,
       {-2, 0, -1.5f},
       2.5f,
       true},
      {"a point light too far away lights neither", LightType::Point, {-2, 0, -3}, 1.5f, false},
      // Within reach of both boxes, but its narrow cone only takes in the near one.
      {"a spot lights what lies in its cone", LightType::Spot, {-2, 0, -3}, 8.0f, true},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Lamp");
    go->transform()->SetPosition(c.at);
    auto* light = go->AddComponent<Light>();
    light->type = c.type;
    light->range = c.range;
    light->spotAngle = 20.0f;
    // Twice as much red as green, so on a white box red above green shows that the light's own
    // colour arrived.
    light->color = {1, 0.5f, 0, 1};
    const auto frame = Frame();
    const glm::u8vec4 n = frame->GetPixel(near.x, near.y);
    const glm::u8vec4 f = frame->GetPixel(far.x, far.y);
    if (c.nearLit) {
      EXPECT_GT(n.r, 60) << c.what;
      EXPECT_GT(n.r, n.g) << c.what;  // in the light's colour
    } else {
      EXPECT_LT(n.r, 5) << c.what;
    }
    EXPECT_LT(f.r, 5) << c.what;
    // Each lamp is removed before the next case, or its light would add to the following picture.
    Destroy(go);
    Step();
  }

  // A hundred lamps in view further off: the frame takes the sixteen nearest, the lamp by the near
  // box among them, and each box only what reaches it.
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("Far lamp");
    const int row = i / 10;
    // Ten rows of ten: i = 57 gives x = 7 * 3 - 15 = 6 and z = 35. With a range of 3 and z from 30
    // to 39, none of them reaches the boxes.
    go->transform()->SetPosition({static_cast<float>(i % 10) * 3.0f - 15.0f, 0.0f, 30.0f + static_cast<float>(row)});
    auto* light = go->AddComponent<Light>();
    light->type = LightType::Point;
    light->range = 3.0f;
  }
  // Created last but nearest to the camera, so choosing the sixteen by order of creation would
  // leave it out and the near box dark.
  GameObject* go = GameObject::Create("Lamp");
  go->transform()->SetPosition({-2, 0, -1.5f});
  auto* lamp = go->AddComponent<Light>();
  lamp->type = LightType::Point;
  lamp->range = 2.5f;
  const auto frame = Frame();
  EXPECT_GT(frame->GetPixel(near.x, near.y).r, 60);
  EXPECT_LT(frame->GetPixel(far.x, far.y).r, 5);
  EXPECT_EQ(window_->renderer()->stats().localLights, 16);
  EXPECT_EQ(window_->renderer()->stats().locallyLit, 1);
}

TEST_F(RenderSceneTest, LinesDrawInTheWorld) {
  MakeCamera();
  // The line runs through the origin, where the camera looks, and its colour must come out as
  // given, not shaded by the sun.
  auto* line = GameObject::Create("Rope")->AddComponent<LineRenderer>();
  line->SetPositions({{-5, 0, 0}, {5, 0, 0}});
  line->SetWidth(0.5f);
  line->SetColor({1, 1, 0, 1});
  EXPECT_TRUE(NearColor(Centre(), {255, 255, 0, 255}, 2));
}

TEST_F(RenderSceneTest, ResizingTheWindowChangesTheScreenAndItsOrientation) {
  EXPECT_EQ(Screen::width, kWidth);
  EXPECT_EQ(Screen::height, kHeight);
  window_->SetSize(100, 200);
  // Read straight after SetSize: the Screen values must follow without waiting for a frame. Height
  // 200 over width 100 makes it portrait.
  EXPECT_EQ(Screen::width, 100);
  EXPECT_EQ(Screen::height, 200);
  EXPECT_EQ(Screen::orientation, ScreenOrientation::Portrait);
  Step();
  EXPECT_EQ(Frame()->width(), 100);
}

TEST_F(RenderSceneTest, AScreenshotIsAPngOfTheFrame) {
  MakeCamera();
  const std::string path = dataDir() + "/shot.png";
  ASSERT_TRUE(Renderer::Screenshot(path));
  const auto png = LoadImageFile(path);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), kWidth);
  EXPECT_TRUE(NearColor(png->GetPixel(3, 3), kClear, 1));
  std::ofstream(dataDir() + "/a-file") << "x";
  // A plain file stands where a directory would be needed, so the image cannot be written and the
  // call must report it by returning false.
  EXPECT_FALSE(Renderer::Screenshot(dataDir() + "/a-file/shot.png"));
}

TEST_F(RenderSceneTest, TexturesAndMeshesGiveBackTheirGlObjectsWhenFreed) {
  MakeCamera();
  GameObject* go = Box({0, 0, 0}, glm::vec3(2), {1, 1, 1, 1});
  auto texture = Texture::Solid(4, 4, {0, 255, 0, 255});
  go->GetComponent<MeshRenderer>()->material->mainTexture = texture;
  // A copy of the primitive, so that this test and the MeshFilter are its only owners and letting
  // go of both frees it.
  auto mesh = std::make_shared<Mesh>(*Mesh::Primitive(PrimitiveType::Sphere));
  mesh->lowDetail.reset();  // this very mesh is drawn at any distance
  go->GetComponent<MeshFilter>()->mesh = mesh;
  // The draw comes before the counts, since it is what uploads the texture and the mesh.
  const glm::u8vec4 c = Centre();
  EXPECT_GT(c.g, 150);
  EXPECT_LT(c.r, 40);
  Renderer* r = window_->renderer();
  const std::size_t textures = r->uploadedTextures();
  const std::size_t meshes = r->uploadedMeshes();
  go->GetComponent<MeshRenderer>()->material->mainTexture.reset();
  go->GetComponent<MeshFilter>()->mesh.reset();
  // The material and the filter let go above, and these are the last owners. The counts must fall
  // by exactly one each, with no frame drawn in between.
  texture.reset();
  mesh.reset();
  EXPECT_EQ(r->uploadedTextures(), textures - 1);
  EXPECT_EQ(r->uploadedMeshes(), meshes - 1);
}

// Based on EngineTest and not on RenderTest, since here the tests make the call that opens the
// window and expect it to fail.
class RenderStartTest : public testing_support::EngineTest {};

TEST_F(RenderStartTest, AMissingVideoDriverIsOneClearLineAndNoWindow) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  // Copied before setenv, which may make the text behind getenv's pointer invalid.
  const std::string saved = before != nullptr ? before : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(WindowService::Get().Open({}));
  EXPECT_FALSE(WindowService::Get().isOpen());
  EXPECT_EQ(Log::CountContaining("The window could not be opened"), 1u);
  // The environment belongs to the whole process, so it is put back for the tests that follow,
  // including the case where the variable was not set at all.
  if (before != nullptr) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  Step();  // the engine runs on without a window
}

TEST_F(RenderStartTest, AShaderThatDoesNotCompileNamesItselfWithTheCompilerLog) {
  namespace fs = std::filesystem;
  // The final 0 keeps a driver that is already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string root = dataDir() + "/resources";
  // Works on a copy of the resources, so the real shader stays as it is. Writing lit.frag below
  // truncates only the copy.
  fs::copy(Resources::Root(), root, fs::copy_options::recursive);
  std::ofstream(root + "/Shaders/lit.frag") << "#version 330 core\nvoid main() { this is not glsl; }\n";
  Resources::SetRoot(root);
  WindowOptions options;
  options.hidden = true;
  options.width = 64;
  options.height = 64;
  EXPECT_FALSE(WindowService::Get().Open(options));
  Resources::SetRoot("");
  // The broken statement stands on the second line of the shader, which is the 2 in 0:2.
  EXPECT_TRUE(LogHas("Shader lit.frag could not be compiled: 0:2"));
  EXPECT_FALSE(WindowService::Get().isOpen());
}

}  // namespace
