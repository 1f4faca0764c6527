/*
 * Lets staff enter a service line on an open bill: find the bill, choose an item, fill the
 * technician slots, then save and optionally print. FindBill, ChooseGoods and EnterWorker each
 * prepare one part of the entry, and EnterLine checks them again before it draws numbers and sends
 * the changes to the server. FReceiveID and FFoundFor belong together and tie the bill to the text
 * it was found for. FEntry holds the slots and the new line, while the grids show them and the
 * data sets. Options and column layout live in an ini file, read in the constructor and written in
 * the destructor.
 */
#include "reception/worker_input_consume_form.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/promotion_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/goods_type1_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reception/worker_input_consume_rules.h"
#include "reception/reception_messages.h"
#include "reportengine/report.h"
#include "serverlink/cds_dssm.h"
#include "foundation/shared/get_save_all_rule.h"
#include "serverlink/dssm_fields.h"

namespace {

// A function rather than a constant, so the application path is read at the time of use and not
// during static initialisation.
QString ConsumeSettingsFile() { return WexoAppPath() + QStringLiteral("GridIni/WorkerInputConsume.ini"); }
const QString ConsumeSection = QStringLiteral("WorkerInputConsume");
const QString NoBill = QStringLiteral(u"您输入的手牌/接待单号未开单或不存在,请检查!");

}  // namespace

