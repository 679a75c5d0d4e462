# win64: the service host is the win32 build's lumapihost.exe. The 64-bit proxy starts it, and it loads
# the 32-bit service library, which no 64-bit program can. LUMAPIJ_WIN32_BUILD_DIR names that build's
# folder (scripts/test.sh builds it first; by default the win32 folder beside this build's). The target
# lumapihost brings the win32 build's host up to date and copies it into this build's host folder, and
# the 32-bit stand-in service library into the folder above it, where the tests' host loads it from, with
# the 32-bit stand-in trace library beside it (the folder the tests' registry names as InstallPath).
set(LUMAPIJ_WIN32_BUILD_DIR ${CMAKE_BINARY_DIR}/../win32 CACHE PATH
    "Build folder of the win32 target, whose 32-bit lumapihost.exe the win64 build ships")
get_filename_component(_win32_build ${LUMAPIJ_WIN32_BUILD_DIR} ABSOLUTE)
if(NOT EXISTS ${_win32_build}/CMakeCache.txt)
  message(FATAL_ERROR "The win64 build takes its 32-bit lumapihost.exe from the win32 build, which is not "
                      "configured in ${_win32_build}: configure it first (scripts/test.sh does), or set "
                      "LUMAPIJ_WIN32_BUILD_DIR to its folder")
endif()
set(LUMAPIJ_WIN32_HOST ${_win32_build}/bin/${LUMAPIJ_SERVICE_HOST_FOLDER}/lumapihost.exe)
set(LUMAPIJ_WIN32_HOST ${LUMAPIJ_WIN32_HOST} PARENT_SCOPE)  # for the set and the jar's stage (cmake/)
set(LUMAPIJ_WIN32_STANDIN ${_win32_build}/bin/lumapi.dll)
set(LUMAPIJ_WIN32_STANDIN ${LUMAPIJ_WIN32_STANDIN} PARENT_SCOPE)  # the simulated service of the simulation jar
set(LUMAPIJ_WIN32_TRACE_STANDIN ${_win32_build}/bin/lumtrace.dll)
get_filename_component(_standin_folder ${LUMAPIJ_SERVICEHOST_DIR} DIRECTORY)
add_custom_target(lumapihost ALL
  COMMAND ${CMAKE_COMMAND} --build ${_win32_build} --target lumapihost lumapi lumtrace
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMAPIJ_SERVICEHOST_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LUMAPIJ_WIN32_HOST} ${LUMAPIJ_SERVICEHOST_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LUMAPIJ_WIN32_STANDIN} ${_standin_folder}/
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LUMAPIJ_WIN32_TRACE_STANDIN} ${_standin_folder}/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMAPIJ_SERVICEHOST_TESTS_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LUMAPIJ_WIN32_HOST} ${LUMAPIJ_SERVICEHOST_TESTS_DIR}/
  COMMENT "The win32 build's lumapihost.exe, stand-in lumapi.dll and stand-in lumtrace.dll"
  VERBATIM)
