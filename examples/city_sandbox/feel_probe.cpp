/*
 * Measures movement by playing short scripted sessions and turning what happens into rows of name,
 * value and unit. Each session is a Trial, which owns an engine with a sandbox in it. A section
 * writes control state or car inputs, steps the engine at a fixed 60 frames per second and reads
 * positions and velocities back. The control state and the reset registry lie outside the Trial,
 * so trials must run one after another and never overlap. MeasureFeel runs the sections in turn,
 * and they share nothing but the output list.
 */
#include "examples/city_sandbox/feel_probe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reset_registry.h"
#include "engine/transform.h"
#include "examples/city_sandbox/sandbox.h"
#include "game/scenes/city_layout.h"
#include "platform/action_controller/action_camera.h"
#include "platform/action_controller/action_character.h"
#include "platform/controls/character_motor.h"
#include "platform/controls/control_input.h"
#include "platform/flight/flight.h"
#include "platform/vehicle_kit/car.h"
#include "platform/vehicle_kit/car_prefab.h"
#include "platform/vehicle_kit/follow_camera.h"

namespace city_sandbox {
namespace {

namespace city = game::city;
using platform::ControlInput;
using platform::ControlState;

constexpr float kFrame = 1.0f / 60.0f;
// Metres per second to km/h: 10 m/s is 36 km/h.
constexpr float kKmh = 3.6f;

// One fresh engine with the sandbox in it, no traffic, the hero at the start point.
class Trial {
 public:
  // The registry is reset before the engine exists, so the sandbox is built on reset state. The
  // three steps at the end let the new objects run a few frames before a section takes its first
  // reading.
  Trial() {
    engine::ResetRegistry::ResetAll();
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{true});
    SandboxOptions options;
    options.trafficCars = 0;
    sandbox_ = Build(options);
    Step(3);
  }
  // The order matters: the handles into the engine are dropped first, then the engine goes, and
  // only then is the registry reset, when no engine of this trial is left to use what it clears.
  ~Trial() {
    sandbox_ = Sandbox{};
    engine_.reset();
    engine::ResetRegistry::ResetAll();
  }
  Trial(const Trial&) = delete;
  Trial& operator=(const Trial&) = delete;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }
  // Steps until `done` or `seconds` pass; returns the seconds taken (or `seconds`).
  float StepUntil(float seconds, const std::function<bool()>& done) {
    // The condition is tested after each step, so the shortest answer is one frame even if it
    // already held at the start. Met on the 30th step (i = 29), it gives 30/60 = 0.5 s.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Step();
      if (done()) return static_cast<float>(i + 1) * kFrame;
    }
    return seconds;
  }
  // A reference to the control state itself, not a copy: writing a field through it is how a trial
  // steers the hero.
  static ControlState& In() { return ControlInput::State(); }
  engine::GameObject* hero() { return sandbox_.hero.get(); }
  engine::Rigidbody* body() { return hero()->GetComponent<engine::Rigidbody>(); }
  // Leaves out the vertical part, so jumping or climbing a kerb does not count as speed: a
  // velocity of (3, 5, 4) gives 5 m/s.
  float FlatSpeed() {
    const glm::vec3 v = body()->velocity();
    return glm::length(glm::vec2(v.x, v.z));
  }
  Sandbox& sandbox() { return sandbox_; }
  platform::action_controller::ActionCamera* camera() { return sandbox_.hud.manager->actionCamera.get(); }
  // Puts the hero at `at` facing `yaw`, with the on-foot camera looking the same way.
  void Place(const glm::vec3& at, float yaw) {
    hero()->transform()->SetPosition(at);
    hero()->transform()->SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
    // Drops any speed from before the move. The half second of steps that follows lets the body
    // and the camera come to rest at the new place.
    body()->SetVelocity(glm::vec3(0.0f));
    camera()->SetYaw(yaw);
    Step(30);
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
  Sandbox sandbox_;
};

