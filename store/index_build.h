// SPDX-License-Identifier: GPL-3.0-or-later
// Indexes a file's pending sheets for the search on a connection of its own,
// batch by batch, so that it can run on a thread beside the window's
// connection: each batch is a short write kept on its own, how far it has
// gone can be read from any thread, and a stop asked between two batches
// leaves the rest pending, where the next build (or the next start) resumes.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

#include "store/search_index.h"
#include "store/sheet_store.h"

namespace store {

class IndexBuilder {
 public:
  // Sheets per batch, each batch holding the file's write lock for a
  // fraction of a second.
  static constexpr std::size_t kBatch = 500;
  // The rest after each batch: longer than one step of a writer's wait
  // (LockWait::kStepMs), so a save waiting meanwhile gets the file before
  // the next batch takes it again.
  static constexpr int kRestMs = 60;

  // Runs until nothing is pending, a stop or a failure (told by the status).
  // A sheet written meanwhile by another connection is listed by the
  // triggers and taken up before the end.
  StoreStatus Run(const std::string& path, int busyTimeoutMs = kBusyTimeoutMs);
  // Asked from any thread; the batch under way is finished first.
  void Stop() { stop_ = true; }
  bool Stopped() const { return stop_; }

  // Sheets indexed since the run began, of those pending then (sheets
  // written meanwhile can make done reach total before the end).
  std::size_t Done() const { return done_; }
  std::size_t Total() const { return total_; }
  bool Finished() const { return finished_; }

  // The other names sheets are also found by: the same the window's store
  // indexes with (SheetStore::Aliases), called on the builder's thread.
  NameAliases aliases;
  // Runs on the builder's thread after each batch is kept (tests).
  std::function<void()> afterBatch;
  std::size_t batch = kBatch;
  int restMs = kRestMs;

 private:
  std::atomic<bool> stop_{false};
  std::atomic<bool> finished_{false};
  std::atomic<std::size_t> done_{0};
  std::atomic<std::size_t> total_{0};
};

}  // namespace store