// Saved options are restored before the signals are connected, so ticking the stored item types
// does not run the filter once for each tick. FilterGoods is called once when everything is in
// place.
TWorkerInputConsumeForm::TWorkerInputConsumeForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FEntry(std::make_unique<TWorkerInputConsumeEntry>()),
      FReceive(std::make_unique<TClientDataSet>(QStringLiteral("cdsReceive"))),
      FConsume(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsume"))),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsVGoods"))),
      FWorkers(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))),
      FPromotion(std::make_unique<TClientDataSet>(QStringLiteral("cdsPromotion"))),
      FHeadShips(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadShip"))),
      FGoodsTypes1(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsType1"))) {
  setObjectName(QStringLiteral("WorkerInputConsumeForm"));
  setWindowTitle(QStringLiteral(u"员工自助录单系统"));
  SetOriginCaption(windowTitle());
  resize(1024, 700);

  auto* root = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  rbHandBrand = new QRadioButton(QStringLiteral(u"手牌"), this);
  rbHandBrand->setObjectName(QStringLiteral("rbHandBrand"));
  rbHandBrand->setChecked(true);
  rbReceiveID = new QRadioButton(QStringLiteral(u"接待单号"), this);
  rbReceiveID->setObjectName(QStringLiteral("rbReceiveID"));
  edtHandBrand = new QLineEdit(this);
  edtHandBrand->setObjectName(QStringLiteral("edtHandBrand"));
  edtGoods = new QLineEdit(this);
  edtGoods->setObjectName(QStringLiteral("edtGoods"));
  lblReceiveTime = new QLabel(this);
  lblReceiveTime->setObjectName(QStringLiteral("lblReceiveTime"));
  lblPromotion = new QLabel(this);
  lblPromotion->setObjectName(QStringLiteral("lblPromotion"));
  top->addWidget(rbHandBrand, 0, 0);
  top->addWidget(rbReceiveID, 0, 1);
  top->addWidget(edtHandBrand, 0, 2);
  top->addWidget(new QLabel(QStringLiteral(u"开单时间"), this), 0, 3);
  top->addWidget(lblReceiveTime, 0, 4);
  top->addWidget(new QLabel(QStringLiteral(u"项目F3"), this), 1, 0);
  top->addWidget(edtGoods, 1, 2);
  top->addWidget(lblPromotion, 1, 4);
  root->addLayout(top);

  auto* body = new QHBoxLayout;
  grdGoods = new QTableView(this);
  grdGoods->setObjectName(QStringLiteral("grdGoods"));
  grdGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
  body->addWidget(grdGoods, 1);
  auto* right = new QVBoxLayout;
  // One row stands for one slot: job title, technician number and the named mark. Only the number
  // column is passed on to EnterWorker.
  grdWorker = new QTableWidget(0, 3, this);
  grdWorker->setObjectName(QStringLiteral("grdWorker"));
  grdWorker->setHorizontalHeaderLabels({QStringLiteral(u"职务"), QStringLiteral(u"工号"), QStringLiteral(u"指定")});
  right->addWidget(grdWorker, 1);
  bbtnInput = new QPushButton(QStringLiteral(u"录单F5"), this);
  bbtnInput->setObjectName(QStringLiteral("bbtnInput"));
  right->addWidget(bbtnInput);
  body->addLayout(right, 1);
  root->addLayout(body, 1);
  grdConsume = new QTableView(this);
  grdConsume->setObjectName(QStringLiteral("grdConsume"));
  grdConsume->horizontalHeader()->setStretchLastSection(true);
  root->addWidget(grdConsume, 1);
  auto* bar = new QHBoxLayout;
  btnSettings = new QPushButton(QStringLiteral(u"∧"), this);
  btnSettings->setObjectName(QStringLiteral("btnSettings"));
  btnSettings->setFixedWidth(32);
  bar->addWidget(btnSettings);
  bar->addStretch();
  bar->addWidget(new QLabel(QStringLiteral(u"F1:手牌 F2:工号  F3:项目 F4:项目选择  F5:录单 8:向上 2:向下  F6:接待单号"), this));
  root->addLayout(bar);
  pnlSettings = new QWidget(this);
  pnlSettings->setObjectName(QStringLiteral("pnlSettings"));
  auto* settings = new QHBoxLayout(pnlSettings);
  ccbGoodsType1 = new TCheckComboBox(pnlSettings);
  ccbGoodsType1->setObjectName(QStringLiteral("ccbGoodsType1"));
  cbAutoPrint = new QCheckBox(QStringLiteral(u"录单后自动打印"), pnlSettings);
  cbAutoPrint->setObjectName(QStringLiteral("cbAutoPrint"));
  cbWarnNoWorker = new QCheckBox(QStringLiteral(u"无工号时提醒"), pnlSettings);
  cbWarnNoWorker->setObjectName(QStringLiteral("cbWarnNoWorker"));
  seCopies = new QSpinBox(pnlSettings);
  seCopies->setObjectName(QStringLiteral("seCopies"));
  seCopies->setRange(1, 99);
  seCopies->setToolTip(QStringLiteral(u"帐单打印数量"));
  settings->addWidget(new QLabel(QStringLiteral(u"项目小类"), pnlSettings));
  settings->addWidget(ccbGoodsType1, 1);
  settings->addWidget(cbAutoPrint);
  settings->addWidget(cbWarnNoWorker);
  settings->addWidget(seCopies);
  root->addWidget(pnlSettings);
  pnlSettings->hide();
  connect(btnSettings, &QPushButton::clicked, this, [this] {
    pnlSettings->setVisible(!pnlSettings->isVisible());
    btnSettings->setText(pnlSettings->isVisible() ? QStringLiteral(u"∨") : QStringLiteral(u"∧"));
  });
  {
    TGoodsType1RuleClient types;
    FGoodsTypes1->SetData(types.GetAll(false, false));
  }
  // The loop is skipped when the types could not be loaded or have no name field, which leaves the
  // type list empty and the form usable.
  if (FGoodsTypes1->Active() && FGoodsTypes1->FindField(QStringLiteral("F_NAME")))
    for (FGoodsTypes1->First(); !FGoodsTypes1->Eof(); FGoodsTypes1->Next()) {
      const QString name = FGoodsTypes1->FieldByName(QStringLiteral("F_NAME"))->AsString();
      // The name serves as both arguments, and the filter and the ini file identify a type by it
      // as well.
      ccbGoodsType1->AddItem(name, name);
    }

  {
    const TIniFile ini(ConsumeSettingsFile());
    cbAutoPrint->setChecked(ini.ReadBool(ConsumeSection, QStringLiteral("cbAutoPrint"), false));
    cbWarnNoWorker->setChecked(ini.ReadBool(ConsumeSection, QStringLiteral("cbWarnNoWorker"), false));
    // The two radio buttons exclude each other, so a stored true here also unchecks the hand-brand
    // button. A stored false leaves that button in its default checked state.
    rbReceiveID->setChecked(ini.ReadBool(ConsumeSection, QStringLiteral("rbReceiveID"), false));
    // The spin box keeps the value within 1 to 99, so a stored 0 becomes 1 and a stored 150
    // becomes 99.
    seCopies->setValue(ini.ReadInteger(ConsumeSection, QStringLiteral("Copies"), 1));
    // Ticks are stored as names joined by commas, for example "A,B". Skipping empty parts makes an
    // empty entry mean no ticks, and a stored name that is no longer in the list has no effect.
    const QStringList ticked = ini.ReadString(ConsumeSection, QStringLiteral("GoodsType1"), QString()).split(u',', Qt::SkipEmptyParts);
    for (int i = 0; i < ccbGoodsType1->ItemCount(); ++i) ccbGoodsType1->SetChecked(i, ticked.contains(ccbGoodsType1->Description(i)));
  }
  // The layout is only read here. It is applied in FindBill, once the consume grid has a data set
  // and therefore columns.
  FConsumeLayout.Read(ConsumeSettingsFile());

  // Job titles, goods, technicians and the promotions of now.
  {
    TBaseInfoRuleClient base;
    FHeadShips->SetData(base.GetAll(2, false, false));
    TGoodsRuleClient goods;
    FGoods->SetData(goods.GetVByIsSale(CurrentShopID, false));
    TWorkerRuleClient workers;
    FWorkers->SetData(workers.GetNaturalByShopID(CurrentShopID));
  }
  LoadPromotion();
  FGoodsModel = new TDataSetModel(this);
  FGoodsModel->SetReadOnly(true);
  // When the goods did not load, the model gets no data set, so the grid stays empty instead of
  // reading an inactive one.
  FGoodsModel->SetDataSet(FGoods->Active() ? FGoods.get() : nullptr);
  FGoodsModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                           {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                           {QStringLiteral("F_PRICE"), QStringLiteral(u"单价")}});
  grdGoods->setModel(FGoodsModel);
  new TDataSetSelectionSync(grdGoods, FGoodsModel);
  FConsumeModel = new TDataSetModel(this);
  FConsumeModel->SetReadOnly(true);
  grdConsume->setModel(FConsumeModel);

  edtHandBrand->installEventFilter(this);
  edtGoods->installEventFilter(this);
  grdWorker->installEventFilter(this);
  // editingFinished comes on Enter and again when the box loses focus. FindBill compares the text
  // with FFoundFor so that the second signal does not load the same bill again.
  connect(edtHandBrand, &QLineEdit::editingFinished, this, &TWorkerInputConsumeForm::FindBill);
  // Merely leaving an empty goods box must not bring up the message about an unknown item.
  connect(edtGoods, &QLineEdit::editingFinished, this, [this] {
    if (!edtGoods->text().isEmpty()) ChooseGoods();
  });
  // textEdited reports typing only. With textChanged, the setText calls in TakeCurrentGoods and
  // ChooseGoods would filter the list down to the item just taken.
  connect(edtGoods, &QLineEdit::textEdited, this, &TWorkerInputConsumeForm::FilterGoods);
  connect(ccbGoodsType1, &TCheckComboBox::CheckedChanged, this, &TWorkerInputConsumeForm::FilterGoods);
  grdGoods->installEventFilter(this);
  connect(grdGoods, &QTableView::clicked, this, &TWorkerInputConsumeForm::TakeCurrentGoods);
  FilterGoods();
  // EnterWorker redraws the grid through ShowSlots, which blocks the grid's signals, so this
  // handler is not entered again from its own result.
  connect(grdWorker, &QTableWidget::cellChanged, this, [this](int aRow, int aColumn) {
    if (aColumn == 1) EnterWorker(aRow, grdWorker->item(aRow, 1)->text());
  });
  connect(bbtnInput, &QPushButton::clicked, this, &TWorkerInputConsumeForm::EnterLine);
  auto* print = new QAction(QStringLiteral(u"打印"), grdConsume);
  grdConsume->addAction(print);
  grdConsume->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(print, &QAction::triggered, this, [this] {
    // The line printed is the current record of FConsume, and the check keeps an empty bill from
    // reaching PrintLine.
    if (FConsume->Active() && !FConsume->IsEmpty()) PrintLine(FConsume->FieldByName(QStringLiteral("F_ID"))->AsString());
  });
  // Enter moves on, except in the technician grid.
  SetEnterMovesOn({grdWorker});
}

