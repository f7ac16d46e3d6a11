# The Python module zelk (src/python), built for Debian's python3, whose pandas and numpy take
# its results, when pybind11 and that Python's headers are found. Another python3 first on the
# PATH (a pyenv one, say) would bring other pandas and numpy, so the module is built for the one
# named here and its tests run with it.
option(ZELK_PYTHON_MODULE "Build the Python module zelk when pybind11 is found" ON)
set(ZELK_PYTHON /usr/bin/python3 CACHE FILEPATH "The python3 the module zelk is built for")
set(ZELK_HAVE_PYTHON OFF)
if(ZELK_PYTHON_MODULE AND EXISTS "${ZELK_PYTHON}")
  set(Python_EXECUTABLE "${ZELK_PYTHON}")
  find_package(Python 3.9 COMPONENTS Interpreter Development.Module)
  if(Python_FOUND)
    set(PYBIND11_FINDPYTHON ON)
    find_package(pybind11 2.6 CONFIG QUIET)
  endif()
  if(Python_FOUND AND pybind11_FOUND)
    set(ZELK_HAVE_PYTHON ON)
    # The module is a shared object, and the core's static libraries go into it.
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    message(STATUS "Python module zelk: for ${Python_EXECUTABLE} (${Python_VERSION})")
    # Under the sanitizers, what a test that imports the module sets: their runtime loaded
    # before the interpreter starts, with the C++ library beside it (the interpreter links none,
    # and the runtime must find the real __cxa_throw when it starts), and no leak check, since
    # the interpreter keeps its objects to the end of the process. Known for GCC's runtime; with
    # another compiler such tests are left out.
    if(ZELK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      foreach(library asan stdcxx)
        set(name lib${library}.so)
        if(library STREQUAL stdcxx)
          set(name libstdc++.so)
        endif()
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                        OUTPUT_VARIABLE ${library} OUTPUT_STRIP_TRAILING_WHITESPACE)
        file(REAL_PATH "${${library}}" ${library})
      endforeach()
      set(ZELK_PYTHON_SANITIZER_ENVIRONMENT "LD_PRELOAD=${asan}:${stdcxx}"
                                            "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
endif()
if(ZELK_PYTHON_MODULE AND NOT ZELK_HAVE_PYTHON)
  message(STATUS "Python module zelk: not built (needs pybind11-dev and python3-dev for "
                 "${ZELK_PYTHON})")
endif()
