# C++ tests: GoogleTest from Debian's sources, built for whichever target this is. On the win32 target
# every test program runs under 32-bit Wine (cmake/wine-run.sh), once, with all its cases in one process.
enable_testing()

set(LUMAPIJ_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${LUMAPIJ_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found at ${LUMAPIJ_GTEST_SOURCE}; install googletest")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${LUMAPIJ_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(LUMAPIJ_WINE_RUN ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh)
set(LUMAPIJ_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)

# lumapij_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value>...]
#                  [REGISTRY <file.reg>] [ARGS <args...>])
# Builds one test program and registers it with CTest. REGISTRY names a .reg fixture: on the host it is
# handed to the Win32 layer through WIN32EMU_REGISTRY; under Wine it is imported into the prefix first.
function(lumapij_add_test)
  cmake_parse_arguments(T "" "NAME;REGISTRY" "SOURCES;LIBS;ENV;ARGS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(env ${T_ENV})
  if(LUMAPIJ_WIN32)
    set(reg "")
    if(T_REGISTRY)
      set(reg ${T_REGISTRY})
    endif()
    add_test(NAME ${T_NAME}
      COMMAND ${LUMAPIJ_WINE_RUN} ${LUMAPIJ_WINEPREFIX} "${reg}" $<TARGET_FILE:${T_NAME}> ${T_ARGS}
      WORKING_DIRECTORY ${LUMAPIJ_BIN_DIR})
  else()
    add_test(NAME ${T_NAME} COMMAND $<TARGET_FILE:${T_NAME}> ${T_ARGS}
      WORKING_DIRECTORY ${LUMAPIJ_BIN_DIR})
    if(T_REGISTRY)
      list(APPEND env WIN32EMU_REGISTRY=${T_REGISTRY})
    endif()
  endif()
  if(env)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 300)
endfunction()
