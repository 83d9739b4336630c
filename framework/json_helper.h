#pragma once
// JsonHelper: JSON arrays through a wrapper object {"Data": [...]}, the shape the project server's
// list replies have.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/json/json_record.h"

namespace LumoraInteractive::Forgeline {

template <class T>
struct JsonArrayWrapper {
  std::vector<T> Data;
};

template <class T>
constexpr auto EngineJsonFields(engine::json::Tag<JsonArrayWrapper<T>>) {
  return std::make_tuple(engine::json::Field{"Data", &JsonArrayWrapper<T>::Data});
}

class JsonHelper {
 public:
  // The "Data" array of `json`; empty when the text is no such object, is nested deeper than 256
  // levels or a value has the wrong type.
  template <class T>
  [[nodiscard]] static std::vector<T> FromJson(std::string_view json) {
    return TryFromJson<T>(json).value_or(std::vector<T>{});
  }

  // The same, telling a failed read apart from an empty list; `result` says why it failed.
  template <class T>
  [[nodiscard]] static std::optional<std::vector<T>> TryFromJson(std::string_view json,
                                                                 engine::json::ReadResult* result = nullptr) {
    JsonArrayWrapper<T> wrapper;
    const engine::json::ReadResult read = engine::json::FromJsonOverwrite(json, wrapper);
    if (result != nullptr) *result = read;
    if (!read.ok()) return std::nullopt;
    return std::move(wrapper.Data);
  }

  template <class T>
  [[nodiscard]] static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
    JsonArrayWrapper<T> wrapper{array};
    return engine::json::ToJson(wrapper, prettyPrint);
  }
};

}  // namespace LumoraInteractive::Forgeline
