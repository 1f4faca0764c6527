/*
 * Runs the windows for count cards: one for buying counts, one for using them up, and a list that
 * serves both kinds of record. The entry windows share helpers for the member panel, the keys and
 * the button row, and leave lookup and storing to their FEditor. SetAutoID copies a record into
 * the controls, leaving the member box looks the member up, and saving writes the controls back
 * before FEditor.Save decides. After a good save the window is reset with SetAutoID(-1) for the
 * next entry. The list opens the entry window of its kind and reloads when that closes.
 */
#include "members/forms/timed_card_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTextDocument>
#include <QVBoxLayout>
#include <functional>

#include "cards/card_dataset_fields.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/shared_routines.h"
#include "members/forms/member_form_parts.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace timedcardforms {

using cardfields::Money;
using cardfields::Put;
using cardfields::PutMoney;
using cardfields::Row;
using cardfields::Text;

QString Q(const char16_t* s) { return QString::fromUtf16(s); }

// Items of a pick list: the rows' aShown with aKey as data, an empty first
// item when aBlank.
void TimedCardPick(QComboBox* aBox, TClientDataSet* aRows, const char* aKey, const char* aShown, bool aBlank) {
  // Read before clear, which drops the items and their data.
  const QString chosen = aBox->currentData().toString();
  aBox->clear();
  if (aBlank) aBox->addItem(QString(), QString());
  if (aRows && aRows->Active())
    for (aRows->First(); !aRows->Eof(); aRows->Next()) aBox->addItem(Text(aRows, aShown), Text(aRows, aKey));
  aBox->setCurrentIndex(std::max(0, aBox->findData(chosen)));
}

// A copy of the shared technician list.
void FillWorkers(QComboBox* aBox) { TimedCardPick(aBox, CdsDSSM ? CdsDSSM->cdsWorker() : nullptr, "F_ARCHIVESID", "F_NAME", true); }

// Negative input is ruled out by the range, and the spin box holds values set from code to the
// same limits and decimals: -3 would show as 0 and 1.239 as 1.24.
QDoubleSpinBox* NumberBox(QWidget* aOwner, const char* aName, double aMax) {
  auto* box = new QDoubleSpinBox(aOwner);
  box->setObjectName(QLatin1String(aName));
  box->setDecimals(2);
  box->setRange(0, aMax);
  return box;
}

// An empty text is stored as null, so a blank worker or remark does not become an empty string.
// The data set has to be in edit or insert state already.
void PutText(TClientDataSet& aData, const char* aField, const QString& aText) {
  if (aText.isEmpty())
    aData.FieldByName(QLatin1String(aField))->Clear();
  else
    aData.FieldByName(QLatin1String(aField))->SetAsString(aText);
}

// "会员" with the member's values beside it and the count grid below.
void BuildMemberPanel(QWidget* aOwner, QFormLayout* aForm, QVBoxLayout* aRoot, TTimedCardMemberPanel& oPanel,
                      TDataSetModel* aModel) {
  oPanel.edtMemberID = new QLineEdit(aOwner);
  oPanel.edtMemberID->setObjectName(QStringLiteral("edtMemberID"));
  oPanel.lblName = new QLabel(aOwner);
  oPanel.lblCardType = new QLabel(aOwner);
  oPanel.lblTelephone = new QLabel(aOwner);
  auto* who = new QHBoxLayout;
  who->addWidget(oPanel.edtMemberID);
  // The captions get no stretch and the values a stretch of 1 each, so the three values share the
  // free width.
  for (auto [caption, label] : {std::pair{u"姓名", oPanel.lblName}, std::pair{u"类型", oPanel.lblCardType},
                                std::pair{u"电话", oPanel.lblTelephone}}) {
    who->addWidget(new QLabel(Q(caption), aOwner));
    who->addWidget(label, 1);
  }
  aForm->addRow(Q(u"会员"), who);
  oPanel.grdAmount = new QTableView(aOwner);
  oPanel.grdAmount->setObjectName(QStringLiteral("grdAmount"));
  // Whole rows, one at a time, since a row stands for one count and the consumption window works
  // with a single picked count.
  oPanel.grdAmount->setSelectionBehavior(QAbstractItemView::SelectRows);
  oPanel.grdAmount->setSelectionMode(QAbstractItemView::SingleSelection);
  oPanel.grdAmount->setEditTriggers(QAbstractItemView::NoEditTriggers);
  aModel->SetReadOnly(true);
  aModel->SetColumns({{QStringLiteral("F_MEMBERID"), Q(u"卡号")},
                      {QStringLiteral("F_NAME"), Q(u"姓名")},
                      {QStringLiteral("F_GOODSNAME"), Q(u"项目")},
                      {QStringLiteral("F_AMOUNT"), Q(u"剩余次数")},
                      {QStringLiteral("F_WORKERID"), Q(u"工号")},
                      {QStringLiteral("F_WORKERNAME"), Q(u"职员")},
                      {QStringLiteral("F_REMARK"), Q(u"备注")}});
  // The table does not take ownership; the model stays with the form that passed it in.
  oPanel.grdAmount->setModel(aModel);
  new TDataSetSelectionSync(oPanel.grdAmount, aModel);
  oPanel.lblCount = new QLabel(aOwner);
  aRoot->addWidget(oPanel.grdAmount, 1);
  aRoot->addWidget(oPanel.lblCount);
}

