# The browser build (Emscripten): the same libraries as the desktop's under the
# same target names, from the static libraries that web/deps/build-deps.sh
# builds from Debian's sources into KEL_WEB_DEPS. WebGL 2 and Web Audio come
# with Emscripten itself. Tests, tools and examples stay on the desktop.
set(KEL_WEB_DEPS "" CACHE PATH "Prefix of the browser builds of SDL2, SDL2_ttf, libopenmpt, libpng, FreeType and zlib")
set(KEL_WEB_DATA "" CACHE PATH "Folder of the generated show data to put into the page")
if(NOT EXISTS "${KEL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "KEL_WEB_DEPS (${KEL_WEB_DEPS}) holds no browser libraries: run web/deps/build-deps.sh")
endif()
set(KEL_TESTS OFF CACHE BOOL "" FORCE)
# C++ exceptions as on the desktop: libopenmpt reports a module it cannot read
# by throwing one, and Emscripten leaves them out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# kel_web_library(NAME LIBRARY... [INCLUDES dir...]): one of the desktop's
# imported targets, made of the prefix's static libraries.
function(kel_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;INCLUDES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARG_LIBRARIES})
    list(APPEND files ${KEL_WEB_DEPS}/lib/${lib})
  endforeach()
  target_link_libraries(${name} INTERFACE ${files} ${ARG_LINK})
  target_include_directories(${name} INTERFACE ${KEL_WEB_DEPS}/include ${ARG_INCLUDES})
endfunction()

kel_web_library(PkgConfig::SDL2 LIBRARIES libSDL2.a INCLUDES ${KEL_WEB_DEPS}/include/SDL2)
kel_web_library(PkgConfig::SDL2_TTF LIBRARIES libSDL2_ttf.a libfreetype.a LINK PkgConfig::SDL2
  INCLUDES ${KEL_WEB_DEPS}/include/SDL2)
kel_web_library(PkgConfig::OPENMPT LIBRARIES libopenmpt.a)
kel_web_library(PkgConfig::PNG LIBRARIES libpng16.a libz.a)
# WebGL and the page's one thread need nothing linked; nor does the page's
# canvas, which OpenGL scales, nor the page, which has no X server to lose.
add_library(PkgConfig::PIXMAN INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::X11 INTERFACE IMPORTED GLOBAL)
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
