// SPDX-License-Identifier: GPL-3.0-or-later
// The observer's telescopes, eyepieces, Barlows and reducers, filters, and
// optics of fixed magnification (binoculars, the naked eye), kept in tables
// of their own beside the sheets in the same file. Lengths, fields and
// factors must be positive and every instrument needs a name: anything else
// is refused before the file is touched. Each write is all or nothing, inside
// the caller's transaction when one is open (an import's), else on its own;
// nothing throws.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/sheet_store.h"
#include "store/sqlite.h"

namespace store {

struct Telescope {
  std::int64_t id = 0;
  std::string name;
  std::string type;  // free text: « Newton », « Lunette », « Schmidt-Cassegrain »…
  double apertureMm = 0;
  double focalMm = 0;
};

// A zoom eyepiece has a longest focal length too; focalMm is its shortest.
struct Eyepiece {
  std::int64_t id = 0;
  std::string name;
  double focalMm = 0;
  std::optional<double> apparentFieldDeg;  // none when unknown
  std::optional<double> maxFocalMm;        // zoom eyepieces only, above focalMm
};

// A Barlow when the factor is above 1, a reducer below.
struct Lens {
  std::int64_t id = 0;
  std::string name;
  double factor = 1;
};

struct Filter {
  std::int64_t id = 0;
  std::string name;
  std::string type;  // free text: « UHC », « OIII », « Lune »…
};

// Binoculars, or the naked eye at magnification 1: seen through as they are,
// with no eyepiece.
struct FixedOptics {
  std::int64_t id = 0;
  std::string name;
  double apertureMm = 0;
  double magnification = 1;             // 1 or more
  std::optional<double> trueFieldDeg;  // none when unknown
};

enum class InstrumentKind { Telescope, Eyepiece, Lens, Filter, FixedOptics };

// What made a write refuse an instrument, checked in this order.
enum class InstrumentRefusal { None, Name, Aperture, Focal, ApparentField, Factor, MaxFocal, Magnification, TrueField };

InstrumentRefusal Check(const Telescope& telescope);
InstrumentRefusal Check(const Eyepiece& eyepiece);
InstrumentRefusal Check(const Lens& lens);
InstrumentRefusal Check(const Filter& filter);
InstrumentRefusal Check(const FixedOptics& optics);

struct InstrumentStatus {
  InstrumentRefusal refusal = InstrumentRefusal::None;
  StoreStatus store;  // the file's failure when the instrument was not refused
  bool ok() const { return refusal == InstrumentRefusal::None && store.ok(); }
};

// The tables, made when missing; run when the sheet file is opened. One
// transaction, so that a file never holds some of them only. An eyepiece
// table of a file written before zoom eyepieces and unknown fields is
// rebuilt in that transaction, its rows and ids kept.
StoreStatus EnsureInstrumentTables(sql::Database& db);

// The instruments on one connection (the sheet store's). Lists come in the
// order they were added.
class InstrumentBook {
 public:
  explicit InstrumentBook(sql::Database& db) : db_(db) {}

  StoreResult<std::vector<Telescope>> Telescopes();
  StoreResult<std::vector<Eyepiece>> Eyepieces();
  StoreResult<std::vector<Lens>> Lenses();
  StoreResult<std::vector<Filter>> Filters();
  StoreResult<std::vector<FixedOptics>> FixedOpticsList();

  // The new instrument's id goes into *id when given.
  InstrumentStatus Add(const Telescope& telescope, std::int64_t* id = nullptr);
  InstrumentStatus Add(const Eyepiece& eyepiece, std::int64_t* id = nullptr);
  InstrumentStatus Add(const Lens& lens, std::int64_t* id = nullptr);
  InstrumentStatus Add(const Filter& filter, std::int64_t* id = nullptr);
  InstrumentStatus Add(const FixedOptics& optics, std::int64_t* id = nullptr);

  // The instrument of that id takes the given values; NotFound when there is none.
  InstrumentStatus Update(const Telescope& telescope);
  InstrumentStatus Update(const Eyepiece& eyepiece);
  InstrumentStatus Update(const Lens& lens);
  InstrumentStatus Update(const Filter& filter);
  InstrumentStatus Update(const FixedOptics& optics);

  // NotFound when that kind has no instrument of that id.
  StoreStatus Delete(InstrumentKind kind, std::int64_t id);

 private:
  sql::Database& db_;
};

}  // namespace store
