#include "platform/ads/ad_sim_runtime.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "platform/ads/ad_sim_service.h"
#include "platform/ads/ad_sim_state.h"

namespace platform::ads {
namespace detail {
namespace {
AdSimService* g_live = nullptr;
}  // namespace

AdSimService::AdSimService() { g_live = this; }

AdSimService::~AdSimService() {
  // Pending work and overlays may hold the last reference to an SDK handle, whose clean-up asks for
  // this service again; by then it must read as gone.
  g_live = nullptr;
  std::vector<Task> tasks = std::move(tasks_);
  std::vector<Overlay> shown = std::move(overlays);
  tasks.clear();
  shown.clear();
}

AdSimService* Service() {
  if (g_live != nullptr) return g_live;
  if (!engine::Engine::Exists()) return nullptr;
  return &engine::Engine::Current().Service<AdSimService>();
}

AdSimService* ExistingService() { return g_live; }

TaskId AdSimService::Add(float delay, std::function<void()> fn) {
  Task task;
  task.id = nextTask_++;
  task.due = engine::Time::unscaledTimeAsDouble + std::max(delay, 0.0f);
  task.notBeforeFrame = engine::Time::frameCount + (engine::Engine::Current().inStep() ? 1 : 0);
  task.fn = std::move(fn);
  tasks_.push_back(std::move(task));
  return tasks_.back().id;
}

void AdSimService::Cancel(TaskId id) {
  std::erase_if(tasks_, [id](const Task& t) { return t.id == id; });
}

void AdSimService::EarlyFrame() {
  // Collect first: work added while these run waits for a later frame, so an SDK that retries at once
  // cannot spin inside one frame.
  const double now = engine::Time::unscaledTimeAsDouble + 1e-9;
  const std::int64_t frame = engine::Time::frameCount;
  std::vector<Task> due;
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (it->due <= now && it->notBeforeFrame <= frame) {
      due.push_back(std::move(*it));
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Task& a, const Task& b) { return a.due < b.due; });
  for (Task& t : due) {
    if (t.fn) t.fn();
  }
}

}  // namespace detail

double Now() { return engine::Time::unscaledTimeAsDouble; }

TaskId After(float delay, std::function<void()> fn) {
  detail::AdSimService* service = detail::Service();
  if (service == nullptr) {
    engine::Log::Error("Ad networks: no engine is running; the network's answer is dropped");
    return 0;
  }
  return service->Add(delay, std::move(fn));
}

void Cancel(TaskId id) {
  if (id == 0) return;
  if (auto* service = detail::ExistingService()) service->Cancel(id);
}

double Draw(Network network) {
  detail::SimState& s = detail::State();
  s.Loaded();
  return s.streams[static_cast<int>(network)].Next01();
}

TaskId StartLoad(Network network, AdFormat format, std::function<void(const LoadResult&)> done) {
  const FormatBehaviour& b = Behaviour(network).format(format);
  // A fill of exactly 1 or 0 still draws, so changing one format's fill never shifts the others' luck.
  const bool filled = Draw(network) < static_cast<double>(b.fill);
  ++detail::State().loadCounts[static_cast<int>(network)][static_cast<int>(format)];
  LoadResult result;
  result.filled = filled;
  result.failure = filled ? std::string() : b.failure;
  result.validFor = b.validFor;
  return After(b.loadDelay, [result, done = std::move(done)]() mutable {
    result.loadedAt = Now();
    if (done) done(result);
  });
}

bool StillValid(double loadedAt, float validFor) { return Now() - loadedAt < static_cast<double>(validFor); }

int SimProbe::LoadCount(Network network, AdFormat format) {
  return detail::State().loadCounts[static_cast<int>(network)][static_cast<int>(format)];
}

int SimProbe::PendingTasks() {
  auto* service = detail::ExistingService();
  return service ? service->pending() : 0;
}

}  // namespace platform::ads
