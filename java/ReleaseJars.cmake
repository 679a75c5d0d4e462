# The jars, which carry their native libraries, their sources, javadoc and POMs. Included by
# java/CMakeLists.txt once the libraries exist as targets.
#
# In the jars the libraries live in com/Korvex/Airvane/API/native/<os>-<arch>/ (here linux-x86_64), with
# a list of what that jar has there, the libraries something else needs first: lumapij.libraries in the
# API's jar, lumapij-simulation.libraries in the simulation's, so that a jar merged from both keeps both
# lists. They are the installed form of the libraries (stripped, looking for each other in their own
# folder only). These jars carry this build's platform; the release (scripts/release.sh) packs the same
# classes with every platform's natives, which each build stages the same way in <build>/java/natives/.

include(${_project_dir}/cmake/PackageStage.cmake)
set(_platform ${LUMAPIJ_PLATFORM})
set(_stage ${_out}/natives)
set(LUMAPIJ_SERVICE_HOST_STAGE)
# The service host's files, in a folder of their own with their own list (cmake/PackageStage.cmake); the
# proxy and the host find libwin32emu in the folder above.
if(TARGET servicehost_proxy AND TARGET lumapijhost)
  set_target_properties(servicehost_proxy lumapihost PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/..")
  lumapij_stage_service_host(${_platform} TARGETS servicehost_proxy lumapijhost lumapihost)
endif()
# Linux has no service of its own, so the API's jar carries the development service liblumapi.so, which
# also holds the simulation; the simulation's jar adds the natives of the class Simulation.
lumapij_stage_natives(lumapij ${_platform} TARGETS win32emu lumapi lumapij ${LUMAPIJ_SERVICE_HOST_STAGE})
lumapij_stage_natives(lumapij-simulation ${_platform} TARGETS lumapisim)

add_custom_command(OUTPUT ${_out}/lumapij.jar
  COMMAND ${CMAKE_COMMAND} -E rm -f ${_out}/lumapij.jar
  COMMAND ${LUMAPIJ_JAR} --create --file ${_out}/lumapij.jar --manifest ${_out}/manifest.txt
          -C ${_main_classes} . -C ${CMAKE_CURRENT_SOURCE_DIR}/src/main/java . -C ${_generated} .
          -C ${_stage}/lumapij .
  DEPENDS ${_out}/classes.stamp ${_out}/manifest.txt ${LUMAPIJ_STAGE_STAMP_lumapij}
  COMMENT "Packing lumapij.jar"
  VERBATIM)
add_custom_command(OUTPUT ${_out}/lumapij-simulation.jar
  COMMAND ${CMAKE_COMMAND} -E rm -f ${_out}/lumapij-simulation.jar
  COMMAND ${LUMAPIJ_JAR} --create --file ${_out}/lumapij-simulation.jar --manifest ${_out}/simulation-manifest.txt
          -C ${_simulation_classes} . -C ${CMAKE_CURRENT_SOURCE_DIR}/src/simulation/java .
          -C ${_stage}/lumapij-simulation .
  DEPENDS ${_out}/simulation-classes.stamp ${_out}/simulation-manifest.txt ${LUMAPIJ_STAGE_STAMP_lumapij-simulation}
  COMMENT "Packing lumapij-simulation.jar"
  VERBATIM)

# ---- Sources, javadoc, POMs of both artifacts ---------------------------------------------------------
# The javadoc is made with doclint off, so that the jar exists whatever the text says; the test
# javadoc_warnings holds the text to doclint's every check.
set(_version ${PROJECT_VERSION})
add_custom_command(OUTPUT ${_out}/lumapij-sources.jar
  COMMAND ${CMAKE_COMMAND} -E rm -f ${_out}/lumapij-sources.jar
  COMMAND ${LUMAPIJ_JAR} --create --file ${_out}/lumapij-sources.jar --manifest ${_out}/manifest.txt
          -C ${CMAKE_CURRENT_SOURCE_DIR}/src/main/java . -C ${_generated} .
  DEPENDS ${_main_sources} ${_out}/manifest.txt
  COMMENT "Packing lumapij-sources.jar"
  VERBATIM)
add_custom_command(OUTPUT ${_out}/lumapij-javadoc.jar
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_out}/javadoc ${_out}/lumapij-javadoc.jar
  COMMAND ${LUMAPIJ_JAVADOC} --release 8 -encoding UTF-8 -Xdoclint:none -quiet -notimestamp
          -windowtitle "lumapij ${_version}" -d ${_out}/javadoc ${_main_sources}
  COMMAND ${LUMAPIJ_JAR} --create --file ${_out}/lumapij-javadoc.jar --manifest ${_out}/manifest.txt
          -C ${_out}/javadoc .
  DEPENDS ${_main_sources} ${_out}/manifest.txt
  COMMENT "Making lumapij-javadoc.jar"
  VERBATIM)
