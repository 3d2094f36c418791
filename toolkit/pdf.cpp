// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files written with QPdfWriter: fonts embedded as subsets, vector text.
// A new file never replaces one that appears meanwhile; a replaced file is
// swapped in only once complete.
#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <algorithm>
#include <cerrno>
#include <string_view>

#include "common/atomic_file.h"
#include "common/system_text.h"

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
  // Drawn in memory, then put in place whole by the one atomic writer: a
  // crash while drawing leaves no half file under the name, and a new-only
  // file never takes the place of one (or of a link) that appears meanwhile.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!Render(buffer, info, draw)) return Fail(reason, "écriture impossible : le dessin n'a pas pu commencer");
  const QByteArray& bytes = buffer.data();
  common::AtomicFile file(path, mode == CreateMode::NewOnly ? common::Placement::NewOnly : common::Placement::Replace);
  file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const common::FileStatus written = file.Commit();
  if (written.error == EEXIST && mode == CreateMode::NewOnly) return Fail(reason, "le fichier existe déjà");
  if (written.step == common::FileStep::Create) return Fail(reason, "création impossible : " + common::FrenchReason(written.error));
  if (!written.ok()) return Fail(reason, "écriture impossible : " + common::FrenchReason(written.error));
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
