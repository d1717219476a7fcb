// MARVODA_ASAN is 1 in builds under the address checker (fuzzing, checked builds), whose own
// memory and fault hooks a child process must not be capped or reported by like the program's.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARVODA_ASAN 1
#endif
#endif
#if !defined(MARVODA_ASAN) && defined(__SANITIZE_ADDRESS__)
#define MARVODA_ASAN 1
#endif
