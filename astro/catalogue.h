// SPDX-License-Identifier: GPL-3.0-or-later
// The deep-sky catalogue (OpenNGC, with French names added) and the Sun, the
// Moon and the planets, looked up by any name an observer types. Nothing is
// read until the first lookup, so that owning a Catalogue costs nothing at
// start-up; lookups may come from several threads.
#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace astro {

struct CatalogueObject {
  std::string designation;     // "NGC 1976", "Mel 22"; the French name for the Sun, Moon and planets
  std::string typeCode;        // OpenNGC's ("Cl+N"); empty for the Sun, Moon and planets
  std::string_view typeName;   // in French: "amas + nébulosité", "planète" (static text)
  std::string constellation;   // IAU abbreviation ("Ori"); empty for the Sun, Moon and planets
  int messier = 0;             // 0: none
  int caldwell = 0;            // 0: none
  std::vector<std::string> frenchNames;
  std::vector<std::string> englishNames;
  std::optional<double> rightAscension;  // J2000, degrees
  std::optional<double> declination;     // J2000, degrees
  std::optional<double> vMagnitude, bMagnitude;
  std::optional<double> majorAxis, minorAxis;  // arcminutes
  bool solarSystem = false;

  // French names first, each once: « Jupiter » is the French and the English
  // name both.
  std::vector<std::string> Names() const;
  // V, else B.
  std::optional<double> Magnitude() const;
};

class Catalogue {
 public:
  Catalogue();
  ~Catalogue();
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // The object a typed name stands for ("M 42", "ngc1976", "Orion Nebula",
  // "Grande nébuleuse d'Orion", "Saturne"); a duplicate entry of OpenNGC
  // gives its main object. Null when nothing is called so.
  const CatalogueObject* Find(std::string_view typed) const;

  // At most limit objects a designation or name of which starts with typed,
  // each once, in the order of those names; then those a common name of which
  // has a later word that starts so (« esquimau »: « Nébuleuse de l'Esquimau »).
  std::vector<const CatalogueObject*> Complete(std::string_view typed, std::size_t limit) const;

  // Every object, duplicates excepted.
  std::span<const CatalogueObject> Objects() const;

 private:
  struct Index;
  const Index& Loaded() const;

  mutable std::once_flag once_;
  mutable std::unique_ptr<const Index> index_;
};

}  // namespace astro
