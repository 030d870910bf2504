# The body of a cross build with a Debian cross compiler for
# ${tilecut_target}: the compilers, the target's roots for libraries and
# headers, and qemu-user running programs and tests with the cross C library
# as their root. Included by the toolchain file of each target.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${tilecut_target}-gcc)
set(CMAKE_CXX_COMPILER ${tilecut_target}-g++)
# The cross C library's root, then the prefix (include/, lib/) where
# scripts/install-deps.sh builds the libraries that the target needs beyond
# it: libdeflate. Only these: the build machine's own libraries and headers
# stay out of reach.
set(CMAKE_FIND_ROOT_PATH /usr/${tilecut_target} /opt/tilecut-deps/${tilecut_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(tilecut_qemu qemu-${CMAKE_SYSTEM_PROCESSOR} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${tilecut_qemu} -L /usr/${tilecut_target})
