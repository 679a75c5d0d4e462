# The release packages, made with CMake's own packaging: `cpack` in the build folder (or the build
# target `package`) writes them to <build>/packages.
#
#   win32: lumapij-<version>-win32.zip     lumapij.dll, lumapij.jar (classes, sources, and lumapij.dll under
#                                          com/Korvex/Airvane/API/native/windows-x86/), README.md for the
#                                          recipient (cmake/package-readme/windows.md), docs/
#   host:  lumapij-<version>-Linux.tar.gz  lib/   liblumapij.so, libwin32emu.so, and the simulated service:
#                                                 liblumapi.so (the stand-in service) and liblumapisim.so
#                                          java/  lumapij.jar, lumapij-simulation.jar, lumapij-demo.jar
#                                                 (the first two carry the libraries too)
#                                          maven/ com/Korvex/Airvane/lumapij/<version>/: the jar, its sources,
#                                                 javadoc and POM, to copy into a Maven repository
#                                          README.md, docs/
# The libraries find each other in their own folder ($ORIGIN). Each build has a test that makes its
# package, unpacks it and checks what is inside (cmake/package-tests).
#
# cpack builds what the packages hold and nothing else: the install step does not build the default
# target (which has every test), cpack builds the target lumapij_release first, and only the install
# component "release" goes into the package.
include_guard(GLOBAL)

set(CPACK_PACKAGE_NAME lumapij)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Java binding (JNI) of the wireless connection service lumapi.dll")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)  # cpack -B names another
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES TRUE)  # the libraries without their debugging information
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};lumapij;release;/")
set(CPACK_INSTALL_COMMANDS "${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target lumapij_release")

set(_package_tests ${CMAKE_CURRENT_LIST_DIR}/package-tests)
get_filename_component(_jdk_bin "${LUMAPIJ_JAVAC}" DIRECTORY)
find_program(LUMAPIJ_JAVA java HINTS "${_jdk_bin}" "${LUMAPIJ_JDK_HOME}/bin" NO_DEFAULT_PATH)
find_program(LUMAPIJ_JAVA java REQUIRED)

if(LUMAPIJ_WIN64)
  # No package of its own yet: the set for the jar's native/windows-x86_64/ in one folder.
  include(${CMAKE_CURRENT_LIST_DIR}/Win64Set.cmake)
elseif(LUMAPIJ_WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)

  # The win32 build has no Java part of its own, so the API's jar is made here, as the host makes it:
  # classes for Java 8, and their sources.
  find_program(LUMAPIJ_JAR jar HINTS "${_jdk_bin}" "${LUMAPIJ_JDK_HOME}/bin" NO_DEFAULT_PATH)
  find_program(LUMAPIJ_JAR jar REQUIRED)
  file(GLOB_RECURSE _api_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/java/src/main/java/*.java)
  set(_jar_dir ${CMAKE_BINARY_DIR}/java)
  file(WRITE ${_jar_dir}/manifest.txt.in "Implementation-Title: lumapij\nImplementation-Version: ${PROJECT_VERSION}\n")
  configure_file(${_jar_dir}/manifest.txt.in ${_jar_dir}/manifest.txt COPYONLY)
  # The jar carries lumapij.dll (and only it: lumapi.dll is the service's, found where Windows finds it).
  set(_native_folder com/Korvex/Airvane/API/native/windows-x86)
  install(TARGETS lumapij RUNTIME DESTINATION ${_native_folder} COMPONENT jar_natives EXCLUDE_FROM_ALL
                          ARCHIVE DESTINATION lib COMPONENT import_library EXCLUDE_FROM_ALL)
  file(WRITE ${_jar_dir}/libraries.txt.in "lumapij.dll\n")
  configure_file(${_jar_dir}/libraries.txt.in ${_jar_dir}/libraries.txt COPYONLY)
  add_custom_command(OUTPUT ${_jar_dir}/lumapij.jar
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${_jar_dir}/classes ${_jar_dir}/natives ${_jar_dir}/lumapij.jar
    COMMAND ${LUMAPIJ_JAVAC} --release 8 -encoding UTF-8 -Xlint:all -d ${_jar_dir}/classes ${_api_sources}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component jar_natives --strip --prefix ${_jar_dir}/natives
    COMMAND ${CMAKE_COMMAND} -E copy ${_jar_dir}/libraries.txt ${_jar_dir}/natives/${_native_folder}/libraries.txt
    COMMAND ${LUMAPIJ_JAR} --create --file ${_jar_dir}/lumapij.jar --manifest ${_jar_dir}/manifest.txt
            -C ${_jar_dir}/classes . -C ${CMAKE_SOURCE_DIR}/java/src/main/java . -C ${_jar_dir}/natives .
    DEPENDS ${_api_sources} ${_jar_dir}/manifest.txt ${_jar_dir}/libraries.txt lumapij
    COMMENT "Packing lumapij.jar for the Windows package"
    VERBATIM)
  add_custom_target(lumapij_jar ALL DEPENDS ${_jar_dir}/lumapij.jar)
  add_custom_target(lumapij_release)
  add_dependencies(lumapij_release lumapij lumapij_jar)

  # Only the DLL (its import library is of no use to a Java program), the very file in the jar: a second
  # stripping would give it another time stamp. The README is the recipient's.
  install(FILES ${_jar_dir}/lumapij.jar ${_jar_dir}/natives/${_native_folder}/lumapij.dll DESTINATION .
          COMPONENT release)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/package-readme/windows.md DESTINATION . RENAME README.md
          COMPONENT release)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION docs COMPONENT release)

  add_test(NAME package_windows_zip_test
    COMMAND sh ${_package_tests}/check-windows-zip.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake
            ${CMAKE_OBJDUMP} ${LUMAPIJ_JAVA} ${_package_tests}/JarCheck.java
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(package_windows_zip_test PROPERTIES TIMEOUT 300)
elseif(TARGET lumapij_java AND TARGET lumapisim)
  set(CPACK_GENERATOR TGZ)

  install(TARGETS lumapij win32emu lumapi lumapisim LIBRARY DESTINATION lib COMPONENT release)
  install(FILES ${CMAKE_BINARY_DIR}/java/lumapij.jar ${CMAKE_BINARY_DIR}/java/lumapij-simulation.jar
                ${CMAKE_BINARY_DIR}/java/lumapij-demo.jar
          DESTINATION java COMPONENT release)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/java/maven/ DESTINATION maven COMPONENT release)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . COMPONENT release)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION docs COMPONENT release)

  add_test(NAME package_host_test
    COMMAND sh ${_package_tests}/check-host-package.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}/CPackConfig.cmake
            ${LUMAPIJ_JAVA} ${_package_tests}/JarCheck.java
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(package_host_test PROPERTIES TIMEOUT 300)
  # cpack in a build folder where nothing is built yet: it builds the packages' content, and no test.
  add_test(NAME package_builds_no_test
    COMMAND sh ${_package_tests}/check-cpack-builds-no-test.sh ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND}
            ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/package-probe)
  set_tests_properties(package_builds_no_test PROPERTIES TIMEOUT 900)
else()
  message(STATUS "No host package: it needs the Java part (java/), which this build leaves out")
endif()

include(CPack)
