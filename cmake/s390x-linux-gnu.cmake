# Cross build for big-endian s390x Linux with Debian's cross compiler;
# programs and tests run under qemu-user with the cross C library as root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(tilecut_target s390x-linux-gnu)
set(CMAKE_C_COMPILER ${tilecut_target}-gcc)
set(CMAKE_CXX_COMPILER ${tilecut_target}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${tilecut_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(tilecut_qemu qemu-s390x REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${tilecut_qemu} -L /usr/${tilecut_target})
