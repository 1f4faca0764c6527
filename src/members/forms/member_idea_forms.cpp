#include "members/forms/member_idea_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "members/forms/member_form_parts.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/base_info_type.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/ticket_rule_client.h"

namespace {

QString IdeaQ(const char16_t* a) { return QString::fromUtf16(a); }

QLineEdit* IdeaEdit(QWidget* aOwner, const char* aName, int aMax) {
  auto* e = new QLineEdit(aOwner);
  e->setObjectName(QLatin1String(aName));
  e->setMaxLength(aMax);
  return e;
}

QCheckBox* IdeaCheck(QWidget* aOwner, const char* aName, const QString& aText) {
  auto* c = new QCheckBox(aText, aOwner);
  c->setObjectName(QLatin1String(aName));
  return c;
}

QString IdeaDay(const QDateEdit* aBox) { return aBox->date().toString(QStringLiteral("yyyy-MM-dd")); }

QString IdeaSendIni() { return WexoAppFile(QStringLiteral("GridIni/MemberIdeaEditFrm.ini")); }

}  // namespace

// ---- editor

TMemberIdeaEdiTForm::TMemberIdeaEdiTForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("MemberIdeaEdiTForm"));
  setWindowTitle(IdeaQ(u"客户投诉"));
  auto* root = new QVBoxLayout(this);
  grp1 = new QGroupBox(IdeaQ(u"投诉信息"), this);
  grp1->setObjectName(QStringLiteral("grp1"));
  auto* idea = new QFormLayout(grp1);
  edtClientID = IdeaEdit(this, "edtClientID", 20);
  edtName = IdeaEdit(this, "edtName", 30);
  edtTelephone = IdeaEdit(this, "edtTelephone", 30);
  edtMoveTel = IdeaEdit(this, "edtMoveTel", 20);
  edtIdea = IdeaEdit(this, "edtIdea", 100);
  edtRemark = IdeaEdit(this, "edtRemark", 250);
  dtpDate = MemberFormDayEdit(this, "dtpDate");
  idea->addRow(IdeaQ(u"会员编号"), edtClientID);
  idea->addRow(IdeaQ(u"姓名"), edtName);
  idea->addRow(IdeaQ(u"手机"), edtMoveTel);
  idea->addRow(IdeaQ(u"联系电话"), edtTelephone);
  idea->addRow(IdeaQ(u"投诉日期"), dtpDate);
  idea->addRow(IdeaQ(u"投诉内容"), edtIdea);
  idea->addRow(IdeaQ(u"备注"), edtRemark);
  root->addWidget(grp1);
  auto* flags = new QHBoxLayout;
  dbchk1 = IdeaCheck(this, "dbchk1", IdeaQ(u"是否回复"));
  dbchk2 = IdeaCheck(this, "dbchk2", IdeaQ(u"投诉人信息已发送"));
  dbchkF_ISIDEAUSERSEND = IdeaCheck(this, "dbchkF_ISIDEAUSERSEND", IdeaQ(u"处理人信息已发送"));
  for (QCheckBox* c : {dbchk1, dbchk2, dbchkF_ISIDEAUSERSEND}) flags->addWidget(c);
  root->addLayout(flags);
  auto* reply = new QFormLayout;
  edtReplyMsg = IdeaEdit(this, "edtReplyMsg", 200);
  auto* replyDay = new QHBoxLayout;
  chkReplyDate = IdeaCheck(this, "chkReplyDate", QString());
  dtpReplyDate = MemberFormDayEdit(this, "dtpReplyDate");
  replyDay->addWidget(chkReplyDate);
  replyDay->addWidget(dtpReplyDate, 1);
  reply->addRow(IdeaQ(u"回复内容"), edtReplyMsg);
  reply->addRow(IdeaQ(u"回复时间"), replyDay);
  root->addLayout(reply);
  chkSendMsg = IdeaCheck(this, "chkSendMsg", IdeaQ(u"短信通知"));
  chkSendMsg->setChecked(QSettings(IdeaSendIni(), QSettings::IniFormat).value(QStringLiteral("Set/SendMsg"), false).toBool());
  chkSendMsg->hide();
  pnlHint = new QLabel(this);
  pnlHint->setObjectName(QStringLiteral("pnlHint"));
  pnlHint->setStyleSheet(QStringLiteral("color: red"));
  pnlHint->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chkSendMsg);
  buttons->addWidget(pnlHint);
  buttons->addStretch();
  bbtnSave = MemberFormButton(this, "bbtnSave", IdeaQ(u"保存(&S)"));
  bbtnReturn = MemberFormButton(this, "bbtnReturn", IdeaQ(u"返回(&R)"));
  buttons->addWidget(bbtnSave);
  buttons->addWidget(bbtnReturn);
  root->addLayout(buttons);
  connect(bbtnSave, &QPushButton::clicked, this, &TMemberIdeaEdiTForm::SaveIdea);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(chkSendMsg, &QCheckBox::toggled, this, [](bool aOn) {
    QSettings(IdeaSendIni(), QSettings::IniFormat).setValue(QStringLiteral("Set/SendMsg"), aOn);
  });
  connect(dbchk1, &QCheckBox::clicked, this, [this](bool aOn) {
    if (!aOn) return;
    if (!chkReplyDate->isChecked()) {
      chkReplyDate->setChecked(true);
      dtpReplyDate->setDate(QDate::currentDate());
    }
    if (!FReplyMode) edtReplyMsg->setFocus();
  });
  connect(edtReplyMsg, &QLineEdit::editingFinished, this, [this] {
    QWidget* next = QApplication::focusWidget();
    if (next == dbchk1 || next == bbtnReturn || edtReplyMsg->text().trimmed().isEmpty()) return;
    dbchk1->setChecked(true);
    if (!chkReplyDate->isChecked()) {
      chkReplyDate->setChecked(true);
      dtpReplyDate->setDate(QDate::currentDate());
    }
  });
  connect(edtClientID, &QLineEdit::editingFinished, this, [this] {
    if (QApplication::focusWidget() == bbtnReturn || edtClientID->text().isEmpty()) return;
    if (!LookUpMember()) edtClientID->setFocus();
  });
  SetAutoID(-1);
  // Enter moves on; Esc goes back to the card number.
  SetEnterMovesOn();
  SetEscapeFocuses(edtClientID);
}

