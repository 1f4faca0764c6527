// TServerOnlineForm: a click-through banner at the top of the screen; the
// room boards show it while automatic dispatch is paused.
#pragma once
#include <QImage>
#include <QPoint>
#include <QString>

#include "foundation/base_form.h"

class QAction;
class QMenu;
class QTimer;

class TServerOnlineForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TServerOnlineForm(QWidget* aOwner = nullptr);
  ~TServerOnlineForm() override;

  int aType() const { return FType; }
  void SetaType(int aValue) { FType = aValue; }

  // The two lines; m_Kind is the one shown.
  QString Line(int aIndex) const { return m_pszbuf[aIndex & 1]; }
  int Kind() const { return m_Kind; }
  bool Highlighted() const { return m_bBack; }
  bool ClickThrough() const;
  bool TopMost() const;
  // What was drawn last (755 x 350).
  const QImage& Surface() const { return FSurface; }

  QMenu* PopupMenu() const { return FMenu; }
  QAction* miTopMost = nullptr;
  QAction* miClickThrough = nullptr;
  QAction* miExit = nullptr;
  QTimer* BlinkTimer() const { return FTimer; }

  // The blink step: the other line, drawn.
  void Blink();

 protected:
  void setVisible(bool aVisible) override;
  void paintEvent(QPaintEvent* aEvent) override;
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseMoveEvent(QMouseEvent* aEvent) override;
  void enterEvent(QEnterEvent* aEvent) override;
  void leaveEvent(QEvent* aEvent) override;
  void contextMenuEvent(QContextMenuEvent* aEvent) override;

 private:
  void DrawLine(const QString& aText, bool aHighlighted);
  void SetTopMost(bool aOn);
  void SetClickThrough();
  // Changes a window flag, showing the window again when it was visible.
  void ChangeFlag(Qt::WindowType aFlag, bool aOn);

  int FType = 0;
  QString m_pszbuf[2];
  int m_Kind = 0;
  bool m_bBack = false;
  QImage FSurface;
  QMenu* FMenu = nullptr;
  QTimer* FTimer = nullptr;
  QPoint FDragOffset;
  bool FReshowing = false;
};
