/*
 * Builds the datasets of one bill, gives them their fields, labels and handlers, and turns their
 * low-level events into the session's Changed and Scrolled signals. The constructor's order
 * matters: the datasets must exist before SetUpFields adds fields, and the fields before
 * SetUpHandlers hangs handlers on them by name. Many display and change handlers pass on to the
 * shared CdsDSSM module, which is looked up at each call and may still be null. A file-wide list
 * of living sessions, which copies do not join, answers CurrentBillSession.
 */
#include "checkout/bill_session.h"

#include <algorithm>

#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/cash_storage_behavior.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

// The sessions alive, the newest last.
std::vector<TBillSession*>& Sessions() {
  // Created at the first call, so the list is ready however early the first session is made.
  static std::vector<TBillSession*> sessions;
  return sessions;
}

void label(TClientDataSet* ds, const char* name, const char16_t* text) {
  ds->FieldByName(QString::fromLatin1(name))->SetDisplayLabel(QString::fromUtf16(text));
}

// A null dataset, a missing column and a null value all count as zero, so a sum can be worked out
// before the columns have arrived.
Currency moneyOf(const TClientDataSet* ds, const char* name) {
  const TField* f = ds ? ds->FindField(QString::fromLatin1(name)) : nullptr;
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// Rows may lack some columns; a value without its column is dropped silently.
void setIfPresent(TClientDataSet* ds, const char* name, const Variant& value) {
  if (TField* f = ds->FindField(QString::fromLatin1(name))) f->SetAsVariant(value);
}

// The shop's reference list named by member, or null before start-up made
// the shared module.
template <typename M>
TClientDataSet* list(M member) {
  return CdsDSSM ? (CdsDSSM->*member)() : nullptr;
}

}  // namespace

// With sessions A then B alive the answer is B; once B is destroyed it is A again.
TBillSession* CurrentBillSession() { return Sessions().empty() ? nullptr : Sessions().back(); }

// The behaviours receive the session while its dataset pointers are still null, so none of their
// constructors may use a dataset.
TBillSession::TBillSession(TRole aRole)
    : FContext(std::make_unique<TCashContext>(*this)),
      FCalc(std::make_unique<TCashCalcBehavior>(*this)),
      FCash(std::make_unique<TCashBehavior>(*this)),
      FAssist(std::make_unique<TCashAssistBehavior>(*this)),
      FPrint(std::make_unique<TCashPrintBehavior>(*this)),
      FStorage(std::make_unique<TCashStorageBehavior>(*this)) {
  const struct {
    TClientDataSet** slot;
    const char16_t* name;
  } sets[] = {
      {&cdsReceive, u"cdsReceive"},
      {&cdsCheckOut, u"cdsCheckOut"},
      {&cdsConsumeWorker, u"cdsConsumeWorker"},
      {&cdsCredit, u"cdsCredit"},
      {&cdsConsumePayment, u"cdsConsumePayment"},
      {&cdsCheckoutPayment, u"cdsCheckoutPayment"},
      {&cdsCheckOutPay, u"cdsCheckOutPay"},
      {&cdsConsumeClone, u"cdsConsumeClone"},
      {&cdsTicketClone, u"cdsTicketClone"},
      {&cdsTicketEdit, u"cdsTicketEdit"},
      {&cdsDeleteConsume, u"cdsDeleteConsume"},
      {&cdsConsume, u"cdsConsume"},
      {&cdsReceivePrepay, u"cdsReceivePrepay"},
      {&cdsClient, u"cdsClient"},
      {&cdsMemberByTime, u"cdsMemberByTime"},
      {&cdsWeiXinPayLocal, u"cdsWeiXinPayLocal"},
      {&cdsSynBusiness, u"cdsSynBusiness"},
      {&cdsVMemberByTime, u"cdsVMemberByTime"},
      {&cdsBathAmount, u"cdsBathAmount"},
      {&cdsOverNightAmount, u"cdsOverNightAmount"},
      {&cdsTeaBill, u"cdsTeaBill"},
      {&cdsAwokeCheckout, u"cdsAwokeCheckout"},
      {&cdsWorkerQueueStatistics, u"cdsWorkerQueueStatistics"},
      {&cdsWorkerQueueStatisticsHistory, u"cdsWorkerQueueStatisticsHistory"},
      {&cdsVirtualStatistics, u"cdsVirtualStatistics"},
      {&cdsSmartMessage, u"cdsSmartMessage"},
      {&cdsGoodsType1Sum, u"cdsGoodsType1Sum"},
      {&cdsStockInDetail, u"cdsStockInDetail"},
      {&cdsReceiveExpenseCard, u"cdsReceiveExpenseCard"},
      {&cdsCheckoutExpenseCard, u"cdsCheckoutExpenseCard"},
      {&cdsConsumeExpenseCard, u"cdsConsumeExpenseCard"},
      {&cdsClientExpenseCard, u"cdsClientExpenseCard"},
      {&cdsDestine, u"cdsDestine"},
  };
  // The table's order becomes the order of DataSets(). The slots are filled through their
  // addresses, so a new dataset needs its member and one row here.
  for (const auto& s : sets) *s.slot = FDataSets.Add(QString::fromUtf16(s.name));
  SetUpFields();
  SetUpHandlers();
  // One listener id is stored per dataset in the order of Items(); the destructor pairs the two
  // lists by index and depends on this.
  for (TClientDataSet* ds : FDataSets.Items())
    FListeners.push_back(ds->AddListener([this, ds](TDataEvent event, TField*) {
      // Opening, closing and value changes are told as Changed, a cursor move as Scrolled; other
      // events pass without a signal.
      if (event == deActiveChanged || event == deDataSetChange || event == deRecordChange) emit Changed(ds);
      else if (event == deDataSetScroll) emit Scrolled(ds);
    }));
  if (aRole == Current) Sessions().push_back(this);
}

