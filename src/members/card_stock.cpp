#include "members/card_stock.h"

#include "cards/card_content.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/card_manger_rule_client.h"

namespace {

const QString StockNormal = QStringLiteral(u"正常");

QString StockText(const TClientDataSet& aData, const char* aField) {
  const TField* f = aData.FindField(QLatin1String(aField));
  return f && !f->IsNull() ? f->AsString() : QString();
}

void StockPut(TClientDataSet& aData, const char* aField, const QString& aValue) {
  if (TField* f = aData.FindField(QLatin1String(aField)); f && !aValue.isEmpty()) f->SetAsString(aValue);
}

bool StockHasValue(const TClientDataSet& aData, const char* aField, const QString& aValue) {
  auto& data = const_cast<TClientDataSet&>(aData);
  if (aValue.isEmpty() || !data.Active()) return false;
  const TField* f = data.FindField(QLatin1String(aField));
  if (!f) return false;
  const int column = f->Index();
  for (int row = 0; row < data.RecordCount(); ++row)
    if (data.ValueAt(row, column).toString() == aValue) return true;
  return false;
}

}  // namespace

QStringList CardStock::Kinds() { return {KindID, KindIC, KindM1}; }

void CardStock::Load(TClientDataSet& aStock, const QString& aShopID) {
  aStock.Close();
  aStock.SetData(TCardMangerRuleClient().GetByShop(aShopID));
}

bool CardStock::HasNumber(const TClientDataSet& aStock, const QString& aID) {
  return StockHasValue(aStock, "F_ID", aID);
}

bool CardStock::HasSerial(const TClientDataSet& aStock, const QString& aSerial) {
  return StockHasValue(aStock, "F_INTERNALCARDID", aSerial);
}

void CardStock::AppendRow(TClientDataSet& aStock, const QString& aID, const QString& aKind,
                          const QString& aShop, const QString& aSerial) {
  aStock.Append();
  StockPut(aStock, "F_ID", aID);
  StockPut(aStock, "F_SHOPID", aShop);
  StockPut(aStock, "F_STATE", StockNormal);
  StockPut(aStock, "F_TYPE", aKind);
  StockPut(aStock, "F_INTERNALCARDID", aSerial);
  aStock.FieldByName(QStringLiteral("F_DATETIME"))->SetValue(Variant(TDateTime::Now()));
  StockPut(aStock, "F_USERID", LoginUserName);
  aStock.Post();
}

bool CardStock::Save(TClientDataSet& aStock, QString& oMessage) {
  aStock.CheckBrowseMode();
  if (aStock.ChangeCount() == 0) return true;
  int errors = 0;
  TCardMangerRuleClient().Save(aStock.Delta(), errors, oMessage);
  if (errors != 0) return false;
  aStock.MergeChangeLog();
  return true;
}

void CardStock::DropNewRow(TClientDataSet& aStock, const QString& aID) {
  if (aStock.Locate(QStringLiteral("F_ID"), Variant(aID)) && aStock.UpdateStatus() == usInserted)
    aStock.RevertRecord();
}

TBatchCardIssue::TBatchCardIssue(TClientDataSet& aStock)
    : FStock(aStock), FList(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardManger"))) {
  FList->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 20, true);
  FList->FieldDefs().Add(QStringLiteral("F_INTERNALCARDID"), ftString, 30);
  FList->FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  FList->FieldDefs().Add(QStringLiteral("F_TYPE"), ftString, 10);
  FList->FieldDefs().Add(QStringLiteral("F_STATE"), ftString, 10);
  FList->FieldDefs().Add(QStringLiteral("F_SHOPID"), ftString, 10);
  FList->FieldDefs().Add(QStringLiteral("F_USERID"), ftString, 10);
  FList->FieldDefs().Add(QStringLiteral("F_ISSucceed"), ftInteger);
  FList->CreateDataSet();
}

TBatchCardIssue::~TBatchCardIssue() = default;

int TBatchCardIssue::Count() const { return FList->RecordCount(); }

bool TBatchCardIssue::Goto(int aPos) const {
  if (aPos < 1 || aPos > FList->RecordCount()) return false;
  FList->SetRecNo(aPos);
  return true;
}

QString TBatchCardIssue::NumberAt(int aPos) const {
  return Goto(aPos) ? StockText(*FList, "F_ID") : QString();
}

bool TBatchCardIssue::IssuedAt(int aPos) const {
  return Goto(aPos) && StockText(*FList, "F_ISSucceed") == u"1";
}

