// SPDX-License-Identifier: GPL-3.0-or-later
// Reading OAL documents; see oal_read.h.
#include "exchange/oal_read.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "exchange/oal_time.h"
#include "exchange/oal_types.h"
#include "exchange/oal_write.h"
#include "exchange/xml_text.h"
#include "store/line_breaks.h"

namespace exchange {
namespace {

using store::SheetField;
using Node = xmlNode*;

// A refusal of the whole document.
struct Refusal {
  std::string text;
};

std::string Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

long Line(const xmlNode* node) { return xmlGetLineNo(node); }

[[noreturn]] void Refuse(const xmlNode* node, const std::string& why) {
  throw Refusal{"ligne " + std::to_string(Line(node)) + ", élément <" + Name(node) + "> : " + why};
}

bool IsElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

Node Child(Node parent, const char* name) {
  for (Node c = parent ? parent->children : nullptr; c != nullptr; c = c->next) {
    if (IsElement(c, name)) return c;
  }
  return nullptr;
}

std::vector<Node> Children(Node parent, const char* name) {
  std::vector<Node> found;
  for (Node c = parent ? parent->children : nullptr; c != nullptr; c = c->next) {
    if (IsElement(c, name)) found.push_back(c);
  }
  return found;
}

// The element's own text, without expanding anything.
std::string TextOf(const xmlNode* node) {
  std::string text;
  if (node == nullptr) return text;
  for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
    if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content != nullptr)
      text += reinterpret_cast<const char*>(c->content);
  }
  return text;
}

std::string ChildText(Node parent, const char* name) { return TextOf(Child(parent, name)); }

