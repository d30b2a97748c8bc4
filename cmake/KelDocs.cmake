# `make docs`: the reference of the public headers, in <build>/docs/html,
# by Doxygen. A warning fails it: every public name says what it does.
find_program(KEL_DOXYGEN doxygen)
if(KEL_DOXYGEN)
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/docs
    COMMAND ${CMAKE_COMMAND} -E env KEL_DOCS_OUT=${PROJECT_BINARY_DIR}/docs KEL_VERSION=${PROJECT_VERSION}
            KEL_GENERATED=${KEL_GENERATED_INCLUDE_DIR} ${KEL_DOXYGEN} docs/Doxyfile
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Writing the reference into ${PROJECT_BINARY_DIR}/docs/html"
    VERBATIM)
endif()