QString TBatchCardIssue::Generate(const TCardNumberBatch& aBatch, const QString& aShop,
                                  const QString& aKind) {
  FList->EmptyDataSet();
  QStringList numbers;
  const QString failure = CardNumberRun(
      aBatch, numbers, [this](const QString& aNumber) { return CardStock::HasNumber(FStock, aNumber); });
  const TDateTime now = TDateTime::Now();
  for (const QString& n : numbers) {
    FList->Append();
    StockPut(*FList, "F_ID", n);
    StockPut(*FList, "F_SHOPID", aShop);
    StockPut(*FList, "F_STATE", StockNormal);
    StockPut(*FList, "F_TYPE", aKind);
    FList->FieldByName(QStringLiteral("F_DATETIME"))->SetValue(Variant(now));
    StockPut(*FList, "F_USERID", LoginUserName);
    FList->FieldByName(QStringLiteral("F_ISSucceed"))->SetAsInteger(0);
    FList->Post();
  }
  FList->First();
  return failure;
}

bool TBatchCardIssue::StartRun() {
  if (FList->IsEmpty()) return false;
  FList->First();
  while (!FList->Eof()) {
    if (StockText(*FList, "F_ISSucceed") == u"1")
      FList->Delete();
    else
      FList->Next();
  }
  FList->MergeChangeLog();
  FList->First();
  return !FList->IsEmpty();
}

bool TBatchCardIssue::Step(int aPos, const QString& aKind, QString& ioWriteField) {
  if (aKind == CardStock::KindID) return IDCardStep(aPos, ioWriteField.trimmed());
  return WrittenCardStep(aPos, aKind, ioWriteField);
}

bool TBatchCardIssue::IDCardStep(int aPos, const QString& aSerial) {
  if (!Goto(aPos)) return false;
  const QString kind = CardStock::KindID, number = StockText(*FList, "F_ID");
  if (aSerial.isEmpty()) {
    AppInfo(kind + QStringLiteral(u"序列号不能为空！"));
    return false;
  }
  if (CardStock::HasNumber(FStock, number)) {
    AppInfo(kind + u'[' + number + QStringLiteral(u"]已存在！"));
    return false;
  }
  if (CardStock::HasSerial(FStock, aSerial))
    return AppAsk(QStringLiteral(u"该卡号序列号已存在，是否跳过该卡号继续发卡？"), true);
  return SaveRow(aPos, kind, aSerial);
}

bool TBatchCardIssue::WrittenCardStep(int aPos, const QString& aKind, QString& ioWriteField) {
  if (!Goto(aPos)) return false;
  TICardReader reader;
  const QString number = StockText(*FList, "F_ID");
  const QString serial = aKind == CardStock::KindM1 ? reader.ShowCardSNR() : QString();
  ioWriteField = aKind == CardStock::KindM1 ? serial : number;
  if (!reader.CheckCard()) {
    AppInfo(QStringLiteral(u"未检测到") + aKind + QStringLiteral(u"或IC卡设置中配置不正确！"));
    return false;
  }
  QString onCard;
  if (reader.ReadAsciiData(onCard) && !IsBlankCardText(onCard) &&
      TCardMangerRuleClient().CheckInternalCardID(onCard.trimmed())) {
    AppInfo((UseViewCard ? QStringLiteral(u"可视卡") : aKind) + QStringLiteral(u"内已存在卡号[") +
            onCard.trimmed() + QStringLiteral(u"],请检查!"));
    return true;
  }
  if (!UseViewCard) {
    QString content;
    if (reader.ReadEncryptAsciiData(content, CardContentKey(SystemParameter.CardPassword)) &&
        TICardContent::IsReadable(TICardContent::Split(content)) &&
        !AppAsk(QStringLiteral(u"该卡内已有会员数据，要覆盖吗？"), true))
      return false;
  }
  // A number the stock holds already is asked about before the card is
  // written, so that a skipped number leaves the card blank.
  if (CardStock::HasNumber(FStock, number))
    return AppAsk(QStringLiteral(u"该卡号已存在，是否跳过该卡号继续发卡？"), true);
  if (!reader.WriteAsciiData(number)) {
    if (!UseViewCard)
      return AppAsk(QStringLiteral(u"写") + aKind + QStringLiteral(u"出错,请检查") + aKind +
                        QStringLiteral(u"设备是否正常!是否继续？"),
                    true);
    const bool goOn = AppAsk(QStringLiteral(u"写可视卡出错,请检查可视卡设备是否正常!是否继续？"), true);
    reader.EjectCard();
    return goOn;
  }
  if (UseViewCard) reader.EjectCard();
  return SaveRow(aPos, aKind, serial);
}

bool TBatchCardIssue::SaveRow(int aPos, const QString& aKind, const QString& aSerial) {
  Goto(aPos);
  const QString number = StockText(*FList, "F_ID");
  CardStock::AppendRow(FStock, number, aKind, StockText(*FList, "F_SHOPID"), aSerial);
  QString message;
  if (!CardStock::Save(FStock, message)) {
    // The refused row is dropped, so that the next card's save does not
    // send it again.
    CardStock::DropNewRow(FStock, number);
    return AppAsk(QStringLiteral(u"有错误产生，请检查！") + message + QStringLiteral(u"是否继续发卡？"),
                  true);
  }
  Goto(aPos);
  FList->Edit();
  FList->FieldByName(QStringLiteral("F_ISSucceed"))->SetAsInteger(1);
  FList->Post();
  return true;
}
