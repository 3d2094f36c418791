// SPDX-License-Identifier: GPL-3.0-or-later
// Small widget classes behind some controls.
#pragma once
#include <QColor>
#include <QLabel>

namespace tk::detail {

// A hyperlink: text in the normal colour, the hover colour while the pointer
// is over it, a pointing hand, and a control event on a click.
class HyperLinkLabel : public QLabel {
 public:
  HyperLinkLabel(int number, const QString& text, QWidget* parent);
  void SetColors(const QColor& normal, const QColor& hover);
  bool Hovered() const { return hovered_; }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ApplyColor();

  int number_;
  QColor normal_;
  QColor hover_;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace tk::detail