// Walking and running each take two trials, because the time to 95% of top speed can only be
// measured once the top speed is known. The jump and the turn about get a trial each.
void OnFoot(std::vector<Reading>& out) {
  for (const bool run : {false, true}) {
    float top = 0.0f, covered = 0.0f, reached = 0.0f;
    {
      // The braces end this trial before the next is built. Without them the second constructor
      // would reset the registry while the first engine was still alive.
      Trial t;
      t.In().move = glm::vec2(0.0f, 1.0f);
      t.In().run = run;
      const glm::vec3 from = t.hero()->transform()->position();
      reached = -1.0f;
      // 300 frames are 5 s, the time named in the distance reading. The distance is a straight
      // line from start to end and includes getting up to speed.
      for (int i = 0; i < 300; ++i) {
        t.Step();
        top = std::max(top, t.FlatSpeed());
      }
      covered = glm::length(t.hero()->transform()->position() - from);
    }
    {
      Trial t;
      t.In().move = glm::vec2(0.0f, 1.0f);
      t.In().run = run;
      reached = t.StepUntil(3.0f, [&] { return t.FlatSpeed() >= 0.95f * top; });
    }
    const std::string what = run ? "run" : "walk";
    out.push_back({what + " top speed", top, "m/s"});
    out.push_back({what + " time to 95% of top", reached, "s"});
    out.push_back({what + " distance in 5 s", covered, "m"});
  }
  {
    Trial t;
    const float ground = t.hero()->transform()->position().y;
    t.In().jump = true;
    float apex = 0.0f;
    // The apex is gathered inside the condition, so each frame up to the landing is seen. The 0.2
    // m guard keeps the hero, still standing on the ground in the first frames, from counting as
    // landed. The time runs from the press of the button, not from take-off.
    float landed = t.StepUntil(3.0f, [&] {
      apex = std::max(apex, t.hero()->transform()->position().y - ground);
      return apex > 0.2f && t.hero()->GetComponent<platform::action_controller::ActionCharacter>()->isGrounded() &&
             t.body()->velocity().y <= 0.0f;
    });
    out.push_back({"jump apex", apex, "m"});
    out.push_back({"jump time to landing", landed, "s"});
  }
  {
    Trial t;
    t.In().move = glm::vec2(0.0f, 1.0f);
    t.Step(60);
    t.In().move = glm::vec2(0.0f, -1.0f);
    const float took = t.StepUntil(2.0f, [&] {
      // The goal is a yaw of 180 with 2 degrees to spare, so a yaw of 179 already counts as
      // turned.
      return std::abs(platform::motor::TurnYaw(0.0f, t.hero()->transform()->eulerAngles().y - 180.0f, 360.0f)) < 2.0f;
    });
    out.push_back({"turn about (180 degrees)", took, "s"});
    // An average over the whole turn, the time to react included: 0.5 s gives 360 deg/s. The
    // divisor can't be zero, as StepUntil returns at least one frame's time.
    out.push_back({"turn rate", 180.0f / took, "deg/s"});
  }
}

void Cameras(std::vector<Reading>& out) {
  {
    Trial t;
    auto* cam = t.camera();
    // Measured to the point the camera looks at, the hero's position raised by the camera's own
    // height, not to the feet.
    const auto focusDistance = [&] {
      return glm::length(cam->transform()->position() -
                         (t.hero()->transform()->position() + glm::vec3(0.0f, cam->height, 0.0f)));
    };
    out.push_back({"on-foot camera distance at rest", focusDistance(), "m"});
    t.In().move = glm::vec2(0.0f, 1.0f);
    t.In().run = true;
    t.Step(180);
    out.push_back({"on-foot camera distance while running", focusDistance(), "m"});
    // Computed from a setting, not timed. For easing at a rate k per second, 1/k is the time to
    // cover 1 - 1/e, about 63%, of the gap: a rate of 10 gives 0.1 s.
    out.push_back({"on-foot camera lag (63% catch-up)", 1.0f / cam->followLag, "s"});
  }
  {
    // Backed up against a facade, the camera looking away from it: where the camera wants to be is
    // inside the building.
    Trial t;
    const city::Building b = city::BuildingsOf(2, 5).front();
    // In front of the facade on the low z side, 0.8 m clear of it; size.y is the depth along z.
    // With a centre at z = 100 and a depth of 20, the facade is at 90 and the hero stands at 89.2.
    // Yaw 180 faces away from it, which puts the building behind him.
    const glm::vec3 at(b.centre.x, 0.3f, b.centre.z - 0.5f * b.size.y - 0.8f);
    t.Place(at, 180.0f);
    auto* cam = t.camera();
    const glm::vec3 c = cam->transform()->position();
    const glm::vec3 lo(b.centre.x - 0.5f * b.size.x, 0.0f, b.centre.z - 0.5f * b.size.y);
    const glm::vec3 hi(b.centre.x + 0.5f * b.size.x, b.height, b.centre.z + 0.5f * b.size.y);
    // Inside means strictly between both corners on all three axes, so a camera exactly on the
    // facade counts as outside.
    const bool inside = glm::all(glm::greaterThan(c, lo)) && glm::all(glm::lessThan(c, hi));
    const glm::vec3 focus = t.hero()->transform()->position() + glm::vec3(0.0f, cam->height, 0.0f);
    out.push_back({"on-foot camera inside the wall behind the hero", inside ? 1.0 : 0.0, "yes=1"});
    out.push_back({"on-foot camera distance with a wall behind", glm::length(c - focus), "m"});
  }
}

