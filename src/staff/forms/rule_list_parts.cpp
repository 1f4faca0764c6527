/*
 * Builds the common frame of the rule lists and the steps their commands share for deleting and
 * saving. The constructor only lays out the widgets; a derived form then calls Start, which wires
 * the commands, fills the shop box and runs the first load. The dataset belongs to the form, while
 * the model over it is a Qt child that merely points to it. The delete and save helpers take the
 * server call as a function and report by message box, returning true only on success.
 */
#include "staff/forms/rule_list_parts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "staff/forms/pk_rule_forms.h"

QPushButton* RuleButton(QWidget* aOwner, QBoxLayout* aRow, const char16_t* aText) {
  auto* b = new QPushButton(QString::fromUtf16(aText), aOwner);
  // Buttons in a dialog are auto-default in Qt, so Enter could otherwise press one of them.
  b->setAutoDefault(false);
  aRow->addWidget(b);
  return b;
}

void AddSaveCloseRow(QWidget* aOwner, QBoxLayout* aRoot, QPushButton*& oSave, QPushButton*& oClose) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(oSave = new QPushButton(QStringLiteral(u"保存(&S)"), aOwner));
  buttons->addWidget(oClose = new QPushButton(QStringLiteral(u"返回(&R)"), aOwner));
  aRoot->addLayout(buttons);
}

TRuleListForm::TRuleListForm(QWidget* aOwner, const QString& aDataName)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(aDataName)) {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  btnAdd = RuleButton(this, top, u"新增(&A)");
  btnEdit = RuleButton(this, top, u"编辑(&E)");
  btnDelete = RuleButton(this, top, u"删除(&D)");
  btnRefresh = RuleButton(this, top, u"刷新(&F)");
  btnClose = RuleButton(this, top, u"返回(&R)");
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  cbbShop = new QComboBox(this);
  top->addWidget(cbbShop);
  top->addStretch();
  root->addLayout(top);
  grid = new QTableView(this);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FModel = CountedList(this, root, grid, FRows.get(), lblCount);
}

// FRows, a member, is destroyed before the form's Qt children, so the model must let go of it
// first.
TRuleListForm::~TRuleListForm() { FModel->SetDataSet(nullptr); }

// Call it once: a second call would connect each command again and run it twice per click. aLoad
// is also called directly here, so it must not be empty.
void TRuleListForm::Start(const std::vector<std::pair<QString, QString>>& aColumns, std::function<void()> aAdd,
                          std::function<void()> aEdit, std::function<void()> aDelete, std::function<void()> aLoad) {
  FModel->SetColumns(aColumns);
  grid->setModel(FModel);
  // setModel gives the grid a new selection model, so what follows the selection is created after
  // it.
  new TDataSetSelectionSync(grid, FModel);
  connect(btnAdd, &QPushButton::clicked, this, aAdd);
  connect(btnEdit, &QPushButton::clicked, this, aEdit);
  connect(grid, &QTableView::doubleClicked, this, aEdit);
  connect(btnDelete, &QPushButton::clicked, this, aDelete);
  connect(btnRefresh, &QPushButton::clicked, this, aLoad);
  // activated comes only from a choice by the user, so filling the box below starts no load; the
  // single aLoad at the end does, once the shop can be read.
  connect(cbbShop, &QComboBox::activated, this, aLoad);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  PkShops(cbbShop);
  aLoad();
}

void TRuleListForm::ShowRows() {
  FModel->Refresh();
  // Joined titles and long item names are read whole.
  grid->resizeColumnsToContents();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FRows->Active() ? FRows->RecordCount() : 0));
}

QString RuleText(TClientDataSet& aRows, const char* aField) { return FieldText(aRows, aField).trimmed(); }

// aOwner owns the model but not aRows, so whoever holds aRows must detach the model before freeing
// it. The caller still has to set the model on the grid.
TDataSetModel* CountedList(QWidget* aOwner, QBoxLayout* aRoot, QTableView* aGrid, TClientDataSet* aRows, QLabel*& oCount) {
  aRoot->addWidget(aGrid, 1);
  oCount = new QLabel(QStringLiteral(u"合计:0"), aOwner);
  aRoot->addWidget(oCount);
  auto* model = new TDataSetModel(aRows, aOwner);
  model->SetReadOnly(true);
  return model;
}

QFrame* SavedBanner(QWidget* aOwner) {
  auto* panel = new QFrame(aOwner);
  panel->setFrameShape(QFrame::Box);
  (new QHBoxLayout(panel))->addWidget(new QLabel(QStringLiteral(u"恭喜,保存成功"), panel));
  panel->hide();
  return panel;
}

// The box must be filled beforehand, as the shop is looked up in the data of its items.
void StartOnCurrentShop(QComboBox* aBox) {
  if (CurrentShopID.isEmpty()) {
    aBox->setEnabled(false);
    return;
  }
  // findData answers -1 for a shop not in the list, which becomes 0, the first entry.
  aBox->setCurrentIndex(std::max(0, aBox->findData(CurrentShopID)));
  aBox->setEnabled(HasPopedom(23));
}

bool DeleteRuleAsked(TClientDataSet& aRows, const QString& aQuestion, const std::function<bool(QString& oMessage)>& aDelete) {
  if (!aRows.Active() || aRows.IsEmpty()) {
    AppMessageBox(QStringLiteral(u"没有可删除的数据！"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  if (AppMessageBox(aQuestion, AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES) return false;
  QString message;
  bool deleted = false;
  // A failed run ends here without the second box; that one is for an aDelete that finished but
  // answered false.
  if (!RunShowingFailure([&] { deleted = aDelete(message); })) return false;
  if (!deleted) AppMessageBox(QStringLiteral(u"删除失败!") + message, AppCaption, MB::ICONINFORMATION);
  return deleted;
}

// The change log is not merged here: after a refusal the changes are still there to correct and
// send again, and after a success merging or reloading is left to the caller.
bool SendRuleDelta(TClientDataSet& aRule, const std::function<void(const Variant& aDelta, int& oErrorCount, QString& oMessage)>& aSend) {
  // Posts an edit still open, so that it is counted and included in the delta.
  aRule.CheckBrowseMode();
  if (aRule.ChangeCount() == 0) {
    AppMessageBox(QStringLiteral(u"内容没有改变无需保存"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  // Starts at 0, so an aSend that leaves the count alone is taken as success.
  int errors = 0;
  QString message;
  aSend(aRule.Delta(), errors, message);
  if (errors > 0 || errors == -1) {  // -1 is a refusal too
    AppMessageBox(QStringLiteral(u"有错误产生，请检查！") + message, AppCaption, MB::ICONINFORMATION);
    return false;
  }
  return true;
}
