#include "admin/history_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <vector>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/clear_history_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/month_rule_client.h"
#include "proxies/members/shop_rule_client.h"

namespace {

QCheckBox* NamedBox(QWidget* aOwner, const char* aName, const QString& aCaption) {
  auto* box = new QCheckBox(aCaption, aOwner);
  box->setObjectName(QLatin1String(aName));
  return box;
}

// A period picker with its own tick box, unticked, on today's start or end.
QDateTimeEdit* PeriodPicker(QWidget* aOwner, const char* aName, bool aEnd) {
  auto* edit = new QDateTimeEdit(aOwner);
  edit->setObjectName(QLatin1String(aName));
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  edit->setCalendarPopup(true);
  const QDate today = QDate::currentDate();
  edit->setDateTime(aEnd ? QDateTime(today, QTime(23, 59, 59)) : QDateTime(today, QTime(0, 0, 0)));
  return edit;
}

TDateTime PickedTime(QDateTimeEdit* aEdit) { return TDateTime::fromQDateTime(aEdit->dateTime()); }

QFrame* HintPanel(QWidget* aOwner, const QString& aText) {
  QFrame* panel = SavedHintPanel(aOwner);
  if (auto* label = panel->findChild<QLabel*>()) label->setText(aText);
  return panel;
}

// The buttons are disabled while the calls run and enabled again however
// they end.
struct TButtonsOff {
  std::vector<QPushButton*> Buttons;
  explicit TButtonsOff(std::vector<QPushButton*> aButtons) : Buttons(std::move(aButtons)) {
    for (QPushButton* b : Buttons) b->setEnabled(false);
  }
  ~TButtonsOff() {
    for (QPushButton* b : Buttons) b->setEnabled(true);
  }
};

}  // namespace

// ---- TClearHistoryDataForm ----

