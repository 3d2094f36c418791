// SPDX-License-Identifier: GPL-3.0-or-later
// A display for the filter's tests: a table of CRTCs whose ramps are read
// and written as the filter asks, with refusals on demand.
#pragma once
#include <functional>
#include <map>
#include <set>

#include "companions/carmelle/gamma_device.h"

namespace carmelle_test {

class FakeDevice : public carmelle::GammaDevice {
 public:
  std::map<carmelle::CrtcId, carmelle::Ramp> crtcs;
  std::set<carmelle::CrtcId> refused;   // writes to these fail
  bool unreadable = false;
  int writes = 0;
  std::function<void(const carmelle::CrtcId&)> beforeWrite;

  bool ReadAll(std::vector<carmelle::CrtcRamp>& out) override {
    out.clear();
    if (unreadable) return false;
    for (const auto& [id, ramp] : crtcs) out.push_back({id, ramp});
    return true;
  }

  bool Write(const carmelle::CrtcId& id, const carmelle::Ramp& ramp) override {
    if (beforeWrite) beforeWrite(id);
    auto it = crtcs.find(id);
    if (refused.count(id) || it == crtcs.end() || it->second.size() != ramp.size()) return false;
    it->second = ramp;
    ++writes;
    return true;
  }
};

}  // namespace carmelle_test
