# Cross build for 64-bit ARM Linux with Debian's cross compiler; programs
# and tests run under qemu-user with the cross C library as their root.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(tilecut_target aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