// The models are children of the form and are deleted by the base class, after the data sets held
// by the members have gone. They are detached here so that they do not point to destroyed data in
// between.
TWorkerInputConsumeForm::~TWorkerInputConsumeForm() {
  // The layout has to be taken while the model still has its data set, so this comes before the
  // detaching.
  if (FConsume->Active() && FConsumeModel->DataSet()) FConsumeLayout.Take(grdConsume, FConsumeModel);
  FGoodsModel->SetDataSet(nullptr);
  FConsumeModel->SetDataSet(nullptr);
  // A settings file that cannot be written keeps its old values.
  try {
    // An exception that leaves a destructor ends the program, so the whole write stays inside the
    // try block. Commit comes last, after the values have been collected.
    TAppInfo::CheckConfigureFile(QStringLiteral("GridIni"));
    TIniWriteBatch ini(ConsumeSettingsFile());
    ini.WriteBool(ConsumeSection, QStringLiteral("cbAutoPrint"), cbAutoPrint->isChecked());
    ini.WriteBool(ConsumeSection, QStringLiteral("cbWarnNoWorker"), cbWarnNoWorker->isChecked());
    ini.WriteBool(ConsumeSection, QStringLiteral("rbReceiveID"), rbReceiveID->isChecked());
    ini.WriteInteger(ConsumeSection, QStringLiteral("Copies"), seCopies->value());
    QStringList ticked;
    for (int i = 0; i < ccbGoodsType1->ItemCount(); ++i)
      if (ccbGoodsType1->Checked(i)) ticked << ccbGoodsType1->Description(i);
    ini.WriteString(ConsumeSection, QStringLiteral("GoodsType1"), ticked.join(u','));
    FConsumeLayout.Write(ini);
    ini.Commit();
  } catch (const std::exception&) {
  }
}