// Builds the car into the engine of the trial passed in and gives it half a second to settle
// before it is driven. The engine owns the car, so the returned pointer must not be used after the
// trial ends.
platform::vehicle_kit::Car* PlaceCar(Trial& t, const glm::vec3& at, float yaw) {
  platform::vehicle_kit::CarOptions options;
  options.position = at;
  options.yaw = yaw;
  engine::GameObject* go = platform::vehicle_kit::BuildCar(options);
  t.Step(30);
  return go->GetComponent<platform::vehicle_kit::Car>();
}

void Car(std::vector<Reading>& out) {
  const glm::vec3 southEnd = city::Crossing(3, 0) + glm::vec3(2.5f, 0.0f, 6.0f);
  {
    Trial t;
    platform::vehicle_kit::Car* car = PlaceCar(t, southEnd, 0.0f);
    car->throttle = 1.0f;
    const float to50 = t.StepUntil(20.0f, [&] { return car->forwardSpeed() * kKmh >= 50.0f; });
    // Counts from where the last call stopped, so this is a split time: 50 km/h after 4 s and 89
    // km/h after 10 s in all gives 6 s.
    const float to90 = t.StepUntil(20.0f, [&] { return car->forwardSpeed() * kKmh >= 89.0f; });
    // Five more seconds at full throttle; the speed at the end of them is reported as the top
    // speed.
    t.Step(300);
    out.push_back({"car 0-50 km/h", to50, "s"});
    out.push_back({"car 50-89 km/h", to90, "s"});
    out.push_back({"car top speed", car->forwardSpeed() * kKmh, "km/h"});
    car->throttle = -1.0f;
    const glm::vec3 from = car->transform()->position();
    // Stopped means 0.05 m/s or less. An exact test for zero could miss, as the speed can pass
    // through zero between two frames.
    t.StepUntil(20.0f, [&] { return car->forwardSpeed() <= 0.05f; });
    out.push_back({"car braking distance from top speed", glm::length(car->transform()->position() - from), "m"});
  }
  {
    Trial t;
    platform::vehicle_kit::Car* car = PlaceCar(t, southEnd, 0.0f);
    car->throttle = 1.0f;
    t.StepUntil(20.0f, [&] { return car->forwardSpeed() * kKmh >= 50.0f; });
    car->throttle = -1.0f;
    const glm::vec3 from = car->transform()->position();
    t.StepUntil(20.0f, [&] { return car->forwardSpeed() <= 0.05f; });
    out.push_back({"car braking distance from 50 km/h", glm::length(car->transform()->position() - from), "m"});
  }
  for (const float kmh : {20.0f, 50.0f, 80.0f}) {
    // On the fields west of the city, where there is room to turn.
    Trial t;
    platform::vehicle_kit::Car* car = PlaceCar(t, glm::vec3(-356.0f, 0.0f, -250.0f), 0.0f);
    car->throttle = 1.0f;
    t.StepUntil(20.0f, [&] { return car->forwardSpeed() * kKmh >= kmh; });
    car->steer = 1.0f;
    // The throttle holds the speed through the turn, as a driver would.
    const auto hold = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        // Throttle in proportion to the missing speed, 0.5 for each m/s and full from 2 m/s on. At
        // 50 km/h (13.9 m/s) a car doing 12.9 gets 0.5, and one that is too fast gets a negative
        // value, which brakes.
        car->throttle = std::clamp((kmh / kKmh - car->forwardSpeed()) * 0.5f, -1.0f, 1.0f);
        t.Step();
      }
    };
    // The first half second lets the car settle into the turn and is not measured; the second one
    // is.
    hold(30);
    const float yaw0 = car->transform()->eulerAngles().y;
    const float v0 = car->forwardSpeed();
    hold(30);
    const float turned = platform::motor::TurnYaw(0.0f, car->transform()->eulerAngles().y - yaw0, 360.0f);
    // The measured stretch is 30 frames, 0.5 s, so 20 degrees turned are 40 deg/s. Changing the
    // frame count of the hold above means changing this divisor.
    const float rate = std::abs(turned) / 0.5f;
    // The mean of the speeds at both ends of the stretch. The radius is this speed over the turn
    // rate in radians: 10 m/s at 40 deg/s (0.70 rad/s) gives about 14.3 m. The lower bound on the
    // rate avoids dividing by zero when the car does not turn.
    const float v = 0.5f * (v0 + car->forwardSpeed());
    out.push_back({"car turn rate at " + std::to_string(static_cast<int>(kmh)) + " km/h", rate, "deg/s"});
    out.push_back({"car turning radius at " + std::to_string(static_cast<int>(kmh)) + " km/h",
                   v / glm::radians(std::max(rate, 1e-3f)), "m"});
  }
  {
    // Onto the pavement at 50 km/h, at a slant.
    Trial t;
    platform::vehicle_kit::Car* car = PlaceCar(t, city::Crossing(3, 5) + glm::vec3(4.0f, 0.0f, 10.0f), 0.0f);
    car->throttle = 1.0f;
    t.StepUntil(20.0f, [&] { return car->forwardSpeed() * kKmh >= 50.0f; });
    car->throttle = 0.3f;
    const float before = car->forwardSpeed();
    car->steer = 0.6f;
    float slowest = before, highest = 0.0f, tilt = 0.0f;
    for (int i = 0; i < 120; ++i) {
      // Steers for the first 50 frames to meet the kerb at a slant, then runs straight for the
      // other 70.
      if (i == 50) car->steer = 0.0f;
      t.Step();
      // Until it is up on the pavement (further on it may meet a lamp post).
      if (highest < 0.14f) slowest = std::min(slowest, car->forwardSpeed());
      // Updated after the test above, so the frame in which the car first gets up to 0.14 m still
      // counts towards the slowest speed, and later ones do not.
      highest = std::max(highest, car->transform()->position().y);
      // The y of the car's up vector is the cosine of its tilt: 0.966 is about 15 degrees. The
      // clamp is needed because rounding can push it just past 1, where acos gives NaN.
      tilt = std::max(tilt, glm::degrees(std::acos(std::clamp(car->transform()->up().y, -1.0f, 1.0f))));
    }
    out.push_back({"car onto a kerb at 50 km/h: slowest until up", slowest * kKmh, "km/h"});
    out.push_back({"car onto a kerb at 50 km/h: height reached", highest, "m"});
    out.push_back({"car onto a kerb at 50 km/h: most tilt", tilt, "deg"});
  }
  {
    // Both values are read from the camera's settings, so nothing is driven here.
    Trial t;
    auto* follow = t.sandbox().hud.manager->NormalCamera.get();
    out.push_back({"car camera distance", follow->carDistance, "m"});
    out.push_back({"car camera lag (63% catch-up)", 1.0f / follow->followLag, "s"});
  }
}

