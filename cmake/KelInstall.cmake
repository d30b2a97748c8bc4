# `make install`: the libraries, their headers under include/kel3d, the four
# programs, the show's data, a CMake package (find_package(Kel3D)) and a
# pkg-config file (kel3d.pc). Every file is placed relative to the prefix, so
# an installed tree may be moved, and DESTDIR stages it anywhere.
include(CMakePackageConfigHelpers)

# What other programs link, by the names they know them by: Kel3D::engine,
# the three back-ends, Kel3D::toolkit; the platform's rooms come with the toolkit.
set(KEL_EXPORTED_NAMES
  kel3d engine
  kel3d_software software
  kel3d_glide glide
  kel3d_direct3d direct3d
  keltools toolkit
  kelplatform platform
  kelplatform_system platform_system
  kelplatform_window platform_window
  kelplatform_input platform_input
  kelplatform_sound platform_sound
  kelplatform_display platform_display
  kelplatform_device3d platform_device3d
  kelplatform_glide platform_glide)
set(KEL_EXPORTED_TARGETS)
while(KEL_EXPORTED_NAMES)
  list(POP_FRONT KEL_EXPORTED_NAMES target name)
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  add_library(Kel3D::${name} ALIAS ${target})
  list(APPEND KEL_EXPORTED_TARGETS ${target})
endwhile()
# The platform's INTERFACE library has no include folders of its own.
target_include_directories(kelplatform INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/kel3d>)

set(KEL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kel3D)
install(TARGETS ${KEL_EXPORTED_TARGETS} EXPORT Kel3DTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT Kel3DTargets NAMESPACE Kel3D:: DESTINATION ${KEL_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/Kel3DConfig.cmake.in
  ${PROJECT_BINARY_DIR}/Kel3DConfig.cmake INSTALL_DESTINATION ${KEL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/Kel3DConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/Kel3DConfig.cmake ${PROJECT_BINARY_DIR}/Kel3DConfigVersion.cmake
  DESTINATION ${KEL_CMAKE_DIR})

# kel3d.pc finds its prefix from where it lies.
file(RELATIVE_PATH KEL_PC_TO_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" KEL_PC_TO_PREFIX "${KEL_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/kel3d.pc.in ${PROJECT_BINARY_DIR}/kel3d.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kel3d.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The headers, with the paths they have in the tree.
foreach(folder engine tools platform)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kel3d/${folder}
    FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${KEL_GENERATED_INCLUDE_DIR}/kel3d/Version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kel3d)

# The programs, and the show's data where the demo looks when the working
# folder does not hold it.
install(TARGETS quorin kelview kelcapture kelinfo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${KEL_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorin)

# Thumbnails of model files in the desktop's file manager: the model files'
# kinds for shared-mime-info, and the entry that has kelview draw one. An
# install for use (no DESTDIR) brings the desktop's kinds database up to date;
# a staged one leaves that to the package that carries it.
install(FILES ${PROJECT_SOURCE_DIR}/apps/thumbnailer/kel3d-models.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/apps/thumbnailer/kelview.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
find_program(KEL_UPDATE_MIME_DATABASE update-mime-database)
if(KEL_UPDATE_MIME_DATABASE)
  install(CODE "
    if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
      execute_process(COMMAND ${KEL_UPDATE_MIME_DATABASE} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/mime\")
    endif()")
endif()