TBillSession::~TBillSession() {
  auto& all = Sessions();
  // Removes by value, so sessions may die in any order, and for a copy, which was never listed,
  // nothing happens.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  const auto& items = FDataSets.Items();
  // The listeners hold a pointer to this session. They are taken off before the datasets are
  // destroyed, so that a dataset's teardown cannot emit through a session that is half gone.
  for (size_t i = 0; i < items.size() && i < FListeners.size(); ++i) items[i]->RemoveListener(FListeners[i]);
}

// The calculated fields are filled by the OnCalcFields handlers. The data fields are declared
// ahead of any opening, because labels and handlers are attached to them by name while the
// datasets are still closed.
void TBillSession::SetUpFields() {
  auto calc = [](TClientDataSet* ds, const char* name, TFieldType type, const char16_t* text) {
    ds->AddField(QString::fromLatin1(name), type, 0, fkCalculated)->SetDisplayLabel(QString::fromUtf16(text));
  };
  calc(cdsCheckOut, "F_Gatheringed", ftCurrency, u"实收");
  calc(cdsCheckOut, "F_ConsumeCHN", ftWideString, u"大写");
  calc(cdsClient, "F_CLIENTSHORTNAME", ftWideString, u"F_CLIENTSHORTNAME");
  calc(cdsClient, "F_CLIENTSHORTID", ftWideString, u"F_CLIENTSHORTID");

  AddDataFields(cdsConsume, "F_GOODSID:s;F_CANREBATE:i;F_ISPRESENT:i;F_ISSTORAGE:i;F_ISTIME:i;F_MINISTERID:s");
  label(cdsConsume, "F_CANREBATE", u"打折");
  label(cdsConsume, "F_ISPRESENT", u"赠");
  label(cdsConsume, "F_ISSTORAGE", u"算库存");
  label(cdsConsume, "F_ISTIME", u"按次");
  label(cdsConsume, "F_MINISTERID", u"领班");

  AddDataFields(cdsTicketEdit, "F_ConsumeID:s;F_FACTORTYPE:i");
  label(cdsTicketEdit, "F_FACTORTYPE", u"使用方式");
  AddDataFields(cdsTicketClone, "F_ConsumeID:s");
  AddDataFields(cdsVMemberByTime, "F_GOODSID:s");

  AddDataFields(cdsConsumeWorker, "F_WORKERID:s;F_ISNAMED:i");
  label(cdsConsumeWorker, "F_WORKERID", u"员工编号");
  label(cdsConsumeWorker, "F_ISNAMED", u"指定");

  AddDataFields(cdsReceive, "F_AMOUNT:i;F_MALEAMOUNT:i;F_FEMALEAMOUNT:i");
  label(cdsReceive, "F_AMOUNT", u"人数");
  label(cdsReceive, "F_MALEAMOUNT", u"男宾数");
  label(cdsReceive, "F_FEMALEAMOUNT", u"女宾数");
}

