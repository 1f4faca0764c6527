/*
 * Collects room, hand tag, item, job title and head counts for a dispatch, proposes technicians
 * for them and saves the result as a new bill or onto an existing one. PrepareOpen sets the
 * starting state before the dialog is shown, and showEvent then adds the data of an existing bill.
 * Leaving an input runs ProposeWorkers, which works through a rules object over the board's
 * datasets; SaveDispatch checks the inputs again and hands the board's selection to TDispatchSave.
 * An empty ReceiveID means a new bill throughout, and GoodsId holds the item that will be saved,
 * whatever the search field shows.
 */
#include "rotation/dispatch/dispatch_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/consume_save.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reception/reception_messages.h"
#include "roomboard/room_board_form.h"
#include "rotation/dispatch/dispatch_data.h"
#include "rotation/dispatch/dispatch_rules.h"
#include "rotation/dispatch/dispatch_save.h"
#include "rotation/dispatch/start_time_picker.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

using namespace DispatchData;

namespace {

// The file keeps the state of the check boxes between sessions; the constructor reads it and
// SaveChecks writes it.
QString IniPath() { return WexoAppPath() + QStringLiteral("/GridIni/DispatchForm.Ini"); }
const QString IniSection = QStringLiteral("DispatchForm");

}  // namespace

