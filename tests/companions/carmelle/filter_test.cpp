// SPDX-License-Identifier: GPL-3.0-or-later
// The filter's sequence against a table of CRTCs: what is saved, when, what
// the screen shows while filtered, and what it gets back on every path.
#include "companions/carmelle/filter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "companions/carmelle/ramp_file.h"
#include "fake_device.h"
#include "test_ramps.h"
#include "xramps.h"
#include "tests/support/scratch_folder.h"

namespace {

using carmelle::CrtcId;
using carmelle::Filter;
using carmelle::Ramp;
using carmelle_test::CalibratedRamp;
using carmelle_test::FakeDevice;
using carmelle_test::IdentityRamp;
using carmelle_test::Sketch;
using carmelle_test::ZeroRamp;

// Runs the red filter against a fake display and compares the ramps it leaves there with those the
// screen should show. Engage saves the originals to a file and then writes red ramps, Refresh and
// SetBrightness adjust them, and Release writes the originals back and drops the file.
// RestoreSaved does that last step from the file alone, for a run that ended without Release. The
// device table and the file at path_ are the state to watch: the file has to exist before a ramp
// changes and stay until the originals are back.
const CrtcId kFirst{0, 63};
const CrtcId kSecond{1, 91};

// Gives a test its own folder and the path of the ramps file, which does not exist until the
// filter writes it.
class FilterTest : public ::testing::Test {
 protected:
  testsupport::ScratchFolder folder_{"carmelle-filter"};  // first made, last removed
  void SetUp() override {
    ASSERT_TRUE(folder_.Made()) << "no scratch folder under /tmp";
    dir_ = folder_.Path();
    path_ = dir_ + "/0.rampes";
  }
  bool Saved() const { return std::filesystem::exists(path_); }

  std::string dir_, path_;
};

// Green is also tested for zeros directly, so a mistake in RedFilter itself cannot hide by
// appearing on both sides of the comparison.
bool IsFilter(const Ramp& r, const Ramp& original, int percent) {
  return r == carmelle::RedFilter(original, percent) &&
         std::all_of(r.green.begin(), r.green.end(), [](auto v) { return v == 0; });
}

struct ScreenCase {
  const char* name;
  Ramp before;       // as the screen reports it
  // Differs from before when a channel is all zeros: such a channel is treated as identity,
  // because giving back zeros would leave it dark.
  Ramp givenBack;    // what it must show once the filter ends
};

TEST_F(FilterTest, EngageThenReleaseGivesEachKindOfScreenItsOwnRampsBack) {
  // Red keeps its calibrated curve while green and blue are zero, so just those two are expected
  // back as identity.
  Ramp leftRed = CalibratedRamp(256);
  leftRed.green.assign(256, 0);
  leftRed.blue.assign(256, 0);
  Ramp leftRedBack = leftRed;
  leftRedBack.green = carmelle::IdentityChannel(256);
  leftRedBack.blue = carmelle::IdentityChannel(256);
  const ScreenCase cases[] = {
      {"all zeros, as Xvfb reports", ZeroRamp(256), IdentityRamp(256)},
      {"calibrated curve", CalibratedRamp(1024), CalibratedRamp(1024)},
      {"green and blue left off by an earlier filter", leftRed, leftRedBack},
  };
  for (const auto& c : cases) {
    for (int percent : {100, 37, 1}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(percent) + " %");
      FakeDevice device;
      device.crtcs = {{kFirst, c.before}, {kSecond, c.before}};
      Filter filter(device, path_, percent);
      const auto engaged = filter.Engage();
      ASSERT_TRUE(engaged.ok) << engaged.message;
      for (const auto& [id, ramp] : device.crtcs) {
        // The red curve is derived from givenBack, not from before: scaling the zeros that Xvfb
        // reports would give a black screen.
        EXPECT_TRUE(IsFilter(ramp, c.givenBack, percent)) << "CRTC " << id.crtc << " shows " << Sketch(ramp);
        // The scaling rounds to nearest. At 37 % an identity top of 65535 gives (65535 * 37 + 50)
        // / 100 = 24248.
        EXPECT_EQ(ramp.red.back(), (c.givenBack.red.back() * percent + 50) / 100) << "CRTC " << id.crtc;
      }
      EXPECT_TRUE(Saved());
      const auto released = filter.Release();
      ASSERT_TRUE(released.ok) << released.message;
      for (const auto& [id, ramp] : device.crtcs) {
        EXPECT_EQ(ramp, c.givenBack) << "CRTC " << id.crtc << " got back " << Sketch(ramp) << " instead of "
                                     << Sketch(c.givenBack);
      }
      EXPECT_FALSE(Saved()) << path_ << " outlived the release";
    }
  }
}

