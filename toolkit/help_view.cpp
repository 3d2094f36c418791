// SPDX-License-Identifier: GPL-3.0-or-later
// The help view: a QTextBrowser whose pages come from memory, never from files.
#include "toolkit/help_view.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <utility>

#include "toolkit/detail/common.h"
#include "toolkit/detail/control_registry.h"
#include "toolkit/programs.h"

namespace tk {
namespace detail {
namespace {

class HelpBrowser : public QTextBrowser {
 public:
  HelpBrowser(std::vector<HelpPage> pages, QWidget* parent) : QTextBrowser(parent), pages_(std::move(pages)) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { Follow(link); });
    TakeLinkColour();
  }

  void Follow(const QUrl& link) {
    if (!link.scheme().isEmpty()) {
      OpenDocument(S(link.toString()));
      return;
    }
    const QUrl target = source().resolved(link);
    if (Page(target) == nullptr) return;  // a page the guide does not have
    setSource(target);
  }

  // A page takes its links' colour when it is read, from the application's
  // palette unless told: the view's own palette (the night's red, say) is
  // told through the page's style, and the page shown is read again.
  void changeEvent(QEvent* event) override {
    QTextBrowser::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || !TakeLinkColour() || source().isEmpty()) return;
    const int down = verticalScrollBar()->value();
    reload();
    verticalScrollBar()->setValue(down);
  }

  QVariant loadResource(int type, const QUrl& name) override {
    if (type == QTextDocument::HtmlResource) {
      if (const HelpPage* page = Page(name)) return Q(page->html);
      return QString();
    }
    // Pictures and style sheets are not part of the guide; nothing is read from disk.
    return QVariant();
  }

 private:
  // Whether the colour changed.
  bool TakeLinkColour() {
    const QString style = QStringLiteral("a { color: %1; }").arg(palette().color(QPalette::Link).name());
    if (document()->defaultStyleSheet() == style) return false;
    document()->setDefaultStyleSheet(style);
    return true;
  }

  const HelpPage* Page(const QUrl& url) const {
    const std::string name = S(url.path());
    for (const HelpPage& page : pages_) {
      if (page.name == name) return &page;
    }
    return nullptr;
  }

  std::vector<HelpPage> pages_;
};

HelpBrowser* Browser(int control) { return static_cast<HelpBrowser*>(WidgetOf(control, ControlKind::HelpView)); }

}  // namespace
}  // namespace detail

Control HelpViewControl(std::optional<Control> wantedControl, int x, int y, int w, int h, const std::vector<HelpPage>& pages, const std::string& first) {
  int control = wantedControl ? wantedControl->id : detail::kAny;
  int window = 0;
  QWidget* parent = detail::BeginControl(control, window);
  if (parent == nullptr) return Control{0};
  auto* browser = new detail::HelpBrowser(pages, parent);
  detail::RegisterControl(control, detail::ControlKind::HelpView, browser, window, x, y, w, h);
  browser->setSource(QUrl(detail::Q(first)));
  return Control{control};
}

std::string HelpViewSource(Control control) {
  detail::HelpBrowser* browser = detail::Browser(control.id);
  return browser != nullptr ? detail::S(browser->source().toString()) : std::string();
}

void ShowHelpPage(Control control, const std::string& link) {
  if (detail::HelpBrowser* browser = detail::Browser(control.id)) browser->Follow(QUrl(detail::Q(link)));
}

std::string HelpViewTitle(Control control) {
  detail::HelpBrowser* browser = detail::Browser(control.id);
  return browser != nullptr ? detail::S(browser->documentTitle()) : std::string();
}

}  // namespace tk