void TWorkerInputConsumeForm::FilterGoods() {
  if (!FGoods->Active()) return;
  QStringList types;
  for (int i = 0; i < ccbGoodsType1->ItemCount(); ++i)
    if (ccbGoodsType1->Checked(i)) types << ccbGoodsType1->Description(i);
  // The typed text and the ticked types are combined into one filter expression by the entry
  // rules.
  const QString filter = TWorkerInputConsumeEntry::GoodsFilter(edtGoods->text(), types);
  FGoods->SetFilter(filter);
  // An empty expression turns filtering off. ChooseGoods depends on this flag to tell a narrowed
  // list from the full one.
  FGoods->SetFiltered(!filter.isEmpty());
}

// This reads the current record of the data set, not the grid's selection, so the two must already
// agree when it is called.
void TWorkerInputConsumeForm::TakeCurrentGoods() {
  if (FGoods->Active() && !FGoods->IsEmpty()) edtGoods->setText(FGoods->FieldByName(QStringLiteral("F_ID"))->AsString());
}

// Runs at start and again for each new bill lookup, because the promotions depend on the current
// time. The label shows the first one only, while EnterLine hands the whole set to MakeLine.
void TWorkerInputConsumeForm::LoadPromotion() {
  TPromotionRuleClient promotions;
  FPromotion->SetData(promotions.GetByDate(RoutineNow().toDateTimeString(), CurrentShopID));
  FPromotion->First();
  lblPromotion->setText(FPromotion->Active() && !FPromotion->IsEmpty() && FPromotion->FindField(QStringLiteral("F_NAME"))
                            ? FPromotion->FieldByName(QStringLiteral("F_NAME"))->AsString()
                            : QString());
}

