# The browser build (emcmake cmake -DHIGHRISE_WEB_DEPS=build/web-deps): SDL2 and sqlite3.c built by
# scripts/web-deps.sh stand in for the host's pkg-config packages, under the same target names.
set(HIGHRISE_WEB_DEPS "" CACHE PATH "Folder of SDL2, sqlite3.c and the header links made by scripts/web-deps.sh")
if(NOT EXISTS "${HIGHRISE_WEB_DEPS}/sdl2/lib/libSDL2.a" OR NOT EXISTS "${HIGHRISE_WEB_DEPS}/sqlite3/sqlite3.c")
  message(FATAL_ERROR "No browser SDL2 or sqlite3.c in '${HIGHRISE_WEB_DEPS}': run scripts/web-deps.sh")
endif()

# Exceptions as WebAssembly instructions: every browser since 2022 runs them, and they cost neither
# the size nor the speed of the JavaScript-based emulation.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${HIGHRISE_WEB_DEPS}/sdl2/include/SDL2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${HIGHRISE_WEB_DEPS}/sdl2/lib/libSDL2.a")

# No threads, no extension loading, no shared memory: what IDBFS below the store can give.
add_library(highrise_sqlite3 STATIC "${HIGHRISE_WEB_DEPS}/sqlite3/sqlite3.c")
target_include_directories(highrise_sqlite3 SYSTEM PUBLIC "${HIGHRISE_WEB_DEPS}/sqlite3")
target_compile_definitions(highrise_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
  SQLITE_OMIT_WAL SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0)
target_compile_options(highrise_sqlite3 PRIVATE -w)
add_library(PkgConfig::SQLITE3 ALIAS highrise_sqlite3)

add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE "${HIGHRISE_WEB_DEPS}/include")
set(STB_INCLUDE_DIR "${HIGHRISE_WEB_DEPS}/include/stb")

# The assets' folder inside the packed file system of the page (the font is among them).
set(HIGHRISE_WEB_ASSETS "/assets")

# SDL's browser audio needs these JavaScript helpers; a response file keeps their '$' from the shell.
file(WRITE "${CMAKE_BINARY_DIR}/web-link.rsp" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")
set(HIGHRISE_WEB_LINK_OPTIONS
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  # The renderer needs no extension beyond WebGL 2: enabling all of them would cost the start-up
  # a round trip to the GPU process each.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
  "@${CMAKE_BINARY_DIR}/web-link.rsp"
  "-sEXPORTED_FUNCTIONS=[_main,_highrise_command,_highrise_dump,_highrise_text,_highrise_field_point,_highrise_start_audio,_highrise_redraw,_highrise_frames_drawn,_highrise_share_said]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,FS,UTF8ToString]"
  -sMODULARIZE=0 -sEXIT_RUNTIME=0 -lidbfs.js)