add_custom_command(OUTPUT ${_out}/lumapij-simulation-sources.jar
  COMMAND ${CMAKE_COMMAND} -E rm -f ${_out}/lumapij-simulation-sources.jar
  COMMAND ${LUMAPIJ_JAR} --create --file ${_out}/lumapij-simulation-sources.jar
          --manifest ${_out}/simulation-manifest.txt -C ${CMAKE_CURRENT_SOURCE_DIR}/src/simulation/java .
  DEPENDS ${_simulation_sources} ${_out}/simulation-manifest.txt
  COMMENT "Packing lumapij-simulation-sources.jar"
  VERBATIM)
# The simulation's pages link to the API's classes by their names; the API's classes are on the class path.
add_custom_command(OUTPUT ${_out}/lumapij-simulation-javadoc.jar
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_out}/simulation-javadoc ${_out}/lumapij-simulation-javadoc.jar
  COMMAND ${LUMAPIJ_JAVADOC} --release 8 -encoding UTF-8 -Xdoclint:none -quiet -notimestamp
          -windowtitle "lumapij-simulation ${_version}" -cp ${_main_classes} -d ${_out}/simulation-javadoc
          ${_simulation_sources}
  COMMAND ${LUMAPIJ_JAR} --create --file ${_out}/lumapij-simulation-javadoc.jar
          --manifest ${_out}/simulation-manifest.txt -C ${_out}/simulation-javadoc .
  DEPENDS ${_simulation_sources} ${_out}/simulation-manifest.txt ${_out}/classes.stamp
  COMMENT "Making lumapij-simulation-javadoc.jar"
  VERBATIM)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/pom.xml.in ${_out}/lumapij.pom @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/simulation-pom.xml.in ${_out}/lumapij-simulation.pom @ONLY)

# What the release's assembly (cmake/package-release/assemble.sh) takes from this build, by name.
file(GENERATE OUTPUT ${_out}/release-inputs.txt CONTENT "version=${_version}
jar=${LUMAPIJ_JAR}
classes=${_main_classes}
simulation_classes=${_simulation_classes}
main_sources=${CMAKE_CURRENT_SOURCE_DIR}/src/main/java
generated_sources=${_generated}
simulation_sources=${CMAKE_CURRENT_SOURCE_DIR}/src/simulation/java
manifest=${_out}/manifest.txt
simulation_manifest=${_out}/simulation-manifest.txt
demo_jar=${_out}/lumapij-demo.jar
natives=${_stage}
host_platform=${_platform}
")

add_custom_target(lumapij_jars
  DEPENDS ${_out}/lumapij.jar ${_out}/lumapij-simulation.jar ${_out}/lumapij-sources.jar
          ${_out}/lumapij-javadoc.jar ${_out}/lumapij-simulation-sources.jar ${_out}/lumapij-simulation-javadoc.jar)
add_dependencies(lumapij_jars lumapij_classes lumapij_stage_lumapij lumapij_stage_lumapij_simulation)
# Everything that the release takes from this build, and nothing of the tests.
add_custom_target(lumapij_release)
add_dependencies(lumapij_release lumapij_jars lumapij_demo_jar lumapij lumapisim)

# ---- Tests of the release jars ----------------------------------------------------------------------
add_test(NAME javadoc_warnings
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check-javadoc.sh ${LUMAPIJ_JAVADOC} ${_main_sources} ${_simulation_sources})
set_tests_properties(javadoc_warnings PROPERTIES TIMEOUT 120)

find_program(LUMAPIJ_MVN mvn)
if(LUMAPIJ_MVN)
  # On the release's Maven layout, which the test release_assembly makes (cmake/Packaging.cmake).
  add_test(NAME maven_consumer_test
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/maven-consumer/run.sh ${LUMAPIJ_MVN} ${LUMAPIJ_JAVA}
            ${CMAKE_BINARY_DIR}/release-test/maven ${_version} ${_project_dir}/cmake/package-readme/linux.md)
  set_tests_properties(maven_consumer_test PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED lumapij_release_assembly)
else()
  message(STATUS "maven_consumer_test not run: no mvn (Debian package maven)")
endif()

add_test(NAME jar_loading_test
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/loading-test/run.sh ${LUMAPIJ_JAVA} ${LUMAPIJ_JAVAC} ${_out}
          ${CMAKE_CURRENT_SOURCE_DIR}/maven-consumer/src/main/java/example/Consumer.java
          $<TARGET_FILE:lumapij_other_version> $<TARGET_FILE:lumapij_no_version>)
set_tests_properties(jar_loading_test PROPERTIES TIMEOUT 300)
