#include "foundation/shared/search_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/app_message_box.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "proxies/members/search_condition_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/proxy_base.h"

namespace {

const QString Like = QStringLiteral(" like ");

// A failure of a command is told, and the frame stays as it was.
template <class F>
void Guarded(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    AppMessageBox(QString::fromUtf8(e.what()), AppCaption, MB::ICONERROR);
  }
}

}  // namespace

TSearchFrame::TSearchFrame(QWidget* aOwner) : QFrame(aOwner), cdsSearchCondition(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("SearchFrame"));
  resize(775, 31);
  lblCondition = new QLabel(QStringLiteral(u"查询条件"), this);
  dblcSearchCondition = new QComboBox(this);
  dblcSearchCondition->setObjectName(QStringLiteral("dblcSearchCondition"));
  cbCondition = new QComboBox(this);
  cbCondition->setObjectName(QStringLiteral("cbCondition"));
  edtContent = new QLineEdit(this);
  edtContent->setObjectName(QStringLiteral("edtContent"));
  cbContent = new QComboBox(this);
  cbContent->setObjectName(QStringLiteral("cbContent"));
  cbContent->setEditable(true);
  dtpContent = new QDateEdit(this);
  dtpContent->setObjectName(QStringLiteral("dtpContent"));
  dtpContent->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dtpContent->setCalendarPopup(true);
  bbtnFilter = new QPushButton(QStringLiteral(u"查询"), this);
  bbtnFilter1 = new QPushButton(QStringLiteral(u"在结果中查"), this);
  cbIsOrCondition = new QCheckBox(QStringLiteral(u"保留结果"), this);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  row->addWidget(lblCondition);
  row->addWidget(dblcSearchCondition, 2);
  row->addWidget(cbCondition);
  row->addWidget(edtContent, 3);
  row->addWidget(cbContent, 3);
  row->addWidget(dtpContent, 3);
  row->addWidget(bbtnFilter);
  row->addWidget(bbtnFilter1);
  row->addWidget(cbIsOrCondition);
  ResetOperators();
  ShowInput(edtContent);
  connect(dblcSearchCondition, &QComboBox::activated, this,
          [this] { Guarded([this] { dblcSearchConditionChange(); }); });
  connect(bbtnFilter, &QPushButton::clicked, this, [this] { Guarded([this] { bbtnFilterClick(); }); });
  connect(bbtnFilter1, &QPushButton::clicked, this, [this] { Guarded([this] { bbtnFilter1Click(); }); });
}

TSearchFrame::~TSearchFrame() = default;

void TSearchFrame::ResetOperators() {
  cbCondition->clear();
  cbCondition->addItems({QStringLiteral(" = "), QStringLiteral(" <> "), QStringLiteral(" < "),
                         QStringLiteral(" <= "), QStringLiteral(" > "), QStringLiteral(" >= "), Like});
  cbCondition->setCurrentIndex(0);
}

void TSearchFrame::SetTable(const QString& aTable, TClientDataSet*& aDataSet) {
  ResetOperators();
  FDataSet = &aDataSet;
  cdsSearchCondition->Close();
  dblcSearchCondition->clear();
  if (CdsDSSM == nullptr || !CdsDSSM->cdsSearchCondition()->Active()) return;
  cdsSearchCondition->SetData(CdsDSSM->cdsSearchCondition()->Data());
  cdsSearchCondition->First();
  while (!cdsSearchCondition->Eof()) {
    if (cdsSearchCondition->FieldByName(QStringLiteral("F_TABLE"))->AsString() != aTable)
      cdsSearchCondition->Delete();
    else
      cdsSearchCondition->Next();
  }
  for (cdsSearchCondition->First(); !cdsSearchCondition->Eof(); cdsSearchCondition->Next())
    dblcSearchCondition->addItem(ConditionField(QStringLiteral("F_SHOWCAPTION")),
                                 ConditionField(QStringLiteral("F_FIELDNAME")));
  dblcSearchCondition->setCurrentIndex(-1);
}

