# The sample game packed by contentc as part of the build: build/demo-package (the package a client
# runs) and build/demo-server (what a content server publishes). Both are made afresh whenever the
# sample's files or contentc change.
file(GLOB_RECURSE DEMO_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/demo/*)
set(DEMO_PACKAGE_DIR ${PROJECT_BINARY_DIR}/demo-package)
set(DEMO_SERVER_DIR ${PROJECT_BINARY_DIR}/demo-server)
set(DEMO_STAMP ${PROJECT_BINARY_DIR}/demo-package.stamp)
add_custom_command(
  OUTPUT ${DEMO_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DEMO_PACKAGE_DIR} ${DEMO_SERVER_DIR}
  COMMAND $<TARGET_FILE:contentc> build ${PROJECT_SOURCE_DIR}/examples/demo --package ${DEMO_PACKAGE_DIR} --server ${DEMO_SERVER_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${DEMO_STAMP}
  DEPENDS contentc ${DEMO_SOURCES}
  COMMENT "Packing examples/demo with contentc"
  VERBATIM)
add_custom_target(demo_package ALL DEPENDS ${DEMO_STAMP})