// Builds the controls, fills the lists, restores the check boxes and connects the signals, in that
// order. The order matters: the toggled handlers write the ini file, so they are connected after
// the stored states have been set.
TDispatchForm::TDispatchForm(QWidget* aOwner)
    : TBaseForm(aOwner), FGoods(std::make_unique<TClientDataSet>()), FHeadShips(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("DispatchForm"));
  setWindowTitle(QStringLiteral(u"派工"));
  auto* grid = new QGridLayout(this);
  lblCaption = new QLabel(QStringLiteral(u"新单派工"), this);
  grid->addWidget(lblCaption, 0, 0, 1, 4);
  int row = 1;
  // Takes the box by reference because it creates it and stores it in the member. Each call uses
  // up one grid row, so the order of the calls is the order on screen.
  auto add = [&](QCheckBox*& box, const QString& caption, QWidget* input) {
    box = new QCheckBox(caption, this);
    box->setChecked(true);
    grid->addWidget(box, row, 0);
    grid->addWidget(input, row, 1, 1, 3);
    ++row;
  };
  edtRoomID = new QLineEdit(this);
  edtHandBrand = new QLineEdit(this);
  edtJoinID = new QLineEdit(this);
  edtGoodsNew = new QLineEdit(this);
  edtHeadShip = new QComboBox(this);
  edtFemale = new QLineEdit(QStringLiteral("0"), this);
  edtMale = new QLineEdit(QStringLiteral("0"), this);
  edtAny = new QLineEdit(QStringLiteral("0"), this);
  edtWorkerId = new QLineEdit(this);
  cbbHeadShipLevel = new QComboBox(this);
  dbdtedtF_STARTDATETIME = new QLineEdit(RoutineNow().FormatDateTime(QStringLiteral("hh:nn")), this);
  for (QLineEdit* e : {edtFemale, edtMale, edtAny}) e->setValidator(new QIntValidator(-999, 999, e));
  add(cbRoomID, QStringLiteral(u"房号"), edtRoomID);
  add(cbHandBrand, QStringLiteral(u"手牌"), edtHandBrand);
  add(cbJoin, QStringLiteral(u"团体"), edtJoinID);
  add(cbGoods, QStringLiteral(u"项目"), edtGoodsNew);
  grdGoodsList = new QListWidget(this);
  grdGoodsList->hide();
  grid->addWidget(grdGoodsList, row++, 1, 1, 3);
  add(cbHeadShip, QStringLiteral(u"职务"), edtHeadShip);
  add(cbFemale, QStringLiteral(u"女"), edtFemale);
  add(cbMale, QStringLiteral(u"男"), edtMale);
  add(cbAny, QStringLiteral(u"随意"), edtAny);
  add(cbWorkerId, QStringLiteral(u"工号"), edtWorkerId);
  add(chkLevel, QStringLiteral(u"级别"), cbbHeadShipLevel);
  add(cbTime, QStringLiteral(u"时间"), dbdtedtF_STARTDATETIME);
  cbIsStart = new QCheckBox(QStringLiteral(u"录单是否启用开始时间"), this);
  grid->addWidget(cbIsStart, row++, 0, 1, 4);
  edtAutoWorkId = new QLineEdit(this);
  edtAutoWorkId->setReadOnly(true);
  grid->addWidget(edtAutoWorkId, row++, 0, 1, 4);
  lblTotalAmount = new QLabel(QStringLiteral(u"总派工数:0"), this);
  lblTotalAmount->setStyleSheet(QStringLiteral("color: red"));
  grid->addWidget(lblTotalAmount, row++, 0, 1, 4);
  lblExplain = new QLabel(QStringLiteral(u"派工说明:") + u'\n' +
                              QStringLiteral(u"您可以同时输入多个工号,用/隔开,点钟用+。如:101/102+/103"),
                          this);
  lblExplain->setStyleSheet(QStringLiteral("color: red"));
  grid->addWidget(lblExplain, row++, 0, 1, 4);
  chkAwaysShow = new QCheckBox(QStringLiteral(u"一直显示该窗口"), this);
  bbtnOk = new QPushButton(QStringLiteral(u"确认(&O)"), this);
  bbtnCancel = new QPushButton(QStringLiteral(u"取消"), this);
  grid->addWidget(chkAwaysShow, row, 0, 1, 2);
  grid->addWidget(bbtnOk, row, 2);
  grid->addWidget(bbtnCancel, row, 3);
  dbdtedtF_STARTDATETIME->setReadOnly(true);  // written by its panel only
  // The picker writes into the read-only time field.
  pnlStartTime = new TStartTimePicker(dbdtedtF_STARTDATETIME, bbtnOk);

  // The item list, a copy taken once; the job titles of the queues.
  if (CdsDSSM && IsOpen(CdsDSSM->cdsVGoodsIsSale())) FGoods->SetData(CdsDSSM->cdsVGoodsIsSale()->Data());
  // A failure to load the job titles doesn't stop the dialog from opening. The list then stays
  // empty, ProposeWorkers returns at once and SaveDispatch refuses for want of a job title.
  try {
    LoadQueueHeadShips(*FHeadShips);
  } catch (const std::exception&) {
  }
  // The id travels as item data beside the visible name; HeadShipID reads it back and SelectGoods
  // searches by it.
  if (IsOpen(FHeadShips.get()))
    for (FHeadShips->First(); !FHeadShips->Eof(); FHeadShips->Next())
      edtHeadShip->addItem(Text(FHeadShips.get(), QStringLiteral("F_NAME")), Text(FHeadShips.get(), QStringLiteral("F_ID")));
  // The blank entry carries level 0, so currentData always yields a number here: 0 for blank, 1 to
  // 9 for the others.
  cbbHeadShipLevel->addItem(QString(), 0);
  for (int level = 1; level <= 9; ++level) cbbHeadShipLevel->addItem(QString::number(level), level);

  // The captions serve as ini keys, so changing a caption loses the state stored under the old
  // one. A missing key counts as ticked.
  const TIniFile ini(IniPath());
  for (QCheckBox* b : {cbRoomID, cbHandBrand, cbJoin, cbGoods, cbHeadShip, cbFemale, cbMale, cbAny, cbWorkerId, cbTime})
    b->setChecked(ini.ReadBool(IniSection, b->text(), true));

  // Tells whether the focus has gone to one of the two closing buttons. Leaving the job number or
  // group field for them must not start a new proposal, which could show messages or pull the
  // focus back.
  const auto focusIsButton = [this] {
    QWidget* f = QApplication::focusWidget();
    return f == bbtnOk || f == bbtnCancel;
  };
  connect(edtWorkerId, &QLineEdit::editingFinished, this, [this, focusIsButton] {
    if (!focusIsButton()) ProposeWorkers(QString());
  });
  connect(edtJoinID, &QLineEdit::editingFinished, this, [this, focusIsButton] {
    if (!focusIsButton()) ProposeWorkers(QString());
  });
  // Each count field is tied to the sex word it stands for, so one handler serves all three.
  const std::pair<QLineEdit*, QString> counts[] = {{edtFemale, Dispatch::Female}, {edtMale, Dispatch::Male}, {edtAny, Dispatch::AnySex}};
  for (const auto& [edit, sex] : counts) {
    // The captures are written as edit = edit because C++17 doesn't allow a structured binding to
    // be captured by its plain name.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit = edit, sex = sex] {
      // Unlike the fields above, only the cancel button is exempt: when the focus moves to the
      // confirm button, the count is still turned into a proposal before the click saves it.
      if (QApplication::focusWidget() == bbtnCancel) return;
      if (edit->text().trimmed().isEmpty()) edit->setText(QStringLiteral("0"));
      // The validator admits -999 to 999, so a negative count can get this far and is stopped
      // here. Zero passes.
      if (edit->text().toInt() < 0) {
        ReceptionInfo(QStringLiteral(u"请输入一个大于0的数!"));
        edit->setFocus();
        return;
      }
      ProposeWorkers(sex);
    });
  }
  // The results are not used here; leaving the field just shows the message and returns the focus.
  // SaveDispatch calls the hand tag check again and heeds its answer.
  connect(edtRoomID, &QLineEdit::editingFinished, this, [this] { CheckRoom(); });
  connect(edtHandBrand, &QLineEdit::editingFinished, this, [this] { CheckHandBrand(); });
  // textEdited fires for typing but not for setText, so the number written by SelectGoods doesn't
  // open the list again.
  connect(edtGoodsNew, &QLineEdit::textEdited, this, [this](const QString& t) { FilterGoods(t); });
  // Leaving the search field for anything but the list takes its row.
  FLeaveGoods = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Moving to the list itself is left alone, since the operator is about to pick a row there. A
    // hidden list means the choice was already made or nothing matched.
    if (old != edtGoodsNew || now == grdGoodsList || !grdGoodsList->isVisible()) return;
    if (QListWidgetItem* i = grdGoodsList->currentItem()) SelectGoods(i->data(Qt::UserRole).toString());
  });
  connect(grdGoodsList, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* i) { SelectGoods(i->data(Qt::UserRole).toString()); });
  // The button is disabled during the save, which may open message boxes and call the server, so a
  // second click can't start another save meanwhile.
  connect(bbtnOk, &QPushButton::clicked, this, [this] {
    bbtnOk->setEnabled(false);
    SaveDispatch();
    bbtnOk->setEnabled(true);
  });
  connect(bbtnCancel, &QPushButton::clicked, this, [this] { reject(); });
  for (QCheckBox* b : {cbRoomID, cbHandBrand, cbJoin, cbGoods, cbHeadShip, cbFemale, cbMale, cbAny, cbWorkerId, cbTime})
    connect(b, &QCheckBox::toggled, this, [this] {
      ApplyTabStops();
      SaveChecks();
    });
}

