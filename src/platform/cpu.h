#pragma once

// SSE2 is part of every x86-64 CPU. GCC and Clang say so with __SSE2__; MSVC
// never defines that macro, only _M_X64 (also for ARM64EC, which emulates
// x86-64 and has SSE2 too).
#if defined(__SSE2__) || defined(_M_X64)
#define TILECUT_HAVE_SSE2 1
#endif
