// TShouQianBaApi: the terminal interface of the payment aggregator
// ShouQianBa ("ShouQianBa" in the mobile payment journal). Every operation
// posts one JSON request, signed for the Authorization header with the MD5
// of the body followed by the key (the vendor's for an activation, the
// terminal's otherwise), and reads the reply; the HTTP status is not
// looked at. Empty arguments are left out of the request; a call that gets
// no reply fails with PayEmptyReplyText() as its error. Calls block.
#pragma once
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// The terminal of this workstation, filled by the terminal routines
// (shouqianba_terminal.h) and read by the payment windows.
extern QString ShouQianBaTerminalSn;
extern QString ShouQianBaTerminalKey;
extern QString ShouQianBaDeviceID;

struct TPaySuccessInfo {
  QString reflect, payway, payer_uid, trade_no, total_amount, client_no, sn, finish_time;
  bool IsRefund = false, IsCancel = false, IsPaid = false, IsCreated = false;  // query only
};

struct TShouQianBaPrecreateInfo {
  QString sn, client_sn, payway, order_status, total_amount, reflect, qr_code_image_url;
};

class TShouQianBaApi {
 public:
  // The aggregator's API base: System.ini [ShouQianBa] ApiBase.
  static QString ApiBase();
  static void SetApiBase(const QString& aUrl);

  static bool Activate(const QString& code, const QString& device_id, const QString& _os_info,
                       const QString& sdk_version, const QString& _type, const QString& vendor_sn,
                       const QString& vendor_key, QString& terminal_sn, QString& terminal_key);
  static bool CheckIn(const QString& terminal_sn, const QString& terminal_key, const QString& device_id,
                      const QString& _os_info, const QString& sdk_version, QString& oterminal_sn,
                      QString& oterminal_key);
  static bool Pay(const QString& terminal_sn, const QString& terminal_key, const QString& client_sn,
                  const QString& total_amount, const QString& _payway, const QString& dynamic_id,
                  const QString& subject, const QString& operator_, const QString& _description,
                  const QString& _longitude, const QString& _latitude, const QString& device_id,
                  const QString& _extended, const QString& _reflect, QString& ErrorMsg,
                  TPaySuccessInfo& PaySuccessInfo);
  static bool precreate(const QString& terminal_sn, const QString& terminal_key, const QString& client_sn,
                        const QString& total_amount, const QString& payway, const QString& _sub_payway,
                        const QString& _payer_uid, const QString& subject, const QString& operator_,
                        const QString& _description, const QString& _longitude, const QString& _latitude,
                        const QString& _extended, const QString& _reflect, QString& ErrorMsg,
                        TShouQianBaPrecreateInfo& PrecreateInfo);
  static bool query(const QString& terminal_sn, const QString& terminal_key, const QString& client_no,
                    const QString& sn, QString& ErrorMsg, TPaySuccessInfo& PaySuccessInfo);
  static bool refund(const QString& terminal_sn, const QString& terminal_key, const QString& sn,
                     const QString& refund_request_no, const QString& operator_, const QString& refund_amount,
                     QString& ErrorMsg, TPaySuccessInfo& PaySuccessInfo);
  static bool cancel(const QString& terminal_sn, const QString& terminal_key, const QString& client_no,
                     const QString& sn, QString& ErrorMsg);

  // The signature: MD5 of the UTF-8 body followed by the key, lower-case hex.
  static QString Sign(const QByteArray& aBody, const QString& aKey);
};

// The QR image of a pre-created order appended to aStream (a POST without
// body to the address from "/upay/" on); false when nothing arrived.
bool DownloadQRCodeImage(const QString& url, QByteArray& aStream);
// Capital pinyin of a text as its GB form reads (flags as the spell code:
// 1 whole syllables, 2 "?" for unknown, 4 keep every one-byte character);
// aMaxLength 0 or less is no limit.
QString GetPinyinText(const QString& aText, int aFlags, int aMaxLength);
