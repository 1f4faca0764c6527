// TServicePhoto: the notices to the camera service. The camera service does
// not run on this machine: it is never enabled nor online, so a notice is
// only written to the daily log when the service's logging is on.
#pragma once

class TServicePhoto {
 public:
  static bool IsEnabled() { return false; }
  static bool IsOnLine() { return false; }
  static bool LogEnabled();
  static void SetLogEnabled(bool aValue);

  // Tells the service the logged-in operator (LoginUserName) and
  // CurrentShopID. Never raises.
  static void SendSetUserShopID();
};
