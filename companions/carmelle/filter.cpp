// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/carmelle/filter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "companions/carmelle/ramp_file.h"

namespace carmelle {
namespace {

// Drives the gamma ramps of one screen through a device interface and mirrors the original ramps
// in a file. The normal path is a restore of leftovers, then saving and reddening, then refreshes
// or brightness changes as they come, then release. The red ramp is computed from the saved
// original, not from what the screen shows, so repeated writes do not stack the filter. Two
// records steer the later steps: the originals say what to give back, and the last written ramps
// say which CRTCs were really changed.
const CrtcRamp* Find(const std::vector<CrtcRamp>& list, const CrtcId& id) {
  auto it = std::find_if(list.begin(), list.end(), [&](const CrtcRamp& c) { return c.id == id; });
  return it == list.end() ? nullptr : &*it;
}

std::string SaveFailure(const std::string& path) {
  return "impossible d'enregistrer les rampes gamma d'origine dans « " + path + " » (" +
         std::strerror(errno) + ")";
}

}  // namespace

Filter::Filter(GammaDevice& device, std::string rampsPath, int brightness)
    : device_(device), path_(std::move(rampsPath)), brightness_(brightness) {}

Outcome Filter::RestoreSaved(bool keepFile) {
  std::vector<CrtcRamp> saved;
  const ReadResult read = ReadRampFile(path_, saved);
  if (read == ReadResult::Missing) return {};
  std::vector<CrtcRamp> present;
  if (!device_.ReadAll(present)) return {false, "impossible de lire les rampes gamma de l'écran"};

  Outcome outcome;
  bool allWritten = true;
  for (const CrtcRamp& now : present) {
    const CrtcRamp* before = read == ReadResult::Found ? Find(saved, now.id) : nullptr;
    if (read == ReadResult::Found && before == nullptr) continue;  // not ours
    Ramp ramp;
    // A saved ramp fits only if the CRTC still has the same ramp size; with a size of 256 saved
    // and 1024 now, an identity ramp of 1024 is written instead.
    if (before != nullptr && before->ramp.size() == now.ramp.size()) {
      ramp = Normalised(before->ramp);
    } else {
      ramp = Ramp{IdentityChannel(now.ramp.size()), IdentityChannel(now.ramp.size()),
                  IdentityChannel(now.ramp.size())};
    }
    // Write comes first in the expression, so one refusal does not keep the remaining CRTCs from
    // getting their ramps.
    allWritten = device_.Write(now.id, ramp) && allWritten;
  }
  // Only a warning: ok stays true, so start-up can go on, and the unreadable file is removed below
  // unless keepFile is set.
  if (read == ReadResult::Unreadable) {
    outcome.message = "le fichier « " + path_ +
                      " » des rampes enregistrées est illisible ; l'écran reprend des rampes neutres";
  }
  if (!allWritten) return {false, "impossible de rendre à l'écran ses rampes gamma enregistrées"};
  if (!keepFile && !RemoveRampFile(path_)) {
    return {false, "impossible d'effacer « " + path_ + " » (" + std::strerror(errno) + ")"};
  }
  return outcome;
}

Outcome Filter::Engage() {
  std::vector<CrtcRamp> present;
  if (!device_.ReadAll(present)) return {false, "impossible de lire les rampes gamma de l'écran"};
  if (present.empty()) return {false, "aucun écran de cet affichage n'a de rampe gamma réglable"};
  originals_.clear();
  for (CrtcRamp& c : present) {
    if (!WellFormed(c.ramp)) continue;
    originals_.push_back(CrtcRamp{c.id, Normalised(std::move(c.ramp))});
  }
  if (!WriteRampFile(path_, originals_)) {
    originals_.clear();
    return {false, SaveFailure(path_)};
  }
  // Set before the first write, because Release does nothing while it is false, and a refusal
  // halfway must undo the CRTCs already red.
  engaged_ = true;
  for (const CrtcRamp& c : originals_) {
    if (!Apply(c)) {
      const Outcome undone = Release();
      return {false, "l'écran a refusé les rampes du filtre rouge" +
                         (undone.ok ? std::string() : " ; " + undone.message)};
    }
  }
  return {};
}

bool Filter::Apply(const CrtcRamp& original) {
  const Ramp red = RedFilter(original.ramp, brightness_);
  if (!device_.Write(original.id, red)) return false;
  applied_[original.id] = red;
  return true;
}

Outcome Filter::Refresh() {
  if (!engaged_) return {};
  std::vector<CrtcRamp> present;
  if (!device_.ReadAll(present)) return {false, "impossible de lire les rampes gamma de l'écran"};
  std::vector<CrtcRamp> added;
  for (CrtcRamp& c : present) {
    const CrtcRamp* known = Find(originals_, c.id);
    if (known == nullptr && WellFormed(c.ramp)) {
      added.push_back(CrtcRamp{c.id, Normalised(c.ramp)});
    }
  }
  if (!added.empty()) {
    std::vector<CrtcRamp> all = originals_;
    all.insert(all.end(), added.begin(), added.end());
    // Saved before any new CRTC turns red. If that fails, originals_ is unchanged, so the next
    // Refresh finds the same CRTCs new and tries again.
    if (!WriteRampFile(path_, all)) return {false, SaveFailure(path_)};
    originals_ = std::move(all);
  }
  bool ok = true;
  for (const CrtcRamp& now : present) {
    const CrtcRamp* original = Find(originals_, now.id);
    if (original == nullptr || original->ramp.size() != now.ramp.size()) continue;
    auto applied = applied_.find(now.id);
    // Still showing what was last written. A CRTC whose ramp was replaced differs, and one just
    // added has no entry yet, so both go on to be written.
    if (applied != applied_.end() && applied->second == now.ramp) continue;
    ok = Apply(*original) && ok;
  }
  if (!ok) return {false, "l'écran a refusé les rampes du filtre rouge"};
  return {};
}

Outcome Filter::SetBrightness(int percent) {
  brightness_ = percent;
  if (!engaged_) return {};
  bool ok = true;
  for (const CrtcRamp& original : originals_) {
    // A CRTC without an entry has not accepted the filter, so a brightness change leaves it alone.
    if (applied_.count(original.id)) ok = Apply(original) && ok;
  }
  if (!ok) return {false, "l'écran a refusé la nouvelle luminosité du filtre rouge"};
  return {};
}

Outcome Filter::Release() {
  if (!engaged_) return {};
  std::vector<CrtcRamp> present;
  if (!device_.ReadAll(present)) return {false, "impossible de lire les rampes gamma de l'écran"};
  bool ok = true;
  for (const CrtcRamp& now : present) {
    // Only what this filter changed: a CRTC that refused the filter kept
    // its own ramp.
    const CrtcRamp* original = Find(originals_, now.id);
    if (original == nullptr || !applied_.count(now.id) || original->ramp.size() != now.ramp.size()) continue;
    ok = device_.Write(now.id, original->ramp) && ok;
  }
  if (!ok) return {false, "impossible de rendre à l'écran ses rampes gamma d'origine"};
  // Reached only when each attempted write succeeded; if the removal fails, engaged_ stays true,
  // so Release can be called again.
  if (!RemoveRampFile(path_)) {
    return {false, "impossible d'effacer « " + path_ + " » (" + std::strerror(errno) + ")"};
  }
  engaged_ = false;
  applied_.clear();
  return {};
}

}  // namespace carmelle
