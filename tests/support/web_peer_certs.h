// PEM texts of the web peers' test certificates (web_peer_certs.cpp).
#pragma once

extern const char* const kTestCaCert;
extern const char* const kTestServerCert;
extern const char* const kTestServerKey;
extern const char* const kTestOtherHostCert;
extern const char* const kTestOtherHostKey;
extern const char* const kTestRogueCert;
extern const char* const kTestRogueKey;
