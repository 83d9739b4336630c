// The fixed JSON text form (see json_record.h). Save digests are computed over the pretty form, so any
// change here changes every digest: keep it byte-for-byte stable.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "engine/json/json_record.h"

namespace engine::json {
namespace {

// Shortest round-trip digits are what std::to_chars gives without a precision; the text must still
// read as a floating number, hence the ".0" when it has no point, exponent or "inf"/"nan" letter.
template <class F>
std::string FormatFloating(F value) {
  if (!std::isfinite(value)) {
    return "null";
  }
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  if (text.find_first_of(".en") == std::string::npos) {
    text += ".0";
  }
  return text;
}

void AppendString(std::string& out, const std::string& text) {
  if (!IsValidUtf8(text)) {  // the reader refuses such bytes: what it reads back is U+FFFD
    AppendString(out, ToValidUtf8(text));
    return;
  }
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;  // bytes of multi-byte UTF-8 sequences pass through unchanged
        }
    }
  }
  out += '"';
}

template <class I>
void AppendInteger(std::string& out, I value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

class Emitter {
 public:
  Emitter(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

  void Value(const nlohmann::ordered_json& json, int depth) {
    using Type = nlohmann::ordered_json::value_t;
    switch (json.type()) {
      case Type::null:
      case Type::discarded:
      case Type::binary:
        out_ += "null";
        break;
      case Type::boolean:
        out_ += json.get<bool>() ? "true" : "false";
        break;
      case Type::number_integer:
        AppendInteger(out_, json.get<std::int64_t>());
        break;
      case Type::number_unsigned:
        AppendInteger(out_, json.get<std::uint64_t>());
        break;
      case Type::number_float:
        out_ += FormatFloating(json.get<double>());
        break;
      case Type::string:
        AppendString(out_, json.get_ref<const std::string&>());
        break;
      case Type::array: {
        if (depth >= kMaxNestingDepth) {  // the reader would refuse it; this also bounds the recursion
          out_ += "null";
          break;
        }
        if (json.empty()) {
          out_ += "[]";
          break;
        }
        out_ += '[';
        bool first = true;
        for (const auto& element : json) {
          Separator(first, depth + 1);
          Value(element, depth + 1);
        }
        Close(']', depth);
        break;
      }
      case Type::object: {
        if (depth >= kMaxNestingDepth) {
          out_ += "null";
          break;
        }
        if (json.empty()) {
          out_ += "{}";
          break;
        }
        out_ += '{';
        bool first = true;
        for (const auto& [key, element] : json.items()) {
          Separator(first, depth + 1);
          AppendString(out_, key);
          out_ += pretty_ ? ": " : ":";
          Value(element, depth + 1);
        }
        Close('}', depth);
        break;
      }
    }
  }

 private:
  void Separator(bool& first, int depth) {
    if (!first) {
      out_ += ',';
    }
    first = false;
    Indent(depth);
  }
  void Close(char bracket, int depth) {
    Indent(depth);
    out_ += bracket;
  }
  void Indent(int depth) {
    if (pretty_) {
      out_ += '\n';
      out_.append(static_cast<std::size_t>(depth) * 4, ' ');
    }
  }

  std::string& out_;
  const bool pretty_;
};

}  // namespace

std::string FormatFloat(float value) { return FormatFloating(value); }
std::string FormatDouble(double value) { return FormatFloating(value); }

double FloatNumber(float value) {
  if (!std::isfinite(value)) {
    return static_cast<double>(value);
  }
  // The double nearest to the float's shortest decimal text: its own shortest text is the same digits.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = static_cast<double>(value);
  if (ec == std::errc()) {
    std::from_chars(buffer, end, widened);
  }
  return widened;
}

std::string Dump(const nlohmann::ordered_json& json, bool pretty) {
  std::string out;
  Emitter(out, pretty).Value(json, 0);
  return out;
}

}  // namespace engine::json
