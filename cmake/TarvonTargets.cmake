# Shared build settings and the small functions every folder uses to
# declare its targets. Each source folder compiles every .cpp it holds,
# so adding a class is adding its file pair.

add_library(tarvon_settings INTERFACE)
target_compile_options(tarvon_settings INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  $<$<BOOL:${TARVON_WERROR}>:-Werror>)
target_include_directories(tarvon_settings INTERFACE ${PROJECT_SOURCE_DIR}/source)

if(TARVON_SANITIZE)
  target_compile_options(tarvon_settings INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tarvon_settings INTERFACE -fsanitize=address,undefined)
endif()

# tarvon_folder_sources(<var> <dir>...): every .cpp directly in the folders.
function(tarvon_folder_sources var)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  set(${var} ${all} PARENT_SCOPE)
endfunction()

# The AVX2 copies of the lane kernels (tarvon2/dsp/base/CpuDispatch.h):
# sources named *Avx2.cpp. No contraction of multiply and add, so the copy
# rounds exactly as the plain one; the rest of the build stays plain x86-64.
# Optimised builds take these copies at -O3 whatever their level, so the
# compiler's vectoriser weighs their loops in full (-O2 takes only the
# cheapest); they are written for it.
# The AVX-512 copies (sources named *Avx512.cpp) likewise, with AVX-512F.
set(TARVON_AVX2_OPTIONS -mavx2 -mfma -ffp-contract=off $<$<NOT:$<CONFIG:Debug>>:-O3>)
set(TARVON_AVX512_OPTIONS -mavx512f ${TARVON_AVX2_OPTIONS})
function(tarvon_mark_avx2_sources)
  foreach(src ${ARGN})
    if(src MATCHES "Avx2\\.cpp$")
      set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS "${TARVON_AVX2_OPTIONS}")
    elseif(src MATCHES "Avx512\\.cpp$")
      set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS "${TARVON_AVX512_OPTIONS}")
    endif()
  endforeach()
endfunction()

# tarvon_library(<name> FOLDERS <dir>... [LINKS <target>...])
# A static library of the folders' sources; a folder with no sources yet
# still gives a usable (interface-only) target so dependants can link it.
function(tarvon_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINKS;DEFINES" ${ARGN})
  tarvon_folder_sources(srcs ${ARG_FOLDERS})
  tarvon_mark_avx2_sources(${srcs})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC tarvon_settings ${ARG_LINKS})
    target_compile_definitions(${name} PUBLIC ${ARG_DEFINES})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tarvon_settings ${ARG_LINKS})
    target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
  endif()
endfunction()

# tarvon_test(<name> FOLDERS <dir>... LINKS <target>... [LABELS <label>...])
# One GoogleTest executable for a test folder; each test case becomes a CTest test.
find_package(GTest REQUIRED)
include(GoogleTest)
function(tarvon_test name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINKS;LABELS" ${ARGN})
  tarvon_folder_sources(srcs ${ARG_FOLDERS})
  # A test folder that lost its sources (moved, renamed) must not quietly
  # take its tests out of the suite.
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no test sources in ${ARG_FOLDERS}")
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE tarvon_settings ${ARG_LINKS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    TARVON_BINARY_DIR="${PROJECT_BINARY_DIR}"
    TARVON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
