/*
 * Starts the game as a child process and turns what it leaves behind into values a test can check.
 * GameRun owns a folder per test, writes the script there and passes its arguments to
 * RunGameBinary(), which waits for the exit and collects status, output and STATE lines.
 * SeedSave() is the exception: it writes a save from inside the test process, through the game's
 * own save code, and so has to run before the game is launched on that folder.
 */
#include "tests/e2e/game_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/application.h"
#include "framework/save_data.h"
#include "framework/save_system.h"

// POSIX leaves this declaration to the program. The child inherits the test's environment through
// it.
extern char** environ;

namespace e2e {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

const nlohmann::ordered_json& GameResult::last() const {
  // Static, so that the reference returned for a run without states stays valid; it refers to a
  // JSON null.
  static const nlohmann::ordered_json none;
  return states.empty() ? none : states.back();
}

GameResult RunGameBinary(const std::vector<std::string>& args, const std::string& workDir, double timeoutSeconds) {
  // Output goes to files, not pipes: a full pipe would block the game, as nobody reads until it
  // has exited.
  const std::string outPath = workDir + "/stdout.txt";
  const std::string errPath = workDir + "/stderr.txt";
  std::vector<std::string> argv = {SKYLINE_GAME_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  cargs.reserve(argv.size() + 1);
  // The pointers lead into argv's own strings, so argv must not change before the spawn. The list
  // ends with a null pointer, as exec requires.
  for (std::string& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  GameResult result;
  const int spawned = posix_spawn(&pid, cargs[0], &files, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns the error number itself. The result then keeps its status of -1.
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << cargs[0];
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int wstatus = 0;
  for (;;) {
    // With WNOHANG the call returns 0 while the child is still running, so the loop can watch the
    // deadline, looking every 10 ms.
    const pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // The second wait collects the killed child so that no zombie remains. It ended by a signal,
      // so WIFEXITED is false and status stays -1.
      waitpid(pid, &wstatus, 0);
      ADD_FAILURE() << "the game ran longer than " << timeoutSeconds << " s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  result.out = ReadFile(outPath);
  result.err = ReadFile(errPath);
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("STATE ", 0) != 0) continue;
    // The 6 is the length of "STATE ". Exceptions are off, so bad JSON becomes a discarded value;
    // it is kept in the list, which leaves the later indices right, and reported as a failure.
    result.states.push_back(nlohmann::ordered_json::parse(line.substr(6), nullptr, false));
    EXPECT_FALSE(result.states.back().is_discarded()) << line;
  }
  return result;
}

void SeedSave(const std::string& dataDir, int level, int coins) {
  namespace FG = LumoraInteractive::Forgeline;
  std::filesystem::create_directories(dataDir);
  // The data path and SaveData::Instance are global to the test process, so the record is cleared
  // again after saving.
  engine::Application::SetPersistentDataPath(dataDir);
  auto record = std::make_unique<FG::SaveData>();
  record->Level = level;
  record->Coins = coins;
  FG::SaveData::Instance = std::move(record);
  EXPECT_TRUE(FG::FGL_SaveSystem::SaveProgress());
  FG::SaveData::Instance = nullptr;
}

GameRun::GameRun(const std::string& name) {
  dir_ = (std::filesystem::temp_directory_path() / ("skyline-e2e-" + name + "-" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  // Only named here, not created: a test relies on the folder being absent when the game never got
  // as far as running.
  dataDir_ = dir_ + "/data";
}

GameRun::~GameRun() {
  std::error_code ignored;
  // A failed test keeps its folder for inspection. The error code overload keeps the destructor
  // from throwing.
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir_, ignored);
}

GameResult GameRun::Run(const std::string& script, const std::vector<std::string>& extra, double timeoutSeconds) {
  const std::string scriptPath = dir_ + "/run.script";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game starts.
  std::ofstream(scriptPath, std::ios::binary) << script;
  std::vector<std::string> args = {"--headless", "--offline", "--seed",   "7",
                                   "--data-dir", dataDir_,    "--script", scriptPath};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunGameBinary(args, dir_, timeoutSeconds);
}

std::optional<nlohmann::ordered_json> GameRun::SaveFile() const {
  const std::string path = dataDir_ + "/SavedGame.json";
  if (!std::filesystem::exists(path)) return std::nullopt;
  auto json = nlohmann::ordered_json::parse(ReadFile(path), nullptr, false);
  // A file that is not valid JSON gives the same empty result as a missing one.
  if (json.is_discarded()) return std::nullopt;
  return json;
}

}  // namespace e2e
