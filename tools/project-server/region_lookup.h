#pragma once
// The region lookup the consent step makes before any ad network starts, answered here so that a
// development run of the game never asks a service outside this machine:
//
//   GET getconfig/pubvendors   {"is_request_in_eea_or_unknown": <inEea>}
//
// `--eea` on the server's command line answers true, so the consent dialogue can be tried locally.

#include <httplib.h>

namespace project_server {

void InstallRegionLookup(httplib::Server& server, bool inEea);

}  // namespace project_server
