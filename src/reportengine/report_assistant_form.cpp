#include "reportengine/report_assistant_form.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/client_data_set.h"

namespace {
QPointer<TReportAssistantForm>& Slot() {
  static QPointer<TReportAssistantForm> form;
  return form;
}
}  // namespace

TReportAssistantForm* TReportAssistantForm::Instance(QWidget* owner) {
  if (!Slot()) Slot() = new TReportAssistantForm(owner);
  return Slot();
}

TReportAssistantForm* TReportAssistantForm::Existing() { return Slot(); }

TReportAssistantForm::TReportAssistantForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ReportAssistantForm"));
  setWindowTitle(QStringLiteral(u"报表设计助手"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  tvFields = new QTreeWidget(this);
  tvFields->setObjectName(QStringLiteral("tvFields"));
  tvFields->setHeaderLabels({QStringLiteral(u"字段"), QStringLiteral(u"说明")});
  edtFormula = new QLineEdit(this);
  edtFormula->setObjectName(QStringLiteral("edtFormula"));
  edtFormula->setReadOnly(true);
  btnCopy = new QPushButton(QStringLiteral(u"复制"), this);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral(u"公式："), this));
  row->addWidget(edtFormula, 1);
  row->addWidget(btnCopy);
  auto* hint = new QLabel(QStringLiteral(u"双击字段即复制它的公式，在报表设计中粘贴到文本里。"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tvFields, 1);
  layout->addLayout(row);
  layout->addWidget(hint);
  connect(tvFields, &QTreeWidget::currentItemChanged, this, [this] { edtFormula->setText(CurrentFormula()); });
  connect(tvFields, &QTreeWidget::itemDoubleClicked, this, [this] { CopyFormula(); });
  connect(btnCopy, &QPushButton::clicked, this, [this] { CopyFormula(); });
  resize(420, 520);
}

TReportAssistantForm::~TReportAssistantForm() = default;

void TReportAssistantForm::AddCds(TClientDataSet* aDataSet, const QString& aName) {
  if (!aDataSet) return;
  for (int i = tvFields->topLevelItemCount() - 1; i >= 0; --i)
    if (tvFields->topLevelItem(i)->text(0) == aName) delete tvFields->takeTopLevelItem(i);
  auto* top = new QTreeWidgetItem(tvFields, {aName});
  for (TField* f : aDataSet->FieldList()) {
    auto* item = new QTreeWidgetItem(top, {f->FieldName(), f->DisplayLabel()});
    item->setData(0, Qt::UserRole, QStringLiteral("[%1.\"%2\"]").arg(aName, f->FieldName()));
  }
  top->setExpanded(true);
}

QString TReportAssistantForm::CurrentFormula() const {
  const QTreeWidgetItem* item = tvFields->currentItem();
  return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void TReportAssistantForm::CopyFormula() {
  const QString formula = CurrentFormula();
  if (formula.isEmpty()) return;
  edtFormula->setText(formula);
  QApplication::clipboard()->setText(formula);
}
