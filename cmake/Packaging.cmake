# The release: one lumapij.jar and one lumapij-simulation.jar for every platform that the builds make,
# and the packages around them. scripts/release.sh builds every target and assembles the release with
# cmake/package-release/assemble.sh into build/release/:
#
#   java/                              lumapij.jar, lumapij-simulation.jar (the natives of linux-x86_64,
#                                      windows-x86 and, from a win64 build, windows-x86_64), their
#                                      -sources and -javadoc jars, lumapij-demo.jar
#   maven/                             com/Korvex/Airvane/lumapij/<version>/ and .../lumapij-simulation/
#                                      <version>/: jar, -sources.jar, -javadoc.jar, .pom
#   lumapij-<version>-windows.zip      the jars, the Maven layout, javadoc, an example, README.md and the
#                                      docs of what it holds (cmake/package-readme/windows.md)
#   lumapij-<version>-Linux.tar.gz     lib/ (the libraries, with the simulated service), java/, maven/,
#                                      README.md, docs/
#
# Each build stages what it adds to the jars in <build>/java/natives/ (cmake/PackageStage.cmake): the
# host build in java/ReleaseJars.cmake, the Windows builds here. The host build's tests assemble a
# release from itself and the Windows builds named by LUMAPIJ_PLATFORM_BUILDS (which scripts/test.sh
# builds first) and check it (cmake/package-tests).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/PackageStage.cmake)

set(_package_tests ${CMAKE_CURRENT_LIST_DIR}/package-tests)
set(_assemble ${CMAKE_CURRENT_LIST_DIR}/package-release/assemble.sh)

if(LUMAPIJ_WIN64)
  # windows-x86_64: the 64-bit lumapij.dll in the platform's folder, and in its service-host/ what it needs
  # to reach the 32-bit service: the 64-bit proxy lumapi.dll, the helper lumapijhost.dll that tells Java
  # of the host's end, and the win32 build's 32-bit lumapihost.exe (stripped here, as the stage strips
  # the targets). cmake/Win64Set.cmake builds the helper and lays the same files out for its test.
  include(${CMAKE_CURRENT_LIST_DIR}/Win64Set.cmake)
  find_program(LUMAPIJ_I686_STRIP i686-w64-mingw32-strip REQUIRED)
  set(_stripped_host ${CMAKE_BINARY_DIR}/java/x86/lumapihost.exe)
  add_custom_command(OUTPUT ${_stripped_host}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/java/x86
    COMMAND ${LUMAPIJ_I686_STRIP} -o ${_stripped_host} ${LUMAPIJ_WIN32_HOST}
    DEPENDS lumapihost ${LUMAPIJ_WIN32_HOST}
    COMMENT "The win32 build's lumapihost.exe, stripped"
    VERBATIM)
  lumapij_stage_service_host(${LUMAPIJ_PLATFORM} TARGETS servicehost_proxy lumapijhost FILES ${_stripped_host})
  lumapij_stage_natives(lumapij ${LUMAPIJ_PLATFORM} TARGETS lumapij ${LUMAPIJ_SERVICE_HOST_STAGE})
  # The simulation's jar: the 32-bit simulated service (the win32 build's stand-in, stripped), which the
  # host loads from the simulation's folder, and the 64-bit lumapisim.dll, which reaches the simulation's
  # switches through the proxy (every proxy forwards lumapi_sim_* to the host).
  set(_stripped_standin ${CMAKE_BINARY_DIR}/java/x86/lumapi.dll)
  add_custom_command(OUTPUT ${_stripped_standin}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/java/x86
    COMMAND ${LUMAPIJ_I686_STRIP} -o ${_stripped_standin} ${LUMAPIJ_WIN32_STANDIN}
    DEPENDS lumapihost ${LUMAPIJ_WIN32_STANDIN}
    COMMENT "The win32 build's simulated lumapi.dll, stripped"
    VERBATIM)
  lumapij_stage_natives(lumapij-simulation ${LUMAPIJ_PLATFORM} TARGETS lumapisim FILES ${_stripped_standin}
                        FILES_FIRST)
  # What the release takes from this build, and nothing of the tests; part of the default build too.
  add_custom_target(lumapij_release ALL)
  add_dependencies(lumapij_release lumapij_stage_lumapij lumapij_stage_lumapij_simulation)
