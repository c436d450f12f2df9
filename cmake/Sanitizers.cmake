# The sanitizer build (preset asan): AddressSanitizer with LeakSanitizer, and
# UndefinedBehaviorSanitizer, whose first report ends the program. The preset optimises (-O1,
# asserts kept) so a soak of the main scene fits in CI; debug information and frame pointers
# keep the stacks whole.
if(NOT ULB_SANITIZE)
  return()
endif()

add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer -fno-optimize-sibling-calls)
add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)

# Every program of this build keeps the libraries it opens at run time (ulb_link_whole).
add_library(ulb_keep_loaded OBJECT ${PROJECT_SOURCE_DIR}/tests/sanitizers/keep_loaded.cpp)

# What every test of this build runs with (tests/CMakeLists.txt): leaks fail the run unless
# tests/sanitizers/lsan.supp lists them, and a UBSan report comes with its stack.
set(ULB_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0")