// Looks up an open bill for the typed text and shows its lines. On failure the form is left
// without a bill, so EnterLine has nothing to write to.
void TWorkerInputConsumeForm::FindBill() {
  const QString text = edtHandBrand->text().trimmed();
  // Only a text that was found is remembered. After "105" succeeds, leaving the box does nothing
  // more, while a text that failed is looked up again.
  if (text.isEmpty() || text == FFoundFor) return;
  LoadPromotion();
  TReceiveRuleClient receive;
  FReceive->SetData(rbHandBrand->isChecked() ? receive.GetNotCheckOutHandBrand(CurrentShopID, text)
                                             : receive.GetNotCheckOutID(CurrentShopID, text, false));
  // Changes the operator made to the columns are taken before the model is detached, and Apply
  // puts them back once the new rows are attached.
  if (FConsume->Active() && FConsumeModel->DataSet()) FConsumeLayout.Take(grdConsume, FConsumeModel);
  FConsumeModel->SetDataSet(nullptr);
  // Both are cleared before the result is examined, so a failed lookup cannot leave the previous
  // bill as the target of the next line.
  FReceiveID.clear();
  FFoundFor.clear();
  if (FReceive->Active() && !FReceive->IsEmpty()) {
    // The ID and the text are set together. EnterLine refuses when the box no longer holds this
    // text, even though a bill ID is present.
    FReceiveID = FReceive->FieldByName(QStringLiteral("F_ID"))->AsString();
    FFoundFor = text;
    lblReceiveTime->setText(FReceive->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime().FormatDateTime(
        QStringLiteral("yyyy-mm-dd hh:nn")));
    TConsumeRuleClient consume;
    // The rows are replaced while the grid's model is detached, so the view does not follow a data
    // set in mid-change.
    FConsume->SetData(consume.GetByReceiveID(FReceiveID));
    FConsumeModel->SetDataSet(FConsume.get());
    FConsumeLayout.Apply(grdConsume, FConsumeModel);
    return;
  }
  // Without a bill the old lines are dropped, so nothing from the previous guest remains to be
  // printed.
  if (FConsume->Active()) FConsume->EmptyDataSet();
  lblReceiveTime->clear();
  ReceptionInfo(NoBill);
  edtHandBrand->setFocus();
  edtHandBrand->selectAll();
}

// An exact ID wins. Otherwise the row on which the filtered list stands is taken: if "10" is
// typed, no item 10 is listed and the list stands on 101, the box becomes 101.
bool TWorkerInputConsumeForm::ChooseGoods() {
  if (!FGoods->Active() || FGoods->IsEmpty() ||
      !FGoods->Locate(QStringLiteral("F_ID"), Variant(edtGoods->text().trimmed()))) {
    // The fallback needs an active filter. In the full list the current row has no relation to
    // what was typed.
    if (FGoods->Active() && FGoods->Filtered() && !FGoods->IsEmpty()) {
      edtGoods->setText(FGoods->FieldByName(QStringLiteral("F_ID"))->AsString());
    } else {
      ReceptionInfo(QStringLiteral(u"您输入的项目编号不存在,请检查!"));
      edtGoods->setFocus();
      return false;
    }
  }
  edtGoods->setText(FGoods->FieldByName(QStringLiteral("F_ID"))->AsString());
  // The box holds the final ID by now, which matters after the fallback above because the slots
  // are built from the box and not from the record.
  FEntry->BuildSlots(CdsDSSM ? CdsDSSM->cdsVGoodsDeductDetailIsSale() : nullptr, edtGoods->text(), RoutineNow());
  ShowSlots();
  return true;
}

