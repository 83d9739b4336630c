/*
 * Answers the region lookup with one of two fixed JSON bodies, picked by the flag copied into the
 * handler at registration.
 */
#include "tools/project-server/region_lookup.h"

namespace project_server {

void InstallRegionLookup(httplib::Server& server, bool inEea) {
  server.Get("/getconfig/pubvendors", [inEea](const httplib::Request&, httplib::Response& res) {
    res.set_content(inEea ? R"({"is_request_in_eea_or_unknown":true})" : R"({"is_request_in_eea_or_unknown":false})",
                    "application/json");
  });
}

}  // namespace project_server
