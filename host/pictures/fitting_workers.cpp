// One queue of tasks waiting for a worker, one of tasks done, and the decoded bytes in work.
#include "host/pictures/fitting_workers.h"

#include <new>
#include <system_error>

#include "host/pictures/picture_fitting.h"

// The threads start last, once the queues, mutex and counters they use exist. A count of zero or
// less still gives one worker.
FittingWorkers::FittingWorkers(int threads, long long budget) : m_budget(budget) {
  for (int i = 0; i < (threads > 1 ? threads : 1); ++i) {
    try {
      m_threads.emplace_back(&FittingWorkers::Work, this);
    } catch (const std::system_error&) {
      if (!m_threads.empty()) break;  // fewer workers, as many as the system gave
      throw;
    }
  }
}

FittingWorkers::~FittingWorkers() {
  {
    // Set under the lock, so a worker about to wait cannot miss it. A picture already being fitted
    // runs to its end before the join returns.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_waiting.clear();
  }
  m_changed.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

void FittingWorkers::Add(FittingTask task, const std::function<void(FittingTask&)>& done) {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    HandBack(lock, done);
    // With a budget of 100 and 60 in work, a task of 50 waits and one of 40 starts. Without the
    // zero test, a task of 120 would wait forever.
    if (m_inWork == 0 || m_inWork + task.plan.decodedBytes <= m_budget) break;
    m_changed.wait(lock, [this] { return !m_done.empty(); });
  }
  m_inWork += task.plan.decodedBytes;
  if (m_inWork > m_mostInWork) m_mostInWork = m_inWork;
  ++m_unfinished;
  m_waiting.push_back(std::move(task));
  m_changed.notify_all();
}

void FittingWorkers::Finish(const std::function<void(FittingTask&)>& done) {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (m_unfinished > 0) {
    m_changed.wait(lock, [this] { return !m_done.empty(); });
    HandBack(lock, done);
  }
}

long long FittingWorkers::MostInWork() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_mostInWork;
}

// done runs without the lock, so that the workers go on meanwhile.
void FittingWorkers::HandBack(std::unique_lock<std::mutex>& lock, const std::function<void(FittingTask&)>& done) {
  while (!m_done.empty()) {
    FittingTask task = std::move(m_done.front());
    m_done.pop_front();
    // Counted off before done runs, so the count still matches m_done if done throws.
    --m_unfinished;
    lock.unlock();
    done(task);
    lock.lock();
  }
}

void FittingWorkers::Work() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_changed.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
    if (m_stopping) return;
    FittingTask task = std::move(m_waiting.front());
    m_waiting.pop_front();
    lock.unlock();
    try {
      task.fitted = FitPicture(task.bytes, task.plan);
    } catch (const std::bad_alloc&) {
      task.fitted.reset();  // too large for the memory left: the copy stays as it is
    }
    // The swap frees the vector's memory, which clear() would keep.
    std::vector<BYTE>().swap(task.bytes);
    lock.lock();
    m_inWork -= task.plan.decodedBytes;
    m_done.push_back(std::move(task));
    // Idle workers and the calling thread wait on the same condition; notify_one could wake a
    // worker and leave the caller asleep.
    m_changed.notify_all();
  }
}

int FittingThreads() {
  const unsigned processors = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the number is unknown.
  return processors > 0 ? static_cast<int>(processors) : 1;
}
