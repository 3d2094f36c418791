// SPDX-License-Identifier: GPL-3.0-or-later
// The sky of one observation in French; see observation_sky_lines.h.
#include "paper/observation_sky_lines.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "astro/calendar.h"
#include "astro/object_target.h"
#include "astro/observation_sky.h"
#include "astro/site_bounds.h"
#include "astro/time_zone.h"
#include "common/time_text.h"

namespace paper {
namespace {

// Tells one observation's sky in French, from the sheet's texts, its site and the catalogue
// object, which may be null. SkyLinesOf first checks site, zone, date and time in turn and stops
// at the first that fails, with a sentence in why and no lines. Otherwise it has the sky computed
// once and words that one result twice, as separate lines and as the compact text, so the two
// agree. ObservedObject is the lookup that supplies the object; the small helpers fix how numbers
// and clock times look.
constexpr const char* kBelowHorizon = "L'objet était sous l'horizon.";

// Fills in only the date; SkyLinesOf must set hour, minute and second before the moment is used.
std::optional<sky::CivilMoment> DateOf(const std::string& text) {
  const std::optional<moon::CivilTime> date = moon::ReadDayMonthYear(text);
  if (!date) return std::nullopt;
  sky::CivilMoment when;
  when.day = date->day;
  when.month = date->month;
  when.year = date->year;
  return when;
}

// French decimals: a comma, and no "-0,0" that says nothing "0,0" does not.
std::string Decimal(double value, int decimals) {
  // Without this, printf would put "nan" or "inf" into a French sentence.
  if (!std::isfinite(value)) return "?";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  for (char& c : out) c = c == '.' ? ',' : c;
  // Tested after rounding: -0.04 with one decimal has become "-0,0" and loses its sign, while
  // -0.06 gives "-0,1" and keeps it.
  if (out.find_first_not_of("-0,") == std::string::npos && out.front() == '-') out.erase(0, 1);
  return out;
}

// An event of the night as the site's clocks showed it, « 17 h 16 » (the
// minute begun, as a clock shows it); the zone's abbreviation follows when
// the computer's own clock would show another time or name then, so that
// « 17 h 16 » is never read in the wrong zone.
std::string ClockText(const std::optional<double>& jd, const sky::TimeZone& zone, const sky::TimeZone* computer) {
  if (!jd) return "aucun";
  // Rounded to the second, because a Julian Day held in a double is only good to some tens of
  // microseconds: 17:16:00 may come back a hair early and would otherwise show as 17 h 15.
  const std::int64_t utc = std::llround((*jd - moon::kUnixEpochJd) * 86400.0);
  // The zone is asked about the event's own instant, not the sheet's, so a sunrise after a clock
  // change during the night gets the new offset.
  const sky::LocalClock clock = sky::LocalClockAt(zone, utc);
  char text[32];
  std::snprintf(text, sizeof text, "%d h %02d", clock.hour, clock.minute);
  std::string out = text;
  // Offset and abbreviation must both match; an unknown computer zone (null) counts as different,
  // so the abbreviation is then written.
  const bool sameClock = computer != nullptr && computer->OffsetAt(utc) == clock.offset &&
                         computer->AbbreviationAt(utc) == clock.abbreviation;
  if (!sameClock) out += " " + (clock.abbreviation.empty() ? zone.Name() : clock.abbreviation);
  return out;
}

// Heading, lines and compact stay empty, which is how a caller recognises a refusal besides the
// filled why.
ObservationSkyLines Refused(std::string why) {
  ObservationSkyLines lines;
  lines.why = std::move(why);
  return lines;
}

// « hauteur 35,2°, azimut 180,1°, masse d'air 1,73 »; no air mass under the horizon.
std::string ObjectPlace(const sky::Place& place) {
  std::string text = "hauteur " + Decimal(place.altitude, 1) + "°, azimut " + Decimal(place.azimuth, 1) + "°";
  const double airMass = sky::AirMass(place.altitude);
  // An air mass of zero or less is taken as no value and left out.
  if (place.altitude >= 0 && airMass > 0) text += ", masse d'air " + Decimal(airMass, 2);
  return text;
}

}  // namespace

const astro::CatalogueObject* ObservedObject(const ObservedSheet& sheet, const astro::Catalogue& catalogue) {
  for (const std::string* name : {&sheet.name, &sheet.otherName}) {
    // A name that is empty or only spaces and tabs counts as not filled in and is never looked up.
    if (name->find_first_not_of(" \t") == std::string::npos) continue;
    if (const astro::CatalogueObject* object = catalogue.Find(*name)) return object;
  }
  return nullptr;
}

ObservationSkyLines SkyLinesOf(const ObservedSheet& sheet, const store::Site& site,
                               const astro::CatalogueObject* object) {
  const sky::Site place{site.latitude, site.longitude, site.altitude};
  // A site stored before anything checked it may stand nowhere.
  if (const std::string why = sky::ImpossibleSite(place); !why.empty())
    return Refused("Le lieu « " + site.name + " » ne peut pas être sur Terre : " + why +
                   " ; corrigez-le dans la fenêtre « Lieux d'observation ».");
  // A site without a zone borrows the computer's; the resolved name then serves the computation,
  // the messages and the heading alike.
  const std::string zoneName = site.zone.empty() ? sky::SystemZoneName() : site.zone;
  const std::optional<sky::TimeZone> zone = sky::TimeZone::Load(zoneName);
  if (!zone) return Refused("Le fuseau horaire « " + zoneName + " » du lieu « " + site.name + " » est inconnu.");
  std::optional<sky::CivilMoment> when = DateOf(sheet.date);
  if (!when) return Refused("La date « " + sheet.date + " » de cette fiche n'est pas une date JJ/MM/AAAA.");
  const std::optional<common::ClockTime> time = common::ReadClockTime(sheet.time);
  // Stricter than SheetInstant, which takes midday for an unreadable time: here the rise, set and
  // height figures would be about another moment.
  if (!time) return Refused("L'heure « " + sheet.time + " » de cette fiche n'est pas une heure.");
  when->hour = time->hour;
  when->minute = time->minute;
  when->second = time->second;
  std::optional<sky::SkyTarget> target;
  if (object != nullptr) target = sky::TargetOf(*object);
  // The variable hides the namespace of the same name, yet sky:: still works below, since a name
  // before :: is looked up among namespaces and types only. A null target asks for no object.
  const sky::ObservationSky sky = sky::SkyOfObservation(place, *zone, *when, target ? &*target : nullptr);
  // Local times can be missing: in Paris, 02:30 on the March night when clocks jump from 02:00 to
  // 03:00. This must come before any line is built, as such a time names no instant.
  if (sky.status == sky::ObservationSky::Status::SkippedHour)
    return Refused("L'heure « " + sheet.time + " » du " + sheet.date + " n'a pas existé dans le fuseau " + zoneName +
                   " : l'horloge l'a sautée au passage à l'heure d'été.");

  ObservationSkyLines out;
  out.heading = sheet.name + " — " + site.name + ", le " + sheet.date + " à " + sheet.time + " (" + zoneName + ")";
  std::vector<std::string>& lines = out.lines;
  const std::string computerName = sky::SystemZoneName();
  // The zone already loaded is reused when the names match; if the computer's zone cannot be
  // loaded, the pointer below is null and ClockText names the zone at each time.
  const std::optional<sky::TimeZone> computerZone =
      computerName == zone->Name() ? zone : sky::TimeZone::Load(computerName);
  const sky::TimeZone* computer = computerZone ? &*computerZone : nullptr;
  const auto Instant = [&zone, computer](const std::optional<double>& jd) {
    return ClockText(jd, *zone, computer);
  };
  // In Paris, 02:30 on the October change night comes at 00:30 and again at 01:30 UT; the reader
  // is told that the first is meant. The notice goes into the lines only, not into compact.
  if (sky.repeatedHour) lines.emplace_back("Heure vécue deux fois : la première, à l'heure d'été, est prise.");
  lines.push_back("Instant (TU) : " + moon::FormatUtc(sky.instantUt));
  lines.push_back(std::string("Ciel : ") + sky.twilight);
  lines.push_back("Soleil : hauteur " + Decimal(sky.sun.altitude, 1) + "°");
  lines.push_back("Coucher du Soleil : " + Instant(sky.night.sunset) + " ; lever : " + Instant(sky.night.sunrise));
  lines.push_back("Nuit astronomique : de " + Instant(sky.night.nightStart) + " à " + Instant(sky.night.nightEnd));
  // Kept apart because the separate line and the compact text both use it.
  const std::string moonLine = "éclairée à " + Decimal(sky.moonLitPercent, 1) + " %, âge " +
                               Decimal(sky.moonAgeDays, 1) + " jours, " + sky.moonPhase + ", hauteur " +
                               Decimal(sky.moon.altitude, 1) + "°";
  lines.push_back("Lune : " + moonLine);
  lines.push_back("Lever de la Lune : " + Instant(sky.night.moonrise) + " ; coucher : " + Instant(sky.night.moonset));

  out.compact = "Ciel du " + sheet.date + " à " + sheet.time + " à " + site.name + " (TU " +
                moon::FormatUtc(sky.instantUt) + ") : " + sky.twilight + ", Soleil à " +
                Decimal(sky.sun.altitude, 1) + "°.\nLune " + moonLine + ".";
  if (target && sky.object) {
    // Uses the catalogue's designation, whereas the heading keeps the name as written on the
    // sheet.
    const std::string objectLine = target->designation + " : " + ObjectPlace(*sky.object);
    lines.push_back("Objet " + objectLine);
    out.compact += "\n" + objectLine + ".";
    // Compares the unrounded height, with the same limit at 0 as the air mass in ObjectPlace, so
    // an air mass and this sentence never appear together.
    if (sky.object->altitude < 0) {
      lines.emplace_back(kBelowHorizon);
      out.compact += std::string("\n") + kBelowHorizon;
    }
  }
  return out;
}

}  // namespace paper
