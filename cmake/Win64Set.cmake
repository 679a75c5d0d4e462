# win64: what a 64-bit JVM loads, in one folder, <build>/windows-x86_64/, the files that the jar carries
# under native/windows-x86_64/ (cmake/Packaging.cmake stages them): the 64-bit lumapij.dll (the bridge's
# sources built for x86-64), the 64-bit proxy of the service library (lumapi.dll), the 64-bit helper
# lumapijhost.dll (the natives of the Java class ServiceHost, built here) and the 32-bit lumapihost.exe
# of the win32 build (servicehost/Win64Host.cmake).
#
# The test win64_set_test checks the folder's files with objdump (cmake/package-tests/check-win64-set.sh):
# lumapij.dll a PE32+ for x86-64 that exports the JNI short names of eWirelessAPI's natives, as the API's
# classes declare them (read by JarCheck from a jar of those classes, as the win32 package test reads
# them), and JNI_OnLoad and JNI_OnUnload, undecorated, and imports only system DLLs and lumapi.dll;
# lumapijhost.dll the same for ServiceHost's natives and JNI_OnLoad; the proxy a PE32+ for x86-64 that
# exports the service's operations (those of the stand-in's lumapi.def) undecorated, the simulation's
# switches (lumapi_simulation.def), the trace relay (trace_relay.h) and, beside them, only what
# service_host_control.h declares;
# lumapihost.exe a PE32 for i386 that imports only system DLLs.
include_guard(GLOBAL)

set(LUMAPIJ_WIN64_SET_DIR ${CMAKE_BINARY_DIR}/${LUMAPIJ_PLATFORM})
set(_api_dir ${CMAKE_BINARY_DIR}/java)

# The helper lumapijhost, beside the proxy whose host's end it reports (the same source as the host
# build's, against the JNI declarations that javac writes for ServiceHost below).
add_library(lumapijhost SHARED ${CMAKE_SOURCE_DIR}/java/src/main/native/service_host_natives.cpp)
target_include_directories(lumapijhost PRIVATE ${_api_dir}/include)
target_link_libraries(lumapijhost PRIVATE jni_headers servicehost_proxy)
set_target_properties(lumapijhost PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${LUMAPIJ_SERVICEHOST_DIR}
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/service-host)

set(_set_files ${LUMAPIJ_WIN64_SET_DIR}/lumapij.dll ${LUMAPIJ_WIN64_SET_DIR}/lumapi.dll
               ${LUMAPIJ_WIN64_SET_DIR}/lumapijhost.dll ${LUMAPIJ_WIN64_SET_DIR}/lumapihost.exe)
add_custom_command(OUTPUT ${_set_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMAPIJ_WIN64_SET_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:lumapij> $<TARGET_FILE:servicehost_proxy>
          $<TARGET_FILE:lumapijhost> ${LUMAPIJ_SERVICEHOST_DIR}/lumapihost.exe ${LUMAPIJ_WIN64_SET_DIR}/
  DEPENDS lumapij servicehost_proxy lumapijhost lumapihost ${LUMAPIJ_WIN32_HOST}
  COMMENT "The 64-bit set in ${LUMAPIJ_WIN64_SET_DIR}"
  VERBATIM)
add_custom_target(lumapij_win64_set ALL DEPENDS ${_set_files})

# The API's classes (and their sources, which JarCheck wants beside them), for the natives' names.
file(GLOB_RECURSE _api_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/java/src/main/java/*.java)
# With the version the classes ask of the native library, written as the host build writes it.
configure_file(${CMAKE_SOURCE_DIR}/java/src/main/templates/BuildVersion.java.in
               ${CMAKE_BINARY_DIR}/java/generated/com/Korvex/Airvane/API/BuildVersion.java @ONLY)
list(APPEND _api_sources ${CMAKE_BINARY_DIR}/java/generated/com/Korvex/Airvane/API/BuildVersion.java)
get_filename_component(_jdk_bin "${LUMAPIJ_JAVAC}" DIRECTORY)
find_program(LUMAPIJ_JAR jar HINTS "${_jdk_bin}" "${LUMAPIJ_JDK_HOME}/bin" NO_DEFAULT_PATH)
find_program(LUMAPIJ_JAR jar REQUIRED)
find_program(LUMAPIJ_JAVA java HINTS "${_jdk_bin}" "${LUMAPIJ_JDK_HOME}/bin" NO_DEFAULT_PATH)
find_program(LUMAPIJ_JAVA java REQUIRED)
add_custom_command(OUTPUT ${_api_dir}/lumapij-api.jar
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_api_dir}/classes ${_api_dir}/include ${_api_dir}/lumapij-api.jar
  COMMAND ${LUMAPIJ_JAVAC} --release 8 -encoding UTF-8 -d ${_api_dir}/classes -h ${_api_dir}/include
          ${_api_sources}
  COMMAND ${LUMAPIJ_JAR} --create --file ${_api_dir}/lumapij-api.jar
          -C ${_api_dir}/classes . -C ${CMAKE_SOURCE_DIR}/java/src/main/java . -C ${_api_dir}/generated .
  DEPENDS ${_api_sources}
  COMMENT "The API's classes, for the names of their natives, and their JNI declarations"
  VERBATIM)
add_custom_target(lumapij_api_classes ALL DEPENDS ${_api_dir}/lumapij-api.jar)
add_dependencies(lumapijhost lumapij_api_classes)

set(_package_tests ${CMAKE_CURRENT_LIST_DIR}/package-tests)
add_test(NAME win64_set_test
  COMMAND sh ${_package_tests}/check-win64-set.sh ${CMAKE_OBJDUMP} ${LUMAPIJ_JAVA} ${_package_tests}/JarCheck.java
          ${_api_dir}/lumapij-api.jar ${LUMAPIJ_WIN64_SET_DIR} ${CMAKE_SOURCE_DIR}/standins/lumapi/lumapi.def
          ${CMAKE_SOURCE_DIR}/servicehost/proxy/service_host_control.h
          ${CMAKE_SOURCE_DIR}/standins/lumapi/simulation/lumapi_simulation.def
          ${CMAKE_SOURCE_DIR}/src/trace/trace_relay.h)
set_tests_properties(win64_set_test PROPERTIES TIMEOUT 300)
