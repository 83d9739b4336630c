#pragma once
// The region lookup's reply: a JSON object of which only the boolean "is_request_in_eea_or_unknown"
// is read. ReadRegionReply turns the reply text into a region or an error text for the log:
//
//   {"is_request_in_eea_or_unknown": true}     InEEA
//   {"is_request_in_eea_or_unknown": false}    NotInEEA
//   an object without it                       NotInEEA (the flag keeps its default, false)
//   empty text or null                         Unknown (there is no record to read), no error
//   not JSON, not an object, a non-boolean     Unknown, with the parser's error text

#include <optional>
#include <string>
#include <string_view>

#include "engine/json/json_record.h"
#include "mediation/privacy/eea_region_status.h"

namespace LumoraInteractive::Coinwell {

struct GoogleServiceResponse {
  bool is_request_in_eea_or_unknown = false;

  [[nodiscard]] bool IsFromEEA() const { return is_request_in_eea_or_unknown; }
};
ENGINE_JSON_FIELDS(GoogleServiceResponse, is_request_in_eea_or_unknown)

struct RegionReply {
  EEARegionStatus region = EEARegionStatus::Unknown;
  std::optional<std::string> error;  // set when the reply could not be read
};

[[nodiscard]] RegionReply ReadRegionReply(std::string_view text);

}  // namespace LumoraInteractive::Coinwell
