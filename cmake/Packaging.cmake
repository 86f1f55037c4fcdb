# Installed layout, the rendered icons, the man page and the Debian package (`make package`).
# The binary goes to games/, the assets to share/games/highrise, where the game looks first
# (next to its binary), so the same files work from /usr, /usr/local or an unpacked package.
include(GNUInstallDirs)

# Icons: the window icon and the 256 px desktop icon from the one SVG, by the script the browser
# build uses for its manifest icons.
find_program(RSVG_CONVERT rsvg-convert)
set(HIGHRISE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(HIGHRISE_WINDOW_ICON_CPP ${CMAKE_BINARY_DIR}/generated/WindowIconData.cpp)
if(RSVG_CONVERT)
  add_custom_command(
    OUTPUT ${HIGHRISE_ICON_DIR}/highrise-64.png ${HIGHRISE_ICON_DIR}/highrise-256.png
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/render-icons.sh ${HIGHRISE_ICON_DIR} 64 256
    DEPENDS ${CMAKE_SOURCE_DIR}/data/highrise.svg ${CMAKE_SOURCE_DIR}/scripts/render-icons.sh
    COMMENT "Rendering the icons")
  set(window_icon_png ${HIGHRISE_ICON_DIR}/highrise-64.png)
else()
  message(WARNING "rsvg-convert not found (librsvg2-bin): no window icon and no PNG icon")
  set(window_icon_png "")
endif()
add_custom_command(
  OUTPUT ${HIGHRISE_WINDOW_ICON_CPP}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${window_icon_png} -DOUTPUT=${HIGHRISE_WINDOW_ICON_CPP}
          -DNAME=kHighriseWindowIcon -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
  DEPENDS ${window_icon_png} ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake)
target_sources(highrise_app PRIVATE ${HIGHRISE_WINDOW_ICON_CPP})

install(TARGETS highrise RUNTIME DESTINATION games)
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/games/highrise)
if(HIGHRISE_FONT_ATLAS)
  install(FILES ${HIGHRISE_FONT_ATLAS} DESTINATION ${CMAKE_INSTALL_DATADIR}/games/highrise/fonts)
endif()
install(FILES data/highrise.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/highrise.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(RSVG_CONVERT)
  install(FILES ${HIGHRISE_ICON_DIR}/highrise-256.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
          RENAME highrise.png)
endif()
configure_file(data/org.highrise.Highrise.metainfo.xml.in ${CMAKE_BINARY_DIR}/org.highrise.Highrise.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.highrise.Highrise.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page is --help and --version as help2man lays them out, so the two never disagree. It runs
# the built binary, which a cross build cannot and a sanitizer build should not at build time.
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING AND NOT HIGHRISE_SANITIZE)
  set(man ${CMAKE_BINARY_DIR}/highrise.6)
  add_custom_command(
    OUTPUT ${man}.gz
    COMMAND ${HELP2MAN} --no-info --section=6 --name=${CMAKE_PROJECT_DESCRIPTION}
            --output=${man} $<TARGET_FILE:highrise>
    COMMAND gzip -9nf ${man}
    DEPENDS highrise
    COMMENT "Writing the man page from --help")
  add_custom_target(highrise_man ALL DEPENDS ${man}.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME highrise)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Place the pieces a production line offers on a 5 x 5 board; equal brackets side by side\nmerge into taller buildings. Plays with a mouse, touch, keyboard or gamepad.")
set(CPACK_PACKAGE_CONTACT "Highrise developers <highrise@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens EGL at run time (no link-time dependency to find); Mesa draws with llvmpipe without a GPU.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgl1-mesa-dri")
include(CPack)