// The application object outlives the dialog, and destroying child widgets can move the focus.
// Without this the handler could still run after the members it uses are gone.
TDispatchForm::~TDispatchForm() { disconnect(FLeaveGoods); }

// Writes every box on any change, using the same captions as keys that the constructor reads.
void TDispatchForm::SaveChecks() {
  TIniFile ini(IniPath());
  for (QCheckBox* b : {cbRoomID, cbHandBrand, cbJoin, cbGoods, cbHeadShip, cbFemale, cbMale, cbAny, cbWorkerId, cbTime})
    ini.WriteBool(IniSection, b->text(), b->isChecked());
}

// A ticked box puts its input into the tab order; an unticked one leaves it reachable by mouse
// only. Afterwards the focus goes to the first input that is ticked and enabled, so for an
// existing bill, with room and hand tag disabled, it starts at the group field if that is ticked.
void TDispatchForm::ApplyTabStops() {
  const std::pair<QCheckBox*, QWidget*> inputs[] = {
      {cbRoomID, edtRoomID}, {cbHandBrand, edtHandBrand}, {cbJoin, edtJoinID},  {cbGoods, edtGoodsNew},
      {cbHeadShip, edtHeadShip}, {cbFemale, edtFemale}, {cbMale, edtMale},     {cbAny, edtAny},
      {cbWorkerId, edtWorkerId}, {cbTime, dbdtedtF_STARTDATETIME}};
  for (const auto& [box, input] : inputs) input->setFocusPolicy(box->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
  for (const auto& [box, input] : inputs)
    if (box->isChecked() && input->isEnabled()) {
      input->setFocus();
      break;
    }
}

void TDispatchForm::Total(int count) { lblTotalAmount->setText(QStringLiteral(u"总派工数:") + QString::number(count)); }

// Clears what belongs to one dispatch. Room, group, item, job title and level stay, which lets a
// window that is kept open go on with the next dispatch for the same room; PrepareOpen clears the
// room itself.
void TDispatchForm::ResetInputs() {
  for (QLineEdit* e : {edtFemale, edtMale, edtAny}) e->setText(QStringLiteral("0"));
  for (QLineEdit* e : {edtHandBrand, edtWorkerId, edtAutoWorkId}) e->clear();
  Total(0);
}

// Must run before the dialog is shown, because showEvent decides by the ReceiveID set here whether
// to load a bill.
void TDispatchForm::PrepareOpen(const QString& aReceiveID, const QString& aRoomShowID, const QString& aHandBrandShowID) {
  ResetInputs();
  edtRoomID->clear();
  ReceiveID = aReceiveID;
  // The selection belongs to the board and may hold technicians from an earlier use, so it is
  // emptied before a new dispatch starts.
  if (FBoard) {
    TClientDataSet* s = FBoard->Data().cdsSelectWorker.get();
    Dispatch::EnsureSelectionStructure(*s);
    s->SetFiltered(false);
    s->EmptyDataSet();
  }
  // An existing bill already has its room and hand tag, so both inputs are locked for it.
  const bool newBill = aReceiveID.isEmpty();
  edtRoomID->setEnabled(newBill);
  edtHandBrand->setEnabled(newBill);
  lblCaption->setText(newBill ? QStringLiteral(u"新单派工") : QStringLiteral(u"接待单:【") + aReceiveID + QStringLiteral(u"】"));
  edtRoomID->setText(aRoomShowID);
  edtHandBrand->setText(aHandBrandShowID);
  // The first job title is the fallback. SelectGoods below replaces it when the item names a title
  // that is in the list.
  if (edtHeadShip->count() > 0) edtHeadShip->setCurrentIndex(0);
  SelectGoods(SystemParameter.DefaultGoodsId);
  // An item assigned to the room outranks the default item chosen just before. The room field has
  // to be filled by now, because RoomInternalID reads it.
  if (!aRoomShowID.isEmpty() && CdsDSSM) {
    const QString roomID = RoomInternalID();
    const QString goods = LookupText(CdsDSSM->cdsRoom(), QStringLiteral("F_ID"), roomID, QStringLiteral("F_GOODSID"));
    if (!goods.isEmpty()) SelectGoods(goods);
  }
}

void TDispatchForm::showEvent(QShowEvent* e) {
  TBaseForm::showEvent(e);
  edtJoinID->clear();
  ApplyTabStops();
  // A new bill has nothing to load; its inputs stay as PrepareOpen left them.
  if (ReceiveID.isEmpty()) return;
  TReceiveRuleClient receives;
  TClientDataSet bill;
  bill.SetData(receives.GetByID(ReceiveID));
  // Unless the server returns exactly one bill, the group field stays empty and the hand tag keeps
  // the value given at opening.
  if (bill.RecordCount() != 1) return;
  edtJoinID->setText(Text(&bill, QStringLiteral("F_JOINID")));
  edtHandBrand->setText(Text(&bill, QStringLiteral("F_HANDBRANDSHOWID")));
}

void TDispatchForm::keyPressEvent(QKeyEvent* e) {
  const bool search = focusWidget() == edtGoodsNew;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // In the search field Enter takes the list's row and goes on only when
    // the item names its job title.
    QListWidgetItem* row = search ? grdGoodsList->currentItem() : nullptr;
    // SelectGoods returns false when the item names no known job title. The focus then stays in
    // the search field even though the item has been taken.
    if (!search || (row && SelectGoods(row->data(Qt::UserRole).toString()))) focusNextChild();
    return;
  }
  if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && search && grdGoodsList->count() > 0) {
    // The row is clamped to the list: with three rows, Down on row 2 gives 3 and is brought back
    // to 2, and Up on row 0 stays at 0.
    const int row = grdGoodsList->currentRow() + (e->key() == Qt::Key_Down ? 1 : -1);
    grdGoodsList->setCurrentRow(std::clamp(row, 0, grdGoodsList->count() - 1));
    grdGoodsList->show();
    return;
  }
  // Returning here keeps Escape from reaching the base form, so in the search field the key closes
  // the list instead of being handled as a dialog key.
  if (e->key() == Qt::Key_Escape && search) {
    grdGoodsList->hide();
    if (QListWidgetItem* i = grdGoodsList->currentItem()) GoodsId = i->data(Qt::UserRole).toString();
    return;
  }
  TBaseForm::keyPressEvent(e);
}

