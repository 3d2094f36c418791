// SPDX-License-Identifier: GPL-3.0-or-later
// The search index of a file of an earlier version, built on a thread of its
// own while the window goes on: the progress reaches the search field on the
// window's timer, and a search typed meanwhile is applied once it is done.
#include <utility>

#include "ui/main_window_ids.h"
#include "ui/sheet_form.h"
#include "toolkit/clock.h"
#include "toolkit/controls.h"
#include "toolkit/search_field.h"

namespace ui {
namespace {

constexpr int kIndexPollMs = 100;

}  // namespace

void SheetPresenter::StartIndexing() {
  indexBuilder_ = std::make_unique<store::IndexBuilder>();
  indexBuilder_->aliases = store_.Aliases();
  indexEnded_ = false;
  indexStatus_ = {};
  searchHeld_ = false;
  if (tk::IsControl(form::FieldSearch)) {
    searchPlaceholder_ = tk::ControlPlaceholder(form::FieldSearch);
    tk::SetControlPlaceholder(form::FieldSearch, IndexingFieldText(0, indexPending_));
  }
  indexThread_ = std::thread([this, builder = indexBuilder_.get(), path = databasePath_] {
    indexStatus_ = builder->Run(path);
    indexEnded_ = true;
  });
  tk::StartTimer(form::WindowMain, form::TimerIndexing, kIndexPollMs, [this] { PollIndexing(); });
}

void SheetPresenter::StopIndexing() {
  if (!Indexing()) return;
  // What is left stays pending: the next start resumes there.
  indexBuilder_->Stop();
  indexThread_.join();
  tk::StopTimer(form::WindowMain, form::TimerIndexing);
  if (tk::IsControl(form::FieldSearch)) tk::SetControlPlaceholder(form::FieldSearch, searchPlaceholder_);
  searchHeld_ = false;
}

void SheetPresenter::PollIndexing() {
  if (!Indexing()) return;
  if (!indexEnded_) {
    if (tk::IsControl(form::FieldSearch))
      tk::SetControlPlaceholder(form::FieldSearch, IndexingFieldText(indexBuilder_->Done(), indexBuilder_->Total()));
    return;
  }
  indexThread_.join();
  tk::StopTimer(form::WindowMain, form::TimerIndexing);
  if (tk::IsControl(form::FieldSearch)) tk::SetControlPlaceholder(form::FieldSearch, searchPlaceholder_);
  // A build that failed (a lock held past the timeout, a full disk) leaves
  // the rest pending, which the first search then takes up itself.
  if (searchHeld_) {
    searchHeld_ = false;
    ApplySheetSearch(list_.typed);
  }
}

}  // namespace ui
