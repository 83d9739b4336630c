#pragma once
// The project server's side of every request the game makes:
//
//   POST fgl/fetchproject.php                   ProjectId Signature Version Platform
//   POST fgl/fetchadplacements.php              ProjectId Signature Platform
//   POST lumoraads/scripts/fetchnetworkdata.php ProjectId Signature Platform Brand
//   POST lumoraads/scripts/fetchcpproject.php   ProjectId Signature Platform Brand Category
//   POST lumoraads/scripts/fetchcpadurl.php     ProjectId1..N Signature Platform Count
//   GET  lumoraads/ads/<project>/<file>         a media file
//   GET  getconfig/pubvendors                   the region lookup (region_lookup.h)
//
// Refusals are answered with status 200 and a text the game recognises as an error (it contains
// "Invalid", "Sorry" or "mismatch"; never only "failed", which the game ignores for placements and
// network data): a missing field, an unknown project, a wrong signature ("Signature mismatch").
// Signatures are compared by SHA-256 digest in constant time, and no log line carries one.
//
// One line per request goes to the log: method, path, the identifying fields (never the signature),
// status and the size or the refusal text of the reply.

#include <httplib.h>

#include <functional>
#include <string>

#include "tools/project-server/store.h"

namespace project_server {

using LogSink = std::function<void(const std::string& line)>;

// Registers every route on `server`. `store` and `mediaDir` must outlive the server.
void Install(httplib::Server& server, Store& store, const std::string& mediaDir, const LogSink& log);

}  // namespace project_server