// Rebuilds the drop-down list from the form's own copy of the items. As the copy is private, the
// filter set here doesn't disturb other users of the shared item list; an empty text lists all
// items.
void TDispatchForm::FilterGoods(const QString& text) {
  grdGoodsList->clear();
  if (!IsOpen(FGoods.get())) return;
  if (text.isEmpty()) {
    FGoods->SetFiltered(false);
  } else {
    // The typed text is a quoted value of the filter, never its syntax.
    const QString p = QuotedFilterText(u'%' + text + u'%');
    // The short-code column is searched with the text in upper case, the item number with the text
    // as typed: "ab1" looks for %ab1% in the number and %AB1% in the code.
    const QString pu = QuotedFilterText(u'%' + text.toUpper() + u'%');
    FilterOn(FGoods.get(), QStringLiteral("F_ShowID like ") + p + QStringLiteral(" OR F_NAMEABC like ") + pu);
  }
  for (FGoods->First(); !FGoods->Eof(); FGoods->Next()) {
    auto* item = new QListWidgetItem(Text(FGoods.get(), QStringLiteral("F_ShowID")) + u' ' + Text(FGoods.get(), QStringLiteral("F_NAME")));
    item->setData(Qt::UserRole, Text(FGoods.get(), QStringLiteral("F_ID")));
    grdGoodsList->addItem(item);
  }
  // No match also clears the chosen item. Otherwise SaveDispatch would book the earlier item while
  // the field shows something else; with an empty GoodsId it refuses.
  if (grdGoodsList->count() == 0) {
    GoodsId.clear();
    edtGoodsNew->selectAll();
    grdGoodsList->hide();
    return;
  }
  // The first hit is made current, so Enter or leaving the field takes it without a further key.
  grdGoodsList->setCurrentRow(0);
  grdGoodsList->show();
}

