// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/selvane/cli/command_line.h"

#include <cstdio>

#include "astro/calendar.h"
#include "astro/illumination.h"
#include "astro/phases.h"

namespace selvane {

// Answers one question per call: which phases fall in a range of dates, or how the moon stands at
// one instant. RunCommandLine picks the mode from the first argument and checks the count before a
// helper touches the others. Helpers parse their text first and write to `out` only once all of it
// is valid, so a refusal leaves `out` empty.
const char* const kUsage =
    "usage : Selvane [--phases AAAA-MM-JJ AAAA-MM-JJ | --at AAAA-MM-JJTHH:MM:SSZ]";

namespace {

// Returns the exit status so that callers can report and leave in one statement.
int Refuse(std::ostream& err, const std::string& reason) {
  err << "Selvane : " << reason << "\n" << kUsage << "\n";
  return 2;
}

int ListPhases(const std::string& fromText, const std::string& toText, std::ostream& out,
               std::ostream& err) {
  const auto from = moon::ParseDate(fromText);
  if (!from) return Refuse(err, "date de début invalide « " + fromText + " »");
  const auto to = moon::ParseDate(toText);
  if (!to) return Refuse(err, "date de fin invalide « " + toText + " »");
  // Equal dates are accepted and cover that one day.
  if (*to < *from) return Refuse(err, "la date de fin précède la date de début");
  // The end date is included: the range runs to the end of that day.
  std::string text;
  for (const moon::PhaseEvent& e : moon::PhasesBetween(*from, *to + 1.0)) {
    text += moon::FormatUtc(e.jdUt);
    text += ' ';
    text += moon::PhaseToken(e.phase);
    text += '\n';
  }
  out << text;
  return 0;
}

int DescribeInstant(const std::string& instantText, std::ostream& out, std::ostream& err) {
  const auto at = moon::ParseUtcInstant(instantText);
  if (!at) return Refuse(err, "instant invalide « " + instantText + " »");
  const moon::MoonState s = moon::MoonAt(*at);
  char buffer[96];
  // Four decimals for the fraction and two for the age: a half-lit moon prints 0.5000.
  std::snprintf(buffer, sizeof buffer, "fraction-eclairee %.4f\nage-jours %.2f\n", s.fraction,
                s.ageDays);
  out << buffer;
  return 0;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Help must stand alone; "--help" with anything after it is refused as an unknown argument.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage << "\n";
    return 0;
  }
  if (!args.empty() && args[0] == "--phases") {
    if (args.size() != 3) return Refuse(err, "--phases attend deux dates");
    return ListPhases(args[1], args[2], out, err);
  }
  if (!args.empty() && args[0] == "--at") {
    if (args.size() != 2) return Refuse(err, "--at attend un instant");
    return DescribeInstant(args[1], out, err);
  }
  // The empty case is tested first because args[0] does not exist then.
  return Refuse(err, args.empty() ? "aucun argument" : "argument inconnu « " + args[0] + " »");
}

}  // namespace selvane
