# The page around the browser build: the .js/.wasm/.data of the game go to HIGHRISE_WEB_OUT, then
# scripts/web-pack.sh adds the shell, the manifest, the icons and the service worker's file list.
set(HIGHRISE_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder of the finished page")
set_target_properties(highrise PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${HIGHRISE_WEB_OUT}" SUFFIX ".js")
file(GLOB_RECURSE HIGHRISE_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET highrise APPEND PROPERTY LINK_DEPENDS ${HIGHRISE_ASSET_FILES} ${HIGHRISE_FONT_ATLAS})
# The packed font atlas goes where the font would be; the font itself stays out (the atlas is a
# third of its transfer).
target_link_options(highrise PRIVATE ${HIGHRISE_WEB_LINK_OPTIONS}
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${HIGHRISE_WEB_ASSETS}"
  "SHELL:--preload-file ${HIGHRISE_FONT_ATLAS}@${HIGHRISE_WEB_ASSETS}/fonts/DejaVuSans-Bold.atlas")

file(GLOB HIGHRISE_WEB_SHELL CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
add_custom_target(highrise_page ALL
  COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/web-pack.sh" "${HIGHRISE_WEB_OUT}"
  DEPENDS highrise ${HIGHRISE_WEB_SHELL} "${CMAKE_SOURCE_DIR}/scripts/web-pack.sh"
  COMMENT "Packing the page in ${HIGHRISE_WEB_OUT}"
  VERBATIM)
