// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of --ciel; see sky_report.h.
#include "cli/sky_report.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "astro/calendar.h"
#include "astro/catalogue.h"
#include "astro/object_target.h"
#include "astro/observation_sky.h"
#include "astro/site_bounds.h"
#include "cli/date_argument.h"
#include "astro/time_zone.h"
#include "common/time_text.h"

namespace cli {
namespace {

// Checks a sky request and writes its answer as key and value lines. SkyReport tests the site,
// zone, date, time and object in that order, and the first failure ends it with a message and no
// output. One call to SkyOfObservation then gives the values, which the small helpers turn into
// text. Warnings about a repeated hour or an object below the horizon go to the error text while
// the status stays 0.
SkyCommandResult Refuse(const std::string& why, int status = 2) { return RefuseSky(why, status); }

std::string Fixed(double value, int decimals) {
  // An empty value says "none", as the air mass below the horizon does.
  if (!std::isfinite(value)) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // "-0.0000" says nothing "0.0000" does not.
  std::string out = text;
  // The sign goes only when no other digit than zero is left: "-0.00" becomes "0.00", but "-0.05"
  // contains a 5 and is kept.
  if (out.find_first_not_of("-0.") == std::string::npos && out.front() == '-') out.erase(0, 1);
  return out;
}

// An event that does not take place has no date, and the report says so with a word rather than an
// empty value.
std::string Instant(const std::optional<double>& jd) { return jd ? moon::FormatUtc(*jd) : "aucun"; }

// The same instant on the site's clock, ISO 8601 with its offset
// ("2026-01-14T17:16:40+01:00"), so that a script needs no zone database.
std::string LocalInstant(const std::optional<double>& jd, const sky::TimeZone& zone) {
  if (!jd) return "aucun";
  // Days since the Unix epoch become seconds: half a day gives 43200. A Julian date held in a
  // double is exact only to some tens of microseconds, so truncating instead of rounding could
  // show the second before.
  const std::int64_t utc = std::llround((*jd - moon::kUnixEpochJd) * 86400.0);
  const sky::LocalClock c = sky::LocalClockAt(zone, utc);
  // The sign is printed apart, so the divisions need the magnitude: an offset of -12600 s gives
  // 12600 / 3600 = 3 and 210 % 60 = 30, written "-03:30".
  const int offset = c.offset < 0 ? -c.offset : c.offset;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", c.year, c.month, c.day, c.hour,
                c.minute, c.second, c.offset < 0 ? '-' : '+', offset / 3600, offset / 60 % 60);
  return text;
}

// What the catalogue knows by that name and the sky library can place.
std::optional<sky::SkyTarget> TargetNamed(const std::string& name) {
  const astro::Catalogue catalogue;
  const astro::CatalogueObject* object = catalogue.Find(name);
  // An unknown name and an object that TargetOf cannot place both come back empty, and SkyReport
  // gives them the same message.
  if (object == nullptr) return std::nullopt;
  return sky::TargetOf(*object);
}

}  // namespace

// The output text stays empty, so a script reading standard output gets no partial report from a
// refusal.
SkyCommandResult RefuseSky(const std::string& why, int status) { return {status, "", "orvenne : " + why + "\n"}; }

