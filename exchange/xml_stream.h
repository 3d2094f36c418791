// SPDX-License-Identifier: GPL-3.0-or-later
// An XML document read as a stream, never held whole: the reader hands over,
// one at a time, the elements its caller asks for, each as a small tree that
// is dropped afterwards. No network, no DTD (a document that declares one is
// refused), no entity other than XML's own; errors name line and element.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exchange {

// One element and what it holds. Text is the element's own character data
// and CDATA, concatenated, without its children's.
struct XmlElement {
  std::string name;  // local name
  std::string space;  // namespace name, "" for none
  long line = 0;
  // Attributes by local name; those in a namespace are "{uri}name".
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<XmlElement> children;

  // The first child of that local name, or nullptr.
  const XmlElement* Child(std::string_view local) const;
  // Every child of that local name, in document order.
  std::vector<const XmlElement*> Children(std::string_view local) const;
  // The attribute's value, "" when absent.
  const std::string& Attribute(std::string_view key) const;
};

// Gives the next bytes of the document into buffer; 0 at its end, -1 on a
// read error (reason set).
using XmlBytes = std::function<long(char* buffer, std::size_t size, std::string& reason)>;

// The elements open around a new element, outermost first (names only).
using XmlPath = std::vector<std::string>;

struct XmlHandlers {
  // Whether the element about to start, under path, is wanted whole; it is
  // then given to Element once complete, and nothing inside it is asked about.
  std::function<bool(const XmlPath& path, std::string_view name)> wants;
  // The root element's name, namespace and line, before anything else; a
  // non-empty answer refuses the document with that reason (once it is read
  // to its end without an error of XML, which would be told first).
  std::function<std::string(const XmlElement& root)> root;
  // A wanted element; a non-empty answer stops the reading with that
  // refusal, given whole (it names its own line).
  std::function<std::string(XmlElement&& element)> element;
  // Why a document type declaration is refused (the reading stops there,
  // before anything it declares is read).
  std::string noDoctype;
};

// Reads the document to its end or to the first error or refusal. Returns
// "" when all went well, else a French sentence beginning "ligne N, ".
std::string ReadXmlStream(const XmlBytes& bytes, const XmlHandlers& handlers);

// The bytes of text, as one chunk source.
XmlBytes BytesOf(std::string_view text);

}  // namespace exchange
