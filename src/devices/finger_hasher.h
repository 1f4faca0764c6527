// The process-wide cipher of stored reader templates.
#pragma once
#include "platform/finger_cipher.h"

// The process-wide hasher, keyed from System.ini when first used.
const TFingerHasher& FingerHasher();