// Makes the item the one to be saved and chooses its job title. True means that a title was found
// and set; on false the item is still taken unless the id was empty, and the title stays as it
// was.
bool TDispatchForm::SelectGoods(const QString& goods) {
  grdGoodsList->hide();
  if (goods.isEmpty()) return false;
  GoodsId = goods;
  const QString shown = LookupText(FGoods.get(), QStringLiteral("F_ID"), goods, QStringLiteral("F_ShowID"));
  // When the item is not in the copy, its internal id is shown instead of leaving an old number in
  // the field.
  edtGoodsNew->setText(shown.isEmpty() ? goods : shown);
  if (!CdsDSSM) return false;
  const QString headShip = LookupText(CdsDSSM->cdsVGoodsDeductDetailIsSale(), QStringLiteral("F_GoodsID"), goods,
                                      QStringLiteral("F_HEADSHIPID"));
  const int i = headShip.isEmpty() ? -1 : edtHeadShip->findData(headShip);
  if (i >= 0) edtHeadShip->setCurrentIndex(i);
  return i >= 0;
}

QString TDispatchForm::HeadShipID() const { return edtHeadShip->currentData().toString(); }

// Gathers the datasets and settings for the rules anew on each call, so a changed room, board or
// parameter counts at once. Without a board or shared data the matching sources stay null.
TDispatchSelection TDispatchForm::Selection() {
  TDispatchSources s;
  if (FBoard) {
    TRoomBoardData& d = FBoard->Data();
    s.Queue = d.cdsVWorkerQueueTmp.get();
    s.FixedQueue = d.cdsVWorkerQueueClone.get();
    s.DynamicQueue = d.cdsWorkerQueueByDynamic.get();
    s.Selection = d.cdsSelectWorker.get();
  }
  if (CdsDSSM) {
    s.Workers = CdsDSSM->cdsWorkerNameList();
    s.Goods = CdsDSSM->cdsVGoods();
  }
  s.Dynamic = ShopParameter.WorkerQueueType == 1;
  const QString room = edtRoomID->text().trimmed();
  // Find leaves the cursor on the matching room, and the next statement reads its id from there.
  // Nothing may move the dataset in between.
  if (ShopParameter.IsChangeDontWorker && !room.isEmpty() && FBoard &&
      Find(FBoard->Data().cdsRoom.get(), QStringLiteral("F_ROOMSHOWID"), room)) {
    const QString roomID = Text(FBoard->Data().cdsRoom.get(), QStringLiteral("F_ROOMID"));
    // The room id is captured by value because the function outlives this method inside the
    // returned object. It asks the server for each technician it is given.
    s.IsDontWorker = [roomID](const QString& archive) {
      TReceiveRuleClient receives;
      return receives.CheckDontWorkerByReceiveID(roomID, archive, QStringLiteral("ROOMID"));
    };
  }
  return TDispatchSelection(s);
}

