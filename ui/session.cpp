#include "ui/session.h"

#include "ui/sheet_form.h"
#include "toolkit/clock.h"
#include "toolkit/drawing.h"

namespace app {
namespace {
std::string g_startTime;
std::string g_startDate;
double g_scaleX = 1.0;
double g_scaleY = 1.0;
}  // namespace

void CaptureStartMoment() {
  const std::int64_t now = tk::Now();
  g_startTime = tk::FormatDate(kTimeMask, now);
  g_startDate = tk::FormatDate(kDateMask, now);
  std::int64_t day = 0;
  if (tk::ParseDate(kDateMask, g_startDate, day)) store::SetStartDate(day);
}

const std::string& StartTimeText() { return g_startTime; }
const std::string& StartDateText() { return g_startDate; }

void CaptureScaleFactors() {
  g_scaleX = tk::ScaleX();
  g_scaleY = tk::ScaleY();
}

double StartScaleX() { return g_scaleX; }
double StartScaleY() { return g_scaleY; }

}  // namespace app
