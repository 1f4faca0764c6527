// TCheckoutRebateForm: the operators' lowest checkout discount.
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/user_form.h"
#include "admin/user_rights.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/user_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

const QString RebateField = QStringLiteral("F_CHECKOUTREBATEMAX");

// The log rows of the changed minimums (columns as MakeUserLogDelta's).
Variant RebateLog(TClientDataSet* aUsers) {
  TClientDataSet log(QStringLiteral("cdsUserLog"));
  log.AddField(QStringLiteral("F_USERNAME"), ftString, 50);
  log.AddField(QStringLiteral("F_OPERATION"), ftString, 150);
  log.AddField(QStringLiteral("F_DATETIME"), ftDateTime);
  log.AddField(QStringLiteral("F_SHOPID"), ftString, 10);
  log.AddField(QStringLiteral("F_REMARK"), ftString, 8000);
  log.CreateDataSet();
  TClientDataSet rows;
  // A cursor of its own over the same rows: the walk and the status filter leave the grid's
  // current row alone. Only modified rows pass, and they show the new minimum.
  rows.CloneCursor(aUsers);
  rows.SetStatusFilter(usfModified);
  int count = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    log.Append();
    log.FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
    log.FieldByName(QStringLiteral("F_OPERATION"))->SetAsString(QStringLiteral(u"修改用户最低折扣"));
    log.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(RoutineNow());
    if (!CurrentShopID.isEmpty()) log.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    log.FieldByName(QStringLiteral("F_REMARK"))->SetAsString(
        QStringLiteral(u"操作员【") + LoginUserName + QStringLiteral(u"】修改用户[") +
        rows.FieldByName(QStringLiteral("F_USERNAME"))->AsString() + QStringLiteral(u"]最低折扣为[") +
        rows.FieldByName(RebateField)->AsString() + u']');
    log.Post();
    ++count;
  }
  // Null rather than an empty delta when no row was modified.
  return count ? log.Delta() : Variant::Null();
}

}  // namespace

