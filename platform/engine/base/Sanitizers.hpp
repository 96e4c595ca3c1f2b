#pragma once
// KZ_ADDRESS_SANITIZER is 1 in address-sanitizer builds. Storage that is recycled instead of
// freed (coroutine frames, packet fields) goes straight back to the heap there, so a use after
// the end is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define KZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KZ_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KZ_ADDRESS_SANITIZER
#define KZ_ADDRESS_SANITIZER 0
#endif
