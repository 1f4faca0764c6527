#include "serverlink/data_base_file.h"

#include "foundation/app_info.h"
#include "foundation/wexo_system.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "serverlink/set_internet_form.h"
#include "serverlink/transfer_rule.h"

namespace {

QString Deciphered(const TIniFile& ini, const QString& section, const QString& key) {
  return TWexoSystem::ZarnDecry(ini.ReadString(section, key, QString()), SettingsKey());
}

// The input box of an address; empty when cancelled.
QString AskAddress(const QString& prompt) {
  QString value;
  if (!TMessageBoxHost::Current().InputQuery(nullptr, DataBaseFileInputCaption(), prompt, &value, false))
    return QString();
  return value;
}

// The relay web-service client with or without its message boxes; the
// failure text of the last failed request is kept in Message.
struct TRelayCalls {
  TSetInternetForm Form;
  bool Show;
  QString Message;

  void Keep(const QString& message) {
    if (!message.isEmpty()) Message = message;
  }
  QString InternetIP(const QString& id, const QString& pwd, const QString& path) {
    QString message;
    const QString ip =
        Show ? Form.GetInternetIP(id, pwd, path) : Form.GetInternetIPNoMsgbox(id, pwd, path, message);
    Keep(message);
    return ip;
  }
  QString LocalInternetIP(const QString& path) {
    QString message;
    const QString ip = Show ? Form.GetLocalInternetIP(path) : Form.GetLocalInternetIPNoMsgbox(path, message);
    Keep(message);
    return ip;
  }
  void SetInternetIP(const QString& id, const QString& pwd, const QString& path, const QString& file) {
    QString message;
    if (Show)
      Form.SetInternetIP(id, pwd, path, file);
    else
      Form.SetInternetIPNoMsgbox(id, pwd, path, file, message);
    Keep(message);
  }
};

}  // namespace

QString DataBaseFileInputCaption() { return QStringLiteral(u"岚舟软件"); }
QString ServerAddressPrompt() { return QStringLiteral(u"请输入服务端IP地址"); }
QString LocalAddressPrompt() { return QStringLiteral(u"请输入本地IP地址"); }

QString TDataBaseFile::Resolve(const QString& aIniFile, const QString& aSign, bool aIsUpdateRemoteIP,
                               bool aShow, QString& oMessage) {
  oMessage.clear();
  const TIniFile ini(aIniFile);
  const int type = ini.ReadInteger(aSign, QStringLiteral("Type"), 0);
  const QString file = ini.ReadString(aSign, QStringLiteral("File"), QString());
  if (type == 0) return file;

  const QString file1 = ini.ReadString(aSign, QStringLiteral("File1"), QString());
  const QString id = Deciphered(ini, aSign, QStringLiteral("ID"));
  const QString pwd = Deciphered(ini, aSign, QStringLiteral("PWD"));
  const QString path = Deciphered(ini, aSign, QStringLiteral("Path"));
  const QString path1 = Deciphered(ini, aSign, QStringLiteral("Path1"));
  const bool publish = aIsUpdateRemoteIP && aSign.compare(u"DataBase", Qt::CaseInsensitive) == 0;
  TRelayCalls relay{TSetInternetForm(), aShow, QString()};

  QString result = file;
  switch (type) {
    case 1: {
      QString ip = relay.InternetIP(id, pwd, path);
      if (ip.isEmpty()) ip = AskAddress(ServerAddressPrompt());
      result = ip + file1;
      break;
    }
    case 2:
      if (publish) relay.SetInternetIP(id, pwd, path, u':' + file1);
      break;
    case 3:
      if (publish) {
        QString ip;
        try {
          // A base address that is not set is not asked.
          if (!path.isEmpty()) ip = relay.LocalInternetIP(path);
          if (ip.isEmpty() && !path1.isEmpty()) ip = relay.LocalInternetIP(path1);
        } catch (const std::exception&) {
          ip.clear();
        }
        if (ip.isEmpty()) ip = AskAddress(LocalAddressPrompt());
        try {
          QString message;
          TTransferRule(aIniFile).UpdateIP(id, pwd, ip + u':' + file1, message);
        } catch (const std::exception&) {
          // the write is not reported
        }
      }
      break;
    case 4: {
      QString ip;
      try {
        ip = TTransferRule(aIniFile).GetIP(id, pwd);
      } catch (const std::exception&) {
        ip.clear();
      }
      if (ip.isEmpty()) ip = AskAddress(ServerAddressPrompt());
      result = ip + file1;
      if (result.isEmpty()) result = file;
      break;
    }
    default:
      break;
  }
  oMessage = relay.Message;
  return result;
}