TMemberIdeaEdiTForm::~TMemberIdeaEdiTForm() = default;

void TMemberIdeaEdiTForm::SetAutoID(int aAutoID) {
  FAutoID = aAutoID;
  FEditor.Load(aAutoID);
  ShowRecord();
}

void TMemberIdeaEdiTForm::ShowRecord() {
  FShowing = true;
  const auto text = [this](const char* f) { return FEditor.Text(f); };
  edtClientID->setText(text("F_CLIENTID"));
  edtName->setText(text("F_NAME"));
  edtTelephone->setText(text("F_TELEPHONE"));
  edtMoveTel->setText(text("F_MOVETEL"));
  edtIdea->setText(text("F_IDEA"));
  edtRemark->setText(text("F_REMARK"));
  edtReplyMsg->setText(text("F_REPLYMSG"));
  TClientDataSet& d = FEditor.Idea();
  const auto day = [&d](const char* f) {
    const TField* field = d.FindField(QLatin1String(f));
    return field && !field->IsNull() ? field->AsDateTime().toQDate() : QDate();
  };
  dtpDate->setDate(day("F_DATE").isValid() ? day("F_DATE") : QDate::currentDate());
  chkReplyDate->setChecked(day("F_REPLYDATE").isValid());
  dtpReplyDate->setDate(day("F_REPLYDATE").isValid() ? day("F_REPLYDATE") : QDate::currentDate());
  dbchk1->setChecked(text("F_STATE") == u"1");
  dbchk2->setChecked(text("F_ISIDEAUSERSEND") == u"1");
  dbchkF_ISIDEAUSERSEND->setChecked(text("F_ISHANDLEUSERSEND") == u"1");
  FShowing = false;
}

