// Pictures fitted on worker threads while the calling thread reads and writes the files: a
// picture starts only when the decoded bytes of those in work leave room for its own within a
// budget (kMostDecodedBytes for the host), so that the pictures decoded at once share the
// memory the 32-bit host has. Each result is FitPicture's, a function of the picture alone: how
// many threads run and in which order they finish changes no byte.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/pictures/picture_plan.h"
#include "host/pictures/pixels.h"

struct FittingTask {
  size_t index = 0;         // the caller's own number for it
  std::vector<BYTE> bytes;  // the copy as it is; emptied once it is fitted
  size_t size = 0;          // its bytes
  FittingPlan plan;
  std::optional<PictureBytes> fitted;  // the new encoding that takes the copy's place, if any
};

class FittingWorkers {
 public:
  // threads workers (at least one) and a budget of decoded bytes; a picture whose decoded bytes
  // pass the budget alone still starts, once nothing else is in work.
  FittingWorkers(int threads, long long budget);
  // Waits for the workers to end; tasks not yet handed back are dropped.
  ~FittingWorkers();
  FittingWorkers(const FittingWorkers&) = delete;
  FittingWorkers& operator=(const FittingWorkers&) = delete;

  // Hands the task to the workers once its decoded bytes fit in the budget beside those in work;
  // meanwhile, and before it returns, every task that is done is handed to done, on this thread.
  void Add(FittingTask task, const std::function<void(FittingTask&)>& done);
  // Waits for every task added, handing each to done on this thread.
  void Finish(const std::function<void(FittingTask&)>& done);

  // The most decoded bytes that were in work at once so far.
  long long MostInWork() const;

 private:
  void Work();
  void HandBack(std::unique_lock<std::mutex>& lock, const std::function<void(FittingTask&)>& done);

  const long long m_budget;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<FittingTask> m_waiting;
  std::deque<FittingTask> m_done;
  long long m_inWork = 0;  // decoded bytes of the tasks added and not yet finished
  long long m_mostInWork = 0;
  size_t m_unfinished = 0;  // tasks added and not yet handed back
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

// The workers a host runs: one for each processor the system reports.
int FittingThreads();