QString TSearchFrame::ConditionField(const QString& aName) const {
  return cdsSearchCondition->Active() ? FieldText(cdsSearchCondition.get(), aName) : QString();
}

// Puts the condition table on the chosen row; false when none is chosen.
bool TSearchFrame::ConditionChosen() {
  const int i = dblcSearchCondition->currentIndex();
  if (i < 0 || !cdsSearchCondition->Active() || i >= cdsSearchCondition->RecordCount()) return false;
  cdsSearchCondition->SetRecNo(i + 1);
  return true;
}

void TSearchFrame::ShowInput(QWidget* aInput) {
  for (QWidget* w : {static_cast<QWidget*>(edtContent), static_cast<QWidget*>(cbContent),
                     static_cast<QWidget*>(dtpContent)})
    w->setVisible(w == aInput);
}

void TSearchFrame::dblcSearchConditionChange() {
  if (!ConditionChosen()) return;
  if (ConditionField(QStringLiteral("F_TYPE")) == u"DATE") {
    dtpContent->setDate(RoutineNow().toQDate());
    ShowInput(dtpContent);
    return;
  }
  const QString baseField = ConditionField(QStringLiteral("F_BASEFIELD"));
  const QString baseTable = ConditionField(QStringLiteral("F_BASETABLE"));
  if (baseField.isEmpty() || baseTable.isEmpty()) {
    ShowInput(edtContent);
    return;
  }
  TClientDataSet values;
  {
    TSearchConditionRuleClient client;
    const Variant packet = client.GetBase(baseField, baseTable);
    if (!packet.isEmptyOrNull()) values.SetData(packet);
  }
  cbContent->clear();
  if (values.Active()) {
    TField* f = values.FieldByName(baseField);
    for (values.First(); !values.Eof(); values.Next()) cbContent->addItem(f->AsString());
  }
  cbContent->setCurrentIndex(-1);
  cbContent->setEditText(QString());
  ShowInput(cbContent);
}

void TSearchFrame::bbtnFilterClick() { Apply(SearchOr); }
void TSearchFrame::bbtnFilter1Click() { Apply(SearchAnd); }

void TSearchFrame::Apply(const QString& aConnector) {
  if (!ConditionChosen()) {
    AppMessageBox(QStringLiteral(u"请先选择查询条件！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  TClientDataSet* ds = FDataSet ? *FDataSet : nullptr;
  if (ds == nullptr) return;
  QString value;
  if (edtContent->isVisibleTo(this))
    value = edtContent->text();
  else if (cbContent->isVisibleTo(this))
    value = cbContent->currentText();
  else if (dtpContent->isVisibleTo(this))
    value = TDateTime::fromQDate(dtpContent->date()).toDateString();
  const QString op = cbCondition->currentText();
  QString filter;
  if (!value.isEmpty()) {
    const bool isDate = ConditionField(QStringLiteral("F_TYPE")) == u"DATE";
    if (isDate && op == Like) {
      AppMessageBox(QStringLiteral(u"对不起，日期类型不能用[类似]查找！"), AppCaption, MB::ICONINFORMATION);
      cbCondition->setFocus();
      return;
    }
    const QString operand = op == Like ? QuotedFilterText(value + u'%') : QuotedFilterText(value);
    if (cbIsOrCondition->isChecked() || aConnector == SearchAnd) filter = ds->Filter();
    if (!filter.isEmpty()) filter += aConnector;
    filter += ConditionField(QStringLiteral("F_FIELDNAME")) + op + operand;
  } else if (!cbIsOrCondition->isChecked()) {
    filter = QStringLiteral("1=1");
  }
  const bool wasFiltered = ds->Filtered();
  const QString wasFilter = ds->Filter();
  ds->SetFiltered(false);
  try {
    ds->SetFilter(filter);
    ds->SetFiltered(true);
  } catch (...) {
    // The filter in force before stays in force.
    ds->SetFiltered(false);
    ds->SetFilter(wasFilter);
    ds->SetFiltered(wasFiltered);
    throw;
  }
}