// Called after a lookup whether or not it found anyone. When the view is closed the model gets
// null and the count line reads 0, so the rows of the member before do not stay on screen.
void ShowMemberPanel(TTimedCardMemberPanel& aPanel, TimedCards::TMemberCounts& aMember, TDataSetModel* aModel) {
  TClientDataSet* c = &aMember.Client();
  aPanel.lblName->setText(Text(c, "F_NAME"));
  aPanel.lblCardType->setText(Text(c, "F_CARDTYPENAME"));
  aPanel.lblTelephone->setText(Text(c, "F_TELEPHONE"));
  TClientDataSet* view = &aMember.View();
  aModel->SetDataSet(view->Active() ? view : nullptr);
  aPanel.lblCount->setText(Q(u"记录数:%1").arg(view->Active() ? view->RecordCount() : 0));
  aPanel.grdAmount->resizeColumnsToContents();
}

// Leaving the member box, unless for "返回(&R)": true when the box should
// be looked up.
bool LeavingMemberBox(QObject* aWatched, QEvent* aEvent, const TTimedCardMemberPanel& aPanel, QPushButton* aReturn) {
  // The type test also makes the cast below valid, since a FocusOut event is a QFocusEvent.
  if (aWatched != aPanel.edtMemberID || aEvent->type() != QEvent::FocusOut) return false;
  // A message box or a pop-up taking the focus is no leaving.
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(aEvent)->reason();
  // Otherwise a message box opened while the cursor is in the member box would start another
  // lookup.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
  // Qt has already set the new focus widget when FocusOut arrives. A user on the way to 返回 is
  // leaving the window, and a failed lookup would pull the focus back into the member box.
  if (QApplication::focusWidget() == aReturn) return false;
  // Blanks count as empty, so the box can be passed through without a lookup.
  return !aPanel.edtMemberID->text().trimmed().isEmpty();
}

// Enter to the next control, Escape into "会员"; false when not taken.
bool EntryKey(QKeyEvent* aEvent, QLineEdit* aMemberBox, const std::function<void()>& aNext) {
  switch (MemberFormEntryKey(aEvent)) {
    case TMemberFormKey::Escape:
      aMemberBox->setFocus();
      // With the old number selected, typing replaces it.
      aMemberBox->selectAll();
      return true;
    case TMemberFormKey::Next:
      // The step is passed in as a function because focusNextChild is a protected member of
      // QWidget and cannot be called from here.
      aNext();
      return true;
    default:
      return false;
  }
}

void EntryButtons(QWidget* aOwner, QVBoxLayout* aRoot, QLabel*& oHint, QPushButton*& oAdd, QPushButton*& oSave,
                  QPushButton*& oReturn) {
  auto* row = new QHBoxLayout;
  oHint = new QLabel(aOwner);
  oHint->setObjectName(QStringLiteral("pnlHint"));
  // Stays hidden until SavedHint has something to show.
  oHint->hide();
  oAdd = MemberFormButton(aOwner, "btnAdd", Q(u"新增(&A)"));
  oAdd->hide();
  oSave = MemberFormButton(aOwner, "btnSave", Q(u"保存(&S)"));
  oReturn = MemberFormButton(aOwner, "btnReturn", Q(u"返回(&R)"));
  row->addWidget(oHint);
  row->addStretch();
  row->addWidget(oAdd);
  row->addWidget(oSave);
  row->addWidget(oReturn);
  aRoot->addLayout(row);
}

