/*
 * Lets the cashier decide which service lines not yet started stay charged, and writes the choice
 * into the bill. CreateNotStartIsFreeList shapes an in-memory list, the dialog edits its flag
 * column directly through FModel, and OK hands the list to ApplyNotStartIsFree, which finds each
 * bill line by F_CONSUMEID. The caller owns the list, and it must outlive the dialog.
 */
#include "cashier/not_start_is_free_edit_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

using namespace checkout;

#define F(name) QStringLiteral(name)

void CreateNotStartIsFreeList(TClientDataSet& aList) {
  // Closing and clearing first lets the same data set be shaped again without doubled field
  // definitions.
  aList.Close();
  aList.FieldDefs().Clear();
  aList.FieldDefs().Add(F("F_FLAG"), ftInteger);
  aList.FieldDefs().Add(F("F_CONSUMEID"), ftWideString, 50);
  aList.FieldDefs().Add(F("F_GOODSID"), ftWideString, 50);
  aList.FieldDefs().Add(F("F_GOODSNAME"), ftWideString, 50);
  aList.FieldDefs().Add(F("F_REMARK"), ftWideString, 100);
  aList.CreateDataSet();
  aList.FieldByName(F("F_FLAG"))->SetDisplayLabel(QStringLiteral(u"继续收费"));
  // Hidden from the cashier but kept in each row, as it is the key that leads back to the bill
  // line.
  aList.FieldByName(F("F_CONSUMEID"))->Visible = false;
  aList.FieldByName(F("F_GOODSID"))->SetDisplayLabel(QStringLiteral(u"项目编号"));
  aList.FieldByName(F("F_GOODSNAME"))->SetDisplayLabel(QStringLiteral(u"项目名称"));
  aList.FieldByName(F("F_REMARK"))->SetDisplayLabel(QStringLiteral(u"接待信息"));
}

void ApplyNotStartIsFree(TClientDataSet& aList, TClientDataSet* aConsume) {
  if (!HasRow(aConsume) || !aList.Active()) return;
  // A tick still being edited in the grid is posted first, so it counts.
  aList.CheckBrowseMode();
  const TDateTime now = checkout::Now();
  TControlsOff off(aConsume);
  for (aList.First(); !aList.Eof(); aList.Next()) {
    // A list row whose bill line is no longer found is skipped, and the rest still apply.
    if (!LocateText(aConsume, F("F_ID"), Str(&aList, F("F_CONSUMEID")))) continue;
    const QString kept = Str(aConsume, F("F_NOTSTARTISFREEAMOUNT"));
    // Empty and 0 both mean that no amount was put aside, so a line never made free keeps its
    // amount and remark when ticked.
    const bool hasKept = !kept.isEmpty() && kept != u"0";
    EnsureEdit(aConsume);
    if (Int(&aList, F("F_FLAG")) == 1) {
      Set(aConsume, F("F_STARTDATETIME"), now);
      if (hasKept) {
        SetMoney(aConsume, F("F_AMOUNT"), Currency::parse(kept));
        Set(aConsume, F("F_REMARK"), QString());
      }
    } else {
      // Stored only once: a line of 98 left unticked keeps 98 and gets amount 0. Unticked again,
      // it still keeps 98, where a second store would put 0 over it; ticked later, it gets 98
      // back.
      if (!hasKept) Set(aConsume, F("F_NOTSTARTISFREEAMOUNT"), int(Money(aConsume, F("F_AMOUNT")).trunc()));
      SetMoney(aConsume, F("F_AMOUNT"), Currency());
    }
    aConsume->Post();
  }
}

TNotStartIsFreeEdiTForm::TNotStartIsFreeEdiTForm(TBillSession& aBill, TClientDataSet& aList, QWidget* aOwner)
    : TBaseForm(aOwner), FBill(aBill), FList(aList), FModel(new TDataSetModel(this)) {
  setObjectName(QStringLiteral("NotStartIsFreeEdiTForm"));
  setWindowTitle(QStringLiteral(u"未做项目处理"));
  auto* v = new QVBoxLayout(this);
  lblText = new QLabel(QStringLiteral(u"以下是技师没有做的项目， 如果需要继续收费。\n请勾选[继续收费]勾选框"), this);
  v->addWidget(lblText);
  grdList = new QTableView(this);
  // Only 继续收费 is the cashier's to change.
  for (const char* name : {"F_GOODSID", "F_GOODSNAME", "F_REMARK"})
    if (TField* f = FList.FindField(QString::fromLatin1(name))) f->ReadOnly = true;
  FModel->SetDataSet(&FList);
  grdList->setModel(FModel);
  grdList->horizontalHeader()->setStretchLastSection(true);
  v->addWidget(grdList);
  lblCount = new QLabel(QStringLiteral(u"合计:") + QString::number(FList.Active() ? FList.RecordCount() : 0), this);
  v->addWidget(lblCount);
  auto* buttons = new QHBoxLayout();
  btnOk = new QPushButton(QStringLiteral(u"确定(&Y)"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取消(&C)"), this);
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  v->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The list lives on with the caller, so the model lets go of it and the read-only marks are
// lifted, or the caller could not write those fields afterwards.
TNotStartIsFreeEdiTForm::~TNotStartIsFreeEdiTForm() {
  FModel->SetDataSet(nullptr);
  for (const char* name : {"F_GOODSID", "F_GOODSNAME", "F_REMARK"})
    if (TField* f = FList.FindField(QString::fromLatin1(name))) f->ReadOnly = false;
}

void TNotStartIsFreeEdiTForm::btnOkClick() {
  // Without CdsDSSM a null goes in, ApplyNotStartIsFree returns at once, and the dialog still
  // closes with OK.
  ApplyNotStartIsFree(FList, CdsDSSM ? FBill.cdsConsume : nullptr);
  accept();
}

// Cancelling leaves the bill lines untouched, though ticks already posted remain in aList.
bool ExecNotStartIsFreeEditForm(TBillSession& aBill, QWidget* aOwner, TClientDataSet& aList) {
  TNotStartIsFreeEdiTForm form(aBill, aList, aOwner);
  return form.exec() == QDialog::Accepted;
}
