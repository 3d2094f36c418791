// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own numbers never meet: control numbers count for the whole
// process (closing a window frees every control under its numbers, wherever
// it is), windows too; timers and menu items count per window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/about_ids.h"
#include "ui/help_ids.h"
#include "ui/image_ids.h"
#include "ui/instruments_ids.h"
#include "ui/main_window_ids.h"
#include "ui/observation_sky_ids.h"
#include "ui/programmes_ids.h"
#include "ui/sites_ids.h"
#include "ui/splash_ids.h"

namespace {

// Every number that appears under more than one name, as "number: a, b".
template <typename Handle>
std::vector<std::string> Clashes(const std::vector<std::pair<std::string, Handle>>& named) {
  std::map<int, std::vector<std::string>> owners;
  for (const auto& [owner, handle] : named) owners[handle.id].push_back(owner);
  std::vector<std::string> clashes;
  for (const auto& [number, names] : owners) {
    if (names.size() < 2) continue;
    std::string text = std::to_string(number) + ":";
    for (const std::string& name : names) text += " " + name;
    clashes.push_back(text);
  }
  return clashes;
}

template <typename Handle, typename List>
void Add(std::vector<std::pair<std::string, Handle>>& named, const std::string& owner, const List& list) {
  for (std::size_t i = 0; i < list.size(); ++i) named.emplace_back(owner + "[" + std::to_string(i) + "]", list[i]);
}

TEST(ProgramNumbers, EveryControlNumberBelongsToOneControlOfOneWindow) {
  std::vector<std::pair<std::string, tk::Control>> controls;
  Add(controls, "splash", form::SplashControls);
  Add(controls, "main", form::MainWindowControls);
  Add(controls, "about", form::AboutControls);
  Add(controls, "help", form::HelpControls);
  Add(controls, "instruments", form::InstrumentsControls);
  Add(controls, "sites", form::SitesControls);
  Add(controls, "observation sky", form::ObservationSkyControls);
  Add(controls, "programmes", form::ProgrammesControls);
  EXPECT_EQ(Clashes(controls), std::vector<std::string>{});
  // The clash this guards against: the guide's view once took the search
  // field's number, and closing the guide took the search field with it.
  EXPECT_NE(form::HelpViewGuide, form::FieldSearch);
}

TEST(ProgramNumbers, WindowsImagesTimersItemsAndFieldsAreDistinct) {
  const std::vector<std::pair<std::string, tk::Window>> windows = {
      {"splash", form::WindowSplash}, {"main", form::WindowMain}, {"about", form::WindowAbout},
      {"help", form::WindowHelp}, {"instruments", form::WindowInstruments}, {"sites", form::WindowSites},
      {"observation sky", form::WindowObservationSky}, {"programmes", form::WindowProgrammes}};
  EXPECT_EQ(Clashes(windows), std::vector<std::string>{});

  std::vector<std::pair<std::string, tk::Image>> images;
  Add(images, "catalogue", form::CatalogueImages);
  EXPECT_EQ(Clashes(images), std::vector<std::string>{});

  std::vector<std::pair<std::string, tk::Timer>> timers;
  Add(timers, "main", form::MainWindowTimers);
  EXPECT_EQ(Clashes(timers), std::vector<std::string>{});

  std::vector<std::pair<std::string, tk::MenuItem>> items;
  Add(items, "main", form::MainWindowItems);
  EXPECT_EQ(Clashes(items), std::vector<std::string>{});

  const std::vector<std::pair<std::string, tk::StatusField>> fields = {
      {"time", form::StatusTime}, {"date", form::StatusDate}, {"wide", form::StatusWide}};
  EXPECT_EQ(Clashes(fields), std::vector<std::string>{});
}

// The catalogue is decoded in this order, lower numbers first.
TEST(ProgramNumbers, CatalogueImagesAscend) {
  for (std::size_t i = 1; i < form::CatalogueImages.size(); ++i)
    EXPECT_LT(form::CatalogueImages[i - 1].id, form::CatalogueImages[i].id) << "at position " << i;
}

}  // namespace
