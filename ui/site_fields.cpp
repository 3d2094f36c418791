// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the site fields; see site_fields.h.
#include "ui/site_fields.h"

#include <cmath>
#include <cstdio>

#include "astro/coordinates.h"
#include "astro/time_zone.h"

namespace ui {
namespace {

// Turns the typed texts of a site into a store::Site and back. ReadSiteFields trims and checks the
// fields one after another and stops at the first that fails, returning a refusal that names it.
// Number reads plain decimals by hand, while coordinates and time zones go to the sky functions.
// TextsOfSite goes the other way, and Decimal writes its numbers in a form that can be read again
// under any locale.
std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  // The last non-blank exists because the first does: in "  a b " they are 2 and 4, so 3
  // characters are kept.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A decimal number written with a point or a comma, and nothing else; read
// without the locale, whose decimal mark the window toolkit may have changed.
std::optional<double> Number(const std::string& typed) {
  std::string text = Trimmed(typed);
  if (text.empty()) return std::nullopt;
  // A first pass checks the form and a second computes. A sign counts only in front and one mark
  // is allowed, so "1.000,5" and "+5" are refused while ".5" and "5." pass.
  bool digits = false, mark = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char& c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if ((c == '.' || c == ',') && !mark) {
      mark = true;
      // Changes the local copy, so the second pass has only the point to look for.
      c = '.';
    } else if (!(c == '-' && i == 0)) {
      return std::nullopt;
    }
  }
  // Refuses "-" and "," alone, which the loop lets through.
  if (!digits) return std::nullopt;
  // "12,5" gives 1, then 12; after the mark scale becomes 0.1 and 5 * 0.1 is added, giving 12.5.
  double whole = 0, scale = 1;
  bool fraction = false;
  for (const char c : text) {
    if (c == '.') {
      fraction = true;
    } else if (c != '-') {
      if (fraction) {
        scale /= 10;
        whole += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    }
  }
  return text.front() == '-' ? -whole : whole;
}

std::string Field(const char* title) { return std::string("Le champ « ") + title + " »"; }

SiteReading Refuse(const std::string& why) { return {std::nullopt, why}; }

std::string Decimal(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  // snprintf follows the locale and may write a comma.
  for (char& c : out) c = c == ',' ? '.' : c;
  // 43.753300 says no more than 43.7533.
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    // 250.0 becomes "250." and then "250"; the zeros before the mark are kept because the loop
    // stops at it.
    if (out.back() == '.') out.pop_back();
  }
  // A tiny negative value such as -0.0000001 rounds to "-0.000000", which the stripping leaves as
  // "-0".
  return out == "-0" ? "0" : out;
}

}  // namespace

SiteReading ReadSiteFields(const SiteTexts& texts, std::int64_t id, const std::vector<store::Site>& others) {
  store::Site site;
  site.id = id;
  site.name = Trimmed(texts.name);
  if (site.name.empty()) return Refuse(Field(kSiteNameField) + " est vide : donnez un nom au lieu.");
  for (const store::Site& other : others) {
    // The site being changed is skipped, or saving it under its own name would be refused.
    if (other.id != id && store::PlaceNamesSite(site.name, other.name))
      return Refuse(Field(kSiteNameField) + " : un lieu s'appelle déjà « " + other.name + " ».");
  }
  const std::optional<double> latitude = sky::ReadCoordinate(texts.latitude, sky::Axis::Latitude);
  if (!latitude)
    return Refuse(Field(kSiteLatitudeField) + " n'est pas une latitude entre -90 et 90° (par exemple 43.7533 ou "
                  "43°45'12\" N).");
  const std::optional<double> longitude = sky::ReadCoordinate(texts.longitude, sky::Axis::Longitude);
  if (!longitude)
    return Refuse(Field(kSiteLongitudeField) + " n'est pas une longitude entre -180 et 180° (par exemple 6.9217 "
                  "ou 6°55' E).");
  site.latitude = *latitude;
  site.longitude = *longitude;
  if (!Trimmed(texts.altitude).empty()) {
    const std::optional<double> metres = Number(texts.altitude);
    // The test for no number comes first, since the comparisons dereference the optional. Both
    // limits are accepted.
    if (!metres || *metres < -500 || *metres > 10000)
      return Refuse(Field(kSiteAltitudeField) + " n'est pas un nombre de mètres entre -500 et 10000.");
    site.altitude = *metres;
  }
  site.zone = Trimmed(texts.zone);
  // Loaded only to prove that the name is known; the site keeps the name itself.
  if (!sky::TimeZone::Load(site.zone))
    return Refuse(Field(kSiteZoneField) + " n'est pas un fuseau horaire connu (un nom comme Europe/Paris).");
  if (!Trimmed(texts.bortle).empty()) {
    const std::optional<double> bortle = Number(texts.bortle);
    // Comparing with the floor refuses "4,5" but accepts "4,0".
    if (!bortle || *bortle != std::floor(*bortle) || *bortle < 1 || *bortle > 9)
      return Refuse(Field(kSiteBortleField) + " n'est pas une classe de Bortle, un entier de 1 à 9.");
    site.bortle = static_cast<int>(*bortle);
  }
  if (!Trimmed(texts.sqm).empty()) {
    const std::optional<double> sqm = Number(texts.sqm);
    if (!sqm || *sqm < 10 || *sqm > 25)
      return Refuse(Field(kSiteSqmField) + " n'est pas une brillance du ciel entre 10 et 25 mag/arcsec².");
    site.sqm = *sqm;
  }
  // Notes are kept as typed, blanks and line breaks included.
  site.notes = texts.notes;
  return {site, ""};
}

// An unset Bortle class or SQM becomes an empty text, which ReadSiteFields reads back as unset.
SiteTexts TextsOfSite(const store::Site& site) {
  SiteTexts texts;
  texts.name = site.name;
  texts.latitude = Decimal(site.latitude, 6);
  texts.longitude = Decimal(site.longitude, 6);
  texts.altitude = Decimal(site.altitude, 1);
  texts.zone = site.zone;
  texts.bortle = site.bortle ? std::to_string(*site.bortle) : "";
  texts.sqm = site.sqm ? Decimal(*site.sqm, 2) : "";
  texts.notes = site.notes;
  return texts;
}

}  // namespace ui