elseif(LUMAPIJ_WIN32)
  # windows-x86: lumapij.dll in the API's platform folder (lumapi.dll is the service's, found where
  # Windows finds it), and in its service-host/ what -Dlumapij.serviceHost=process needs on a 32-bit JVM:
  # the 32-bit proxy lumapi.dll, the 32-bit helper lumapijhost.dll (cmake/WindowsServiceHostHelper.cmake)
  # and lumapihost.exe. The simulation's jar carries the simulated service lumapi.dll and the
  # simulation's natives, which lumapij-simulation loads, from a folder of their own, only when a program
  # switches it on.
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsServiceHostHelper.cmake)
  set(_windows_platform ${LUMAPIJ_PLATFORM})
  lumapij_stage_service_host(${_windows_platform} TARGETS servicehost_proxy lumapijhost lumapihost)
  lumapij_stage_natives(lumapij ${_windows_platform} TARGETS lumapij ${LUMAPIJ_SERVICE_HOST_STAGE})
  set(_stages lumapij_stage_lumapij)
  if(TARGET lumapisim)
    lumapij_stage_natives(lumapij-simulation ${_windows_platform} TARGETS lumapi lumapisim)
    list(APPEND _stages lumapij_stage_lumapij_simulation)
  else()
    message(STATUS "No simulation for ${_windows_platform}: this build has no lumapisim")
  endif()
  # What the release takes from this build, and nothing of the tests; part of the default build too.
  add_custom_target(lumapij_release ALL)
  add_dependencies(lumapij_release ${_stages})