void Kerb(std::vector<Reading>& out) {
  for (const bool run : {false, true}) {
    Trial t;
    // On the road 3 m short of a block's kerb, walking onto the pavement.
    t.Place(city::Crossing(3, 5) + glm::vec3(-12.0f, 0.05f, -5.0f), 180.0f);
    t.In().move = glm::vec2(0.0f, 1.0f);
    t.In().run = run;
    // The extremes start out of range so that the first sample replaces them. A slowest speed
    // still at 1e9 in the results means that the hero never came near the kerb.
    float stuck = 0.0f, lo = 1e9f, hi = -1e9f, slowest = 1e9f, upward = 0.0f;
    for (int i = 0; i < 150; ++i) {
      t.Step();
      const glm::vec3 p = t.hero()->transform()->position();
      const float kerbZ = city::Crossing(3, 5).z - 0.5f * city::kStreetWidth;
      // Only samples within 0.8 m of the kerb line, on either side, count towards the slowest
      // speed and the upward speed.
      if (std::abs(p.z - kerbZ) < 0.8f) {
        slowest = std::min(slowest, t.FlatSpeed());
        upward = std::max(upward, t.body()->velocity().y);
      }
      // Held up means slower than half the expected pace (3 m/s running, 1 m/s walking) while
      // still below pavement height. The first 11 frames are left out, as the hero is starting
      // from rest then. Each such frame adds 1/60 s.
      if (i > 10 && t.FlatSpeed() < 0.5f * (run ? 6.0f : 2.0f) && t.hero()->transform()->position().y < 0.14f)
        stuck += kFrame;
      // The bob is the height range over the last 60 frames. A climb still going on at frame 90
      // would be counted in it.
      if (i >= 90) {
        lo = std::min(lo, t.hero()->transform()->position().y);
        hi = std::max(hi, t.hero()->transform()->position().y);
      }
    }
    const std::string what = run ? "running" : "walking";
    out.push_back({"kerb " + what + ": height after", t.hero()->transform()->position().y, "m"});
    out.push_back({"kerb " + what + ": time held up", stuck, "s"});
    out.push_back({"kerb " + what + ": bob on the pavement", hi - lo, "m"});
    out.push_back({"kerb " + what + ": slowest over the kerb", slowest, "m/s"});
    out.push_back({"kerb " + what + ": fastest upwards over the kerb", upward, "m/s"});
  }
}