// Runs the proposal over all inputs and shows its outcome. The argument is the sex word of the
// count field just left, or empty after the job number and group fields; it also decides WithSex.
// Without a board or job title nothing happens.
void TDispatchForm::ProposeWorkers(const QString& sex) {
  if (!FBoard || HeadShipID().isEmpty()) return;
  if (sex.isEmpty())
    Total(edtFemale->text().toInt() + int(Dispatch::ParseTypedWorkers(edtWorkerId->text()).size()) + edtMale->text().toInt() +
          edtAny->text().toInt());
  TDispatchProposal p;
  p.HeadShipID = HeadShipID();
  p.HeadShipName = edtHeadShip->currentText();
  p.TypedWorkers = edtWorkerId->text();
  p.Female = edtFemale->text().toInt();
  p.Male = edtMale->text().toInt();
  p.Any = edtAny->text().toInt();
  p.GoodsID = GoodsId;
  p.ByLevel = ShopParameter.IsWorkerQueueByLevel;
  p.Level = cbbHeadShipLevel->currentData().toInt();
  p.WithSex = !sex.isEmpty();
  TDispatchSelection selection = Selection();
  const TDispatchProposalResult r = selection.Propose(p);
  edtAutoWorkId->setText(r.AutoNumbers);
  Total(r.Total);
  // The board is redrawn before the focus is dealt with, so it is up to date also when the
  // proposal reports a problem.
  FBoard->RedrawRoomList();
  // The result names the input at fault. Typed numbers are kept and the offending part is marked
  // for correction, while a count that can't be met goes back to 0.
  switch (r.Focus) {
    case TDispatchProposalResult::WorkerIds: {
      edtWorkerId->setFocus();
      const int at = edtWorkerId->text().indexOf(r.Offending);
      if (at >= 0) edtWorkerId->setSelection(at, r.Offending.size());
      break;
    }
    case TDispatchProposalResult::FemaleCount: edtFemale->setText(QStringLiteral("0")); edtFemale->setFocus(); break;
    case TDispatchProposalResult::MaleCount: edtMale->setText(QStringLiteral("0")); edtMale->setFocus(); break;
    case TDispatchProposalResult::AnyCount: edtAny->setText(QStringLiteral("0")); edtAny->setFocus(); break;
    case TDispatchProposalResult::None: break;
  }
}

