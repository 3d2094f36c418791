// SPDX-License-Identifier: GPL-3.0-or-later
#include "companions/selvane/window/selvane_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "astro/illumination.h"
#include "astro/phases.h"
#include "companions/selvane/site_moon/site_moon.h"
#include "companions/selvane/window/local_time.h"
#include "companions/selvane/window/month_calendar.h"
#include "companions/selvane/window/palette.h"
#include "store/site_file.h"
#include "toolkit/night_drawing.h"

namespace selvane {
namespace {

// Builds the main window, with the present Moon and coming phases beside a month calendar and a
// line for the chosen site. Time comes from clock_; a 30-second timer runs Refresh, which rereads
// the sites and rewrites the present-Moon texts but leaves the shown month alone. The hemisphere
// box and the site list save each change at once. The panels must exist before settings and sites
// are loaded into them, and the saving handlers are connected only after the stored values are in,
// so loading does not write them back.
constexpr const char* kHemisphereKey = "hemisphere";
constexpr const char* kSiteKey = "lieu";  // the chosen site's id

QString Decimal(double value, int decimals) {
  return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::unique_ptr<QSettings> OpenSettings(const QString& file) {
  // Without a file name the platform's own per-user store is used; with one, an INI file at that
  // path.
  if (file.isEmpty()) return std::make_unique<QSettings>("Orvenne", "Selvane");
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// pointDelta is in points at full scale; the window passes it scaled.
QLabel* MakeLabel(const QString& text, double pointDelta, bool bold, const QColor& colour,
                  QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setPointSizeF(f.pointSizeF() + pointDelta);
  f.setBold(bold);
  label->setFont(f);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
  return label;
}

QPushButton* NavButton(const QString& text, const QString& name, const QString& tip, double scale,
                       QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setToolTip(tip);
  b->setFlat(true);
  // Texts longer than two characters count as words and get 110 pixels, the arrows 36. At a scale
  // of 0.5 that is 55 and 18.
  b->setFixedWidth(static_cast<int>(std::lround((text.size() > 2 ? 110 : 36) * scale)));
  return b;
}

}  // namespace

MoonView::MoonView(QWidget* parent, int minimumSide) : QWidget(parent) {
  setMinimumSize(minimumSide, minimumSide);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void MoonView::SetLook(const MoonLook& look) {
  look_ = look;
  update();
}

void MoonView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kNightBackground);
  // Leaves 8 pixels around the disc on the shorter side and centres it on the longer. A view of
  // 320 by 280 gives a disc of 264 at (28, 8).
  const double side = std::min(width(), height()) - 16.0;
  const QRectF disc((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  PaintMoon(p, disc, look_);
}

SelvaneWindow::SelvaneWindow(Clock clock, const QString& settingsFile, QWidget* parent, double scale,
                             const QString& sitesFile)
    : QWidget(parent),
      clock_(std::move(clock)),
      settingsFile_(settingsFile),
      scale_(scale > 0 ? scale : 1.0),
      sitesFile_(sitesFile) {
  setWindowTitle(QStringLiteral("Selvane — Phases de la Lune"));
  setAutoFillBackground(true);
  setPalette(NightPalette());

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(Scaled(16), Scaled(16), Scaled(16), Scaled(16));
  layout->setSpacing(Scaled(20));
  layout->addWidget(BuildNowPanel(), 0);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::VLine);
  rule->setStyleSheet("color: rgb(40, 50, 68);");
  tk::MarkOwnDarkDrawing(rule);  // its colour is a style sheet's, not the palette's
  layout->addWidget(rule);
  // Stretch 1 against 0 gives all spare width to the calendar.
  layout->addWidget(BuildCalendarPanel(), 1);

  const QString saved = OpenSettings(settingsFile_)->value(kHemisphereKey, "nord").toString();
  // Set before the handler below is connected, so restoring the box saves nothing. For the same
  // reason the calendar has to be told separately afterwards.
  southern_->setChecked(saved == QLatin1String("sud"));
  QObject::connect(southern_, &QCheckBox::toggled, this, [this](bool on) {
    calendar_->SetSouthern(on);
    // Starts from the current look so that fraction and phase direction survive the change.
    MoonLook look = moon_->Look();
    look.southern = on;
    moon_->SetLook(look);
    SaveHemisphere();
  });
  calendar_->SetSouthern(southern_->isChecked());
  LoadSites();

  timer_ = new QTimer(this);
  timer_->setInterval(30 * 1000);
  QObject::connect(timer_, &QTimer::timeout, this, [this] { Refresh(); });
  timer_->start();

  ShowNow();  // the sites were just read
  // Besides the button, this is the only place that jumps to the current month; the timer never
  // does, so a month being browsed stays put.
  ShowToday();
}

SelvaneWindow::~SelvaneWindow() = default;

int SelvaneWindow::Scaled(int size) const { return static_cast<int>(std::lround(size * scale_)); }

QWidget* SelvaneWindow::BuildNowPanel() {
  auto* panel = new QWidget(this);
  panel->setFixedWidth(Scaled(320));
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(Scaled(6));

  nowText_ = MakeLabel(QString(), 0, false, kDimText, panel);
  nowText_->setWordWrap(true);
  v->addWidget(nowText_);
  moon_ = new MoonView(panel, Scaled(160));
  tk::MarkOwnDarkDrawing(moon_);
  moon_->setFixedHeight(Scaled(280));
  v->addWidget(moon_);
  phaseName_ = MakeLabel(QString(), 6 * scale_, true, kBrightText, panel);
  phaseName_->setAlignment(Qt::AlignHCenter);
  v->addWidget(phaseName_);
  auto* figures = new QHBoxLayout;
  fraction_ = MakeLabel(QString(), scale_, false, kText, panel);
  age_ = MakeLabel(QString(), scale_, false, kText, panel);
  figures->addWidget(fraction_, 0, Qt::AlignHCenter);
  figures->addWidget(age_, 0, Qt::AlignHCenter);
  v->addLayout(figures);

  v->addSpacing(Scaled(12));
  v->addWidget(MakeLabel(QStringLiteral("Prochaines phases"), scale_, true, kAccent, panel));
  // The loop variable is a reference to the pointer, so each new label is stored in nextPhases_
  // for ShowNow to fill.
  for (QLabel*& row : nextPhases_) {
    row = MakeLabel(QString(), 0, false, kText, panel);
    row->setTextFormat(Qt::RichText);
    v->addWidget(row);
  }
  v->addStretch(1);
  southern_ = new QCheckBox(QStringLiteral("Vue de l'hémisphère sud"), panel);
  southern_->setObjectName("hemisphereSud");
  v->addWidget(southern_);
  return panel;
}

QWidget* SelvaneWindow::BuildCalendarPanel() {
  auto* panel = new QWidget(this);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  auto* nav = new QHBoxLayout;
  auto* prevYear = NavButton("«", "anneePrecedente", "Année précédente", scale_, panel);
  auto* prevMonth = NavButton("‹", "moisPrecedent", "Mois précédent", scale_, panel);
  monthTitle_ = MakeLabel(QString(), 4 * scale_, true, kBrightText, panel);
  monthTitle_->setAlignment(Qt::AlignCenter);
  auto* nextMonth = NavButton("›", "moisSuivant", "Mois suivant", scale_, panel);
  auto* nextYear = NavButton("»", "anneeSuivante", "Année suivante", scale_, panel);
  auto* today = NavButton("Aujourd'hui", "aujourdhui", "Revenir au mois en cours", scale_, panel);
  nav->addWidget(prevYear);
  nav->addWidget(prevMonth);
  nav->addWidget(monthTitle_, 1);
  nav->addWidget(nextMonth);
  nav->addWidget(nextYear);
  nav->addSpacing(Scaled(12));
  nav->addWidget(today);
  v->addLayout(nav);
  calendar_ = new MonthCalendar(panel);
  tk::MarkOwnDarkDrawing(calendar_);
  v->addWidget(calendar_, 1);
  auto* site = new QHBoxLayout;
  siteChoice_ = new QComboBox(panel);
  siteChoice_->setObjectName("lieuLune");
  siteChoice_->setToolTip(QStringLiteral("Lieu d'observation"));
  siteChoice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  siteMoon_ = MakeLabel(QString(), 0, false, kText, panel);
  siteMoon_->setObjectName("luneDuLieu");
  siteMoon_->setWordWrap(true);
  site->addWidget(siteChoice_);
  site->addWidget(siteMoon_, 1);
  v->addLayout(site);

  QObject::connect(prevYear, &QPushButton::clicked, this, [this] { StepMonths(-12); });
  QObject::connect(prevMonth, &QPushButton::clicked, this, [this] { StepMonths(-1); });
  QObject::connect(nextMonth, &QPushButton::clicked, this, [this] { StepMonths(1); });
  QObject::connect(nextYear, &QPushButton::clicked, this, [this] { StepMonths(12); });
  QObject::connect(today, &QPushButton::clicked, this, [this] { ShowToday(); });
  return panel;
}

void SelvaneWindow::Refresh() {
  // The sites come first, because ShowNow ends by writing the site line from sites_.
  FollowSites();
  ShowNow();
}

void SelvaneWindow::ShowNow() {
  // The clock is read once, so the disc, texts, coming phases and site line all describe the same
  // instant.
  const double now = clock_();
  const moon::MoonState s = moon::MoonAt(now);
  moon_->SetLook(MoonLook{s.fraction, s.waxing, southern_->isChecked()});
  phaseName_->setText(QString::fromUtf8(moon::PhaseNameAt(now)));
  fraction_->setText(QStringLiteral("Éclairée : %1 %").arg(Decimal(s.fraction * 100.0, 1)));
  age_->setText(QStringLiteral("Âge : %1 jours").arg(Decimal(s.ageDays, 1)));
  nowText_->setText(QStringLiteral("Le ") + FormatLocalInstant(now));

  std::array<moon::PhaseEvent, 4> next;
  // Each of the four phases is searched separately from now. Which one comes first changes through
  // the lunar month, hence the sort by date.
  for (int i = 0; i < 4; ++i) next[i] = moon::NextPhase(now, static_cast<moon::Phase>(i));
  std::sort(next.begin(), next.end(),
            [](const moon::PhaseEvent& a, const moon::PhaseEvent& b) { return a.jdUt < b.jdUt; });
  for (int i = 0; i < 4; ++i) {
    nextPhases_[i]->setText(QStringLiteral("<b>%1</b><br>&nbsp;&nbsp;%2")
                                .arg(QString::fromUtf8(moon::PhaseTitle(next[i].phase)),
                                     FormatLocalInstant(next[i].jdUt)));
  }
  // Repeated at every refresh, so the mark moves to the new day after midnight even though the
  // shown month does not change.
  calendar_->SetToday(LocalFromJulianDay(now).date());
  ShowSiteMoon(now);
}

// The notebook's file is only looked at, never waited on for long: read at
// start, then again at every refresh so that a site added, renamed or deleted
// in the notebook shows here without a restart. A read that fails keeps the
// list as it is, and the list is not touched while its popup is open, where
// entries moving under the pointer would be worse than a list 30 s stale.
void SelvaneWindow::LoadSites() {
  store::StoreResult<std::vector<store::Site>> read = store::ReadSitesOfFile(sitesFile_.toStdString());
  if (read.ok()) sites_ = std::move(read.value);
  // Without a saved choice the value is -1, the same mark FollowSites uses for no selection.
  FillSiteChoice(OpenSettings(settingsFile_)->value(kSiteKey, -1).toLongLong());
  // Each call of LoadSites would add another connection, so it must run once only, from the
  // constructor.
  QObject::connect(siteChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Qt reports -1 when nothing is selected; that must not replace the saved site.
    if (index < 0) return;
    auto settings = OpenSettings(settingsFile_);
    // The id is saved, not the position, which shifts when sites are added or deleted.
    settings->setValue(kSiteKey, siteChoice_->itemData(index));
    settings->sync();
    ShowSiteMoon(clock_());
  });
}

void SelvaneWindow::FollowSites() {
  if (siteChoice_->view()->isVisible()) return;
  store::StoreResult<std::vector<store::Site>> read = store::ReadSitesOfFile(sitesFile_.toStdString());
  if (!read.ok()) return;
  // The four-iterator form also compares lengths. Order counts too: entry i of the list must stay
  // sites_[i], since ShowSiteMoon uses the list's index on sites_.
  const bool sameList = std::equal(sites_.begin(), sites_.end(), read.value.begin(), read.value.end(),
                                   [](const store::Site& a, const store::Site& b) {
                                     return a.id == b.id && a.name == b.name;
                                   });
  // A site moved or given another zone keeps its entry, not its old place.
  sites_ = std::move(read.value);
  if (sameList) return;
  // The selection is carried over by id. With A and B listed and B chosen, deleting A leaves B
  // chosen at index 0; deleting B falls back to A. The saved choice is untouched either way.
  const int index = siteChoice_->currentIndex();
  FillSiteChoice(index < 0 ? -1 : siteChoice_->itemData(index).toLongLong());
}

// Chooses chosenId's site, else the first. The saved choice is the user's:
// filling the list is not choosing, so the list stays silent meanwhile.
void SelvaneWindow::FillSiteChoice(std::int64_t chosenId) {
  const QSignalBlocker quiet(siteChoice_);
  siteChoice_->clear();
  for (const store::Site& s : sites_) {
    // Qt selects the first item added to an empty list by itself, which provides the fallback when
    // no id matches.
    siteChoice_->addItem(QString::fromStdString(s.name), QVariant::fromValue<qlonglong>(s.id));
    if (s.id == chosenId) siteChoice_->setCurrentIndex(siteChoice_->count() - 1);
  }
  // With no sites the empty list is hidden and the label beside it carries kNoSiteText.
  siteChoice_->setVisible(!sites_.empty());
}

void SelvaneWindow::ShowSiteMoon(double now) {
  // An empty selection is -1, which cast to an unsigned index would become huge; 0 is passed
  // instead, and SitesMoonLine deals with an empty list.
  const int index = siteChoice_->currentIndex();
  siteMoon_->setText(
      QString::fromStdString(selvane::SitesMoonLine(sites_, index < 0 ? 0 : static_cast<std::size_t>(index), now)));
}

void SelvaneWindow::ShowMonth(int year, int month) {
  calendar_->ShowMonth(year, month);
  QString name = FrenchMonthName(month);
  // Month names are stored in lower case, as French dates need them, and only the title takes a
  // capital. The month must be within 1 to 12, or the name has no first letter; both callers take
  // it from a valid date.
  name[0] = name[0].toUpper();
  monthTitle_->setText(QStringLiteral("%1 %2").arg(name).arg(year));
}

void SelvaneWindow::ShowToday() {
  const QDate today = LocalFromJulianDay(clock_()).date();
  ShowMonth(today.year(), today.month());
}

void SelvaneWindow::StepMonths(int months) {
  // Counting from the 1st lets QDate carry the year: December 2026 plus 1 gives January 2027,
  // minus 12 gives December 2025.
  const QDate shown = QDate(calendar_->Year(), calendar_->Month(), 1).addMonths(months);
  // A step that would leave years 1 to 9999 is ignored and the shown month stays.
  if (shown.isValid() && shown.year() >= 1 && shown.year() <= 9999)
    ShowMonth(shown.year(), shown.month());
}

bool SelvaneWindow::Southern() const { return southern_->isChecked(); }

// Goes through the box, so its handler updates both drawings and saves the choice. Setting the
// value it already has triggers nothing.
void SelvaneWindow::SetSouthern(bool southern) { southern_->setChecked(southern); }

QStringList SelvaneWindow::NextPhaseTexts() const {
  QStringList texts;
  for (QLabel* row : nextPhases_) {
    QString t = row->text();
    // These strings must match the markup ShowNow writes, or tags would be left in the result. A
    // bold title above its date becomes the title, a colon and the date on one line.
    t.replace(QStringLiteral("<br>&nbsp;&nbsp;"), QStringLiteral(" : "));
    t.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
    texts << t;
  }
  return texts;
}

void SelvaneWindow::SaveHemisphere() const {
  auto settings = OpenSettings(settingsFile_);
  // The constructor reads this back and takes anything but "sud" as north.
  settings->setValue(kHemisphereKey, southern_->isChecked() ? "sud" : "nord");
  // Writes to storage now rather than leaving it to Qt's own later moment.
  settings->sync();
}

}  // namespace selvane
