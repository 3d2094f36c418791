// SPDX-License-Identifier: GPL-3.0-or-later
// `orvenne --objet`: each key of the report from a small made-up object, and
// the real program run without any display on real names.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "astro/catalogue.h"
#include "cli/object_command.h"

namespace {

// Checks the key=value report of a catalogue object at two levels. The first tests call the report
// and the command in this process, on an object built by hand or an empty catalogue. The last one
// starts the built program through a shell and compares its exit status and both output streams,
// so it also covers the reading of arguments and the catalogue the program itself uses. The
// hand-built object has its measures and names filled in, so a table row need only take away or
// replace what it is about.
astro::CatalogueObject Nebula() {
  astro::CatalogueObject object;
  object.designation = "NGC 9999";
  object.typeCode = "HII";
  object.typeName = "nébuleuse en émission";
  object.constellation = "Ori";
  object.messier = 42;
  object.caldwell = 7;
  object.frenchNames = {"Nébuleuse d'essai"};
  object.englishNames = {"Test Nebula", "Sample Nebula"};
  object.rightAscension = 83.818667;
  object.declination = -5.389667;
  object.vMagnitude = 4.0;
  object.bMagnitude = 5.5;
  object.majorAxis = 85.0;
  object.minorAxis = 60.5;
  return object;
}

TEST(ObjectReport, EachKeyFromTheObject) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to this plain function pointer. The loop hands
    // each a fresh nebula, and no change reaches the next row.
    void (*change)(astro::CatalogueObject&);
    const char* report;
  };
  const Case cases[] = {
      {"full", [](astro::CatalogueObject&) {},
       "designation=NGC 9999\nmessier=42\ncaldwell=7\nnoms=Nébuleuse d'essai; Test Nebula; Sample Nebula\n"
       "type=nébuleuse en émission\nconstellation=Ori\nad=83.8187\ndec=-5.3897\nmagnitude=4\ntaille=85 × 60.5\n"},
      {"b_magnitude_without_v_one_axis_no_numbers",
       [](astro::CatalogueObject& o) {
         // Without V the report falls back on B, so magnitude goes from 4 to 5.5. One axis gives
         // "85" with no "×", and a number of 0 leaves its key in place with an empty value.
         o.vMagnitude.reset();
         o.minorAxis.reset();
         o.messier = 0;
         o.caldwell = 0;
         o.frenchNames.clear();
       },
       "designation=NGC 9999\nmessier=\ncaldwell=\nnoms=Test Nebula; Sample Nebula\n"
       "type=nébuleuse en émission\nconstellation=Ori\nad=83.8187\ndec=-5.3897\nmagnitude=5.5\ntaille=85\n"},
      {"nothing_measured_and_dec_rounding_to_zero",
       [](astro::CatalogueObject& o) {
         o.vMagnitude.reset();
         o.bMagnitude.reset();
         o.majorAxis.reset();
         o.minorAxis.reset();
         o.englishNames.clear();
         o.frenchNames.clear();
         // Rounded to four decimals this would print as "-0.0000"; the report must drop the sign
         // and say "0.0000".
         o.declination = -0.00001;
         o.rightAscension = 0.123456;
       },
       "designation=NGC 9999\nmessier=42\ncaldwell=7\nnoms=\n"
       "type=nébuleuse en émission\nconstellation=Ori\nad=0.1235\ndec=0.0000\nmagnitude=\ntaille=\n"},
      {"planet",
       [](astro::CatalogueObject& o) {
         // Starting from an empty object removes the nebula's numbers and measures. A solar-system
         // body has a shorter report: the keys for constellation, position, magnitude and size are
         // absent, not empty.
         o = astro::CatalogueObject();
         o.designation = "Saturne";
         o.typeName = "planète";
         o.frenchNames = {"Saturne"};
         o.englishNames = {"Saturn"};
         o.solarSystem = true;
       },
       "designation=Saturne\nnoms=Saturne; Saturn\ntype=planète\n"},
      {"a_name_both_french_and_english_said_once",
       [](astro::CatalogueObject& o) {
         o = astro::CatalogueObject();
         o.designation = "Jupiter";
         o.typeName = "planète";
         o.frenchNames = {"Jupiter"};
         o.englishNames = {"Jupiter"};
         o.solarSystem = true;
       },
       "designation=Jupiter\nnoms=Jupiter\ntype=planète\n"},
  };
  for (const Case& c : cases) {
    astro::CatalogueObject object = Nebula();
    c.change(object);
    EXPECT_EQ(cli::ObjectReport(object), c.report) << c.name;
  }
}