// The controls into the record; only changed values edit it.
void TMemberIdeaEdiTForm::ReadControls() {
  if (!FEditor.Idea().Active() || FEditor.Idea().IsEmpty()) return;
  FEditor.Put("F_CLIENTID", edtClientID->text().trimmed());
  FEditor.Put("F_NAME", edtName->text());
  FEditor.Put("F_TELEPHONE", edtTelephone->text());
  FEditor.Put("F_MOVETEL", edtMoveTel->text());
  FEditor.Put("F_IDEA", edtIdea->text());
  FEditor.Put("F_REMARK", edtRemark->text());
  FEditor.Put("F_REPLYMSG", edtReplyMsg->text());
  TClientDataSet& d = FEditor.Idea();
  if (TField* day = d.FieldByName(QStringLiteral("F_DATE")); day->IsNull() || day->AsDateTime().toQDate() != dtpDate->date()) {
    if (d.State() == dsBrowse) d.Edit();
    day->SetAsDateTime(TDateTime::fromQDate(dtpDate->date()));
  }
  const auto flag = [&](const char* f, bool aOn) {
    TField* field = d.FieldByName(QLatin1String(f));
    if (!field->IsNull() && field->AsInteger() == int(aOn)) return;
    if (d.State() == dsBrowse) d.Edit();
    field->SetAsInteger(aOn ? 1 : 0);
  };
  flag("F_STATE", dbchk1->isChecked());
  flag("F_ISIDEAUSERSEND", dbchk2->isChecked());
  flag("F_ISHANDLEUSERSEND", dbchkF_ISIDEAUSERSEND->isChecked());
  TField* replyDate = d.FieldByName(QStringLiteral("F_REPLYDATE"));
  const QDate wanted = chkReplyDate->isChecked() ? dtpReplyDate->date() : QDate();
  const QDate stored = replyDate->IsNull() ? QDate() : replyDate->AsDateTime().toQDate();
  if (wanted != stored) {
    if (d.State() == dsBrowse) d.Edit();
    if (wanted.isValid())
      replyDate->SetAsDateTime(TDateTime::fromQDate(wanted));
    else
      replyDate->Clear();
  }
}

void TMemberIdeaEdiTForm::SetReplyMode() {
  FReplyMode = true;
  setWindowTitle(IdeaQ(u"投诉回复"));
  setToolTip(IdeaQ(u"投诉回复状态：只有回复模块可编辑！其他模块不能编辑"));
  chkSendMsg->show();
  for (QWidget* w : std::initializer_list<QWidget*>{grp1, dbchk1, dbchk2, dbchkF_ISIDEAUSERSEND}) w->setEnabled(false);
  dbchk1->setChecked(true);
  FEditor.Put("F_STATE", QStringLiteral("1"));
  if (!chkReplyDate->isChecked()) {
    chkReplyDate->setChecked(true);
    dtpReplyDate->setDate(QDate::currentDate());
  }
}

bool TMemberIdeaEdiTForm::LookUpMember() {
  TClientDataSet member;
  member.SetData(TClientRuleClient().GetVByID(edtClientID->text()));
  if (member.IsEmpty()) {
    AppInfo(IdeaQ(u"您输入的会员不存在,请检查!"));
    return false;
  }
  edtName->setText(member.FieldByName(QStringLiteral("F_NAME"))->AsString());
  edtTelephone->setText(member.FieldByName(QStringLiteral("F_TELEPHONE"))->AsString());
  edtMoveTel->setText(member.FieldByName(QStringLiteral("F_MOVETEL"))->AsString());
  for (QLineEdit* e : {edtName, edtMoveTel, edtTelephone}) {
    if (e->text().isEmpty()) {
      e->setFocus();
      return true;
    }
  }
  edtIdea->setFocus();
  return true;
}

bool TMemberIdeaEdiTForm::SaveIdea() {
  ReadControls();
  if (FReplyMode) {
    if (const QString refusal = FEditor.ReplyCheck(); !refusal.isEmpty()) {
      AppInfo(refusal);
      (refusal == IdeaQ(u"请输入回复内容！") ? static_cast<QWidget*>(edtReplyMsg) : dtpReplyDate)->setFocus();
      return false;
    }
    accept();
    return true;
  }
  if (const QString refusal = FEditor.OrdinaryCheck(); !refusal.isEmpty()) {
    chkReplyDate->setChecked(!FEditor.Idea().FieldByName(QStringLiteral("F_REPLYDATE"))->IsNull());
    AppInfo(refusal);
    if (refusal == IdeaQ(u"请输入回复内容！")) edtReplyMsg->setFocus();
    if (refusal == IdeaQ(u"请输入回复时间！")) dtpReplyDate->setFocus();
    return false;
  }
  const bool wasNew = FEditor.IsNew();
  if (!FEditor.Save()) return false;
  pnlHint->setText(IdeaQ(u"恭喜,保存成功"));
  ShowPanelHint(pnlHint, Qt::red, 1000);
  if (wasNew) {
    SetAutoID(-1);
    edtClientID->setFocus();
  }
  return true;
}

