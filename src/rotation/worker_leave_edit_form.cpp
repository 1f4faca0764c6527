/*
 * Enters, edits or ends one leave request by moving values between the controls and the row held
 * by FEdit. ShowRow fills the controls from the row and TakeRow writes them back; the handlers for
 * leaving a date or count box sit between the two, letting FEdit work out the dependent value. The
 * opener has to switch on end-of-leave mode before the request is loaded. Save takes the controls
 * once more, leaves the checks to FEdit and turns its answer into a message and a focus move.
 */
#include "rotation/worker_leave_edit_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "serverlink/cds_dssm.h"

namespace {

const QString Format = QStringLiteral("yyyy-MM-dd HH:mm:ss");

TField* LeaveEditF(TClientDataSet& d, const char* name) { return d.FieldByName(QString::fromLatin1(name)); }

QString SettingsFile() { return QDir(WexoAppPath()).filePath(QStringLiteral("GridIni/WorkerLeaveEditForm.ini")); }

// Called while a box is losing focus, when Qt already reports the widget that gains it. The
// handlers use it to let the user reach the return button without a message or a focus jump
// holding him in the window.
bool FocusGoesTo(QWidget* w) { return QApplication::focusWidget() == w; }

}  // namespace

TWorkerLeaveEdiTForm::TWorkerLeaveEdiTForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(QStringLiteral("请假"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  root->addLayout(form);
  auto* who = new QHBoxLayout();
  edtWorkerID = new QLineEdit(this);
  lblName = new QLabel(this);
  who->addWidget(edtWorkerID);
  who->addWidget(lblName);
  form->addRow(QStringLiteral("员工号"), who);
  cbbState = new QComboBox(this);
  cbbState->addItems({QStringLiteral("请假"), QStringLiteral("暂停")});
  form->addRow(QStringLiteral("类型"), cbbState);
  cbbShop = new QComboBox(this);
  cbbShop->setEditable(true);
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    TClientDataSet* shops = CdsDSSM->cdsShop();
    // The column is looked up once and the rows are read by number, so the loop makes no First or
    // Next call on the shop list shared through CdsDSSM.
    const int id = shops->FieldByName(QStringLiteral("F_ID"))->Index();
    for (int r = 0; r < shops->RecordCount(); ++r) cbbShop->addItem(shops->ValueAt(r, id).toString());
  }
  cbbShop->setEnabled(!CurrentShopID.isEmpty() && HasPopedom(23));
  form->addRow(QStringLiteral("店号"), cbbShop);
  chkIsLeave = new QCheckBox(QStringLiteral("计入请假"), this);
  form->addRow(QString(), chkIsLeave);
  for (QDateTimeEdit** box : {&dtBegin, &dtEnd, &dtEndLeave}) {
    *box = new QDateTimeEdit(this);
    (*box)->setDisplayFormat(Format);
    (*box)->installEventFilter(this);
  }
  form->addRow(QStringLiteral("请假开始时间"), dtBegin);
  lblEndTime = new QLabel(QStringLiteral("请假结束时间"), this);
  form->addRow(lblEndTime, dtEnd);
  lblEndLeaveTime = new QLabel(QStringLiteral("销假时间"), this);
  form->addRow(lblEndLeaveTime, dtEndLeave);
  edtDayCount = new QLineEdit(this);
  edtDayCount->setMaxLength(7);
  form->addRow(QStringLiteral("请假天数"), edtDayCount);
  memReason = new QPlainTextEdit(this);
  form->addRow(QStringLiteral("原因"), memReason);
  edtRemark = new QLineEdit(this);
  form->addRow(QStringLiteral("备注"), edtRemark);
  pnlHint = new QFrame(this);
  auto* hl = new QHBoxLayout(pnlHint);
  hl->addWidget(new QLabel(QStringLiteral("恭喜,保存成功"), pnlHint));
  pnlHint->hide();
  root->addWidget(pnlHint);
  auto* commands = new QHBoxLayout();
  chkCloseAfterSave = new QCheckBox(QStringLiteral("保存后关闭"), this);
  btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
  btnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  commands->addWidget(chkCloseAfterSave);
  commands->addStretch();
  commands->addWidget(btnSave);
  commands->addWidget(btnReturn);
  root->addLayout(commands);
  // The planned end is the box shown by default; SetAutoID swaps in this pair for the end of
  // leave.
  lblEndLeaveTime->hide();
  dtEndLeave->hide();
  {
    TIniFile ini(SettingsFile());
    chkCloseAfterSave->setChecked(ini.ReadBool(QStringLiteral("Setup"), QStringLiteral("CloseAfterSave"), false));
  }
  // Connected after the stored value is set above, so opening the window does not write the
  // setting back.
  connect(chkCloseAfterSave, &QCheckBox::toggled, this, [](bool on) {
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    TIniFile(SettingsFile()).WriteBool(QStringLiteral("Setup"), QStringLiteral("CloseAfterSave"), on);
  });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  connect(edtWorkerID, &QLineEdit::editingFinished, this, [this] { WorkerExit(); });
  connect(edtDayCount, &QLineEdit::editingFinished, this, [this] { DayCountExit(); });
  // The box is captured by value, so one DateExit serves the three boxes and still knows which was
  // left.
  for (QDateTimeEdit* box : {dtBegin, dtEnd, dtEndLeave})
    connect(box, &QDateTimeEdit::editingFinished, this, [this, box] { DateExit(box); });
  // Enter moves on; Esc goes back to the job number.
  SetEnterMovesOn();
  SetEscapeFocuses(edtWorkerID);
}