SkyCommandResult SkyReport(const SkyRequest& request) {
  // A site stored before anything checked it may stand nowhere: its sky
  // would be numbers of no meaning.
  if (const std::string why = sky::ImpossibleSite(request.site); !why.empty())
    return Refuse("ce lieu d'observation ne peut pas être sur Terre : " + why +
                  " (à corriger dans la fenêtre « Lieux d'observation »).");
  // The name is kept beside the loaded zone because the messages below quote it.
  const std::string zoneName = request.zone ? *request.zone : sky::SystemZoneName();
  const std::optional<sky::TimeZone> zone = sky::TimeZone::Load(zoneName);
  if (!zone) return Refuse("le fuseau horaire « " + zoneName + " » est inconnu (un nom comme Europe/Paris est attendu).");
  const std::optional<ArgumentDate> date = ReadDateArgument(request.date);
  if (!date)
    return Refuse("la date « " + request.date + " » n'existe pas ou n'est pas écrite JJ/MM/AAAA.");
  const std::optional<common::ClockTime> time = common::ReadClockTime(request.time);
  if (!time) return Refuse("l'heure « " + request.time + " » n'est pas une heure (HH:MM:SS attendu).");
  // These fields are the clock reading at the site, with no offset applied; the zone is passed
  // separately to SkyOfObservation.
  sky::CivilMoment when;
  when.day = date->day;
  when.month = date->month;
  when.year = date->year;
  when.hour = time->hour;
  when.minute = time->minute;
  when.second = time->second;
  std::optional<sky::SkyTarget> target;
  if (request.object) {
    // Looked up before the sky is computed, so an unknown name is refused, with status 1, before
    // any line is written.
    target = TargetNamed(*request.object);
    if (!target) return Refuse("aucun objet connu ne s'appelle « " + *request.object + " ».", 1);
  }

  // A null target means that no object was asked for.
  const sky::ObservationSky sky = sky::SkyOfObservation(request.site, *zone, when, target ? &*target : nullptr);
  char moment[64];
  std::snprintf(moment, sizeof moment, "%02d:%02d:%02d du %02d/%02d/%04d", when.hour, when.minute, when.second,
                when.day, when.month, when.year);
  if (sky.status == sky::ObservationSky::Status::SkippedHour)
    return Refuse(std::string("l'heure ") + moment + " n'existe pas dans le fuseau " + zoneName +
                  " : l'horloge l'a sautée au passage à l'heure d'été.");
  SkyCommandResult result;
  // In Europe/Paris, 02:30 occurs twice on the autumn night when the clock goes back from 03:00 to
  // 02:00. The report goes on with the first, and the message tells the user which one was taken.
  if (sky.repeatedHour)
    result.err = std::string("orvenne : l'heure ") + moment + " a eu lieu deux fois dans le fuseau " + zoneName +
                 " (retour à l'heure d'hiver) ; la première, à l'heure d'été, est prise.\n";
  std::string& out = result.out;
  // Both lambdas append to result.out through references, so the order of the calls below is the
  // order of the lines.
  const auto line = [&out](const char* key, const std::string& value) { out += std::string(key) + "=" + value + "\n"; };
  // Each event in UT, then on the site's clock under the same key and ".local".
  const auto event = [&line, &zone](const char* key, const std::optional<double>& jd) {
    line(key, Instant(jd));
    line((std::string(key) + ".local").c_str(), LocalInstant(jd, *zone));
  };
  line("instant", moon::FormatUtc(sky.instantUt));
  line("ciel", sky.twilight);
  line("soleil.hauteur", Fixed(sky.sun.altitude, 4));
  line("soleil.azimut", Fixed(sky.sun.azimuth, 4));
  event("soleil.coucher", sky.night.sunset);
  event("soleil.lever", sky.night.sunrise);
  event("nuit.debut", sky.night.nightStart);
  event("nuit.fin", sky.night.nightEnd);
  line("lune.hauteur", Fixed(sky.moon.altitude, 4));
  line("lune.azimut", Fixed(sky.moon.azimuth, 4));
  line("lune.eclairee", Fixed(sky.moonLitPercent, 1));
  line("lune.age", Fixed(sky.moonAgeDays, 2));
  line("lune.phase", sky.moonPhase);
  event("lune.lever", sky.night.moonrise);
  event("lune.coucher", sky.night.moonset);
  // These keys appear only when an object was requested and a position was found for it; otherwise
  // they are left out altogether.
  if (target && sky.object) {
    line("objet.designation", target->designation);
    line("objet.hauteur", Fixed(sky.object->altitude, 4));
    line("objet.azimut", Fixed(sky.object->azimuth, 4));
    const double airMass = sky::AirMass(sky.object->altitude);
    // An air mass that is not positive leaves the value empty, but the key is still written.
    line("objet.masse-air", airMass > 0 ? Fixed(airMass, 2) : "");
    if (sky.object->altitude < 0)
      result.err += "orvenne : " + target->designation + " était sous l'horizon à cet instant.\n";
  }
  return result;
}

}  // namespace cli
