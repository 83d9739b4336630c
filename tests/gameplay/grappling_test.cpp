/*
 * Tests two ways of pulling the hero to a ledge: an aimed pull towards a crosshair, and a thrown
 * hook that flies out, sticks and drags him after it. Both fixtures wire the component to the hero
 * by hand, then step frame by frame through the pull, the vault and the return. The recurring
 * check is that whatever a pull borrows, namely gravity, the animator controller and the rope's
 * points, is given back however it ends. The thrown hook keeps its progress in static flags, which
 * the loops here watch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/line_renderer.h"
#include "gameplay/graggling.h"
#include "gameplay/graggling_hook.h"
#include "gameplay/hook_detector.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

using gameplay_testing::GameplayTest;

// Tells which animation set is in use: ActionShooterMeleev2 on foot, StickMan while a hook pulls.
std::string ControllerOf(engine::Animator* anim) { return anim->runtimeAnimatorController()->name(); }

class GrapplingTest : public GameplayTest {
 protected:
  // A solid block whose near face is `distance` m ahead of the hero, `height` m tall.
  engine::GameObject* Block(float distance, float height, const std::string& tag = "Hookable") {
    engine::GameObject* go = engine::GameObject::Create("Ledge");
    go->tag = tag;
    // The box is 4 m deep, so its centre lies 2 m behind the near face, and half the height puts
    // its base on the ground. Block(10, 4) is centred at (0, 2, 12) and spans z 10 to 14.
    go->transform()->SetPosition(glm::vec3(0.0f, height * 0.5f, distance + 2.0f));
    go->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(8.0f, height, 4.0f));
    return go;
  }
};

// --- the aimed pull ---------------------------------------------------------------------------------

class AimedPullTest : public GrapplingTest {
 protected:
  // The base set-up comes first because it builds the hero that everything here hangs on.
  void SetUp() override {
    GrapplingTest::SetUp();
    hook = hero->AddComponent<Graggling>();
    engine::GameObject* origin = engine::GameObject::Create("HookPoint", hero->transform());
    // As a child of the hero, the rope's starting point moves along during the pull.
    origin->transform()->SetLocalPosition(glm::vec3(0.0f, 1.4f, 0.2f));
    hook->Hook = origin;
    engine::GameObject* rope = engine::GameObject::Create("Rope", origin->transform());
    hook->line = rope->AddComponent<engine::LineRenderer>();
    // The camera's aim, which does not tip with the hero.
    aim = engine::GameObject::Create("CameraRay");
    aim->transform()->SetPosition(hero->transform()->position() + glm::vec3(0.0f, 1.4f, 0.0f));
    hook->cameraRay = aim->transform();
    cross = engine::GameObject::Create("CrossHead", aim->transform());
    // The crosshair is a child of the aim, so AimUp swings it as well.
    cross->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, 10.0f));
    hook->crossHead = cross;
    hook->anim = heroAnim();
    // Reach separates the blocks of the tests: faces at 10 and 20 m are within it, the one at 60 m
    // is not.
    hook->maxDistance = 40.0f;
    hook->MoveSpeed = 15.0f;
    Step();
  }
  // Pitching up is a negative turn about X, hence the sign.
  void AimUp(float pitchDegrees) { aim->transform()->SetEulerAngles(glm::vec3(-pitchDegrees, 0.0f, 0.0f)); }

  Graggling* hook = nullptr;
  engine::Ref<engine::GameObject> aim, cross;
};

TEST_F(AimedPullTest, NothingHookableInReachDoesNothing) {
  Block(8.0f, 6.0f, "Untagged");  // solid, but not hookable
  Block(60.0f, 6.0f);             // hookable, beyond reach
  Step(2);
  EXPECT_FALSE(hook->AimObj);
  const glm::vec3 before = hero->transform()->position();
  hook->HookBtn();
  StepSeconds(1.0f);
  EXPECT_FALSE(hook->isPulling());
  EXPECT_EQ(ControllerOf(heroAnim()), "_Animator/ActionShooterMeleev2");
  EXPECT_TRUE(heroBody()->useGravity);
  EXPECT_LT(glm::length(hero->transform()->position() - before), 0.05f);
  EXPECT_EQ(hook->line->positionCount(), 0);
}

TEST_F(AimedPullTest, ThePullEndsInAVaultAndTheHeroStandsUprightFacingTheSameWay) {
  engine::GameObject* ledge = Block(10.0f, 4.0f);
  // From 1.4 m up, a 10 degree rise over 10 m meets the face at about 3.2 m, below the 4 m top.
  AimUp(10.0f);  // at the top of the ledge: the hero tips back as it turns to the crosshair
  Step(2);
  ASSERT_EQ(hook->AimObj.get(), ledge);
  // Taken before the pull, so the heading after the vault can be compared with it.
  const float heading = hero->transform()->eulerAngles().y;
  hook->HookBtn();
  EXPECT_TRUE(hook->isPulling());
  EXPECT_EQ(ControllerOf(heroAnim()), "_Animator/StickMan");
  // An upright hero's up axis has no Z part. The value is the sine of the tilt, so 0.05 asks for
  // about 3 degrees, to either side.
  EXPECT_GT(std::abs(glm::dot(hero->transform()->up(), glm::vec3(0, 0, 1))), 0.05f) << "pitched towards the crosshair";
  Step(3);
  EXPECT_FALSE(heroBody()->useGravity);
  ASSERT_EQ(hook->line->positionCount(), 2);
  EXPECT_LT(glm::length(hook->line->GetPosition(0) - hook->line->transform()->position()), 0.05f);
  EXPECT_EQ(hook->line->GetPosition(1).z, 10.0f) << "to the point aimed at, on the face of the ledge";

  bool vaulted = false;
  float lastY = hero->transform()->position().y;
  // The cap of 240 frames, four seconds, lets a pull that never ends fail the checks below instead
  // of hanging the test.
  for (int i = 0; i < 240 && (hook->isPulling() || hook->isVaulting()); ++i) {
    if (hook->isVaulting()) {
      vaulted = true;
      EXPECT_GE(hero->transform()->position().y, lastY - 1e-3f) << "forward and up";
    }
    lastY = hero->transform()->position().y;
    Step();
  }
  // The loop also stops if the pull simply breaks off, so the vault has to be seen on its own.
  EXPECT_TRUE(vaulted);
  EXPECT_FALSE(hook->isPulling() || hook->isVaulting());
  EXPECT_GT(hero->transform()->position().z, 8.0f) << "pulled across to the ledge";
  EXPECT_GT(hero->transform()->position().y, 1.5f);
  EXPECT_LT(glm::length(glm::vec3(hero->transform()->up()) - glm::vec3(0, 1, 0)), 1e-4f) << "upright";
  EXPECT_NEAR(hero->transform()->eulerAngles().y, heading, 0.01f) << "heading kept";
  EXPECT_EQ(ControllerOf(heroAnim()), "_Animator/ActionShooterMeleev2");
  EXPECT_EQ(hook->line->positionCount(), 0);
  EXPECT_TRUE(heroBody()->useGravity) << "gravity back once on foot";
}

TEST_F(AimedPullTest, LosingTheAimMidPullGivesGravityBack) {
  engine::GameObject* ledge = Block(20.0f, 6.0f);
  Step(2);
  hook->HookBtn();
  // Five frames at 15 m/s cover about 1.25 m of the 20, so the ledge vanishes in mid pull.
  Step(5);
  EXPECT_FALSE(heroBody()->useGravity);
  engine::Destroy(ledge);
  Step(2);
  EXPECT_FALSE(hook->AimObj);
  EXPECT_TRUE(heroBody()->useGravity);
  // Gravity is back before this call; the controller is checked after it.
  hook->ResetHook();
  EXPECT_EQ(ControllerOf(heroAnim()), "_Animator/ActionShooterMeleev2");
}

// --- the thrown hook --------------------------------------------------------------------------------

class ThrownHookTest : public GrapplingTest {
 protected:
  void SetUp() override {
    GrapplingTest::SetUp();
    thrower = hero->AddComponent<GragglingHook>();
    holder = engine::GameObject::Create("HookHolder", hero->transform());
    holder->transform()->SetLocalPosition(glm::vec3(0.3f, 1.4f, 0.3f));
    // The hook: a small trigger on its own kinematic body, so it meets static scenery.
    hookObject = engine::GameObject::Create("Hook", holder->transform());
    hookObject->layer = 2;
    auto* body = hookObject->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* sphere = hookObject->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.2f);
    sphere->SetIsTrigger(true);
    hookObject->AddComponent<engine::LineRenderer>();
    auto* detector = hookObject->AddComponent<HookDetector>();
    detector->player = hero;
    detector->anim = heroAnim();
    aimPoint = engine::GameObject::Create("HookAim", hero->transform());
    // Same sideways offset and height as the holder, so the hook flies level along the hero's
    // forward axis.
    aimPoint->transform()->SetLocalPosition(glm::vec3(0.3f, 1.4f, 30.0f));
    thrower->Hook = hookObject;
    thrower->hookHolder = holder;
    thrower->HookAim = aimPoint;
    thrower->anim = heroAnim();
    thrower->maxDistance = 12.0f;
    thrower->hookTravelSpeed = 30.0f;
    thrower->playerTravelSpeed = 10.0f;
    // Runs a frame once the references are filled in; the first test then expects the hook to be
    // hidden.
    Step();
  }
  [[nodiscard]] engine::LineRenderer* rope() const { return hookObject->GetComponent<engine::LineRenderer>(); }

  GragglingHook* thrower = nullptr;
  // These are Refs because an object can be destroyed under the test: the hook goes when the crate
  // it stuck to goes.
  engine::Ref<engine::GameObject> holder, hookObject, aimPoint;
};

TEST_F(ThrownHookTest, AHookThatReachesMaxDistanceComesBackAndTheAnimatorRunsAgain) {
  EXPECT_FALSE(hookObject->activeSelf()) << "hidden at rest";
  thrower->HookBtn();
  Step();
  EXPECT_TRUE(GragglingHook::fired);
  EXPECT_FALSE(heroAnim()->enabled()) << "the animator rests while the hook flies";
  EXPECT_EQ(rope()->positionCount(), 2);
  float farthest = 0.0f;
  // Out 12 m and back at 30 m/s takes about 0.8 s, so 120 frames leave ample room.
  for (int i = 0; i < 120 && GragglingHook::fired; ++i) {
    farthest = std::max(farthest, thrower->distanceToHook());
    Step();
  }
  EXPECT_FALSE(GragglingHook::fired);
  EXPECT_GE(farthest, 11.0f);
  // The hook moves 0.5 m a frame and may overshoot by one frame before it turns, which with 0.1 m
  // of slack allows 12.6 m.
  EXPECT_LT(farthest, 12.0f + 30.0f / 60.0f + 0.1f) << "turned back at 12 m";
  EXPECT_FALSE(hookObject->activeSelf());
  EXPECT_LT(glm::length(hookObject->transform()->position() - holder->transform()->position()), 1e-4f);
  EXPECT_EQ(hookObject->transform()->parent(), holder->transform());
  EXPECT_TRUE(heroAnim()->enabled());
  EXPECT_EQ(ControllerOf(heroAnim()), "_Animator/ActionShooterMeleev2");
  EXPECT_EQ(rope()->positionCount(), 0);
  EXPECT_FALSE(thrower->hooked);
  EXPECT_TRUE(heroBody()->useGravity);
}

TEST_F(ThrownHookTest, AStuckHookPullsTheHeroWhoVaultsAndTheHookReturnsATenthOfASecondLater) {
  engine::GameObject* wall = Block(8.0f, 5.0f);
  thrower->maxDistance = 30.0f;
  thrower->HookBtn();
  // The wall is under 8 m from the holder, about 16 frames of flight, so 60 is a generous limit.
  for (int i = 0; i < 60 && !thrower->hooked; ++i) Step();
  ASSERT_TRUE(thrower->hooked);
  EXPECT_EQ(thrower->HookedObj.get(), wall);
  EXPECT_TRUE(GragglingHook::isSwinging);
  EXPECT_TRUE(heroAnim()->enabled());
  EXPECT_EQ(ControllerOf(heroAnim()), "_Animator/StickMan");
  Step();
  EXPECT_EQ(hookObject->transform()->parent(), wall->transform()) << "stuck to the wall";
  EXPECT_FALSE(heroBody()->useGravity);

  // Negative means not yet close. The loop stores the time and position of the first frame within
  // 1 m, then runs on until the hook is back.
  float closeAt = -1.0f;
  glm::vec3 atClose{0.0f};
  for (int i = 0; i < 300 && GragglingHook::fired; ++i) {
    Step();
    if (closeAt < 0.0f && GragglingHook::fired &&
        glm::length(hookObject->transform()->position() - hero->transform()->position()) < 1.0f) {
      closeAt = engine::Time::time;
      atClose = hero->transform()->position();
    }
  }
  ASSERT_GE(closeAt, 0.0f) << "the hero reached the hook";
  // Time is sampled once a frame, so the delay may be off by up to a frame and a half, 0.025 s.
  EXPECT_NEAR(engine::Time::time - closeAt, 0.1f, 1.5f / 60.0f) << "the hook comes back 0.1 s later";
  EXPECT_FALSE(hookObject->activeSelf());
  EXPECT_EQ(hookObject->transform()->parent(), holder->transform());
  EXPECT_FALSE(GragglingHook::isSwinging);
  EXPECT_EQ(ControllerOf(heroAnim()), "_Animator/ActionShooterMeleev2");
  EXPECT_TRUE(heroBody()->useGravity);
  EXPECT_GT(hero->transform()->position().y, atClose.y) << "vaulted up";
}

TEST_F(ThrownHookTest, TheHookGoingWithWhatItStuckToGivesTheHeroItsFeetBack) {
  engine::GameObject* crate = Block(6.0f, 3.0f);
  thrower->maxDistance = 30.0f;
  thrower->HookBtn();
  for (int i = 0; i < 60 && !thrower->hooked; ++i) Step();
  Step(2);
  // Proves the pull is under way; otherwise finding gravity on at the end would show nothing.
  ASSERT_FALSE(heroBody()->useGravity);
  engine::Destroy(crate);  // and the hook with it, as its child
  Step(2);
  EXPECT_FALSE(GragglingHook::fired);
  EXPECT_TRUE(heroBody()->useGravity);
  EXPECT_TRUE(heroAnim()->enabled());
}

TEST_F(ThrownHookTest, AnIdleHookLeavesGravityToWhoeverTookItAway) {
  heroBody()->useGravity = false;  // as flight has it
  // Half a second of idle frames must not switch gravity on, and neither must the return call
  // below, as no hook was thrown.
  StepSeconds(0.5f);
  EXPECT_FALSE(heroBody()->useGravity);
  thrower->ReturHook();  // the button's other end, pressed in the air
  Step();
  EXPECT_FALSE(heroBody()->useGravity);
}

}  // namespace
