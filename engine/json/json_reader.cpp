// Parsing outside text and the number checks shared by every record reader.

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/json/json_record.h"

namespace engine::json {

namespace {

// Whether no array or object in `text` opens deeper than `limit`. Counted over the raw text before
// parsing, since copying and comparing a parsed tree recurse as deep as it is nested.
bool NestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

}  // namespace

ReadResult Parse(std::string_view text, nlohmann::ordered_json& out) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return {ReadResult::Status::Empty, "", "no JSON text", "no JSON text"};
  }
  if (!NestingWithin(text, kMaxNestingDepth)) {
    const std::string why = "malformed JSON: nested deeper than " + std::to_string(kMaxNestingDepth) + " levels";
    return {ReadResult::Status::Malformed, "", why, why};
  }
  try {
    out = nlohmann::ordered_json::parse(text.begin(), text.end());
  } catch (const nlohmann::ordered_json::exception& e) {
    const std::string why = std::string("malformed JSON: ") + e.what();
    return {ReadResult::Status::Malformed, "", why, why};
  }
  return {};
}

namespace detail {
namespace {

// Integral floats (2.0) are accepted for integer fields as long as a double holds them exactly.
constexpr double kExactDoubleLimit = 9007199254740992.0;  // 2^53

}  // namespace

bool ReadContext::Fail(std::string_view what) {
  reason = what;
  return false;
}

bool ReadContext::UnknownKey(const std::string& key) {
  unknownKey = true;
  return Fail("unknown key \"" + key + "\"");
}

bool ReadContext::WrongType(std::string_view expected, const nlohmann::ordered_json& found) {
  return Fail("expected " + std::string(expected) + ", found " + found.type_name());
}

std::size_t ReadContext::PushKey(const char* key) {
  const std::size_t mark = path.size();
  if (!path.empty()) {
    path += '.';
  }
  path += key;
  return mark;
}

std::size_t ReadContext::PushIndex(std::size_t index) {
  const std::size_t mark = path.size();
  path += '[' + std::to_string(index) + ']';
  return mark;
}

bool ReadSigned(const nlohmann::ordered_json& json, std::int64_t min, std::int64_t max, std::int64_t& out,
                ReadContext& context) {
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(max)) {
      return context.Fail("number out of range");
    }
    out = static_cast<std::int64_t>(value);
    return true;
  }
  if (json.is_number_integer()) {
    const auto value = json.get<std::int64_t>();
    if (value < min || value > max) {
      return context.Fail("number out of range");
    }
    out = value;
    return true;
  }
  if (json.is_number_float()) {
    const double value = json.get<double>();
    if (std::trunc(value) != value) {
      return context.Fail("expected integer, found a fraction");
    }
    if (std::fabs(value) > kExactDoubleLimit || value < static_cast<double>(min) || value > static_cast<double>(max)) {
      return context.Fail("number out of range");
    }
    out = static_cast<std::int64_t>(value);
    return true;
  }
  return context.WrongType("integer", json);
}

bool ReadUnsigned(const nlohmann::ordered_json& json, std::uint64_t max, std::uint64_t& out, ReadContext& context) {
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (value > max) {
      return context.Fail("number out of range");
    }
    out = value;
    return true;
  }
  if (json.is_number_integer()) {  // only negative values are stored signed
    return context.Fail("number out of range");
  }
  if (json.is_number_float()) {
    const double value = json.get<double>();
    if (std::trunc(value) != value) {
      return context.Fail("expected integer, found a fraction");
    }
    if (value < 0 || value > kExactDoubleLimit || value > static_cast<double>(max)) {
      return context.Fail("number out of range");
    }
    out = static_cast<std::uint64_t>(value);
    return true;
  }
  return context.WrongType("integer", json);
}

bool ReadDouble(const nlohmann::ordered_json& json, double& out, ReadContext& context) {
  if (!json.is_number()) {
    return context.WrongType("number", json);
  }
  const double value = json.get<double>();
  if (!std::isfinite(value)) {
    return context.Fail("number out of range");
  }
  out = value;
  return true;
}

bool ReadFloat(const nlohmann::ordered_json& json, float& out, ReadContext& context) {
  double value = 0;
  if (!ReadDouble(json, value, context)) {
    return false;
  }
  // Anything that rounds to the largest float still fits (its own shortest text reads as a double a
  // little above it); from half an ulp beyond, the float would be infinite.
  const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
  if (std::fabs(value) >= limit) {
    return context.Fail("does not fit a 32-bit float");
  }
  out = static_cast<float>(value);
  return true;
}

ReadResult Finish(const ReadContext& context) {
  return {context.unknownKey ? ReadResult::Status::UnknownKey : ReadResult::Status::WrongType, context.path,
          context.path.empty() ? context.reason : context.path + ": " + context.reason, context.reason};
}

}  // namespace detail
}  // namespace engine::json