// ---- voucher gift

TGiveTickeTForm::TGiveTickeTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsTicket(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicket"))),
      cdsTicketType(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicketType"))),
      cdsTicketList(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicketList"))),
      FHistoryModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("GiveTickeTForm"));
  setWindowTitle(IdeaQ(u"赠券"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edtSNID = IdeaEdit(this, "edtSNID", 50);
  edtSNID->setReadOnly(true);
  edtClientID = IdeaEdit(this, "edtClientID", 50);
  edtName = IdeaEdit(this, "edtName", 50);
  edtPhone = IdeaEdit(this, "edtPhone", 50);
  edtMoney = IdeaEdit(this, "edtMoney", 15);
  cbType = new QComboBox(this);
  cbType->setObjectName(QStringLiteral("cbType"));
  dtpStart = MemberFormDayEdit(this, "dtpStart");
  dtpEnd = MemberFormDayEdit(this, "dtpEnd");
  form->addRow(IdeaQ(u"消费券号"), edtSNID);
  form->addRow(IdeaQ(u"受赠卡号"), edtClientID);
  form->addRow(IdeaQ(u"姓名"), edtName);
  form->addRow(IdeaQ(u"电话"), edtPhone);
  form->addRow(IdeaQ(u"类型"), cbType);
  form->addRow(IdeaQ(u"金额"), edtMoney);
  form->addRow(IdeaQ(u"开始日期"), dtpStart);
  form->addRow(IdeaQ(u"结束日期"), dtpEnd);
  root->addLayout(form);
  auto* buttons = new QHBoxLayout;
  chkShowHistory = IdeaCheck(this, "chkShowHistory", IdeaQ(u"显示赠券记录"));
  bbtnSave = MemberFormButton(this, "bbtnSave", IdeaQ(u"确定(&S)"));
  bbtnReturn = MemberFormButton(this, "bbtnReturn", IdeaQ(u"取消(&R)"));
  buttons->addWidget(chkShowHistory);
  buttons->addStretch();
  buttons->addWidget(bbtnSave);
  buttons->addWidget(bbtnReturn);
  root->addLayout(buttons);
  grdHistory = new QTableView(this);
  grdHistory->setObjectName(QStringLiteral("grdHistory"));
  grdHistory->setMinimumHeight(180);
  FHistoryModel->SetColumns({{QStringLiteral("F_SNID"), IdeaQ(u"消费券号")},
                             {QStringLiteral("F_MONEY"), IdeaQ(u"金额")},
                             {QStringLiteral("F_CLIENTID"), IdeaQ(u"卡号")},
                             {QStringLiteral("F_NAME"), IdeaQ(u"姓名")},
                             {QStringLiteral("F_PHONE"), IdeaQ(u"电话")},
                             {QStringLiteral("F_STATE"), IdeaQ(u"状态")}});
  grdHistory->setModel(FHistoryModel.get());
  root->addWidget(grdHistory);
  // Wide enough for the history's six columns.
  resize(640, height());
  FitHeight();
  FormHeight = height();
  grdHistory->hide();
  FitHeight();
  cdsTicketType->SetData(TBaseInfoRuleClient().GetAll(int(TBaseInfoType::T_TICKETTYPE), true, false));
  cbType->addItem(QString(), QString());
  for (cdsTicketType->First(); !cdsTicketType->Eof(); cdsTicketType->Next())
    cbType->addItem(cdsTicketType->FieldByName(QStringLiteral("F_NAME"))->AsString(),
                    cdsTicketType->FieldByName(QStringLiteral("F_ID"))->AsString());
  cdsTicket->SetData(TTicketRuleClient().GetByCondition(QString()));
  connect(bbtnSave, &QPushButton::clicked, this, &TGiveTickeTForm::SaveTicket);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(chkShowHistory, &QCheckBox::toggled, this, [this](bool aOn) {
    grdHistory->setVisible(aOn);
    FitHeight();
    if (aOn) LoadHistory();
  });
  connect(edtClientID, &QLineEdit::editingFinished, this, [this] {
    if (QApplication::focusWidget() == bbtnReturn || edtClientID->text().trimmed().isEmpty()) return;
    if (!LookUpMember()) edtClientID->setFocus();
  });
  for (QLineEdit* e : {edtName, edtPhone})
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      if (QApplication::focusWidget() != bbtnReturn && !e->text().trimmed().isEmpty()) LoadHistory();
    });
  SetEnterMovesOn();
}

TGiveTickeTForm::~TGiveTickeTForm() { FHistoryModel->SetDataSet(nullptr); }

void TGiveTickeTForm::FitHeight() {
  layout()->activate();
  resize(width(), layout()->totalSizeHint().height());
}

void TGiveTickeTForm::SetValue(const QString& aClientId, const QString& aName, const QString& aPhone) {
  MemberIdea::AppendGift(*cdsTicket, aClientId, aName, aPhone);
  const auto text = [this](const char* f) { return cdsTicket->FieldByName(QLatin1String(f))->AsString(); };
  edtSNID->setText(text("F_SNID"));
  edtClientID->setText(text("F_CLIENTID"));
  edtName->setText(text("F_NAME"));
  edtPhone->setText(text("F_PHONE"));
  edtMoney->setText(QStringLiteral("0"));
  dtpStart->setDate(QDate::currentDate());
  dtpEnd->setDate(QDate::currentDate().addDays(30));
}

bool TGiveTickeTForm::LookUpMember() {
  TClientDataSet member;
  member.SetData(TClientRuleClient().GetByID(edtClientID->text().trimmed()));
  if (member.IsEmpty()) {
    AppInfo(IdeaQ(u"卡号不存在！"));
    return false;
  }
  edtClientID->setText(member.FieldByName(QStringLiteral("F_ID"))->AsString());
  edtPhone->setText(member.FieldByName(QStringLiteral("F_MOVETEL"))->AsString());
  edtName->setText(member.FieldByName(QStringLiteral("F_NAME"))->AsString());
  (edtName->text().isEmpty() ? static_cast<QWidget*>(edtName) : edtPhone->text().isEmpty() ? static_cast<QWidget*>(edtPhone) : cbType)->setFocus();
  LoadHistory();
  return true;
}

void TGiveTickeTForm::LoadHistory() {
  if (!chkShowHistory->isChecked()) return;
  const QString condition = MemberIdea::HistoryCondition(edtClientID->text(), edtName->text(), edtPhone->text());
  if (condition.isEmpty()) return;
  FHistoryModel->SetDataSet(nullptr);
  cdsTicketList->Close();
  cdsTicketList->SetData(TTicketRuleClient().GetByCondition(condition));
  FHistoryModel->SetDataSet(cdsTicketList.get());
  grdHistory->resizeColumnsToContents();
}

bool TGiveTickeTForm::SaveTicket() {
  if (cbType->currentData().toString().isEmpty()) {
    AppInfo(IdeaQ(u"请选择类型！"));
    cbType->setFocus();
    return false;
  }
  Currency money;
  if (!Currency::tryParse(edtMoney->text().trimmed(), &money)) {
    AppInfo(IdeaQ(u"请输入正确的金额！"));
    edtMoney->setFocus();
    return false;
  }
  TClientDataSet& t = *cdsTicket;
  const auto put = [&t](const char* f, const QString& aText) {
    if (aText.isEmpty())
      t.FieldByName(QLatin1String(f))->Clear();
    else
      t.FieldByName(QLatin1String(f))->SetAsString(aText);
  };
  put("F_CLIENTID", edtClientID->text().trimmed());
  put("F_NAME", edtName->text());
  put("F_PHONE", edtPhone->text());
  put("F_TYPE", cbType->currentData().toString());
  t.FieldByName(QStringLiteral("F_MONEY"))->SetAsCurrency(money);
  t.FieldByName(QStringLiteral("F_OLDMONEY"))->SetAsCurrency(money);
  t.FieldByName(QStringLiteral("F_STARTDATE"))->SetAsDateTime(TDateTime::fromQDate(dtpStart->date()));
  t.FieldByName(QStringLiteral("F_ENDDATE"))->SetAsDateTime(TDateTime::fromQDate(dtpEnd->date()));
  const bool saved = MemberIdea::SaveGift(t);
  accept();
  return saved;
}

// ---- list

TMemberIdeaBrowseForm::TMemberIdeaBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsVMemberIdea(std::make_unique<TClientDataSet>(QStringLiteral("cdsVMemberIdea"))),
      FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("MemberIdeaBrowseForm"));
  setWindowTitle(IdeaQ(u"客户投诉查询"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  chkStart = IdeaCheck(this, "chkStart", QString());
  chkEnd = IdeaCheck(this, "chkEnd", QString());
  chkStart->setChecked(true);
  chkEnd->setChecked(true);
  dtpStart = MemberFormDayEdit(this, "dtpStart");
  dtpStart->setDate(QDate::currentDate().addDays(-30));
  dtpEnd = MemberFormDayEdit(this, "dtpEnd");
  cxccbShop = MemberFormShopBox(this);
  chkReplied = IdeaCheck(this, "chkReplied", IdeaQ(u"已回复"));
  chkNotReplied = IdeaCheck(this, "chkNotReplied", IdeaQ(u"未回复"));
  top->addWidget(chkStart);
  top->addWidget(dtpStart);
  top->addWidget(new QLabel(IdeaQ(u"到"), this));
  top->addWidget(chkEnd);
  top->addWidget(dtpEnd);
  top->addWidget(cxccbShop);
  top->addWidget(chkReplied);
  top->addWidget(chkNotReplied);
  top->addStretch();
  root->addLayout(top);
  auto* buttons = new QHBoxLayout;
  bbtnAdd = MemberFormButton(this, "bbtnAdd", IdeaQ(u"新增(&A)"));
  bbtnEdit = MemberFormButton(this, "bbtnEdit", IdeaQ(u"编辑(&E)"));
  bbtnDelete = MemberFormButton(this, "bbtnDelete", IdeaQ(u"删除(&D)"));
  bbtnReply = MemberFormButton(this, "bbtnReply", IdeaQ(u"回复(&H)"));
  bbtnTicket = MemberFormButton(this, "bbtnTicket", IdeaQ(u"赠券(&Z)"));
  bbtnRefresh = MemberFormButton(this, "bbtnRefresh", IdeaQ(u"刷新(&F)"));
  bbtnPrint = MemberFormButton(this, "bbtnPrint", IdeaQ(u"打印(&P)"));
  bbtnReturn = MemberFormButton(this, "bbtnReturn", IdeaQ(u"返回(&R)"));
  for (QPushButton* b : {bbtnAdd, bbtnEdit, bbtnDelete, bbtnReply, bbtnTicket, bbtnRefresh, bbtnPrint, bbtnReturn})
    buttons->addWidget(b);
  buttons->addStretch();
  root->addLayout(buttons);
  bbtnAdd->setEnabled(HasPopedomIn(UserPopedom, 57));
  bbtnEdit->setEnabled(HasPopedomIn(UserPopedom, 58));
  bbtnDelete->setEnabled(HasPopedomIn(UserPopedom, 58));
  bbtnTicket->setVisible(SystemParameter.IsWithTicketBrowse);
  grdIdea = new QTableView(this);
  grdIdea->setObjectName(QStringLiteral("grdIdea"));
  grdIdea->setSelectionBehavior(QAbstractItemView::SelectRows);
  FModel->SetColumns({{QStringLiteral("F_DATE"), IdeaQ(u"投诉日期")},
                      {QStringLiteral("F_CLIENTID"), IdeaQ(u"卡号")},
                      {QStringLiteral("F_NAME"), IdeaQ(u"姓名")},
                      {QStringLiteral("F_TELEPHONE"), IdeaQ(u"联系电话")},
                      {QStringLiteral("F_MOVETEL"), IdeaQ(u"手机")},
                      {QStringLiteral("F_IDEA"), IdeaQ(u"投诉内容")},
                      {QStringLiteral("F_STATE"), IdeaQ(u"是否回复")},
                      {QStringLiteral("F_REPLYMSG"), IdeaQ(u"回复内容")},
                      {QStringLiteral("F_REPLYDATE"), IdeaQ(u"回复时间")},
                      {QStringLiteral("F_ISIDEAUSERSEND"), IdeaQ(u"投诉人信息")},
                      {QStringLiteral("F_ISHANDLEUSERSEND"), IdeaQ(u"处理人信息")},
                      {QStringLiteral("F_USERNAME"), IdeaQ(u"操作员")},
                      {QStringLiteral("F_SHOPID"), IdeaQ(u"店号")},
                      {QStringLiteral("F_REMARK"), IdeaQ(u"备注")}});
  grdIdea->setModel(FModel.get());
  new TDataSetSelectionSync(grdIdea, FModel.get());  // the clicked complaint is the one the commands take
  root->addWidget(grdIdea, 1);
  pnlColumns = new TColumnSetupPanel(grdIdea, this);
  root->addWidget(pnlColumns);
  FMenu = new TcxGridMenuPool(grdIdea, false, false, this);
  FMenu->SetIniName(QStringLiteral("MemberIdeaBrowseFrom"));
  grdIdea->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* menu = new QMenu(this);
  menu->addAction(IdeaQ(u"回复"), this, &TMemberIdeaBrowseForm::ReplyIdea);
  menu->addAction(IdeaQ(u"赠券"), this, &TMemberIdeaBrowseForm::GiveTicket)->setVisible(SystemParameter.IsWithTicketBrowse);
  menu->addAction(IdeaQ(u"打印"), this, [this] { FMenu->DoPrintGrid(); });
  menu->addAction(IdeaQ(u"全选"), grdIdea, &QTableView::selectAll);
  menu->addAction(IdeaQ(u"复制"), this, [this] {
    QGuiApplication::clipboard()->setText(FMenu->SelectedRowsText());
    AppInfo(IdeaQ(u"复制数据成功,请打开 Excel 或 记事本 进行[粘贴]"));
  });
  menu->addAction(IdeaQ(u"设置"), pnlColumns, &TColumnSetupPanel::Open);
  menu->addAction(IdeaQ(u"导出Excel"), this, [this] {
    const QString file = TMessageBoxHost::Current().SaveFileName(this, IdeaQ(u"导出Excel"), IdeaQ(u"客户投诉报表.xlsx"),
                                                                 IdeaQ(u"Excel文件(*.xlsx)|*.xlsx"));
    if (file.isEmpty()) return;
    QString error;
    if (!FMenu->ExportXlsx(file, &error)) AppInfo(error);
  });
  connect(grdIdea, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& aAt) { menu->popup(grdIdea->viewport()->mapToGlobal(aAt)); });
  connect(grdIdea, &QTableView::doubleClicked, this, [this] {
    if (bbtnEdit->isEnabled()) EditIdea();
  });
  connect(bbtnAdd, &QPushButton::clicked, this, &TMemberIdeaBrowseForm::AddIdea);
  connect(bbtnEdit, &QPushButton::clicked, this, &TMemberIdeaBrowseForm::EditIdea);
  connect(bbtnDelete, &QPushButton::clicked, this, &TMemberIdeaBrowseForm::DeleteIdea);
  connect(bbtnReply, &QPushButton::clicked, this, &TMemberIdeaBrowseForm::ReplyIdea);
  connect(bbtnTicket, &QPushButton::clicked, this, &TMemberIdeaBrowseForm::GiveTicket);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TMemberIdeaBrowseForm::LoadIdeas);
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { FMenu->DoPrintGrid(); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(chkReplied, &QCheckBox::clicked, this, &TMemberIdeaBrowseForm::ApplyFilter);
  connect(chkNotReplied, &QCheckBox::clicked, this, &TMemberIdeaBrowseForm::ApplyFilter);
  resize(1000, 600);  // the complaint, the reply and the notices side by side
  LoadIdeas();
}

