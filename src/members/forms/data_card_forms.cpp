#include "members/forms/data_card_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/shared_routines.h"
#include "members/forms/member_form_parts.h"
#include "members/member_idea.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/field.h"

namespace {

QString CardQ(const char16_t* a) { return QString::fromUtf16(a); }

QLineEdit* CardEdit(QWidget* aOwner, const char* aName, int aMax) {
  auto* e = new QLineEdit(aOwner);
  e->setObjectName(QLatin1String(aName));
  e->setMaxLength(aMax);
  return e;
}

QCheckBox* CardCheck(QWidget* aOwner, const char* aName, const QString& aText) {
  auto* c = new QCheckBox(aText, aOwner);
  c->setObjectName(QLatin1String(aName));
  return c;
}

QString CardDayText(const QDateEdit* aBox) { return aBox->date().toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

// ---- editor

TDyeBurnEdiTForm::TDyeBurnEdiTForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("DyeBurnEdiTForm"));
  setWindowTitle(CardQ(u"资料卡"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  dtpDate = MemberFormDayEdit(this, "dtpDate");
  edtClientID = CardEdit(this, "edtClientID", 20);
  edtName = CardEdit(this, "edtName", 20);
  edtTelephone = CardEdit(this, "edtTelephone", 30);
  edtMoveTel = CardEdit(this, "edtMoveTel", 50);
  chkBornDate = CardCheck(this, "chkBornDate", QString());
  dtpBornDate = MemberFormDayEdit(this, "dtpBornDate");
  auto* born = new QHBoxLayout;
  born->addWidget(chkBornDate);
  born->addWidget(dtpBornDate, 1);
  edtGoods = CardEdit(this, "edtGoods", 50);
  edtDyeBurn = CardEdit(this, "edtDyeBurn", 100);
  edtMoney = CardEdit(this, "edtMoney", 15);
  edtType = CardEdit(this, "edtType", 10);
  edtRemark = CardEdit(this, "edtRemark", 250);
  form->addRow(CardQ(u"日期"), dtpDate);
  form->addRow(CardQ(u"卡号"), edtClientID);
  form->addRow(CardQ(u"姓名"), edtName);
  form->addRow(CardQ(u"电话"), edtTelephone);
  form->addRow(CardQ(u"手机"), edtMoveTel);
  form->addRow(CardQ(u"出生日期"), born);
  form->addRow(CardQ(u"产品"), edtGoods);
  form->addRow(CardQ(u"染烫护剪造型"), edtDyeBurn);
  form->addRow(CardQ(u"金额"), edtMoney);
  form->addRow(CardQ(u"类别"), edtType);
  form->addRow(CardQ(u"备注"), edtRemark);
  root->addLayout(form);
  pnlHint = new QLabel(this);
  pnlHint->setObjectName(QStringLiteral("pnlHint"));
  pnlHint->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pnlHint);
  buttons->addStretch();
  bbtnSave = MemberFormButton(this, "bbtnSave", CardQ(u"保存(&S)"));
  bbtnReturn = MemberFormButton(this, "bbtnReturn", CardQ(u"返回(&R)"));
  buttons->addWidget(bbtnSave);
  buttons->addWidget(bbtnReturn);
  root->addLayout(buttons);
  connect(bbtnSave, &QPushButton::clicked, this, &TDyeBurnEdiTForm::SaveCard);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(edtClientID, &QLineEdit::editingFinished, this, [this] {
    if (QApplication::focusWidget() == bbtnReturn || edtClientID->text().trimmed().isEmpty()) return;
    if (!LookUpMember()) edtClientID->setFocus();
  });
  SetAutoID(-1);
}

TDyeBurnEdiTForm::~TDyeBurnEdiTForm() = default;

void TDyeBurnEdiTForm::SetAutoID(int aAutoID) {
  FAutoID = aAutoID;
  FEditor.Load(aAutoID);
  ShowCard();
}

void TDyeBurnEdiTForm::ShowCard() {
  const auto text = [this](const char* f) { return FEditor.Text(f); };
  edtClientID->setText(text("F_CLIENTID"));
  edtName->setText(text("F_NAME"));
  edtTelephone->setText(text("F_TELEPHONE"));
  edtMoveTel->setText(text("F_MOVETEL"));
  edtGoods->setText(text("F_GOODS"));
  edtDyeBurn->setText(text("F_DYEBURN"));
  edtType->setText(text("F_TYPE"));
  edtRemark->setText(text("F_REMARK"));
  TClientDataSet& d = FEditor.Card();
  const TField* money = d.FindField(QStringLiteral("F_MONEY"));
  edtMoney->setText(money && !money->IsNull() ? money->AsCurrency().toString() : QString());
  const auto day = [&d](const char* f) {
    const TField* field = d.FindField(QLatin1String(f));
    return field && !field->IsNull() ? field->AsDateTime().toQDate() : QDate();
  };
  dtpDate->setDate(day("F_DATE").isValid() ? day("F_DATE") : QDate::currentDate());
  chkBornDate->setChecked(day("F_BORNDATE").isValid());
  dtpBornDate->setDate(day("F_BORNDATE").isValid() ? day("F_BORNDATE") : QDate::currentDate());
}

// The controls into the card; only changed values edit it. False with the
// message shown when the amount is not money.
bool TDyeBurnEdiTForm::ReadControls() {
  TClientDataSet& d = FEditor.Card();
  if (!d.Active() || d.IsEmpty()) return true;
  Currency money;
  if (!edtMoney->text().trimmed().isEmpty() && !Currency::tryParse(edtMoney->text().trimmed(), &money)) {
    AppInfo(CardQ(u"您输入的金额不合法,请检查!"));
    edtMoney->setFocus();
    return false;
  }
  FEditor.Put("F_CLIENTID", edtClientID->text().trimmed());
  FEditor.Put("F_NAME", edtName->text().trimmed());
  FEditor.Put("F_TELEPHONE", edtTelephone->text());
  FEditor.Put("F_MOVETEL", edtMoveTel->text().trimmed());
  FEditor.Put("F_GOODS", edtGoods->text());
  FEditor.Put("F_DYEBURN", edtDyeBurn->text());
  FEditor.Put("F_TYPE", edtType->text());
  FEditor.Put("F_REMARK", edtRemark->text());
  const auto edit = [&d] {
    if (d.State() == dsBrowse) d.Edit();
  };
  TField* amount = d.FieldByName(QStringLiteral("F_MONEY"));
  if (edtMoney->text().trimmed().isEmpty()) {
    if (!amount->IsNull()) edit(), amount->Clear();
  } else if (amount->IsNull() || amount->AsCurrency() != money) {
    edit();
    amount->SetAsCurrency(money);
  }
  TField* date = d.FieldByName(QStringLiteral("F_DATE"));
  if (date->IsNull() || date->AsDateTime().toQDate() != dtpDate->date()) {
    edit();
    date->SetAsDateTime(TDateTime::fromQDate(dtpDate->date()));
  }
  TField* born = d.FieldByName(QStringLiteral("F_BORNDATE"));
  const QDate wanted = chkBornDate->isChecked() ? dtpBornDate->date() : QDate();
  const QDate stored = born->IsNull() ? QDate() : born->AsDateTime().toQDate();
  if (wanted != stored) {
    edit();
    if (wanted.isValid())
      born->SetAsDateTime(TDateTime::fromQDate(wanted));
    else
      born->Clear();
  }
  return true;
}

bool TDyeBurnEdiTForm::LookUpMember() {
  FEditor.Put("F_CLIENTID", edtClientID->text().trimmed());
  if (!FEditor.LookUpMember(edtClientID->text().trimmed())) return false;
  edtName->setText(FEditor.Text("F_NAME"));
  edtTelephone->setText(FEditor.Text("F_TELEPHONE"));
  edtMoveTel->setText(FEditor.Text("F_MOVETEL"));
  return true;
}

bool TDyeBurnEdiTForm::SaveCard() {
  bbtnSave->setEnabled(false);
  const bool saved = ReadControls() && FEditor.Save();
  bbtnSave->setEnabled(true);
  if (!saved) return false;
  pnlHint->setText(CardQ(u"恭喜,保存成功"));
  ShowPanelHint(pnlHint, Qt::red, 1000);
  if (FAutoID < 0) {
    SetAutoID(-1);
    edtClientID->setFocus();
  } else {
    SetAutoID(FEditor.Card().FieldByName(QStringLiteral("F_AUTOID"))->AsInteger());
  }
  return true;
}

void TDyeBurnEdiTForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Escape) {
    edtClientID->setFocus();
    return;
  }
  if ((aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())) {
    focusNextChild();
    return;
  }
  TBaseForm::keyPressEvent(aEvent);
}

