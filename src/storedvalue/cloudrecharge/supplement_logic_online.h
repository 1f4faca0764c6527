// TSupplementLogicOnline: a member recharge in cloud mode. It prepares the
// recharge in the same steps as TSupplementLogic (the records TUIValue,
// TFullValue and TResultValue are that logic's, with the same 23 error
// kinds), then sends it to the cloud member service as a signed and
// enciphered request ("supplement/offline-system/add" or ".../modify"), and
// reverses a recharge there (".../cancel"). The datasets are changed locally
// so that the window can show, print and write the card; only the request's
// fields leave the workstation, and no balance log row goes with them.
#pragma once
#include <QString>
#include <memory>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "storedvalue/recharge/supplement_logic.h"

class TJsonValue;

// The body of an add; its fields are the JSON pairs, in this order.
struct AddSupplementDTO {
  TDateTime dateTime;
  Currency money;
  QString supplementType;
  Currency canCostMoney, arrearsMoney, creditMoney;
  QString shopId, clientId, remark, cardTypeId, paymentType, employeeInfo;
  QString supplementWorkersDetail = QStringLiteral("[]"), supplementPaymentsDetail = QStringLiteral("[]"),
          supplementByTimesDetail = QStringLiteral("[]");
  QString sign;
  // aSigning: the pairs the signature covers (empty texts left out).
  TJsonValue ToJson(bool aSigning = false) const;
};

// The body of a modify.
struct EditSupplementDTO {
  QString id;
  TDateTime dateTime;
  QString workerDeduct;
  Currency deduct;
  QString shopId, supplementType;
  QString supplementWorkersDetail = QStringLiteral("[]"), supplementPaymentsDetail = QStringLiteral("[]");
  QString sign;
  TJsonValue ToJson(bool aSigning = false) const;
  // Kept for the share-change log row, written once the cloud took it.
  bool SharesChanged = false;
  QString ShareChangeText, SupplementAutoID;
};

// The body of a cancel, plain JSON and unsigned.
struct CancelSupplementDTO {
  QString id;
  TDateTime dateTime;
  QString userId, shopId;
  TJsonValue ToJson() const;
};

class TSupplementLogicOnline {
 public:
  TSupplementLogicOnline() = delete;

  // Prepares a new recharge in the datasets and makes its request; no
  // request after a refusal (in oResult) or with aValues.AutoID set.
  static std::unique_ptr<AddSupplementDTO> BuildAddDTO(const TSupplementDataSets& d, const TUIValue& aUIValue,
                                                       const TSupplementAddValues& aValues, TFullValue& aFullValue,
                                                       TResultValue& oResult);
  // Signs, enciphers and posts: 200 etSuccessAndClose, else SaveWrong with
  // the reply body. A 401 logs in again once (its errors swallowed).
  static void SaveAdd(std::unique_ptr<AddSupplementDTO> aDTO, TResultValue& oResult);
  // The shares of a saved recharge recomputed, their change logged, and the
  // modify request: etBuildSupplementSuccess, or etFactor / etSaveEditWrong.
  static std::unique_ptr<EditSupplementDTO> BuildEditDTO(const TSupplementDataSets& d, const TUIValue& aUIValue,
                                                         TResultValue& oResult);
  // 200 etSaveEditSuccess, else etSaveEditWrong with the reply body.
  static void SaveDataByEdit(std::unique_ptr<EditSupplementDTO> aDTO, TResultValue& oResult);
  // The reversal's key ("stringResult"); empty when the reply has none.
  // Another status than 200 raises EQuornaException.
  static QString CancelSupplement(const CancelSupplementDTO& aDTO);
  // The cloud reversal of the recharge journal's current row (aRecharge):
  // with aIsAWoker a top-up is refused and the operator asked first. The
  // reversal's key, the camera's next snapshots filed under it and its
  // record ended; empty after a refusal, or after the cloud's error and
  // "反充值失败" (that text with aIsAWoker only).
  static QString CancelSupplementOfRow(TClientDataSet* aRecharge, bool aIsAWoker = true);

  // The signed text ("name=value&...&key=<key>") and its MD5 (upper-case).
  static QString SignText(const TJsonValue& aPairs, bool aModify, const QString& aKey);
  static QString Sign(const TJsonValue& aPairs, bool aModify);
  // The request body: the whole JSON enciphered with the settings key.
  static QString Body(const TJsonValue& aRequest);
};
