/*
 * Builds the list of add-clock rules and the editor for one rule. The list opens the editor
 * through its Edit callback with a rule's key, or the key of a new rule; LoadDataSource then reads
 * the goods and lets FRecord fetch or append the row. Saving and deleting are left to the set-up
 * code, while these windows show its error text or a brief hint. Both windows resolve goods names
 * through lookup fields on a goods data set, so goods are read before rules. They share one
 * settings file, with a section for each window.
 */
#include "admin/goods_add_clock_rule_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/staff/goods_rule_client.h"

namespace {

const QString EditSection = QStringLiteral("TGoodsAddClockRuleEditForm");
const QString ListSection = QStringLiteral("TGoodsAddClockRuleSettingForm");

// The order matters: a column's position here is also its section number in the grid header when
// widths are stored and restored.
const std::vector<std::pair<QString, QString>>& RuleColumns() {
  static const std::vector<std::pair<QString, QString>> columns = {
      {QStringLiteral("F_ID"), QStringLiteral(u"编号")},
      {QStringLiteral("F_PREGOODSSHOWID"), QStringLiteral(u"已有项目编号")},
      {QStringLiteral("F_PREGOODSNAME"), QStringLiteral(u"已有项目")},
      {QStringLiteral("F_CURGOODSSHOWID"), QStringLiteral(u"加钟项目编号")},
      {QStringLiteral("F_CURGOODSNAME"), QStringLiteral(u"加钟项目")},
      {QStringLiteral("F_NOTASNAMED"), QStringLiteral(u"非点钟")},
      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}};
  return columns;
}

// The columns whose widths the list keeps.
bool StoredWidth(const QString& aField) {
  return aField == QLatin1String("F_ID") || aField == QLatin1String("F_PREGOODSNAME") ||
         aField == QLatin1String("F_CURGOODSNAME") || aField == QLatin1String("F_SHOPID");
}

// Adds a name and a show number for both goods keys of a rule. F_PREGOODSID, for example, gives
// F_PREGOODSNAME and F_PREGOODSSHOWID, found by matching F_ID in aGoods. The constructors call
// this once, before any data is loaded.
void RuleLookups(TClientDataSet* aRules, TClientDataSet* aGoods) {
  for (const auto& [key, prefix] : {std::pair{"F_PREGOODSID", "F_PREGOODS"}, {"F_CURGOODSID", "F_CURGOODS"}}) {
    const QString p = QString::fromLatin1(prefix);
    aRules->AddLookupField(p + QStringLiteral("NAME"), ftString, 100, QString::fromLatin1(key), aGoods,
                           QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
    aRules->AddLookupField(p + QStringLiteral("SHOWID"), ftString, 30, QString::fromLatin1(key), aGoods,
                           QStringLiteral("F_ID"), QStringLiteral("F_SHOWID"));
  }
}

void GoodsChoices(QComboBox* aBox, TClientDataSet* aGoods) {
  // Clearing and filling the box would change its current index and signal it. The signals are
  // held back so that a refill is not taken for a choice.
  aBox->blockSignals(true);
  aBox->clear();
  aBox->addItem(QString());
  TClientDataSet copy;
  // A clone is walked because aGoods also serves the lookup fields and should keep its position.
  copy.CloneCursor(aGoods, true);
  for (copy.First(); !copy.Eof(); copy.Next()) {
    const QString id = copy.FieldByName(QStringLiteral("F_ID"))->AsString();
    // The three values are put in by one arg call, so a goods name that itself contains a mark
    // such as %1 is left as it is. The key is carried as item data, apart from the text.
    aBox->addItem(QStringLiteral("%1  %2  %3")
                      .arg(id, copy.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                           copy.FieldByName(QStringLiteral("F_PRICE"))->AsString()),
                  id);
  }
  aBox->blockSignals(false);
}

}  // namespace

// ---- TGoodsAddClockRuleEditForm ----

