# C++ tests: GoogleTest from Debian's sources, built for whichever target this is. On the win32 target
# every test program runs under 32-bit Wine (cmake/wine-run.sh), once, with all its cases in one process;
# on the win64 target under 64-bit Wine, in a prefix that runs 32-bit programs too (WoW64).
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
if(LUMAPIJ_WIN64)
  set(LUMAPIJ_WINE_RUN_OPTIONS --win64)
else()
  set(LUMAPIJ_WINE_RUN_OPTIONS)
endif()

# lumapij_add_test_run(NAME <name> PROGRAM <target> [PROGRAM_FILE <file>] [REGISTRY <file.reg>]
#                      [REGISTRY_VIEW <32|64>...] [ENV <VAR=value>...] [ARGS <args...>]
#                      [WORKING_DIRECTORY <dir>])
# Registers one CTest run of a test program: under Wine through the runner, which imports the REGISTRY
# fixture into the prefix first; on the host with the fixture handed to the Win32 layer through
# WIN32EMU_REGISTRY. On win64 the fixture goes into the registry's 32-bit view, where the product's
# installer writes, or into the views REGISTRY_VIEW names (the other targets have one view and ignore
# it). The run starts in the bin folder unless told otherwise. PROGRAM_FILE runs a copy of the program.
function(lumapij_add_test_run)
  cmake_parse_arguments(R "" "NAME;PROGRAM;PROGRAM_FILE;REGISTRY;WORKING_DIRECTORY" "ENV;ARGS;REGISTRY_VIEW" ${ARGN})
  if(NOT R_PROGRAM_FILE)
    set(R_PROGRAM_FILE $<TARGET_FILE:${R_PROGRAM}>)
  endif()
  if(NOT R_WORKING_DIRECTORY)
    set(R_WORKING_DIRECTORY ${LUMAPIJ_BIN_DIR})
  endif()
  set(env ${R_ENV})
  if(LUMAPIJ_WIN32)
    set(options ${LUMAPIJ_WINE_RUN_OPTIONS})
    if(LUMAPIJ_WIN64)
      foreach(view IN LISTS R_REGISTRY_VIEW)
        list(APPEND options --registry-view ${view})
      endforeach()
    endif()
    add_test(NAME ${R_NAME}
      COMMAND ${LUMAPIJ_WINE_RUN} ${options} ${LUMAPIJ_WINEPREFIX} "${R_REGISTRY}" ${R_PROGRAM_FILE} ${R_ARGS}
      WORKING_DIRECTORY ${R_WORKING_DIRECTORY})
  else()
    add_test(NAME ${R_NAME} COMMAND ${R_PROGRAM_FILE} ${R_ARGS} WORKING_DIRECTORY ${R_WORKING_DIRECTORY})
    if(R_REGISTRY)
      list(APPEND env WIN32EMU_REGISTRY=${R_REGISTRY})
    endif()
  endif()
  if(env)
    set_tests_properties(${R_NAME} PROPERTIES ENVIRONMENT "${env}")
  endif()
  set_tests_properties(${R_NAME} PROPERTIES TIMEOUT 300)
endfunction()

# lumapij_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [ENV <VAR=value>...]
#                  [REGISTRY <file.reg>] [REGISTRY_VIEW <32|64>...] [ARGS <args...>])
# Builds one test program and registers its run, named as the program.
function(lumapij_add_test)
  cmake_parse_arguments(T "" "NAME;REGISTRY" "SOURCES;LIBS;ENV;ARGS;REGISTRY_VIEW" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  lumapij_add_test_run(NAME ${T_NAME} PROGRAM ${T_NAME} REGISTRY "${T_REGISTRY}" REGISTRY_VIEW ${T_REGISTRY_VIEW}
    ENV ${T_ENV} ARGS ${T_ARGS})
endfunction()

# lumapij_add_service_host_run(<test> [SERVICE_FOLDER <dir>])
# Registers <test>_service_host: the test program of that name run once more, with its environment,
# with the service host's proxy as the service library of the program and of the bridge, so that the
# stand-in service, loaded from SERVICE_FOLDER (by default the folder above the host's, where the
# stand-in of the host's width lies), runs in lumapihost. On the development host the program is bound
# to the proxy by LD_LIBRARY_PATH (and glibc binds the bridge's DT_NEEDED to the proxy already loaded,
# by its SONAME); on Windows a copy of the program runs beside the tests' proxy (the program's folder
# comes first), and the bridge, from the bin folder it starts in, takes the loaded lumapi.dll. The
# program checks that it got the proxy (tests/support/service_host_check.cpp). The cases that look at
# what stays in the other process are left out, as tests/service_host_exclusions.txt lists them.
set(LUMAPIJ_SERVICE_HOST_EXCLUSIONS ${CMAKE_SOURCE_DIR}/tests/service_host_exclusions.txt)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LUMAPIJ_SERVICE_HOST_EXCLUSIONS})
function(lumapij_add_service_host_run test)
  cmake_parse_arguments(S "" "SERVICE_FOLDER" "" ${ARGN})
  if(NOT S_SERVICE_FOLDER)
    get_filename_component(S_SERVICE_FOLDER ${LUMAPIJ_SERVICEHOST_DIR} DIRECTORY)
  elseif(LUMAPIJ_WIN64)
    return()  # a stand-in of its own is 64-bit here, which the 32-bit host cannot load
  endif()
  file(STRINGS ${LUMAPIJ_SERVICE_HOST_EXCLUSIONS} lines REGEX "^[^# \t]")
  set(excluded "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]*#.*$" "" pattern "${line}")
    list(APPEND excluded ${pattern})
  endforeach()
  list(JOIN excluded ":" filter)
  target_sources(${test} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/service_host_check.cpp)
  target_include_directories(${test} PRIVATE ${CMAKE_SOURCE_DIR}/servicehost/proxy)
  get_test_property(${test} ENVIRONMENT env)
  if(NOT env)
    set(env "")
  endif()
  get_test_property(${test} WORKING_DIRECTORY directory)
  if(LUMAPIJ_WIN32)
    add_dependencies(${test} servicehost_proxy_forwarding lumapihost)
    add_custom_command(TARGET ${test} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMAPIJ_SERVICEHOST_TESTS_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${test}> ${LUMAPIJ_SERVICEHOST_TESTS_DIR}/
      VERBATIM)
    # The folder as the host's Windows sees it (Wine maps Z: to the root).
    string(REPLACE "/" "\\" folder "Z:${S_SERVICE_FOLDER}")
    lumapij_add_test_run(NAME ${test}_service_host PROGRAM ${test}
      PROGRAM_FILE ${LUMAPIJ_SERVICEHOST_TESTS_DIR}/$<TARGET_FILE_NAME:${test}> WORKING_DIRECTORY ${directory}
      ARGS --gtest_filter=-${filter}
      ENV ${env} LUMAPIJ_SERVICE_LIBRARY=${folder} LUMAPIJ_TEST_SERVICE_HOST=1)
  else()
    add_dependencies(${test} servicehost_proxy lumapihost)
    lumapij_add_test_run(NAME ${test}_service_host PROGRAM ${test} WORKING_DIRECTORY ${directory}
      ARGS --gtest_filter=-${filter}
      ENV ${env} LD_LIBRARY_PATH=${LUMAPIJ_SERVICEHOST_DIR} LUMAPIJ_SERVICE_LIBRARY=${S_SERVICE_FOLDER}
          LUMAPIJ_TEST_SERVICE_HOST=1)
  endif()
endfunction()
