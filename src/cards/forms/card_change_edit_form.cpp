/*
 * Shows a card transfer or replacement and passes the user's input to TCardChangeEditor, which
 * holds the state and does the lookups and the save. An action copies the widgets into the editor
 * with TakeEdits, calls the editor, and copies the result back with Sync, which also moves the
 * focus where the editor asks. The editor prints through two callbacks into this form. The print
 * options are kept in an ini file between openings, and a fingerprint search may fill in the
 * outgoing card.
 */
#include "cards/forms/card_change_edit_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "cards/icard_reader.h"
#include "devices/client_finger_verify_zk_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/camera_record.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"

namespace {

QString U(const char16_t* s) { return QString::fromUtf16(s); }

// Answers an empty string for a missing or closed data set, one without rows, an unknown field or
// a null value, so Sync can clear the member labels without checks of its own.
QString Text(TClientDataSet* ds, const char* f) {
  const TField* field = ds && ds->Active() && ds->RecordCount() > 0 ? ds->FindField(QString::fromLatin1(f)) : nullptr;
  return field && !field->IsNull() ? field->AsString() : QString();
}

}  // namespace

TCardChangeEdiTForm::TCardChangeEdiTForm(const QString& aCaption, QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("CardChangeEditForm"));
  setWindowTitle(aCaption);
  // The caption decides the kind, so it is set before FormCreate and before IsTransfer picks the
  // labels below.
  FEditor.Caption = aCaption;
  FEditor.FormCreate();
  FEditor.PrintCardChange = [this](bool aPreview) { PrintCardChange(aPreview); };
  FEditor.PrintViewCardChange = [this](bool aPreview) { PrintViewCardChange(aPreview); };
  const bool transfer = FEditor.IsTransfer();

  auto* top = new QVBoxLayout(this);
  auto* ids = new QFormLayout;
  dbeClientId = new QLineEdit(this);
  dbeNewClientId = new QLineEdit(this);
  dbeMoney = new QLineEdit(this);
  dbedtIntegral = new QLineEdit(this);
  dbeExpense = new QLineEdit(QStringLiteral("0"), this);
  dbeExpense->setMaxLength(7);
  dbeRemark = new QLineEdit(this);
  lblMoney = new QLabel(transfer ? U(u"转卡金额") : U(u"换卡金额"), this);
  ids->addRow(transfer ? U(u"转出卡号") : U(u"原卡号"), dbeClientId);
  ids->addRow(transfer ? U(u"转入卡号") : U(u"新卡号"), dbeNewClientId);
  ids->addRow(lblMoney, dbeMoney);
  ids->addRow(U(u"积分"), dbedtIntegral);
  ids->addRow(U(u"手续费"), dbeExpense);
  ids->addRow(U(u"备注"), dbeRemark);
  top->addLayout(ids);
  auto* members = new QHBoxLayout;
  auto group = [this](const char16_t* title, QLabel*& name, QLabel*& money, QLabel*& points) {
    auto* g = new QGroupBox(U(title), this);
    auto* f = new QFormLayout(g);
    name = new QLabel(g);
    money = new QLabel(g);
    points = new QLabel(g);
    f->addRow(U(u"姓名"), name);
    f->addRow(U(u"余额"), money);
    f->addRow(U(u"积分"), points);
    return g;
  };
  grpOut = group(u"转出会员信息", lblOutName, lblOutMoney, lblOutIntegral);
  grpIn = group(u"转入会员信息", lblInName, lblInMoney, lblInIntegral);
  members->addWidget(grpOut);
  members->addWidget(grpIn);
  top->addLayout(members);
  auto* options = new QGridLayout;
  cbIsOldStop = new QCheckBox(U(u"原卡是否停用"), this);
  chkMemberTime = new QCheckBox(U(u"卡内次数转出"), this);
  cbPrint = new QCheckBox(U(u"保存打印"), this);
  cbViewCard = new QCheckBox(U(u"打印可视卡"), this);
  IsSaveDataInCard = new QCheckBox(U(u"数据存入IC卡"), this);
  options->addWidget(cbIsOldStop, 0, 0);
  options->addWidget(chkMemberTime, 0, 1);
  options->addWidget(IsSaveDataInCard, 0, 2);
  options->addWidget(cbPrint, 1, 0);
  options->addWidget(cbViewCard, 1, 1);
  top->addLayout(options);
  lblInfo = new QLabel(this);
  lblInfo->setStyleSheet(QStringLiteral("color: blue"));
  lblInfo->hide();
  top->addWidget(lblInfo);
  lblAwoke = new QLabel(this);
  lblAwoke->setStyleSheet(QStringLiteral("color: red"));
  top->addWidget(lblAwoke);
  auto* buttons = new QHBoxLayout;
  btnSave = new QPushButton(U(u"保存(&S)"), this);
  btnPrint = new QPushButton(U(u"打印(&P)"), this);
  btnExit = new QPushButton(U(u"返回(&R)"), this);
  // In a dialog, Enter would press an auto-default button; here it has to move to the next field
  // instead.
  for (QPushButton* b : {btnSave, btnPrint, btnExit}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  top->addLayout(buttons);

  TIniFile ini(SettingsFile());
  // Read after FormCreate, so the stored options replace what the editor starts with. Without a
  // stored value both print options are off and chkMemberTime is on.
  FEditor.cbPrint = ini.ReadBool(QStringLiteral("CardChangeEditForm"), QStringLiteral("cbPrint"), false);
  FEditor.cbViewCard = ini.ReadBool(QStringLiteral("CardChangeEditForm"), QStringLiteral("cbViewCard"), false);
  FEditor.chkMemberTime = ini.ReadBool(QStringLiteral("CardChangeEditForm"), QStringLiteral("chkMemberTime"), true);
  chkMemberTime->setVisible(transfer);

  // Clicking the exit button takes the focus from this field and ends its editing, so without the
  // btnExit test leaving the window would first look the card up. FSyncing and Closed likewise
  // keep the handler out while Sync fills the fields and once the editor is done.
  connect(dbeClientId, &QLineEdit::editingFinished, this, [this] {
    // Leaving the field without changing the looked-up number keeps the lookup.
    if (FSyncing || FEditor.Closed || btnExit->hasFocus()) return;
    if (FEditor.cdsClient->Active() && dbeClientId->text().trimmed() == Text(FEditor.cdsClient.get(), "F_ID")) return;
    dbeClientIdExit();
  });
  connect(dbeNewClientId, &QLineEdit::editingFinished, this, [this] {
    if (FSyncing || FEditor.Closed || btnExit->hasFocus()) return;
    if (FEditor.cdsClient1->Active() && dbeNewClientId->text().trimmed() == Text(FEditor.cdsClient1.get(), "F_ID")) return;
    dbeNewClientIdExit();
  });
  connect(btnSave, &QPushButton::clicked, this, &TCardChangeEdiTForm::btnSaveClick);
  connect(btnPrint, &QPushButton::clicked, this, &TCardChangeEdiTForm::btnPrintClick);
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  // Runs after accept and reject alike, so the options are stored on cancelling too. TakeEdits
  // comes first to pick up boxes ticked since the last action, and mkpath creates the settings
  // folder if it does not exist yet.
  connect(this, &QDialog::finished, this, [this] {
    CameraRecord::EndNew(false);
    TakeEdits();
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    TIniFile ini(SettingsFile());
    ini.WriteBool(QStringLiteral("CardChangeEditForm"), QStringLiteral("cbPrint"), FEditor.cbPrint);
    ini.WriteBool(QStringLiteral("CardChangeEditForm"), QStringLiteral("cbViewCard"), FEditor.cbViewCard);
    ini.WriteBool(QStringLiteral("CardChangeEditForm"), QStringLiteral("chkMemberTime"), FEditor.chkMemberTime);
  });
  resize(620, 420);
  Sync();
  // Enter moves on; Esc goes back to the outgoing card.
  SetEnterMovesOn();
  SetEscapeFocuses(dbeClientId);
}

