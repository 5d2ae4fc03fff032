// QM_UNDER_ASAN is defined where the address sanitizer is built in (gcc
// names it with a macro, clang answers through __has_feature): what a test
// measures of the heap or the page tables differs under it.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QM_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_UNDER_ASAN 1
#endif
#endif