TEST_F(FilterTest, TheOriginalsAreOnDiskBeforeTheFirstRampChanges) {
  FakeDevice device;
  device.crtcs = {{kFirst, CalibratedRamp(256)}, {kSecond, IdentityRamp(512)}};
  const auto before = device.crtcs;
  int checked = 0;
  // The fake device calls this before it changes its table, so the file is read while the screen
  // still shows the originals.
  device.beforeWrite = [&](const CrtcId&) {
    // Looks at the file on the first write alone but goes on counting, so the final 2 means one
    // write per CRTC.
    if (checked++) return;
    std::vector<carmelle::CrtcRamp> onDisk;
    ASSERT_EQ(carmelle::ReadRampFile(path_, onDisk), carmelle::ReadResult::Found) << "nothing saved at the first write";
    ASSERT_EQ(onDisk.size(), 2u);
    EXPECT_EQ(onDisk[0].ramp, before.at(onDisk[0].id));
    EXPECT_EQ(onDisk[1].ramp, before.at(onDisk[1].id));
  };
  // The temporary Filter is destroyed here without Release, and its destructor adds no write to
  // the count.
  ASSERT_TRUE(Filter(device, path_, 80).Engage().ok);
  EXPECT_EQ(checked, 2);
}

TEST_F(FilterTest, AFilterThatCannotSaveLeavesTheScreenAlone) {
  FakeDevice device;
  device.crtcs = {{kFirst, CalibratedRamp(256)}};
  // The parent folder does not exist, so saving fails and Engage has to stop before its first
  // write.
  Filter filter(device, dir_ + "/missing-folder/0.rampes", 100);
  const auto engaged = filter.Engage();
  EXPECT_FALSE(engaged.ok);
  EXPECT_NE(engaged.message.find("missing-folder"), std::string::npos) << engaged.message;
  EXPECT_EQ(device.writes, 0);
  EXPECT_EQ(device.crtcs.at(kFirst), CalibratedRamp(256));
}

TEST_F(FilterTest, ADisplayWithoutAnyGammaRampIsRefusedWithoutSaving) {
  FakeDevice device;
  // Here the read succeeds with an empty list; further down unreadable makes the read itself fail.
  // Both must end without a file.
  Filter filter(device, path_, 100);
  const auto engaged = filter.Engage();
  EXPECT_FALSE(engaged.ok);
  EXPECT_NE(engaged.message.find("aucun écran"), std::string::npos) << engaged.message;
  EXPECT_FALSE(Saved());
  device.unreadable = true;
  EXPECT_FALSE(filter.Engage().ok);
  EXPECT_FALSE(Saved());
}

TEST_F(FilterTest, ARefusedRampUndoesTheCrtcsAlreadyRed) {
  FakeDevice device;
  device.crtcs = {{kFirst, CalibratedRamp(256)}, {kSecond, CalibratedRamp(256)}};
  // One write succeeds and the other fails. Engage must undo the first, and may then delete the
  // file because no CRTC is left red.
  device.refused = {kSecond};
  Filter filter(device, path_, 100);
  EXPECT_FALSE(filter.Engage().ok);
  EXPECT_EQ(device.crtcs.at(kFirst), CalibratedRamp(256)) << Sketch(device.crtcs.at(kFirst));
  EXPECT_FALSE(Saved());
}

