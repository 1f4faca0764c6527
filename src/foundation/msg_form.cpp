#include "foundation/msg_form.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_app_info.h"
#include "platform/ini_file.h"

namespace {
TMsgForm* GMsgForm = nullptr;

const QString kCrLf = QStringLiteral("\r\n");

QLabel* CaptionLabel(const QString& aText, QWidget* aParent) {
  auto* label = new QLabel(aText, aParent);
  label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  return label;
}
}  // namespace

QString DefaultHelpLink() {
  return QStringLiteral(u"<a href=\"https://kb.wexosoft.cn/\">访问岚舟知识库</a>");
}

TMsgForm::TMsgForm(QWidget* aOwner) : QDialog(aOwner) {
  setWindowTitle(QStringLiteral(u"岚舟温馨提示"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(13);
  setFont(f);
  setFixedSize(610, 199);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(8, 8, 8, 0);
  root->addLayout(top, 1);

  // Main panel: captions, title, version, message and its two buttons.
  auto* main = new QWidget(this);
  main->setObjectName(QStringLiteral("pnlMain"));
  auto* grid = new QGridLayout(main);
  grid->setContentsMargins(0, 0, 8, 0);
  grid->addWidget(CaptionLabel(QStringLiteral(u"标题"), main), 0, 0);
  grid->addWidget(CaptionLabel(QStringLiteral(u"版本"), main), 1, 0);
  grid->addWidget(CaptionLabel(QStringLiteral(u"信息"), main), 2, 0);
  lblTitle = new QLabel(main);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  grid->addWidget(lblTitle, 0, 1, 1, 2);
  lblVersion = new QLabel(main);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  QPalette blue = lblVersion->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  lblVersion->setPalette(blue);
  grid->addWidget(lblVersion, 1, 1, 1, 2);
  mmoMessage = new QPlainTextEdit(main);
  mmoMessage->setObjectName(QStringLiteral("mmoMessage"));
  mmoMessage->setReadOnly(true);
  mmoMessage->setFrameShape(QFrame::NoFrame);
  mmoMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->addWidget(mmoMessage, 2, 1);
  auto* side = new QVBoxLayout;
  btnCopy = new QToolButton(main);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  btnCopy->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  btnCopy->setToolTip(QStringLiteral(u"复制"));
  btnStackTrace = new QToolButton(main);
  btnStackTrace->setObjectName(QStringLiteral("btnStackTrace"));
  btnStackTrace->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
  btnStackTrace->setToolTip(QStringLiteral(u"位置"));
  btnStackTrace->setVisible(false);
  side->addWidget(btnCopy);
  side->addWidget(btnStackTrace);
  side->addStretch();
  grid->addLayout(side, 2, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(2, 1);
  top->addWidget(main, 1);

  // Right panel: the QR code in a bevel.
  auto* bevel = new QFrame(this);
  bevel->setObjectName(QStringLiteral("pnlRight"));
  bevel->setFrameShape(QFrame::Panel);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setFixedSize(156, 156);
  auto* bevelLayout = new QVBoxLayout(bevel);
  bevelLayout->setContentsMargins(2, 2, 2, 2);
  imgQrCode = new QLabel(QStringLiteral(u"扫码获取帮助"), bevel);
  imgQrCode->setObjectName(QStringLiteral("imgQrCode"));
  imgQrCode->setAlignment(Qt::AlignCenter);
  imgQrCode->setScaledContents(true);
  bevelLayout->addWidget(imgQrCode);
  top->addWidget(bevel, 0, Qt::AlignTop);

  // Bottom panel: the help link at the left, btnOK in the middle.
  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("pnlBottom"));
  bottom->setFixedHeight(43);
  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(8, 0, 8, 0);
  llGoToHelp = new QLabel(DefaultHelpLink(), bottom);
  llGoToHelp->setObjectName(QStringLiteral("llGoToHelp"));
  llGoToHelp->setTextFormat(Qt::RichText);
  llGoToHelp->setOpenExternalLinks(false);
  btnOK = new QPushButton(QStringLiteral(u"确认"), bottom);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  QFont bold = btnOK->font();
  bold.setBold(true);
  btnOK->setFont(bold);
  btnOK->setDefault(true);
  row->addWidget(llGoToHelp, 1, Qt::AlignLeft);
  row->addWidget(btnOK, 0, Qt::AlignCenter);
  row->addStretch(1);
  root->addWidget(bottom);

  connect(btnOK, &QPushButton::clicked, this, [this] { done(ID::YES); });
  connect(btnCopy, &QToolButton::clicked, this, &TMsgForm::btnCopyClick);
  connect(btnStackTrace, &QToolButton::clicked, this, &TMsgForm::btnStackTraceClick);
  connect(llGoToHelp, &QLabel::linkActivated, this, &TMsgForm::llGoToHelpLinkClick);

  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
  FormCreate();
}

TMsgForm::~TMsgForm() = default;

void TMsgForm::FormCreate() {
  const QString folder = WexoAppPath();
  QPixmap pixmap;
  if (pixmap.load(folder + QStringLiteral("MsgQrCode.png"))) imgQrCode->setPixmap(pixmap);
  // A missing file or key keeps the design caption.
  const TIniFile file(folder + QStringLiteral("System.ini"));
  llGoToHelp->setText(file.ReadString(QStringLiteral("MsgForm"), QStringLiteral("Link"), llGoToHelp->text()));
}

void TMsgForm::SetTitle(const QString& aValue) {
  FTitle = aValue;
  lblTitle->setText(aValue);
  lblTitle->setToolTip(aValue);
}

void TMsgForm::SetVersion(const QString& aValue) {
  FVersion = aValue;
  lblVersion->setText(aValue);
}

void TMsgForm::SetMsg(const QString& aValue) {
  FMsg = aValue;
  mmoMessage->clear();
  mmoMessage->setPlainText(MessageLines(aValue));
}

void TMsgForm::SetLastExceptionText(const QString& aValue) {
  FLastExceptionText = aValue;
  btnStackTrace->setVisible(!aValue.isEmpty());
}

QString TMsgForm::SupportText() const {
  return QStringLiteral(u"标题:") + FTitle + kCrLf + QStringLiteral(u"版本:") + FVersion + kCrLf +
         QStringLiteral(u"信息:") + FMsg + kCrLf + QStringLiteral(u"位置:") + FLastExceptionText;
}

void TMsgForm::btnCopyClick() {
  QGuiApplication::clipboard()->setText(SupportText());
  QToolTip::showText(btnCopy->mapToGlobal(QPoint(0, btnCopy->height())),
                     QStringLiteral(u"扫码关注并把复制的内容发送到公众号,") + kCrLf + QStringLiteral(u"即可获得帮助"),
                     btnCopy);
}

void TMsgForm::btnStackTraceClick() {
  AppMessageBox(FLastExceptionText, QGuiApplication::applicationDisplayName(), MB::OK);
}

void TMsgForm::llGoToHelpLinkClick(const QString& aLink) { QDesktopServices::openUrl(QUrl(aLink)); }

void TMsgForm::done(int aResult) {
  QToolTip::hideText();
  QDialog::done(aResult);
}

TMsgForm* CurrentMsgForm() { return GMsgForm; }

void ShowMsgForm(const QString& aMsg, const QString& aExceptionText) {
  if (GMsgForm == nullptr) GMsgForm = new TMsgForm();
  struct TRelease {
    ~TRelease() {
      delete GMsgForm;
      GMsgForm = nullptr;
    }
  } release;
  GMsgForm->SetTitle(SystemParameter.ProjectCaption);
  QString version;
  TWexoAppInfo().GetVersion(version);
  GMsgForm->SetVersion(version);
  GMsgForm->SetMsg(aMsg);
  GMsgForm->SetLastExceptionText(aExceptionText);
  GMsgForm->exec();
}

void ShowMsgForm(QWidget* aForm, const QString& aMsg, const QString& aExceptionText) {
  Q_UNUSED(aForm);
  ShowMsgForm(aMsg, aExceptionText);
}