// The child widgets are deleted by the base class, after FEditor is gone. Cutting their
// connections to the form here keeps a late signal, such as editingFinished on losing the focus,
// from reaching a handler that uses the editor.
TCardChangeEdiTForm::~TCardChangeEdiTForm() {
  if (FFingerArmed) TClientFingerVerifyZKForm::EndFingerVerify();
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void TCardChangeEdiTForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // A spontaneous show comes from the window system, for example when a minimized window is
  // restored, and must not start the search or the camera again.
  if (aEvent->spontaneous()) return;
  if (!FOldCardSet && !FFingerArmed) {
    // The outgoing member's finger on the reader fills the outgoing card.
    QPointer<TCardChangeEdiTForm> self(this);
    FFingerArmed = TClientFingerVerifyZKForm::FindClientBackGround([self](bool aFound, const TFingerVerifyResult& aResult) {
      if (!self || !aFound || !self->dbeClientId->text().trimmed().isEmpty()) return;
      self->dbeClientId->setText(aResult.rtnClientID);
      // setText does not emit editingFinished, so the lookup is called directly.
      self->dbeClientIdExit();
    });
  }
  if (!FEditor.IsTransfer()) CameraRecord::TakeOne();
}

QString TCardChangeEdiTForm::SettingsFile() const { return WexoAppPath() + QStringLiteral("GridIni/CardChangeEditForm.ini"); }

