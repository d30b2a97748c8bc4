# The generated include folder: kel3d/Version.h, made from the project's
# version, and kel3d/engine, kel3d/tools and kel3d/platform standing for the
# source folders, so that <kel3d/...> names the same headers in the tree as
# in an installed engine.
set(KEL_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.h.in ${KEL_GENERATED_INCLUDE_DIR}/kel3d/Version.h @ONLY)
foreach(folder engine tools platform)
  if(NOT EXISTS ${KEL_GENERATED_INCLUDE_DIR}/kel3d/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${KEL_GENERATED_INCLUDE_DIR}/kel3d/${folder} SYMBOLIC)
  endif()
endforeach()
