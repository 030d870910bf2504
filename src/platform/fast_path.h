#pragma once

// Which fast path this build compiles beside the plain code: SSE2 on x86-64
// (with MSVC too), NEON on little-endian 64-bit ARM, none elsewhere or when
// the build asks for the plain code alone (TILECUT_PLAIN_ONLY), so that it
// can be tested on any machine.
#include "platform/cpu.h"

#if !defined(TILECUT_PLAIN_ONLY) && defined(TILECUT_HAVE_SSE2)
#define TILECUT_FAST_SSE2 1
#elif !defined(TILECUT_PLAIN_ONLY) && defined(__aarch64__) && defined(__ARM_NEON) && \
    defined(__AARCH64EL__)
#define TILECUT_FAST_NEON 1
#endif
