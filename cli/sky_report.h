// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of --ciel for a site at a date and time written as people write
// them, read as the civil time of the site's zone: status 2 for a zone, date
// or time that is none (or an hour the clock skipped), 1 for an unknown object.
#pragma once
#include <optional>
#include <string>

#include "astro/sky.h"
#include "cli/sky_command.h"

namespace cli {

struct SkyRequest {
  sky::Site site;
  std::optional<std::string> zone;  // IANA name; none: the system's own
  std::string date;  // JJ/MM/AAAA
  std::string time;  // as common::ReadClockTime reads it
  std::optional<std::string> object;
};

SkyCommandResult SkyReport(const SkyRequest& request);

// "orvenne : why" on standard error, with that status.
SkyCommandResult RefuseSky(const std::string& why, int status = 2);

}  // namespace cli
