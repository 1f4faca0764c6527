// TDataBaseFile: works out a server's address from one section of
// "System.ini" ([DataBase] for the application server, [HQ] for the head
// office) by the section's address mode, [Section] Type:
//   0  File, the fixed address
//   1  the relay web service's answer for (ID, PWD) at Path, or the address
//      typed in when it has none, followed by File1
//   2  File; publishes ":" File1 to the relay web service at Path
//   3  File; writes this machine's public address, ":" and File1 into the
//      relay database
//   4  the relay database's address for (ID, PWD), or the address typed in,
//      followed by File1; File when that is empty
// Publishing (2, 3) happens only for [DataBase] when asked for. ID, PWD,
// Path and Path1 are enciphered. The relay database is reached with the
// settings of [Transfer] (see transfer_rule.h).
#pragma once
#include <QString>

#include "foundation/wexo_app_info.h"

// The input boxes' caption and prompts.
QString DataBaseFileInputCaption();  // "岚舟软件"
QString ServerAddressPrompt();       // "请输入服务端IP地址"
QString LocalAddressPrompt();        // "请输入本地IP地址"

class TDataBaseFile : public TDataBaseFileResolver {
 public:
  // The address of section aSign of aIniFile (full path). Download
  // failures show message boxes; the NoMsgbox twin returns their text in
  // oMessage instead. Both may ask for an address in an input box. A stored
  // value that cannot be deciphered raises.
  QString GetDataBaseFileName(const QString& aIniFile, const QString& aSign, bool aIsUpdateRemoteIP) override;
  QString GetDataBaseFileNameNoMsgbox(const QString& aIniFile, const QString& aSign, bool aIsUpdateRemoteIP,
                                      QString& oMessage) override;
  // The relay database's settings of [Transfer], deciphered.
  void GetTransferDataBaseInfo(const QString& aIniFile, QString& oDBS, QString& oUser, QString& oPWD,
                               QString& oServer) override;
  // True for the modes 0, 2 and 3 (a missing Type counts as none of them);
  // otherwise only when [Transfer] SERVER is set and this machine's public
  // address can be found.
  bool GetCanConnectServer(const QString& aIniFile, const QString& aSign) override;
  bool GetCanConnectServerNoMsgbox(const QString& aIniFile, const QString& aSign, QString& oMessage) override;
  // This machine's public address from the relay web service at the
  // section's Path; empty when Path is empty or on any error.
  QString GetLocalInternetIP(const QString& aIniFile, const QString& aSign) override;
  QString GetLocalInternetIPNoMsgbox(const QString& aIniFile, const QString& aSign,
                                     QString& oMessage) override;

 private:
  QString Resolve(const QString& aIniFile, const QString& aSign, bool aIsUpdateRemoteIP, bool aShow,
                  QString& oMessage);
  bool CanConnect(const QString& aIniFile, const QString& aSign, bool aShow, QString& oMessage);
  QString LocalInternetIP(const QString& aIniFile, const QString& aSign, bool aShow, QString& oMessage);
};

// Makes TDataBaseFile the resolver that TWexoAppInfo calls; start-up calls
// it once before the first address is resolved.
void InstallDataBaseFileResolver();
