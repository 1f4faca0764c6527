// AddressSanitizer's default options of the project's test and benchmark
// programs: included once per program, by the file that holds its main() or
// its run. The leak check at exit read a bogus block of the main thread's
// dynamic TLS now and then (clang 14's runtime with glibc 2.36) and crashed.
// Without the interception the blocks are found as the heap blocks they
// are, through the thread's vector of TLS blocks; ASAN_OPTIONS can still set
// it.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WEXO_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define WEXO_ASAN 1
#endif
#ifdef WEXO_ASAN
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
