/*
 * Edits one shop's row of two script texts and a ladder flag, held in the client dataset FData.
 * LoadData fetches the row for the shop in the combo and ShowRow copies it into the controls;
 * their change signals write back through FieldFromControl, with FShowing cutting the loop between
 * the two. Rights are asked for when a row is appended or put into editing, not when it is shown.
 * Save compiles the texts, numbers the row and sends its delta; the local change log is merged
 * once the answer carries no error.
 */
#include "admin/cal_syc_option_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/cal_money_parameter_list_form.h"
#include "admin/scripts/cal_cyc_money_rule.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/get_save_all_rule.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "proxies/staff/cal_money_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {
// These names serve both directions, ShowRow and the controls' signals. FieldFromControl also
// compares with LadderField to choose an integer write over a text one.
const QString FunctionField = QStringLiteral("F_FUNCTION");
const QString MsgFunctionField = QStringLiteral("F_MSGFUNCTION");
const QString LadderField = QStringLiteral("F_ISLADDERDEDUCT");
}  // namespace

bool HasScriptRight(int aRight) {
  if (HasPopedom(aRight)) return true;
  AppMessageBox(NoRightText, AppCaption, MB::OK | MB::ICONINFORMATION);
  return false;
}

TCalSycOptionForm::TCalSycOptionForm(QWidget* aOwner)
    : TBaseForm(aOwner), FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsCalMoneyFunction"))) {
  setObjectName(QStringLiteral("CalSycOptionForm"));
  setWindowTitle(QStringLiteral("自定义设置"));
  resize(760, 560);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("店号"), this));
  cbbShopID = new QComboBox(this);
  cbbShopID->setObjectName(QStringLiteral("cbbShopID"));
  top->addWidget(cbbShopID);
  chkIsLadderDeduct = new QCheckBox(QStringLiteral("是否启用"), this);
  chkIsLadderDeduct->setObjectName(QStringLiteral("chkIsLadderDeduct"));
  top->addWidget(chkIsLadderDeduct);
  top->addStretch();
  // Auto-default is switched off because a QDialog otherwise lets Enter press such a button.
  auto button = [this, top](const QString& aName, const QString& aText) {
    auto* b = new QPushButton(aText, this);
    b->setObjectName(aName);
    b->setAutoDefault(false);
    top->addWidget(b);
    return b;
  };
  bbtnSave = button(QStringLiteral("bbtnSave"), QStringLiteral("保 存"));
  btnRefresh = button(QStringLiteral("btnRefresh"), QStringLiteral("刷  新"));
  btnParameterList = button(QStringLiteral("btnParameterList"), QStringLiteral("参数列表"));
  btnReturn = button(QStringLiteral("btnReturn"), QStringLiteral("返回(&R)"));

  pgcScripts = new QTabWidget(this);
  // The memo and button come in as references to member pointers, so one call both builds a tab
  // and fills in the members that the connections below rely on.
  auto page = [this](const QString& aTitle, QPlainTextEdit*& aMemo, QPushButton*& aTest, const QString& aTestText) {
    auto* w = new QWidget(pgcScripts);
    auto* l = new QVBoxLayout(w);
    aMemo = new QPlainTextEdit(w);
    aMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    aMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(aMemo);
    aTest = new QPushButton(aTestText, w);
    aTest->setAutoDefault(false);
    l->addWidget(aTest, 0, Qt::AlignLeft);
    pgcScripts->addTab(w, aTitle);
  };
  page(QStringLiteral("阶梯提成脚本"), mmoFunction, btnTestFunction, QStringLiteral("测试阶梯提成脚本"));
  page(QStringLiteral("自定义短信脚本"), mmoMsgFunction, btnTestMsgFunction, QStringLiteral("测试自定义短信脚本"));
  mmoFunction->setObjectName(QStringLiteral("mmoFunction"));
  mmoMsgFunction->setObjectName(QStringLiteral("mmoMsgFunction"));

  pnlHint = new QWidget(this);
  pnlHint->setObjectName(QStringLiteral("pnlHint"));
  auto* hintLayout = new QHBoxLayout(pnlHint);
  hintLayout->addWidget(new QLabel(SavedText, pnlHint), 0, Qt::AlignCenter);
  pnlHint->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(pnlHint);
  layout->addWidget(pgcScripts, 1);

  // The fixed list of the shops' ids.
  if (CdsDSSM != nullptr && CdsDSSM->cdsShop() != nullptr && CdsDSSM->cdsShop()->Active()) {
    TClientDataSet* shops = CdsDSSM->cdsShop();
    // A filter left on by another user of this dataset would hide shops from the list.
    shops->SetFiltered(false);
    for (shops->First(); !shops->Eof(); shops->Next())
      cbbShopID->addItem(shops->FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  // Adding a missing shop guarantees that the findText below finds an index. An empty
  // CurrentShopID gets a blank entry in the same way.
  if (cbbShopID->findText(CurrentShopID) < 0) cbbShopID->addItem(CurrentShopID);
  cbbShopID->setCurrentIndex(cbbShopID->findText(CurrentShopID));
  // Even when disabled or hidden, the combo still supplies the shop id, because LoadData reads its
  // text.
  cbbShopID->setEnabled(!CurrentShopID.isEmpty() && HasPopedom(113));
  cbbShopID->setVisible(HasPopedom(23));

  connect(btnTestFunction, &QPushButton::clicked, this, &TCalSycOptionForm::TestFunction);
  connect(btnTestMsgFunction, &QPushButton::clicked, this, &TCalSycOptionForm::TestMsgFunction);
  connect(bbtnSave, &QPushButton::clicked, this, &TCalSycOptionForm::Save);
  connect(btnRefresh, &QPushButton::clicked, this, &TCalSycOptionForm::LoadData);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnParameterList, &QPushButton::clicked, this, &TCalSycOptionForm::OpenParameterList);
  // Connected after the combo is filled and positioned, so building the list does not fetch a row
  // for each change; the first fetch is the LoadData call that ends the constructor.
  connect(cbbShopID, &QComboBox::currentTextChanged, this, [this] { LoadData(); });
  connect(mmoFunction, &QPlainTextEdit::textChanged, this,
          [this] { FieldFromControl(FunctionField, mmoFunction->toPlainText()); });
  connect(mmoMsgFunction, &QPlainTextEdit::textChanged, this,
          [this] { FieldFromControl(MsgFunctionField, mmoMsgFunction->toPlainText()); });
  // The flag travels as "1" or "0" so that it can share FieldFromControl with the memos, which
  // compares texts.
  connect(chkIsLadderDeduct, &QCheckBox::toggled, this,
          [this](bool aOn) { FieldFromControl(LadderField, aOn ? QStringLiteral("1") : QStringLiteral("0")); });
  LoadData();
}

