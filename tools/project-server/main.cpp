// project-server: the local project server the game talks to in development and in the whole-game
// tests. It answers the game's start-up sync and cross-promotion requests from a SQLite database.
//
//   project-server                          127.0.0.1:8765, ./project-server.db (filled from the
//                                           shipped sample on first start)
//   project-server --db /tmp/p.db --port 0 --port-file /tmp/port   a free port, written to the file
//   project-server --import DIR             refill the database and media folder from DIR

#include <httplib.h>
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "tools/project-server/import.h"
#include "tools/project-server/region_lookup.h"
#include "tools/project-server/service.h"
#include "tools/project-server/store.h"

#ifndef PROJECT_SERVER_SAMPLE_DIR
#define PROJECT_SERVER_SAMPLE_DIR "tools/project-server/sample"
#endif

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  CLI::App app{"Skyline Heroes local project server"};
  std::string dbFile = "project-server.db";
  std::string importDir;
  std::string mediaDir;
  std::string listen = "127.0.0.1";
  int port = 8765;
  std::string portFile;
  bool inEea = false;
  app.add_option("--db", dbFile, "The SQLite database file (created when missing)");
  app.add_option("--import", importDir, "Fill the database and media folder from this folder of JSON and media")
      ->check(CLI::ExistingDirectory);
  app.add_option("--media", mediaDir, "The media folder served below lumoraads/ads/ (default: <db>.media)");
  app.add_option("--listen", listen, "Address to listen on");
  app.add_option("--port", port, "Port to listen on; 0 picks a free one")->check(CLI::Range(0, 65535));
  app.add_option("--port-file", portFile, "Write the port to this file once listening");
  app.add_flag("--eea", inEea, "Answer the region lookup as inside the EEA (the consent dialogue shows)");
  CLI11_PARSE(app, argc, argv);
  if (mediaDir.empty()) mediaDir = dbFile + ".media";

  std::mutex logMutex;
  auto log = [&logMutex](const std::string& line) {
    std::lock_guard lock(logMutex);
    std::cout << "project-server: " << line << std::endl;
  };

  std::error_code ec;
  const bool firstStart = !fs::exists(dbFile, ec);
  if (firstStart && importDir.empty()) importDir = PROJECT_SERVER_SAMPLE_DIR;
  if (const fs::path parent = fs::path(dbFile).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
  fs::create_directories(mediaDir, ec);

  std::string error;
  std::optional<project_server::Store> store = project_server::Store::Open(dbFile, error);
  if (!store) {
    std::cerr << "project-server: cannot open " << dbFile << ": " << error << std::endl;
    return 1;
  }
  if (!importDir.empty()) {
    if (!project_server::Import(importDir, *store, mediaDir, error)) {
      std::cerr << "project-server: import from " << importDir << " failed: " << error << std::endl;
      if (firstStart) fs::remove(dbFile, ec);  // the next start tries the import again
      return 1;
    }
    log("imported " + importDir + " into " + dbFile);
  }

  // SIGINT and SIGTERM end the server cleanly: they are taken by one thread that stops the listener.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGUSR1);  // sent to ourselves when the listener ends on its own
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  httplib::Server server;
  project_server::Install(server, *store, mediaDir, log);
  project_server::InstallRegionLookup(server, inEea);
  const int bound = port == 0 ? server.bind_to_any_port(listen) : (server.bind_to_port(listen, port) ? port : -1);
  if (bound < 0) {
    std::cerr << "project-server: cannot listen on " << listen << ":" << port << std::endl;
    return 1;
  }
  if (!portFile.empty()) {
    const std::string temporary = portFile + ".tmp";
    std::ofstream(temporary) << bound << "\n";
    fs::rename(temporary, portFile, ec);
  }
  log("listening on http://" + listen + ":" + std::to_string(bound) + "/ (database " + dbFile + ")");

  if (listen.rfind("127.", 0) != 0 && listen != "::1" && listen != "localhost") {
    // Plain http: games refuse to send their signature to anything but loopback unless https (a proxy
    // in front of this server) carries it.
    log("warning: listening beyond loopback over plain http; put https in front before games use it");
  }

  std::thread stopper([&server, &stopSignals, &log] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    log("stopping");
    server.stop();
  });
  server.listen_after_bind();
  if (stopper.joinable()) {
    // listen ended by itself (not by a signal): wake the stopper so it can end.
    pthread_kill(stopper.native_handle(), SIGUSR1);
    stopper.join();
  }
  return 0;
}
