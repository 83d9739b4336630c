#pragma once
// Fills the project server's database and media folder from a folder of JSON files:
//
//   projects.json    {"Projects": [ project, ... ]}
//     project:       Id, Platform, SignatureSHA256 (hex of the developer's signature, never the
//                    signature itself), Name, Brand, Category, the project record (TestAds, ShowAds,
//                    ShowCrossPromo, EnableLog, CampaignType, CampaignOverride), Placements
//                    [{Placement, PlacementType, Use}], NetworkRows [{NetworkListId, SortIndex,
//                    Placement, IterationType, Adtype, Network}], Promotes [project id, ...]
//   crosspromo.json  {"Promoted": [{Project, Platform, Statements [text], Media [{Name, AdType,
//                    FileLink, DownloadLink}]}]}
//   media/           the media files, at media/<FileLink>
//
// Names (platforms, brands, placements, networks ...) are checked against the game's own member
// names, and every FileLink must be "<Project>/<file name>" with a plain file name, so the server
// never holds an entry it could not serve or one that points outside its media folder. Any fault
// stops the import before anything is written.

#include <string>

#include "tools/project-server/store.h"

namespace project_server {

// Reads the folder into a dataset; false with `error` naming the file and the entry at fault.
bool ReadDataset(const std::string& dir, Dataset& data, std::string& error);

// ReadDataset, then the media files copied into `mediaDir`, then the database replaced.
bool Import(const std::string& dir, Store& store, const std::string& mediaDir, std::string& error);

// Whether a FileLink is "<project>/<name>" with a name of letters, digits, '.', '-' and '_' that
// does not start with a dot.
bool IsPlainFileLink(const std::string& fileLink, std::int64_t project);

}  // namespace project_server