TWorkerLeaveEdiTForm::~TWorkerLeaveEdiTForm() = default;

void TWorkerLeaveEdiTForm::SetIsEndLeave(bool on) {
  FEdit.IsEndLeave = on;
  setWindowTitle(on ? QStringLiteral("销假") : QStringLiteral("请假"));
}

// Reads FEdit.IsEndLeave, so SetIsEndLeave must run first; switched on later, the end-of-leave box
// would stay hidden. A stored request (0 or above) locks the job number, while -1 leaves the
// controls open and shows the new row.
void TWorkerLeaveEdiTForm::SetAutoID(int autoID) {
  FEdit.Load(autoID);
  if (autoID >= 0) {
    edtWorkerID->setEnabled(false);
    if (FEdit.IsEndLeave) {
      lblEndLeaveTime->show();
      dtEndLeave->show();
      lblEndTime->hide();
      dtEnd->hide();
      memReason->setReadOnly(true);
      edtRemark->setReadOnly(true);
      cbbState->setEnabled(false);
      edtDayCount->setFocus();
    }
  }
  ShowRow();
}

void TWorkerLeaveEdiTForm::SetWorkerID(const QString& archivesID) {
  FEdit.SetWorker(archivesID);
  ShowRow();
}

// FShowing is up while the controls are being filled, so a handler fired meanwhile returns at once
// instead of taking half-filled controls back into the row.
void TWorkerLeaveEdiTForm::ShowRow() {
  FShowing = true;
  TClientDataSet& d = FEdit.Row();
  const QString worker = LeaveEditF(d, "F_WORKERID")->AsString();
  edtWorkerID->setText(worker.isEmpty() ? QString() : GetWorkerIDByArchivesID(worker));
  // The name is looked up by the number just put into edtWorkerID, so these two lines must keep
  // their order.
  lblName->setText(worker.isEmpty() ? QString() : FindLeaveWorker(edtWorkerID->text()).Name);
  cbbState->setCurrentText(LeaveEditF(d, "F_STATE")->AsString());
  cbbShop->setCurrentText(LeaveEditF(d, "F_SHOPID")->AsString());
  chkIsLeave->setChecked(LeaveEditF(d, "F_ISLEAVE")->AsInteger() == 1);
  auto show = [&d](QDateTimeEdit* box, const char* field) {
    if (!LeaveEditF(d, field)->IsNull()) box->setDateTime(LeaveEditF(d, field)->AsDateTime().toQDateTime());
  };
  show(dtBegin, "F_BEGINTIME");
  show(dtEnd, "F_ENDTIME");
  // A new request has no end-of-leave time yet, so this box starts from the planned end.
  show(dtEndLeave, FEdit.IsNew() ? "F_ENDTIME" : "F_ENDLEAVETIME");
  edtDayCount->setText(QString::number(LeaveEditF(d, "F_DAYCOUNT")->AsFloat()));
  memReason->setPlainText(LeaveEditF(d, "F_REASON")->AsString());
  edtRemark->setText(LeaveEditF(d, "F_REMARK")->AsString());
  FShowing = false;
}