elseif(TARGET lumapij_java AND TARGET lumapisim)
  set(LUMAPIJ_PLATFORM_BUILDS "" CACHE STRING
      "Other targets' builds whose natives the tests' release jars carry too, as <platform>=<build folder>")
  set(LUMAPIJ_SIMULATION_PLATFORMS linux-x86_64 CACHE STRING
      "The platforms for which the tests' release must carry the simulation (the builds that make it)")
  get_filename_component(_jdk_bin "${LUMAPIJ_JAVAC}" DIRECTORY)
  find_program(LUMAPIJ_JAVA java HINTS "${_jdk_bin}" "${LUMAPIJ_JDK_HOME}/bin" NO_DEFAULT_PATH)
  find_program(LUMAPIJ_JAVA java REQUIRED)
  find_program(LUMAPIJ_OBJDUMP objdump REQUIRED)
  set(_release ${CMAKE_BINARY_DIR}/release-test)

  set(_expected_platforms linux-x86_64)
  set(_platform_builds)
  foreach(_entry IN LISTS LUMAPIJ_PLATFORM_BUILDS)
    if(NOT _entry MATCHES "^([a-z0-9_-]+)=(.+)$")
      message(FATAL_ERROR "LUMAPIJ_PLATFORM_BUILDS: ${_entry} is not <platform>=<build folder>")
    endif()
    list(APPEND _expected_platforms ${CMAKE_MATCH_1})
    list(APPEND _platform_builds ${CMAKE_MATCH_2})
  endforeach()

  # The release from this build and the others, as scripts/release.sh makes it; the tests below read it.
  add_test(NAME release_assembly
    COMMAND sh ${_assemble} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${_release} ${_platform_builds})
  set_tests_properties(release_assembly PROPERTIES TIMEOUT 300 FIXTURES_SETUP lumapij_release_assembly)

  # The all-platform jars: every platform's list, each library of the right machine type.
  add_test(NAME release_jars_test
    COMMAND sh ${_package_tests}/check-release-jars.sh ${_release} ${LUMAPIJ_OBJDUMP} ${_expected_platforms}
            --simulation ${LUMAPIJ_SIMULATION_PLATFORMS})
  set_tests_properties(release_jars_test PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED lumapij_release_assembly)

  # What the release's lumapij.jar gives a 64-bit and a 32-bit Windows JVM, asked of its own classes.
  foreach(_choice IN ITEMS "win64;windows-x86_64" "win32;windows-x86")
    list(GET _choice 0 _name)
    list(GET _choice 1 _platform)
    if(_platform IN_LIST _expected_platforms)
      add_test(NAME release_jar_${_name}_choice_test
        COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && exec \"$2\" \"$3\" \"$4\" \"$1\" \"$5\"" sh
                ${CMAKE_BINARY_DIR}/${_name}-choice ${LUMAPIJ_JAVA} ${_package_tests}/WindowsChoice.java
                ${_release}/java/lumapij.jar ${_platform})
      set_tests_properties(release_jar_${_name}_choice_test PROPERTIES TIMEOUT 120
        FIXTURES_REQUIRED lumapij_release_assembly)
    endif()
  endforeach()

  add_test(NAME package_host_test
    COMMAND sh ${_package_tests}/check-host-package.sh ${_release} ${LUMAPIJ_JAVA} ${_package_tests}/JarCheck.java)
  set_tests_properties(package_host_test PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED lumapij_release_assembly)
  if(_expected_platforms MATCHES "windows-x86")
    add_test(NAME package_windows_zip_test
      COMMAND sh ${_package_tests}/check-windows-zip.sh ${_release} ${LUMAPIJ_OBJDUMP} ${LUMAPIJ_JAVA}
              ${_package_tests}/JarCheck.java ${LUMAPIJ_JAVAC})
    set_tests_properties(package_windows_zip_test PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED lumapij_release_assembly)
  else()
    message(STATUS "package_windows_zip_test not run: LUMAPIJ_PLATFORM_BUILDS names no Windows build")
  endif()
  # Every document of the zip, the Linux archive and the Maven layout points only at what its archive holds.
  add_test(NAME package_documents_test
    COMMAND ${LUMAPIJ_JAVA} ${_package_tests}/DocumentCheck.java ${_release})
  set_tests_properties(package_documents_test PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED lumapij_release_assembly)
  # The check itself, on a release made to hold each kind of finding.
  add_test(NAME package_document_check_test
    COMMAND sh ${_package_tests}/check-document-check.sh ${LUMAPIJ_JAVA} ${_package_tests}/DocumentCheck.java)
  set_tests_properties(package_document_check_test PROPERTIES TIMEOUT 120)
  # The self-check's Windows parts against the release's DLLs, objdump and Wine's reg.exe in a 32-bit and
  # a 64-bit prefix of this test's own (java/src/test/.../SelfCheckWindowsParts.java).
  find_program(LUMAPIJ_WINE wine)
  if(_expected_platforms MATCHES "windows-x86_64" AND LUMAPIJ_WINE)
    add_test(NAME release_self_check_windows_test
      COMMAND sh ${CMAKE_SOURCE_DIR}/java/run-junit.sh ${CMAKE_BINARY_DIR}/bin
              ${CMAKE_BINARY_DIR}/java/lumapij.jar:${CMAKE_BINARY_DIR}/java/test-classes
              --select-class com.Korvex.Airvane.API.SelfCheckWindowsParts
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    set_tests_properties(release_self_check_windows_test PROPERTIES TIMEOUT 300
      FIXTURES_REQUIRED lumapij_release_assembly
      ENVIRONMENT "LUMAPIJ_JAVA=${LUMAPIJ_JAVA};LUMAPIJ_JUNIT_CONSOLE=${LUMAPIJ_JUNIT_CONSOLE};LUMAPIJ_JVM_OPTS=-Dlumapij.test.release=${_release} -Dlumapij.test.objdump=${LUMAPIJ_OBJDUMP} -Dlumapij.test.wineRun=${CMAKE_SOURCE_DIR}/cmake/wine-run.sh -Dlumapij.test.winePrefixes=${CMAKE_BINARY_DIR}/self-check-wine")
  else()
    message(STATUS "release_self_check_windows_test not run: it needs Wine and the win64 build")
  endif()
  # The release's part of a build folder where nothing is built yet: it builds no test.
  add_test(NAME package_builds_no_test
    COMMAND sh ${_package_tests}/check-release-builds-no-test.sh ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR}/package-probe)
  set_tests_properties(package_builds_no_test PROPERTIES TIMEOUT 900)
else()
  message(STATUS "No release jars from this build: it needs the Java part (java/), which it leaves out")
endif()