// Rebuilds the technician grid from the slots, which are the source of truth. It leaves the slot
// data set at its end, so callers must not count on the current record afterwards.
void TWorkerInputConsumeForm::ShowSlots() {
  // Each setItem would otherwise raise cellChanged, whose handler calls EnterWorker, which calls
  // this method again.
  const QSignalBlocker block(grdWorker);
  TClientDataSet* slotRows = FEntry->Slots();
  grdWorker->setRowCount(slotRows->RecordCount());
  int r = 0;
  for (slotRows->First(); !slotRows->Eof(); slotRows->Next(), ++r) {
    const QString headship = slotRows->FieldByName(QStringLiteral("F_HEADSHIPID"))->AsString();
    // The title falls back to the job title's ID when the list is not loaded or has no matching
    // entry.
    const Variant name = FHeadShips->Active() ? FHeadShips->Lookup(QStringLiteral("F_ID"), Variant(headship),
                                                                   QStringLiteral("F_NAME"))
                                              : Variant();
    auto* title = new QTableWidgetItem(name.isEmptyOrNull() ? headship : name.toString());
    title->setFlags(title->flags() & ~Qt::ItemIsEditable);
    grdWorker->setItem(r, 0, title);
    const QString worker = slotRows->FieldByName(QStringLiteral("F_WORKERID"))->AsString();
    // The slot stores the archive ID, while the operator types and sees the working number, so it
    // is translated for display.
    grdWorker->setItem(r, 1, new QTableWidgetItem(worker.isEmpty() ? QString() : GetWorkerIDByArchivesID(worker)));
    auto* named = new QTableWidgetItem;
    // The tick box of an empty slot is disabled, as there is no technician it could refer to.
    named->setFlags(Qt::ItemIsUserCheckable | (worker.isEmpty() ? Qt::NoItemFlags : Qt::ItemIsEnabled));
    named->setCheckState(slotRows->FieldByName(QStringLiteral("F_ISNAMED"))->AsInteger() == 1 ? Qt::Checked : Qt::Unchecked);
    grdWorker->setItem(r, 2, named);
  }
}

void TWorkerInputConsumeForm::EnterWorker(int aRow, const QString& aTyped) {
  TClientDataSet* slotRows = FEntry->Slots();
  if (aRow < 0 || aRow >= slotRows->RecordCount()) return;
  // Grid rows count from 0 and records from 1, so row 0 is record 1. This works because ShowSlots
  // fills the rows in record order.
  slotRows->SetRecNo(aRow + 1);
  QString message;
  const bool ok = FEntry->EnterWorker(aTyped, FWorkers.get(), message);
  // Redrawn on success and on refusal alike: the cell then shows what the slot holds instead of
  // the raw typed text.
  ShowSlots();
  if (!ok) {
    ReceptionInfo(message);
    grdWorker->setCurrentCell(aRow, 1);
    return;
  }
  // After the last slot the focus goes to the input button. With two slots that is row 1, since 1
  // + 1 equals the record count.
  if (aRow + 1 == slotRows->RecordCount()) bbtnInput->setFocus();
}