// ---- list

TDyeBurnBrowseForm::TDyeBurnBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsDyeBurn(std::make_unique<TClientDataSet>(QStringLiteral("cdsDyeBurn"))),
      FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("DyeBurnBrowseForm"));
  setWindowTitle(CardQ(u"资料卡查询"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  chkStartDate = CardCheck(this, "chkStartDate", QString());
  chkEndDate = CardCheck(this, "chkEndDate", QString());
  chkStartDate->setChecked(true);
  chkEndDate->setChecked(true);
  dtpStartDate = MemberFormDayEdit(this, "dtpStartDate");
  dtpStartDate->setDate(QDate::currentDate().addDays(-30));
  dtpEndDate = MemberFormDayEdit(this, "dtpEndDate");
  cxccbShop = MemberFormShopBox(this);
  top->addWidget(chkStartDate);
  top->addWidget(dtpStartDate);
  top->addWidget(new QLabel(CardQ(u"到"), this));
  top->addWidget(chkEndDate);
  top->addWidget(dtpEndDate);
  top->addWidget(cxccbShop);
  cbOnlyBirthday = CardCheck(this, "cbOnlyBirthday", CardQ(u"只显示生日在"));
  dtpBirthdayStart = MemberFormDayEdit(this, "dtpBirthdayStart");
  dtpBirthdayEnd = MemberFormDayEdit(this, "dtpBirthdayEnd");
  dtpBirthdayEnd->setDate(QDate::currentDate().addDays(7));
  top->addSpacing(12);
  top->addWidget(cbOnlyBirthday);
  top->addWidget(dtpBirthdayStart);
  top->addWidget(new QLabel(CardQ(u"到"), this));
  top->addWidget(dtpBirthdayEnd);
  top->addWidget(new QLabel(CardQ(u"之间"), this));
  top->addStretch();
  root->addLayout(top);
  frmSearch = new TSearchFrame(this);
  root->addWidget(frmSearch);
  auto* buttons = new QHBoxLayout;
  bbtnAdd = MemberFormButton(this, "bbtnAdd", CardQ(u"新增(&A)"));
  bbtnEdit = MemberFormButton(this, "bbtnEdit", CardQ(u"修改(&E)"));
  bbtnDelete = MemberFormButton(this, "bbtnDelete", CardQ(u"删除(&D)"));
  bbtnSearch = MemberFormButton(this, "bbtnSearch", CardQ(u"刷新(&F)"));
  bbtnPrint = MemberFormButton(this, "bbtnPrint", CardQ(u"打印(&P)"));
  bbtnSMS = MemberFormButton(this, "bbtnSMS", CardQ(u"短信(&M)"));
  bbtnSetup = MemberFormButton(this, "bbtnSetup", CardQ(u"设置(&S)"));
  bbtnReturn = MemberFormButton(this, "bbtnReturn", CardQ(u"返回(&R)"));
  for (QPushButton* b : {bbtnAdd, bbtnEdit, bbtnDelete, bbtnSearch, bbtnPrint, bbtnSMS, bbtnSetup, bbtnReturn})
    buttons->addWidget(b);
  buttons->addStretch();
  root->addLayout(buttons);
  bbtnAdd->setEnabled(HasPopedomIn(UserPopedom, 75));
  bbtnEdit->setEnabled(HasPopedomIn(UserPopedom, 77));
  bbtnDelete->setEnabled(HasPopedomIn(UserPopedom, 77));
  grdDyeBurn = new QTableView(this);
  grdDyeBurn->setObjectName(QStringLiteral("grdDyeBurn"));
  grdDyeBurn->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdDyeBurn->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FModel->SetColumns({{QStringLiteral("F_AUTOID"), CardQ(u"序号")},
                      {QStringLiteral("F_DATE"), CardQ(u"日期")},
                      {QStringLiteral("F_CLIENTID"), CardQ(u"卡号")},
                      {QStringLiteral("F_NAME"), CardQ(u"姓名")},
                      {QStringLiteral("F_GOODS"), CardQ(u"产品")},
                      {QStringLiteral("F_DYEBURN"), CardQ(u"造型")},
                      {QStringLiteral("F_MONEY"), CardQ(u"金额")},
                      {QStringLiteral("F_TYPE"), CardQ(u"类别")},
                      {QStringLiteral("F_BORNDATE"), CardQ(u"出生日期")},
                      {QStringLiteral("F_TELEPHONE"), CardQ(u"电话")},
                      {QStringLiteral("F_MOVETEL"), CardQ(u"手机")},
                      {QStringLiteral("F_REMARK"), CardQ(u"备注")},
                      {QStringLiteral("F_USERNAME"), CardQ(u"操作员")},
                      {QStringLiteral("F_SHOPID"), CardQ(u"店号")}});
  grdDyeBurn->setModel(FModel.get());
  root->addWidget(grdDyeBurn, 1);
  lblCount = new QLabel(CardQ(u"数量:0"), this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  root->addWidget(lblCount);
  pnlColumns = new TColumnSetupPanel(grdDyeBurn, this);
  root->addWidget(pnlColumns);
  FMenu = new TcxGridMenuPool(grdDyeBurn, false, false, this);
  FMenu->SetIniName(QStringLiteral("DyeBurnBrowse"));
  grdDyeBurn->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* menu = new QMenu(this);
  menu->addAction(CardQ(u"复制手机"), this, &TDyeBurnBrowseForm::CopyMobiles);
  connect(grdDyeBurn, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& aAt) { menu->popup(grdDyeBurn->viewport()->mapToGlobal(aAt)); });
  connect(grdDyeBurn, &QTableView::doubleClicked, this, [this] {
    if (bbtnEdit->isEnabled()) EditCard();
  });
  connect(bbtnAdd, &QPushButton::clicked, this, &TDyeBurnBrowseForm::AddCard);
  connect(bbtnEdit, &QPushButton::clicked, this, &TDyeBurnBrowseForm::EditCard);
  connect(bbtnDelete, &QPushButton::clicked, this, &TDyeBurnBrowseForm::DeleteCard);
  connect(bbtnSearch, &QPushButton::clicked, this, &TDyeBurnBrowseForm::LoadCards);
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { FMenu->DoPrintGrid(); });
  connect(bbtnSMS, &QPushButton::clicked, this, &TDyeBurnBrowseForm::SendSms);
  connect(bbtnSetup, &QPushButton::clicked, pnlColumns, &TColumnSetupPanel::Open);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(cbOnlyBirthday, &QCheckBox::clicked, this, &TDyeBurnBrowseForm::ApplyBirthdayFilter);
  LoadCards();
  FSearchData = cdsDyeBurn.get();
  frmSearch->SetTable(QStringLiteral("T_DYEBURN"), FSearchData);
}

