// SPDX-License-Identifier: GPL-3.0-or-later
// Writing OAL documents; see oal_write.h.
#include "exchange/oal_write.h"

#include <optional>

#include "common/time_text.h"
#include "exchange/oal_time.h"
#include "exchange/oal_types.h"
#include "exchange/xml_text.h"

namespace exchange {
namespace {

using store::SheetField;

constexpr const char* kUnknownPlace =
    "Lieu sans coordonnées : la fiche n'en a pas, longitude et latitude 0 tiennent leur place.";
constexpr const char* kUnknownOptics =
    "La fiche ne donne que le nom de l'instrument : ouverture et focale de 1 mm tiennent leur place.";

// Content for an element: carriable, then escaped.
std::string Text(std::string_view text, bool keepLineBreaks = true) {
  return XmlEscape(CarryText(text, keepLineBreaks));
}

std::string Element(const char* indent, const char* name, const std::string& content) {
  return std::string(indent) + "<" + name + ">" + content + "</" + name + ">\n";
}

const char* ExtensionOf(const std::vector<unsigned char>& b) {
  const auto starts = [&b](std::initializer_list<unsigned char> head) {
    return b.size() >= head.size() && std::equal(head.begin(), head.end(), b.begin());
  };
  if (starts({0xFF, 0xD8, 0xFF})) return ".jpg";
  if (starts({0x89, 'P', 'N', 'G'})) return ".png";
  if (starts({'B', 'M'})) return ".bmp";
  if (starts({0x00, 0x00, 0x00, 0x0C, 'j', 'P', ' ', ' '})) return ".jp2";
  if (starts({0xFF, 0x4F, 0xFF, 0x51})) return ".j2k";
  return ".bin";
}

}  // namespace

std::string PhotoFileName(std::string_view stem, const store::Sheet& sheet) {
  if (sheet.photo.empty()) return "";
  return std::string(stem) + "-" + std::to_string(sheet.id) + ExtensionOf(sheet.photo);
}

std::string OalWriter::SiteId(const std::string& place, int year) {
  const auto known = siteIds_.find(place);
  if (known != siteIds_.end()) return known->second;
  const std::string id = "site_" + std::to_string(siteIds_.size() + 1);
  siteIds_.emplace(place, id);
  // OAL wants the standard offset, without summer time.
  sites_ += "    <site id=\"" + id + "\">\n      <!-- " + kUnknownPlace + " -->\n" +
            Element("      ", "name", Text(place, false)) +
            "      <longitude unit=\"deg\">0</longitude>\n      <latitude unit=\"deg\">0</latitude>\n" +
            Element("      ", "timezone", std::to_string(StandardOffsetMinutes(year < 1970 ? 2000 : year))) +
            "    </site>\n";
  return id;
}

std::string OalWriter::ScopeId(const std::string& model) {
  const auto known = scopeIds_.find(model);
  if (known != scopeIds_.end()) return known->second;
  const std::string id = "scope_" + std::to_string(scopeIds_.size() + 1);
  scopeIds_.emplace(model, id);
  scopes_ += "    <scope id=\"" + id + "\" xsi:type=\"oal:scopeType\">\n      <!-- " + kUnknownOptics + " -->\n" +
             Element("      ", "model", Text(model, false)) +
             "      <aperture>1</aperture>\n      <focalLength>1</focalLength>\n    </scope>\n";
  return id;
}

void OalWriter::Add(const store::Sheet& sheet, const std::string& photoName) {
  const std::string n = std::to_string(++serial_);
  const auto field = [&sheet](SheetField f) -> const std::string& { return sheet[f]; };

  WallClock moment;
  const bool dateRead = ParseSheetDate(field(SheetField::Date), moment);
  // "21h30" is 21:30:00 in begin; a text that is no time ("soir") leaves
  // begin at the day's start. Either way a text begin does not spell out
  // goes to the session, which gives it back on import.
  if (const std::optional<common::ClockTime> time = common::ReadClockTime(field(SheetField::Time))) {
    moment.hour = time->hour;
    moment.minute = time->minute;
    moment.second = time->second;
  }
  const bool timeSpelledOut = SheetTimeText(moment) == field(SheetField::Time);
  const std::string begin = XmlEscape(DateTimeText(moment, LocalOffsetMinutes(moment)));

  const std::string site = SiteId(field(SheetField::Place), moment.year);

  std::string comments = kUnknownPlace;
  if (!dateRead) comments += "\n" + std::string(kDateLine) + CarryText(field(SheetField::Date), false);
  if (!timeSpelledOut) comments += "\n" + std::string(kTimeLine) + CarryText(field(SheetField::Time), false);
  sessions_ += "    <session id=\"session_" + n + "\" lang=\"fr\">\n" + Element("      ", "begin", begin) +
               Element("      ", "end", begin) + Element("      ", "site", site);
  if (!field(SheetField::Atmosphere).empty())
    sessions_ += Element("      ", "weather", Text(field(SheetField::Atmosphere)));
  sessions_ += Element("      ", "comments", XmlEscape(comments)) + "    </session>\n";

  const std::string type = field(SheetField::Type);
  targets_ += "    <target id=\"target_" + n + "\" xsi:type=\"oal:" + TargetTypeOf(type) + "\">\n" +
              Element("      ", "datasource", kOurDataSource) +
              Element("      ", "name", Text(field(SheetField::Name), false));
  if (!field(SheetField::OtherName).empty())
    targets_ += Element("      ", "alias", Text(field(SheetField::OtherName), false));
  targets_ += Element("      ", "notes",
                      XmlEscape(kTypeLine + CarryText(type, false) + "\n" + CarryText(field(SheetField::ExtraInfo)))) +
              "    </target>\n";

  observations_ += "  <observation id=\"observation_" + n + "\">\n" +
                   Element("    ", "observer", "observer_1") + Element("    ", "site", site) +
                   Element("    ", "session", "session_" + n) + Element("    ", "target", "target_" + n) +
                   Element("    ", "begin", begin);
  if (!field(SheetField::Instruments).empty())
    observations_ += Element("    ", "scope", ScopeId(field(SheetField::Instruments)));
  if (!field(SheetField::Equipment).empty())
    observations_ += Element("    ", "accessories", Text(field(SheetField::Equipment)));
  observations_ += "    <result lang=\"fr\">\n" + Element("      ", "description", Text(field(SheetField::Details))) +
                   "    </result>\n";
  if (!photoName.empty()) observations_ += Element("    ", "image", Text(photoName, false));
  observations_ += "  </observation>\n";
}

std::string OalWriter::Finish() {
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<oal:observations xmlns:oal=\"" + std::string(kOalNamespace) +
      "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" version=\"2.1\" "
      "xsi:schemaLocation=\"" + kOalNamespace + " " + kOalNamespace + "/oal21.xsd\">\n"
      "  <!-- Écrit par Orvenne. Les caractères que XML ne peut pas porter y sont écrits U+E000 suivi de "
      "U+E100 plus la valeur de l'octet. -->\n"
      "  <observers>\n"
      "    <observer id=\"observer_1\">\n      <name>Observateur</name>\n      <surname>inconnu</surname>\n"
      "    </observer>\n  </observers>\n";
  const auto container = [&doc](const char* name, const std::string& content) {
    doc += content.empty() ? "  <" + std::string(name) + "/>\n"
                           : "  <" + std::string(name) + ">\n" + content + "  </" + name + ">\n";
  };
  container("sites", sites_);
  container("sessions", sessions_);
  container("targets", targets_);
  container("scopes", scopes_);
  container("eyepieces", "");
  container("lenses", "");
  container("filters", "");
  container("imagers", "");
  doc += observations_;
  doc += "</oal:observations>\n";
  *this = OalWriter();
  return doc;
}

}  // namespace exchange