// Only fills in the number; no lookup runs here. Call it before the window is shown, because
// showEvent reads FOldCardSet to decide on the fingerprint search.
void TCardChangeEdiTForm::SetOldCardID(const QString& aCardID) {
  FOldCardSet = true;
  FEditor.dbeClientId = aCardID;
  Sync();
}

// Leaves FOldCardSet alone, so the fingerprint search may still start, but its result is ignored
// while the field holds this number. Edits in the widgets are not taken first, so Sync overwrites
// them with the editor's values.
void TCardChangeEdiTForm::SetClientID(const QString& aCardID) {
  FEditor.dbeClientId = aCardID;
  FEditor.dbeClientIdExit();
  Sync();
}

// Copies values only. Which fields are enabled or visible is the editor's decision and travels the
// other way, in Sync.
void TCardChangeEdiTForm::TakeEdits() {
  FEditor.dbeClientId = dbeClientId->text();
  FEditor.dbeNewClientId = dbeNewClientId->text();
  FEditor.dbeMoney = dbeMoney->text();
  FEditor.dbedtIntegral = dbedtIntegral->text();
  FEditor.dbeExpense = dbeExpense->text();
  FEditor.dbeRemark = dbeRemark->text();
  FEditor.cbIsOldStop = cbIsOldStop->isChecked();
  FEditor.chkMemberTime = chkMemberTime->isChecked();
  FEditor.cbPrint = cbPrint->isChecked();
  FEditor.cbViewCard = cbViewCard->isChecked();
  FEditor.IsSaveDataInCard = IsSaveDataInCard->isChecked();
}

// Writes the editor's whole state over the widgets, so a handler must call TakeEdits before it or
// the user's typing is lost.
void TCardChangeEdiTForm::Sync() {
  FSyncing = true;
  const TCardChangeEditor& e = FEditor;
  dbeClientId->setText(e.dbeClientId);
  dbeNewClientId->setText(e.dbeNewClientId);
  dbeMoney->setText(e.dbeMoney);
  dbeMoney->setEnabled(e.dbeMoneyEnabled);
  dbedtIntegral->setText(e.dbedtIntegral);
  dbedtIntegral->setEnabled(e.dbedtIntegralEnabled);
  dbeExpense->setText(e.dbeExpense);
  dbeRemark->setText(e.dbeRemark);
  cbIsOldStop->setChecked(e.cbIsOldStop);
  cbIsOldStop->setEnabled(e.cbIsOldStopEnabled);
  chkMemberTime->setChecked(e.chkMemberTime);
  cbPrint->setChecked(e.cbPrint);
  cbViewCard->setChecked(e.cbViewCard);
  cbViewCard->setVisible(e.cbViewCardVisible);
  IsSaveDataInCard->setChecked(e.IsSaveDataInCard);
  IsSaveDataInCard->setVisible(e.IsSaveDataInCardVisible);
  lblOutName->setText(Text(e.cdsClient.get(), "F_NAME"));
  lblOutMoney->setText(Text(e.cdsClient.get(), "F_CANCOSTMONEY"));
  lblOutIntegral->setText(Text(e.cdsClient.get(), "F_INTEGRAL"));
  grpIn->setVisible(e.grpInVisible);
  lblInName->setText(Text(e.cdsClient1.get(), "F_NAME"));
  lblInMoney->setText(Text(e.cdsClient1.get(), "F_CANCOSTMONEY"));
  lblInIntegral->setText(Text(e.cdsClient1.get(), "F_INTEGRAL"));
  // The editor's text may break lines with a carriage return, while the label breaks at a line
  // feed: "A\rB" is shown on two lines.
  lblInfo->setText(QString(e.lblInfo).replace(u'\r', u'\n'));
  lblInfo->setVisible(e.lblInfoVisible);
  lblAwoke->setText(e.lblAwoke);
  FSyncing = false;
  // The flag is already cleared here, so a card field that loses the focus runs its handler. The
  // handler stops at the F_ID comparison when that number has been looked up.
  ApplyFocus();
}

void TCardChangeEdiTForm::ApplyFocus() {
  QWidget* target = nullptr;
  switch (FEditor.Focus) {
    case TCardChangeEditor::TFocus::ClientId: target = dbeClientId; break;
    case TCardChangeEditor::TFocus::NewClientId: target = dbeNewClientId; break;
    case TCardChangeEditor::TFocus::Money: target = dbeMoney; break;
    case TCardChangeEditor::TFocus::Integral: target = dbedtIntegral; break;
    case TCardChangeEditor::TFocus::None: break;
  }
  // The request is used once and cleared before setFocus, because the focus change can lead to
  // another Sync, which would otherwise apply it again. For a window not yet visible the request
  // is dropped.
  FEditor.Focus = TCardChangeEditor::TFocus::None;
  if (target && isVisible()) target->setFocus();
}

