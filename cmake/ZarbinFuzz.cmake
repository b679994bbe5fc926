# The libFuzzer targets (ZARBIN_FUZZ=ON, clang only): every library is built instrumented for the
# fuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer, so the fuzzer sees their branches
# and any fault stops it. `make fuzz` configures this in its own build folder and runs the targets.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ZARBIN_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# zarbin_fuzz_target(name source libraries...)
function(zarbin_fuzz_target name source)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

function(zarbin_fuzz_targets)
  # The template reader, the expression language and the layout.
  zarbin_fuzz_target(report_fuzz ${PROJECT_SOURCE_DIR}/tests/core/printing/fuzz/report_fuzz.cc core_printing Qt6::Gui)
  # The readers of suppliers' price lists.
  zarbin_fuzz_target(price_list_fuzz ${PROJECT_SOURCE_DIR}/tests/core/catalogues/fuzz/price_list_fuzz.cc
    core_catalogues)
endfunction()