TCalSycOptionForm::~TCalSycOptionForm() = default;

void TCalSycOptionForm::LoadData() {
  FData->Close();
  FData->SetData(TCalMoneyRuleClient().GetFunctionDataByShopID(cbbShopID->currentText(), QString()));
  if (FData->IsEmpty()) {
    // Without right 187 the dataset stays empty; ShowRow then blanks the controls and
    // FieldFromControl ignores whatever is typed.
    if (HasScriptRight(187)) {
      FData->Append();
      // A placeholder id for the new row; Save calls AssignAutoIDs before it reads the delta.
      FData->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(-1);
      FData->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QStringLiteral("自定义"));
      if (!CurrentShopID.isEmpty()) FData->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
      // With F_ISLADDERDEDUCT at 0 rather than null, the unticked box and the field agree from the
      // start.
      for (const char* f : {"F_ISLADDERDEDUCT", "F_LADDERMAXDEDUCT", "F_DEFAULTSERVERTYPE"})
        FData->FieldByName(QString::fromLatin1(f))->SetAsInteger(0);
    }
  } else {
    FData->First();
    // The result is not needed: if right 188 is refused, the row stays in browse state and is
    // still shown.
    TryEdit();
  }
  ShowRow();
}

bool TCalSycOptionForm::TryEdit() {
  // A row already in insert or edit state passes without a question, so typing into a newly
  // appended row does not need right 188 as well.
  if (FData->State() == dsEdit || FData->State() == dsInsert) return true;
  // The right is tested last because HasScriptRight may open a message box, which makes sense just
  // where there is a row to edit.
  if (!FData->Active() || FData->IsEmpty() || !HasScriptRight(188)) return false;
  FData->Edit();
  return true;
}

void TCalSycOptionForm::ShowRow() {
  // setPlainText and setChecked emit the signals connected to FieldFromControl; without the flag,
  // showing a row would write it back and could ask for a right.
  FShowing = true;
  // The insert state is tested as well, so that an appended row counts before it is posted.
  const bool hasRow = FData->Active() && (!FData->IsEmpty() || FData->State() == dsInsert);
  mmoFunction->setPlainText(hasRow ? FData->FieldByName(FunctionField)->AsString() : QString());
  mmoMsgFunction->setPlainText(hasRow ? FData->FieldByName(MsgFunctionField)->AsString() : QString());
  chkIsLadderDeduct->setChecked(hasRow && FData->FieldByName(LadderField)->AsInteger() == 1);
  FShowing = false;
}

