// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of « Ciel de l'observation »; see observation_sky_text.h.
#include "ui/observation_sky_text.h"

#include <cstdio>

#include "astro/calendar.h"
#include "astro/observation_sky.h"
#include "astro/time_zone.h"
#include "common/time_text.h"

namespace ui {
namespace {

// JJ/MM/AAAA, one or two digits for the day and the month.
std::optional<sky::CivilMoment> DateOf(const std::string& text) {
  int parts[3] = {0, 0, 0}, digits[3] = {0, 0, 0}, part = 0;
  for (const char c : text) {
    if (c == '/') {
      if (++part > 2) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
      if (++digits[part] > (part == 2 ? 4 : 2)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] != 4) return std::nullopt;
  if (!moon::IsValidDate(parts[2], parts[1], parts[0])) return std::nullopt;
  sky::CivilMoment when;
  when.day = parts[0];
  when.month = parts[1];
  when.year = parts[2];
  return when;
}

// French decimals: a comma, as the rest of the window's texts.
std::string Decimal(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  for (char& c : out) c = c == '.' ? ',' : c;
  if (out.find_first_not_of("-0,") == std::string::npos && out.front() == '-') out.erase(0, 1);
  return out;
}

std::string Instant(const std::optional<double>& jd) { return jd ? moon::FormatUtc(*jd) : "aucun"; }

}  // namespace

std::string ObservationSkyText(const std::optional<ObservedSheet>& sheet, const std::optional<store::Site>& site) {
  if (!sheet) return "Chargez une fiche de la liste pour voir le ciel de son observation.";
  if (!site)
    return "Le lieu « " + sheet->place +
           " » de cette fiche n'est aucun des lieux d'observation connus : ajoutez-le par Ctrl+L.";
  const std::string zoneName = site->zone.empty() ? sky::SystemZoneName() : site->zone;
  const std::optional<sky::TimeZone> zone = sky::TimeZone::Load(zoneName);
  if (!zone) return "Le fuseau horaire « " + zoneName + " » du lieu « " + site->name + " » est inconnu.";
  std::optional<sky::CivilMoment> when = DateOf(sheet->date);
  if (!when) return "La date « " + sheet->date + " » de cette fiche n'est pas une date JJ/MM/AAAA.";
  const std::optional<common::ClockTime> time = common::ReadClockTime(sheet->time);
  if (!time) return "L'heure « " + sheet->time + " » de cette fiche n'est pas une heure.";
  when->hour = time->hour;
  when->minute = time->minute;
  when->second = time->second;
  const sky::Site place{site->latitude, site->longitude, site->altitude};
  const sky::ObservationSky sky = sky::SkyOfObservation(place, *zone, *when, nullptr);
  if (sky.status == sky::ObservationSky::Status::SkippedHour)
    return "L'heure « " + sheet->time + " » du " + sheet->date + " n'a pas existé dans le fuseau " + zoneName +
           " : l'horloge l'a sautée au passage à l'heure d'été.";
  std::string text = sheet->name + " — " + site->name + ", le " + sheet->date + " à " + sheet->time + " (" +
                     zoneName + ")\n";
  if (sky.repeatedHour) text += "Heure vécue deux fois : la première, à l'heure d'été, est prise.\n";
  text += "Instant (TU) : " + moon::FormatUtc(sky.instantUt) + "\n";
  text += std::string("Ciel : ") + sky.twilight + "\n";
  text += "Soleil : hauteur " + Decimal(sky.sun.altitude, 1) + "°\n";
  text += "Coucher du Soleil : " + Instant(sky.night.sunset) + " ; lever : " + Instant(sky.night.sunrise) + "\n";
  text += "Nuit astronomique : de " + Instant(sky.night.nightStart) + " à " + Instant(sky.night.nightEnd) + "\n";
  text += "Lune : éclairée à " + Decimal(sky.moonLitPercent, 1) + " %, âge " + Decimal(sky.moonAgeDays, 1) +
          " jours, " + sky.moonPhase + ", hauteur " + Decimal(sky.moon.altitude, 1) + "°\n";
  text += "Lever de la Lune : " + Instant(sky.night.moonrise) + " ; coucher : " + Instant(sky.night.moonset) + "\n";
  return text;
}

}  // namespace ui