TMemberIdeaBrowseForm::~TMemberIdeaBrowseForm() { FModel->SetDataSet(nullptr); }

void TMemberIdeaBrowseForm::LoadIdeas() {
  FModel->SetDataSet(nullptr);
  MemberIdea::Load(*cdsVMemberIdea, MemberIdea::RangeStart(chkStart->isChecked(), IdeaDay(dtpStart)),
                   MemberIdea::RangeEnd(chkEnd->isChecked(), IdeaDay(dtpEnd)), TAppInfo::GetShopID(cxccbShop));
  if (TField* f = cdsVMemberIdea->FindField(QStringLiteral("F_STATE")))
    f->OnGetText = [](TField* aField, QString& aText, bool) { aText = aField->AsInteger() == 1 ? IdeaQ(u"是") : IdeaQ(u"否"); };
  for (const char* name : {"F_ISIDEAUSERSEND", "F_ISHANDLEUSERSEND"})
    if (TField* f = cdsVMemberIdea->FindField(QLatin1String(name)))
      f->OnGetText = [](TField* aField, QString& aText, bool) {
        aText = aField->AsInteger() == 1 ? IdeaQ(u"已发送") : IdeaQ(u"未发送");
      };
  FModel->SetDataSet(cdsVMemberIdea.get());
  grdIdea->resizeColumnsToContents();
}

