/*
 * Collects name and value pairs and joins them into one URL-encoded body, escaping both sides so
 * that a '&' or '=' inside a field cannot be taken for a separator.
 */
#include "engine/web/web_form.h"

namespace engine {

void WebForm::AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

void WebForm::AddField(std::string name, int value) { AddField(std::move(name), std::to_string(value)); }

std::string WebForm::Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // A plain char may be negative, and shifting it would then index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '*';
    if (plain) {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      // High digit first: the two UTF-8 bytes of "é" become %C3%A9.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::string WebForm::Encode() const {
  std::string body;
  for (const auto& [name, value] : fields_) {
    // Even a field with empty name and value leaves a '=' behind, so a non-empty body reliably
    // means a field came before.
    if (!body.empty()) body.push_back('&');
    body += Escape(name);
    body.push_back('=');
    body += Escape(value);
  }
  return body;
}

}  // namespace engine