// Works directly on the shared operator list of CdsDSSM, which the form does not own. The filter
// and the change handler set here therefore act on that list until Restore takes them off.
TCheckoutRebateForm::TCheckoutRebateForm(QWidget* aOwner)
    : TBaseForm(aOwner), FUsers(CdsDSSM ? CdsDSSM->cdsUser() : nullptr), FModel(new TDataSetModel(this)) {
  setObjectName(QStringLiteral("CheckoutRebateForm"));
  setWindowTitle(QStringLiteral(u"结帐打折权限"));
  grid = new QTableView(this);
  grid->setModel(FModel);
  edtName = new QLineEdit(this);
  edtName->setEnabled(false);
  edtRebate = new QLineEdit(this);
  btnSave = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  btnSave->setObjectName(QStringLiteral("bbtnSave"));
  btnClose = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  pnlAWoke = new QFrame(this);
  pnlAWoke->setObjectName(QStringLiteral("pnlAWoke"));
  (new QHBoxLayout(pnlAWoke))->addWidget(new QLabel(QStringLiteral(u"恭喜,保存成功"), pnlAWoke));
  pnlAWoke->hide();
  auto* edits = new QHBoxLayout;
  edits->addWidget(new QLabel(QStringLiteral(u"用 户 名"), this));
  edits->addWidget(edtName);
  edits->addWidget(new QLabel(QStringLiteral(u"最低折扣"), this));
  edits->addWidget(edtRebate);
  edits->addWidget(btnSave);
  edits->addWidget(btnClose);
  auto* top = new QVBoxLayout(this);
  top->addLayout(edits);
  top->addWidget(pnlAWoke);
  top->addWidget(grid);
  // The count of operators listed, under the shop column's side.
  auto* lblFooter = new QLabel(QStringLiteral(u"合计:0"), this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  top->addWidget(lblFooter);
  connect(btnSave, &QPushButton::clicked, this, &TCheckoutRebateForm::SaveData);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Without a loaded list the window still opens, with an empty grid and a count of 0; SaveData
  // then returns false at once.
  if (!FUsers || !FUsers->Active()) return;
  FUsers->SetFilter(QStringLiteral("F_USEFULSTATE <> 2 and not F_USERNAME in ('%1', '%2')").arg(DeviceOperator1, DeviceOperator2));
  FUsers->SetFiltered(true);
  FModel->SetDataSet(FUsers);
  // Everything is hidden first and the three named columns are shown after, so a column added to
  // the operator list does not turn up in this grid by itself.
  for (TField* f : FUsers->FieldList()) f->Visible = false;
  const std::pair<const char*, const char16_t*> shown[] = {
      {"F_USERNAME", u"用户名"}, {"F_SHOPID", u"店号"}, {"F_CHECKOUTREBATEMAX", u"最低折扣"}};
  for (const auto& [name, label] : shown)
    if (TField* f = FUsers->FindField(QString::fromLatin1(name))) {
      f->Visible = true;
      f->SetDisplayLabel(QString::fromUtf16(label));
    }
  if (TField* f = FUsers->FindField(QStringLiteral("F_USERNAME"))) f->ReadOnly = true;
  FModel->Refresh();
  // Counted with the filter on, so the operators filtered out above are not in the total.
  lblFooter->setText(QStringLiteral(u"合计:%1").arg(FUsers->RecordCount()));
  // The handler captures the form but sits on a field of the shared list, so it must be gone
  // before the form is. It catches changes from the grid and from the edit above alike.
  FUsers->FieldByName(RebateField)->OnChange = [this](TField*) { RebateChanged(); };
  const auto show = [this] {
    if (!FUsers->Active() || FUsers->IsEmpty()) return;
    edtName->setText(FUsers->FieldByName(QStringLiteral("F_USERNAME"))->AsString());
    edtRebate->setText(FUsers->FieldByName(RebateField)->AsString());
  };
  // The operator picked in the grid is the one the edits above change.
  new TDataSetSelectionSync(grid, FModel);
  connect(FModel, &TDataSetModel::currentRowChanged, this, show);
  // A minimum typed in the grid, or put back by the checks, shows above too.
  connect(FModel, &QAbstractItemModel::dataChanged, this, show);
  // Also comes when the edit is merely left, so an unchanged text returns early and puts nothing
  // into the change log.
  connect(edtRebate, &QLineEdit::editingFinished, this, [this] {
    const QString typed = edtRebate->text();  // the edit shows the record again as it changes
    if (!FUsers->Active() || FUsers->IsEmpty() || typed == FUsers->FieldByName(RebateField)->AsString()) return;
    FUsers->Edit();
    // Fires RebateChanged before the Post below, so what gets posted is the checked value,
    // possibly put back to 100.
    FUsers->FieldByName(RebateField)->SetAsString(typed);
    FUsers->Post();
  });
  show();
}

// Covers a form destroyed without going through done(); after done() the call does nothing, thanks
// to FDone.
TCheckoutRebateForm::~TCheckoutRebateForm() { Restore(); }

void TCheckoutRebateForm::RebateChanged() {
  // Putting 100 back sets the field and so fires this handler again; the flag ends that inner
  // call.
  if (FInChange) return;
  FInChange = true;
  TField* f = FUsers->FieldByName(RebateField);
  // The fraction is cut off for the checks only, the field keeps it: 0.5 counts as 0 here and
  // brings up the question for zero.
  const int value = int(f->AsFloat());
  const auto reset = [&] {
    f->SetAsInteger(100);
    edtRebate->setText(QStringLiteral("100"));
    edtRebate->setFocus();
  };
  // A negative minimum is never kept. One above 100, such as 120, or one of 0 is kept when the
  // question is answered with yes; any other answer puts 100 back.
  if (value < 0) {
    AppMessageBox(QStringLiteral(u"最低折扣不允许小于0!"), AppCaption, MB::ICONINFORMATION);
    reset();
  } else if (value > 100) {
    if (AppMessageBox(QStringLiteral(u"最低折扣大于100,是否继续保存?"), AppCaption, MB::YESNO | MB::ICONQUESTION) != ID::YES)
      reset();
  } else if (value == 0) {
    if (AppMessageBox(QStringLiteral(u"最低折扣等于0,是否继续保存?"), AppCaption, MB::YESNO | MB::ICONQUESTION) != ID::YES)
      reset();
  }
  FInChange = false;
}

bool TCheckoutRebateForm::SaveData() {
  if (!FUsers || !FUsers->Active()) return false;
  // Posts a row still being edited in the grid, so that the count, the delta and the log below
  // include it.
  FUsers->CheckBrowseMode();
  if (FUsers->ChangeCount() == 0) {
    AppMessageBox(QStringLiteral(u"您未进行任何数据修改!"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  int errors = 0;
  QString message;
  // The changes and their log rows go in one call. Both are read from the change log, so they must
  // be built before MergeChangeLog empties it.
  TUserRuleClient().Save(FUsers->Delta(), RebateLog(FUsers), errors, message);
  if (errors != 0) {
    AppMessageBox(QStringLiteral(u"有错误产生，请检查！") + message, AppCaption, MB::ICONERROR);
    // The change log is left as it is, so the operator can correct the values and save again while
    // the window is open.
    return false;
  }
  // Makes the saved values the base state; without this CancelUpdates in Restore would undo them
  // in the shared list on closing.
  FUsers->MergeChangeLog();
  ShowPanelHint(pnlAWoke, Qt::red, HintMilliseconds);
  return true;
}

// Closing: the handler and the filter go; what was not saved is dropped,
// so that the checkout reads the saved minimums from the shared list.
void TCheckoutRebateForm::done(int aResult) {
  Restore();
  TBaseForm::done(aResult);
}

void TCheckoutRebateForm::Restore() {
  // Runs its steps once, whether done() or the destructor comes first. A second run could take
  // away a filter that another user of the shared list has set since.
  if (FUsers && !FDone) {
    FDone = true;
    if (FUsers->Active()) {
      // Ends an open edit by posting it; CancelUpdates then drops it with the other unsaved
      // changes.
      FUsers->CheckBrowseMode();
      // Taken off before the rollback, so that restoring the old values cannot bring up the
      // questions of RebateChanged.
      FUsers->FieldByName(RebateField)->OnChange = nullptr;
      FUsers->CancelUpdates();
    }
    // Outside the check for an open list: the filter goes even if the list was closed in the
    // meantime.
    FUsers->SetFiltered(false);
    FUsers->SetFilter(QString());
  }
  FDone = true;
}
