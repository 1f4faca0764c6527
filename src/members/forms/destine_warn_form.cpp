#include "members/forms/destine_warn_form.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "reception/destine_form.h"

namespace {

TDestineWarnFrom* DestineWarnInstance = nullptr;

QString AwokeIni() { return WexoAppFile(QStringLiteral("GridIni/DestineAwoke.ini")); }

// The alert's picture: a rounded note on white; white is left out of the
// window's shape.
QPixmap AlertPicture(const QSize& aSize) {
  QPixmap picture(aSize);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0xc0, 0x80, 0x00));
  p.setBrush(QColor(0xff, 0xf4, 0xd6));
  p.drawRoundedRect(QRect(QPoint(0, 0), aSize - QSize(1, 1)), 8, 8);
  return picture;
}

}  // namespace

std::function<void(QWidget*, int)>& TDestineWarnFrom::OpenDestine() {
  static std::function<void(QWidget*, int)> open = [](QWidget* aOwner, int aPage) {
    TDestineForm form(aOwner);
    form.SetDestinePageType(aPage);
    form.SetID(QString());
    form.exec();
  };
  return open;
}

TDestineWarnFrom* TDestineWarnFrom::Instance() { return DestineWarnInstance; }

void TDestineWarnFrom::ToggleDestineWarnForm() {
  if (DestineWarnInstance) {
    DestineWarnInstance->close();
    return;
  }
  DestineWarnInstance = new TDestineWarnFrom();
  DestineWarnInstance->RefreshNow();
}

TDestineWarnFrom::TDestineWarnFrom()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("DestineWarnFrom"));
  setFixedSize(125, 45);
  setCursor(Qt::PointingHandCursor);
  FPicture = AlertPicture(size());
  setMask(FPicture.createMaskFromColor(Qt::white, Qt::MaskInColor));
  setAcceptDrops(true);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 2, 4, 2);
  root->setSpacing(0);
  auto* row = new QHBoxLayout();
  lblTimeOut = new QLabel(QStringLiteral(u"超时:0"), this);
  lblTimeOut->setStyleSheet(QStringLiteral("color: red;"));
  lblBeCome = new QLabel(QStringLiteral(u"将到:0"), this);
  lblBeCome->setStyleSheet(QStringLiteral("color: blue;"));
  row->addWidget(lblTimeOut);
  row->addWidget(lblBeCome);
  root->addLayout(row);
  lblTotal = new QLabel(QStringLiteral("0"), this);
  lblTotal->setAlignment(Qt::AlignCenter);
  root->addWidget(lblTotal);
  for (QLabel* l : {lblTimeOut, lblBeCome, lblTotal}) l->installEventFilter(this);
  QSettings ini(AwokeIni(), QSettings::IniFormat);
  move(ini.value(QStringLiteral("Awoke/Left"), 200).toInt(), ini.value(QStringLiteral("Awoke/Top"), 0).toInt());
  FWarn = std::make_unique<TDestineWarn>(TDestineWarnSettings::Read(), QDate::currentDate(),
                                         [](const QString& aNumber, const QString& aText) {
                                           SendSMSByFile(aNumber, aText, 1);
                                           DelayProcessMessages(500);
                                         });
  Timer1 = new QTimer(this);
  Timer1->setInterval(30000);
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    RefreshNow();
    Timer1->start();
  });
  Timer1->start();
}

TDestineWarnFrom::~TDestineWarnFrom() {
  if (DestineWarnInstance == this) DestineWarnInstance = nullptr;
}

// Visible only while the business day has reservations; a failed read
// leaves the last counts and is tried again on the next tick.
void TDestineWarnFrom::RefreshNow() {
  bool any = false;
  try {
    any = FWarn->Refresh(QDateTime::currentDateTime());
  } catch (const std::exception&) {
    return;
  }
  if (!any) {
    hide();
    return;
  }
  lblTimeOut->setText(QStringLiteral(u"超时:%1").arg(FWarn->TimedOut()));
  lblBeCome->setText(QStringLiteral(u"将到:%1").arg(FWarn->BeCome()));
  lblTotal->setText(QString::number(FWarn->Total()));
  show();
}

void TDestineWarnFrom::OpenPage(int aPage) {
  hide();
  try {
    OpenDestine()(nullptr, aPage);
  } catch (...) {
    show();
    throw;
  }
  show();
}

void TDestineWarnFrom::mouseDoubleClickEvent(QMouseEvent*) { OpenPage(5); }

void TDestineWarnFrom::paintEvent(QPaintEvent*) { QPainter(this).drawPixmap(0, 0, FPicture); }

// Any drag is taken as a copy; a drop does nothing.
void TDestineWarnFrom::dragEnterEvent(QDragEnterEvent* aEvent) {
  aEvent->setDropAction(Qt::CopyAction);
  aEvent->accept();
}

void TDestineWarnFrom::dropEvent(QDropEvent* aEvent) {
  aEvent->setDropAction(Qt::CopyAction);
  aEvent->accept();
}

bool TDestineWarnFrom::eventFilter(QObject* aWatched, QEvent* aEvent) {
  switch (aEvent->type()) {
    case QEvent::MouseButtonDblClick:
      OpenPage(aWatched == lblBeCome ? 4 : aWatched == lblTimeOut ? 3 : 5);
      return true;
    case QEvent::MouseButtonPress:
      FDragging = true;
      FDragFrom = static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint() - pos();
      return false;
    case QEvent::MouseMove:
      if (FDragging) move(static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint() - FDragFrom);
      return false;
    case QEvent::MouseButtonRelease:
      if (FDragging) KeepOnScreen();
      FDragging = false;
      return false;
    default:
      return QWidget::eventFilter(aWatched, aEvent);
  }
}

void TDestineWarnFrom::KeepOnScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect s = screen->geometry();
  int left = x(), top = y();
  if (left + width() > s.width()) left = s.width() - width();
  else if (left < 0) left = 0;
  if (top + height() > s.height()) top = s.height() - height();
  else if (top < 0) top = 0;
  move(left, top);
}

void TDestineWarnFrom::closeEvent(QCloseEvent* aEvent) {
  QSettings ini(AwokeIni(), QSettings::IniFormat);
  ini.setValue(QStringLiteral("Awoke/Left"), x());
  ini.setValue(QStringLiteral("Awoke/Top"), y());
  QWidget::closeEvent(aEvent);
}
