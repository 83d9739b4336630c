#include "engine/physics/static_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

constexpr float kBaseCell = 0.5f;  // the finest level's cell, in metres
// Cell coordinates stay well inside an int, so stepping past the last cell cannot overflow.
constexpr double kMaxCellIndex = 1 << 29;
// A walk's cell visit (a hash look-up) costs about this many tests of a collider's bounds.
constexpr double kCellVisitCost = 4.0;
constexpr float kInf = std::numeric_limits<float>::infinity();

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Widened by a few float steps of its own magnitude, so that a ray or box exactly on a face still
// finds the collider whatever the rounding of the walk.
Bounds Padded(const Bounds& b) {
  const glm::vec3 magnitude = glm::max(glm::abs(b.lo), glm::abs(b.hi));
  const float big = std::max({magnitude.x, magnitude.y, magnitude.z, 1.0f});
  const glm::vec3 pad(big * 8.0f * std::numeric_limits<float>::epsilon());
  return {b.lo - pad, b.hi + pad};
}

bool Touch(const Bounds& a, const Bounds& b) {
  return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y && a.lo.z <= b.hi.z &&
         b.lo.z <= a.hi.z;
}

Bounds Union(const Bounds& a, const Bounds& b) { return {glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)}; }

bool Contains(const Bounds& outer, const Bounds& inner) {
  return glm::all(glm::lessThanEqual(outer.lo, inner.lo)) && glm::all(glm::greaterThanEqual(outer.hi, inner.hi));
}

// With a quarter of its size to spare on every side.
Bounds Widened(const Bounds& b) {
  const glm::vec3 room = (b.hi - b.lo) * 0.25f;
  return {b.lo - room, b.hi + room};
}

// Whether `inner` reaches a face of `outer`: without it, `outer` might shrink.
bool OnHull(const Bounds& outer, const Bounds& inner) {
  return glm::any(glm::lessThanEqual(inner.lo, outer.lo)) || glm::any(glm::greaterThanEqual(inner.hi, outer.hi));
}

// Narrows [t0, t1] to where the ray is inside the box; false when that is empty.
bool Clip(const Bounds& b, const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse, float& t0,
          float& t1) {
  for (int i = 0; i < 3; ++i) {
    if (direction[i] == 0.0f) {
      if (origin[i] < b.lo[i] || origin[i] > b.hi[i]) return false;
      continue;
    }
    float enter = (b.lo[i] - origin[i]) * inverse[i];
    float leave = (b.hi[i] - origin[i]) * inverse[i];
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    if (t0 > t1) return false;
  }
  return true;
}

template <class F>
void ForEachCell(const glm::ivec3& lo, const glm::ivec3& hi, F&& f) {
  for (int x = lo.x; x <= hi.x; ++x) {
    for (int y = lo.y; y <= hi.y; ++y) {
      for (int z = lo.z; z <= hi.z; ++z) f(glm::ivec3(x, y, z));
    }
  }
}

// Cell sizes are powers of two, so the product is exactly the quotient.
inline glm::ivec3 CellOf(const glm::vec3& p, float size) {
  const glm::vec3 q = glm::floor(p * (1.0f / size));
  return {static_cast<int>(q.x), static_cast<int>(q.y), static_cast<int>(q.z)};
}

}  // namespace

// --- the table of cells ---------------------------------------------------------------------

std::size_t StaticGrid::CellTable::Home(const CellKey& k) const {
  std::uint64_t h = static_cast<std::uint32_t>(k.cell.x) * 0x9E3779B97F4A7C15ULL;
  h ^= static_cast<std::uint32_t>(k.cell.y) * 0xC2B2AE3D27D4EB4FULL;
  h ^= static_cast<std::uint32_t>(k.cell.z) * 0x165667B19E3779F9ULL;
  h ^= static_cast<std::uint64_t>(k.level) * 0x27D4EB2F165667C5ULL;
  h ^= h >> 31;
  h *= 0x94D049BB133111EBULL;
  h ^= h >> 29;
  return static_cast<std::size_t>(h) & (slots_.size() - 1);
}

std::size_t StaticGrid::CellTable::Probe(const CellKey& key) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = Home(key);
  while (slots_[i].key.level >= 0 && !(slots_[i].key == key)) i = (i + 1) & mask;
  return i;
}

const std::vector<StaticGrid::CellEntry>* StaticGrid::CellTable::Find(const CellKey& key) const {
  if (used_ == 0) return nullptr;
  const Slot& slot = slots_[Probe(key)];
  return slot.key.level >= 0 ? &lists_[slot.list] : nullptr;
}

