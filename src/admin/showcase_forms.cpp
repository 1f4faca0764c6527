/*
 * Edits the lists of goods or staff that a shop puts on show, with one form class whose
 * differences between the two come from a TShowcaseKind. The constructor adds the shop combo,
 * category tabs and batch panel to the base form, then plugs its own read, send, default and
 * display steps into the base editor. All categories sit in one data set, and the current tab only
 * filters it, so whatever needs every entry must lift the filter first. The tab bar and the batch
 * panel's category combo are filled in the same order and are matched by index. The batch panel
 * moves names between two tick lists and files the right one as new entries under the chosen tab.
 */
#include "admin/showcase_forms.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/office_setup.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/base_info_type.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

// Built on the first call and kept until the program ends, so the reference stays valid; the form
// takes its own copy in FKind. The values follow the member order of TShowcaseKind, so a member
// added there must be added here at the same place.
const TShowcaseKind& ShowGoodsKind() {
  static const TShowcaseKind kind{true, QStringLiteral(u"展示项目编辑"), QStringLiteral("F_GOODSID"), 84,
                                  QStringLiteral(u"请先在基础信息菜单中设置展示项目类型！")};
  return kind;
}

const TShowcaseKind& ShowWorkerKind() {
  static const TShowcaseKind kind{false, QStringLiteral(u"展示员工编辑"), QStringLiteral("F_WORKERID"), 85,
                                  QStringLiteral(u"请先在基础信息菜单中设置展示员工类型！")};
  return kind;
}

namespace {

TEditorVariant ShowcaseVariant(const TShowcaseKind& aKind) {
  TEditorVariant v;
  v.Key = TEditorKey::AutoID;
  v.KeyField = QStringLiteral("F_AUTOID");
  v.NumberKind = aKind.NumberKind;
  v.NumberMode = 1;
  v.NothingToSave = TNothingToSave::Silent;
  v.Failure = TSaveFailure::PositiveOrMinusOne;
  v.FailureIsError = false;
  v.Saved = TSavedNotice::HintPanel;
  return v;
}

// Null when CdsDSSM does not exist, so a caller that walks the list tests the pointer and then
// Active() before it reads a row.
TClientDataSet* Shared(TClientDataSet* (TCdsDSSM::*aList)() const) { return CdsDSSM ? (CdsDSSM->*aList)() : nullptr; }

// Passing the list to the item's constructor appends it at the end. The check state must be set
// explicitly, since Qt draws no tick box for an item that has none.
QListWidgetItem* Candidate(QListWidget* aList, const QString& aText) {
  auto* item = new QListWidgetItem(aText, aList);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  return item;
}

}  // namespace

