#pragma once
// Runs code that must not wait on a named pipe. Should it block in a read after all, a writer opens
// and closes the pipe every few seconds, so the read returns and the test fails instead of hanging.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

// True when `work` finished on its own; false when it had to be released from the pipe.
inline bool RunWithoutWaitingOnPipe(const std::string& fifo, const std::function<void()>& work,
                                    std::chrono::seconds patience = std::chrono::seconds(5)) {
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  bool released = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    while (!cv.wait_for(lock, patience, [&] { return done; })) {
      // Without blocking: succeeds only while a reader waits, and lets that reader see the end.
      released = true;
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
  });
  std::exception_ptr thrown;
  try {
    work();
  } catch (...) {
    thrown = std::current_exception();  // passed on once the watchdog has stopped
  }
  {
    const std::lock_guard lock(mutex);
    done = true;
  }
  cv.notify_one();
  watchdog.join();
  if (thrown) std::rethrow_exception(thrown);
  return !released;
}

}  // namespace testing_support