std::vector<StaticGrid::CellEntry>& StaticGrid::CellTable::Get(const CellKey& key) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  Slot& slot = slots_[Probe(key)];
  if (slot.key.level < 0) {
    slot.key = key;
    if (!freeLists_.empty()) {
      slot.list = freeLists_.back();
      freeLists_.pop_back();
    } else {
      slot.list = static_cast<std::uint32_t>(lists_.size());
      lists_.emplace_back();
    }
    lists_[slot.list].clear();
    ++used_;
  }
  return lists_[slot.list];
}

void StaticGrid::CellTable::Erase(const CellKey& key) {
  if (used_ == 0) return;
  std::size_t hole = Probe(key);
  if (slots_[hole].key.level < 0) return;
  freeLists_.push_back(slots_[hole].list);
  --used_;
  // Shift back the slots after it that probed past it, so every key stays reachable from its home.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t j = (hole + 1) & mask; slots_[j].key.level >= 0; j = (j + 1) & mask) {
    const std::size_t home = Home(slots_[j].key);
    const bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
    if (between) continue;
    slots_[hole] = slots_[j];
    hole = j;
  }
  slots_[hole] = Slot{};
}

void StaticGrid::CellTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
  for (const Slot& s : old) {
    if (s.key.level >= 0) slots_[Probe(s.key)] = s;
  }
}

// --- the grid -----------------------------------------------------------------------------------

float StaticGrid::CellSize(int level) { return kBaseCell * static_cast<float>(1U << level); }

int StaticGrid::LevelFor(const Bounds& b) {
  if (!Finite(b.lo) || !Finite(b.hi)) return kHuge;
  const glm::vec3 size = b.hi - b.lo;
  const float extent = std::max({size.x, size.y, size.z});
  const glm::vec3 magnitude = glm::max(glm::abs(b.lo), glm::abs(b.hi));
  const double far = std::max({magnitude.x, magnitude.y, magnitude.z});
  for (int level = 0; level < kLevels; ++level) {
    const float cell = CellSize(level);
    if (cell >= extent && far / cell < kMaxCellIndex) return level;
  }
  return kHuge;
}

std::uint32_t StaticGrid::NextStamp() {
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0U);
    stamp_ = 1;
  }
  return stamp_;
}

StaticGrid::Id StaticGrid::Insert(ColliderRecord& record, const Bounds& bounds) {
  Id id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<Id>(items_.size());
    items_.emplace_back();
    stamps_.push_back(0);
  }
  items_[id] = Item{};
  items_[id].record = &record;
  File(id, bounds);
  return id;
}

void StaticGrid::Move(Id id, const Bounds& bounds) {
  Item& item = items_[id];
  const int level = LevelFor(bounds);
  if (level != item.level) {
    Unfile(id);
    File(id, bounds);
    return;
  }
  // Same level (a move, a turn): it leaves the cells it no longer covers, enters the new ones, and
  // its bounds change in the cells it stays in.
  const Bounds padded = Padded(bounds);
  Level& lv = levels_[level];
  if (OnHull(lv.bounds, item.bounds)) lv.loose = true;
  item.bounds = padded;
  lv.bounds = Union(lv.bounds, padded);
  if (level == kHuge) return;
  // What moves once tends to move again (a door, a lift): its cells get bounds with room to move
  // in, so the next small moves leave them as they are.
  const bool refit = !Contains(item.fat, padded);
  if (refit) item.fat = Widened(padded);
  const float size = CellSize(level);
  const glm::ivec3 lo = CellOf(padded.lo, size);
  const glm::ivec3 hi = CellOf(padded.hi, size);
  const auto within = [](const glm::ivec3& c, const glm::ivec3& a, const glm::ivec3& b) {
    return glm::all(glm::greaterThanEqual(c, a)) && glm::all(glm::lessThanEqual(c, b));
  };
  ForEachCell(item.lo, item.hi, [&](const glm::ivec3& c) {
    if (!within(c, lo, hi)) RemoveFromCell(CellKey{c, level}, id);
  });
  ForEachCell(lo, hi, [&](const glm::ivec3& c) {
    const CellKey key{c, level};
    if (!within(c, item.lo, item.hi)) {
      AddToCell(key, id);
      return;
    }
    if (!refit) return;
    for (CellEntry& e : cells_.Get(key)) {
      if (e.id == id) e.bounds = item.fat;
    }
  });
  item.lo = lo;
  item.hi = hi;
}

void StaticGrid::Erase(Id id) {
  Unfile(id);
  items_[id].record = nullptr;
  free_.push_back(id);
}