void TCalSycOptionForm::FieldFromControl(const QString& aField, const QString& aValue) {
  if (FShowing) return;
  const bool hasRow = FData->Active() && (!FData->IsEmpty() || FData->State() == dsInsert);
  if (!hasRow) return;
  // Equal values stop here, so a signal that changes nothing does not put the row into editing.
  if (FData->FieldByName(aField)->AsString() == aValue) return;
  if (!TryEdit()) {
    // After a refusal the control already holds the rejected input; showing the row again puts the
    // stored value back.
    ShowRow();
    return;
  }
  if (aField == LadderField)
    FData->FieldByName(aField)->SetAsInteger(aValue.toInt());
  else
    FData->FieldByName(aField)->SetAsString(aValue);
}

bool TCalSycOptionForm::Check(const QString& aText) {
  QString error;
  // The script is compiled, not run, and the verdict is whether error stayed empty.
  CompileCalMoneyScript(aText, error);
  if (error.isEmpty()) return true;
  AppMessageBox(ScriptErrorPrefix + error, AppCaption, MB::OK | MB::ICONERROR);
  return false;
}

void TCalSycOptionForm::TestFunction() {
  if (FData->FieldByName(FunctionField)->AsString().isEmpty()) return;
  // The field is tested rather than the memo, which has already written each change through.
  // Ending the edit here means that the next keystroke enters editing again through TryEdit.
  FData->CheckBrowseMode();
  Check(FData->FieldByName(FunctionField)->AsString());
}

void TCalSycOptionForm::TestMsgFunction() {
  if (FData->FieldByName(MsgFunctionField)->AsString().isEmpty()) return;
  FData->CheckBrowseMode();
  Check(FData->FieldByName(MsgFunctionField)->AsString());
}

void TCalSycOptionForm::Save() {
  if (!FData->Active()) return;
  // Must come before ChangeCount and Delta, so that a pending edit is settled into the change log
  // first.
  FData->CheckBrowseMode();
  const QString function = FData->FieldByName(FunctionField)->AsString();
  const QString message = FData->FieldByName(MsgFunctionField)->AsString();
  bool functionOk = false, messageOk = false;
  if (!function.isEmpty()) {
    // An error in the ladder script ends the save before the message script is looked at.
    if (!Check(function)) return;
    functionOk = true;
  }
  if (!message.isEmpty()) messageOk = Check(message);
  // An empty ladder script is accepted if the message script compiled. With both texts empty
  // neither flag is set, and nothing is sent.
  if (!functionOk && !(function.isEmpty() && messageOk)) return;
  if (FData->ChangeCount() == 0) return;
  // Runs before FData's delta is read, so the ids it assigns travel with the row.
  AssignAutoIDs(FData.get(), 70, 1);
  TClientDataSet all;
  all.SetData(TGetSaveAllRule::GetSaveStructure());
  // The server call takes a wrapper dataset: one row naming the table and carrying FData's delta
  // as a value. It is posted before its own Delta is taken.
  all.Append();
  all.FieldByName(QStringLiteral("F_TABLE"))->SetAsString(QStringLiteral("T_CALMONEYFUNCTION"));
  all.FieldByName(QStringLiteral("F_DELTA"))->SetAsVariant(FData->Delta());
  all.Post();
  int errors = 0;
  QString answer;
  TCalMoneyRuleClient().Save(all.Delta(), errors, answer);
  // Both a positive count and -1 mean failure. The return leaves the change log unmerged, so the
  // changes are still there for another Save.
  if (errors > 0 || errors == -1) {
    AppMessageBox(SaveErrorPrefix + answer, AppCaption, MB::OK | MB::ICONERROR);
    return;
  }
  // The saved state becomes the new baseline: ChangeCount falls to 0 and pressing save again sends
  // nothing.
  FData->MergeChangeLog();
  ShowPanelHint(pnlHint, Qt::red, 1000);
}

void TCalSycOptionForm::OpenParameterList() {
  TCalMoneyParameterLisTForm list(this);
  list.exec();
}

void RegisterScriptWindows(TModuleRegistry& aRegistry) {
  // The form lives on the stack of the handler, and exec blocks until it closes, so each opening
  // starts with a fresh load.
  aRegistry.AddMenuCommand({QStringLiteral("N65")}, {189, QString(), [](QWidget* aOwner) {
                                                       TCalSycOptionForm form(aOwner);
                                                       form.exec();
                                                     }});
}