void TMemberIdeaBrowseForm::ApplyFilter() {
  MemberIdea::ApplyReplyFilter(*cdsVMemberIdea, chkReplied->isChecked(), chkNotReplied->isChecked());
}

void TMemberIdeaBrowseForm::MoveTo(int aAutoID) {
  if (aAutoID >= 0) cdsVMemberIdea->Locate(QStringLiteral("F_AUTOID"), Variant(int32_t(aAutoID)));
}

void TMemberIdeaBrowseForm::AddIdea() {
  if (!bbtnAdd->isEnabled()) return;
  TMemberIdeaEdiTForm editor(this);
  editor.exec();
  LoadIdeas();
  cdsVMemberIdea->Last();
}

void TMemberIdeaBrowseForm::EditIdea() {
  if (!bbtnEdit->isEnabled()) {
    AppInfo(IdeaQ(u"对不起，您没有该权限！"));
    return;
  }
  if (!cdsVMemberIdea->Active() || cdsVMemberIdea->IsEmpty()) return;
  const int key = cdsVMemberIdea->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  TMemberIdeaEdiTForm editor(this);
  editor.SetAutoID(key);
  editor.exec();
  LoadIdeas();
  MoveTo(key);
}

void TMemberIdeaBrowseForm::ReplyIdea() {
  TClientDataSet& list = *cdsVMemberIdea;
  if (!list.Active() || list.IsEmpty()) return;
  if (list.FieldByName(QStringLiteral("F_STATE"))->AsInteger() == 1 &&
      !AppAsk(MemberIdea::ReplyAgainQuestion(list), true))
    return;
  const int key = list.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  const QString mobile = list.FieldByName(QStringLiteral("F_MOVETEL"))->AsString();
  TMemberIdeaEdiTForm editor(this);
  editor.SetAutoID(key);
  editor.SetReplyMode();
  if (editor.exec() != QDialog::Accepted) return;
  if (!editor.Editor().SaveReply()) return;
  const QString reply = editor.Editor().Text("F_REPLYMSG");
  if (editor.chkSendMsg->isChecked() && !reply.isEmpty() && !mobile.isEmpty()) SendSMSByFile(mobile, reply, 1);
  LoadIdeas();
  MoveTo(key);
}

void TMemberIdeaBrowseForm::DeleteIdea() {
  FModel->SetDataSet(nullptr);
  MemberIdea::Delete(*cdsVMemberIdea);
  FModel->SetDataSet(cdsVMemberIdea.get());
}

void TMemberIdeaBrowseForm::GiveTicket() {
  TClientDataSet& list = *cdsVMemberIdea;
  if (!list.Active() || list.IsEmpty()) return;
  TGiveTickeTForm gift(this);
  gift.SetValue(list.FieldByName(QStringLiteral("F_CLIENTID"))->AsString(),
                list.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                list.FieldByName(QStringLiteral("F_MOVETEL"))->AsString());
  gift.exec();
}
