// SPDX-License-Identifier: GPL-3.0-or-later
#include "astro/catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "astro/name_key.h"
#include "astro/object_names.h"
#include "astro/openngc_records.h"

namespace astro {

// Answers lookups by name from one sorted list of name keys, each holding the index of an object.
// The first lookup builds that list: Load adds the solar system, then the main records, then the
// names of duplicates, and sorts at the end. Find and Complete turn the typed text into a key with
// NameKey and search the list by bisection. After loading, the index is const and shared by all
// lookups, so the pointers handed out stay valid as long as the Catalogue does.
std::vector<std::string> CatalogueObject::Names() const {
  std::vector<std::string> names;
  for (const auto* list : {&frenchNames, &englishNames})
    for (const std::string& name : *list)
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  return names;
}

std::optional<double> CatalogueObject::Magnitude() const { return vMagnitude ? vMagnitude : bMagnitude; }

namespace {

// Which object a name stands for when two share it: a designation beats a
// Messier or Caldwell number, which beats a common name, which beats an
// identifier from another catalogue. A word inside a common name (« esquimau »
// of « Nébuleuse de l'Esquimau ») only completes: it names nothing alone.
enum Rank : std::uint8_t { kDesignation, kNumber, kCommonName, kIdentifier, kWordOfName };

// Words shorter than this (« de », « l ») start no completion of their own.
constexpr std::size_t kShortestWord = 3;

// The order is that of the tab-separated columns of a record, so a change of layout must be made
// here as well. kColumns comes last and is their number.
enum Column {
  kName, kType, kRa, kDec, kConstellation, kMajor, kMinor, kBMag, kVMag,
  kMessier, kCaldwell, kDuplicateOf, kIdentifiers, kCommonNames, kColumns
};

using Fields = std::array<std::string_view, kColumns>;

// Succeeds only for exactly kColumns fields. The test before the store keeps a longer line from
// writing past the array. The fields are views into the line and own nothing.
bool SplitLine(std::string_view line, Fields& fields) {
  std::size_t column = 0;
  for (;;) {
    const std::size_t tab = line.find('\t');
    if (column == kColumns) return false;
    fields[column++] = line.substr(0, tab);
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  return column == kColumns;
}

// None for an empty field, or when anything is left after the number.
std::optional<double> Number(std::string_view text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An empty or unreadable field leaves 0, which CatalogueObject takes as no number.
int Integer(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Visits the parts between commas in order; an empty list gives no visit, and neither does the end
// of a list after a last comma.
template <typename Visit>
void EachListed(std::string_view list, Visit visit) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    visit(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace

struct Catalogue::Index {
  // A name's key, kept in keyText with all the others: one allocation for
  // tens of thousands of keys.
  struct Key {
    // Positions in keyText instead of views, because keyText may move in memory while it grows.
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t object;
    Rank rank;
  };

  std::vector<CatalogueObject> objects;
  std::string keyText;
  std::vector<Key> keys;  // sorted by text, then rank, then object

  std::string_view Text(const Key& key) const { return std::string_view(keyText).substr(key.offset, key.length); }

  void AddKey(std::string_view name, std::size_t object, Rank rank) {
    const std::size_t offset = keyText.size();
    AppendNameKey(name, keyText);
    // A name that leaves no key text gets no entry, for an empty key would sort first and be a
    // prefix of everything. AddCommonName notices this by the unchanged number of keys.
    if (keyText.size() == offset) return;
    keys.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(keyText.size() - offset),
                    static_cast<std::uint32_t>(object), rank});
  }

  // A common name, and each of its later words to the end of it, which share
  // the name's key text.
  void AddCommonName(std::string_view name, std::size_t object) {
    const std::size_t before = keys.size();
    AddKey(name, object, kCommonName);
    if (keys.size() == before) return;
    // A copy, since push_back below may move the keys. The view of the text stays good because the
    // loop adds nothing to keyText.
    const Key whole = keys.back();
    const std::string_view text = Text(whole);
    // With the key text "ring nebula" at offset 100, the blank at 4 gives an entry of offset 105
    // and length 6, "nebula".
    for (std::size_t blank = text.find(' '); blank != std::string_view::npos; blank = text.find(' ', blank + 1)) {
      const std::size_t start = blank + 1;
      const std::size_t end = std::min(text.find(' ', start), text.size());
      // Only the word itself is measured, but its entry runs to the end of the name, so typing can
      // go on across the words that follow.
      if (end - start < kShortestWord) continue;
      keys.push_back({whole.offset + static_cast<std::uint32_t>(start), whole.length - static_cast<std::uint32_t>(start),
                      whole.object, kWordOfName});
    }
  }

  void AddNumbers(std::size_t at, int messier, int caldwell) {
    if (messier > 0) AddKey("M " + std::to_string(messier), at, kNumber);
    if (caldwell > 0) AddKey("C " + std::to_string(caldwell), at, kNumber);
  }

  void AddSolarSystem() {
    for (const SolarSystemBody& body : SolarSystemBodies()) {
      CatalogueObject object;
      object.designation = body.french;
      object.typeName = body.type;
      object.frenchNames = {std::string(body.french)};
      object.englishNames = {std::string(body.english)};
      object.solarSystem = true;
      // objects.size() is the index this object is about to take, so the keys must be added before
      // push_back. A name equal in both languages makes two equal keys for one object, which does
      // no harm: Complete lists an object once.
      AddKey(body.french, objects.size(), kDesignation);
      AddKey(body.english, objects.size(), kDesignation);
      objects.push_back(std::move(object));
    }
  }

  void AddObject(const Fields& fields) {
    // Taken before push_back at the end, so it is the index the object will have; the keys below
    // depend on it.
    const std::size_t at = objects.size();
    CatalogueObject object;
    object.designation = fields[kName];
    object.typeCode = fields[kType];
    object.typeName = FrenchTypeName(fields[kType]);
    object.constellation = fields[kConstellation];
    object.rightAscension = Number(fields[kRa]);
    object.declination = Number(fields[kDec]);
    object.majorAxis = Number(fields[kMajor]);
    object.minorAxis = Number(fields[kMinor]);
    object.bMagnitude = Number(fields[kBMag]);
    object.vMagnitude = Number(fields[kVMag]);
    object.messier = Integer(fields[kMessier]);
    object.caldwell = Integer(fields[kCaldwell]);
    for (const std::string_view name : MessierFrenchNames(object.messier)) object.frenchNames.emplace_back(name);
    for (const std::string_view name : CaldwellFrenchNames(object.caldwell)) object.frenchNames.emplace_back(name);
    EachListed(fields[kCommonNames], [&](std::string_view name) { object.englishNames.emplace_back(name); });

    AddKey(object.designation, at, kDesignation);
    AddNumbers(at, object.messier, object.caldwell);
    for (const std::string& name : object.frenchNames) AddCommonName(name, at);
    for (const std::string& name : object.englishNames) AddCommonName(name, at);
    EachListed(fields[kIdentifiers], [&](std::string_view name) { AddKey(name, at, kIdentifier); });
    objects.push_back(std::move(object));
  }

  // Every name of a duplicate entry leads to its main object.
  void AddDuplicate(const Fields& fields, std::size_t main) {
    AddKey(fields[kName], main, kDesignation);
    AddNumbers(main, Integer(fields[kMessier]), Integer(fields[kCaldwell]));
    EachListed(fields[kCommonNames], [&](std::string_view name) { AddCommonName(name, main); });
    EachListed(fields[kIdentifiers], [&](std::string_view name) { AddKey(name, main, kIdentifier); });
  }

  // The order matters: objects first, so that duplicates can find theirs, and the sort after the
  // last key. The reserved sizes are estimates that save reallocations, not limits.
  void Load() {
    const std::string_view records = OpenNgcRecords();
    const auto lines = static_cast<std::size_t>(std::count(records.begin(), records.end(), '\n'));
    objects.reserve(lines + SolarSystemBodies().size());
    keys.reserve(lines * 5);
    keyText.reserve(records.size());
    AddSolarSystem();
    // Kept for a second pass, because a duplicate may stand before its main object in the records.
    std::vector<Fields> duplicates;
    // The keys are views into the records, not copies. For a repeated designation, emplace keeps
    // the first object.
    std::unordered_map<std::string_view, std::size_t> byDesignation;
    byDesignation.reserve(lines);
    for (std::string_view rest = records; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      Fields fields;
      // A line with the wrong number of columns is passed over without a message.
      if (SplitLine(rest.substr(0, end), fields)) {
        if (fields[kDuplicateOf].empty()) {
          byDesignation.emplace(fields[kName], objects.size());
          AddObject(fields);
        } else {
          duplicates.push_back(fields);
        }
      }
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
    for (const Fields& fields : duplicates) {
      const auto main = byDesignation.find(fields[kDuplicateOf]);
      // Only main entries are in the map, so a duplicate that names an unknown object, or another
      // duplicate, is dropped.
      if (main != byDesignation.end()) AddDuplicate(fields, main->second);
    }
    // First needs this order for its bisection, and Find needs the rank as second criterion to
    // take the best entry of equal texts. The object index settles what remains, so the solar
    // system, loaded first, wins a full tie.
    std::sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
      return std::tuple(Text(a), a.rank, a.object) < std::tuple(Text(b), b.rank, b.object);
    });
  }

  // The first entry whose text is not less than key. Entries that start with key lie together from
  // there on, which lets Complete stop at the first that does not.
  std::vector<Key>::const_iterator First(std::string_view key) const {
    return std::lower_bound(keys.begin(), keys.end(), key,
                            [this](const Key& entry, std::string_view wanted) { return Text(entry) < wanted; });
  }
};

// Both are defined here, where Index is a complete type, as unique_ptr needs in order to delete
// it.
Catalogue::Catalogue() = default;
Catalogue::~Catalogue() = default;

// Threads that arrive during the first load wait for it. index_ is set after Load has succeeded;
// if it throws, call_once lets the next caller try again.
const Catalogue::Index& Catalogue::Loaded() const {
  std::call_once(once_, [this] {
    auto index = std::make_unique<Index>();
    index->Load();
    index_ = std::move(index);
  });
  return *index_;
}

const CatalogueObject* Catalogue::Find(std::string_view typed) const {
  const Index& index = Loaded();
  const std::string key = NameKey(typed);
  if (key.empty()) return nullptr;
  const auto found = index.First(key);
  // The best rank comes first among equal texts; a word of a name is no name.
  if (found == index.keys.end() || index.Text(*found) != key || found->rank == kWordOfName) return nullptr;
  return &index.objects[found->object];
}

std::vector<const CatalogueObject*> Catalogue::Complete(std::string_view typed, std::size_t limit) const {
  const Index& index = Loaded();
  std::vector<const CatalogueObject*> found;
  const std::string key = NameKey(typed);
  if (key.empty()) return found;
  // Names that start so first, then names with a later word that does.
  for (const bool words : {false, true}) {
    // Both passes walk the same range and share found, so the limit covers them together and a
    // limit of 0 gives an empty list.
    for (auto at = index.First(key);
         at != index.keys.end() && found.size() < limit && index.Text(*at).starts_with(key); ++at) {
      if ((at->rank == kWordOfName) != words) continue;
      const CatalogueObject* object = &index.objects[at->object];
      // An object can be reached by several names, in either pass; its first place in the list is
      // kept.
      if (std::find(found.begin(), found.end(), object) == found.end()) found.push_back(object);
    }
  }
  return found;
}

std::span<const CatalogueObject> Catalogue::Objects() const { return Loaded().objects; }

}  // namespace astro
