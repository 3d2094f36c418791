// SPDX-License-Identifier: GPL-3.0-or-later
// Positions on ERFA; see sky.h.
#include "astro/sky.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <cstring>

#include "astro/delta_t.h"

namespace sky {
namespace {

constexpr double kPressureHpa = 1010.0;
constexpr double kCelsius = 10.0;
constexpr double kHumidity = 0.0;
constexpr double kWavelengthMicrons = 0.55;
constexpr double kKmPerAu = ERFA_DAU / 1000.0;

int PlanetNumber(Body body) {
  switch (body) {
    case Body::Mercury: return 1;
    case Body::Venus: return 2;
    case Body::Mars: return 4;
    case Body::Jupiter: return 5;
    case Body::Saturn: return 6;
    case Body::Uranus: return 7;
    case Body::Neptune: return 8;
    default: return 0;
  }
}

double Tt(double jdUt) { return moon::TerrestrialFromUniversal(jdUt); }

}  // namespace

struct SkyOver::Base {
  eraASTROM astrom;
};

struct SkyOver::Frame {
  eraASTROM astrom;
  double tt = 0;
  double theta = 0;
};

SkyOver::SkyOver(const Site& site, double jdUt) : site_(site), base_(std::make_unique<Base>()) {
  tt0_ = Tt(jdUt);
  double pvb[2][3];
  eraEpv00(tt0_, 0.0, earth0_, pvb);
  double rnpb[3][3];
  eraPnm06a(tt0_, 0.0, rnpb);
  double x = 0, y = 0;
  eraBpn2xy(rnpb, &x, &y);
  const double s = eraS06(tt0_, 0.0, x, y);
  eraC2ixys(x, y, s, rc2i_);
  sp_ = eraSp00(tt0_, 0.0);
  eraRefco(kPressureHpa, kCelsius, kHumidity, kWavelengthMicrons, &refa_, &refb_);
  // Precession, nutation and the Earth's velocity (aberration) of the
  // middle of the night: over a day they move a place by well under 1″.
  eraApco(tt0_, 0.0, pvb, earth0_[0], x, y, s, eraEra00(jdUt, 0.0), site.longitude * ERFA_DD2R,
          site.latitude * ERFA_DD2R, site.elevation, 0.0, 0.0, sp_, 0.0, 0.0, &base_->astrom);
}

SkyOver::~SkyOver() = default;

void SkyOver::EarthAt(double tt, double place[3]) const {
  constexpr double kGauss = 0.01720209895;  // AU^1.5 / day
  const double dt = tt - tt0_;
  const double r = eraPm(const_cast<double*>(earth0_[0]));
  const double pull = -kGauss * kGauss / (r * r * r);
  for (int i = 0; i < 3; ++i) place[i] = earth0_[0][i] + earth0_[1][i] * dt + 0.5 * pull * earth0_[0][i] * dt * dt;
}

SkyOver::Frame SkyOver::FrameAt(double jdUt, bool refracted) const {
  Frame frame;
  frame.tt = Tt(jdUt);
  frame.theta = eraEra00(jdUt, 0.0);
  frame.astrom = base_->astrom;
  eraAper(frame.theta, &frame.astrom);
  frame.astrom.refa = refracted ? refa_ : 0.0;
  frame.astrom.refb = refracted ? refb_ : 0.0;
  return frame;
}

namespace {

Place Observed(double ri, double di, eraASTROM& astrom, double distanceKm) {
  double aob = 0, zob = 0, hob = 0, dob = 0, rob = 0;
  eraAtioq(ri, di, &astrom, &aob, &zob, &hob, &dob, &rob);
  // Below the horizon no light comes through the air: the model's bending,
  // held at its value for the horizon, would only shift the place.
  if (zob > ERFA_DPI / 2 && (astrom.refa != 0 || astrom.refb != 0)) {
    astrom.refa = astrom.refb = 0;
    eraAtioq(ri, di, &astrom, &aob, &zob, &hob, &dob, &rob);
  }
  Place place;
  place.altitude = 90.0 - zob * ERFA_DR2D;
  place.azimuth = eraAnp(aob) * ERFA_DR2D;
  place.distanceKm = distanceKm;
  return place;
}

// A geocentric direction in the ICRS to the site's sky (aberration and light
// deflection applied, as for a star without parallax).
Place FromAstrometric(double geocentric[3], eraASTROM& astrom) {
  double rc = 0, dc = 0, ri = 0, di = 0;
  eraC2s(geocentric, &rc, &dc);
  eraAtciq(eraAnp(rc), dc, 0, 0, 0, 0, &astrom, &ri, &di);
  return Observed(ri, di, astrom, eraPm(geocentric) * kKmPerAu);
}

}  // namespace

Place SkyOver::BodyAt(Body body, double jdUt, bool refracted) const {
  Frame frame = FrameAt(jdUt, refracted);
  double earth[3];
  EarthAt(frame.tt, earth);
  if (body == Body::Sun) {
    double toSun[3];
    eraSxp(-1.0, earth, toSun);
    return FromAstrometric(toSun, frame.astrom);
  }
  if (body == Body::Moon) {
    // The Moon is near enough for the site's place on the Earth to matter
    // (up to a degree): seen from the site, not from the Earth's centre.
    double moonPv[2][3], site[2][3], siteGcrs[3], topo[3], cirs[3], rc2i[3][3];
    std::memcpy(rc2i, rc2i_, sizeof rc2i);
    eraMoon98(frame.tt, 0.0, moonPv);
    eraPvtob(site_.longitude * ERFA_DD2R, site_.latitude * ERFA_DD2R, site_.elevation, 0.0, 0.0, sp_, frame.theta,
             site);
    eraTrxp(rc2i, site[0], siteGcrs);
    eraSxp(1.0 / ERFA_DAU, siteGcrs, siteGcrs);
    eraPmp(moonPv[0], siteGcrs, topo);
    eraRxp(rc2i, topo, cirs);
    double ri = 0, di = 0;
    eraC2s(cirs, &ri, &di);
    return Observed(eraAnp(ri), di, frame.astrom, eraPm(topo) * kKmPerAu);
  }
  const int number = PlanetNumber(body);
  double planet[2][3], geo[3];
  eraPlan94(frame.tt, 0.0, number, planet);
  eraPmp(planet[0], earth, geo);
  // Seen where it was when its light left.
  for (int pass = 0; pass < 2; ++pass) {
    const double lightDays = eraPm(geo) * ERFA_AULT / ERFA_DAYSEC;
    eraPlan94(frame.tt - lightDays, 0.0, number, planet);
    eraPmp(planet[0], earth, geo);
  }
  return FromAstrometric(geo, frame.astrom);
}

Place SkyOver::StarAt(double raJ2000, double decJ2000, double jdUt, bool refracted) const {
  Frame frame = FrameAt(jdUt, refracted);
  double ri = 0, di = 0;
  eraAtciq(raJ2000 * ERFA_DD2R, decJ2000 * ERFA_DD2R, 0, 0, 0, 0, &frame.astrom, &ri, &di);
  return Observed(ri, di, frame.astrom, 0);
}

double AirMass(double altitude) {
  if (altitude <= 0) return 0;
  return 1.0 / std::sin((altitude + 244.0 / (165.0 + 47.0 * std::pow(altitude, 1.1))) * ERFA_DD2R);
}

}  // namespace sky