TGoodsAddClockRuleEditForm::TGoodsAddClockRuleEditForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRule(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsAddClockRule"))),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoods"))), FRecord(FRule.get()) {
  setWindowTitle(QStringLiteral(u"规则编辑"));
  gbEdit = new TEditGroup(FRule.get(), [this](const std::function<void()>& aWrite) { Guard(aWrite); }, this, this);
  gbEdit->BindEdit("edtID", QStringLiteral(u"编号"), QStringLiteral("F_ID"))->setReadOnly(true);
  dblcPreGoods = gbEdit->BindCombo("dblcPreGoods", QStringLiteral(u"已有项目"), QStringLiteral("F_PREGOODSID"));
  lblPreGoodsName = new QLabel(this);
  lblPreGoodsName->setObjectName(QStringLiteral("lblPreGoodsName"));
  gbEdit->AddControl(QString(), lblPreGoodsName);
  dblcCurGoods = gbEdit->BindCombo("dblcCurGoods", QStringLiteral(u"加钟项目"), QStringLiteral("F_CURGOODSID"));
  lblCurGoodsName = new QLabel(this);
  lblCurGoodsName->setObjectName(QStringLiteral("lblCurGoodsName"));
  gbEdit->AddControl(QString(), lblCurGoodsName);
  chkNotAsNamed = gbEdit->BindCombo("chkNotAsNamed", QStringLiteral(u"非点钟"), QStringLiteral("F_NOTASNAMED"));
  // The flag is a two-item combo: the value 1 shows the check mark and 0 shows a blank.
  chkNotAsNamed->addItem(CheckMark, QStringLiteral("1"));
  chkNotAsNamed->addItem(QString(), QStringLiteral("0"));
  chkContinue = new QCheckBox(QStringLiteral(u"保存后继续添加"), this);
  chkContinue->setObjectName(QStringLiteral("chkContinue"));
  chkContinue->setChecked(
      TIniFile(AddClockRuleStoreFileName()).ReadBool(EditSection, QStringLiteral("chkContinue.Checked"), false));
  auto* buttons = new QHBoxLayout;
  QPushButton* save = CommandButton(this, buttons, "btnSave", QStringLiteral(u"保存"));
  QPushButton* cancel = CommandButton(this, buttons, "btnCancel", QStringLiteral(u"取消"));
  // The check box was made before the buttons but goes into their row only now, at index 0, to
  // stand in front of them.
  buttons->insertWidget(0, chkContinue);
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(gbEdit);
  top->addWidget(pnlAWoke);
  top->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, [this] { Guard([this] { SaveRule(); }); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  for (QComboBox* box : {dblcPreGoods, dblcCurGoods})
    connect(box, &QComboBox::activated, this, [this] { ShowNames(); });
  RuleLookups(FRule.get(), FGoods.get());
}

TGoodsAddClockRuleEditForm::~TGoodsAddClockRuleEditForm() {
  // A destructor must not let an exception out, as that would end the program, so a failed write
  // is swallowed here.
  try {
    TIniFile(AddClockRuleStoreFileName()).WriteBool(EditSection, QStringLiteral("chkContinue.Checked"),
                                                    chkContinue->isChecked());
  } catch (const std::exception&) {
    // an unwritable folder keeps the old state
  }
  // gbEdit works on the data set in FRule, which is destroyed before Qt deletes child widgets, so
  // it is deleted first.
  delete gbEdit;
}

void TGoodsAddClockRuleEditForm::Guard(const std::function<void()>& aCommand) { RunShowingFailure(aCommand); }

// Shows the names belonging to the two chosen keys. While the rule data set is closed, or lacks
// the lookup field, the labels are blank.
void TGoodsAddClockRuleEditForm::ShowNames() {
  const auto name = [this](const char* aField) {
    TField* field = FRule->Active() ? FRule->FindField(QString::fromLatin1(aField)) : nullptr;
    return field ? field->AsString() : QString();
  };
  lblPreGoodsName->setText(name("F_PREGOODSNAME"));
  lblCurGoodsName->setText(name("F_CURGOODSNAME"));
}

// Reads the goods and then the record named by ID, which the caller sets beforehand. The combos
// need their items before ShowRow can show the row's keys in them.
void TGoodsAddClockRuleEditForm::LoadDataSource() {
  FGoods->Close();
  FGoods->SetData(TGoodsRuleClient().GetVByShop(CurrentShopID, true));
  GoodsChoices(dblcPreGoods, FGoods.get());
  GoodsChoices(dblcCurGoods, FGoods.get());
  FRecord.SetID(ID);
  gbEdit->ShowRow();
  ShowNames();
}

// Saves through FRecord and decides what the window does next. On failure it stays open with the
// row shown again. When nothing had changed the save still succeeds, only without the hint.
bool TGoodsAddClockRuleEditForm::SaveRule() {
  QString text;
  bool sent = false;
  if (!FRecord.Save(text, sent)) {
    AppMessageBox(text, AppCaption, MB::ICONERROR);
    gbEdit->ShowRow();
    return false;
  }
  if (sent) ShowPanelHint(pnlAWoke, Qt::red, 1000);
  if (chkContinue->isChecked()) {
    // Going back to the new-rule key makes LoadDataSource append a fresh row instead of reading
    // the saved one again.
    ID = NewAddClockRuleID;
    LoadDataSource();
  } else {
    accept();
  }
  return true;
}

// ---- TGoodsAddClockRuleSettingForm ----

TGoodsAddClockRuleSettingForm::TGoodsAddClockRuleSettingForm(QWidget* aOwner)
    : TListEditForm(new TClientDataSet(QStringLiteral("cdsGoodsAddClockRule")), QStringLiteral("F_ID"), aOwner),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoods"))) {
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"项目加钟规则"));
  bbtnAdd->setText(QStringLiteral(u"新增规则"));
  bbtnEdit->setText(QStringLiteral(u"修改规则"));
  bbtnDelete->setText(QStringLiteral(u"删除规则"));
  bbtnRefresh->setText(QStringLiteral(u"刷新"));
  bbtnClose->setText(QStringLiteral(u"关闭"));
  // Drops every receiver of the button's click, so that a press runs DeleteRule alone and not also
  // a handler connected earlier.
  disconnect(bbtnDelete, &QPushButton::clicked, nullptr, nullptr);
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { DeleteRule(); }); });
  lblHint = new QLabel(QStringLiteral(u"修改之后请更新K5信息"), this);
  lblHint->setObjectName(QStringLiteral("lblHint"));
  // insertWidget belongs to box layouts, so the cast holds only while the base window's layout is
  // a QVBoxLayout. Index 1 makes the hint the second item.
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, lblHint);
  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  layout()->addWidget(lblCount);
  pnlAWoke = SavedHintPanel(this);
  layout()->addWidget(pnlAWoke);
  Read = [this] {
    // The goods are read again before the rules, so that a rule on newly added goods finds its
    // name.
    FGoods->Close();
    FGoods->SetData(TGoodsRuleClient().GetVAll(true, true));
    return TGoodsRuleClient().GetAllGoodsAddClockRule(CurrentShopID);
  };
  RuleLookups(DataSet(), FGoods.get());
  Loaded = [this](TClientDataSet* aRules) {
    TMasterDataEditor::InstallCheckMark(aRules->FieldByName(QStringLiteral("F_NOTASNAMED")));
    Model()->SetColumns(RuleColumns());
    lblCount->setText(QStringLiteral(u"数量:%1").arg(aRules->RecordCount()));
  };
  Edit = [this](QWidget* aOwner, const QString& aKey) {
    TGoodsAddClockRuleEditForm editor(aOwner);
    // A blank key means a new rule. The editor is a local object and is gone when the callback
    // returns, so nothing may keep a pointer to it.
    editor.ID = aKey.isEmpty() ? NewAddClockRuleID : aKey;
    editor.LoadDataSource();
    RunOrExec(RunEditor, editor);
  };
  // A failed first read is reported here instead of leaving the constructor, so the window still
  // opens and can be refreshed.
  try {
    LoadData();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
  const TIniFile store(AddClockRuleStoreFileName());
  const auto& columns = RuleColumns();
  for (int i = 0; i < int(columns.size()); ++i)
    if (StoredWidth(columns[i].first)) {
      const int width = store.ReadInteger(ListSection, columns[i].first + QStringLiteral(".Width"), 0);
      // 0 is the default for a width that was never stored. Skipping it keeps the column at its
      // present width instead of collapsing it.
      if (width > 0) grid->horizontalHeader()->resizeSection(i, width);
    }
}