TEST_F(FilterTest, AFilterKilledOnTheScreenIsUndoneByTheNextStartWhichSavesTheTrueOriginals) {
  FakeDevice device;
  device.crtcs = {{kFirst, CalibratedRamp(256)}, {kSecond, ZeroRamp(256)}};
  {
    // Leaving the scope stands in for the kill: the destructor neither restores the ramps nor
    // removes the file.
    Filter killed(device, path_, 50);
    ASSERT_TRUE(killed.Engage().ok);
  }  // never released, as after SIGKILL
  ASSERT_TRUE(Saved());
  ASSERT_TRUE(IsFilter(device.crtcs.at(kFirst), CalibratedRamp(256), 50));

  Filter next(device, path_, 100);
  // Has to run before Engage, which would otherwise read the red ramps and save them over the true
  // originals.
  const auto restored = next.RestoreSaved();
  ASSERT_TRUE(restored.ok) << restored.message;
  EXPECT_EQ(device.crtcs.at(kFirst), CalibratedRamp(256)) << Sketch(device.crtcs.at(kFirst));
  EXPECT_EQ(device.crtcs.at(kSecond), IdentityRamp(256)) << Sketch(device.crtcs.at(kSecond));
  EXPECT_FALSE(Saved());
  ASSERT_TRUE(next.Engage().ok);
  ASSERT_TRUE(next.Release().ok);
  // Shows what the second Engage saved: a calibrated curve here means it did not take the 50 % red
  // one for the original.
  EXPECT_EQ(device.crtcs.at(kFirst), CalibratedRamp(256)) << Sketch(device.crtcs.at(kFirst));
}

TEST_F(FilterTest, RestoringSavedRampsCases) {
  struct Case {
    const char* name;
    std::string file;                 // "" for none
    bool keepFile;
    Ramp firstAfter, secondAfter;     // kFirst: 256 entries now; kSecond: 512 entries now
    bool fileAfter;
    bool warned;
  };
  // Both CRTCs start red, so an untouched one is easy to tell from a restored one.
  const Ramp red = carmelle::RedFilter(IdentityRamp(256), 100);
  const Ramp red512 = carmelle::RedFilter(IdentityRamp(512), 100);
  const std::string savedFirst = carmelle::FormatRamps({{kFirst, CalibratedRamp(256)}});
  // A saved ramp of 128 entries does not fit a table of 256, so that CRTC gets identity at its
  // present size. A damaged file says nothing usable about any CRTC, so both get identity and a
  // warning is returned.
  const Case cases[] = {
      {"nothing saved: nothing touched", "", false, red, red512, false, false},
      {"saved for one CRTC: only that one", savedFirst, false, CalibratedRamp(256), red512, false, false},
      {"kept for a running filter", savedFirst, true, CalibratedRamp(256), red512, true, false},
      {"saved with another size: identity", carmelle::FormatRamps({{kFirst, CalibratedRamp(128)}}), false,
       IdentityRamp(256), red512, false, false},
      {"unreadable file: identity everywhere", "carmelle-rampes 1\ncrtc 0 63 256\n1 2 3\n", false,
       IdentityRamp(256), IdentityRamp(512), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDevice device;
    device.crtcs = {{kFirst, red}, {kSecond, red512}};
    // The cases share one path, and the one with keepFile leaves its file behind, which would leak
    // into the next.
    std::filesystem::remove(path_);
    if (!c.file.empty()) std::ofstream(path_) << c.file;
    const auto restored = Filter(device, path_, 100).RestoreSaved(c.keepFile);
    // Even the damaged file counts as success; the non-empty message is what carries the warning.
    EXPECT_TRUE(restored.ok) << restored.message;
    EXPECT_EQ(device.crtcs.at(kFirst), c.firstAfter) << Sketch(device.crtcs.at(kFirst));
    EXPECT_EQ(device.crtcs.at(kSecond), c.secondAfter) << Sketch(device.crtcs.at(kSecond));
    EXPECT_EQ(Saved(), c.fileAfter);
    EXPECT_EQ(!restored.message.empty(), c.warned) << restored.message;
  }
}

TEST_F(FilterTest, ARestoreTheScreenRefusesKeepsTheFileForTheNextTry) {
  FakeDevice device;
  device.crtcs = {{kFirst, IdentityRamp(256)}};
  ASSERT_TRUE(carmelle::WriteRampFile(path_, {{kFirst, CalibratedRamp(256)}}));
  device.refused = {kFirst};
  EXPECT_FALSE(Filter(device, path_, 100).RestoreSaved().ok);
  EXPECT_TRUE(Saved());

  device.refused.clear();
  Filter filter(device, path_, 100);
  ASSERT_TRUE(filter.RestoreSaved().ok);
  ASSERT_TRUE(filter.Engage().ok);
  // Refuses the write back to the original, so the file remains the last copy of the calibrated
  // ramp.
  device.refused = {kFirst};
  EXPECT_FALSE(filter.Release().ok);
  EXPECT_TRUE(Saved()) << "the saved ramps were dropped although the screen kept the filter";
}

TEST_F(FilterTest, OutputsThatChangeWhileFilteredAreKeptRedAndGivenBackToo) {
  FakeDevice device;
  device.crtcs = {{kFirst, CalibratedRamp(256)}};
  Filter filter(device, path_, 60);
  ASSERT_TRUE(filter.Engage().ok);

  // A screen is plugged in, and the first one's table is reset by a mode change.
  const CrtcId plugged{0, 64};
  device.crtcs[plugged] = CalibratedRamp(1024);
  // The screen now shows identity although the filter is engaged. Refresh must not mistake this
  // for a new original.
  device.crtcs[kFirst] = IdentityRamp(256);
  std::vector<carmelle::CrtcRamp> savedAtWrite;
  // Captures the file as it stands just before the new CRTC's first write; the empty check keeps
  // later writes from replacing that snapshot.
  device.beforeWrite = [&](const CrtcId& id) {
    if (id == plugged && savedAtWrite.empty()) carmelle::ReadRampFile(path_, savedAtWrite);
  };
  ASSERT_TRUE(filter.Refresh().ok);
  ASSERT_EQ(savedAtWrite.size(), 2u) << "the new CRTC turned red before its ramp was saved";
  EXPECT_TRUE(IsFilter(device.crtcs.at(plugged), CalibratedRamp(1024), 60)) << Sketch(device.crtcs.at(plugged));
  // Red is rebuilt from the saved calibrated ramp, not from the identity the mode change left.
  EXPECT_TRUE(IsFilter(device.crtcs.at(kFirst), CalibratedRamp(256), 60)) << Sketch(device.crtcs.at(kFirst));

  const int writes = device.writes;
  ASSERT_TRUE(filter.Refresh().ok);
  // Refresh has to compare the ramps with what it expects and write just those that differ.
  EXPECT_EQ(device.writes, writes) << "a refresh with nothing changed rewrote ramps";

  ASSERT_TRUE(filter.Release().ok);
  EXPECT_EQ(device.crtcs.at(plugged), CalibratedRamp(1024));
  EXPECT_EQ(device.crtcs.at(kFirst), CalibratedRamp(256));
}

}  // namespace

