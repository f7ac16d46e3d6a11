# The arithmetic of the computation: x87 extended precision (a 64-bit significand). Where the
# compiler's long double is that format it is used; elsewhere (a double on MSVC, quad precision
# on ARM64 and WebAssembly) a software type of the same format and rounding takes its place
# (src/thermo/soft_extended.h: integer arithmetic with unsigned __int128, which GCC, Clang and
# Emscripten have and MSVC has not; Boost.Multiprecision, header-only, for constants and hard
# logarithms). ZELK_SOFT_EXTENDED=ON takes the software type even where long double would do,
# so that both can be compared on one machine.
option(ZELK_SOFT_EXTENDED
       "Compute with the software 80-bit type even where long double has a 64-bit significand"
       OFF)

include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64);
int main() { return 0; }
]] ZELK_LONG_DOUBLE_IS_EXTENDED)

if(ZELK_SOFT_EXTENDED OR NOT ZELK_LONG_DOUBLE_IS_EXTENDED)
  find_package(Boost 1.74 REQUIRED)
  set(ZELK_REAL_IS_SOFT ON)
  message(STATUS "Zelk computes with the software 80-bit type (integer arithmetic; Boost.Multiprecision for constants and hard logarithms)")
else()
  set(ZELK_REAL_IS_SOFT OFF)
  message(STATUS "Zelk computes with long double (x87 extended precision)")
endif()

# zelk_use_real(TARGET): the target's computation takes the type chosen above.
function(zelk_use_real target)
  if(ZELK_REAL_IS_SOFT)
    target_compile_definitions(${target} PUBLIC ZELK_SOFT_EXTENDED=1)
    target_link_libraries(${target} PUBLIC Boost::headers)
  endif()
endfunction()
