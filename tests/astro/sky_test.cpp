// SPDX-License-Identifier: GPL-3.0-or-later
// The sky library against values computed elsewhere: Meeus's worked examples
// (Astronomical Algorithms, 2nd ed., examples 13.b and 15.a) and, for whole
// nights, an independent program (PyEphem 4.1, on XEphem's libastro, with the
// same conventions: 10 °C, 1010 hPa, upper limbs 34′ below the horizon, the
// Sun's centre at −18°), over both hemispheres, 1900 to 2100, the nights of
// the clock changes, the midnight sun and the polar night.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "astro/calendar.h"
#include "astro/observation_sky.h"
#include "astro/sky.h"
#include "astro/sky_events.h"

namespace sky::test {
namespace {

// Tests the sky library from single positions up to whole nights. The two Meeus tests ask SkyOver
// directly for Venus, the second through Crossings, which turns an altitude function into rising
// and setting times. The table of nights goes through TimeZone::Load and SkyOfObservation instead,
// and compares positions in degrees and events in seconds with the tolerances set here. Azimuths
// go through AngleGap and events through Said and Seconds, so that north and absent events are
// handled in one place. The last tests cover TwilightOf and AirMass by altitude alone.
constexpr double kAltitude = 0.02, kAzimuth = 0.05, kLit = 0.5;  // degrees, degrees, percent
// The Moon gets more room than the Sun; the event loop chooses between the two by position in the
// list.
constexpr double kSunEvent = 60, kMoonEvent = 90;                 // seconds

// The seconds are added as a fraction of a day after the conversion, so they need not be whole.
double Jd(int y, int mo, int d, int h, int mi, double s) {
  return moon::JulianDayFromCivil({y, mo, d, h, mi, 0}) + s / 86400.0;
}

// Goes the short way round the circle: 359.9 and 0.1 differ by 359.8, which is returned as 0.2.
double AngleGap(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

TEST(SkyMeeus, VenusAtTheNavalObservatoryExample13b) {
  // 1987 April 10, 19:21:00 UT, 38°55′17″ N 77°03′56″ W: h = 15.1249°,
  // A = 68.0337° from the south (248.0337° from the north), without refraction.
  const SkyOver sky({38.0 + 55.0 / 60 + 17.0 / 3600, -(77.0 + 3.0 / 60 + 56.0 / 3600), 0}, Jd(1987, 4, 10, 19, 21, 0));
  // The final false asks for the altitude without refraction, as the worked example gives it.
  const Place venus = sky.BodyAt(Body::Venus, Jd(1987, 4, 10, 19, 21, 0), false);
  EXPECT_NEAR(venus.altitude, 15.1249, kAltitude);
  EXPECT_NEAR(venus.azimuth, 248.0337, kAzimuth);
}

TEST(SkyMeeus, VenusRisesAndSetsOverBostonExample15a) {
  // 1988 March 20 at 42°20′ N 71°05′ W, h0 = −0.5667°: setting 2h54m40s UT,
  // rising 12h25m26s UT (m2 = 0.12130, m1 = 0.51766 of the day).
  const double day = Jd(1988, 3, 20, 0, 0, 0);
  // West longitudes are negative. The sky is set up for the middle of the day and then sampled
  // across the whole of it.
  const SkyOver sky({42.3333, -71.0833, 0}, day + 0.5);
  // Adding 0.5667 moves the example's horizon altitude of −0.5667° to zero, so that rising and
  // setting become changes of sign. The last argument, 10.0 / 1440, is ten minutes in days.
  const std::vector<Crossing> found = Crossings(
      [&sky](double t) { return sky.BodyAt(Body::Venus, t, false).altitude + 0.5667; }, day, day + 1, 10.0 / 1440);
  // The count must be right before the elements are read. The setting comes first because Venus is
  // still up from the day before when the UT day begins.
  ASSERT_EQ(found.size(), 2u);
  EXPECT_FALSE(found[0].rising);
  EXPECT_NEAR((found[0].jdUt - day) * 86400, 0.12130 * 86400, kSunEvent);
  EXPECT_TRUE(found[1].rising);
  EXPECT_NEAR((found[1].jdUt - day) * 86400, 0.51766 * 86400, kSunEvent);
}

// One observation with its reference results. The moment is the local clock time of the zone,
// while the events are in UTC: 22:10:05 in Paris in March is 21:10:05Z. The two arrays have no
// labels of their own, so the test must read them in exactly the order noted beside them.
struct Night {
  const char* name;
  Site site;
  const char* zone;
  CivilMoment when;
  double values[9];       // Sun alt az, Moon alt az lit %, Saturn alt az, M 42 alt az
  const char* events[6];  // sunset, sunrise, night start, night end, moonrise, moonset; "" none
};

// An observation before dawn belongs to the night that began the evening before: 4:30 on 12 August
// has its sunset on the 11th. One at noon belongs to the night ahead, as at 70° south. Moon events
// may lie outside sunset to sunrise and in either order. In Tromsø's polar night the Sun neither
// rises nor sets, yet it still passes −18°, so the night has a start and an end.
const Night kNights[] = {
      {"Calern, mars", {43.7533, 6.9217, 1270}, "Europe/Paris", {2026, 3, 14, 22, 10, 5},
       {-36.6937, 310.1739, -67.2847, 26.1643, 18.7875, -29.9608, 302.3699, 21.7593, 238.6019},
       {"2026-03-14T17:37:06Z", "2026-03-15T05:44:47Z", "2026-03-14T19:13:06Z", "2026-03-15T04:08:56Z", "2026-03-15T04:09:12Z", "2026-03-14T12:29:00Z"}},
      {"Paris, nuit du passage à l'heure d'été", {48.8566, 2.3522, 35}, "Europe/Paris", {2026, 3, 28, 23, 0, 0},
       {-32.1650, 325.2829, 54.7082, 210.5181, 82.0747, -35.8356, 326.0791, 6.1116, 254.7552},
       {"2026-03-28T18:15:18Z", "2026-03-29T05:34:47Z", "2026-03-28T20:04:54Z", "2026-03-29T03:45:21Z", "2026-03-28T12:58:34Z", "2026-03-29T04:16:37Z"}},
      {"Paris, nuit du retour à l'heure d'hiver", {48.8566, 2.3522, 35}, "Europe/Paris", {2026, 10, 24, 23, 30, 0},
       {-44.9965, 314.2548, 48.0041, 158.9922, 97.7603, 41.4592, 164.0680, -0.6772, 96.5357},
       {"2026-10-24T16:44:08Z", "2026-10-25T06:26:16Z", "2026-10-24T18:29:47Z", "2026-10-25T04:40:19Z", "2026-10-24T15:39:44Z", "2026-10-25T05:32:58Z"}},
      {"Tromsø, soleil de minuit", {69.6496, 18.956, 10}, "Europe/Oslo", {2026, 6, 21, 23, 30, 0},
       {4.2691, 342.5561, 3.1714, 252.4896, 50.1420, -7.4850, 58.6500, -25.1950, 346.1166},
       {"", "", "", "", "2026-06-21T10:17:48Z", "2026-06-21T22:13:39Z"}},
      {"Tromsø, nuit polaire", {69.6496, 18.956, 10}, "Europe/Oslo", {2026, 12, 20, 13, 0, 0},
       {-2.6357, 197.9413, 11.4143, 67.5540, 82.5164, 4.3633, 98.8008, -23.8526, 26.1519},
       {"", "", "2026-12-20T15:55:38Z", "2026-12-21T05:28:19Z", "", ""}},
      {"Sydney, été austral", {-33.8688, 151.209, 40}, "Australia/Sydney", {2026, 1, 15, 22, 0, 0},
       {-19.6646, 225.5943, -28.8361, 184.8441, 10.6511, 16.0342, 277.0732, 59.0573, 25.8684},
       {"2026-01-15T09:09:00Z", "2026-01-15T19:00:25Z", "2026-01-15T10:48:58Z", "2026-01-15T17:20:26Z", "2026-01-15T16:06:30Z", "2026-01-15T06:32:08Z"}},
      {"Greenwich, 1900", {51.4769, -0.0005, 46}, "Europe/London", {1900, 1, 1, 20, 0, 0},
       {-35.7320, 277.5250, -32.5736, 276.6063, 0.1057, -43.9360, 291.0834, 22.9470, 134.1573},
       {"1900-01-01T16:01:37Z", "1900-01-02T08:05:48Z", "1900-01-01T18:05:05Z", "1900-01-02T06:02:30Z", "1900-01-02T08:30:32Z", "1900-01-01T16:12:31Z"}},
      {"Santiago, 2100", {-33.45, -70.6667, 570}, "America/Santiago", {2100, 6, 30, 21, 0, 0},
       {-39.6443, 273.6269, -63.1035, 131.9586, 35.4982, 54.1483, 316.0303, -34.7918, 233.5100},
       {"2100-06-30T21:45:37Z", "2100-07-01T11:47:38Z", "2100-06-30T23:14:23Z", "2100-07-01T10:18:54Z", "2100-07-01T06:27:15Z", "2100-06-30T16:52:08Z"}},
      {"Quito, 2050", {-0.1807, -78.4678, 2850}, "America/Guayaquil", {2050, 9, 10, 20, 0, 0},
       {-27.2713, 275.0143, -72.3718, 339.1666, 22.2174, 63.1251, 138.9507, -67.0108, 104.2801},
       {"2050-09-10T23:13:54Z", "2050-09-11T11:07:11Z", "2050-09-11T00:22:47Z", "2050-09-11T09:58:19Z", "2050-09-11T07:39:32Z", "2050-09-10T19:14:30Z"}},
      {"70° sud", {-70, 11.8, 0}, "UTC", {2030, 5, 15, 12, 0, 0},
       {1.0014, 347.9921, -1.1865, 139.7964, 94.1877, 2.1813, 351.4007, 24.2247, 20.9565},
       {"2030-05-15T12:53:09Z", "2030-05-16T09:30:54Z", "2030-05-15T17:11:23Z", "2030-05-16T05:08:14Z", "2030-05-15T12:21:44Z", "2030-05-16T07:58:06Z"}},
      {"Calern, matin", {43.7533, 6.9217, 1270}, "Europe/Paris", {2026, 8, 12, 4, 30, 0},
       {-19.2843, 44.4079, -12.5917, 48.6752, 0.5800, 48.7653, 165.7088, 4.2290, 101.3953},
       {"2026-08-11T18:42:15Z", "2026-08-12T04:33:11Z", "2026-08-11T20:35:25Z", "2026-08-12T02:39:59Z", "2026-08-12T03:53:16Z", "2026-08-11T18:11:13Z"}},
};

// Gives an absent event as empty text, the same convention as the events of the table.
std::string Said(const std::optional<double>& jd) { return jd ? moon::FormatUtc(*jd) : ""; }

// Both texts must be readable instants, since the results are dereferenced unchecked; the caller
// deals with absent events first.
double Seconds(const std::string& a, const std::string& b) {
  return std::fabs(*moon::ParseUtcInstant(a) - *moon::ParseUtcInstant(b)) * 86400;
}

TEST(SkyNights, EveryNightAgreesWithTheIndependentProgram) {
  for (const Night& n : kNights) {
    // Adds the night's name to any failure below, which would otherwise not say which row it came
    // from.
    SCOPED_TRACE(n.name);
    const std::optional<TimeZone> zone = TimeZone::Load(n.zone);
    ASSERT_TRUE(zone) << n.zone;
    const SkyTarget saturn{"Saturne", Body::Saturn, 0, 0};
    // Without a body, the target is a fixed point given by right ascension and declination, both
    // in degrees: 83.8221 / 15 = 5.588 h, or 5 h 35 min. Saturn has a body, so its two zeros are
    // only fillers.
    const SkyTarget m42{"M 42", std::nullopt, 83.8221, -5.3911};
    // A call takes one target, hence two calls for the same moment. The Sun, the Moon and the
    // events are read from the first one only.
    const ObservationSky sky = SkyOfObservation(n.site, *zone, n.when, &saturn);
    const ObservationSky star = SkyOfObservation(n.site, *zone, n.when, &m42);
    ASSERT_EQ(sky.status, ObservationSky::Status::Ok);
    // Altitudes are held to the goal above 5°; lower, refraction models part
    // (below the horizon each program bends light its own way).
    const auto altitude = [](const char* what, double got, double want) {
      // The reference decides whether a row is held, not the computed value, so a body wrongly
      // computed as low still fails. Saturn at 4.3633° in the polar night is skipped here, but its
      // azimuth is still checked.
      if (want > 5) {
        EXPECT_NEAR(got, want, kAltitude) << what;
      }
    };
    altitude("Sun altitude", sky.sun.altitude, n.values[0]);
    // A plain difference would fail for two azimuths on either side of north.
    EXPECT_LT(AngleGap(sky.sun.azimuth, n.values[1]), kAzimuth) << "Sun azimuth " << sky.sun.azimuth;
    altitude("Moon altitude", sky.moon.altitude, n.values[2]);
    EXPECT_LT(AngleGap(sky.moon.azimuth, n.values[3]), kAzimuth) << "Moon azimuth " << sky.moon.azimuth;
    EXPECT_NEAR(sky.moonLitPercent, n.values[4], kLit) << "Moon lit";
    altitude("Saturn altitude", sky.object->altitude, n.values[5]);
    EXPECT_LT(AngleGap(sky.object->azimuth, n.values[6]), kAzimuth) << "Saturn azimuth " << sky.object->azimuth;
    altitude("M 42 altitude", star.object->altitude, n.values[7]);
    EXPECT_LT(AngleGap(star.object->azimuth, n.values[8]), kAzimuth) << "M 42 azimuth " << star.object->azimuth;
    // This order must match both the names below and the events of the table, as the three are
    // joined only by index.
    const std::optional<double> got[6] = {sky.night.sunset,     sky.night.sunrise,  sky.night.nightStart,
                                          sky.night.nightEnd,   sky.night.moonrise, sky.night.moonset};
    const char* names[6] = {"sunset", "sunrise", "night start", "night end", "moonrise", "moonset"};
    for (int i = 0; i < 6; ++i) {
      const std::string want = n.events[i];
      if (want.empty()) {
        // An event that should not exist is a failure too, and the message says when it was found.
        EXPECT_FALSE(got[i]) << names[i] << " should be none, is " << Said(got[i]);
      } else if (!got[i]) {
        // Reports the missing event without dereferencing it and lets the loop go on to the
        // others.
        ADD_FAILURE() << names[i] << " is none, should be " << want;
      } else {
        // The first four events belong to the Sun, the last two to the Moon.
        EXPECT_LT(Seconds(Said(got[i]), want), i < 4 ? kSunEvent : kMoonEvent) << names[i] << " " << Said(got[i])
                                                                                << " against " << want;
      }
    }
  }
}

TEST(SkyNights, TwilightClassesFollowTheSunsAltitude) {
  // The rows close in on the limits: day still holds at −0.8° and has ended at −0.9°, since the
  // Sun's upper limb and refraction keep it in sight below 0°, and full night has begun at
  // −18.01°.
  const struct {
    double altitude;
    const char* twilight;
  } cases[] = {{10, "jour"}, {-0.8, "jour"}, {-0.9, "crepuscule-civil"}, {-6.1, "crepuscule-nautique"},
               {-12.5, "crepuscule-astronomique"}, {-18.01, "nuit"}, {-60, "nuit"}};
  for (const auto& c : cases) EXPECT_STREQ(TwilightOf(c.altitude), c.twilight) << c.altitude;
}

TEST(SkyNights, AirMassGrowsTowardsTheHorizonAndIsNoneBelowIt) {
  EXPECT_NEAR(AirMass(90), 1.0, 0.001);
  // For a flat atmosphere the air mass is 1 / sin(altitude), which is 2 at 30°. Lower down the
  // curve of the Earth keeps it smaller, so at 5° only a lower bound is asked, under the flat
  // value of 11.5.
  EXPECT_NEAR(AirMass(30), 2.0, 0.01);
  EXPECT_GT(AirMass(5), 10.0);
  // 0 stands for no air mass at all, as real values start at about 1 overhead.
  EXPECT_EQ(AirMass(-1), 0.0);
}

}  // namespace
}  // namespace sky::test
