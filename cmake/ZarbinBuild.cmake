# How every target is compiled: warnings, debug information, precompiled headers and the compiler
# cache. Measured on 2 cores, most of a clean build is parsing the same Qt and GoogleTest headers
# for each file and writing full debug information nobody reads; these settings cut both.

option(ZARBIN_WERROR "Treat compiler warnings as errors (CI builds with it; a user's newer compiler never breaks make run)" OFF)
option(ZARBIN_PCH "Precompile the Qt and GoogleTest headers of each library and test program" ON)

add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast)
if(ZARBIN_WERROR)
  add_compile_options(-Werror)
endif()

# The default build keeps line tables and function names (enough for a backtrace) but not the
# full description of every local variable: a third of the compile time went into that. A Debug
# build (make test-asan) stays fully debuggable.
if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  string(REPLACE "-g" "-g1" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
endif()

# A compiler cache, when the machine has one. Precompiled headers need the sloppiness below; the
# base folder and not hashing the build folder (debug information names it) let build folders of other
# checkouts (git worktrees) share the cache.
find_program(ZARBIN_CCACHE ccache)
if(ZARBIN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  get_filename_component(ZARBIN_CCACHE_BASEDIR "${PROJECT_SOURCE_DIR}/.." ABSOLUTE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    "CCACHE_BASEDIR=${ZARBIN_CCACHE_BASEDIR}" "CCACHE_NOHASHDIR=1" ${ZARBIN_CCACHE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  endif()
endif()

# mold links the large test programs in a fraction of the time of the default linker.
find_program(ZARBIN_MOLD mold)
if(ZARBIN_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1)
  add_link_options(-fuse-ld=mold)
endif()

# The headers precompiled for each kind of target: what nearly every file of the kind includes.
set(ZARBIN_PCH_CORE <QString> <QStringList> <QVariant> <QDate> <QDateTime> <QHash> <QMap> <QByteArray>
  <QObject> <vector> <map> <memory> <optional> <functional> <algorithm>)
set(ZARBIN_PCH_UI ${ZARBIN_PCH_CORE} <QtWidgets>)
set(ZARBIN_PCH_TESTS ${ZARBIN_PCH_CORE} <gtest/gtest.h>)
set(ZARBIN_PCH_UI_TESTS ${ZARBIN_PCH_UI} <QtTest> <gtest/gtest.h>)

# zarbin_precompile(target CORE|UI|TESTS|UI_TESTS)
function(zarbin_precompile target kind)
  if(ZARBIN_PCH)
    target_precompile_headers(${target} PRIVATE ${ZARBIN_PCH_${kind}})
  endif()
endfunction()