void TBillSession::SetUpHandlers() {
  using TGetText = std::function<void(TField*, QString&, bool)>;
  auto text = [](TClientDataSet* ds, const char* field, TGetText m) {
    ds->FieldByName(QString::fromLatin1(field))->OnGetText = std::move(m);
  };
  // The shared module's handlers that read only the sender's row.
  auto shared = [](void (TCdsDSSM::*m)(TField*, QString&, bool)) -> TGetText {
    // The module is tested when the text is asked for, not when the handler is bound, so a session
    // made before the module works once it exists. Until then the text stays as it was passed in.
    return [m](TField* f, QString& t, bool d) {
      if (CdsDSSM) (CdsDSSM->*m)(f, t, d);
    };
  };
  auto change = [](TClientDataSet* ds, const char* field, void (TCdsDSSM::*m)(TField*)) {
    ds->FieldByName(QString::fromLatin1(field))->OnChange = [m](TField* f) {
      if (CdsDSSM) (CdsDSSM->*m)(f);
    };
  };

  cdsCheckOut->OnCalcFields = [](TClientDataSet* ds) {
    // A consumption of 300 with 50 earnest, 20 rebate, 1 oddment and 30 ticket gives 199 in
    // F_Gatheringed. F_ConsumeCHN words the full 300, before the deductions.
    const Currency consume = moneyOf(ds, "F_CONSUME");
    if (TField* f = ds->FindField(QStringLiteral("F_Gatheringed")))
      f->SetAsCurrency(consume - moneyOf(ds, "F_EARNEST") - moneyOf(ds, "F_REBATEMONEY") - moneyOf(ds, "F_ODDMENT") -
                       moneyOf(ds, "F_TICKET"));
    if (TField* f = ds->FindField(QStringLiteral("F_ConsumeCHN")))
      f->SetAsString(TWexoSystem::GetCapitalWord(consume, true));
  };

  // The member's masked name and card number, as the shop's format masks
  // them.
  cdsClient->OnCalcFields = [](TClientDataSet* ds) {
    if (CdsDSSM) CdsDSSM->ClientShortFieldsCalc(ds);
  };

  for (const char* f : {"F_CANREBATE", "F_ISPRESENT", "F_ISSTORAGE"})
    text(cdsConsume, f, shared(&TCdsDSSM::CheckMarkGetText));
  text(cdsConsume, "F_ISTIME", shared(&TCdsDSSM::cdsConsumeF_ISTIMEGetText));
  text(cdsConsume, "F_GOODSID", shared(&TCdsDSSM::cdsConsumeF_GOODSIDGetText));
  text(cdsConsume, "F_MINISTERID", shared(&TCdsDSSM::cdsConsumeF_MINISTERIDGetText));
  text(cdsVMemberByTime, "F_GOODSID", shared(&TCdsDSSM::GoodsShowIDGetText));
  // F_HandBrandID is not among the fields declared in SetUpFields, so its handler can be bound
  // only after an opening has brought the column.
  cdsConsume->AfterOpen = [this](TClientDataSet*) { BindConsumeHandBrand(); };

  // The voucher's consumption line: show id, "-" and the line's goods name.
  const TGetText ticketLine = [this](TField* sender, QString& t, bool) {
    // Cleared first, so a voucher whose line is not in cdsConsume shows blank instead of a bare
    // id.
    t.clear();
    const QString id = sender->AsString();
    const QString key = QStringLiteral("F_ID");
    // Found by its own key: a line without goods still shows "-" and its name.
    if (LookupValue(cdsConsume, key, id, key).isEmptyOrNull()) return;
    const Variant goods = LookupValue(cdsConsume, key, id, QStringLiteral("F_GOODSID"));
    TClientDataSet* goodsList = list(&TCdsDSSM::cdsVGoodsList);
    const Variant show = goodsList ? LookupValue(goodsList, key, goods, QStringLiteral("F_ShowID")) : Variant();
    const Variant name = LookupValue(cdsConsume, key, id, QStringLiteral("F_GoodsName"));
    // Goods 17 with show id A05 and name Tea reads "A05-Tea". If the goods list or the show id is
    // missing, the goods id stands in: "17-Tea".
    t = (show.isEmptyOrNull() ? goods.toString() : show.toString()) + u'-' + name.toString();
  };
  for (TClientDataSet* ds : {cdsTicketEdit, cdsTicketClone}) text(ds, "F_ConsumeID", ticketLine);
  text(cdsTicketEdit, "F_FACTORTYPE", shared(&TCdsDSSM::cdsTicketEditF_FACTORTYPEGetText));
  text(cdsConsumeWorker, "F_WORKERID", shared(&TCdsDSSM::cdsConsumeWorkerF_WORKERIDGetText));
  text(cdsReceive, "F_FEMALEAMOUNT", shared(&TCdsDSSM::cdsReceiveF_FEMALEAMOUNTGetText));

  change(cdsReceive, "F_AMOUNT", &TCdsDSSM::cdsReceiveF_AMOUNTChange);
  change(cdsReceive, "F_MALEAMOUNT", &TCdsDSSM::cdsReceiveF_MALEAMOUNTChange);
  change(cdsConsumeWorker, "F_ISNAMED", &TCdsDSSM::cdsConsumeWorkerF_ISNAMEDChange);
  cdsConsumeWorker->AfterInsert = [this](TClientDataSet* ds) { ConsumeWorkerAfterInsert(ds); };
  cdsConsumeWorker->AfterScroll = [](TClientDataSet* ds) {
    if (CdsDSSM) CdsDSSM->cdsConsumeWorkerAfterScroll(ds);
  };
}

