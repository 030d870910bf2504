#pragma once

// Which fast path this build compiles beside the plain code: SSE2 on x86-64,
// NEON on little-endian 64-bit ARM, none elsewhere or when the build asks
// for the plain code alone (TILECUT_PLAIN_ONLY), so that it can be tested
// on any machine.
#if !defined(TILECUT_PLAIN_ONLY) && defined(__SSE2__)
#define TILECUT_FAST_SSE2 1
#elif !defined(TILECUT_PLAIN_ONLY) && defined(__aarch64__) && defined(__ARM_NEON) && \
    defined(__AARCH64EL__)
#define TILECUT_FAST_NEON 1
#endif
