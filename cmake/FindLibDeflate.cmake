# Finds libdeflate: its header, libdeflate.h, and its library. Defines the
# imported target LibDeflate::LibDeflate and LibDeflate_FOUND,
# LibDeflate_VERSION, LibDeflate_INCLUDE_DIR and LibDeflate_LIBRARY.
#
# On Windows the static library comes first, so that the programs stay
# self-contained: libdeflate.a as scripts/install-deps.sh installs it for
# MinGW-w64, or libdeflatestatic.lib as libdeflate's own build names it; a
# DLL's import library last (libdeflate.h declares functions alone, which
# link through it without LIBDEFLATE_DLL).
find_path(LibDeflate_INCLUDE_DIR libdeflate.h)
if(WIN32)
  set(libdeflate_names libdeflate.a deflatestatic deflate)
else()
  set(libdeflate_names deflate)
endif()
find_library(LibDeflate_LIBRARY NAMES ${libdeflate_names})
mark_as_advanced(LibDeflate_INCLUDE_DIR LibDeflate_LIBRARY)

if(LibDeflate_INCLUDE_DIR AND EXISTS ${LibDeflate_INCLUDE_DIR}/libdeflate.h)
  file(STRINGS ${LibDeflate_INCLUDE_DIR}/libdeflate.h libdeflate_version_line
       REGEX "^#define LIBDEFLATE_VERSION_STRING[ \t]+\"[^\"]*\"")
  string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" LibDeflate_VERSION "${libdeflate_version_line}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(LibDeflate
  REQUIRED_VARS LibDeflate_LIBRARY LibDeflate_INCLUDE_DIR
  VERSION_VAR LibDeflate_VERSION)

if(LibDeflate_FOUND AND NOT TARGET LibDeflate::LibDeflate)
  add_library(LibDeflate::LibDeflate UNKNOWN IMPORTED)
  set_target_properties(LibDeflate::LibDeflate PROPERTIES
    IMPORTED_LOCATION ${LibDeflate_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${LibDeflate_INCLUDE_DIR})
endif()
