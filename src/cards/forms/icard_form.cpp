/*
 * Shows a card reader's settings and lets the user test, read and write cards, run a timed batch
 * of writes and print the visual card. ShowSettings fills the boxes from FReader->Settings(), and
 * the handlers that depend on those settings call TakeSettings before they call the reader.
 * Results come back through FReader->OnInfo and ShowInfo, which refresh the message list, the data
 * box and the button panel. The batch runs from btnAutoWriteCardClick through tmrAutoWriteCard to
 * TimerTick. Printing and designing share one template file and a one-row data set built from
 * CardID and MemberName.
 */
#include "cards/forms/icard_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "cards/icard_reader.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"

namespace {

QPushButton* Button(const QString& aText, const char* aName, QWidget* aParent) {
  auto* b = new QPushButton(aText, aParent);
  b->setObjectName(QString::fromLatin1(aName));
  return b;
}

// With aDigits the validator lets through digits or nothing, so "12" is accepted and "-1" or "1a"
// is not. An empty box stays valid and the length is unlimited, so whoever converts the text must
// still handle a failed conversion.
QLineEdit* Edit(const char* aName, QWidget* aParent, bool aDigits = false) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(QString::fromLatin1(aName));
  if (aDigits)
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
  return e;
}

QCheckBox* Check(const QString& aText, const char* aName, QWidget* aParent) {
  auto* c = new QCheckBox(aText, aParent);
  c->setObjectName(QString::fromLatin1(aName));
  return c;
}

// Adding items to an empty combo box selects the first one, so a new box starts at index 0 until
// ShowSettings moves it.
QComboBox* Combo(const char* aName, const QStringList& aItems, QWidget* aParent) {
  auto* c = new QComboBox(aParent);
  c->setObjectName(QString::fromLatin1(aName));
  c->addItems(aItems);
  return c;
}

// Takes a cbType index, which works because the rows of ICardReaderKindTexts are used as the ick
// values themselves; the same index is stored as Settings().Key. Reordering the texts without the
// constants would switch panels for the wrong reader.
bool IsViewCardKind(int aKind) { return aKind == ickViewCardTCP300 || aKind == ickViewCardTCP400; }

// The one-row data set the view card template prints; aCard outlives the report's use of it.
void BindViewCard(TReport& aReport, TClientDataSet& aCard, const QString& aCardID, const QString& aName) {
  // The field names and the data set name below are what the report can refer to, so renaming one
  // also means changing the saved template. The definitions must come before CreateDataSet, and
  // the appended values follow their order: card number, then name.
  aCard.FieldDefs().Add(QStringLiteral(u"卡号"), ftString, 50);
  aCard.FieldDefs().Add(QStringLiteral(u"姓名"), ftString, 50);
  aCard.CreateDataSet();
  aCard.AppendRecord({Variant(aCardID), Variant(aName)});
  aReport.BindDataSet(QStringLiteral(u"可视卡"), &aCard);
}

}  // namespace

// Both btnDesignClick and Print take the path from here, so a design is looked for where printing
// later loads it.
QString ViewCardTemplateFile() { return WexoAppFile(QStringLiteral("Report\\ViewCard.fr3")); }

// FReader is set before anything else because ShowSettings and the handlers dereference it
// unchecked. A reader passed in stays the caller's; FOwnReader is filled only when none is given.
TICardForm::TICardForm(TICardReader* aReader, QWidget* aOwner) : TBaseForm(aOwner) {
  if (!aReader) FOwnReader = std::make_unique<TICardReader>();
  FReader = aReader ? aReader : FOwnReader.get();
  setObjectName(QStringLiteral("ICardForm"));
  setWindowTitle(QStringLiteral(u"IC卡操作  4442"));
  BuildControls();
  ShowSettings();
  // OnInfo holds a single handler, so this assignment replaces an earlier one. The lambda keeps a
  // pointer to this window, which is why the destructor clears it.
  FReader->OnInfo = [this] { ShowInfo(); };
  // Shows the messages the reader gathered before the window opened, for which no OnInfo call will
  // come any more.
  ShowInfo();
  // ShowSettings set the combo box before the connection below existed, so the panels are matched
  // to the reader kind by hand once.
  cbTypeChange();
  connect(cbType, &QComboBox::currentIndexChanged, this, [this] { cbTypeChange(); });
  // The report receives the address of card and both are locals of this lambda, so the designer
  // must be finished with them when Design returns.
  OpenDesigner = [this](const QString& aTemplate) {
    TReport report;
    if (QFile::exists(aTemplate)) report.LoadFromFile(aTemplate);
    // Set whether or not the file was loaded, so a report started from nothing still carries the
    // template's path.
    report.SetFileName(aTemplate);
    TClientDataSet card;
    BindViewCard(report, card, CardID, MemberName);
    TReportDesignerForm::Design(report, this);
  };
}