// Runs the checks from the cheapest to the question for the operator, and only then draws numbers
// and saves. A refusal returns false with the entry still on screen, so it can be corrected and
// sent again.
bool TWorkerInputConsumeForm::EnterLine() {
  if (edtHandBrand->text().trimmed().isEmpty()) {
    ReceptionInfo(QStringLiteral(u"请输入手牌或接待单号!"));
    edtHandBrand->setFocus();
    return false;
  }
  // A line is entered only on the bill found for the text in the box.
  if (FReceiveID.isEmpty() || FFoundFor != edtHandBrand->text().trimmed()) {
    ReceptionInfo(NoBill);
    edtHandBrand->setFocus();
    return false;
  }
  if (edtGoods->text().trimmed().isEmpty()) {
    ReceptionInfo(QStringLiteral(u"请输入项目编号!"));
    edtGoods->setFocus();
    return false;
  }
  // Locate does more than check: it puts FGoods on the item, and the two field readers below take
  // their values from that record.
  if (!FGoods->Active() || !FGoods->Locate(QStringLiteral("F_ID"), Variant(edtGoods->text().trimmed()))) {
    ReceptionInfo(QStringLiteral(u"您输入的项目编号不存在,请检查!"));
    edtGoods->setFocus();
    return false;
  }
  // The question appears only when the option is on and a slot is empty. The second button is the
  // default, so pressing Enter by habit does not confirm.
  if (cbWarnNoWorker->isChecked() && FEntry->HasEmptySlot() &&
      AppMessageBox(QStringLiteral(u"您没有输入工号,确定要继续吗？"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES) {
    grdConsume->setFocus();
    return false;
  }
  // A field that the goods view does not have reads as blank text, and in the reader below as a
  // default amount, so a missing column does not stop the entry.
  auto text = [this](const char* f) {
    TField* field = FGoods->FindField(QString::fromLatin1(f));
    return field ? field->AsString() : QString();
  };
  auto money = [this](const char* f) {
    TField* field = FGoods->FindField(QString::fromLatin1(f));
    return field && !field->IsNull() ? field->AsCurrency() : Currency();
  };
  TWorkerInputConsumeEntry::TItem item;
  item.GoodsID = text("F_ID");
  item.TypeName = text("F_GOODSTYPENAME");
  item.State = text("F_STATE");
  item.CostType = text("F_COSTTYPE");
  item.Price = money("F_PRICE");
  item.Cost = money("F_COST");
  // Only the text "1" counts as yes, so a blank, a missing field or any other value means no.
  item.CanRebate = text("F_CANREBATE") == QStringLiteral("1");
  item.IsStorage = text("F_ISSTORAGE") == QStringLiteral("1");

  TAutoIDRuleClient ids;
  const int lineID = ids.GetNewAutoID(0, 1);
  const int filled = FEntry->FilledSlots();
  // One call asks for as many numbers as there are filled slots: with three technicians the count
  // is 3. With none filled no number is drawn and 0 is passed on.
  const int lastSlot = filled > 0 ? ids.GetNewAutoID(41, filled) : 0;
  // The line of the previous entry and its change records are removed first, so that Delta further
  // down carries only the line made now.
  FEntry->Lines()->EmptyDataSet();
  FEntry->Lines()->MergeChangeLog();
  // The two callbacks let MakeLine turn archive IDs into working numbers and job title IDs into
  // names without knowing this form's data sets. An unknown job title keeps its ID.
  FEntry->MakeLine(FReceiveID, item, FPromotion.get(), LoginUserName, lineID, lastSlot, RoutineNow(),
                   [](const QString& aArchive) { return GetWorkerIDByArchivesID(aArchive); },
                   [this](const QString& aHeadShip) {
                     const Variant name = FHeadShips->Active()
                                              ? FHeadShips->Lookup(QStringLiteral("F_ID"), Variant(aHeadShip), QStringLiteral("F_NAME"))
                                              : Variant();
                     return name.isEmptyOrNull() ? aHeadShip : name.toString();
                   });
  // With no slot changes an empty Variant is sent in place of an empty delta.
  const Variant slotDelta = FEntry->Slots()->ChangeCount() > 0 ? FEntry->Slots()->Delta() : Variant();
  // The arguments go by position: the new line first, the slots second, and the remaining parts
  // empty because this form changes nothing else.
  const Variant all = TGetSaveAllRule::GetConsume(FEntry->Lines()->Delta(), slotDelta, Variant(), Variant(), Variant(),
                                                  Variant(), Variant(), Variant(), Variant(), Variant(), Variant(), Variant());
  TConsumeRuleClient consume;
  int errors = 0;
  QString message;
  consume.Save(all, errors, message, false);
  // Minus one also means failure, so testing for positive counts alone would treat it as a saved
  // line. The boxes and slots are not cleared on this path.
  if (errors > 0 || errors == -1) {
    ReceptionInfo(QStringLiteral(u"保存消费信息时有错误产生，请检查！"), MB::ICONERROR);
    return false;
  }
  consume.AsyncNotifyGenerateRoom(CurrentShopID);
  const QString newLine = QString::number(lineID);
  // The bill is read again from the server, so the grid and the printout show the line as it was
  // saved.
  FConsumeModel->SetDataSet(nullptr);
  FConsume->SetData(consume.GetByReceiveID(FReceiveID));
  FConsumeModel->SetDataSet(FConsume.get());
  // Printing has to wait for that reload, because PrintLine searches for the new ID in FConsume.
  // It also has to come before the form is reset for the next entry.
  if (cbAutoPrint->isChecked()) PrintLine(newLine);
  edtHandBrand->clear();
  edtGoods->clear();
  FReceiveID.clear();
  // Without clearing this, typing the same hand brand for another line would make FindBill return
  // early while FReceiveID is empty, and EnterLine would refuse the entry.
  FFoundFor.clear();
  FEntry->Clear();
  // The grid does not watch the slots, so it is redrawn by hand after they are cleared.
  ShowSlots();
  edtHandBrand->setFocus();
  TWorkerQueueRuleClient queue;
  queue.UpdateState(CurrentShopID);
  return true;
}

// Prints one line by narrowing FConsume to it while the report reads the data set. The grid shares
// that data set, so the filter must not outlast the print.
void TWorkerInputConsumeForm::PrintLine(const QString& aLineID) {
  if (!FConsume->Active() || aLineID.isEmpty()) return;
  FConsume->SetFilter(QStringLiteral("F_ID = ") + QuotedFilterText(aLineID));
  FConsume->SetFiltered(true);
  // Short pauses around the print, as the ticket printers need.
  QThread::msleep(50);
  // A missing report file or a printer error is shown as a message and goes no further, so the
  // line that EnterLine has saved still ends in a normal reset.
  try {
    TReport report;
    report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/WorkerInputConsume.frf"));
    report.BindDataSet(QStringLiteral("cdsConsume"), FConsume.get());
    report.PrinterName = TAppInfo().WorkerInputConsumePrinter();
    report.Print(seCopies->value());
  } catch (const std::exception& e) {
    ReceptionInfo(QString::fromUtf8(e.what()), MB::ICONERROR);
  }
  QThread::msleep(50);
  // Placed after the catch block, so a failed print also gives the grid its full list of lines
  // back.
  FConsume->SetFiltered(false);
}

// Handles the keys of the widgets on which the filter is installed. The goods list gets its own
// treatment first, and the function keys are then handled alike for all of them.
bool TWorkerInputConsumeForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress && aWatched == grdGoods) {
    // In the goods list "8" moves up and "2" down (number pad too); every
    // key leaves the current item in the goods box.
    auto* key = static_cast<QKeyEvent*>(aEvent);
    if (key->key() == Qt::Key_8 || key->key() == Qt::Key_2) {
      if (FGoods->Active() && !FGoods->IsEmpty()) {
        if (key->key() == Qt::Key_8)
          FGoods->Prior();
        else
          FGoods->Next();
        // Prior and Next move the data set only, so the grid's highlight is brought to the same
        // row. Its column is kept, or set to 0 when nothing was selected yet.
        const int row = FGoodsModel->CurrentRow();
        if (row >= 0) grdGoods->setCurrentIndex(FGoodsModel->index(row, grdGoods->currentIndex().column() < 0 ? 0 : grdGoods->currentIndex().column()));
      }
      TakeCurrentGoods();
      // The digit is consumed here, so the table does not also use it for its own keyboard search.
      return true;
    }
    // F1 to F6 pass through to the switch below, which means they work from the goods list too.
    const bool handled = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F6;
    if (!handled) {
      const bool result = TBaseForm::eventFilter(aWatched, aEvent);
      // The table moves its current row only after this filter has returned. The queued call
      // therefore reads the goods record after the move; a direct call would take the row being
      // left.
      QMetaObject::invokeMethod(this, [this] { TakeCurrentGoods(); }, Qt::QueuedConnection);
      return result;
    }
  }
  if (aEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    switch (key->key()) {
      case Qt::Key_F1:
        // F1 and F6 lead to the same box. The radio button set here decides whether FindBill reads
        // the text as a hand brand or as a bill number.
        rbHandBrand->setChecked(true);
        edtHandBrand->setFocus();
        edtHandBrand->selectAll();
        return true;
      case Qt::Key_F2:
        grdWorker->setFocus();
        return true;
      case Qt::Key_F3:
        edtGoods->setFocus();
        edtGoods->selectAll();
        return true;
      case Qt::Key_F4:
        grdGoods->setFocus();
        return true;
      case Qt::Key_F5:
        EnterLine();
        return true;
      case Qt::Key_F6:
        rbReceiveID->setChecked(true);
        edtHandBrand->setFocus();
        edtHandBrand->selectAll();
        return true;
      default:
        break;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

void OpenWorkerInputConsumeForm(QWidget* aOwner) {
  // The pointer is static, so it keeps its value between calls, and it goes to ShowModalForm
  // together with the way to show the form, which is maximised.
  static TWorkerInputConsumeForm* instance = nullptr;
  ShowModalForm(instance, aOwner, [](TWorkerInputConsumeForm& f) { f.showMaximized(); });
}