TClearHistoryDataForm::TClearHistoryDataForm(QWidget* aOwner)
    : TBaseForm(aOwner), FLog(std::make_unique<TClientDataSet>(QStringLiteral("cdsClearHistory"))) {
  setWindowTitle(QStringLiteral(u"清空历史数据"));
  using K = TClearKind;
  struct TBoxDef {
    K Kind;
    const char* Name;
    const char16_t* Caption;
  };
  const TBoxDef defs[] = {
      {K::Attemper, "cbClearAttemper", u"清空调拨单"},
      {K::Destine, "cbClearDestine", u"清空预定数据"},
      {K::Gathering, "cbClearGathering", u"清空收银数据"},
      {K::Integral, "cbClearIntegral", u"清空会员积分"},
      {K::Supplement, "cbClearSupplement", u"清空充值数据"},
      {K::Attendance, "cbClearAttendance", u"清空考勤数据"},
      {K::StopCard, "chkClearStopCard", u"清空会员停卡记录"},
      {K::IntegralChange, "cbClearIntegralChage", u"清空积分兑换"},
      {K::MemberCost, "cbClearMemberCost", u"清空次卡消费"},
      {K::SupplementAmount, "cbClearSupplementAmount", u"清空次卡购买"},
      {K::ConsumeByTime, "cbClearConsumeByTime", u"清空按次消费"},
      {K::StockIn, "cbClearStockIn", u"清空入库单"},
      {K::TakeOut, "cbClearTakeOut", u"清空出库单"},
      {K::Adjust, "cbClearAdjust", u"清空调整单"},
      {K::CardChangeData, "cbClearCartchanger", u"清空/转卡/换卡数据"},
      {K::Arrearage, "cbArrearage", u"清空欠还款数据"},
  };
  auto* kinds = new QGroupBox(QStringLiteral(u"清空内容"), this);
  auto* grid = new QGridLayout(kinds);
  cbClearHistory = NamedBox(kinds, "cbClearHistory", QStringLiteral(u"清空历史数据"));
  cbClearAll = NamedBox(kinds, "cbClearAll", QStringLiteral(u"清空所有数据"));
  grid->addWidget(cbClearHistory, 0, 0);
  grid->addWidget(cbClearAll, 0, 1);
  int at = 6;  // rows from 2: the takings have row 1 with their choice
  for (const TBoxDef& d : defs) {
    QCheckBox* box = NamedBox(kinds, d.Name, QString::fromUtf16(d.Caption));
    FKindBoxes[int(d.Kind)] = box;
    if (d.Kind == K::Gathering) {
      auto* row = new QHBoxLayout;
      row->addWidget(box);
      rbGatheringAll = new QRadioButton(QStringLiteral(u"全部"), kinds);
      rbGatheringAll->setObjectName(QStringLiteral("rbGatheringAll"));
      rbGatheringNoMember = new QRadioButton(QStringLiteral(u"非会员"), kinds);
      rbGatheringNoMember->setObjectName(QStringLiteral("rbGatheringNoMember"));
      rbGatheringNoMember->setChecked(true);
      row->addWidget(rbGatheringAll);
      row->addWidget(rbGatheringNoMember);
      row->addStretch();
      grid->addLayout(row, 1, 0, 1, 3);
      continue;
    }
    grid->addWidget(box, at / 3, at % 3);
    ++at;
  }
  chkClearStopCard = KindBox(K::StopCard);
  chkClearStopCard->setEnabled(false);
  KindBox(K::Integral)->setEnabled(HasPopedomIn(UserPopedom, 236));

  dblcehShop = new QComboBox(this);
  dblcehShop->setObjectName(QStringLiteral("dblcehShop"));
  ShopNameItems(dblcehShop);
  for (int i = 1; i < dblcehShop->count(); ++i)
    dblcehShop->setItemText(i, dblcehShop->itemData(i).toString() + QStringLiteral("  ") + dblcehShop->itemText(i));
  if (!CurrentShopID.isEmpty() && dblcehShop->findData(CurrentShopID) < 0) dblcehShop->addItem(CurrentShopID, CurrentShopID);
  dblcehShop->setCurrentIndex(qMax(0, dblcehShop->findData(CurrentShopID)));
  dblcehShop->setEnabled(HasPopedomIn(UserPopedom, 23) && !CurrentShopID.isEmpty());
  edtMemberID = new QLineEdit(this);
  edtMemberID->setObjectName(QStringLiteral("edtMemberID"));
  chkStartDate = NamedBox(this, "chkStartDate", QString());
  chkEndDate = NamedBox(this, "chkEndDate", QString());
  dtpStartDate = PeriodPicker(this, "dtpStartDate", false);
  dtpEndDate = PeriodPicker(this, "dtpEndDate", true);
  auto* filter = new QGridLayout;
  filter->addWidget(new QLabel(QStringLiteral(u"店号"), this), 0, 0);
  filter->addWidget(dblcehShop, 0, 1);
  filter->addWidget(new QLabel(QStringLiteral(u"会员卡号"), this), 0, 2);
  filter->addWidget(edtMemberID, 0, 3);
  QHBoxLayout* period = PeriodRow(this, chkStartDate, dtpStartDate, chkEndDate, dtpEndDate);
  period->addStretch();
  filter->addLayout(period, 1, 0, 1, 4);

  auto* warning = new QLabel(QStringLiteral(u"请选择要清空数据的时间段，并按清除数据。在清空数据前请确保您的数据已备份！清除后将不能进行恢复！"), this);
  warning->setWordWrap(true);
  warning->setStyleSheet(QStringLiteral("color: red"));
  pnlAWoke = HintPanel(this, QStringLiteral(u"恭喜,清除成功"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnClear = CommandButton(this, buttons, "bbtnClear", QStringLiteral(u"清除数据(&C)"));
  bbtnClose = CommandButton(this, buttons, "bbtnClose", QStringLiteral(u"返回(&R)"));
  auto* top = new QVBoxLayout(this);
  top->addLayout(filter);
  top->addWidget(kinds);
  top->addWidget(warning);
  top->addWidget(pnlAWoke);
  top->addLayout(buttons);

  connect(cbClearHistory, &QCheckBox::clicked, this, [this](bool aOn) {
    if (aOn && AppMessageBox(QStringLiteral(u"您真的要清空历史数据吗？清空以后会员的消费历程将无法查询，请小心操作！"), AppCaption,
                             MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
      cbClearHistory->setChecked(false);
  });
  connect(cbClearHistory, &QCheckBox::toggled, this, [this](bool aOn) {
    chkClearStopCard->setEnabled(aOn);
    if (!aOn) chkClearStopCard->setChecked(false);
  });
  connect(cbClearAll, &QCheckBox::toggled, this, [this](bool aOn) {
    for (int i = 0; i < ClearKindCount; ++i)
      if (TClearKind(i) != TClearKind::Integral && TClearKind(i) != TClearKind::StopCard) FKindBoxes[i]->setChecked(aOn);
  });
  connect(edtMemberID, &QLineEdit::editingFinished, this, [this] { RunShowingFailure([this] { CheckMember(); }); });
  connect(bbtnClear, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { ClearData(); }); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  resize(760, 520);
  RunShowingFailure([this] { PrepareLog(); });
}

TClearHistoryDataForm::~TClearHistoryDataForm() = default;

TClearChoice TClearHistoryDataForm::Choice() const {
  TClearChoice c;
  c.History = cbClearHistory->isChecked();
  c.All = cbClearAll->isChecked();
  for (int i = 0; i < ClearKindCount; ++i) c.Kinds[i] = FKindBoxes[i]->isChecked();
  c.GatheringType = rbGatheringAll->isChecked() ? 0 : 1;
  c.MemberID = edtMemberID->text().trimmed();
  return c;
}

void TClearHistoryDataForm::CheckMember() {
  const QString card = edtMemberID->text().trimmed();
  if (card.isEmpty()) return;
  QString client;
  if (!TClientRuleClient().CheckInternalCardID(card, client)) {
    AppMessageBox(QStringLiteral(u"会员不存在！"), AppCaption, MB::ICONINFORMATION);
    edtMemberID->setFocus();
  }
}

void TClearHistoryDataForm::PrepareLog() {
  FLog->Close();
  FLog->SetData(TClearHistoryRuleClient().GetByAutoID(-1));
  FLog->Append();
  FLog->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(-1);
  FLog->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Date());
  FLog->FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
}

bool TClearHistoryDataForm::SaveLog(const QString& aNote) {
  TClientDataSet* log = FLog.get();
  if (log->State() == dsBrowse) log->Edit();
  log->FieldByName(QStringLiteral("F_NOTE"))->SetAsString(aNote);
  if (chkStartDate->isChecked()) log->FieldByName(QStringLiteral("F_STARTDATETIME"))->SetAsDateTime(PickedTime(dtpStartDate));
  if (chkEndDate->isChecked()) log->FieldByName(QStringLiteral("F_ENDDATETIME"))->SetAsDateTime(PickedTime(dtpEndDate));
  const QString shop = dblcehShop->currentData().toString();
  if (!shop.isEmpty()) log->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(shop);
  log->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(21, 1));
  log->Post();
  int errors = 0;
  QString message;
  TClearHistoryRuleClient().Save(log->Delta(), errors, message);
  if (errors != 0) {
    AppMessageBox(DefaultFailurePrefix + message, AppCaption, MB::ICONINFORMATION);
    return false;
  }
  PrepareLog();
  return true;
}

void TClearHistoryDataForm::ClearData() {
  TClearChoice choice = Choice();
  FNote = ClearHistoryNote(choice);
  if (FNote.contains(QStringLiteral(u"\\所有")) &&
      AppMessageBox(QStringLiteral(u"您真的要清空所有收银数据吗？清空以后所有会员消费记录将被清空！"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  if (!choice.MemberID.isEmpty() &&
      AppMessageBox(QStringLiteral(u"您真的要清空会员[") + choice.MemberID + QStringLiteral(u"]的数据吗？清空以后将不能进行恢复，请小心操作！"),
                    AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  if (FNote.isEmpty()) return;
  TClearHistoryRequest request;
  request.StartDateTime = ClearPeriodStart(chkStartDate->isChecked(), PickedTime(dtpStartDate));
  request.EndDateTime = ClearPeriodEnd(chkEndDate->isChecked(), PickedTime(dtpEndDate));
  if (AppMessageBox(QStringLiteral(u"您真的要清空数据吗？清空以后将不能进行恢复，请小心操作！"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  TButtonsOff off({bbtnClear, bbtnClose});
  if (!choice.MemberID.isEmpty())
    for (int i = 0; i < ClearKindCount; ++i)
      if (!ClearKindBelongsToMembers(TClearKind(i))) FKindBoxes[i]->setChecked(false);
  for (int i = 0; i < ClearKindCount; ++i) request.Kinds[i] = FKindBoxes[i]->isChecked();
  request.ShopID = dblcehShop->currentData().toString();
  request.MemberID = choice.MemberID;
  request.WhetherClearHistory = choice.History;
  request.GatheringType = choice.GatheringType;
  const TClearHistoryResult result = RunClearHistory(request);
  if (!result.Ok) {
    // A refusal clears nothing, so nothing is logged.
    AppMessageBox(result.Message, AppCaption, MB::ICONERROR);
    return;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  if (SaveLog(FNote)) AppMessageBox(QStringLiteral(u"清除成功!"), AppCaption, MB::ICONINFORMATION);
}

// ---- TResumeHistoryDataForm ----

TResumeHistoryDataForm::TResumeHistoryDataForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(QStringLiteral(u"恢复历史数据"));
  cbResumeAll = NamedBox(this, "cbResumeAll", QStringLiteral(u"恢复所有数据"));
  cbResumeSupplement = NamedBox(this, "cbResumeSupplement", QStringLiteral(u"恢复充值数据"));
  cbResumeGathering = NamedBox(this, "cbResumeGathering", QStringLiteral(u"恢复收银数据"));
  chkStartDate = NamedBox(this, "chkStartDate", QString());
  chkEndDate = NamedBox(this, "chkEndDate", QString());
  dtpStartDate = PeriodPicker(this, "dtpStartDate", false);
  dtpEndDate = PeriodPicker(this, "dtpEndDate", true);
  edtMemberID = new QLineEdit(this);
  edtMemberID->setObjectName(QStringLiteral("edtMemberID"));
  dblcehShop = new QComboBox(this);
  dblcehShop->setObjectName(QStringLiteral("dblcehShop"));
  dblcehShop->addItem(QString());
  pnlAWoke = HintPanel(this, QStringLiteral(u"恭喜,恢复成功"));
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(cbResumeAll);
  kinds->addWidget(cbResumeSupplement);
  kinds->addWidget(cbResumeGathering);
  kinds->addStretch();
  QHBoxLayout* period = PeriodRow(this, chkStartDate, dtpStartDate, chkEndDate, dtpEndDate);
  period->addStretch();
  auto* filter = new QHBoxLayout;
  filter->addWidget(new QLabel(QStringLiteral(u"会员卡号"), this));
  filter->addWidget(edtMemberID);
  filter->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  filter->addWidget(dblcehShop);
  filter->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bbtnResume = CommandButton(this, buttons, "bbtnResume", QStringLiteral(u"恢复数据(&R)"));
  bbtnClose = CommandButton(this, buttons, "bbtnClose", QStringLiteral(u"返回(&R)"));
  auto* top = new QVBoxLayout(this);
  top->addLayout(kinds);
  top->addLayout(period);
  top->addLayout(filter);
  top->addWidget(pnlAWoke);
  top->addLayout(buttons);
  connect(bbtnResume, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { ResumeData(); }); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  resize(640, 240);
  RunShowingFailure([this] {
    TClientDataSet shops;
    shops.SetData(TShopRuleClient().GetAll(false));
    for (shops.First(); !shops.Eof(); shops.Next()) {
      const QString id = shops.FieldByName(QStringLiteral("F_ID"))->AsString();
      dblcehShop->addItem(id, id);
    }
    const int at = dblcehShop->findData(CurrentShopID);
    dblcehShop->setCurrentIndex(at < 0 ? 0 : at);
    dblcehShop->setEnabled(!CurrentShopID.isEmpty());
  });
}

void TResumeHistoryDataForm::ResumeData() {
  const QString start = ClearPeriodStart(chkStartDate->isChecked(), TDateTime::fromQDateTime(dtpStartDate->dateTime()));
  const QString end = ClearPeriodEnd(chkEndDate->isChecked(), TDateTime::fromQDateTime(dtpEndDate->dateTime()));
  TButtonsOff off({bbtnResume, bbtnClose});
  if (cbResumeAll->isChecked()) {
    cbResumeSupplement->setChecked(true);
    cbResumeGathering->setChecked(true);
  }
  const QString shop = dblcehShop->currentData().toString();
  const QString member = edtMemberID->text().trimmed();
  TMonthRuleClient month;
  QString message;
  if (cbResumeSupplement->isChecked() && !month.ResumeSupplement(start, end, shop, member, message)) {
    AppMessageBox(QStringLiteral(u"恢复充值记录出错！") + message, AppCaption, MB::ICONERROR);
    return;
  }
  if (cbResumeGathering->isChecked() && !month.ResumeGathering(start, end, shop, member, message)) {
    AppMessageBox(QStringLiteral(u"恢复收银数据出错！") + message, AppCaption, MB::ICONERROR);
    return;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
}