TDyeBurnBrowseForm::~TDyeBurnBrowseForm() { FModel->SetDataSet(nullptr); }

void TDyeBurnBrowseForm::LoadCards() {
  FModel->SetDataSet(nullptr);
  DataCard::Load(*cdsDyeBurn, MemberIdea::RangeStart(chkStartDate->isChecked(), CardDayText(dtpStartDate)),
                 MemberIdea::RangeEnd(chkEndDate->isChecked(), CardDayText(dtpEndDate)), TAppInfo::GetShopID(cxccbShop));
  if (cbOnlyBirthday->isChecked())
    DataCard::ApplyBirthdayFilter(*cdsDyeBurn, true, dtpBirthdayStart->date(), dtpBirthdayEnd->date());
  BindGrid();
}

// The list into the grid again, its key and shop hidden, its columns as
// wide as their texts (after the birthday box too).
void TDyeBurnBrowseForm::BindGrid() {
  FModel->SetDataSet(cdsDyeBurn.get());
  for (int column : {0, 13}) grdDyeBurn->setColumnHidden(column, true);
  grdDyeBurn->resizeColumnsToContents();
  ShowCount();
}

void TDyeBurnBrowseForm::ShowCount() {
  lblCount->setText(CardQ(u"数量:") + QString::number(cdsDyeBurn->Active() ? cdsDyeBurn->RecordCount() : 0));
}

