# Cross build for big-endian s390x Linux with Debian's cross compiler;
# programs and tests run under qemu-user with the cross C library as root.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(tilecut_target s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