QString TDataBaseFile::GetDataBaseFileName(const QString& aIniFile, const QString& aSign,
                                           bool aIsUpdateRemoteIP) {
  QString message;
  return Resolve(aIniFile, aSign, aIsUpdateRemoteIP, true, message);
}

QString TDataBaseFile::GetDataBaseFileNameNoMsgbox(const QString& aIniFile, const QString& aSign,
                                                   bool aIsUpdateRemoteIP, QString& oMessage) {
  return Resolve(aIniFile, aSign, aIsUpdateRemoteIP, false, oMessage);
}

void TDataBaseFile::GetTransferDataBaseInfo(const QString& aIniFile, QString& oDBS, QString& oUser,
                                            QString& oPWD, QString& oServer) {
  const TIniFile ini(aIniFile);
  const QString section = QStringLiteral("Transfer");
  oDBS = Deciphered(ini, section, QStringLiteral("DBS"));
  oUser = Deciphered(ini, section, QStringLiteral("User"));
  oPWD = Deciphered(ini, section, QStringLiteral("PWD"));
  oServer = Deciphered(ini, section, QStringLiteral("SERVER"));
}

bool TDataBaseFile::CanConnect(const QString& aIniFile, const QString& aSign, bool aShow, QString& oMessage) {
  oMessage.clear();
  const int type = TIniFile(aIniFile).ReadInteger(aSign, QStringLiteral("Type"), 5);
  if (type == 0 || type == 2 || type == 3) return true;
  QString dbs, user, pwd, server;
  GetTransferDataBaseInfo(aIniFile, dbs, user, pwd, server);
  if (server.isEmpty()) return false;
  return !LocalInternetIP(aIniFile, aSign, aShow, oMessage).isEmpty();
}

bool TDataBaseFile::GetCanConnectServer(const QString& aIniFile, const QString& aSign) {
  QString message;
  return CanConnect(aIniFile, aSign, true, message);
}

bool TDataBaseFile::GetCanConnectServerNoMsgbox(const QString& aIniFile, const QString& aSign,
                                                QString& oMessage) {
  return CanConnect(aIniFile, aSign, false, oMessage);
}

QString TDataBaseFile::LocalInternetIP(const QString& aIniFile, const QString& aSign, bool aShow,
                                       QString& oMessage) {
  oMessage.clear();
  try {
    const QString path = Deciphered(TIniFile(aIniFile), aSign, QStringLiteral("Path"));
    if (path.isEmpty()) return QString();
    TRelayCalls relay{TSetInternetForm(), aShow, QString()};
    const QString ip = relay.LocalInternetIP(path);
    oMessage = relay.Message;
    return ip;
  } catch (const std::exception&) {
    return QString();
  }
}

QString TDataBaseFile::GetLocalInternetIP(const QString& aIniFile, const QString& aSign) {
  QString message;
  return LocalInternetIP(aIniFile, aSign, true, message);
}

QString TDataBaseFile::GetLocalInternetIPNoMsgbox(const QString& aIniFile, const QString& aSign,
                                                  QString& oMessage) {
  return LocalInternetIP(aIniFile, aSign, false, oMessage);
}

void InstallDataBaseFileResolver() {
  static TDataBaseFile resolver;
  TDataBaseFileResolver::Install(&resolver);
}
