// SPDX-License-Identifier: GPL-3.0-or-later
// Streaming XML on libxml2's push parser; see xml_stream.h.
#include "exchange/xml_stream.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "exchange/xml_text.h"

namespace exchange {
namespace {

// One wanted element may not grow past this: the document's size is not a
// bound on it, since nothing else of the document is kept.
constexpr std::size_t kMaxElementBytes = std::size_t{64} << 20;
constexpr std::size_t kChunkBytes = std::size_t{256} << 10;
// libxml2's own bound for a document read whole. A wanted element is kept as
// a tree whose every level is one more call deep when it is dropped, so a
// log nested without end would end the program; no OAL log needs a tenth of it.
constexpr std::size_t kMaxDepth = 256;

const char* Chars(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// Everything the handlers below share; libxml2 hands it back as its user data.
struct Stream {
  const XmlHandlers* handlers = nullptr;
  xmlParserCtxt* parser = nullptr;
  XmlPath open;  // every element open, outermost first
  std::vector<long> openedAt;  // the line of each
  long lastLine = 1;  // the document's, once it is all fed
  bool rootSeen = false;
  // A root refused: said at the end, when the document proved well formed,
  // since a damaged file is better named by its damage.
  std::string wrongRoot;
  // The element being gathered and the path into it.
  XmlElement capture;
  std::vector<XmlElement*> building;
  std::size_t captured = 0;
  // The first error or refusal; later ones follow from it.
  std::string failure;

  long Line() const { return parser ? xmlSAX2GetLineNumber(parser) : 1; }

  void Opened(const char* name) {
    open.emplace_back(name);
    openedAt.push_back(Line());
  }

  void Stop(std::string why) {
    if (failure.empty()) failure = std::move(why);
    xmlStopParser(parser);
  }

  void Refuse(const std::string& element, const std::string& why) {
    Stop("ligne " + std::to_string(Line()) + ", élément <" + element + "> : " + why);
  }

  bool Grow(std::size_t bytes) {
    captured += bytes;
    if (captured <= kMaxElementBytes) return true;
    Refuse(building.empty() ? open.back() : building.front()->name,
           "l'élément dépasse " + std::to_string(kMaxElementBytes >> 20) + " Mo, la taille acceptée.");
    return false;
  }
};

Stream& StreamOf(void* user) { return *static_cast<Stream*>(user); }

XmlElement Started(const xmlChar* name, const xmlChar* uri, long line, int attributes, const xmlChar** values) {
  XmlElement element;
  element.name = Chars(name);
  element.space = Chars(uri);
  element.line = line;
  for (int i = 0; i < attributes; ++i) {
    const xmlChar** a = values + 5 * i;
    std::string key = a[2] != nullptr ? "{" + std::string(Chars(a[2])) + "}" + Chars(a[0]) : Chars(a[0]);
    element.attributes.emplace_back(std::move(key), std::string(reinterpret_cast<const char*>(a[3]),
                                                                static_cast<std::size_t>(a[4] - a[3])));
  }
  return element;
}

void StartElement(void* user, const xmlChar* name, const xmlChar*, const xmlChar* uri, int, const xmlChar**,
                  int attributes, int, const xmlChar** values) {
  Stream& s = StreamOf(user);
  if (!s.failure.empty()) return;
  if (s.open.size() >= kMaxDepth) {
    s.Refuse(Chars(name), "les éléments s'y emboîtent sur plus de " + std::to_string(kMaxDepth) +
                              " niveaux, ce qu'aucun journal ne fait.");
    return;
  }
  try {
    if (!s.building.empty()) {
      XmlElement& parent = *s.building.back();
      parent.children.push_back(Started(name, uri, s.Line(), attributes, values));
      s.building.push_back(&parent.children.back());
      std::size_t bytes = sizeof(XmlElement);
      for (const auto& [key, value] : s.building.back()->attributes) bytes += key.size() + value.size();
      s.Opened(Chars(name));
      s.Grow(bytes);
      return;
    }
    if (!s.rootSeen) {
      s.rootSeen = true;
      const XmlElement root = Started(name, uri, s.Line(), attributes, values);
      s.Opened(Chars(name));
      if (std::string why = s.handlers->root(root); !why.empty())
        s.wrongRoot = "ligne " + std::to_string(root.line) + ", élément <" + root.name + "> : " + why;
      return;
    }
    if (!s.wrongRoot.empty()) {
      s.Opened(Chars(name));
      return;
    }
    const bool wanted = s.handlers->wants(s.open, Chars(name));
    s.Opened(Chars(name));
    if (wanted) {
      s.capture = Started(name, uri, s.Line(), attributes, values);
      s.building.assign(1, &s.capture);
      s.captured = 0;
    }
  } catch (const std::bad_alloc&) {
    s.Stop("ligne " + std::to_string(s.Line()) + ", élément <" + Chars(name) +
           "> : mémoire insuffisante pour lire le fichier.");
  }
}

void EndElement(void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
  Stream& s = StreamOf(user);
  if (!s.open.empty()) {
    s.open.pop_back();
    s.openedAt.pop_back();
  }
  if (!s.failure.empty() || s.building.empty()) return;
  s.building.pop_back();
  if (!s.building.empty()) return;
  std::string why;
  try {
    why = s.handlers->element(std::move(s.capture));
  } catch (const std::bad_alloc&) {
    why = "ligne " + std::to_string(s.Line()) + " : mémoire insuffisante pour lire le fichier.";
  }
  s.capture = XmlElement();
  if (!why.empty()) s.Stop(std::move(why));
}

void Characters(void* user, const xmlChar* text, int length) {
  Stream& s = StreamOf(user);
  if (!s.failure.empty() || s.building.empty() || length <= 0) return;
  if (!s.Grow(static_cast<std::size_t>(length))) return;
  try {
    s.building.back()->text.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    s.Refuse(s.building.back()->name, "mémoire insuffisante pour lire le fichier.");
  }
}

void Doctype(void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
  Stream& s = StreamOf(user);
  s.Stop("ligne " + std::to_string(s.Line()) + ", élément <!DOCTYPE> : " + s.handlers->noDoctype);
}

void KeepFirstError(void* user, xmlErrorPtr error) {
  Stream& s = StreamOf(user);
  if (!s.failure.empty() || error == nullptr || error->level < XML_ERR_ERROR) return;
  long line = error->line > 0 ? error->line : 1;
  std::string message = error->message != nullptr ? Trim(error->message) : "erreur inconnue";
  // Fed piece by piece, the parser only learns at the very end that the
  // document stopped inside an element: named as a whole-document parse does.
  if (error->code == XML_ERR_DOCUMENT_END && !s.open.empty()) {
    line = s.lastLine;
    message = "Premature end of data in tag " + s.open.back() + " line " + std::to_string(s.openedAt.back());
  }
  s.failure = "ligne " + std::to_string(line) +
              (s.open.empty() ? std::string(", avant tout élément") : ", élément <" + s.open.back() + ">") +
              " : le XML est mal formé (" + message + ").";
}

struct ParserContext {
  void operator()(xmlParserCtxt* context) const {
    if (context != nullptr && context->myDoc != nullptr) xmlFreeDoc(context->myDoc);
    xmlFreeParserCtxt(context);
  }
};

}  // namespace

const XmlElement* XmlElement::Child(std::string_view local) const {
  for (const XmlElement& c : children) {
    if (c.name == local) return &c;
  }
  return nullptr;
}

std::vector<const XmlElement*> XmlElement::Children(std::string_view local) const {
  std::vector<const XmlElement*> found;
  for (const XmlElement& c : children) {
    if (c.name == local) found.push_back(&c);
  }
  return found;
}

const std::string& XmlElement::Attribute(std::string_view key) const {
  static const std::string kNone;
  for (const auto& [attribute, value] : attributes) {
    if (attribute == key) return value;
  }
  return kNone;
}

XmlBytes BytesOf(std::string_view text) {
  return [text, at = std::size_t{0}](char* buffer, std::size_t size, std::string&) mutable -> long {
    const std::size_t n = std::min(size, text.size() - at);
    std::memcpy(buffer, text.data() + at, n);
    at += n;
    return static_cast<long>(n);
  };
}

std::string ReadXmlStream(const XmlBytes& bytes, const XmlHandlers& handlers) {
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = StartElement;
  sax.endElementNs = EndElement;
  sax.characters = Characters;
  sax.cdataBlock = Characters;
  sax.internalSubset = Doctype;
  sax.serror = KeepFirstError;

  Stream stream;
  stream.handlers = &handlers;
  std::unique_ptr<xmlParserCtxt, ParserContext> parser(xmlCreatePushParserCtxt(&sax, &stream, nullptr, 0, nullptr));
  if (!parser) return "ligne 1, avant tout élément : mémoire insuffisante pour lire le fichier.";
  stream.parser = parser.get();
  // No network, no DTD loading, no entity substitution; CDATA comes as text.
  xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_NOCDATA | XML_PARSE_BIG_LINES);

  std::vector<char> chunk(kChunkBytes);
  for (;;) {
    std::string reason;
    const long got = bytes(chunk.data(), chunk.size(), reason);
    if (got < 0) return "ligne " + std::to_string(stream.Line()) + " : le fichier n'a pas pu être lu (" + reason + ").";
    const bool last = got == 0;
    stream.lastLine += static_cast<long>(std::count(chunk.data(), chunk.data() + got, '\n'));
    xmlParseChunk(parser.get(), chunk.data(), static_cast<int>(got), last ? 1 : 0);
    if (!stream.failure.empty()) return stream.failure;
    if (last) break;
  }
  if (!parser->wellFormed) {
    KeepFirstError(&stream, &parser->lastError);
    if (stream.failure.empty()) stream.failure = "ligne " + std::to_string(stream.Line()) + ", avant tout élément : le XML est mal formé.";
    return stream.failure;
  }
  return stream.wrongRoot;
}

}  // namespace exchange
