// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the program's own widgets, independent of the environment:
// the default locale (month and day names, the calendar's first day) and Qt's
// translation of its standard texts, with the few texts that catalogue lacks.
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <cstring>

#include "toolkit/app.h"
#include "toolkit/detail/common.h"

namespace tk {
namespace {

struct Missing {
  const char* context;
  const char* source;
  const char* french;
};

// Texts Qt 6 shows in its file requester that its French catalogue does not
// carry (the kind of an entry, from the file icon provider).
constexpr Missing kMissingFrench[] = {
    {"QAbstractFileIconProvider", "Folder", "Dossier"},
    {"QAbstractFileIconProvider", "Drive", "Lecteur"},
    {"QAbstractFileIconProvider", "Shortcut", "Raccourci"},
    {"QAbstractFileIconProvider", "Alias", "Alias"},
    {"QAbstractFileIconProvider", "Unknown", "Inconnu"},
    {"QAbstractFileIconProvider", "File Folder", "Dossier de fichiers"},
};

class MissingFrenchTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* sourceText, const char*, int) const override {
    if (context == nullptr || sourceText == nullptr) return {};
    for (const Missing& m : kMissingFrench) {
      if (std::strcmp(m.context, context) == 0 && std::strcmp(m.source, sourceText) == 0)
        return QString::fromUtf8(m.french);
    }
    return {};
  }
  bool isEmpty() const override { return false; }
};

QTranslator* g_missing = nullptr;

}  // namespace

void UseInterfaceLanguage(const std::string& language) {
  if (QCoreApplication::instance() == nullptr) return;
  const QLocale locale(detail::Q(language));
  // An unknown name gives the C locale: leave the environment's then.
  if (locale.language() != QLocale::C) QLocale::setDefault(locale);
  if (g_missing != nullptr) {
    QCoreApplication::removeTranslator(g_missing);
    delete g_missing;
    g_missing = nullptr;
  }
  // Installed before Qt's catalogue, so that a catalogue that has learnt
  // these texts is asked first.
  if (locale.language() == QLocale::French) {
    g_missing = new MissingFrenchTexts(QCoreApplication::instance());
    QCoreApplication::installTranslator(g_missing);
  }
  LoadPlatformTranslation(language);
}

}  // namespace tk