// A reader that was passed in may live on after the window; without this its next message would
// call ShowInfo on a destroyed object. The window's own reader still exists here, since members
// are destroyed after this body.
TICardForm::~TICardForm() {
  if (FReader) FReader->OnInfo = nullptr;
}

// Builds the four tab pages first and connects the signals last. The pages are created without a
// parent, and addTab takes them over. Setting values belongs to ShowSettings, so this needs no
// reader until a signal fires.
void TICardForm::BuildControls() {
  resize(620, 520);
  auto* top = new QVBoxLayout(this);
  pcMain = new QTabWidget(this);
  pcMain->setObjectName(QStringLiteral("pcMain"));
  top->addWidget(pcMain);

  // 基础设置
  tsBase = new QWidget;
  tsBase->setObjectName(QStringLiteral("tsBase"));
  auto* base = new QGridLayout(tsBase);
  auto* settings = new QFormLayout;
  cbType = Combo("cbType", ICardReaderKindTexts(), tsBase);
  QStringList coms;
  for (int i = 0; i < 10; ++i) coms << QString::number(i);
  cbCom = Combo("cbCom", coms, tsBase);
  // The list offers 0 to 9; being editable, the box also takes a higher port or other text, which
  // ViewCardPort has to allow for.
  cbCom->setEditable(true);
  cbBaud = Combo("cbBaud",
                 {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                  QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")},
                 tsBase);
  settings->addRow(QStringLiteral(u"类型"), cbType);
  settings->addRow(QStringLiteral(u"串口"), cbCom);
  settings->addRow(QStringLiteral(u"波特率"), cbBaud);
  pnlCard = new QWidget(tsBase);
  pnlCard->setObjectName(QStringLiteral("pnlCard"));
  auto* card = new QFormLayout(pnlCard);
  card->setContentsMargins(0, 0, 0, 0);
  edtPassword = Edit("edtPassword", pnlCard);
  edtNewPassword = Edit("edtNewPassword", pnlCard);
  edtOffset = Edit("edtOffset", pnlCard);
  // Display only: TakeSettings writes back the same text that ShowSettings put here.
  edtOffset->setReadOnly(true);
  card->addRow(QStringLiteral(u"密码"), edtPassword);
  card->addRow(QStringLiteral(u"密码"), edtNewPassword);
  card->addRow(QStringLiteral(u"偏移"), edtOffset);
  // Sits in the same column as pnlCard, and cbTypeChange shows just one of the two.
  pnlViewCard = new QWidget(tsBase);
  pnlViewCard->setObjectName(QStringLiteral("pnlViewCard"));
  auto* view = new QFormLayout(pnlViewCard);
  view->setContentsMargins(0, 0, 0, 0);
  cbCodeNum =
      Combo("cbCodeNum", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, pnlViewCard);
  cbDataType =
      Combo("cbDataType", {QStringLiteral("ISO"), QStringLiteral("JIS-2"), QStringLiteral("Reverse7")},
            pnlViewCard);
  cbReadAndWriteType = Combo(
      "cbReadAndWriteType",
      {QStringLiteral(u"无卡则等待插卡"), QStringLiteral(u"无卡则立即返回"), QStringLiteral(u"读磁条缓冲区")},
      pnlViewCard);
  view->addRow(QStringLiteral(u"磁条轨道"), cbCodeNum);
  view->addRow(QStringLiteral(u"数据类型"), cbDataType);
  view->addRow(QStringLiteral(u"读写类型"), cbReadAndWriteType);
  auto* panels = new QVBoxLayout;
  panels->addLayout(settings);
  panels->addWidget(pnlCard);
  panels->addWidget(pnlViewCard);
  auto* data = new QFormLayout;
  edtLength = Edit("edtLength", tsBase);
  edtData = Edit("edtData", tsBase);
  data->addRow(QStringLiteral(u"长度"), edtLength);
  data->addRow(QStringLiteral(u"内容"), edtData);
  panels->addLayout(data);
  panels->addStretch();
  lbInfo = new QListWidget(tsBase);
  lbInfo->setObjectName(QStringLiteral("lbInfo"));
  base->addLayout(panels, 0, 0);
  base->addWidget(lbInfo, 0, 1);
  base->setColumnStretch(1, 1);
  // The four buttons share a panel so that ShowInfo can disable them together, while refresh,
  // reset and return on tsBase stay usable.
  pnlButton = new QWidget(tsBase);
  pnlButton->setObjectName(QStringLiteral("pnlButton"));
  auto* buttons = new QHBoxLayout(pnlButton);
  buttons->setContentsMargins(0, 0, 0, 0);
  bbtnCheck = Button(QStringLiteral(u"测卡"), "bbtnCheck", pnlButton);
  bbtnRead = Button(QStringLiteral(u"读卡"), "bbtnRead", pnlButton);
  bbtnWrite = Button(QStringLiteral(u"写卡"), "bbtnWrite", pnlButton);
  bbtnSave = Button(QStringLiteral(u"保存设置"), "bbtnSave", pnlButton);
  for (QPushButton* b : {bbtnCheck, bbtnRead, bbtnWrite, bbtnSave}) buttons->addWidget(b);
  auto* row = new QHBoxLayout;
  row->addWidget(pnlButton);
  bbtnRefresh = Button(QStringLiteral(u"刷新"), "bbtnRefresh", tsBase);
  bbtnRest = Button(QStringLiteral(u"复位"), "bbtnRest", tsBase);
  bbtnClose = Button(QStringLiteral(u"返回(&R)"), "bbtnClose", tsBase);
  row->addWidget(bbtnRefresh);
  row->addWidget(bbtnRest);
  row->addStretch();
  row->addWidget(bbtnClose);
  base->addLayout(row, 1, 0, 1, 2);
  pcMain->addTab(tsBase, QStringLiteral(u"基础设置"));

  // 更多设置
  tsMore = new QWidget;
  tsMore->setObjectName(QStringLiteral("tsMore"));
  auto* more = new QGridLayout(tsMore);
  cbIsUseBKey = Check(QStringLiteral(u"使用B类密码"), "cbIsUseBKey", tsMore);
  cbOnlyReadSN = Check(QStringLiteral(u"明华只读序列号"), "cbOnlyReadSN", tsMore);
  cbIDCompletion = Check(QStringLiteral(u"卡号根据长度补齐"), "cbIDCompletion", tsMore);
  chUseOffsetBy280 = Check(QStringLiteral(u"280读卡器使用偏移"), "chUseOffsetBy280", tsMore);
  chWriteDataByOffset = Check(QStringLiteral(u"根据偏移位置写卡"), "chWriteDataByOffset", tsMore);
  chkReadDataByOffset2 =
      Check(QStringLiteral(u"读取偏移2数据(当偏移1数据为空时)"), "chkReadDataByOffset2", tsMore);
  edtSecondOffset = Edit("edtSecondOffset", tsMore, true);
  cbIsUsePrefix = Check(QStringLiteral(u"启用前缀"), "cbIsUsePrefix", tsMore);
  edtPrefix = Edit("edtPrefix", tsMore);
  cbIsOnlySaveID = Check(QStringLiteral(u"启用只读卡号"), "cbIsOnlySaveID", tsMore);
  cbIsReversalCard = Check(QStringLiteral(u"反转读取卡号"), "cbIsReversalCard", tsMore);
  cbReadBlock2 = Check(QStringLiteral(u"读取扇区2数据"), "cbReadBlock2", tsMore);
  edtBlock2Offset = Edit("edtBlock2Offset", tsMore, true);
  edtBlock2Length = Edit("edtBlock2Length", tsMore, true);
  cbUseAssistCode = Check(QStringLiteral(u"辅助磁条轨道"), "cbUseAssistCode", tsMore);
  cbOtherCodeNum =
      Combo("cbOtherCodeNum", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, tsMore);
  bbtnChangePwd = Button(QStringLiteral(u"改密码"), "bbtnChangePwd", tsMore);
  bbtnChangePwd->hide();
  // r is the next free grid row, and r++ stands on the last widget of a row so that its neighbours
  // share the number. The five boxes of the loop take rows 0 to 4, the second offset with its edit
  // row 5, the prefix pair row 6, and the password button row 11.
  int r = 0;
  for (QCheckBox* c : {cbIsUseBKey, cbOnlyReadSN, cbIDCompletion, chUseOffsetBy280, chWriteDataByOffset})
    more->addWidget(c, r++, 0);
  more->addWidget(chkReadDataByOffset2, r, 0);
  more->addWidget(edtSecondOffset, r++, 1);
  more->addWidget(cbIsUsePrefix, r, 0);
  more->addWidget(edtPrefix, r++, 1);
  more->addWidget(cbIsOnlySaveID, r++, 0);
  more->addWidget(cbIsReversalCard, r++, 0);
  more->addWidget(cbReadBlock2, r, 0);
  more->addWidget(edtBlock2Offset, r, 1);
  more->addWidget(edtBlock2Length, r++, 2);
  more->addWidget(cbUseAssistCode, r, 0);
  more->addWidget(cbOtherCodeNum, r++, 1);
  more->addWidget(bbtnChangePwd, r++, 0);
  // r is 12 here, an empty row that takes the spare height and keeps the rows above it together at
  // the top.
  more->setRowStretch(r, 1);
  pcMain->addTab(tsMore, QStringLiteral(u"更多设置"));

  // 写卡设置
  tsAuto = new QWidget;
  tsAuto->setObjectName(QStringLiteral("tsAuto"));
  auto* autoPage = new QVBoxLayout(tsAuto);
  auto* group = new QGroupBox(QStringLiteral(u"卡号"), tsAuto);
  auto* g = new QGridLayout(group);
  edtAmount = Edit("edtAmount", group, true);
  edtFirst = Edit("edtFirst", group, true);
  edtDigit = Edit("edtDigit", group, true);
  edtStart = Edit("edtStart", group, true);
  edtNumber1 = Edit("edtNumber1", group, true);
  edtNumber2 = Edit("edtNumber2", group, true);
  edtMantissa1 = Edit("edtMantissa1", group, true);
  edtMantissa2 = Edit("edtMantissa2", group, true);
  edtMantissa3 = Edit("edtMantissa3", group, true);
  edtInterval = Edit("edtInterval", group, true);
  // The interval is in seconds and is not part of the reader settings, so a new window starts at 3
  // whatever was used before.
  edtInterval->setText(QStringLiteral("3"));
  auto label = [&](const QString& aText, int aRow, int aColumn) {
    g->addWidget(new QLabel(aText, group), aRow, aColumn);
  };
  label(QStringLiteral(u"数量"), 0, 0);
  g->addWidget(edtAmount, 0, 1);
  label(QStringLiteral(u"前    缀"), 0, 2);
  g->addWidget(edtFirst, 0, 3);
  label(QStringLiteral(u"长度"), 1, 0);
  g->addWidget(edtDigit, 1, 1);
  label(QStringLiteral(u"起始编号"), 1, 2);
  g->addWidget(edtStart, 1, 3);
  label(QStringLiteral(u"跳过的数字"), 2, 0);
  g->addWidget(edtNumber1, 2, 1);
  g->addWidget(edtNumber2, 2, 2);
  label(QStringLiteral(u"跳过的尾数"), 3, 0);
  g->addWidget(edtMantissa1, 3, 1);
  g->addWidget(edtMantissa2, 3, 2);
  g->addWidget(edtMantissa3, 3, 3);
  label(QStringLiteral(u"写卡间隔"), 4, 0);
  g->addWidget(edtInterval, 4, 1);
  autoPage->addWidget(group);
  autoPage->addWidget(new QLabel(QStringLiteral(u"注意: 建议少量多批次新增发卡（每次50张最佳）"), tsAuto));
  auto* autoButtons = new QHBoxLayout;
  btnAutoWriteCard = Button(QStringLiteral(u"自动写卡"), "btnAutoWriteCard", tsAuto);
  btnAutoCreateCardNumber = Button(QStringLiteral(u"生成卡号"), "btnAutoCreateCardNumber", tsAuto);
  autoButtons->addWidget(btnAutoCreateCardNumber);
  autoButtons->addWidget(btnAutoWriteCard);
  autoButtons->addStretch();
  autoPage->addLayout(autoButtons);
  lblCurCardID = new QLabel(tsAuto);
  lblCurCardID->setObjectName(QStringLiteral("lblCurCardID"));
  // Stays hidden until ShowWriterLabel finds that FWriter has something to show.
  lblCurCardID->hide();
  autoPage->addWidget(lblCurCardID);
  autoPage->addStretch();
  pcMain->addTab(tsAuto, QStringLiteral(u"写卡设置"));

  // 可视卡
  tsViewCard = new QWidget;
  tsViewCard->setObjectName(QStringLiteral("tsViewCard"));
  auto* vc = new QFormLayout(tsViewCard);
  edtPrinter = Edit("edtPrinter", tsViewCard);
  cbPrint = Check(QStringLiteral(u"写入成功打印"), "cbPrint", tsViewCard);
  edtName = Edit("edtName", tsViewCard);
  vc->addRow(QStringLiteral(u"打印机"), edtPrinter);
  vc->addRow(QString(), cbPrint);
  vc->addRow(QStringLiteral(u"姓名"), edtName);
  btnDesign = Button(QStringLiteral(u"设计打印样式"), "btnDesign", tsViewCard);
  btnInCard = Button(QStringLiteral(u"进卡(CTRL+F11)"), "btnInCard", tsViewCard);
  btnOutCard = Button(QStringLiteral(u"退卡(CTRL+F12)"), "btnOutCard", tsViewCard);
  btnCleanCard = Button(QStringLiteral(u"擦除(SHIFT+C)"), "btnCleanCard", tsViewCard);
  auto* vcButtons = new QHBoxLayout;
  for (QPushButton* b : {btnDesign, btnInCard, btnOutCard, btnCleanCard}) vcButtons->addWidget(b);
  vc->addRow(vcButtons);
  pcMain->addTab(tsViewCard, QStringLiteral(u"可视卡"));

  // Only created here; btnAutoWriteCardClick starts it and TimerTick restarts it after a card.
  tmrAutoWriteCard = new QTimer(this);
  tmrAutoWriteCard->setObjectName(QStringLiteral("tmrAutoWriteCard"));
  connect(tmrAutoWriteCard, &QTimer::timeout, this, [this] { TimerTick(); });

  connect(bbtnCheck, &QPushButton::clicked, this, [this] { bbtnCheckClick(); });
  connect(bbtnRead, &QPushButton::clicked, this, [this] { bbtnReadClick(); });
  connect(bbtnWrite, &QPushButton::clicked, this, [this] { bbtnWriteClick(); });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { bbtnSaveClick(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { bbtnRefreshClick(); });
  connect(bbtnRest, &QPushButton::clicked, this, [this] { bbtnRestClick(); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(bbtnChangePwd, &QPushButton::clicked, this, [this] { bbtnChangePwdClick(); });
  // Unlike the other boxes, this one reaches the settings at the moment it is toggled, without
  // waiting for TakeSettings. It also fires while ShowSettings runs, where it merely stores the
  // value just read.
  connect(cbIsReversalCard, &QCheckBox::toggled, this,
          [this](bool aOn) { FReader->Settings().IsReversalCard = aOn; });
  connect(btnAutoCreateCardNumber, &QPushButton::clicked, this, [this] { btnAutoCreateCardNumberClick(); });
  connect(btnAutoWriteCard, &QPushButton::clicked, this, [this] { btnAutoWriteCardClick(); });
  connect(btnInCard, &QPushButton::clicked, this, [this] { btnInCardClick(); });
  connect(btnOutCard, &QPushButton::clicked, this, [this] { btnOutCardClick(); });
  connect(btnCleanCard, &QPushButton::clicked, this, [this] { btnCleanCardClick(); });
  connect(btnDesign, &QPushButton::clicked, this, [this] { btnDesignClick(); });
}

// Counterpart of TakeSettings. A new setting needs a line in both: missing here, the control's
// initial value would overwrite the stored one at the next TakeSettings.
void TICardForm::ShowSettings() {
  const TICardSettings& s = FReader->Settings();
  cbType->setCurrentIndex(s.Key);
  cbCom->setCurrentText(s.Com);
  // This box is not editable, so setCurrentText selects only a listed rate. A stored "14400" would
  // leave the first entry, "4800", selected, and TakeSettings would then put "4800" into the
  // settings.
  cbBaud->setCurrentText(s.Baud);
  edtPassword->setText(s.Password);
  edtOffset->setText(s.Offset);
  edtLength->setText(s.IDLength);
  cbCodeNum->setCurrentIndex(s.CodeNumIndex);
  cbOtherCodeNum->setCurrentIndex(s.AssistCodeNumIndex);
  cbUseAssistCode->setChecked(s.IsUseAssistCode);
  cbDataType->setCurrentText(s.DataType);
  cbReadAndWriteType->setCurrentText(s.ReadAndWriteType);
  cbOnlyReadSN->setChecked(s.IsMFOnlyReadSN);
  cbIsUseBKey->setChecked(s.IsDCUseBKey);
  cbIDCompletion->setChecked(s.IsIDCompletion);
  chUseOffsetBy280->setChecked(s.IsUseOffsetBy280);
  chWriteDataByOffset->setChecked(s.IsWriteDataByOffset);
  chkReadDataByOffset2->setChecked(s.IsReadDataByOffset2);
  edtSecondOffset->setText(s.SecondOffset);
  cbIsReversalCard->setChecked(s.IsReversalCard);
  cbReadBlock2->setChecked(s.IsReadBlock2);
  edtBlock2Offset->setText(s.Block2Offset);
  edtBlock2Length->setText(s.Block2Length);
  cbIsUsePrefix->setChecked(s.IsUsePrefix);
  edtPrefix->setText(s.CardPrefix);
  cbIsOnlySaveID->setChecked(s.IsOnlySaveID);
  cbPrint->setChecked(s.IsPrintViewCard);
  edtPrinter->setText(s.ViewCardPrinterName);
  edtName->setText(s.ViewCardMemberName);
  edtData->setText(FReader->Data());
}

// The controls into the instance's settings.
void TICardForm::TakeSettings() {
  // Changes the reader's settings in memory; they are stored only when bbtnSaveClick calls Save.
  TICardSettings& s = FReader->Settings();
  s.Key = cbType->currentIndex();
  s.Com = cbCom->currentText();
  s.Baud = cbBaud->currentText();
  s.Password = edtPassword->text();
  s.Offset = edtOffset->text();
  s.IDLength = edtLength->text();
  // The track is kept both as text and as index, taken from the same box so that they agree: the
  // entry "2" gives CodeNum "2" and CodeNumIndex 1. ShowSettings restores the box from the index.
  s.CodeNum = cbCodeNum->currentText();
  s.CodeNumIndex = cbCodeNum->currentIndex();
  s.AssistCodeNumIndex = cbOtherCodeNum->currentIndex();
  s.IsUseAssistCode = cbUseAssistCode->isChecked();
  s.DataType = cbDataType->currentText();
  s.ReadAndWriteType = cbReadAndWriteType->currentText();
  s.IsMFOnlyReadSN = cbOnlyReadSN->isChecked();
  s.IsDCUseBKey = cbIsUseBKey->isChecked();
  s.IsIDCompletion = cbIDCompletion->isChecked();
  s.IsUseOffsetBy280 = chUseOffsetBy280->isChecked();
  s.IsWriteDataByOffset = chWriteDataByOffset->isChecked();
  s.IsReadDataByOffset2 = chkReadDataByOffset2->isChecked();
  s.SecondOffset = edtSecondOffset->text();
  s.IsReversalCard = cbIsReversalCard->isChecked();
  s.IsReadBlock2 = cbReadBlock2->isChecked();
  s.Block2Offset = edtBlock2Offset->text();
  s.Block2Length = edtBlock2Length->text();
  s.IsUsePrefix = cbIsUsePrefix->isChecked();
  s.CardPrefix = edtPrefix->text();
  s.IsOnlySaveID = cbIsOnlySaveID->isChecked();
  s.IsPrintViewCard = cbPrint->isChecked();
  s.ViewCardPrinterName = edtPrinter->text();
  s.ViewCardMemberName = edtName->text();
  // Comes last so that the reader applies the complete set and not a mixture of old and new
  // values.
  FReader->ApplySettings();
}

// Runs as the OnInfo callback and again at the end of several handlers, so it rebuilds everything
// from the reader and can be repeated freely.
void TICardForm::ShowInfo() {
  lbInfo->clear();
  lbInfo->addItems(FReader->Info());
  if (lbInfo->count() > 0) lbInfo->scrollToBottom();
  // Replaces whatever was typed in the box with the reader's data, so a handler that needs the
  // typed text must take it before this runs.
  edtData->setText(FReader->Data());
  pnlButton->setEnabled(FReader->ButtonsEnabled());
}

// Shows the track options and the reset button for the two visual card kinds and the password
// panel for any other index, including -1 when nothing is selected.
void TICardForm::cbTypeChange() {
  const bool view = IsViewCardKind(cbType->currentIndex());
  pnlCard->setVisible(!view);
  pnlViewCard->setVisible(view);
  bbtnRest->setVisible(view);
}

// Does not call ShowInfo itself: the outcome appears when the reader reports through OnInfo.
void TICardForm::bbtnCheckClick() {
  TakeSettings();
  FReader->CheckCard();
}

// The number read reaches edtData through FReader->Data() in ShowInfo; the local text only serves
// as the call's output argument.
void TICardForm::bbtnReadClick() {
  TakeSettings();
  QString text;
  FReader->ReadAsciiData(text);
  EjectViewCard();
  // Must precede ShowInfo, which copies ButtonsEnabled to pnlButton; in the other order the panel
  // could stay disabled.
  FReader->SetButtonsEnabled(true);
  ShowInfo();
}

void TICardForm::bbtnWriteClick() {
  TakeSettings();
  // Copied before the write, because a message raised during it runs ShowInfo and overwrites the
  // box.
  const QString text = edtData->text();
  FReader->WriteAsciiData(text);
  EjectViewCard();
  FReader->SetButtonsEnabled(true);
  ShowInfo();
}

void TICardForm::bbtnSaveClick() {
  bbtnSave->setEnabled(false);
  TakeSettings();
  FReader->Settings().Save();
  bbtnSave->setEnabled(true);
}

// The boxes are taken over before the reader is closed and initialised again, so a changed port or
// speed is already in the settings when InitReader runs.
void TICardForm::bbtnRefreshClick() {
  TakeSettings();
  FReader->CloseReader();
  FReader->InitReader();
}

void TICardForm::bbtnRestClick() {
  TakeSettings();
  FReader->ResetTCP300();
}

// The current password travels with the settings through TakeSettings, while the new one is passed
// directly and is never stored there by this window.
void TICardForm::bbtnChangePwdClick() {
  TakeSettings();
  FReader->ChangeCardSecurityCode(edtNewPassword->text());
}

void TICardForm::ShowWriterLabel() {
  lblCurCardID->setText(FWriter.Label());
  lblCurCardID->setVisible(FWriter.LabelShown());
}

void TICardForm::btnAutoCreateCardNumberClick() {
  // The nine texts are matched to the batch's members by position, so their order here must follow
  // the order of the declaration.
  TCardNumberBatch b{edtAmount->text(),    edtFirst->text(),     edtDigit->text(),
                     edtStart->text(),     edtNumber1->text(),   edtNumber2->text(),
                     edtMantissa1->text(), edtMantissa2->text(), edtMantissa3->text()};
  const QString message = FWriter.CreateCardNumbers(b);
  // An empty message means there is nothing to tell the user; the label is refreshed in both
  // cases.
  if (!message.isEmpty()) AppInfo(message);
  ShowWriterLabel();
}

// Starts or stops the batch with the same button. The first card is written one full interval
// after the start.
void TICardForm::btnAutoWriteCardClick() {
  bool ok = false;
  const int seconds = edtInterval->text().trimmed().toInt(&ok);
  // An empty or unconvertible interval counts as 10 seconds: "3" gives 3000 ms, "" gives 10000 ms.
  // The value is read only here, so editing the box during a run changes nothing until the button
  // is pressed again.
  tmrAutoWriteCard->setInterval((ok ? seconds : 10) * 1000);
  if (tmrAutoWriteCard->isActive())
    tmrAutoWriteCard->stop();
  else
    tmrAutoWriteCard->start();
  // No new numbers can be generated from the button while the timer runs, so the batch being
  // written is not replaced halfway.
  btnAutoCreateCardNumber->setEnabled(!tmrAutoWriteCard->isActive());
}

// Writes one card per tick. The timer is stopped first so that a slow write cannot be overlapped
// by the next tick, and it restarts only when the writer reports more cards. The pause is
// therefore counted from the end of one write to the start of the next.
void TICardForm::TimerTick() {
  tmrAutoWriteCard->stop();
  TakeSettings();
  const bool more = FWriter.AutoWriteNextCard(*FReader);
  FReader->SetButtonsEnabled(true);
  ShowWriterLabel();
  ShowInfo();
  if (more)
    tmrAutoWriteCard->start();
  else
    btnAutoCreateCardNumber->setEnabled(true);
}

// Reads the port straight from the box, so a newly typed one counts without TakeSettings. " 4 "
// gives 4, while "COM4" or an empty box gives the default 3.
int TICardForm::ViewCardPort() const {
  bool ok = false;
  const int port = cbCom->currentText().trimmed().toInt(&ok);
  return ok ? port : 3;
}

void TICardForm::btnInCardClick() { FReader->FeedTCP400Card(ViewCardPort()); }
void TICardForm::btnOutCardClick() { EjectViewCard(); }
void TICardForm::btnCleanCardClick() { FReader->EraseTCP400Card(ViewCardPort()); }

// The designer opens whether or not the template exists. When it is missing, the user is told
// where to save it, and sample values replace CardID and MemberName so that the report has a row
// to show; they stay there until PrintCard or other code sets new ones.
void TICardForm::btnDesignClick() {
  const QString path = ViewCardTemplateFile();
  if (!QFile::exists(path)) {
    FReader->AddInfo(QStringLiteral(u"报表文件不存在:") + path);
    AppInfo(QStringLiteral(u"请设计报表,并保存报表文件到程序目录下ViewCard.fr3"));
    MemberName = QStringLiteral(u"测试姓名");
    CardID = QStringLiteral("123456789");
  }
  if (OpenDesigner) OpenDesigner(path);
}

// Takes the printed values from CardID and MemberName, so these must be set before the call, as
// PrintCard does. A missing template is reported in the message list only, without a message box
// that would hold up the caller.
void TICardForm::Print(bool aIsPreview, bool aIsViewCardPrint) {
  if (!aIsViewCardPrint) return;
  const QString path = ViewCardTemplateFile();
  if (!QFile::exists(path)) {
    FReader->AddInfo(QStringLiteral(u"可视卡报表文件 Report\\ViewCard.fr3 不存在,未打印") + path);
    return;
  }
  TReport report;
  report.LoadFromFile(path);
  TClientDataSet card;
  BindViewCard(report, card, CardID, MemberName);
  // Placed after the file check, so a missing template returns without reaching this call; preview
  // and printing both pass through it.
  CloseViewCardCom();
  if (aIsPreview) {
    TReportPreviewForm::ShowReport(report, this);
  } else {
    // Taken from the box, so a printer name that has not been saved yet is used too. The preview
    // branch sets no printer.
    report.PrinterName = edtPrinter->text();
    report.Print();
  }
}

// Both members are set even when the tick is off and nothing is printed, so a design opened
// afterwards shows this card.
void TICardForm::PrintCard(const QString& aCardID, const QString& aName) {
  MemberName = aName;
  CardID = aCardID;
  Print(false, cbPrint->isChecked());
}
