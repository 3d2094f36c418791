// SPDX-License-Identifier: GPL-3.0-or-later
// Reading OAL documents; see oal_read.h.
#include "exchange/oal_read.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "exchange/oal_ranges.h"
#include "exchange/oal_time.h"
#include "exchange/oal_types.h"
#include "exchange/oal_write.h"
#include "exchange/xml_text.h"
#include "store/line_breaks.h"

namespace exchange {
namespace {

using store::SheetField;
using Node = const XmlElement*;

constexpr const char* kSchemaInstance = "{http://www.w3.org/2001/XMLSchema-instance}type";
// The namespace the schema's authors used from 2015 to 2018: files of that
// time are the same language. SkySafari writes it with https.
constexpr const char* kOalNamespace2015 = "http://github.com/openastronomylog/openastronomylog";
constexpr const char* kOalNamespaceSecure = "https://github.com/openastronomylog/openastronomylog";

// A refusal of the whole document.
struct Refusal {
  std::string text;
};

[[noreturn]] void Refuse(Node node, const std::string& why) {
  throw Refusal{"ligne " + std::to_string(node->line) + ", élément <" + node->name + "> : " + why};
}

// The element's own text, without expanding anything.
std::string TextOf(Node node) { return node == nullptr ? std::string() : node->text; }

Node Child(Node parent, const char* name) { return parent == nullptr ? nullptr : parent->Child(name); }

std::string ChildText(Node parent, const char* name) { return TextOf(Child(parent, name)); }

std::optional<std::string> ChildTextIfAny(Node parent, const char* name) {
  Node child = Child(parent, name);
  if (child == nullptr) return std::nullopt;
  return child->text;
}

// The local part of the xsi:type attribute ("oal:deepSkyGX" -> "deepSkyGX").
std::string TypeOf(Node node) {
  const std::string& text = node->Attribute(kSchemaInstance);
  const std::size_t colon = text.rfind(':');
  return colon == std::string::npos ? text : text.substr(colon + 1);
}

// An angle in degrees, from any unit OAL allows.
std::optional<double> Degrees(Node node) {
  if (node == nullptr) return std::nullopt;
  const std::optional<double> value = Number(node->text);
  if (!value) return std::nullopt;
  const std::string& unit = node->Attribute("unit");
  if (unit == "rad") return *value * 180.0 / 3.14159265358979323846;
  if (unit == "arcmin") return *value / 60.0;
  if (unit == "arcsec") return *value / 3600.0;
  return *value;
}

// Texts of other programs in a one-line field: line breaks become spaces.
std::string OneLine(const std::string& text) {
  std::string line = Trim(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return line;
}

void AddLine(std::string& text, const std::string& untrimmed) {
  const std::string line = Trim(untrimmed);
  if (line.empty()) return;
  if (!text.empty()) text += "\n";
  text += line;
}

// What the sheets need of each described thing: the observations refer to
// them by id, maybe long before or after, so they are kept for the whole
// reading, in as little room as they allow.
struct Site {
  std::string name;  // as written: ours give the sheet's place
};
struct Session {
  std::optional<std::string> site, comments, weather, equipment;
};
struct Target {
  bool ours = false;
  std::string name, aliases, type, notes;
  std::optional<std::string> constellation;
};
struct Gear {
  std::string vendor, model;
};

// Zero for both is how a site of unknown position is written (ours are): it
// is no place on Earth worth naming.
bool IsPosition(const std::optional<double>& latitude, const std::optional<double>& longitude) {
  return latitude && longitude && (*latitude != 0 || *longitude != 0);
}

// Other programs' aliases each without the blanks around them.
std::string Aliases(Node target, bool trimmed) {
  std::string aliases;
  for (Node alias : target->Children("alias")) {
    const std::string text = trimmed ? Trim(alias->text) : alias->text;
    if (trimmed && text.empty()) continue;
    aliases += (aliases.empty() ? "" : "; ") + text;
  }
  return aliases;
}

// "Vendor model", as other programs' sheets name an instrument.
std::string Labelled(const char* label, const Gear* gear) {
  if (gear == nullptr) return "";
  const std::string vendor = Trim(gear->vendor);
  const std::string model = Trim(gear->model);
  return label + (vendor.empty() ? model : vendor + " " + model);
}

std::optional<double> Positive(Node node) {
  if (node == nullptr) return std::nullopt;
  const std::optional<double> value = Number(node->text);
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

// What an instrument of the store needs, when the document gives it; the
// index of a site or scope taken, for what the sessions carry of it.
std::optional<std::size_t> Take(OalInventory& into, std::string_view container, const XmlElement& item) {
  // Our own names may hold escaped bytes; other programs' hold none to undo.
  const Gear gear{ChildText(&item, "vendor"), ChildText(&item, "model")};
  const std::string model = UncarryText(Labelled("", &gear));
  if (container == "sites") {
    const std::optional<double> longitude = Degrees(Child(&item, "longitude"));
    const std::optional<double> latitude = Degrees(Child(&item, "latitude"));
    const std::string name = UncarryText(Trim(ChildText(&item, "name")));
    if (!IsPosition(latitude, longitude) || name.empty() || std::fabs(*latitude) > 90 || std::fabs(*longitude) > 180)
      return std::nullopt;
    OalSiteFacts site;
    site.name = name;
    site.latitude = *latitude;
    site.longitude = *longitude;
    if (Node elevation = Child(&item, "elevation")) site.elevation = Number(elevation->text);
    if (const std::optional<double> zone = Number(ChildText(&item, "timezone"));
        zone && std::fabs(*zone) <= 24 * 60 && *zone == std::floor(*zone))
      site.timezoneMinutes = static_cast<int>(*zone);
    into.sites.push_back(std::move(site));
    return into.sites.size() - 1;
  }
  if (model.empty()) return std::nullopt;
  if (container == "scopes" && TypeOf(&item) == "fixedMagnificationOpticsType") {
    const std::optional<double> aperture = Positive(Child(&item, "aperture"));
    const std::optional<double> magnification = Positive(Child(&item, "magnification"));
    std::optional<double> field = Degrees(Child(&item, "trueField"));
    if (field && !(*field > 0)) field.reset();
    if (aperture && magnification && *magnification >= 1)
      into.fixedOptics.push_back({model, Trim(ChildText(&item, "type")), *aperture, *magnification, field});
  } else if (container == "scopes") {
    const std::optional<double> aperture = Positive(Child(&item, "aperture"));
    const std::optional<double> focal = Positive(Child(&item, "focalLength"));
    // 1 mm for both is how a scope known by name only is written (ours
    // are): no telescope to keep.
    const bool placeholder = aperture == 1.0 && focal == 1.0;
    if (aperture && focal && !placeholder) {
      into.scopes.push_back({model, Trim(ChildText(&item, "type")), *aperture, *focal, ""});
      return into.scopes.size() - 1;
    }
  } else if (container == "eyepieces") {
    const std::optional<double> focal = Positive(Child(&item, "focalLength"));
    std::optional<double> field = Degrees(Child(&item, "apparentFOV"));
    if (field && !(*field > 0)) field.reset();
    std::optional<double> longest = Positive(Child(&item, "maxFocalLength"));
    if (longest && focal && !(*longest > *focal)) longest.reset();
    if (focal) into.eyepieces.push_back({model, *focal, field, longest});
  } else if (container == "lenses") {
    if (const std::optional<double> factor = Positive(Child(&item, "factor"))) into.lenses.push_back({model, *factor});
  } else if (container == "filters") {
    into.filters.push_back({model, Trim(ChildText(&item, "type"))});
  }
  return std::nullopt;
}

// The item element and the xsi:types OAL 2.1 allows in an equipment
// container ("" for none given, which other programs leave out).
bool KnownEquipment(std::string_view container, const XmlElement& item) {
  const std::string type = TypeOf(&item);
  if (container == "scopes")
    return item.name == "scope" && (type.empty() || type == "scopeType" || type == "fixedMagnificationOpticsType");
  if (container == "imagers") return item.name == "imager" && (type.empty() || type == "ccdCameraType");
  if (container == "eyepieces") return item.name == "eyepiece";
  if (container == "lenses") return item.name == "lens";
  if (container == "filters") return item.name == "filter";
  return true;
}

bool IsEquipment(std::string_view container) {
  return container == "scopes" || container == "eyepieces" || container == "lenses" || container == "filters" ||
         container == "imagers";
}

// The text after a carried line's label, undone; none for another line.
std::optional<std::string> CarriedLine(std::string_view line, std::string_view label) {
  if (!line.starts_with(label)) return std::nullopt;
  return UncarryText(Trim(std::string(line.substr(label.size()))));
}

// Each line of a session's text, without its line break.
template <class Each>
void ForEachLine(const std::string& text, Each each) {
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    each(line);
    at = end + 1;
  }
}

// What a session of ours carries of its stored site (oal_write.h).
void TakeCarriedSite(OalSiteFacts& site, const std::string& comments) {
  ForEachLine(comments, [&site](std::string_view line) {
    if (auto name = CarriedLine(line, kSiteNameLine); name && !name->empty()) site.name = *name;
    if (auto zone = CarriedLine(line, kSiteZoneLine)) site.zone = *zone;
    if (auto notes = CarriedLine(line, kSiteNotesLine)) site.notes = *notes;
    if (auto bortle = CarriedLine(line, kSiteBortleLine)) {
      const std::optional<double> value = Number(*bortle);
      if (value && *value >= 1 && *value <= 9 && *value == std::floor(*value)) site.bortle = static_cast<int>(*value);
    }
    if (auto sqm = CarriedLine(line, kSiteSqmLine)) {
      const std::optional<double> value = Number(*sqm);
      if (value && *value >= 10 && *value <= 25) site.sqm = value;
    }
  });
}

template <class T>
using Index = std::unordered_map<std::string, T>;

// Everything but the observations, from the first pass.
class Catalogue {
 public:
  // Keeps one described thing; refuses an id given twice in the document.
  void Keep(std::string_view container, XmlElement&& item) {
    const std::string& id = item.Attribute("id");
    Claim(item, id);
    if (const std::optional<ImpossibleNumber> impossible = FindImpossibleNumber(container, item))
      Refuse(impossible->element, impossible->why);
    if (container == "sites" && item.name == "site") {
      sites_.emplace(id, Site{ChildText(&item, "name")});
    } else if (container == "sessions" && item.name == "session") {
      sessions_.emplace(id, Session{Reference(Child(&item, "site")), ChildTextIfAny(&item, "comments"),
                                    ChildTextIfAny(&item, "weather"), ChildTextIfAny(&item, "equipment")});
      TakeCarried(item);
    } else if (IsEquipment(container) && !KnownEquipment(container, item)) {
      const std::string type = TypeOf(&item);
      inventory_.skipped.push_back("Équipement non repris (ligne " + std::to_string(item.line) + ") : <" + item.name +
                                   ">" + (type.empty() ? "" : " de type " + type) +
                                   " n'est pas un équipement qu'OAL 2.1 connaît dans <" + std::string(container) +
                                   ">.");
      return;
    } else if (Index<Gear>* gear = GearOf(container, item.name)) {
      gear->emplace(id, Gear{ChildText(&item, "vendor"), ChildText(&item, "model")});
    }
    if (container == "sites" ? item.name == "site" : GearOf(container, item.name) != nullptr) {
      if (const std::optional<std::size_t> at = Take(inventory_, container, item)) {
        if (container == "sites") siteAt_.emplace(id, *at);
        if (container == "scopes") scopeAt_.emplace(id, *at);
      }
    }
  }

  // What our sessions carry (oal_write.h): the schema puts sites before
  // sessions, and sessions and scopes before the observations.
  void TakeCarried(const XmlElement& session) {
    const std::optional<std::string> site = Reference(Child(&session, "site"));
    if (Node comments = Child(&session, "comments"); comments != nullptr && site) {
      if (const auto at = siteAt_.find(*site); at != siteAt_.end())
        TakeCarriedSite(inventory_.sites[at->second], comments->text);
    }
    if (Node equipment = Child(&session, "equipment")) {
      ForEachLine(equipment->text, [&](std::string_view line) {
        if (auto type = CarriedLine(line, kScopeTypeLine); type && !type->empty())
          scopeTypeOfSession_.emplace(session.Attribute("id"), *type);
      });
    }
  }
  void TakeCarriedScope(const XmlElement& observation) {
    const auto type = scopeTypeOfSession_.find(Reference(Child(&observation, "session")).value_or(""));
    if (type == scopeTypeOfSession_.end()) return;
    const auto at = scopeAt_.find(Reference(Child(&observation, "scope")).value_or(""));
    if (at != scopeAt_.end()) inventory_.scopes[at->second].typeText = type->second;
  }

  // A target is kept only once an observation is known to use it: a log
  // may describe a whole catalogue and observe a few of its objects.
  void Use(const std::string& target) { used_.insert(target); }
  // A target of the targets container, its id claimed in the first pass.
  void KeepTarget(const XmlElement& item) {
    if (item.name != "target") return;
    const std::string& id = item.Attribute("id");
    if (!used_.contains(id)) return;
    Target target;
    target.ours = Trim(ChildText(&item, "datasource")) == kOurDataSource;
    target.name = ChildText(&item, "name");
    target.aliases = Aliases(&item, !target.ours);
    target.type = TypeOf(&item);
    target.notes = ChildText(&item, "notes");
    target.constellation = ChildTextIfAny(&item, "constellation");
    targets_.emplace(id, std::move(target));
  }

  // The sites and optics kept so far, with their values.
  OalInventory& inventory() { return inventory_; }

  // An observation's id is a document id too. Only its hash is kept: a log
  // may give millions of ids. Two of one hash are told apart afterwards,
  // and refused only when they are the same (see SharedHashes).
  void Claim(const XmlElement&, const std::string& id) {
    if (!id.empty()) ids_.push_back(IdHash(id));
  }
  static std::uint64_t IdHash(const std::string& id) { return std::hash<std::string>{}(id); }
  // The hashes claimed more than once, sorted; the claims are dropped.
  std::vector<std::uint64_t> SharedHashes() {
    std::sort(ids_.begin(), ids_.end());
    std::vector<std::uint64_t> shared;
    for (std::size_t i = 1; i < ids_.size(); ++i) {
      if (ids_[i] == ids_[i - 1] && (shared.empty() || shared.back() != ids_[i])) shared.push_back(ids_[i]);
    }
    ids_ = {};
    return shared;
  }

  // A dangling reference is let through by the schema: nothing then.
  static std::optional<std::string> Reference(Node reference) {
    if (reference == nullptr) return std::nullopt;
    return Trim(reference->text);
  }
  template <class T>
  static const T* Find(const Index<T>& in, const std::optional<std::string>& id) {
    if (!id) return nullptr;
    const auto found = in.find(*id);
    return found == in.end() ? nullptr : &found->second;
  }

  const Index<Site>& sites() const { return sites_; }
  const Index<Session>& sessions() const { return sessions_; }
  const Index<Target>& targets() const { return targets_; }
  const Index<Gear>& scopes() const { return scopes_; }
  const Index<Gear>& eyepieces() const { return eyepieces_; }
  const Index<Gear>& lenses() const { return lenses_; }
  const Index<Gear>& filters() const { return filters_; }
  const Index<Gear>& imagers() const { return imagers_; }

 private:
  Index<Gear>* GearOf(std::string_view container, std::string_view item) {
    if (container == "scopes" && item == "scope") return &scopes_;
    if (container == "eyepieces" && item == "eyepiece") return &eyepieces_;
    if (container == "lenses" && item == "lens") return &lenses_;
    if (container == "filters" && item == "filter") return &filters_;
    if (container == "imagers" && item == "imager") return &imagers_;
    return nullptr;
  }

  std::vector<std::uint64_t> ids_;
  std::unordered_set<std::string> used_;
  Index<Site> sites_;
  Index<Session> sessions_;
  Index<Target> targets_;
  Index<Gear> scopes_, eyepieces_, lenses_, filters_, imagers_;
  OalInventory inventory_;
  Index<std::size_t> siteAt_, scopeAt_;      // document id -> place in inventory_
  Index<std::string> scopeTypeOfSession_;    // session id -> carried type text
};

bool IsContainer(std::string_view name) {
  return name == "sites" || name == "sessions" || name == "targets" || name == "scopes" || name == "eyepieces" ||
         name == "lenses" || name == "filters" || name == "imagers";
}

class SheetMaker {
 public:
  SheetMaker(const Catalogue& known, const PhotoReader& photos, const NameLookup& identify)
      : known_(known), photos_(photos), identify_(identify) {}

  store::Sheet SheetOf(Node observation) const {
    Node targetRef = Child(observation, "target");
    if (targetRef == nullptr) Refuse(observation, "l'observation ne désigne aucune cible (<target>).");
    const Target* target = Catalogue::Find(known_.targets(), Catalogue::Reference(targetRef));
    if (target == nullptr)
      Refuse(targetRef, "la cible « " + Trim(targetRef->text) + " » n'est décrite nulle part dans <targets>.");
    Node beginNode = Child(observation, "begin");
    if (beginNode == nullptr) Refuse(observation, "l'observation n'a pas de date (<begin>).");
    DateTime begin;
    if (!ParseDateTime(Trim(beginNode->text), begin))
      Refuse(beginNode, "la date et l'heure « " + beginNode->text + " » sont illisibles.");

    const Session* session = Catalogue::Find(known_.sessions(), Catalogue::Reference(Child(observation, "session")));
    const Site* site = Catalogue::Find(known_.sites(), Catalogue::Reference(Child(observation, "site")));
    if (site == nullptr && session != nullptr) site = Catalogue::Find(known_.sites(), session->site);
    const Gear* scope = Catalogue::Find(known_.scopes(), Catalogue::Reference(Child(observation, "scope")));
    return target->ours ? OurSheet(observation, *target, begin.wall, session, site, scope)
                        : TheirSheet(observation, *target, begin, session, site, scope);
  }

 private:
  store::Sheet OurSheet(Node observation, const Target& target, const WallClock& begin, const Session* session,
                        const Site* site, const Gear* scope) const {
    store::Sheet sheet;
    sheet[SheetField::Name] = UncarryText(target.name);
    sheet[SheetField::OtherName] = UncarryText(target.aliases);
    const std::string& notes = target.notes;
    if (notes.rfind(kTypeLine, 0) == 0) {
      const std::size_t end = notes.find('\n');
      const std::size_t typeStart = std::string_view(kTypeLine).size();
      sheet[SheetField::Type] = UncarryText(notes.substr(typeStart, end == std::string::npos ? end : end - typeStart));
      sheet[SheetField::ExtraInfo] = end == std::string::npos ? "" : UncarryText(notes.substr(end + 1));
    } else {
      sheet[SheetField::Type] = SheetTypeOf(target.type);
      sheet[SheetField::ExtraInfo] = UncarryText(notes);
    }
    // The wall clock as written: the sheet's texts, whatever this system's zone.
    sheet[SheetField::Date] = SheetDateText(begin);
    sheet[SheetField::Time] = SheetTimeText(begin);
    const std::string comments = session && session->comments ? *session->comments : "";
    for (std::size_t at = 0; at <= comments.size();) {
      std::size_t end = comments.find('\n', at);
      if (end == std::string::npos) end = comments.size();
      const std::string_view line = std::string_view(comments).substr(at, end - at);
      if (line.starts_with(kDateLine)) sheet[SheetField::Date] = UncarryText(line.substr(std::string_view(kDateLine).size()));
      if (line.starts_with(kTimeLine)) sheet[SheetField::Time] = UncarryText(line.substr(std::string_view(kTimeLine).size()));
      at = end + 1;
    }
    sheet[SheetField::Place] = site ? UncarryText(site->name) : "";
    sheet[SheetField::Atmosphere] = UncarryText(session && session->weather ? *session->weather : "");
    sheet[SheetField::Instruments] = UncarryText(scope ? scope->model : "");
    sheet[SheetField::Equipment] = UncarryText(ChildText(observation, "accessories"));
    std::string details;
    for (Node result : observation->Children("result")) {
      if (!details.empty()) details += "\r\n\r\n";
      details += ChildText(result, "description");
    }
    sheet[SheetField::Details] = UncarryText(details);
    for (Node image : observation->Children("image")) {
      if (!photos_) break;
      std::string reason;
      // A photo that cannot be taken leaves the sheet without one; the
      // reader keeps the reason for the user.
      if (!photos_(UncarryText(image->text), sheet.photo, reason)) sheet.photo.clear();
      break;
    }
    return sheet;
  }

  store::Sheet TheirSheet(Node observation, const Target& target, const DateTime& begin, const Session* session,
                          const Site* site, const Gear* scope) const {
    store::Sheet sheet;
    sheet[SheetField::Name] = OneLine(target.name);
    sheet[SheetField::OtherName] = OneLine(target.aliases);
    sheet[SheetField::Type] = SheetTypeOf(target.type);
    // A target of no type is often a catalogue's object by its usual name;
    // the file's own aliases come before the catalogue's names.
    if ((target.type.empty() || target.type == kGenericTargetType) && identify_) {
      if (const std::optional<KnownName> known = identify_(sheet[SheetField::Name])) {
        sheet[SheetField::Type] = known->type;
        if (sheet[SheetField::OtherName].empty()) sheet[SheetField::OtherName] = known->otherName;
      }
    }
    const WallClock local = ToLocalClock(begin);
    sheet[SheetField::Date] = SheetDateText(local);
    sheet[SheetField::Time] = SheetTimeText(local);
    // The site's name alone, so that the sheet is at the site the import stores.
    sheet[SheetField::Place] = site ? OneLine(site->name) : "";
    sheet[SheetField::Instruments] = OneLine(Labelled("", scope));

    std::string extra = Trim(target.notes);
    if (target.constellation) AddLine(extra, "Constellation : " + Trim(*target.constellation));
    if (session && session->comments) AddLine(extra, "Séance : " + Trim(*session->comments));
    std::string atmosphere = session && session->weather ? Trim(*session->weather) : "";
    if (Node seeing = Child(observation, "seeing")) AddLine(atmosphere, "Seeing (Antoniadi) : " + Trim(seeing->text));
    if (Node faintest = Child(observation, "faintestStar"))
      AddLine(atmosphere, "Magnitude limite à l'œil nu : " + Trim(faintest->text));
    if (Node sky = Child(observation, "sky-quality"))
      AddLine(atmosphere, "Qualité du ciel : " + sky->text + " " + sky->Attribute("unit"));
    std::string equipment = Trim(ChildText(observation, "accessories"));
    if (session && session->equipment) AddLine(equipment, "Matériel de la séance : " + Trim(*session->equipment));
    AddLine(equipment, Labelled("Oculaire : ", GearOf(known_.eyepieces(), observation, "eyepiece")));
    AddLine(equipment, Labelled("Lentille : ", GearOf(known_.lenses(), observation, "lens")));
    AddLine(equipment, Labelled("Filtre : ", GearOf(known_.filters(), observation, "filter")));
    AddLine(equipment, Labelled("Imageur : ", GearOf(known_.imagers(), observation, "imager")));
    if (Node magnification = Child(observation, "magnification"))
      AddLine(equipment, "Grossissement : " + Trim(magnification->text));
    std::string details;
    for (Node result : observation->Children("result")) {
      if (!details.empty()) details += "\n\n";
      details += Trim(ChildText(result, "description"));
    }
    // Parsers hand over LF line breaks; multi-line fields keep CR LF.
    sheet[SheetField::ExtraInfo] = store::ToStoredText(extra);
    sheet[SheetField::Atmosphere] = store::ToStoredText(atmosphere);
    sheet[SheetField::Equipment] = store::ToStoredText(equipment);
    sheet[SheetField::Details] = store::ToStoredText(details);
    for (Node image : observation->Children("image")) {
      if (!photos_) break;
      std::string reason;
      std::vector<unsigned char> bytes;
      if (photos_(Trim(image->text), bytes, reason)) {
        sheet.photo = std::move(bytes);
        break;
      }
    }
    return sheet;
  }

  static const Gear* GearOf(const Index<Gear>& in, Node observation, const char* name) {
    return Catalogue::Find(in, Catalogue::Reference(Child(observation, name)));
  }

  const Catalogue& known_;
  const PhotoReader& photos_;
  const NameLookup& identify_;
};

std::string RootCheck(const XmlElement& root) {
  if (root.name == "observations" &&
      (root.space == kOalNamespace || root.space == kOalNamespace2015 || root.space == kOalNamespaceSecure))
    return "";
  return std::string("ce n'est pas un journal OAL (la racine attendue est oal:observations de l'espace ") +
         kOalNamespace + ").";
}

constexpr const char* kNoDoctype = "un journal OAL ne déclare pas de DTD ; celle-ci est refusée.";

// Runs one handler, turning a refusal into the answer the stream stops with.
template <class F>
std::string Answer(F&& handle) {
  try {
    handle();
    return {};
  } catch (const Refusal& refusal) {
    return refusal.text;
  }
}

}  // namespace

std::string ReadOalLog(const OalSource& source, const PhotoReader& photos, const SheetSink& sink,
                       const NameLookup& identify, OalInventory* inventory) {
  // First every described thing but the targets, and which targets the
  // observations use; then those targets and the observations, which may
  // name targets and sites written after them. Only when observations come
  // before targets is the document read once more for the targets alone.
  Catalogue known;
  bool targetsAfterObservations = false;
  XmlHandlers index;
  index.root = RootCheck;
  index.noDoctype = kNoDoctype;
  // Nothing is asked about inside a wanted element, so the last container
  // seen is the one of the element handed over next.
  std::string container;
  index.wants = [&container](const XmlPath& path, std::string_view name) {
    container = path.size() == 2 ? path[1] : "";
    return (path.size() == 2 && IsContainer(path[1])) || (path.size() == 1 && name == "observation");
  };
  bool observationSeen = false;
  index.element = [&](XmlElement&& element) {
    return Answer([&] {
      if (container.empty()) {
        observationSeen = true;
        known.Claim(element, element.Attribute("id"));
        known.TakeCarriedScope(element);
        if (const std::optional<std::string> target = Catalogue::Reference(element.Child("target")))
          known.Use(*target);
      } else if (container == "targets") {
        targetsAfterObservations = targetsAfterObservations || observationSeen;
        known.Claim(element, element.Attribute("id"));
      } else {
        known.Keep(container, std::move(element));
      }
    });
  };
  if (std::string error = ReadXmlStream(source(), index); !error.empty()) return error;

  // Ids that may be given twice are looked at again, now with their text:
  // the second of two equal ones is refused, naming the first's line.
  if (const std::vector<std::uint64_t> shared = known.SharedHashes(); !shared.empty()) {
    std::unordered_map<std::string, long> seen;
    XmlHandlers twice = index;
    twice.element = [&shared, &seen](XmlElement&& element) {
      return Answer([&] {
        const std::string& id = element.Attribute("id");
        if (id.empty() || !std::binary_search(shared.begin(), shared.end(), Catalogue::IdHash(id))) return;
        const auto [at, fresh] = seen.emplace(id, element.line);
        if (!fresh)
          Refuse(&element, "l'identifiant « " + id + " » est déjà celui d'un autre élément (ligne " +
                               std::to_string(at->second) + ").");
      });
    };
    if (std::string error = ReadXmlStream(source(), twice); !error.empty()) return error;
  }

  if (inventory != nullptr) *inventory = known.inventory();
  const bool sheetsWithTargets = !targetsAfterObservations;
  const auto isTarget = [](const XmlPath& path) { return path.size() == 2 && path[1] == "targets"; };
  XmlHandlers targets;
  targets.root = RootCheck;
  targets.noDoctype = kNoDoctype;
  targets.wants = [&isTarget](const XmlPath& path, std::string_view) { return isTarget(path); };
  targets.element = [&known](XmlElement&& target) { return Answer([&] { known.KeepTarget(target); }); };
  if (!sheetsWithTargets) {
    if (std::string error = ReadXmlStream(source(), targets); !error.empty()) return error;
  }

  const SheetMaker maker(known, photos, identify);
  XmlHandlers sheets;
  sheets.root = RootCheck;
  sheets.noDoctype = kNoDoctype;
  bool inTargets = false;
  sheets.wants = [&](const XmlPath& path, std::string_view name) {
    inTargets = sheetsWithTargets && isTarget(path);
    return inTargets || (path.size() == 1 && name == "observation");
  };
  sheets.element = [&](XmlElement&& element) {
    if (inTargets) return Answer([&] { known.KeepTarget(element); });
    std::string answer;
    std::string refusal = Answer([&] { answer = sink(maker.SheetOf(&element)); });
    return refusal.empty() ? answer : refusal;
  };
  return ReadXmlStream(source(), sheets);
}

OalReadResult ReadOal(std::string_view document, const PhotoReader& photos) {
  OalReadResult result;
  if (document.size() > kMaxDocumentBytes) {
    result.error = "ligne 1, élément <observations> : le fichier dépasse " +
                   std::to_string(kMaxDocumentBytes >> 20) + " Mo, la taille acceptée.";
    return result;
  }
  result.error = ReadOalLog([document] { return BytesOf(document); }, photos,
                            [&result](store::Sheet&& sheet) {
                              result.sheets.push_back(std::move(sheet));
                              return std::string();
                            });
  if (!result.ok()) result.sheets.clear();
  return result;
}

}  // namespace exchange
