// TDestineWarnFrom: the small frameless topmost reservation alert ("超时",
// "将到" and the day's total), refreshed every 30 seconds; a double click
// opens the reservation window on the matching page.
#pragma once
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>

#include "members/destine_warn.h"

class QLabel;
class QTimer;

class TDestineWarnFrom : public QWidget {
  Q_OBJECT

 public:
  // Closes the alert when it exists, else creates and shows it.
  static void ToggleDestineWarnForm();
  static TDestineWarnFrom* Instance();
  // The reservation window on a page (3 timed out, 4 reserving, 5 all);
  // replaceable by tests.
  static std::function<void(QWidget* aOwner, int aPage)>& OpenDestine();

  void RefreshNow();
  TDestineWarn& Warn() { return *FWarn; }
  void OpenPage(int aPage);

  QLabel *lblTimeOut, *lblBeCome, *lblTotal;
  QTimer* Timer1;

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* aEvent) override;
  void closeEvent(QCloseEvent* aEvent) override;
  void paintEvent(QPaintEvent* aEvent) override;
  void dragEnterEvent(QDragEnterEvent* aEvent) override;
  void dropEvent(QDropEvent* aEvent) override;

 private:
  TDestineWarnFrom();
  ~TDestineWarnFrom() override;
  void KeepOnScreen();
  std::unique_ptr<TDestineWarn> FWarn;
  QPixmap FPicture;
  QPoint FDragFrom;
  bool FDragging = false;
};