void TCardChangeEdiTForm::dbeClientIdExit() {
  TakeEdits();
  FEditor.dbeClientIdExit();
  Sync();
}

void TCardChangeEdiTForm::dbeNewClientIdExit() {
  TakeEdits();
  FEditor.dbeNewClientIdExit();
  Sync();
}

void TCardChangeEdiTForm::btnSaveClick() {
  TakeEdits();
  FEditor.btnSaveClick();
  // Sync runs before accept because the finished handler calls TakeEdits, which would otherwise
  // copy the old field contents back into the editor. If the editor is not Closed, the window
  // stays open with whatever message it set.
  Sync();
  if (FEditor.Closed) accept();
}

// Both receipts share this step. The template is loaded first, since the four memo lines are
// changed in the loaded report; a transfer gets "转出卡号:" where a replacement gets "原卡号:".
void TCardChangeEdiTForm::PrepareReceipt(TReport& aReport, const QString& aTemplate) {
  aReport.LoadFromFile(WexoAppPath() + QStringLiteral("Report/") + aTemplate);
  aReport.BindDataSet(QStringLiteral("cdsCardChangeLog"), FEditor.cdsCardChangeLog.get());
  const bool transfer = FEditor.IsTransfer();
  aReport.SetMemoFirstLine(QStringLiteral("TitleName"), transfer ? U(u"转卡票据") : U(u"换卡票据"));
  aReport.SetMemoFirstLine(QStringLiteral("oldId"), transfer ? U(u"转出卡号:") : U(u"原卡号:"));
  aReport.SetMemoFirstLine(QStringLiteral("newId"), transfer ? U(u"转入卡号:") : U(u"新卡号:"));
  aReport.SetMemoFirstLine(QStringLiteral("money"), transfer ? U(u"转号金额:") : U(u"原金额:"));
}

// Reached from the print button and, through the callback, from the editor. A std::exception ends
// in a message here, so a printing failure does not break off the caller's work.
void TCardChangeEdiTForm::PrintCardChange(bool aPreview) {
  try {
    TReport report;
    PrepareReceipt(report, QStringLiteral("CardChange.frf"));
    if (aPreview)
      TReportPreviewForm::ShowReport(report, this);
    else
      report.Print();
  } catch (const std::exception&) {
    AppInfo(U(u"打印转卡/售卡出错，请检查打印机是否正确！"));
  }
}

void TCardChangeEdiTForm::PrintViewCardChange(bool aPreview) {
  try {
    TReport report;
    PrepareReceipt(report, QStringLiteral("ViewCardChange.frf"));
    CloseViewCardCom();
    // Set after the template is loaded, so the printer from the card settings is the one in the
    // report when it is previewed or printed. The settings are read anew for each receipt.
    report.PrinterName = TICardSettings::Load().ViewCardPrinterName;
    if (aPreview)
      TReportPreviewForm::ShowReport(report, this);
    else
      report.Print();
  } catch (const std::exception&) {
    AppInfo(U(u"打印换卡出错，请检查可视卡打印机是否正确！"));
  }
}

void TCardChangeEdiTForm::btnPrintClick() {
  TakeEdits();
  PrintCardChange(true);
  // The box can be ticked from the stored options while the editor hides it, so both its
  // visibility and its tick count.
  if (cbViewCard->isVisible() && cbViewCard->isChecked()) PrintViewCardChange(true);
}

void FillCardChangeWindow(TModuleRegistry& aRegistry) {
  aRegistry.Fill<TCardChangeWindow>().Show = [](const TCardChangeWindow::TOpen& aOpen, QWidget* aOwner) {
    TCardChangeEdiTForm form(aOpen.Caption, aOwner ? aOwner : QApplication::activeWindow());
    // Set before the card numbers, because SetClientID runs the editor's lookup at once.
    form.Editor().IsCanInputMoney = aOpen.IsCanInputMoney;
    // This lasts for the whole opening: Sync sets the box's tick and visibility but not whether it
    // is enabled.
    if (!aOpen.SaveDataInCardEnabled) form.IsSaveDataInCard->setEnabled(false);
    if (!aOpen.OldCardID.isEmpty()) form.SetOldCardID(aOpen.OldCardID);
    // Comes last, so when both numbers are given ClientID is the one in the field, while the
    // fingerprint search stays off because of SetOldCardID.
    if (!aOpen.ClientID.isEmpty()) form.SetClientID(aOpen.ClientID);
    form.exec();
  };
}