void StaticGrid::File(Id id, const Bounds& bounds) {
  Item& item = items_[id];
  item.bounds = Padded(bounds);
  item.fat = item.bounds;
  // By the size as it is, not as padded: sizes of whole metres, common in scenery, fill cells of
  // just their size.
  item.level = LevelFor(bounds);
  Level& lv = levels_[item.level];
  if (lv.items.empty()) {
    lv.bounds = item.bounds;
    lv.loose = false;
  } else {
    lv.bounds = Union(lv.bounds, item.bounds);
  }
  occupied_ |= 1U << item.level;
  item.slot = static_cast<std::uint32_t>(lv.items.size());
  lv.items.push_back(id);
  if (item.level == kHuge) return;
  const float size = CellSize(item.level);
  item.lo = CellOf(item.bounds.lo, size);
  item.hi = CellOf(item.bounds.hi, size);
  AddToCells(id);
}

void StaticGrid::Unfile(Id id) {
  Item& item = items_[id];
  if (item.level != kHuge) RemoveFromCells(id);
  Level& lv = levels_[item.level];
  if (OnHull(lv.bounds, item.bounds)) lv.loose = true;
  const Id last = lv.items.back();
  lv.items[item.slot] = last;
  items_[last].slot = item.slot;
  lv.items.pop_back();
  if (lv.items.empty()) occupied_ &= ~(1U << item.level);
}

void StaticGrid::Tighten(Level& lv) {
  lv.loose = false;
  lv.walked = 0.0;
  if (lv.items.empty()) return;
  lv.bounds = items_[lv.items.front()].bounds;
  for (const Id id : lv.items) lv.bounds = Union(lv.bounds, items_[id].bounds);
}

void StaticGrid::AddToCell(const CellKey& key, Id id) {
  std::vector<CellEntry>& cell = cells_.Get(key);
  if (cell.empty()) ++levels_[key.level].cells;
  cell.push_back({items_[id].fat, id});
}

void StaticGrid::RemoveFromCell(const CellKey& key, Id id) {
  std::vector<CellEntry>& cell = cells_.Get(key);
  const auto at = std::find_if(cell.begin(), cell.end(), [id](const CellEntry& e) { return e.id == id; });
  if (at != cell.end()) {
    *at = cell.back();
    cell.pop_back();
  }
  if (cell.empty()) {
    cells_.Erase(key);
    --levels_[key.level].cells;
  }
}

void StaticGrid::AddToCells(Id id) {
  const Item& item = items_[id];
  ForEachCell(item.lo, item.hi, [&](const glm::ivec3& c) { AddToCell(CellKey{c, item.level}, id); });
}

void StaticGrid::RemoveFromCells(Id id) {
  const Item& item = items_[id];
  ForEachCell(item.lo, item.hi, [&](const glm::ivec3& c) { RemoveFromCell(CellKey{c, item.level}, id); });
}

// --- queries ----------------------------------------------------------------------------------

void StaticGrid::CastRay(const glm::vec3& origin, const glm::vec3& direction, float reach, RayVisitor& visitor) {
  if (size() == 0 || !(reach >= 0.0f) || !Finite(origin) || !Finite(direction)) return;
  glm::vec3 inverse;
  for (int i = 0; i < 3; ++i) inverse[i] = direction[i] == 0.0f ? kInf : 1.0f / direction[i];
  NextStamp();
  // Colliders too large for the grid first: a ground or sea under everything ends most walks early.
  TestEach(levels_[kHuge], origin, direction, inverse, reach, visitor);
  // Then the coarse levels before the fine: larger colliders are fewer and more often in the way.
  for (std::uint32_t left = occupied_ & ~(1U << kHuge); left != 0;) {
    const int level = static_cast<int>(std::bit_width(left)) - 1;
    left &= ~(1U << level);
    WalkLevel(level, origin, direction, inverse, reach, visitor);
  }
}

void StaticGrid::TestEach(const Level& level, const glm::vec3& origin, const glm::vec3& direction,
                          const glm::vec3& inverse, float& reach, RayVisitor& visitor) {
  for (const Id id : level.items) {
    const Item& item = items_[id];
    float t0 = 0.0f, t1 = reach;
    if (Clip(item.bounds, origin, direction, inverse, t0, t1)) visitor.Visit(*item.record, reach);
  }
}