void TDyeBurnBrowseForm::ApplyBirthdayFilter() {
  if (!cdsDyeBurn->Active()) return;
  FModel->SetDataSet(nullptr);
  DataCard::ApplyBirthdayFilter(*cdsDyeBurn, cbOnlyBirthday->isChecked(), dtpBirthdayStart->date(), dtpBirthdayEnd->date());
  BindGrid();
}

void TDyeBurnBrowseForm::MoveTo(int aAutoID) {
  if (aAutoID >= 0) cdsDyeBurn->Locate(QStringLiteral("F_AUTOID"), Variant(int32_t(aAutoID)));
}

void TDyeBurnBrowseForm::AddCard() {
  if (!bbtnAdd->isEnabled()) return;
  TDyeBurnEdiTForm editor(this);
  editor.exec();
  LoadCards();
  cdsDyeBurn->Last();
}

void TDyeBurnBrowseForm::EditCard() {
  if (!bbtnEdit->isEnabled()) {
    AppInfo(CardQ(u"对不起，您没有该权限！"));
    return;
  }
  if (!cdsDyeBurn->Active() || cdsDyeBurn->IsEmpty()) return;
  const int key = cdsDyeBurn->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  TDyeBurnEdiTForm editor(this);
  editor.SetAutoID(key);
  editor.exec();
  LoadCards();
  MoveTo(key);
}

void TDyeBurnBrowseForm::DeleteCard() {
  FModel->SetDataSet(nullptr);
  DataCard::Delete(*cdsDyeBurn);
  BindGrid();
}

void TDyeBurnBrowseForm::SendSms() {
  SendSMSByFile(DataCard::Mobiles(*cdsDyeBurn, false).join(u';'), QString(), 2);
}

void TDyeBurnBrowseForm::CopyMobiles() {
  if (!cdsDyeBurn->Active() || cdsDyeBurn->IsEmpty()) return;
  QGuiApplication::clipboard()->setText(DataCard::Mobiles(*cdsDyeBurn, true).join(u'\n'));
  AppInfo(CardQ(u"手机号码复制成功,请打开 Excel 或 记事本 进行[粘贴]"));
}
