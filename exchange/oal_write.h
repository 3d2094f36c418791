// SPDX-License-Identifier: GPL-3.0-or-later
// Sheets as an OAL 2.1 document (valid against the schema): one observer,
// one site per place, one scope per instrument text, one eyepiece, lens and
// filter per instrument named (binoculars and the naked eye as scopes of
// fixed magnification), and per sheet one session, one target and one
// observation. Texts go through CarryText. What the sheet's texts do not
// hold (positions, coordinates, optics' values) comes with the sheet's facts;
// without them a site is at 0/0 and a scope of 1 mm, with a comment saying so.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "exchange/oal_records.h"
#include "store/sheet.h"

namespace exchange {

inline constexpr const char* kOalNamespace = "http://groups.google.com/group/openastronomylog";
// Every target this program writes names it as its data source; a target
// that does is read back field for field.
inline constexpr const char* kOurDataSource = "Orvenne";
// Target notes start with this line holding the sheet's own type text.
inline constexpr const char* kTypeLine = "Type : ";
// Session comments hold the date or time text that begin cannot reproduce.
inline constexpr const char* kDateLine = "Date : ";
inline constexpr const char* kTimeLine = "Heure : ";
// What OAL has no element for goes in the sessions, one line each, its text
// carried (CarryText, line breaks too): in the comments of each session at a
// stored site, that site's name when the place text differs from it, its zone,
// sky and notes; in the equipment of each session whose observation names a
// stored telescope, that telescope's type text.
inline constexpr const char* kSiteNameLine = "Nom du lieu : ";
inline constexpr const char* kSiteZoneLine = "Fuseau du lieu : ";
inline constexpr const char* kSiteBortleLine = "Bortle du lieu : ";
inline constexpr const char* kSiteSqmLine = "SQM du lieu : ";
inline constexpr const char* kSiteNotesLine = "Notes du lieu : ";
inline constexpr const char* kScopeTypeLine = "Type du télescope : ";

// The file a sheet's photo is written to beside the document: "<stem>-<id>.<ext>"
// with the extension of the format the picture decoders see in its first
// bytes (".png", ".jpg", ".jp2", ".j2k", ".bmp"; ".bin" for none); "" for no photo.
std::string PhotoFileName(std::string_view stem, std::int64_t id, std::span<const unsigned char> head);
std::string PhotoFileName(std::string_view stem, const store::Sheet& sheet);

class OalWriter {
 public:
  // photoName: the file name the observation's <image> gives, "" for none.
  void Add(const store::Sheet& sheet, const std::string& photoName, const OalSheetFacts& facts = {});
  // The whole document; the writer is empty again afterwards.
  std::string Finish();

 private:
  std::string SiteId(const std::string& place, int year, const std::optional<OalSiteFacts>& site);
  std::string ScopeId(const std::string& model, const std::optional<OalScopeFacts>& scope,
                      const std::optional<OalFixedOpticsFacts>& fixed);
  std::string EyepieceId(const OalEyepieceFacts& eyepiece);
  std::string LensId(const OalLensFacts& lens);
  std::string FilterId(const OalFilterFacts& filter);

  std::map<std::string, std::string> siteIds_, scopeIds_, eyepieceIds_, lensIds_, filterIds_;
  std::string sites_, sessions_, targets_, scopes_, eyepieces_, lenses_, filters_, observations_;
  int serial_ = 0;
};

}  // namespace exchange
