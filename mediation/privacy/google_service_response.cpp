#include "mediation/privacy/google_service_response.h"

namespace LumoraInteractive::Coinwell {

RegionReply ReadRegionReply(std::string_view text) {
  RegionReply reply;
  nlohmann::ordered_json json;
  const engine::json::ReadResult parsed = engine::json::Parse(text, json);
  // Empty text and a bare null carry no record at all: nothing to read, nothing gone wrong.
  if (parsed.status == engine::json::ReadResult::Status::Empty || (parsed.ok() && json.is_null())) return reply;
  GoogleServiceResponse response;
  const engine::json::ReadResult read = parsed.ok() ? engine::json::FromJsonOverwrite(json, response) : parsed;
  if (!read.ok()) {
    reply.error = read.error.empty() ? std::string("unreadable reply") : read.error;
    return reply;
  }
  reply.region = response.IsFromEEA() ? EEARegionStatus::InEEA : EEARegionStatus::NotInEEA;
  return reply;
}

}  // namespace LumoraInteractive::Coinwell