// Translates the shown room number into the internal id. Text that matches no room is returned as
// typed, so an internal id can be entered directly and an unknown room doesn't turn into an empty
// one.
QString TDispatchForm::RoomInternalID() const {
  const QString text = edtRoomID->text().trimmed();
  if (text.isEmpty() || !FBoard) return text;
  const QString id = LookupText(FBoard->Data().cdsRoom.get(), QStringLiteral("F_ROOMSHOWID"), text, QStringLiteral("F_ROOMID"));
  return id.isEmpty() ? text : id;
}

QString TDispatchForm::HandBrandInternalID() const {
  const QString text = edtHandBrand->text().trimmed();
  if (text.isEmpty() || !FBoard) return text;
  TClientDataSet* tags = FBoard->Data().cdsHandBrand.get();
  // The shown number is tried before the card id, so a text that fits both is taken as the shown
  // number. Text that fits neither is passed on unchanged.
  QString id = LookupText(tags, QStringLiteral("F_SHOWID"), text, QStringLiteral("F_ID"));
  if (id.isEmpty()) id = LookupText(tags, QStringLiteral("F_CARDID"), text, QStringLiteral("F_ID"));
  return id.isEmpty() ? text : id;
}

bool TDispatchForm::CheckRoom() {
  const QString text = edtRoomID->text().trimmed();
  if (text.isEmpty() || !FBoard) return true;
  TClientDataSet* rooms = FBoard->Data().cdsRoom.get();
  // The second search runs only if the first fails, which leaves the cursor on the matching room
  // for the shop comparison below. FindAll lifts the filter, so hidden rooms count as existing.
  if (!FindAll(rooms, QStringLiteral("F_ROOMSHOWID"), text) && !FindAll(rooms, QStringLiteral("F_ROOMID"), text)) {
    ReceptionInfo(QStringLiteral(u"您输入的房间不存在,请检查!"));
    edtRoomID->setFocus();
    edtRoomID->selectAll();
    return false;
  }
  if (!FBoard->FCurShopId.isEmpty() && Text(rooms, QStringLiteral("F_ShopID")) != CurrentShopID) {
    ReceptionInfo(QStringLiteral(u"您输入的房间店号错误,请检查!"));
    edtRoomID->setFocus();
  }
  return true;
}

bool TDispatchForm::CheckHandBrand() {
  // Nothing to check without a hand tag, and the tag of an existing bill was settled when that
  // bill was opened.
  if (edtHandBrand->text().trimmed().isEmpty() || !ReceiveID.isEmpty()) return true;
  THandBrandRuleClient tags;
  QString message;
  if (tags.CheckHandBrand(FBoard ? FBoard->FCurShopId : CurrentShopID, QString(), HandBrandInternalID(), message))
    return true;
  ReceptionInfo(message);
  edtHandBrand->setFocus();
  return false;
}

