# `make test` builds the product optimised, as `make run` does, in the folder CI's optimised build with
# warnings as errors uses too: the product's code then compiles twice (there and under the sanitizers)
# rather than three times. The tests' own code compiles without optimisation there.
option(REPQUIB_UNOPTIMISED_TESTS "Compile the tests' own code without optimisation, whatever the build type" OFF)

# The compiler flags of the build type, in the calling folder and those below it, without optimisation.
# The build type's flags (not a compile option) carry it, so that the tests' targets keep sharing the
# precompiled headers, whose donor for the tests compiles so too (cmake/PrecompiledHeaders.cmake).
macro(repquib_unoptimised_flags)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" repquib_build_type)
  string(REGEX REPLACE "(^| )-O[^ ]*" "" repquib_flags "${CMAKE_CXX_FLAGS_${repquib_build_type}}")
  set(CMAKE_CXX_FLAGS_${repquib_build_type} "${repquib_flags} -O0")
endmacro()