// The technician and the shop are not taken here: the first reaches the row through
// FEdit.SetWorker, the second goes through FEdit.ShopID at the save.
void TWorkerLeaveEdiTForm::TakeRow() {
  TClientDataSet& d = FEdit.Row();
  if (d.State() == dsBrowse) d.Edit();
  LeaveEditF(d, "F_STATE")->SetAsString(cbbState->currentText());
  LeaveEditF(d, "F_ISLEAVE")->SetAsInteger(chkIsLeave->isChecked() ? 1 : 0);
  LeaveEditF(d, "F_BEGINTIME")->SetAsDateTime(TDateTime::fromQDateTime(dtBegin->dateTime()));
  // One of the two end fields is written, so ending a leave does not overwrite the planned
  // F_ENDTIME.
  if (FEdit.IsEndLeave)
    LeaveEditF(d, "F_ENDLEAVETIME")->SetAsDateTime(TDateTime::fromQDateTime(dtEndLeave->dateTime()));
  else
    LeaveEditF(d, "F_ENDTIME")->SetAsDateTime(TDateTime::fromQDateTime(dtEnd->dateTime()));
  // Text that is not a number leaves F_DAYCOUNT as it was: "1.5" stores 1.5, an empty box changes
  // nothing.
  bool ok = false;
  const double days = edtDayCount->text().trimmed().toDouble(&ok);
  if (ok) LeaveEditF(d, "F_DAYCOUNT")->SetAsFloat(days);
  LeaveEditF(d, "F_REASON")->SetAsString(memReason->toPlainText());
  LeaveEditF(d, "F_REMARK")->SetAsString(edtRemark->text());
}

// An unknown number is wiped and a resigned technician's number stays in the box; both put the
// focus back and return before SetWorker.
void TWorkerLeaveEdiTForm::WorkerExit() {
  if (FShowing || !edtWorkerID->isEnabled() || FocusGoesTo(btnReturn)) return;
  const TLeaveWorker w = FindLeaveWorker(edtWorkerID->text());
  if (w.State == TLeaveWorker::NotFound) {
    edtWorkerID->clear();
    lblName->clear();
    edtWorkerID->setFocus();
    return;
  }
  if (w.State == TLeaveWorker::Resigned) {
    AppMessageBox(QStringLiteral("职员已离职!"), AppCaption, MB::ICONINFORMATION);
    edtWorkerID->setFocus();
    return;
  }
  FEdit.SetWorker(w.ArchivesID);
  lblName->setText(w.Name);
}

// FEdit computes the count from the row, hence TakeRow first. Leaving the start box skips the
// order check, because the end may still be changed afterwards.
void TWorkerLeaveEdiTForm::DateExit(QDateTimeEdit* box) {
  if (FShowing) return;
  TakeRow();
  FEdit.DayCountFromDates();
  edtDayCount->setText(QString::number(LeaveEditF(FEdit.Row(), "F_DAYCOUNT")->AsFloat()));
  if (FocusGoesTo(btnReturn) || box == dtBegin) return;
  if (FEdit.EndBeforeStart()) {
    AppMessageBox(QStringLiteral("结束时间不允许比开始时间小!"), AppCaption, MB::ICONINFORMATION);
    box->setFocus();
  }
}

// Works the other way round from DateExit: the count is taken and FEdit derives the end from it.
// ShowRow must follow, or the next TakeRow would write the old end from its box over the new one.
void TWorkerLeaveEdiTForm::DayCountExit() {
  if (FShowing) return;
  TakeRow();
  FEdit.EndFromDayCount();
  ShowRow();
}

void TWorkerLeaveEdiTForm::Save() {
  // The kind, the reason and the remark have no handler of their own, so this call brings their
  // last state into the row before the checks.
  TakeRow();
  FEdit.ShopID = cbbShop->currentText();
  const TWorkerLeaveEdit::TSaveResult r = FEdit.Save();
  // A request that was saved can still carry a message, and that is shown too.
  if (!r.Saved || !r.Message.isEmpty()) AppMessageBox(r.Message, AppCaption, MB::ICONINFORMATION);
  using TFocus = TWorkerLeaveEdit::TFocus;
  switch (r.Focus) {
    case TFocus::Kind: cbbState->setFocus(); break;
    case TFocus::Worker: edtWorkerID->setFocus(); break;
    case TFocus::Start: dtBegin->setFocus(); break;
    case TFocus::End: dtEnd->setFocus(); break;
    case TFocus::None: break;
  }
  if (!r.Saved) return;
  // After a new request is saved FEdit may already hold the next one, so the row is shown again
  // and the focus returns to the job number.
  ShowRow();
  if (FEdit.IsNew()) edtWorkerID->setFocus();
  ShowPanelHint(pnlHint, Qt::red, 1000);
  if (chkCloseAfterSave->isChecked()) accept();
}