// Checks from the outside in, then saves. Any false return happens before or because of a failed
// save and leaves the dialog open with its inputs; on success it closes unless the operator asked
// to keep it.
bool TDispatchForm::SaveDispatch() {
  TClientDataSet* selection = FBoard ? FBoard->Data().cdsSelectWorker.get() : nullptr;
  if (ShopParameter.IsSaveConsumeWorkerBeforeCheckWorkerState && IsOpen(selection)) {
    QString list;
    selection->SetFiltered(false);
    for (selection->First(); !selection->Eof(); selection->Next()) {
      const QString worker = Text(selection, QStringLiteral("F_WORKERID"));
      // Rows that hold a sex word stand for no particular technician, so there is no clock state
      // to look up.
      if (Dispatch::IsSexWord(worker)) continue;
      const QString job = GetWorkerIDByArchivesID(worker);
      const QString place = GetWorkerOnClockPlace(job, true);
      // An empty place means that the technician is free. Each find is put in front of the text,
      // so the last one checked is listed first.
      if (!place.isEmpty())
        list = QStringLiteral(u"技师[") + job + QStringLiteral(u"]在房间(手牌)[") + place + QStringLiteral(u"]") + u'\n' + u'\r' + list;
    }
    if (!list.isEmpty() && !ReceptionAsk(QStringLiteral(u"有如下技师已经是上钟状态:\n\r\n\r") + list + QStringLiteral("\n\r") +
                                         QStringLiteral(u"继续保存吗?")))
      return false;
  }
  if (!FBoard) {
    ReceptionInfo(QStringLiteral(u"请打开房态界面进行操作！"));
    return false;
  }
  if (HeadShipID().isEmpty() || GoodsId.isEmpty()) {
    (HeadShipID().isEmpty() ? static_cast<QWidget*>(edtHeadShip) : edtGoodsNew)->setFocus();
    ReceptionInfo(QStringLiteral(u"职务或项目没有输入!"));
    return false;
  }
  TDispatchBill bill;
  bill.ReceiveID = ReceiveID;
  bill.RoomID = RoomInternalID();
  bill.HandBrandID = HandBrandInternalID();
  bill.JoinID = edtJoinID->text().trimmed();
  bill.GoodsID = GoodsId;
  // The question is asked only for a new bill that has neither room nor hand tag; one of the two,
  // or an existing bill, goes through without it.
  if (ReceiveID.isEmpty() && bill.RoomID.isEmpty() && bill.HandBrandID.isEmpty() &&
      !ReceptionAsk(QStringLiteral(u"您未输入手牌和房间信息，要继续开单吗？"))) {
    (cbRoomID->isChecked() || !cbHandBrand->isChecked() ? edtRoomID : edtHandBrand)->setFocus();
    return false;
  }
  if (ReceiveID.isEmpty() && !bill.HandBrandID.isEmpty() && !CheckHandBrand()) return false;
  TDispatchSelection rules = Selection();
  // The typed numbers are checked here as well because leaving their field straight for the
  // confirm button skips the proposal.
  if (!edtWorkerId->text().trimmed().isEmpty()) {
    const TDispatchCheck c = rules.CheckInputWorkers(HeadShipID(), edtWorkerId->text());
    if (!c.Ok) {
      ReceptionInfo(c.Message);
      edtWorkerId->setFocus();
      const int at = edtWorkerId->text().indexOf(c.Offending);
      if (at >= 0) edtWorkerId->setSelection(at, c.Offending.size());
      return false;
    }
  }
  // The bill may have been settled at the desk while this dialog was open, so the server is asked
  // right before saving.
  if (!ReceiveID.isEmpty()) {
    TReceiveRuleClient receives;
    if (receives.CheckIsCheckOutByReceiveId(ReceiveID)) {
      ReceptionInfo(QStringLiteral(u"接待单【") + ReceiveID + QStringLiteral(u"】已经结账, 请开新单!"));
      return false;
    }
  }
  // Without the tick the start time stays empty in the bill, although the field shows a time.
  if (cbIsStart->isChecked()) bill.StartTime = dbdtedtF_STARTDATETIME->text().trimmed();
  if (ShopParameter.IsWorkerQueueByLevel) bill.LevelBit = Dispatch::LevelBit(cbbHeadShipLevel->currentData().toInt());
  // The selection can hold rows of several job titles; the filter narrows it to the chosen one
  // before it is handed over.
  FilterOn(selection, QStringLiteral("F_HEADSHIPID = ") + QuotedFilterText(HeadShipID()));
  const TDispatchSaveResult saved = TDispatchSave::Save(bill, *selection);
  if (!saved.Ok) {
    // Nothing was saved: the dialog stays open with its inputs.
    ReceptionInfo(ConsumeSaveErrorText + (saved.Message.isEmpty() ? QString() : u'\r' + saved.Message), MB::ICONERROR);
    return false;
  }
  // The window stays open for the next dispatch. The selection is emptied together with the
  // inputs, otherwise the technicians just saved would still be in it at the next confirmation.
  if (chkAwaysShow->isChecked()) {
    ReceptionInfo(QStringLiteral(u"保存成功！"));
    FBoard->RedrawRoomList();
    FBoard->LoadDataSource();
    ResetInputs();
    selection->SetFiltered(false);
    selection->EmptyDataSet();
    ApplyTabStops();
    return true;
  }
  accept();
  return true;
}
