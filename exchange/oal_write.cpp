// SPDX-License-Identifier: GPL-3.0-or-later
// Writing OAL documents; see oal_write.h.
#include "exchange/oal_write.h"

#include <charconv>
#include <optional>

#include "common/time_text.h"
#include "exchange/oal_time.h"
#include "exchange/oal_types.h"
#include "exchange/xml_text.h"
#include "pictures/decode.h"

namespace exchange {
namespace {

using store::SheetField;

// Builds an OAL 2.1 document out of sheets, one Add call per sheet and then one Finish. Add
// appends XML to a separate text buffer for each container and for the observations, because a
// single sheet contributes to several containers at once. Sites and optics are shared between
// sheets: the id functions look a key up in a map, write the element the first time and hand back
// the same id afterwards. Sessions, targets and observations are written anew for each sheet and
// tied together by its serial number. Finish joins the buffers in document order and resets the
// writer.
constexpr const char* kUnknownPlace =
    "Lieu sans coordonnées : la fiche n'en a pas, longitude et latitude 0 tiennent leur place.";
// Goes only into an XML comment inside the scope, whereas kUnknownPlace also opens the session's
// comments.
constexpr const char* kUnknownOptics =
    "La fiche ne donne que le nom de l'instrument : ouverture et focale de 1 mm tiennent leur place.";

// Content for an element: carriable, then escaped.
std::string Text(std::string_view text, bool keepLineBreaks = true) {
  return XmlEscape(CarryText(text, keepLineBreaks));
}

// The content is inserted as it stands, since it may hold markup characters already escaped;
// callers pass free text through Text or XmlEscape first.
std::string Element(const char* indent, const char* name, const std::string& content) {
  return std::string(indent) + "<" + name + ">" + content + "</" + name + ">\n";
}

// The shortest text that reads back as the same double.
std::string Number(double value) {
  // The shortest form of a double takes at most 24 characters, so 32 leave room. No terminator is
  // written, hence the string built from the two pointers.
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "0";
}

// Also serves diameters, with "arcmin" as the unit.
std::string Angle(const char* indent, const char* name, double value, const char* unit) {
  return std::string(indent) + "<" + name + " unit=\"" + unit + "\">" + Number(value) + "</" + name + ">\n";
}

// The types whose elements go on with diameters and magnitude.
bool IsDeepSky(std::string_view type) { return type.starts_with("deepSky") && type != "deepSkyMS"; }

// Named as the picture decoders, which took the photo in, see it.
const char* ExtensionOf(std::span<const unsigned char> head) {
  // The format is judged from the leading bytes alone; bytes of no known format still get a name,
  // ending in ".bin".
  switch (pictures::Sniff(head.data(), head.size())) {
    case pictures::Format::Png: return ".png";
    case pictures::Format::Jpeg: return ".jpg";
    case pictures::Format::Jp2: return ".jp2";
    case pictures::Format::J2k: return ".j2k";
    case pictures::Format::Bmp: return ".bmp";
    case pictures::Format::Unknown: break;
  }
  return ".bin";
}

}  // namespace

// An empty photo gives an empty name, which makes Add leave out the image element. The id keeps
// names under one stem apart: stem "photo", id 12 and a JPEG give "photo-12.jpg".
std::string PhotoFileName(std::string_view stem, std::int64_t id, std::span<const unsigned char> head) {
  if (head.empty()) return "";
  return std::string(stem) + "-" + std::to_string(id) + ExtensionOf(head);
}

std::string PhotoFileName(std::string_view stem, const store::Sheet& sheet) {
  return PhotoFileName(stem, sheet.id, sheet.photo);
}

// The place text alone is the key, so the first sheet to name a place settles the position,
// elevation and time zone written for it; the facts and year passed with later sheets of that
// place are not looked at.
std::string OalWriter::SiteId(const std::string& place, int year, const std::optional<OalSiteFacts>& site) {
  const auto known = siteIds_.find(place);
  if (known != siteIds_.end()) return known->second;
  // Numbered from the map's size before the insertion, so ids run site_1, site_2 and so on without
  // a counter of their own. The other id functions do the same.
  const std::string id = "site_" + std::to_string(siteIds_.size() + 1);
  siteIds_.emplace(place, id);
  sites_ += "    <site id=\"" + id + "\">\n";
  if (site) {
    sites_ += Element("      ", "name", Text(place, false)) + Angle("      ", "longitude", site->longitude, "deg") +
              Angle("      ", "latitude", site->latitude, "deg");
    if (site->elevation) sites_ += Element("      ", "elevation", Number(*site->elevation));
  } else {
    // Longitude and latitude are written even when unknown, as zeros, and the XML comment tells a
    // reader that they are placeholders.
    sites_ += "      <!-- " + std::string(kUnknownPlace) + " -->\n" + Element("      ", "name", Text(place, false)) +
              "      <longitude unit=\"deg\">0</longitude>\n      <latitude unit=\"deg\">0</latitude>\n";
  }
  // OAL wants the standard offset, without summer time; a site of unknown
  // zone gets this system's.
  const int zone = site && site->timezoneMinutes ? *site->timezoneMinutes
                                                 : StandardOffsetMinutes(year < 1970 ? 2000 : year);
  // Minutes east of UT, so one hour ahead is written as 60. Without a stored zone, a year before
  // 1970 is replaced by 2000 when asking the system for its offset.
  sites_ += Element("      ", "timezone", std::to_string(zone)) + "    </site>\n";
  return id;
}

// Keyed by the model text alone, as sites are by place: the first sheet to name an instrument
// decides its element. When both kinds of facts are given, fixed magnification wins over scope;
// with neither, placeholder values are written.
std::string OalWriter::ScopeId(const std::string& model, const std::optional<OalScopeFacts>& scope,
                               const std::optional<OalFixedOpticsFacts>& fixed) {
  const auto known = scopeIds_.find(model);
  if (known != scopeIds_.end()) return known->second;
  const std::string id = "scope_" + std::to_string(scopeIds_.size() + 1);
  scopeIds_.emplace(model, id);
  if (fixed) {
    // This type carries a magnification where the ordinary scope carries a focal length, so the
    // two branches cannot share their elements.
    scopes_ += "    <scope id=\"" + id + "\" xsi:type=\"oal:fixedMagnificationOpticsType\">\n" +
               Element("      ", "model", Text(model, false)) + Element("      ", "type", XmlEscape(fixed->type)) +
               Element("      ", "aperture", Number(fixed->aperture)) +
               Element("      ", "magnification", Number(fixed->magnification));
    if (fixed->trueField) scopes_ += Angle("      ", "trueField", *fixed->trueField, "deg");
    scopes_ += "    </scope>\n";
    return id;
  }
  scopes_ += "    <scope id=\"" + id + "\" xsi:type=\"oal:scopeType\">\n";
  if (scope) {
    scopes_ += Element("      ", "model", Text(model, false));
    // A scope without a type text gets no type element rather than an empty one.
    if (!scope->type.empty()) scopes_ += Element("      ", "type", Text(scope->type, false));
    scopes_ += Element("      ", "aperture", Number(scope->aperture)) +
               Element("      ", "focalLength", Number(scope->focalLength));
  } else {
    // Aperture and focal length of 1 mm stand in for the missing values, and the XML comment says
    // so to whoever opens the document.
    scopes_ += "      <!-- " + std::string(kUnknownOptics) + " -->\n" + Element("      ", "model", Text(model, false)) +
               "      <aperture>1</aperture>\n      <focalLength>1</focalLength>\n";
  }
  scopes_ += "    </scope>\n";
  return id;
}

// Two instruments of one name stay apart by their values.
std::string OalWriter::EyepieceId(const OalEyepieceFacts& eyepiece) {
  // A line break separates the parts, so that model "X1" with focal length 0.5 does not meet model
  // "X" with 10.5. A zoom of 8 to 24 mm and a fixed 8 mm of the same model differ in the last
  // part. The apparent field is not in the key: the first eyepiece's is the one written.
  const std::string key = eyepiece.model + "\n" + Number(eyepiece.focalLength) + "\n" +
                          (eyepiece.maxFocalLength ? Number(*eyepiece.maxFocalLength) : "");
  const auto known = eyepieceIds_.find(key);
  if (known != eyepieceIds_.end()) return known->second;
  const std::string id = "eyepiece_" + std::to_string(eyepieceIds_.size() + 1);
  eyepieceIds_.emplace(key, id);
  eyepieces_ += "    <eyepiece id=\"" + id + "\">\n" + Element("      ", "model", Text(eyepiece.model, false)) +
                Element("      ", "focalLength", Number(eyepiece.focalLength));
  if (eyepiece.maxFocalLength) eyepieces_ += Element("      ", "maxFocalLength", Number(*eyepiece.maxFocalLength));
  if (eyepiece.apparentField) eyepieces_ += Angle("      ", "apparentFOV", *eyepiece.apparentField, "deg");
  eyepieces_ += "    </eyepiece>\n";
  return id;
}

std::string OalWriter::LensId(const OalLensFacts& lens) {
  // The same model with factors 2 and 3 gives two lenses; the same model and factor give one.
  const std::string key = lens.model + "\n" + Number(lens.factor);
  const auto known = lensIds_.find(key);
  if (known != lensIds_.end()) return known->second;
  const std::string id = "lens_" + std::to_string(lensIds_.size() + 1);
  lensIds_.emplace(key, id);
  lenses_ += "    <lens id=\"" + id + "\">\n" + Element("      ", "model", Text(lens.model, false)) +
             Element("      ", "factor", Number(lens.factor)) + "    </lens>\n";
  return id;
}

std::string OalWriter::FilterId(const OalFilterFacts& filter) {
  // Model and kind together make the key, so one model recorded under two kinds gives two filters.
  const std::string key = filter.model + "\n" + filter.kind;
  const auto known = filterIds_.find(key);
  if (known != filterIds_.end()) return known->second;
  const std::string id = "filter_" + std::to_string(filterIds_.size() + 1);
  filterIds_.emplace(key, id);
  filters_ += "    <filter id=\"" + id + "\">\n" + Element("      ", "model", Text(filter.model, false)) +
              Element("      ", "type", XmlEscape(filter.kind)) + "    </filter>\n";
  return id;
}

// Appends one session, one target and one observation, plus whichever site and optics are not yet
// in the document. The site id is fetched first because both the session and the observation refer
// to it. Child elements follow the order of the OAL schema's sequences, so moving an append can
// make the document invalid.
void OalWriter::Add(const store::Sheet& sheet, const std::string& photoName, const OalSheetFacts& facts) {
  // The same number ends the ids session_n, target_n and observation_n, which is how the
  // observation finds the other two. Two sheets of one object therefore still give two targets.
  const std::string n = std::to_string(++serial_);
  const auto field = [&sheet](SheetField f) -> const std::string& { return sheet[f]; };

  WallClock moment;
  // An unreadable date leaves moment at its default, 1 January 1970; begin then carries that day
  // and the sheet's own text travels in the session comments.
  const bool dateRead = ParseSheetDate(field(SheetField::Date), moment);
  // "21h30" is 21:30:00 in begin; a text that is no time ("soir") leaves
  // begin at the day's start. Either way a text begin does not spell out
  // goes to the session, which gives it back on import.
  if (const std::optional<common::ClockTime> time = common::ReadClockTime(field(SheetField::Time))) {
    moment.hour = time->hour;
    moment.minute = time->minute;
    moment.second = time->second;
  }
  // Only a time already written as hh:mm:ss matches: "21:30:00" does, "21h30" does not. An empty
  // time differs from "00:00:00" as well, so it too is recorded and is not mistaken for midnight.
  const bool timeSpelledOut = SheetTimeText(moment) == field(SheetField::Time);
  // The offset is asked for this very moment, so summer time counts here, unlike in the site's
  // timezone. End gets the same text as begin.
  const std::string begin = XmlEscape(DateTimeText(moment, LocalOffsetMinutes(moment)));

  const std::string site = SiteId(field(SheetField::Place), moment.year, facts.site);

  // Without site facts the comments open with the placeholder notice; the lines carried for the
  // reader follow it.
  std::string comments = facts.site ? "" : kUnknownPlace;
  // Puts a line break between entries but none before the first, so each carried value stays on a
  // line of its own behind its marker.
  const auto comment = [&comments](const std::string& line) { comments += (comments.empty() ? "" : "\n") + line; };
  if (!dateRead) comment(kDateLine + CarryText(field(SheetField::Date), false));
  if (!timeSpelledOut) comment(kTimeLine + CarryText(field(SheetField::Time), false));
  if (const std::optional<OalSiteFacts>& stored = facts.site) {
    // The site element is named after the sheet's place, so a stored name that differs would be
    // lost if it were not carried here.
    if (stored->name != field(SheetField::Place)) comment(kSiteNameLine + CarryText(stored->name, false));
    if (!stored->zone.empty()) comment(kSiteZoneLine + CarryText(stored->zone, false));
    if (stored->bortle) comment(kSiteBortleLine + std::to_string(*stored->bortle));
    if (stored->sqm) comment(kSiteSqmLine + Number(*stored->sqm));
    if (!stored->notes.empty()) comment(kSiteNotesLine + CarryText(stored->notes, false));
  }
  sessions_ += "    <session id=\"session_" + n + "\" lang=\"fr\">\n" + Element("      ", "begin", begin) +
               Element("      ", "end", begin) + Element("      ", "site", site);
  if (!field(SheetField::Atmosphere).empty())
    sessions_ += Element("      ", "weather", Text(field(SheetField::Atmosphere)));
  // The scope element has no room for this text, so it travels in the session of each sheet that
  // has it, even when the scope itself was written for an earlier sheet.
  if (facts.scope && !facts.scope->typeText.empty())
    sessions_ += Element("      ", "equipment", XmlEscape(kScopeTypeLine + CarryText(facts.scope->typeText, false)));
  // Escaped once here, over the whole text; the lines were added unescaped, and escaping them
  // earlier as well would double it.
  if (!comments.empty()) sessions_ += Element("      ", "comments", XmlEscape(comments));
  sessions_ += "    </session>\n";

  const std::string type = field(SheetField::Type);
  const std::optional<OalTargetFacts>& known = facts.target;
  // Facts win over the sheet's wording. TargetTypeOf falls back to the generic type, so the
  // xsi:type it supplies is not empty.
  const std::string oalType = known ? known->type : TargetTypeOf(type);
  targets_ += "    <target id=\"target_" + n + "\" xsi:type=\"oal:" + oalType + "\">\n" +
              Element("      ", "datasource", kOurDataSource) +
              Element("      ", "name", Text(field(SheetField::Name), false));
  if (!field(SheetField::OtherName).empty())
    targets_ += Element("      ", "alias", Text(field(SheetField::OtherName), false));
  // A position needs both coordinates; with only one known, neither is written.
  if (known && known->rightAscension && known->declination)
    targets_ += "      <position>\n" + Angle("        ", "ra", *known->rightAscension, "deg") +
                Angle("        ", "dec", *known->declination, "deg") + "      </position>\n";
  if (known && !known->constellation.empty())
    targets_ += Element("      ", "constellation", XmlEscape(known->constellation));
  // The sheet's own type text always takes the first line, even when empty, because the OAL type
  // is coarser: "Galaxie spirale" becomes deepSkyGX, which reads back as "galaxie". The extra
  // information follows and keeps its line breaks.
  targets_ += Element("      ", "notes",
                      XmlEscape(kTypeLine + CarryText(type, false) + "\n" + CarryText(field(SheetField::ExtraInfo))));
  // Other target types do not take these elements at this place, so sizes and magnitude known for
  // them are left out.
  if (known && IsDeepSky(oalType)) {
    if (known->smallArcmin) targets_ += Angle("      ", "smallDiameter", *known->smallArcmin, "arcmin");
    if (known->largeArcmin) targets_ += Angle("      ", "largeDiameter", *known->largeArcmin, "arcmin");
    if (known->magnitude) targets_ += Element("      ", "visMag", Number(*known->magnitude));
  }
  targets_ += "    </target>\n";

  observations_ += "  <observation id=\"observation_" + n + "\">\n" +
                   Element("    ", "observer", "observer_1") + Element("    ", "site", site) +
                   Element("    ", "session", "session_" + n) + Element("    ", "target", "target_" + n) +
                   Element("    ", "begin", begin);
  // The scope is written only when the sheet names an instrument, since that name is both its key
  // and its model; the facts alone do not produce one.
  if (!field(SheetField::Instruments).empty())
    observations_ +=
        Element("    ", "scope", ScopeId(field(SheetField::Instruments), facts.scope, facts.fixedOptics));
  if (!field(SheetField::Equipment).empty())
    observations_ += Element("    ", "accessories", Text(field(SheetField::Equipment)));
  // EyepieceId adds to the eyepieces buffer while its result goes to the observations, so the
  // definition and the reference are written in one step.
  if (facts.eyepiece) observations_ += Element("    ", "eyepiece", EyepieceId(*facts.eyepiece));
  // An observation names one eyepiece; the others the sheet names travel
  // among the eyepieces all the same.
  for (const OalEyepieceFacts& other : facts.otherEyepieces) EyepieceId(other);
  if (facts.lens) observations_ += Element("    ", "lens", LensId(*facts.lens));
  if (facts.filter) observations_ += Element("    ", "filter", FilterId(*facts.filter));
  // The schema has no magnification below 1.
  if (facts.magnification && *facts.magnification >= 1)
    observations_ += Element("    ", "magnification", Number(*facts.magnification));
  // The result is written even when the sheet has no details, with an empty description.
  observations_ += "    <result lang=\"fr\">\n" + Element("      ", "description", Text(field(SheetField::Details))) +
                   "    </result>\n";
  // Only the file name goes into the document; storing the photo under that name is left to the
  // caller.
  if (!photoName.empty()) observations_ += Element("    ", "image", Text(photoName, false));
  observations_ += "  </observation>\n";
}

// Gives the finished document and then replaces the writer with a fresh one, so buffers, id maps
// and the serial number start over. A second call without an Add in between gives a document
// without sheets.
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
  // An empty container is still written, as a self-closing element such as <lenses/>, because the
  // schema expects each of them to be present.
  const auto container = [&doc](const char* name, const std::string& content) {
    doc += content.empty() ? "  <" + std::string(name) + "/>\n"
                           : "  <" + std::string(name) + ">\n" + content + "  </" + name + ">\n";
  };
  container("sites", sites_);
  container("sessions", sessions_);
  container("targets", targets_);
  container("scopes", scopes_);
  container("eyepieces", eyepieces_);
  container("lenses", lenses_);
  container("filters", filters_);
  // Nothing here collects imagers, so this container is always empty.
  container("imagers", "");
  // Observations come last and without a container: they are direct children of the root, after
  // everything their ids refer to.
  doc += observations_;
  doc += "</oal:observations>\n";
  *this = OalWriter();
  return doc;
}

}  // namespace exchange