TShowcaseForm::TShowcaseForm(const TShowcaseKind& aKind, QWidget* aOwner)
    : TGridEditorForm(new TClientDataSet(aKind.Goods ? QStringLiteral("cdsShowGoods") : QStringLiteral("cdsShowWorker")),
                      ShowcaseVariant(aKind), QString(), aOwner),
      FKind(aKind), FEntries(Editor().DataSet()),
      FCategories(std::make_unique<TClientDataSet>(aKind.Goods ? QStringLiteral("cdsShowGoodsType")
                                                               : QStringLiteral("cdsShowWorkerType"))) {
  OwnDataSet();
  setWindowTitle(FKind.Caption);
  if (FKind.Goods) {
    // The goods' category and price, looked up in the shared goods list.
    TClientDataSet* goods = Shared(&TCdsDSSM::cdsVGoods);
    FEntries->AddField(QStringLiteral("F_GOODSID"), ftString, 30);
    // Category and price are lookup fields: they are found through F_GOODSID in the shared goods
    // list and are not part of the stored entry. F_GOODSID itself is declared first because both
    // use it as their key.
    FEntries->AddLookupField(QStringLiteral("F_GOODSTYPE1"), ftString, 30, QStringLiteral("F_GOODSID"), goods,
                             QStringLiteral("F_ID"), QStringLiteral("F_GOODSTYPE1NAME"));
    TField* price = FEntries->AddLookupField(QStringLiteral("F_PRICE"), ftCurrency, 0, QStringLiteral("F_GOODSID"), goods,
                                             QStringLiteral("F_ID"), QStringLiteral("F_PRICE"));
    price->DisplayFormat = QStringLiteral("0.00");
  }
  const bool allShops = HasPopedomIn(UserPopedom, 23);
  // The shop combo above the commands.
  cxlcbShopId = new QComboBox(this);
  cxlcbShopId->setObjectName(QStringLiteral("cxlcbShopId"));
  ShopNameItems(cxlcbShopId);
  // The shop can be changed only with right 23 and on a workstation that has a shop of its own.
  // SetBatchMode repeats this condition when it unlocks the combo, so the two must be changed
  // together.
  cxlcbShopId->setEnabled(allShops && !CurrentShopID.isEmpty());
  // findData gives -1 for a shop that is not in the list; qMax turns that into row 0, so the combo
  // never ends up without a selection here.
  if (!CurrentShopID.isEmpty()) cxlcbShopId->setCurrentIndex(qMax(0, cxlcbShopId->findData(CurrentShopID)));
  btnBatch = new QPushButton(QStringLiteral(u"批量新增"), this);
  btnBatch->setObjectName(QStringLiteral("btnBatch"));
  auto* shopRow = new QHBoxLayout;
  shopRow->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  shopRow->addWidget(cxlcbShopId);
  shopRow->addWidget(btnBatch);
  shopRow->addStretch();
  // The cast is unchecked and relies on the base form having a QVBoxLayout as its top layout;
  // another layout type there would make the inserts below undefined.
  auto* top = static_cast<QVBoxLayout*>(layout());
  top->insertLayout(1, shopRow);

  // The edit panel: the entry, (goods) the row's shop, the remark.
  dblcehGoodsId = gbEdit->BindCombo("dblcehGoodsId", FKind.Goods ? QStringLiteral(u"项    目") : QStringLiteral(u"员    工"),
                                    FKind.KeyField);
  dblcehGoodsId->addItem(QString(), QString());
  if (FKind.Goods) {
    if (TClientDataSet* goods = Shared(&TCdsDSSM::cdsVGoods); goods && goods->Active()) {
      TClientDataSet all;
      // The walk runs on a clone, which has a cursor of its own, so the current row of the shared
      // list does not move under other users of it.
      all.CloneCursor(goods, true);
      for (all.First(); !all.Eof(); all.Next())
        dblcehGoodsId->addItem(all.FieldByName(QStringLiteral("F_ShowID"))->AsString() + u' ' +
                                   all.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                               all.FieldByName(QStringLiteral("F_ID"))->AsString());
    }
    dblcehShop = gbEdit->BindCombo("dblcehShop", QStringLiteral(u"店    号"), QStringLiteral("F_SHOPID"));
    ShopNameItems(dblcehShop);
    gbEdit->SetAllowed(dblcehShop, allShops);
  } else if (TClientDataSet* staff = Shared(&TCdsDSSM::cdsWorkerNameList); staff && staff->Active()) {
    TClientDataSet all;
    all.CloneCursor(staff, true);
    // The label shows F_ID and the name, but the stored value is F_ARCHIVESID, because that is
    // what F_WORKERID holds in an entry.
    for (all.First(); !all.Eof(); all.Next())
      dblcehGoodsId->addItem(all.FieldByName(QStringLiteral("F_ID"))->AsString() + u' ' +
                                 all.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                             all.FieldByName(QStringLiteral("F_ARCHIVESID"))->AsString());
  }
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备    注"), QStringLiteral("F_REMARK"));
  tbcType = new QTabBar(this);
  tbcType->setObjectName(FKind.Goods ? QStringLiteral("tbcShowGoodsType") : QStringLiteral("tbcShowWorkerType"));
  // Inserting at the grid's own index pushes the grid down by one, which puts the tabs directly
  // above it.
  top->insertWidget(top->indexOf(grid), tbcType);

  // The batch panel, hidden until "批量新增".
  pnlBatch = new QFrame(this);
  pnlBatch->setObjectName(QStringLiteral("pnlBatch"));
  pnlBatch->setFrameShape(QFrame::StyledPanel);
  auto* batch = new QGridLayout(pnlBatch);
  cbBatchShop = new QComboBox(pnlBatch);
  // Never enabled: it only repeats the shop text of the upper combo, which OpenBatch copies in.
  cbBatchShop->setEnabled(false);
  cbType = new QComboBox(pnlBatch);
  cbType->setObjectName(QStringLiteral("cbType"));
  lstLeft = new QListWidget(pnlBatch);
  lstLeft->setObjectName(QStringLiteral("lstLeft"));
  lstRight = new QListWidget(pnlBatch);
  lstRight->setObjectName(QStringLiteral("lstRight"));
  auto* moves = new QVBoxLayout;
  // Capturing by reference is fine because this helper is called only inside the constructor. The
  // click handlers outlive it, but connect keeps its own copy of aDo, and those lambdas capture
  // just the form.
  const auto move = [&](const QString& aText, const std::function<void()>& aDo) {
    auto* b = new QPushButton(aText, pnlBatch);
    b->setFixedWidth(40);
    connect(b, &QPushButton::clicked, this, aDo);
    moves->addWidget(b);
  };
  move(QStringLiteral(">"), [this] { MoveTicked(true); });
  move(QStringLiteral("<"), [this] { MoveTicked(false); });
  move(QStringLiteral(">>"), [this] { MoveAll(true); });
  move(QStringLiteral("<<"), [this] { MoveAll(false); });
  btnOK = new QPushButton(QStringLiteral(u"确定"), pnlBatch);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  imgClose = new QPushButton(QStringLiteral(u"关闭"), pnlBatch);
  imgClose->setObjectName(QStringLiteral("imgClose"));
  moves->addStretch();
  moves->addWidget(btnOK);
  moves->addWidget(imgClose);
  batch->addWidget(new QLabel(QStringLiteral(u"店号"), pnlBatch), 0, 0);
  batch->addWidget(cbBatchShop, 0, 1);
  batch->addWidget(new QLabel(QStringLiteral(u"展示类别"), pnlBatch), 0, 2);
  batch->addWidget(cbType, 0, 3);
  batch->addWidget(new QLabel(FKind.Goods ? QStringLiteral(u"项    目") : QStringLiteral(u"员    工"), pnlBatch), 1, 0);
  batch->addWidget(lstLeft, 2, 0, 1, 2);
  batch->addLayout(moves, 2, 2);
  batch->addWidget(new QLabel(FKind.Goods ? QStringLiteral(u"已选项目") : QStringLiteral(u"已选员工"), pnlBatch), 1, 3);
  batch->addWidget(lstRight, 2, 3);
  pnlBatch->setMaximumHeight(260);
  pnlBatch->hide();
  top->addWidget(pnlBatch);

  connect(btnBatch, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { OpenBatch(); }); });
  connect(btnOK, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { BatchOK(); }); });
  connect(imgClose, &QPushButton::clicked, this, &TShowcaseForm::CloseBatch);
  // activated fires only on a user's choice, not on setCurrentIndex. So the tab handler below can
  // set this combo in turn without the two calling each other in a loop.
  connect(cbType, qOverload<int>(&QComboBox::activated), this, [this](int aIndex) { tbcType->setCurrentIndex(aIndex); });
  // Drops the connections the base form made for this button; otherwise one click would run both
  // the base handler and Refresh. The save button below is treated the same way.
  bbtnRefresh->disconnect();
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { Refresh(); }); });
  // The save numbers every new entry, of every category.
  bbtnSave->disconnect();
  connect(bbtnSave, &QPushButton::clicked, this, [this] {
    RunShowingFailure([this] {
      // Posts a row still being edited before the filter changes. The filter then has to go, or
      // entries added under another tab would be hidden from the save: with tab 2 current, new
      // rows of tab 1 would be left out.
      FEntries->CheckBrowseMode();
      FEntries->SetFiltered(false);
      try {
        Editor().SaveData();
      } catch (...) {
        // A failed save must not leave the rows of all categories mixed under one tab, so the
        // filter is set again before the exception goes on to RunShowingFailure.
        Filter();
        throw;
      }
      Filter();
    });
  });

  TMasterDataEditor& e = Editor();
  // The shop is read from the combo at each call, so choosing another shop takes effect at the
  // next load and not at once.
  e.Read = [this] {
    const QString shop = cxlcbShopId->currentData().toString();
    return FKind.Goods ? TGoodsRuleClient().GetShowGoods(shop) : TWorkerRuleClient().GetShowWorker(shop);
  };
  e.Send = [this](const Variant& aDelta, int& oErrors, QString& oMessage) {
    if (FKind.Goods)
      TGoodsRuleClient().SaveShowGoods(aDelta, oErrors, oMessage);
    else
      TWorkerRuleClient().SaveShowWorker(aDelta, oErrors, oMessage);
  };
  // A new entry belongs to the category of the current tab. Code that adds entries must therefore
  // select the tab first, as BatchOK does.
  e.Defaults = [this](TClientDataSet* aEntry) {
    aEntry->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(NewShop());
    aEntry->FieldByName(QStringLiteral("F_TYPEID"))->SetAsString(CurrentTypeID());
  };
  // Sets display texts only: the fields keep their ids, and OnGetText turns them into names when
  // they are shown. aText is captured by value because the handler lives on after this function
  // has returned.
  e.Loaded = [this](TClientDataSet* aEntries) {
    const auto shown = [](TClientDataSet* aRows, const char* aField, std::function<QString(const QString&)> aText) {
      if (TField* f = aRows->FindField(QLatin1String(aField)))
        f->OnGetText = [aText](TField* s, QString& oText, bool) { oText = aText(s->AsString()); };
    };
    shown(aEntries, "F_TYPEID", [this](const QString& aId) {
      return LookupValue(FCategories.get(), QStringLiteral("F_ID"), Variant(aId), QStringLiteral("F_NAME")).toString();
    });
    if (FKind.Goods) {
      shown(aEntries, "F_GOODSID", [](const QString& aId) {
        TClientDataSet* goods = Shared(&TCdsDSSM::cdsVGoods);
        const QString name = LookupValue(goods, QStringLiteral("F_ID"), Variant(aId), QStringLiteral("F_NAME")).toString();
        const QString show = LookupValue(goods, QStringLiteral("F_ID"), Variant(aId), QStringLiteral("F_ShowID")).toString();
        // A goods id whose show id is 12 and whose name is Cut appears as 12-Cut. An id without a
        // name in the shared list is shown as it is, so the row remains recognisable.
        return name.isEmpty() ? aId : show + u'-' + name;
      });
      Model()->SetColumns({{QStringLiteral("F_TYPEID"), QStringLiteral(u"展示类别")},
                           {QStringLiteral("F_GOODSTYPE1"), QStringLiteral(u"类别")},
                           {QStringLiteral("F_GOODSID"), QStringLiteral(u"项目")},
                           {QStringLiteral("F_PRICE"), QStringLiteral(u"价格")},
                           {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                           {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
    } else {
      shown(aEntries, "F_WORKERID", [](const QString& aArchives) {
        TClientDataSet* staff = Shared(&TCdsDSSM::cdsWorkerNameList);
        const QString id = LookupValue(staff, QStringLiteral("F_ARCHIVESID"), Variant(aArchives), QStringLiteral("F_ID")).toString();
        const QString name = LookupValue(staff, QStringLiteral("F_ARCHIVESID"), Variant(aArchives), QStringLiteral("F_NAME")).toString();
        return id.isEmpty() ? aArchives : id + u'-' + name;
      });
      Model()->SetColumns({{QStringLiteral("F_TYPEID"), QStringLiteral(u"展示类别")},
                           {QStringLiteral("F_WORKERID"), QStringLiteral(u"员工")},
                           {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                           {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
    }
  };
  resize(1000, 680);

  // FReady becomes true only at the very end, so both an exception and an empty category list
  // leave Ready() false.
  RunShowingFailure([this] {
    const TBaseInfoType type = FKind.Goods ? TBaseInfoType::T_SHOWGOODSTYPE : TBaseInfoType::T_SHOWWORKERTYPE;
    FCategories->SetData(TBaseInfoRuleClient().GetAll(int(type), false, false));
    if (FCategories->IsEmpty()) {
      AppMessageBox(FKind.NoCategoryText, AppCaption, MB::ICONINFORMATION);
      return;
    }
    // Tabs and combo get the same names in the same order; the rest of the form passes an index
    // from one to the other without translating it.
    for (FCategories->First(); !FCategories->Eof(); FCategories->Next()) {
      const QString name = FCategories->FieldByName(QStringLiteral("F_NAME"))->AsString();
      tbcType->addTab(name);
      cbType->addItem(name);
    }
    FCategories->First();
    Refresh();
    // Connected only after the tabs are filled and the entries loaded. The first addTab already
    // changes the current index from -1 to 0, which would otherwise call Filter before there are
    // any entries.
    connect(tbcType, &QTabBar::currentChanged, this, [this](int aIndex) {
      Filter();
      if (pnlBatch->isVisible()) cbType->setCurrentIndex(aIndex);
    });
    FReady = true;
  });
}

TShowcaseForm::~TShowcaseForm() = default;

// The tab carries just its caption, so the id is found by name, which relies on category names
// being distinct. Without a current tab the caption is empty, no category matches and the result
// is empty.
QString TShowcaseForm::CurrentTypeID() const {
  const QString caption = tbcType->tabText(tbcType->currentIndex());
  return LookupValue(FCategories.get(), QStringLiteral("F_NAME"), Variant(caption), QStringLiteral("F_ID")).toString();
}

// Staff entries always get the workstation's shop, whatever the combo shows. Goods entries get the
// combo's shop and fall back to the workstation's when the combo's value is empty.
QString TShowcaseForm::NewShop() const {
  if (!FKind.Goods) return CurrentShopID;
  const QString shop = cxlcbShopId->currentData().toString();
  return shop.isEmpty() ? CurrentShopID : shop;
}

// Shows the current tab's entries only. A pending edit is posted first, since changing the filter
// can take the row being edited out of view. Without a category id, all entries are shown.
void TShowcaseForm::Filter() {
  const QString type = CurrentTypeID();
  FEntries->CheckBrowseMode();
  if (type.isEmpty()) {
    FEntries->SetFiltered(false);
    return;
  }
  FEntries->SetFilter(QStringLiteral("F_TYPEID = ") + QuotedFilterText(type));
  FEntries->SetFiltered(true);
}

void TShowcaseForm::Refresh() {
  FEntries->SetFiltered(false);
  Editor().LoadData();
  Filter();
  // Remembers which shop the rows on screen belong to. The combo may be changed later without a
  // refresh, so AllowLoadedShop compares this value and not the combo.
  FLoadedShop = cxlcbShopId->currentData().toString();
  AllowLoadedShop();
}

// The staff of another shop than the workstation's are only shown.
void TShowcaseForm::AllowLoadedShop() {
  if (FKind.Goods) return;
  // With workstation shop 01, rows of shop 02 block adding, deleting and the batch panel, while
  // rows of 01 do not. A workstation without a shop is never blocked.
  const bool other = !CurrentShopID.isEmpty() && FLoadedShop != CurrentShopID;
  bbtnAdd->setEnabled(!other);
  bbtnDelete->setEnabled(!other);
  btnBatch->setEnabled(!other);
}

// The text of a candidate is also its key: BatchOK turns a goods name or a staff F_ID back into
// the stored id, so a change of field here needs the same change there. Entries already on show
// are offered too and are skipped on filing.
void TShowcaseForm::FillCandidates() {
  lstLeft->clear();
  lstRight->clear();
  TClientDataSet* list = Shared(FKind.Goods ? &TCdsDSSM::cdsVGoodsIsSale : &TCdsDSSM::cdsVWorkerNatural);
  if (!list || !list->Active()) return;
  TClientDataSet all;
  all.CloneCursor(list, true);
  const QString field = FKind.Goods ? QStringLiteral("F_NAME") : QStringLiteral("F_ID");
  for (all.First(); !all.Eof(); all.Next()) Candidate(lstLeft, all.FieldByName(field)->AsString());
}

void TShowcaseForm::SetBatchMode(bool aOn) {
  for (QWidget* w : {static_cast<QWidget*>(grid), static_cast<QWidget*>(gbEdit), static_cast<QWidget*>(tbcType),
                     static_cast<QWidget*>(cxlcbShopId)})
    w->setEnabled(!aOn && (w != cxlcbShopId || (HasPopedomIn(UserPopedom, 23) && !CurrentShopID.isEmpty())));
  for (QPushButton* b : {bbtnAdd, bbtnDelete, bbtnSave, bbtnRefresh, bbtnCancel, bbtnClose, btnBatch})
    b->setEnabled(!aOn);
  // Must follow the loop, which has just enabled every button, including those that have to stay
  // off for another shop's staff.
  if (!aOn) AllowLoadedShop();
  pnlBatch->setVisible(aOn);
}

void TShowcaseForm::OpenBatch() {
  cbBatchShop->clear();
  cbBatchShop->addItem(cxlcbShopId->currentText());
  cbType->setCurrentIndex(tbcType->currentIndex());
  FillCandidates();
  SetBatchMode(true);
  cbType->setFocus();
}

void TShowcaseForm::CloseBatch() { SetBatchMode(false); }

// The index moves on only when a row stays. With rows A and B both ticked, taking A at index 0
// makes B the new index 0, so advancing would miss it. takeItem hands the item over to the caller,
// hence the delete; the copy in the other list starts unticked.
void TShowcaseForm::MoveTicked(bool aRight) {
  QListWidget* from = aRight ? lstLeft : lstRight;
  QListWidget* to = aRight ? lstRight : lstLeft;
  for (int i = 0; i < from->count();) {
    if (from->item(i)->checkState() == Qt::Checked) {
      Candidate(to, from->item(i)->text());
      delete from->takeItem(i);
    } else {
      ++i;
    }
  }
}

void TShowcaseForm::MoveAll(bool aRight) {
  QListWidget* from = aRight ? lstLeft : lstRight;
  QListWidget* to = aRight ? lstRight : lstLeft;
  while (from->count() > 0) {
    Candidate(to, from->item(0)->text());
    delete from->takeItem(0);
  }
}

void TShowcaseForm::BatchOK() {
  if (cbType->currentIndex() < 0) {
    AppMessageBox(QStringLiteral(u"请选择展示项目的类别！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (lstRight->count() == 0) {
    AppMessageBox(QStringLiteral(u"请选择需要展示的项目！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // Selecting the tab runs Filter at once through currentChanged and makes CurrentTypeID return
  // the chosen category. Both the check for existing entries and the defaults of Add depend on
  // that.
  tbcType->setCurrentIndex(cbType->currentIndex());
  const QString type = CurrentTypeID();
  TClientDataSet* onSale = Shared(&TCdsDSSM::cdsVGoodsIsSale);
  for (int i = 0; i < lstRight->count(); ++i) {
    const QString text = lstRight->item(i)->text();
    const QString key = FKind.Goods ? LookupValue(onSale, QStringLiteral("F_NAME"), Variant(text), QStringLiteral("F_ID")).toString()
                                    : GetWorkerArchivesID(text);
    // Texts that resolve to no id, and entries the category already has, are passed over without a
    // message. Since every new entry is posted before the next round, a key repeated in the right
    // list is caught as well.
    if (key.isEmpty() || CategoryHolds(FEntries, FKind.KeyField, type, key)) continue;
    Editor().Add();
    FEntries->FieldByName(FKind.KeyField)->SetAsString(key);
    FEntries->Post();
  }
  // Empties the right list and offers all candidates again, so a second click on the button does
  // not file the same picks twice.
  FillCandidates();
}
