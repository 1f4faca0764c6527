#include "foundation/affiche_form.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "platform/ini_file.h"

namespace {
const QString FontSection = QStringLiteral("lblCaption");
}

TAfficheForm::TAfficheForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("AfficheForm"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoSystemBackground);
  lblCaption = new QLabel(this);
  lblCaption->setObjectName(QStringLiteral("lblCaption"));
  QFont f(QStringLiteral(u"宋体"));
  f.setPixelSize(35);
  lblCaption->setFont(f);
  lblCaption->setStyleSheet(QStringLiteral("color: #ff00ff;"));
  lblCaption->setContextMenuPolicy(Qt::CustomContextMenu);
  lblCaption->installEventFilter(this);
  lblCaption->move(0, 0);
  pmCaption = new QMenu(this);
  pmCaption->addAction(QStringLiteral(u"隐藏"), this, &QWidget::hide);
  connect(lblCaption, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmCaption->popup(lblCaption->mapToGlobal(p)); });
  tmrStep = new QTimer(this);
  tmrStep->setInterval(200);
  connect(tmrStep, &QTimer::timeout, this, &TAfficheForm::tmrStepTimer);
  FontDialog = new QFontDialog(this);
  FitHeight();
}

TAfficheForm::~TAfficheForm() = default;

QString TAfficheForm::Noties() const { return lblCaption->text(); }

void TAfficheForm::SetNoties(const QString& aText) {
  lblCaption->setText(aText);
  FitHeight();
}

void TAfficheForm::FitHeight() {
  lblCaption->adjustSize();
  resize(width(), lblCaption->height());
}

void TAfficheForm::SetStep(int aStep) {
  if (aStep <= 0 || aStep >= 100) {
    AppMessageBox(QStringLiteral(u"请输入大于0小于100的数字"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  FStep = aStep;
}

void TAfficheForm::Dock() {
  if (!FOwnerF) return;
  const QRect frame = FOwnerF->frameGeometry();
  setGeometry(frame.left(), frame.top() + FOwnerF->height() - height(), frame.width(), height());
}

void TAfficheForm::showEvent(QShowEvent* aEvent) {
  Dock();
  FStep = 5;
  TBaseForm::showEvent(aEvent);
  raise();
  tmrStep->start();
}

void TAfficheForm::tmrStepTimer() {
  const bool running = tmrStep->isActive();
  tmrStep->stop();
  Dock();
  int x = lblCaption->x();
  if (x < -lblCaption->width())
    x = width();
  else
    x -= FStep;
  lblCaption->move(x, 0);
  if (running) tmrStep->start();
}

QString TAfficheForm::StorePath() const { return WexoAppFile(QStringLiteral("GridIni/") + FIniFileName); }

void TAfficheForm::SetIniFileName(const QString& aName) {
  FIniFileName = aName;
  RestoreFont();
}

void TAfficheForm::RestoreFont() {
  if (FIniFileName.isEmpty()) return;
  TIniFile ini(StorePath());
  const QString desc = ini.ReadString(FontSection, QStringLiteral("Font"), QString());
  QFont f;
  if (!desc.isEmpty() && f.fromString(desc)) lblCaption->setFont(f);
  FitHeight();
}

void TAfficheForm::StoreFont() const {
  if (FIniFileName.isEmpty()) return;
  QDir().mkpath(QFileInfo(StorePath()).absolutePath());
  TIniFile ini(StorePath());
  ini.WriteString(FontSection, QStringLiteral("Font"), lblCaption->font().toString());
}

void TAfficheForm::ApplyFont(const QFont& aFont) {
  lblCaption->setFont(aFont);
  FitHeight();
  StoreFont();
}

bool TAfficheForm::eventFilter(QObject* aObject, QEvent* aEvent) {
  if (aObject == lblCaption && aEvent->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton) {
    FontDialog->setCurrentFont(lblCaption->font());
    if (FontDialog->exec() == QDialog::Accepted) ApplyFont(FontDialog->selectedFont());
    return true;
  }
  return TBaseForm::eventFilter(aObject, aEvent);
}
