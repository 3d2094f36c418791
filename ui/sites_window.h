// SPDX-License-Identifier: GPL-3.0-or-later
// The « Lieux d'observation » window, opened by Ctrl+L, the list's context
// menu and the « Lieu » field's: the stored sites in a list, the chosen one's
// fields, and « Ajouter », « Enregistrer » and « Supprimer ». What the fields
// say is read by ReadSiteFields; a refusal is told in a message box.
#pragma once
#include "store/sheet_store.h"
#include "toolkit/events.h"
#include "ui/sites_ids.h"

namespace ui {

constexpr const char* kSitesTitle = "Lieux d'observation";
constexpr const char* kSitesMenuItem = "Lieux d'observation…";

class SitesWindow {
 public:
  explicit SitesWindow(store::SheetStore& store) : store_(store) {}
  SitesWindow(const SitesWindow&) = delete;
  SitesWindow& operator=(const SitesWindow&) = delete;

  // Opens it with the stored sites, or brings the open one to the front.
  void Open();
  void Close();
  // Runs what a control of the window reports; false for other controls.
  bool HandleControl(const tk::Event& event);
  // Grows with every site added, changed or deleted here.
  int Version() const { return version_; }

 private:
  void Fill(std::int64_t selectId);
  void ShowSelected();
  void ClearFields();
  void Add();
  void Save();
  void Delete();
  // The id of the selected row's site, 0 when none is selected.
  std::int64_t SelectedId() const;
  void Tell(const std::string& text) const;

  store::SheetStore& store_;
  int version_ = 0;
};

}  // namespace ui
