#pragma once
// The colliders without a body (the scenery) for ray casts and the trigger pass: a hashed grid in
// levels of cell size, each collider filed in the level whose cells are at least as large as its
// bounds, so it sits in two cells along each axis at most (three where its slightly padded bounds
// just reach over a boundary). A ray walks the cells it crosses, nearest first, and stops at the
// first cell that starts beyond the nearest hit found so far; a box visits the cells it covers.
// Neither grows with the number of colliders, only with what is near the query.
//
// Each level keeps the bounds of its content, which clip every walk; where a walk would cross more
// cells than the level holds colliders (far-apart content, a ray across the whole scene), the
// level's colliders are tested one by one instead, so a query never costs more than that. The
// bounds only grow as colliders move or leave, and are made tight again (a pass over the level)
// when a query would otherwise test the colliders one by one, or once walks have crossed as many
// cells as the level holds colliders. Bounds too large for the coarsest level, or not finite, go
// to a short list tested on every query.
//
// Inserting, moving and erasing a collider touch only its own cells.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine::physics_detail {

struct ColliderRecord;

struct Bounds {
  glm::vec3 lo{0.0f};
  glm::vec3 hi{0.0f};
};

class StaticGrid {
 public:
  using Id = std::uint32_t;
  static constexpr Id kNone = ~Id(0);

  // Called for each collider whose bounds a ray crosses within `reach`, at most once per ray; it
  // lowers `reach` to the distance of a nearer hit, which ends the walk sooner.
  struct RayVisitor {
    virtual void Visit(ColliderRecord& record, float& reach) = 0;

   protected:
    ~RayVisitor() = default;
  };

  Id Insert(ColliderRecord& record, const Bounds& bounds);
  void Move(Id id, const Bounds& bounds);
  void Erase(Id id);
  [[nodiscard]] std::size_t size() const { return items_.size() - free_.size(); }

  // `direction` is a unit vector; `reach` finite and not negative.
  void CastRay(const glm::vec3& origin, const glm::vec3& direction, float reach, RayVisitor& visitor);
  // Appends every collider whose bounds overlap `box` (touching counts), once each.
  void Overlapping(const Bounds& box, std::vector<ColliderRecord*>& out);

  static constexpr int kLevels = 30;
  static constexpr int kHuge = kLevels;  // the list tested on every query

 private:
  struct Item {
    ColliderRecord* record = nullptr;
    Bounds bounds;
    Bounds fat;               // as its cells have it: its bounds, or around them once it has moved
    glm::ivec3 lo{0}, hi{0};  // its cells in its level, inclusive, from `bounds`
    int level = kHuge;
    std::uint32_t slot = 0;  // in its level's list
  };

  // A collider in a cell, with its bounds (or more) at hand so that a query tests them without a
  // look-up.
  struct CellEntry {
    Bounds bounds;
    Id id = kNone;
  };

  struct Level {
    std::vector<Id> items;
    Bounds bounds;        // of its content, or larger when `loose`
    bool loose = false;   // something on its faces left or moved since the bounds were last made tight
    double walked = 0.0;  // cells crossed by walks since then
    std::size_t cells = 0;
  };

  struct CellKey {
    glm::ivec3 cell{0};
    int level = -1;  // -1: a free slot of the table
    friend bool operator==(const CellKey&, const CellKey&) = default;
  };

  // The occupied cells: open addressing with linear probing (a look-up is a hash and, mostly, one
  // slot), each slot naming a list of colliders kept apart so that the table's slots stay small.
  class CellTable {
   public:
    [[nodiscard]] const std::vector<CellEntry>* Find(const CellKey& key) const;
    std::vector<CellEntry>& Get(const CellKey& key);  // made empty when new
    void Erase(const CellKey& key);
    [[nodiscard]] std::size_t size() const { return used_; }

   private:
    struct Slot {
      CellKey key;
      std::uint32_t list = 0;
    };
    [[nodiscard]] std::size_t Home(const CellKey& key) const;
    [[nodiscard]] std::size_t Probe(const CellKey& key) const;  // its slot, or the free one it would take
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::vector<std::vector<CellEntry>> lists_;
    std::vector<std::uint32_t> freeLists_;
  };

  static float CellSize(int level);
  static int LevelFor(const Bounds& b);
  void File(Id id, const Bounds& b);
  void Unfile(Id id);
  void Tighten(Level& level);
  void AddToCell(const CellKey& key, Id id);
  void RemoveFromCell(const CellKey& key, Id id);
  void AddToCells(Id id);
  void RemoveFromCells(Id id);
  [[nodiscard]] bool FirstSight(Id id) { return std::exchange(stamps_[id], stamp_) != stamp_; }
  std::uint32_t NextStamp();
  void WalkLevel(int level, const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse, float& reach,
                 RayVisitor& visitor);
  void TestEach(const Level& level, const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse,
                float& reach, RayVisitor& visitor);

  std::vector<Item> items_;
  std::vector<std::uint32_t> stamps_;  // per item: the last query that saw it
  std::vector<Id> free_;
  std::array<Level, kLevels + 1> levels_{};
  CellTable cells_;
  std::uint32_t stamp_ = 0;
  std::uint32_t occupied_ = 0;  // a bit per level that holds colliders
};

}  // namespace engine::physics_detail