// One trial serves all the readings, so each starts from the state the one before left behind. The
// order of the steps and the pauses between them are part of the measurement.
void Flight(std::vector<Reading>& out) {
  Trial t;
  t.sandbox().hud.manager->Fly();
  t.Step(90);
  const float y0 = t.hero()->transform()->position().y;
  out.push_back({"flight lift-off height after 1.5 s", y0 - city::StartPoint().y, "m"});
  t.In().move = glm::vec2(0.0f, 1.0f);
  float top = 0.0f;
  Trial* tp = &t;
  const float to = t.StepUntil(5.0f, [&] {
    top = std::max(top, tp->FlatSpeed());
    // Never satisfied on purpose, so that the full 5 s run while the top speed is gathered.
    return false;
  });
  (void)to;
  out.push_back({"flight cruise speed", top, "m/s"});
  // One second without input lets the speed fall off. Without it the hero would still be at cruise
  // and the next timing would end after one frame.
  t.In().move = glm::vec2(0.0f);
  t.Step(60);
  t.In().move = glm::vec2(0.0f, 1.0f);
  const float cruiseTime = t.StepUntil(5.0f, [&] { return tp->FlatSpeed() >= 0.95f * top; });
  out.push_back({"flight time to 95% of cruise", cruiseTime, "s"});
  t.In().run = true;
  t.Step(180);
  out.push_back({"flight boost speed", t.FlatSpeed(), "m/s"});
  // Clears move and run together, and the second that follows keeps the boost from running on into
  // the climb.
  t.In() = ControlState{};
  t.Step(60);
  t.In().jump = true;
  t.Step(60);
  out.push_back({"flight climb rate", t.body()->velocity().y, "m/s"});
  t.In().jump = false;
  t.In().descend = true;
  t.Step(60);
  // The sign is turned so that going down reads as a positive rate.
  out.push_back({"flight descent rate", -t.body()->velocity().y, "m/s"});
  auto* orbit = t.sandbox().hud.manager->FlyCamera.get();
  out.push_back({"flight camera distance", orbit->distance, "m"});
}

}  // namespace

// Call it with no other engine alive, since each trial resets the shared registry. The order of
// the calls sets the order of the rows.
std::vector<Reading> MeasureFeel() {
  std::vector<Reading> out;
  OnFoot(out);
  Kerb(out);
  Cameras(out);
  Car(out);
  Flight(out);
  return out;
}

}  // namespace city_sandbox
