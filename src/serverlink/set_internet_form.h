// TSetInternetForm: the client of the relay web service. Each request is one
// plain HTTP GET; an answer is a small well-formed page whose /html/body
// text is the address. Every method has a NoMsgbox twin that returns its
// failure text in oMessage instead of showing it.
//
// The relay's password travels in the request's query, as the relay
// expects: request addresses are therefore never logged or shown.
#pragma once
#include <QByteArray>
#include <QString>

// The texts the client shows.
QString RelayParameterErrorText();  // "参数出错,请检查!"
QString RelayDownloadFailedText();  // "网络出错,下载失败。..." with the maker's website

class TSetInternetForm {
 public:
  // Downloads aRemotePathName into the file aLocalPathName. An empty
  // address shows "参数出错,请检查!"; a failed request (no answer, an HTTP
  // error status, a file that cannot be written) shows the download failure
  // text. Both answer false and leave the local file untouched.
  bool GetHttpFile(const QString& aLocalPathName, const QString& aRemotePathName);
  bool GetHttpFileNoMsgbox(const QString& aLocalPathName, const QString& aRemotePathName, QString& oMessage);

  // The server address registered at the relay aPath for (aID, aPwd);
  // empty when the relay gives none or cannot be reached.
  QString GetInternetIP(const QString& aID, const QString& aPwd, const QString& aPath);
  QString GetInternetIPNoMsgbox(const QString& aID, const QString& aPwd, const QString& aPath,
                                QString& oMessage);

  // The public address from which this machine reaches the relay aPath.
  QString GetLocalInternetIP(const QString& aPath);
  QString GetLocalInternetIPNoMsgbox(const QString& aPath, QString& oMessage);

  // Publishes aFile for (aID, aPwd) at the relay aPath; true when the relay
  // answered.
  bool SetInternetIP(const QString& aID, const QString& aPwd, const QString& aPath, const QString& aFile);
  bool SetInternetIPNoMsgbox(const QString& aID, const QString& aPwd, const QString& aPath,
                             const QString& aFile, QString& oMessage);

  // The request addresses, the query values percent-encoded.
  static QString LookupAddress(const QString& aPath, const QString& aID, const QString& aPwd);
  static QString PublicAddressAddress(const QString& aPath);
  static QString PublishAddress(const QString& aPath, const QString& aID, const QString& aPwd,
                                const QString& aFile);
  // The text of /html/body of a well-formed page, trimmed; empty when the
  // page is not well-formed or has no such element.
  static QString BodyText(const QByteArray& page);

 private:
  // Downloads aRemote into a temporary file of its own, removed before it
  // returns, and answers the page's body text.
  QString ReadAnswer(const QString& aRemote, bool aShow, QString& oMessage);
  // Downloads aRemote into a temporary file and removes it again.
  bool Publish(const QString& aRemote, bool aShow, QString& oMessage);
  bool Download(const QString& aLocal, const QString& aRemote, bool aShow, QString& oMessage);
};
