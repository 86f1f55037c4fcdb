# The page around the browser build: the .js/.wasm/.data of the game go to HIGHRISE_WEB_OUT, then
# scripts/web-pack.sh adds the shell, the manifest, the icons and the service worker's file list.
set(HIGHRISE_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder of the finished page")
set_target_properties(highrise PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${HIGHRISE_WEB_OUT}" SUFFIX ".js")
file(GLOB_RECURSE HIGHRISE_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET highrise APPEND PROPERTY LINK_DEPENDS ${HIGHRISE_ASSET_FILES})
target_link_options(highrise PRIVATE ${HIGHRISE_WEB_LINK_OPTIONS}
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${HIGHRISE_WEB_ASSETS}")

file(GLOB HIGHRISE_WEB_SHELL CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
add_custom_target(highrise_page ALL
  COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/web-pack.sh" "${HIGHRISE_WEB_OUT}"
  DEPENDS highrise ${HIGHRISE_WEB_SHELL} "${CMAKE_SOURCE_DIR}/scripts/web-pack.sh"
  COMMENT "Packing the page in ${HIGHRISE_WEB_OUT}"
  VERBATIM)