TEST_F(FilterTest, ANewBrightnessReachesEveryRedCrtcAtOnceAndOnlyThem) {
  FakeDevice device;
  device.crtcs = {{kFirst, CalibratedRamp(256)}, {kSecond, IdentityRamp(512)}};
  Filter filter(device, path_, 60);
  // Before Engage the value is merely remembered: the filter then comes up at 30, not at the 60 it
  // was built with.
  ASSERT_TRUE(filter.SetBrightness(30).ok);
  EXPECT_EQ(device.writes, 0) << "a filter not yet engaged wrote ramps";
  ASSERT_TRUE(filter.Engage().ok);
  EXPECT_TRUE(IsFilter(device.crtcs.at(kFirst), CalibratedRamp(256), 30)) << Sketch(device.crtcs.at(kFirst));
  ASSERT_TRUE(filter.SetBrightness(90).ok);
  // Computed from the original, not from the red on screen. The calibrated top of 63569 shows
  // 19071 at 30 % and must become 57212 at 90 %; scaling the shown value would give 17164.
  EXPECT_TRUE(IsFilter(device.crtcs.at(kFirst), CalibratedRamp(256), 90)) << Sketch(device.crtcs.at(kFirst));
  EXPECT_TRUE(IsFilter(device.crtcs.at(kSecond), IdentityRamp(512), 90)) << Sketch(device.crtcs.at(kSecond));
  device.refused = {kSecond};
  EXPECT_FALSE(filter.SetBrightness(40).ok) << "a refused CRTC went unreported";
  device.refused.clear();
  // A failed brightness change must not cost the originals: Release still gives them back.
  ASSERT_TRUE(filter.Release().ok);
  EXPECT_EQ(device.crtcs.at(kFirst), CalibratedRamp(256)) << Sketch(device.crtcs.at(kFirst));
  const int writes = device.writes;
  ASSERT_TRUE(filter.SetBrightness(70).ok);
  EXPECT_EQ(device.writes, writes) << "a released filter wrote ramps";
}
