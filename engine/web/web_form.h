#pragma once
// A web form: named text fields, sent as an application/x-www-form-urlencoded body in the order they
// were added (servers that read fields by position rely on that order).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebForm {
 public:
  void AddField(std::string name, std::string value);
  void AddField(std::string name, int value);  // decimal text

  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

  // "name=value&name=value": bytes outside A-Z a-z 0-9 and - . _ * become %XX (UTF-8 bytes one by
  // one), a space becomes '+', exactly as browsers encode a form.
  [[nodiscard]] std::string Encode() const;
  [[nodiscard]] static std::string Escape(std::string_view text);
  [[nodiscard]] static const char* contentType() { return "application/x-www-form-urlencoded"; }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace engine
