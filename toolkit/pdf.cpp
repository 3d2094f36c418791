// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files written with QPdfWriter: fonts embedded as subsets, vector text.
// A new file never replaces one that appears meanwhile; a replaced file is
// swapped in only once complete.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <algorithm>
#include <string_view>

#include "common/atomic_file.h"

#include "toolkit/detail/common.h"
#include "toolkit/detail/painter_document.h"
#include "toolkit/document.h"

namespace tk {
namespace {

constexpr int kPdfDpi = 1200;

bool Fail(std::string* reason, const std::string& text) {
  if (reason != nullptr) *reason = text;
  return false;
}

// Draws every page into the device; false when the painter could not start.
bool Render(QIODevice& out, const DocumentInfo& info, const DrawDocument& draw) {
  QPdfWriter writer(&out);
  writer.setResolution(kPdfDpi);
  writer.setTitle(detail::Q(info.title));
  writer.setCreator(detail::Q(info.creator));
  detail::UseA4(writer);
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  {
    detail::PainterDocument document(painter, writer);
    if (draw) draw(document);
  }
  return painter.end();
}

}  // namespace

bool WritePdf(const std::string& path, const DocumentInfo& info, const DrawDocument& draw, CreateMode mode,
              std::string* reason) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    return Fail(reason, "le moteur de rendu n'est pas prêt");
  const QString name = detail::Q(path);
  if (mode == CreateMode::NewOnly) {
    QFile file(name);
    if (file.exists()) return Fail(reason, "le fichier existe déjà");
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
      return Fail(reason, "création impossible : " + detail::S(file.errorString()));
    const bool drawn = Render(file, info, draw);
    file.close();
    if (!drawn || file.error() != QFileDevice::NoError) {
      const std::string why = drawn ? detail::S(file.errorString()) : "le dessin n'a pas pu commencer";
      file.remove();
      return Fail(reason, "écriture impossible : " + why);
    }
    return true;
  }
  // Drawn in memory, then swapped in whole by the one atomic writer.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!Render(buffer, info, draw)) return Fail(reason, "écriture impossible : le dessin n'a pas pu commencer");
  const QByteArray& bytes = buffer.data();
  const common::FileStatus written =
      common::ReplaceFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (written.step == common::FileStep::Create) return Fail(reason, "création impossible : " + written.reason);
  if (!written.ok()) return Fail(reason, "écriture impossible : " + written.reason);
  return true;
}

PictureBox FitPicture(int pictureWidth, int pictureHeight, double x, double y, double w, double h) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || w <= 0 || h <= 0) return {x, y, w, h};
  const double scale = std::min(w / pictureWidth, h / pictureHeight);
  const double fw = pictureWidth * scale;
  const double fh = pictureHeight * scale;
  return {x + (w - fw) / 2, y + (h - fh) / 2, fw, fh};
}

}  // namespace tk