TGoodsAddClockRuleSettingForm::~TGoodsAddClockRuleSettingForm() {
  // As in the editor, a write failure must not escape the destructor.
  try {
    TIniFile store(AddClockRuleStoreFileName());
    const auto& columns = RuleColumns();
    for (int i = 0; i < int(columns.size()); ++i)
      if (StoredWidth(columns[i].first))
        store.WriteInteger(ListSection, columns[i].first + QStringLiteral(".Width"),
                           grid->horizontalHeader()->sectionSize(i));
  } catch (const std::exception&) {
    // an unwritable folder keeps the old widths
  }
}

// Asks first, with Cancel as the default button, then deletes the current rule on the server as
// well. The list is not read again afterwards, so the count is renewed by hand.
void TGoodsAddClockRuleSettingForm::DeleteRule() {
  TClientDataSet* rules = DataSet();
  if (!rules->Active() || rules->IsEmpty()) return;
  if (AppMessageBox(QStringLiteral(u"确认要删除数据吗？"), QStringLiteral(u"警告"),
                    MB::OKCANCEL | MB::ICONWARNING | MB::DEFBUTTON2) != ID::OK)
    return;
  QString text;
  if (!DeleteAddClockRule(rules, text)) {
    // A blank text means there was no row to delete, which needs no message.
    if (!text.isEmpty()) AppMessageBox(text, AppCaption, MB::ICONERROR);
    return;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  lblCount->setText(QStringLiteral(u"数量:%1").arg(rules->RecordCount()));
}
