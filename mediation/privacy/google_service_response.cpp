#include "mediation/privacy/google_service_response.h"

namespace LumoraInteractive::Coinwell {

RegionReply ReadRegionReply(std::string_view text) {
  RegionReply reply;
  GoogleServiceResponse response;
  const engine::json::ReadResult read = engine::json::FromJsonOverwrite(text, response);
  if (read.status == engine::json::ReadResult::Status::Empty) return reply;
  if (!read.ok()) {
    reply.error = read.error.empty() ? std::string("unreadable reply") : read.error;
    return reply;
  }
  if (response.is_request_in_eea_or_unknown) {
    reply.region = response.IsFromEEA() ? EEARegionStatus::InEEA : EEARegionStatus::NotInEEA;
  }
  return reply;
}

}  // namespace LumoraInteractive::Coinwell
