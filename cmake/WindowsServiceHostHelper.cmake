# Both Windows builds: the helper lumapijhost.dll (the natives of the Java class ServiceHost), beside the
# proxy whose host's end it reports, built from the host build's source against the JNI declarations
# that javac writes for ServiceHost here, and the API's classes in <build>/java/lumapij-api.jar (with
# their sources, which JarCheck wants beside them), whose natives' names the package tests read. The
# win32 build's helper is 32-bit, the win64 build's 64-bit (cmake/Win64Set.cmake).
include_guard(GLOBAL)

set(LUMAPIJ_API_DIR ${CMAKE_BINARY_DIR}/java)

add_library(lumapijhost SHARED ${CMAKE_SOURCE_DIR}/java/src/main/native/service_host_natives.cpp)
target_include_directories(lumapijhost PRIVATE ${LUMAPIJ_API_DIR}/include)
target_link_libraries(lumapijhost PRIVATE jni_headers servicehost_proxy)
set_target_properties(lumapijhost PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${LUMAPIJ_SERVICEHOST_DIR}
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib/service-host)
lumapij_jni_exports(lumapijhost)

file(GLOB_RECURSE _api_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/java/src/main/java/*.java)
# With the version the classes ask of the native library, written as the host build writes it.
configure_file(${CMAKE_SOURCE_DIR}/java/src/main/templates/BuildVersion.java.in
               ${LUMAPIJ_API_DIR}/generated/com/Korvex/Airvane/API/BuildVersion.java @ONLY)
list(APPEND _api_sources ${LUMAPIJ_API_DIR}/generated/com/Korvex/Airvane/API/BuildVersion.java)
get_filename_component(_jdk_bin "${LUMAPIJ_JAVAC}" DIRECTORY)
find_program(LUMAPIJ_JAR jar HINTS "${_jdk_bin}" "${LUMAPIJ_JDK_HOME}/bin" NO_DEFAULT_PATH)
find_program(LUMAPIJ_JAR jar REQUIRED)
find_program(LUMAPIJ_JAVA java HINTS "${_jdk_bin}" "${LUMAPIJ_JDK_HOME}/bin" NO_DEFAULT_PATH)
find_program(LUMAPIJ_JAVA java REQUIRED)
add_custom_command(OUTPUT ${LUMAPIJ_API_DIR}/lumapij-api.jar
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${LUMAPIJ_API_DIR}/classes ${LUMAPIJ_API_DIR}/include
          ${LUMAPIJ_API_DIR}/lumapij-api.jar
  COMMAND ${LUMAPIJ_JAVAC} --release 8 -encoding UTF-8 -d ${LUMAPIJ_API_DIR}/classes -h ${LUMAPIJ_API_DIR}/include
          ${_api_sources}
  COMMAND ${LUMAPIJ_JAR} --create --file ${LUMAPIJ_API_DIR}/lumapij-api.jar
          -C ${LUMAPIJ_API_DIR}/classes . -C ${CMAKE_SOURCE_DIR}/java/src/main/java . -C ${LUMAPIJ_API_DIR}/generated .
  DEPENDS ${_api_sources}
  COMMENT "The API's classes, for the names of their natives, and their JNI declarations"
  VERBATIM)
add_custom_target(lumapij_api_classes ALL DEPENDS ${LUMAPIJ_API_DIR}/lumapij-api.jar)
add_dependencies(lumapijhost lumapij_api_classes)