// The consumption list's print: A4 portrait, 12.7 mm margins, grey
// headings, numbered pages.
void PreviewCostGrid(QWidget* aOwner, const TcxGridMenuPool& aMenu) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12.7, 12.7, 12.7, 12.7),
                                    QPageLayout::Millimeter));
  QPrintPreviewDialog preview(&printer, aOwner);
  // The preview asks for painting again when its page settings change, so the document is built
  // anew each time. The menu is captured by reference, which holds because exec does not return
  // before the preview is closed.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, aOwner, [&aMenu](QPrinter* aPrinter) {
    QTextDocument doc;
    // The grey is added by replacing bare th tags; a heading tag that carries attributes would be
    // left as it is.
    doc.setHtml(aMenu.GridHtml().replace(QStringLiteral("<th>"), QStringLiteral("<th bgcolor=\"#d3d3d3\">")));
    doc.print(aPrinter);  // without a page size of its own the document numbers its pages
  });
  preview.exec();
}

void SavedHint(QLabel* aHint) {
  aHint->setText(Q(u"恭喜,保存成功"));
  ShowPanelHint(aHint, Qt::red, 1000);
}

}  // namespace timedcardforms

using namespace timedcardforms;

// ---- purchase window ----

TSupplementAmountEdiTForm::TSupplementAmountEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FCounts(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("SupplementAmountEdiTForm"));
  setWindowTitle(Q(u"次卡购买"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  root->addLayout(form);
  // Built first, so that the member box is the top row of the form and the first in the tab order.
  BuildMemberPanel(this, form, root, Member, FCounts.get());
  dtpDate = MemberFormDayEdit(this, "dtpDate");
  cbGoods = new QComboBox(this);
  cbGoods->setObjectName(QStringLiteral("cbGoods"));
  cbWorker = new QComboBox(this);
  cbWorker->setObjectName(QStringLiteral("cbWorker"));
  edtPrice = NumberBox(this, "edtPrice", 1e13);
  edtAmount = NumberBox(this, "edtAmount", 1e7);
  edtDeduct = NumberBox(this, "edtDeduct", 1e7);
  cbIsPresent = new QCheckBox(Q(u"赠送"), this);
  cbIsPresent->setObjectName(QStringLiteral("cbIsPresent"));
  edtRemark = new QLineEdit(this);
  edtRemark->setMaxLength(250);
  form->addRow(Q(u"日期"), dtpDate);
  form->addRow(Q(u"项目"), cbGoods);
  form->addRow(Q(u"职员"), cbWorker);
  form->addRow(Q(u"单价"), edtPrice);
  form->addRow(Q(u"数量"), edtAmount);
  form->addRow(Q(u"提成"), edtDeduct);
  form->addRow(QString(), cbIsPresent);
  form->addRow(Q(u"备注"), edtRemark);
  EntryButtons(this, root, pnlHint, btnAdd, btnSave, btnReturn);
  // The tab order follows creation, which would lead from the member box into the count grid; this
  // makes the date the next stop.
  setTabOrder(Member.edtMemberID, dtpDate);
  // Lets eventFilter see the focus leave the member box, which is what starts the lookup.
  Member.edtMemberID->installEventFilter(this);
  connect(btnSave, &QPushButton::clicked, this, &TSupplementAmountEdiTForm::SavePurchase);
  connect(btnAdd, &QPushButton::clicked, this, [this] { SetAutoID(-1); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  // The boxes are filled before SetAutoID, which selects their items by key and would find nothing
  // in an empty box.
  LoadLookups();
  SetAutoID(-1);
  resize(640, 480);
}

// The model shows a data set that belongs to FEditor. Parting them first makes the order in which
// the members are destroyed unimportant.
TSupplementAmountEdiTForm::~TSupplementAmountEdiTForm() { FCounts->SetDataSet(nullptr); }

// The goods live in a local data set, as the box takes over names and keys and needs nothing from
// it afterwards. Goods have no blank item, so the first one is selected when there was no earlier
// choice; the worker may be left blank.
void TSupplementAmountEdiTForm::LoadLookups() {
  TClientDataSet goods;
  goods.SetData(TGoodsRuleClient().GetVAll(false, false));
  TimedCardPick(cbGoods, &goods, "F_ID", "F_NAME", false);
  FillWorkers(cbWorker);
}

// Passes the ID to the editor and copies the resulting record into the controls; -1 is what this
// window uses for a fresh entry. A null date leaves the date box alone and an empty goods key
// leaves the goods box alone, so with such a record the next entry starts from the day and goods
// of the one before.
void TSupplementAmountEdiTForm::SetAutoID(int aAutoID) {
  FEditor.SetAutoID(aAutoID);
  TClientDataSet& d = FEditor.Purchase();
  Member.edtMemberID->setText(Text(&d, "F_MEMBERID"));
  edtAmount->setValue(Money(&d, "F_AMOUNT").toDouble());
  edtPrice->setValue(Money(&d, "F_PRICE").toDouble());
  edtDeduct->setValue(Money(&d, "F_DEDUCT").toDouble());
  // Just the text 1 ticks the box; any other value clears it.
  cbIsPresent->setChecked(Text(&d, "F_ISPRESENT") == u"1");
  edtRemark->setText(Text(&d, "F_REMARK"));
  if (TField* f = d.FindField(QStringLiteral("F_DATE")); f && !f->IsNull())
    dtpDate->setDate(f->AsDateTime().toQDateTime().date());
  // A goods key that is not in the list gives -1 and leaves the box without a selection, so no
  // other goods are put in its place. An unknown worker falls back to the blank first item.
  if (const QString goods = Text(&d, "F_GOODSID"); !goods.isEmpty()) cbGoods->setCurrentIndex(cbGoods->findData(goods));
  cbWorker->setCurrentIndex(std::max(0, cbWorker->findData(Text(&d, "F_WORKERID"))));
}

// Looks up the trimmed number and shows the outcome either way. After a miss the focus returns to
// the member box, and leaving it again with a number in it starts the next try.
bool TSupplementAmountEdiTForm::FindMember() {
  const bool found = FEditor.FindMember(Member.edtMemberID->text().trimmed());
  ShowMember();
  if (!found) Member.edtMemberID->setFocus();
  return found;
}

void TSupplementAmountEdiTForm::ShowMember() { ShowMemberPanel(Member, FEditor.Member(), FCounts.get()); }

// Copies the controls into the record and lets FEditor.Save decide. On false the input stays in
// the controls for another try; on true the window has already been reset for the next entry.
bool TSupplementAmountEdiTForm::SavePurchase() {
  TClientDataSet& d = FEditor.Purchase();
  // Without a record there is nothing to write into, but FEditor.Save still runs and gives the
  // verdict.
  if (d.Active() && !d.IsEmpty()) {
    // Fields can be written only in edit or insert state. A record already in one of them is left
    // there, so a new one stays an insert.
    if (d.State() == dsBrowse) d.Edit();
    PutText(d, "F_MEMBERID", Member.edtMemberID->text().trimmed());
    PutText(d, "F_GOODSID", cbGoods->currentData().toString());
    PutText(d, "F_WORKERID", cbWorker->currentData().toString());
    PutText(d, "F_REMARK", edtRemark->text());
    // The boxes give doubles; Currency is a fixed-point type, so 19.9 is stored as 19.9 and not as
    // the nearest binary fraction.
    PutMoney(&d, "F_PRICE", Currency::fromDouble(edtPrice->value()));
    PutMoney(&d, "F_AMOUNT", Currency::fromDouble(edtAmount->value()));
    PutMoney(&d, "F_DEDUCT", Currency::fromDouble(edtDeduct->value()));
    // Written as 1 or 0, which SetAutoID reads back with its test for 1.
    Put(&d, "F_ISPRESENT", Variant(cbIsPresent->isChecked() ? 1 : 0));
    d.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::fromQDate(dtpDate->date()));
  }
  if (!FEditor.Save()) {
    if (Member.edtMemberID->text().trimmed().isEmpty()) Member.edtMemberID->setFocus();
    ShowMember();
    return false;
  }
  SavedHint(pnlHint);
  // Refilled before SetAutoID, as in the constructor. The refill keeps the chosen goods if they
  // are still offered, and they stay selected unless the new record names others.
  LoadLookups();
  SetAutoID(-1);
  Member.edtMemberID->setFocus();
  return true;
}

// Keys that EntryKey does not take go on to the base form, which would otherwise never see them.
void TSupplementAmountEdiTForm::keyPressEvent(QKeyEvent* aEvent) {
  if (!EntryKey(aEvent, Member.edtMemberID, [this] { focusNextChild(); })) TBaseForm::keyPressEvent(aEvent);
}

// The timer has the form as its context, so a lookup still waiting is dropped if the form is
// destroyed first. The event itself is passed on in every case.
bool TSupplementAmountEdiTForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Looked up once the focus has moved, so that the lookup may move it on.
  if (LeavingMemberBox(aWatched, aEvent, Member, btnReturn)) QTimer::singleShot(0, this, [this] { FindMember(); });
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// ---- consumption window ----

TMemberCostEdiTForm::TMemberCostEdiTForm(QWidget* aOwner) : TBaseForm(aOwner), FCounts(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("MemberCostEdiTForm"));
  setWindowTitle(Q(u"次卡消费"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  root->addLayout(form);
  BuildMemberPanel(this, form, root, Member, FCounts.get());
  dtpDate = MemberFormDayEdit(this, "dtpDate");
  // A label and not a box, because the goods follow from the count row picked in the grid.
  lblGoods = new QLabel(this);
  lblGoods->setObjectName(QStringLiteral("lblGoods"));
  cbWorker = new QComboBox(this);
  cbWorker->setObjectName(QStringLiteral("cbWorker"));
  edtAmount = NumberBox(this, "edtAmount", 1e7);
  edtRemark = new QLineEdit(this);
  edtRemark->setMaxLength(250);
  form->addRow(Q(u"日期"), dtpDate);
  form->addRow(Q(u"项目"), lblGoods);
  form->addRow(Q(u"职员"), cbWorker);
  form->addRow(Q(u"数量"), edtAmount);
  form->addRow(Q(u"备注"), edtRemark);
  EntryButtons(this, root, pnlHint, btnAdd, btnSave, btnReturn);
  Member.edtMemberID->installEventFilter(this);
  // A click changes the picked count; the first pick after a lookup is made by FindMember.
  connect(Member.grdAmount, &QTableView::clicked, this, [this](const QModelIndex& aIndex) { SelectCount(aIndex.row()); });
  connect(btnSave, &QPushButton::clicked, this, &TMemberCostEdiTForm::SaveCost);
  connect(btnAdd, &QPushButton::clicked, this, [this] { SetAutoID(-1); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  // The workers go in first, so that SetAutoID can find the record's F_WORKERID among them.
  LoadWorkers();
  SetAutoID(-1);
  resize(640, 480);
}

// As in the purchase window, the model lets go of the editor's data set before either is
// destroyed.
TMemberCostEdiTForm::~TMemberCostEdiTForm() { FCounts->SetDataSet(nullptr); }

void TMemberCostEdiTForm::LoadWorkers() { FillWorkers(cbWorker); }

// No count is picked for the record yet, so the goods label is emptied and the worker box
// unlocked; SelectCount sets both again. Without this, a worker fixed by the last count would stay
// locked for the next member.
void TMemberCostEdiTForm::SetAutoID(int aAutoID) {
  FEditor.SetAutoID(aAutoID);
  TClientDataSet& d = FEditor.Cost();
  Member.edtMemberID->setText(Text(&d, "F_MEMBERID"));
  edtAmount->setValue(Money(&d, "F_AMOUNT").toDouble());
  edtRemark->setText(Text(&d, "F_REMARK"));
  cbWorker->setCurrentIndex(std::max(0, cbWorker->findData(Text(&d, "F_WORKERID"))));
  cbWorker->setEnabled(true);
  lblGoods->clear();
}

// After a hit the first count is picked at once and the grid gets the focus, so a member with a
// single count needs no click. When the view has no row, nothing is picked and the result is still
// true, as the member was found.
bool TMemberCostEdiTForm::FindMember() {
  const bool found = FEditor.FindMember(Member.edtMemberID->text().trimmed());
  ShowMember();
  if (!found) {
    Member.edtMemberID->setFocus();
    return false;
  }
  if (Row(&FEditor.Member().View())) SelectCount(0);
  Member.grdAmount->setFocus();
  return true;
}

void TMemberCostEdiTForm::ShowMember() { ShowMemberPanel(Member, FEditor.Member(), FCounts.get()); }

// aRow counts from 0 in the grid. The test for a row comes first, so a call with an empty view
// changes nothing.
void TMemberCostEdiTForm::SelectCount(int aRow) {
  TClientDataSet& view = FEditor.Member().View();
  if (!Row(&view)) return;
  // The row is set before the editor is asked, because its SelectCount takes no argument and the
  // worker below is read from the view's current record.
  FCounts->SetCurrentRow(aRow);
  // True ties the count to its worker: for a row with F_WORKERID 12 the box then shows worker 12
  // and is locked. Otherwise the row's worker is just a proposal, or the blank item when the row
  // has none, and the user may pick another.
  const bool fixed = FEditor.SelectCount();
  cbWorker->setCurrentIndex(std::max(0, cbWorker->findData(Text(&view, "F_WORKERID"))));
  cbWorker->setEnabled(!fixed);
  lblGoods->setText(FEditor.SelectedGoodsName());
}

// Takes the same course as SavePurchase, but writes no goods from the controls, since the user
// picks a count and not an item.
bool TMemberCostEdiTForm::SaveCost() {
  TClientDataSet& d = FEditor.Cost();
  if (d.Active() && !d.IsEmpty()) {
    if (d.State() == dsBrowse) d.Edit();
    PutText(d, "F_MEMBERID", Member.edtMemberID->text().trimmed());
    PutText(d, "F_REMARK", edtRemark->text());
    // A locked box means that the count has fixed the worker, so the field is not written from
    // here.
    if (cbWorker->isEnabled()) PutText(d, "F_WORKERID", cbWorker->currentData().toString());
    PutMoney(&d, "F_AMOUNT", Currency::fromDouble(edtAmount->value()));
    d.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::fromQDate(dtpDate->date()));
  }
  if (!FEditor.Save()) {
    // The editor names in Focus the input it stopped at. For any other value the focus stays where
    // it is, and the input is kept in each case.
    if (FEditor.Focus == TimedCards::TCostEditor::TFocus::Member) Member.edtMemberID->setFocus();
    if (FEditor.Focus == TimedCards::TCostEditor::TFocus::Amount) edtAmount->setFocus();
    return false;
  }
  SavedHint(pnlHint);
  LoadWorkers();
  SetAutoID(-1);
  Member.edtMemberID->setFocus();
  return true;
}

void TMemberCostEdiTForm::keyPressEvent(QKeyEvent* aEvent) {
  if (!EntryKey(aEvent, Member.edtMemberID, [this] { focusNextChild(); })) TBaseForm::keyPressEvent(aEvent);
}

// The wait matters here after a hit too: FindMember then moves the focus to the count grid, which
// has to come after the move that is still under way.
bool TMemberCostEdiTForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Looked up once the focus has moved, so that the lookup may move it on.
  if (LeavingMemberBox(aWatched, aEvent, Member, btnReturn)) QTimer::singleShot(0, this, [this] { FindMember(); });
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// ---- the lists ----

TTimedCardBrowseForm::TTimedCardBrowseForm(TKind aKind, QWidget* aOwner)
    : TBaseForm(aOwner),
      FKind(aKind),
      cdsRecords(std::make_unique<TClientDataSet>(QStringLiteral("cdsRecords"))),
      FModel(std::make_unique<TDataSetModel>()) {
  // One class serves both kinds, and this flag picks the titles, rights, search table, columns and
  // menu name. A change to the shared part has to suit both lists.
  const bool purchase = aKind == TKind::Purchase;
  setObjectName(purchase ? QStringLiteral("SupplementAmountBrowseForm") : QStringLiteral("MemberCostBrowseForm"));
  setWindowTitle(purchase ? Q(u"次卡购买记录") : Q(u"次卡消费记录"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  // Puts a tick and its date box straight into the top row, so the order of the calls, with the
  // label between them, is the order on screen. Both ticks start set, so the first load is limited
  // at both ends.
  const auto period = [this, top](QCheckBox*& oTick, QDateTimeEdit*& oDate, const char* aName, const QDateTime& aAt) {
    oTick = new QCheckBox(this);
    oTick->setChecked(true);
    oDate = new QDateTimeEdit(aAt, this);
    oDate->setObjectName(QLatin1String(aName));
    oDate->setCalendarPopup(true);
    oDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    top->addWidget(oTick);
    top->addWidget(oDate);
  };
  const QDate today = QDate::currentDate();
  // Opened on 31 March, the boxes run from 1 March 00:00:00 to 31 March 23:59:59.
  period(cbStart, dtpStart, "dtpStart", QDateTime(today.addDays(-30), QTime(0, 0)));
  top->addWidget(new QLabel(Q(u"到"), this));
  period(cbEnd, dtpEnd, "dtpEnd", QDateTime(today, QTime(23, 59, 59)));
  btnAdd = MemberFormButton(this, "btnAdd", Q(u"新增(&A)"));
  btnEdit = MemberFormButton(this, "btnEdit", Q(u"编辑(&E)"));
  btnDelete = MemberFormButton(this, "btnDelete", Q(u"删除(&D)"));
  btnRefresh = MemberFormButton(this, "btnRefresh", Q(u"刷新(&F)"));
  btnPrint = MemberFormButton(this, "btnPrint", Q(u"打印(&P)"));
  btnReturn = MemberFormButton(this, "btnReturn", Q(u"返回(&R)"));
  for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnRefresh, btnPrint, btnReturn}) top->addWidget(b);
  top->addStretch();
  root->addLayout(top);
  // Adding and deleting are separate rights for each kind: 96 and 97 for purchases, 41 and 42 for
  // consumptions. Without the right the button stays grey.
  btnAdd->setEnabled(HasPopedomIn(UserPopedom, purchase ? 96 : 41));
  btnDelete->setEnabled(HasPopedomIn(UserPopedom, purchase ? 97 : 42));
  btnEdit->setEnabled(false);
  btnEdit->setVisible(purchase);
  SearchFrame1 = new TSearchFrame(this);
  SearchFrame1->setObjectName(QStringLiteral("SearchFrame1"));
  FSearchView = cdsRecords.get();
  SearchFrame1->SetTable(purchase ? QStringLiteral("V_SupplementAmount") : QStringLiteral("V_MemberCost"), FSearchView);
  root->addWidget(SearchFrame1);
  grdRecords = new QTableView(this);
  grdRecords->setObjectName(QStringLiteral("grdRecords"));
  grdRecords->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FModel->SetReadOnly(true);
  if (purchase)
    FModel->SetColumns({{QStringLiteral("F_AUTOID"), Q(u"序号")},     {QStringLiteral("F_DATE"), Q(u"日期")},
                        {QStringLiteral("F_MEMBERID"), Q(u"卡号")},   {QStringLiteral("F_MEMBERNAME"), Q(u"姓名")},
                        {QStringLiteral("F_GOODSNAME"), Q(u"消费项目")}, {QStringLiteral("F_PRICE"), Q(u"单价")},
                        {QStringLiteral("F_AMOUNT"), Q(u"数量")},     {QStringLiteral("F_SUM"), Q(u"金额")},
                        {QStringLiteral("F_DEDUCT"), Q(u"提成")},     {QStringLiteral("F_ISPRESENT"), Q(u"赠送")},
                        {QStringLiteral("F_WORKERID"), Q(u"员工")},   {QStringLiteral("F_WORKERNAME"), Q(u"职员")},
                        {QStringLiteral("F_REMARK"), Q(u"备注")},     {QStringLiteral("F_USERNAME"), Q(u"操作员")},
                        {QStringLiteral("F_SHOPID"), Q(u"分店")}});
  else
    FModel->SetColumns({{QStringLiteral("F_AUTOID"), Q(u"序号")},     {QStringLiteral("F_DATE"), Q(u"日期")},
                        {QStringLiteral("F_MEMBERID"), Q(u"卡号")},   {QStringLiteral("F_NAME"), Q(u"姓名")},
                        {QStringLiteral("F_GOODSNAME"), Q(u"消费项目")}, {QStringLiteral("F_AMOUNT"), Q(u"数量")},
                        {QStringLiteral("F_WORKERID"), Q(u"工号")},   {QStringLiteral("F_WORKERNAME"), Q(u"职员")},
                        {QStringLiteral("F_REMARK"), Q(u"备注")},     {QStringLiteral("F_SHOPID"), Q(u"分店")},
                        {QStringLiteral("F_USERNAME"), Q(u"操作员")}});
  grdRecords->setModel(FModel.get());
  new TDataSetSelectionSync(grdRecords, FModel.get());
  root->addWidget(grdRecords, 1);
  FMenu = new TcxGridMenuPool(grdRecords, false, false, this);
  // The grid has the same object name in both kinds, so the menu gets a name for each to keep the
  // two lists apart.
  FMenu->SetIniName(purchase ? QStringLiteral("grdSupplementAmountBrowse") : QStringLiteral("grdMemberCostBrowse"));
  connect(btnAdd, &QPushButton::clicked, this, &TTimedCardBrowseForm::AddRecord);
  connect(btnDelete, &QPushButton::clicked, this, &TTimedCardBrowseForm::DeleteRecord);
  connect(btnRefresh, &QPushButton::clicked, this, &TTimedCardBrowseForm::LoadRecords);
  // Purchases use the menu's own print; consumptions go through the A4 preview above.
  connect(btnPrint, &QPushButton::clicked, this, [this] {
    if (FKind == TKind::Purchase)
      FMenu->DoPrintGrid();
    else
      PreviewCostGrid(this, *FMenu);
  });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  resize(960, 480);
  // Comes last, because it reads the period boxes and needs the model and the grid in place.
  LoadRecords();
}

// The model lets go of cdsRecords before these two members are destroyed.
TTimedCardBrowseForm::~TTimedCardBrowseForm() { FModel->SetDataSet(nullptr); }

// The model is detached while the data set is refilled, so the grid does not read from it halfway.
// The display getters are set in between, on the fields as they are after the load, and the model
// comes back last.
void TTimedCardBrowseForm::LoadRecords() {
  FModel->SetDataSet(nullptr);
  // The tick goes along with the date, and PeriodText makes one bound of the two; false stands for
  // the start of the period and true for its end.
  const QString start = TimedCards::PeriodText(cbStart->isChecked(), dtpStart->date(), false);
  const QString end = TimedCards::PeriodText(cbEnd->isChecked(), dtpEnd->date(), true);
  if (FKind == TKind::Purchase)
    TimedCards::LoadPurchases(*cdsRecords, start, end);
  else
    TimedCards::LoadCosts(*cdsRecords, start, end);
  // FindField gives null for a field the loaded list does not have, so the same code serves both
  // kinds. A value of 1 shows as 送 and any other as an empty cell.
  if (TField* f = cdsRecords->FindField(QStringLiteral("F_ISPRESENT")))
    f->OnGetText = [](TField* aField, QString& aText, bool) { aText = aField->AsInteger() == 1 ? Q(u"送") : QString(); };
  // The sum is shown with four decimals: 12.5 reads 12.5000.
  if (TField* f = cdsRecords->FindField(QStringLiteral("F_SUM")))
    f->OnGetText = [](TField* aField, QString& aText, bool) { aText = aField->AsCurrency().toFixed(4); };
  FModel->SetDataSet(cdsRecords.get());
  grdRecords->resizeColumnsToContents();
}

// The entry window resets itself after each save, so one stay can add several records. The list is
// therefore reloaded whatever way the window was closed, and the cursor then goes to the last row.
void TTimedCardBrowseForm::AddRecord() {
  if (FKind == TKind::Purchase) {
    TSupplementAmountEdiTForm editor(this);
    editor.exec();
  } else {
    TMemberCostEdiTForm editor(this);
    editor.exec();
  }
  LoadRecords();
  cdsRecords->Last();
}

// Works on the current record of cdsRecords. The model is off the data set while the record goes
// and is attached again whatever the outcome, so the list is still on show after a refusal.
bool TTimedCardBrowseForm::DeleteRecord() {
  FModel->SetDataSet(nullptr);
  const bool deleted = FKind == TKind::Purchase ? TimedCards::DeletePurchase(*cdsRecords) : TimedCards::DeleteCost(*cdsRecords);
  FModel->SetDataSet(cdsRecords.get());
  return deleted;
}
