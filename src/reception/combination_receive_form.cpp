/*
 * Lets the operator tick open bills and save them under one group number. TReceiveGroup holds the
 * bill list and does the saving; the grid edits that same list through its F_FLAG column, and the
 * count label is worked out again from the ticks. Callers fill the window with AddReceive and
 * propose a number with CreateNewJoinID, and the window accepts only when the save reports Done.
 */
#include "reception/combination_receive_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reception/receive_group.h"
#include "reception/reception_grid.h"
#include "reception/reception_messages.h"

TCombinationReceiveForm::TCombinationReceiveForm(QWidget* aOwner)
    : TBaseForm(aOwner), FGroup(std::make_unique<TReceiveGroup>()) {
  setObjectName(QStringLiteral("CombinationReceiveForm"));
  setWindowTitle(QStringLiteral("操作组团"));
  auto* root = new QVBoxLayout(this);
  grdReceive = new TReceptionGrid(QStringLiteral("grdReceive"), FGroup->List(), this);
  // Only the tick takes a click; the count follows it.
  grdReceive->Model()->SetReadOnly(false);
  grdReceive->Model()->SetEditableFields({QStringLiteral("F_FLAG")});
  grdReceive->Model()->SetCheckBoxFields({QStringLiteral("F_FLAG")});
  connect(grdReceive->Model(), &QAbstractItemModel::dataChanged, this, [this] { UpdateCount(); });
  root->addWidget(grdReceive);
  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  root->addWidget(lblCount);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("新团体号："), this));
  edtJoinID = new QLineEdit(this);
  edtJoinID->setObjectName(QStringLiteral("edtJoinID"));
  row->addWidget(edtJoinID);
  btnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  btnReturn->setObjectName(QStringLiteral("btnReturn"));
  row->addWidget(btnSave);
  row->addWidget(btnReturn);
  root->addLayout(row);
  connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  // A double click on a row flips the tick of the list's current record: 1 becomes 0, and any
  // other value becomes 1. The empty list is turned away first, as there is no record to edit.
  connect(grdReceive, &QAbstractItemView::doubleClicked, this, [this] {
    TClientDataSet* ds = FGroup->List();
    if (ds->RecordCount() == 0) return;
    ds->Edit();
    TField* flag = ds->FieldByName(QStringLiteral("F_FLAG"));
    flag->SetAsInteger(flag->AsInteger() == 1 ? 0 : 1);
    ds->Post();
    UpdateCount();
  });
  UpdateCount();
  SetEnterMovesOn();
}

// The grid shows the list inside FGroup. Members are destroyed before QWidget deletes its
// children, so without this delete the grid would outlive the data it shows.
TCombinationReceiveForm::~TCombinationReceiveForm() { delete grdReceive; }

void TCombinationReceiveForm::AddReceive(const QString& aID, int aModel) {
  FGroup->AddReceive(aID, aModel);
  grdReceive->resizeColumnsToContents();
  UpdateCount();
}

// Only fills the edit box with a proposal; the operator may change it, and the save reads the box
// again.
void TCombinationReceiveForm::CreateNewJoinID(const QString& aID, int) { edtJoinID->setText(FGroup->CreateNewJoinID(aID)); }

// Every result is told to the operator, success included. With nothing ticked the focus stays
// where it is; after the other failures it goes to the group number so that it can be corrected.
void TCombinationReceiveForm::btnSaveClick() {
  const TReceiveGroup::TSaveResult r = FGroup->Save(edtJoinID->text());
  ReceptionInfo(TReceiveGroup::ResultText(r));
  if (r == TReceiveGroup::TSaveResult::Done)
    accept();
  else if (r != TReceiveGroup::TSaveResult::NoneTicked)
    edtJoinID->setFocus();
}

void TCombinationReceiveForm::UpdateCount() {
  // TickedIDs is a comma-separated list, so the count is its commas plus one: "a,b,c" gives 3.
  // Empty text has no comma either and needs its own case to give 0.
  const QString ids = FGroup->TickedIDs();
  lblCount->setText(QString::number(ids.isEmpty() ? 0 : ids.count(u',') + 1));
}
