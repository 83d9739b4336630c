/*
 * Assembles a car's object tree from the options: a root with the rigid body and the Car, and
 * below it the collision box, the visible model and the seat. The traffic variant builds the same
 * tree and then puts a lane driver on top.
 */
#include "platform/vehicle_kit/car_prefab.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/transform.h"
#include "platform/vehicle_kit/car.h"
#include "platform/vehicle_kit/traffic.h"

namespace platform::vehicle_kit {

engine::GameObject* BuildCar(const CarOptions& options) {
  engine::GameObject* root = engine::GameObject::Create(options.name);
  root->tag = options.tag;
  root->transform()->SetPosition(options.position);
  root->transform()->SetEulerAngles(glm::vec3(0.0f, options.yaw, 0.0f));
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->mass = options.mass;
  // Car sets the heading itself through MoveRotation, so collisions must not spin or tip the body.
  body->freezeRotation = true;
  engine::GameObject* shell = engine::GameObject::Create("Body", root->transform());
  engine::GameObject* collider = engine::GameObject::Create("Collider", shell->transform());
  collider->tag = options.tag;
  auto* box = collider->AddComponent<engine::BoxCollider>();
  // Above the road by the car's ground clearance: the wheel probes carry it (car.h).
  box->SetSize(glm::vec3(1.8f, 0.95f, 4.2f));
  // Half of 0.95 below 0.675 puts the underside at 0.2 m, equal to Car's default groundClearance;
  // change the two together.
  box->SetCenter(glm::vec3(0.0f, 0.675f, 0.0f));
  engine::GameObject* model = engine::CreatePrimitive(engine::PrimitiveType::Cube, options.colour, "Model");
  model->transform()->SetParent(shell->transform(), false);
  model->transform()->SetLocalPosition(glm::vec3(0.0f, 0.55f, 0.0f));
  model->transform()->SetLocalScale(glm::vec3(1.8f, 1.1f, 4.2f));
  engine::GameObject* seat = engine::GameObject::Create("Seat", root->transform());
  seat->transform()->SetLocalPosition(glm::vec3(-0.4f, 0.35f, 0.1f));
  root->AddComponent<Car>()->seat = seat->transform();
  return root;
}

engine::GameObject* BuildTrafficCar(TrafficLane* lane, int waypoint, const std::string& name) {
  CarOptions options;
  options.name = name;
  options.tag = "Traffic";
  options.colour = glm::vec4(0.9f, 0.75f, 0.1f, 1.0f);
  engine::GameObject* car = BuildCar(options);
  auto* driver = car->AddComponent<TrafficCar>();
  // The lane has to be set before PlaceAt, which returns without moving the car when there is
  // none.
  driver->lane = lane;
  driver->PlaceAt(waypoint);
  return car;
}

}  // namespace platform::vehicle_kit
