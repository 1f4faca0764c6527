// This workstation's own settings as the system parameter window keeps
// them: the keys of "System.ini" and the restart command.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "admin/installed_printers.h"

enum class TLocalKind { Flag, Integer, Text };

enum class TLocalPage { Local, Other };  // "本地配置" or "其它配置"

struct TLocalSetting {
  const char* Section;
  const char* Key;
  TLocalKind Kind;
  const char* Default;  // UTF-8
  bool Written;         // false: shown only
  int AppKey = -1;      // a TAppInfoKey: the key is TAppInfo's row, written through it
  // How the window shows it: its control's caption, the group it opens
  // (none: it joins the group above; "": a group without a title) and its page.
  const char16_t* Caption = u"";
  const char16_t* Group = nullptr;
  TLocalPage Page = TLocalPage::Local;
};

// The keys of "本地配置" and "其它配置", in the order they are written
// (IsLock and LockSec first).
const std::vector<TLocalSetting>& LocalSettingTable();

// The values by key, as text: a flag "1" or "0".
using TLocalValues = std::map<QString, QString>;

// Reads every key with its default (a flag that is not a number counts as
// missing); an empty workstation name shows the computer name.
TLocalValues LoadLocalSettings();
// Checks, then writes every written key. A LockSec that is not a number
// writes nothing and answers why; else "保存成功!". A non-empty workstation
// name becomes CurrentWorkstationName.
QString SaveLocalSettings(const TLocalValues& aValues, bool& oSaved);


// The background switches are the background service's own table
// (mainwindow/background_schedule.h), read and written by both windows.

// The restart of the shop's other workstations: the server's new value in
// [AutoUpdate] RebootValue; the message to show.
QString RequestRestart();