std::string Attribute(Node node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return "";
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

// The local part of the xsi:type attribute ("oal:deepSkyGX" -> "deepSkyGX").
std::string TypeOf(Node node) {
  xmlChar* value =
      xmlGetNsProp(node, reinterpret_cast<const xmlChar*>("type"),
                   reinterpret_cast<const xmlChar*>("http://www.w3.org/2001/XMLSchema-instance"));
  if (value == nullptr) return "";
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  const std::size_t colon = text.rfind(':');
  return colon == std::string::npos ? text : text.substr(colon + 1);
}

std::string Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::optional<double> Number(const std::string& text) {
  const std::string trimmed = Trim(text);
  double value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [at, error] = std::from_chars(trimmed.data(), end, value);
  if (error != std::errc() || at != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "43,93" with a decimal comma, as the sheets write numbers.
std::string Decimal(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
  std::string out(text, error == std::errc() ? end : text);
  while (out.find('.') != std::string::npos && (out.back() == '0' || out.back() == '.')) out.pop_back();
  for (char& c : out) {
    if (c == '.') c = ',';
  }
  return out;
}

// An angle in degrees, from any unit OAL allows.
std::optional<double> Degrees(Node node) {
  if (node == nullptr) return std::nullopt;
  const std::optional<double> value = Number(TextOf(node));
  if (!value) return std::nullopt;
  const std::string unit = Attribute(node, "unit");
  if (unit == "rad") return *value * 180.0 / 3.14159265358979323846;
  if (unit == "arcmin") return *value / 60.0;
  if (unit == "arcsec") return *value / 3600.0;
  return *value;
}

// Texts of other programs in a one-line field: line breaks become spaces.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return text;
}

void AddLine(std::string& text, const std::string& line) {
  if (line.empty()) return;
  if (!text.empty()) text += "\n";
  text += line;
}

class Reader {
 public:
  Reader(Node root, const PhotoReader& photos) : root_(root), photos_(photos) {}

  std::vector<store::Sheet> Read() {
    Index("sites", "site", sites_);
    Index("sessions", "session", sessions_);
    Index("targets", "target", targets_);
    Index("scopes", "scope", scopes_);
    Index("eyepieces", "eyepiece", eyepieces_);
    Index("lenses", "lens", lenses_);
    Index("filters", "filter", filters_);
    Index("imagers", "imager", imagers_);
    std::vector<store::Sheet> sheets;
    for (Node observation : Children(root_, "observation")) sheets.push_back(SheetOf(observation));
    return sheets;
  }

 private:
  void Index(const char* container, const char* item, std::map<std::string, Node>& into) {
    for (Node c : Children(root_, container)) {
      for (Node node : Children(c, item)) into.emplace(Attribute(node, "id"), node);
    }
  }

  static Node Find(const std::map<std::string, Node>& in, Node reference) {
    if (reference == nullptr) return nullptr;
    const auto found = in.find(Trim(TextOf(reference)));
    return found == in.end() ? nullptr : found->second;
  }

  static std::string PlaceOf(Node site) {
    std::string place = TextOf(Child(site, "name"));
    const std::optional<double> longitude = Degrees(Child(site, "longitude"));
    const std::optional<double> latitude = Degrees(Child(site, "latitude"));
    // Zero for both is how a site of unknown position is written (ours
    // always are): it is no place on Earth worth naming.
    if (latitude && longitude && (*latitude != 0 || *longitude != 0)) {
      place += " (" + Decimal(std::fabs(*latitude)) + "° " + (*latitude < 0 ? "S" : "N") + ", " +
               Decimal(std::fabs(*longitude)) + "° " + (*longitude < 0 ? "O" : "E") + ")";
    }
    return place;
  }

  store::Sheet SheetOf(Node observation) {
    Node targetRef = Child(observation, "target");
    if (targetRef == nullptr) Refuse(observation, "l'observation ne désigne aucune cible (<target>).");
    Node target = Find(targets_, targetRef);
    if (target == nullptr)
      Refuse(targetRef, "la cible « " + Trim(TextOf(targetRef)) + " » n'est décrite nulle part dans <targets>.");
    Node beginNode = Child(observation, "begin");
    if (beginNode == nullptr) Refuse(observation, "l'observation n'a pas de date (<begin>).");
    DateTime begin;
    if (!ParseDateTime(Trim(TextOf(beginNode)), begin))
      Refuse(beginNode, "la date et l'heure « " + TextOf(beginNode) + " » sont illisibles.");

    // A dangling session reference is let through by the schema: no session then.
    Node session = Find(sessions_, Child(observation, "session"));
    Node site = Find(sites_, Child(observation, "site"));
    if (site == nullptr && session != nullptr) site = Find(sites_, Child(session, "site"));
    Node scope = Find(scopes_, Child(observation, "scope"));

    const bool ours = Trim(ChildText(target, "datasource")) == kOurDataSource;
    return ours ? OurSheet(observation, target, begin.wall, session, site, scope)
                : TheirSheet(observation, target, begin, session, site, scope);
  }

  store::Sheet OurSheet(Node observation, Node target, const WallClock& begin, Node session, Node site,
                        Node scope) {
    store::Sheet sheet;
    sheet[SheetField::Name] = UncarryText(ChildText(target, "name"));
    std::string aliases;
    for (Node alias : Children(target, "alias")) aliases += (aliases.empty() ? "" : "; ") + TextOf(alias);
    sheet[SheetField::OtherName] = UncarryText(aliases);
    const std::string notes = ChildText(target, "notes");
    if (notes.rfind(kTypeLine, 0) == 0) {
      const std::size_t end = notes.find('\n');
      const std::size_t typeStart = std::string_view(kTypeLine).size();
      sheet[SheetField::Type] = UncarryText(notes.substr(typeStart, end == std::string::npos ? end : end - typeStart));
      sheet[SheetField::ExtraInfo] = end == std::string::npos ? "" : UncarryText(notes.substr(end + 1));
    } else {
      sheet[SheetField::Type] = SheetTypeOf(TypeOf(target));
      sheet[SheetField::ExtraInfo] = UncarryText(notes);
    }
    // The wall clock as written: the sheet's texts, whatever this system's zone.
    sheet[SheetField::Date] = SheetDateText(begin);
    sheet[SheetField::Time] = SheetTimeText(begin);
    const std::string comments = ChildText(session, "comments");
    for (std::size_t at = 0; at <= comments.size();) {
      std::size_t end = comments.find('\n', at);
      if (end == std::string::npos) end = comments.size();
      const std::string_view line = std::string_view(comments).substr(at, end - at);
      if (line.starts_with(kDateLine)) sheet[SheetField::Date] = UncarryText(line.substr(std::string_view(kDateLine).size()));
      if (line.starts_with(kTimeLine)) sheet[SheetField::Time] = UncarryText(line.substr(std::string_view(kTimeLine).size()));
      at = end + 1;
    }
    sheet[SheetField::Place] = site ? UncarryText(PlaceOf(site)) : "";
    sheet[SheetField::Atmosphere] = UncarryText(ChildText(session, "weather"));
    sheet[SheetField::Instruments] = UncarryText(ChildText(scope, "model"));
    sheet[SheetField::Equipment] = UncarryText(ChildText(observation, "accessories"));
    std::string details;
    for (Node result : Children(observation, "result")) {
      if (!details.empty()) details += "\r\n\r\n";
      details += TextOf(Child(result, "description"));
    }
    sheet[SheetField::Details] = UncarryText(details);
    for (Node image : Children(observation, "image")) {
      std::string reason;
      // A photo that cannot be taken leaves the sheet without one; the
      // reader keeps the reason for the user.
      if (!photos_(UncarryText(TextOf(image)), sheet.photo, reason)) sheet.photo.clear();
      break;
    }
    return sheet;
  }

  store::Sheet TheirSheet(Node observation, Node target, const DateTime& begin, Node session, Node site, Node scope) {
    store::Sheet sheet;
    sheet[SheetField::Name] = OneLine(ChildText(target, "name"));
    std::string aliases;
    for (Node alias : Children(target, "alias")) aliases += (aliases.empty() ? "" : "; ") + TextOf(alias);
    sheet[SheetField::OtherName] = OneLine(aliases);
    sheet[SheetField::Type] = SheetTypeOf(TypeOf(target));
    const WallClock local = ToLocalClock(begin);
    sheet[SheetField::Date] = SheetDateText(local);
    sheet[SheetField::Time] = SheetTimeText(local);
    sheet[SheetField::Place] = site ? OneLine(PlaceOf(site)) : "";
    sheet[SheetField::Instruments] = OneLine(Labelled("", scope));

    std::string extra = ChildText(target, "notes");
    if (Node constellation = Child(target, "constellation")) AddLine(extra, "Constellation : " + TextOf(constellation));
    if (Node comments = Child(session, "comments")) AddLine(extra, "Séance : " + TextOf(comments));
    std::string atmosphere = ChildText(session, "weather");
    if (Node seeing = Child(observation, "seeing")) AddLine(atmosphere, "Seeing (Antoniadi) : " + TextOf(seeing));
    if (Node faintest = Child(observation, "faintestStar"))
      AddLine(atmosphere, "Magnitude limite à l'œil nu : " + TextOf(faintest));
    if (Node sky = Child(observation, "sky-quality"))
      AddLine(atmosphere, "Qualité du ciel : " + TextOf(sky) + " " + Attribute(sky, "unit"));
    std::string equipment = ChildText(observation, "accessories");
    if (Node used = Child(session, "equipment")) AddLine(equipment, "Matériel de la séance : " + TextOf(used));
    AddLine(equipment, Labelled("Oculaire : ", Find(eyepieces_, Child(observation, "eyepiece"))));
    AddLine(equipment, Labelled("Lentille : ", Find(lenses_, Child(observation, "lens"))));
    AddLine(equipment, Labelled("Filtre : ", Find(filters_, Child(observation, "filter"))));
    AddLine(equipment, Labelled("Imageur : ", Find(imagers_, Child(observation, "imager"))));
    if (Node magnification = Child(observation, "magnification"))
      AddLine(equipment, "Grossissement : " + TextOf(magnification));
    std::string details;
    for (Node result : Children(observation, "result")) {
      if (!details.empty()) details += "\n\n";
      details += TextOf(Child(result, "description"));
    }
    // Parsers hand over LF line breaks; multi-line fields keep CR LF.
    sheet[SheetField::ExtraInfo] = store::ToStoredText(extra);
    sheet[SheetField::Atmosphere] = store::ToStoredText(atmosphere);
    sheet[SheetField::Equipment] = store::ToStoredText(equipment);
    sheet[SheetField::Details] = store::ToStoredText(details);
    for (Node image : Children(observation, "image")) {
      std::string reason;
      std::vector<unsigned char> bytes;
      if (photos_(Trim(TextOf(image)), bytes, reason)) {
        sheet.photo = std::move(bytes);
        break;
      }
    }
    return sheet;
  }

  static std::string Labelled(const char* label, Node equipment) {
    if (equipment == nullptr) return "";
    const std::string vendor = Trim(ChildText(equipment, "vendor"));
    const std::string model = Trim(ChildText(equipment, "model"));
    return label + (vendor.empty() ? model : vendor + " " + model);
  }

  Node root_;
  const PhotoReader& photos_;
  std::map<std::string, Node> sites_, sessions_, targets_, scopes_, eyepieces_, lenses_, filters_, imagers_;
};

long LineAt(std::string_view document, std::size_t offset) {
  long line = 1;
  for (std::size_t i = 0; i < offset && i < document.size(); ++i) line += document[i] == '\n';
  return line;
}

// The elements open while parsing, kept beside libxml2's own handlers so a
// document that is not well formed can be named by the element at fault.
struct OpenElements {
  std::vector<std::string> names;
  // The first error: later ones follow from it.
  bool failed = false;
  long line = 1;
  std::string message, element;
  startElementNsSAX2Func start = nullptr;
  endElementNsSAX2Func end = nullptr;
};

void StartElement(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri, int namespaces,
                  const xmlChar** namespaceList, int attributes, int defaulted, const xmlChar** attributeList) {
  auto* open = static_cast<OpenElements*>(static_cast<xmlParserCtxt*>(context)->_private);
  open->names.emplace_back(reinterpret_cast<const char*>(name));
  open->start(context, name, prefix, uri, namespaces, namespaceList, attributes, defaulted, attributeList);
}

void EndElement(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri) {
  auto* open = static_cast<OpenElements*>(static_cast<xmlParserCtxt*>(context)->_private);
  if (!open->names.empty()) open->names.pop_back();
  open->end(context, name, prefix, uri);
}

// libxml2 hands its parser context to the handler.
void KeepFirstError(void* context, xmlErrorPtr error) {
  auto* open = static_cast<OpenElements*>(static_cast<xmlParserCtxt*>(context)->_private);
  if (open->failed || error == nullptr || error->level < XML_ERR_ERROR) return;
  open->failed = true;
  open->line = error->line > 0 ? error->line : 1;
  open->message = error->message != nullptr ? Trim(error->message) : "erreur inconnue";
  open->element = open->names.empty() ? "" : open->names.back();
}

struct ParserContext {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
struct Document {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

}  // namespace

OalReadResult ReadOal(std::string_view document, const PhotoReader& photos) {
  OalReadResult result;
  if (document.size() > kMaxDocumentBytes) {
    result.error = "ligne 1, élément <observations> : le fichier dépasse " +
                   std::to_string(kMaxDocumentBytes >> 20) + " Mo, la taille acceptée.";
    return result;
  }
  std::unique_ptr<xmlParserCtxt, ParserContext> context(xmlNewParserCtxt());
  if (!context) {
    result.error = "ligne 1, élément <observations> : mémoire insuffisante pour lire le fichier.";
    return result;
  }
  OpenElements open;
  open.start = context->sax->startElementNs;
  open.end = context->sax->endElementNs;
  context->sax->startElementNs = StartElement;
  context->sax->endElementNs = EndElement;
  context->_private = &open;
  // Errors come here instead of being printed.
  context->sax->serror = KeepFirstError;
  // No network, no DTD loading, no entity substitution.
  const int options = XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_BIG_LINES;
  std::unique_ptr<xmlDoc, Document> doc(xmlCtxtReadMemory(context.get(), document.data(),
                                                          static_cast<int>(document.size()), nullptr, nullptr,
                                                          options));
  if (!doc || !context->wellFormed || open.failed) {
    if (!open.failed) KeepFirstError(context.get(), &context->lastError);
    result.error = "ligne " + std::to_string(open.line) +
                   (open.element.empty() ? std::string(", avant tout élément") : ", élément <" + open.element + ">") +
                   " : le XML est mal formé (" + open.message + ").";
    return result;
  }
  if (doc->intSubset != nullptr || doc->extSubset != nullptr) {
    const std::size_t at = document.find("<!DOCTYPE");
    result.error = "ligne " + std::to_string(LineAt(document, at)) +
                   ", élément <!DOCTYPE> : un journal OAL ne déclare pas de DTD ; celle-ci est refusée.";
    return result;
  }
  Node root = xmlDocGetRootElement(doc.get());
  if (root == nullptr || !IsElement(root, "observations") || root->ns == nullptr ||
      !xmlStrEqual(root->ns->href, reinterpret_cast<const xmlChar*>(kOalNamespace))) {
    result.error = "ligne " + std::to_string(root ? Line(root) : 1) + ", élément <" +
                   (root ? Name(root) : std::string("?")) +
                   "> : ce n'est pas un journal OAL (la racine attendue est oal:observations de l'espace " +
                   kOalNamespace + ").";
    return result;
  }
  try {
    result.sheets = Reader(root, photos).Read();
  } catch (const Refusal& refusal) {
    result.sheets.clear();
    result.error = refusal.text;
  }
  return result;
}

}  // namespace exchange