void TBillSession::BindConsumeHandBrand() {
  // Both columns are looked up softly here, since an opened packet need not contain them.
  if (TField* name = cdsConsume->FindField(QStringLiteral("F_GoodsName")))
    name->SetDisplayLabel(QStringLiteral(u"消费项目"));
  TField* f = cdsConsume->FindField(QStringLiteral("F_HandBrandID"));
  if (!f) return;
  f->SetDisplayLabel(QStringLiteral(u"手牌"));
  // This runs after each opening, and a field may keep its handler from before. One already set,
  // by whomever, is left in place; the labels are written again each time.
  if (f->OnGetText) return;
  f->OnGetText = [](TField* s, QString& t, bool d) {
    if (CdsDSSM) CdsDSSM->cdsConsumeF_HandBrandIDGetText(s, t, d);
  };
}

void TBillSession::ConsumeWorkerAfterInsert(TClientDataSet* ds) {
  // New rows get -10000, -9999 and so on upwards. The counter belongs to the session, so reopening
  // the dataset does not restart it, and it advances even if F_ID is absent.
  setIfPresent(ds, "F_ID", ConsumeWorkerAutoID++);
  // Ties the technician to the current consumption line. A line still being inserted counts too,
  // although the dataset may otherwise be empty; with no line at all, F_CONSUMEID is left unset.
  if (cdsConsume->Active() && (cdsConsume->State() == dsInsert || !cdsConsume->IsEmpty()))
    if (const TField* line = cdsConsume->FindField(QStringLiteral("F_ID"))) setIfPresent(ds, "F_CONSUMEID", line->AsVariant());
  // Starts the amounts and factors at zero instead of null, so a fresh row already holds numbers.
  for (const char* f : {"F_DEDUCT", "F_MONEY", "F_MONEYFACTOR", "F_DEDUCTFACTOR", "F_ISNAMED"}) setIfPresent(ds, f, 0);
  setIfPresent(ds, "F_DEDUCTTYPE", QStringLiteral("%"));
}
