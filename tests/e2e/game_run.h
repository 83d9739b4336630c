#pragma once
// Runs the game binary as a player's machine would: its own process, headless, offline, a fresh data
// folder and a script. What it printed, its exit status and the files it left are read back.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

struct GameResult {
  int status = -1;                             // exit status; -1 when it did not exit normally
  std::string out;                             // stdout: the STATE lines
  std::string err;                             // stderr: the log and the runner's failures
  std::vector<nlohmann::ordered_json> states;  // every STATE line, in order

  [[nodiscard]] const nlohmann::ordered_json& last() const;
};

class GameRun {
 public:
  // A fresh folder under the test's temporary directory, named after the test.
  explicit GameRun(const std::string& name);
  ~GameRun();

  // Writes the script, runs `skyline_heroes --headless --offline --seed 7 --data-dir ... --script ...`
  // with the extra arguments, and waits for it (at most `timeoutSeconds`).
  GameResult Run(const std::string& script, const std::vector<std::string>& extra = {}, double timeoutSeconds = 120);

  [[nodiscard]] const std::string& dir() const { return dir_; }
  [[nodiscard]] const std::string& dataDir() const { return dataDir_; }
  // The save file the run left, parsed; empty when there is none.
  [[nodiscard]] std::optional<nlohmann::ordered_json> SaveFile() const;

 private:
  std::string dir_;
  std::string dataDir_;
};

// A returning player's save file in `dataDir`, written as the game writes it (with its digest).
void SeedSave(const std::string& dataDir, int level, int coins);

// Runs the binary with exactly these arguments.
GameResult RunGameBinary(const std::vector<std::string>& args, const std::string& workDir, double timeoutSeconds);

}  // namespace e2e