TEST(ObjectCommand, UnknownNameSaysSoInFrench) {
  // Nothing is put in this catalogue, so the refusal does not hang on which objects the real one
  // holds.
  const astro::Catalogue catalogue;
  const cli::FileCommandResult result = cli::ObjectCommand(catalogue, "M 420");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("aucun objet du catalogue ne s'appelle « M 420 »"), std::string::npos) << result.err;
}

// The status stays -1 when the program could not be started; no row expects that value, so such a
// run fails its comparison.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// The real program, no display at all; standard error goes to a file.
Outcome Orvenne(const std::string& arguments) {
  // popen gives back one stream only, hence the file for standard error. The shell's "2>" empties
  // it at each run, so a row never reads the messages of the row before.
  const std::string errFile = testing::TempDir() + "orvenne_objet_stderr.txt";
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" ORVENNE_EXECUTABLE "' " +
                              arguments + " 2>'" + errFile + "'";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  // Read to the end before pclose: closing the pipe while the program still writes could end it
  // with SIGPIPE. Appending n bytes needs no terminating zero in the buffer.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // An exit status can be taken out only if the child ended by itself; otherwise -1 stands for it.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* err = std::fopen(errFile.c_str(), "r")) {
    // pclose has waited for the child by now, so the file holds all its messages.
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, err)) > 0;) run.err.append(buffer, n);
    std::fclose(err);
  }
  return run;
}

TEST(ObjectCommandRun, PrintsTheCatalogueWithoutAnyDisplay) {
  struct Case {
    const char* arguments;
    int status;
    const char* out;
    const char* err;  // a part of standard error; "" for none at all
  };
  const Case cases[] = {
      {"--objet 'm 042'", 0,
       "designation=NGC 1976\nmessier=42\ncaldwell=\nnoms=Grande nébuleuse d'Orion; Nébuleuse d'Orion; "
       "Great Orion Nebula; Orion Nebula\ntype=amas + nébulosité\nconstellation=Ori\nad=83.8187\ndec=-5.3897\n"
       "magnitude=4\ntaille=90 × 60\n",
       ""},
      {"--objet 'Caldwell 20'", 0,
       "designation=NGC 7000\nmessier=\ncaldwell=20\nnoms=Nébuleuse de l'Amérique du Nord; North America Nebula\n"
       "type=nébuleuse en émission\nconstellation=Cyg\nad=314.8214\ndec=44.5288\nmagnitude=4\ntaille=120 × 30\n",
       ""},
      {"--objet Saturn", 0, "designation=Saturne\nnoms=Saturne; Saturn\ntype=planète\n", ""},
      {"--objet Jupiter", 0, "designation=Jupiter\nnoms=Jupiter\ntype=planète\n", ""},
      {"--objet 'NGC 1976A'", 1, "", "aucun objet du catalogue ne s'appelle « NGC 1976A »"},
      {"--objet", 64, "", "l'option « --objet » attend NOM"},
  };
  for (const Case& c : cases) {
    const Outcome run = Orvenne(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.arguments;
    // An empty text is found in any string, so "no message at all" needs an equality of its own.
    if (*c.err == '\0') {
      EXPECT_EQ(run.err, "") << c.arguments;
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << ": " << run.err;
    }
  }
}

}  // namespace