void StaticGrid::WalkLevel(int level, const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse,
                           float& reach, RayVisitor& visitor) {
  Level& lv = levels_[level];
  const float size = CellSize(level);
  float t0 = 0.0f, t1 = reach;
  double crossings = 0.0;
  const auto plan = [&] {
    t0 = 0.0f;
    t1 = reach;
    if (!Clip(lv.bounds, origin, direction, inverse, t0, t1)) return false;
    crossings = 1.0;
    for (int i = 0; i < 3; ++i) crossings += std::fabs(direction[i]) * static_cast<double>(t1 - t0) / size + 1.0;
    return true;
  };
  if (!plan()) return;
  const auto worthWalking = [&] { return crossings * kCellVisitCost < static_cast<double>(lv.items.size()); };
  if (lv.loose) {
    // Walks over loose bounds may cross cells the content has left; once they have crossed as
    // many as the level has colliders, or would test them one by one, the bounds are made tight.
    // That pass then costs no more than the walks before it.
    lv.walked += crossings;
    if (!worthWalking() || lv.walked > static_cast<double>(lv.items.size())) {
      Tighten(lv);
      if (!plan()) return;
    }
  }
  if (!worthWalking()) {
    TestEach(lv, origin, direction, inverse, reach, visitor);
    return;
  }

  const glm::ivec3 first = CellOf(lv.bounds.lo, size);
  const glm::ivec3 last = CellOf(lv.bounds.hi, size);
  glm::ivec3 cell = glm::clamp(CellOf(origin + direction * t0, size), first, last);
  glm::ivec3 step(0);
  glm::dvec3 next(std::numeric_limits<double>::infinity());  // where the ray crosses into the next cell
  glm::dvec3 delta(0.0);                                     // how far apart those crossings are
  for (int i = 0; i < 3; ++i) {
    if (direction[i] == 0.0f) continue;
    step[i] = direction[i] > 0.0f ? 1 : -1;
    const double boundary = static_cast<double>(cell[i] + (step[i] > 0 ? 1 : 0)) * size;
    next[i] = (boundary - origin[i]) / direction[i];
    delta[i] = size / std::fabs(static_cast<double>(direction[i]));
  }
  // Each step moves one cell along one axis inside the level's cells, so the walk always ends; the
  // count bounds it all the same should rounding wander.
  auto budget = static_cast<long long>(crossings) + 8;
  while (budget-- > 0) {
    if (const std::vector<CellEntry>* entries = cells_.Find(CellKey{cell, level})) {
      for (const CellEntry& e : *entries) {
        float a = 0.0f, b = reach;
        if (Clip(e.bounds, origin, direction, inverse, a, b) && FirstSight(e.id)) {
          visitor.Visit(*items_[e.id].record, reach);
        }
      }
    }
    int axis = 0;
    if (next[1] < next[axis]) axis = 1;
    if (next[2] < next[axis]) axis = 2;
    // The next cell starts beyond the nearest hit, or beyond the level's content: nothing nearer.
    if (next[axis] > static_cast<double>(std::min(t1, reach))) return;
    cell[axis] += step[axis];
    if (cell[axis] < first[axis] || cell[axis] > last[axis]) return;
    next[axis] += delta[axis];
  }
}

void StaticGrid::Overlapping(const Bounds& box, std::vector<ColliderRecord*>& out) {
  if (size() == 0 || !Finite(box.lo) || !Finite(box.hi)) return;
  NextStamp();
  for (std::uint32_t left = occupied_; left != 0; left &= left - 1) {
    const int level = std::countr_zero(left);
    Level& lv = levels_[level];
    if (!Touch(lv.bounds, box)) continue;
    const auto testEach = [&] {
      for (const Id id : lv.items) {
        if (Touch(items_[id].bounds, box)) out.push_back(items_[id].record);
      }
    };
    if (level == kHuge) {
      testEach();
      continue;
    }
    const float size = CellSize(level);
    glm::ivec3 lo, hi;
    const auto worthVisiting = [&] {
      lo = CellOf(glm::max(box.lo, lv.bounds.lo), size);
      hi = CellOf(glm::min(box.hi, lv.bounds.hi), size);
      const glm::dvec3 span = glm::dvec3(hi - lo) + 1.0;
      return span.x * span.y * span.z * kCellVisitCost < static_cast<double>(lv.items.size());
    };
    bool visit = worthVisiting();
    if (!visit && lv.loose) {
      Tighten(lv);
      if (!Touch(lv.bounds, box)) continue;
      visit = worthVisiting();
    }
    if (!visit) {
      testEach();
      continue;
    }
    ForEachCell(lo, hi, [&](const glm::ivec3& c) {
      const std::vector<CellEntry>* entries = cells_.Find(CellKey{c, level});
      if (entries == nullptr) return;
      for (const CellEntry& e : *entries) {
        if (Touch(e.bounds, box) && FirstSight(e.id)) out.push_back(items_[e.id].record);
      }
    });
  }
}

}  // namespace engine::physics_detail
